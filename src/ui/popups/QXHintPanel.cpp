#include "ui/popups/QXHintPanel.h"

#include "platform/dispatch.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXCoordinates.h"
#include "ui/views/QXView.h"
#include "ui/views/QXWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QRectF hintPanelPrimaryFrame() {
    QScreen *primary = QGuiApplication::primaryScreen();
    return primary ? QRectF(primary->geometry()) : QRectF();
}

} // namespace

void qx_setWindowOrigin(QWidget *window, const QPointF &origin) {
    if (!window) return;
    const QRectF frame = QXCoordinates::fromBottomLeftScreenRect(
        QRectF(origin, QSizeF(window->frameGeometry().size())), hintPanelPrimaryFrame());
    window->move(frame.topLeft().toPoint());
}

QWidget *QXHintPanel::hintPanelWithString(const QString &text, QWidget *on, const QPointF &point,
                                          double after) {
    const qreal width = on ? on->width() : 0;
    QWidget *panel = hintPanelWithString(text, width, QPointF(), after);
    const QRectF rect = viewRectToScreen(on);
    qx_setWindowOrigin(
        panel, pointOfHintPanel(QSizeF(panel->frameGeometry().size()), rect, point, mainWindowFrame()));
    return panel;
}

QWidget *QXHintPanel::hintPanelWithString(const QString &text, qreal width, const QPointF &point,
                                          double after) {
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(QXPalette::monospacedWithSize(13, QFont::Normal));
    setApp_textColor(label, QXPalette::C101());
    QWidget *panel = hintPanelWithView(label, width, after);
    qx_setWindowOrigin(panel, point);
    return panel;
}

QWidget *QXHintPanel::hintPanelWithView(QWidget *view, qreal width, double after) {
    // The card is the window itself: a frameless tool tip that never activates and lets the
    // mouse through.
    auto *card = QXView::make<QXView>();
    card->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    card->setAttribute(Qt::WA_ShowWithoutActivating);
    card->setAttribute(Qt::WA_TransparentForMouseEvents);
    card->setAttribute(Qt::WA_TranslucentBackground);
    card->setAttribute(Qt::WA_DeleteOnClose);
    card->setObjectName(QStringLiteral("com.iquarn.hintPanel"));
    card->qxLayer().cornerRadius = cornerRadius;
    setApp_backgroundColor(card, QXPalette::C001());
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(contentInset, contentInset, contentInset, contentInset);
    if (view) layout->addWidget(view);
    const int w = std::max(0, int(width));
    card->setFixedWidth(w);
    if (view && view->hasHeightForWidth())
        card->setFixedHeight(view->heightForWidth(std::max(0, w - 2 * contentInset)) + 2 * contentInset);
    else
        card->adjustSize();
    card->show();
    card->raise();
    qx_centerAtScreen(card);
    QPointer<QWidget> guarded(card);
    qx::dispatch::runOnMainAfter(qint64(after * 1000), [guarded] {
        if (guarded) guarded->close();
    });
    return card;
}

QRectF QXHintPanel::viewRectToScreen(const QWidget *view) {
    if (!view || !view->window() || !view->window()->isVisible()) return {};
    return QXCoordinates::toBottomLeftScreenRect(
        QRectF(view->mapToGlobal(QPoint(0, 0)), QSizeF(view->size())), hintPanelPrimaryFrame());
}

QPointF QXHintPanel::pointOfHintPanel(const QSizeF &panel, const QRectF &rect, const QPointF &point,
                                      const QRectF &mainWindow) {
    qreal x = rect.x() + point.x();
    qreal y = rect.y() + rect.height() / 2 + point.y();
    const qreal maxX = mainWindow.x() + mainWindow.width(), maxY = mainWindow.y() + mainWindow.height();
    if (x + panel.width() > maxX) x = maxX - panel.width();
    if (y + panel.height() > maxY) y = maxY - panel.height();
    y = std::max(y, mainWindow.y());
    x = std::max(x, mainWindow.x());
    return {x, y};
}

QRectF QXHintPanel::mainWindowFrame() {
    QWidget *main = qx_mainWindow();
    if (!main) return {};
    return QXCoordinates::toBottomLeftScreenRect(QRectF(main->frameGeometry()), hintPanelPrimaryFrame());
}
