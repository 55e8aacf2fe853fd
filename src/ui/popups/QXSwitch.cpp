#include "ui/popups/QXSwitch.h"

#include "core/persistence/QXPreferenceMonitor.h"
#include "ui/appearance/QXPalette.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

QXSwitch::QXSwitch(QWidget *parent)
    : QAbstractButton(parent) {
    setUp(stateOff, nullptr);
}

QXSwitch::QXSwitch(Action action, QWidget *parent)
    : QAbstractButton(parent) {
    setUp(stateOff, std::move(action));
}

QXSwitch::QXSwitch(int state, Action action, QWidget *parent)
    : QAbstractButton(parent) {
    setUp(state, std::move(action));
}

void QXSwitch::setUp(int state, Action action) {
    m_action = std::move(action);
    setCheckable(true);
    setChecked(state == stateOn);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // The state flips before the action runs: clicked() follows the toggle.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action) m_action(this);
    });
    QXPreferenceMonitor::monitorPreferenceBlock(this, QXPreferencesChanges::theme(),
                                                [this](const qx::Notification &) { themeChangeAction(); });
}

QRectF QXSwitch::thumbRect(const QSizeF &bounds, bool on) {
    const double w = bounds.width();
    const double h = bounds.height();
    const double d = std::min(std::max(w, 8.0), std::max(h - 4, 8.0));
    const double inset = std::min(std::max((w - d) / 2, 0.0), std::max((std::max(h, 8.0) - d) / 2, 0.0));
    double x = inset;
    if (on) x = std::max(w - inset - d, inset);
    const double y = std::max((h - d) / 2, 0.0);
    return {x, y, d, d};
}

namespace {
// The smallest whole-point rectangle holding the rectangle (an empty one stays empty).
QRect qxSwitchIntegral(const QRectF &rect) {
    if (rect.width() <= 0 || rect.height() <= 0) return {};
    const int left = int(std::floor(rect.left()));
    const int top = int(std::floor(rect.top()));
    const int right = int(std::ceil(rect.right()));
    const int bottom = int(std::ceil(rect.bottom()));
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}
} // namespace

QRect QXSwitch::thumbFrame(const QSizeF &bounds, bool on) {
    const QRect track = qxSwitchIntegral(QRectF(QPointF(0, 0), bounds));
    if (track.isEmpty()) return {};
    return qxSwitchIntegral(thumbRect(track.size(), on));
}

const char *QXSwitch::trackColorCode(bool on) {
    return on ? "C521" : "C525";
}

double QXSwitch::trackOpacity(bool enabled, bool on) {
    if (enabled) return 1.0;
    return on ? 0.32 : 0.16;
}

QColor QXSwitch::trackColor(bool enabled, bool on) {
    QColor color = on ? QXPalette::C521().correctParam() : QXPalette::C525().correctParam();
    color.setAlphaF(static_cast<float>(color.alphaF() * trackOpacity(enabled, on)));
    return color;
}

void QXSwitch::paintEvent(QPaintEvent *) {
    // Nothing is drawn until the switch has a size.
    if (width() <= 0 || height() <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor(isEnabled(), isOn()));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const QRectF thumb(thumbFrame(track.size(), isOn()));
    if (thumb.isEmpty()) return;
    painter.setBrush(QColor(0, 0, 0, 31)); // shadow: black at 0.12, half a point down
    painter.drawEllipse(thumb.translated(0, 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(thumb);
}
