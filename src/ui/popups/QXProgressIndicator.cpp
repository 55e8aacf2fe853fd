#include "ui/popups/QXProgressIndicator.h"

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/appearance/QXPalette.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Redrawn at once and after every theme switch; the colours resolve while drawing.
void progressRepaintOnThemeChange(QWidget *widget) {
    APPAppearanceManager::sharedManager().cacheAppearanceSelector(
        widget, QStringLiteral("display"),
        [](QObject *object, const QVariantList &) { static_cast<QWidget *>(object)->update(); });
}

// The veil over a disabled indicator: C106 at 0.6.
class QXProgressIndicatorVeil : public QXView {
public:
    explicit QXProgressIndicatorVeil(QWidget *parent)
        : QXView(parent) {
        progressRepaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        QColor color = QXPalette::C106().correctParam();
        color.setAlphaF(color.alphaF() * 0.6f);
        painter.fillRect(rect(), color);
    }
};

} // namespace

// ---- base view --------------------------------------------------------------------------------

QXProgressBaseView::QXProgressBaseView(QWidget *parent)
    : QXView(parent) {
    setupBase();
}

QXProgressBaseView::QXProgressBaseView(const QRect &, QWidget *parent)
    : QXView(parent) {
    setupBase();
}

void QXProgressBaseView::setupBase() {
    setGeometry(QRect(QPoint(0, 0), fixedSize));
    setFixedSize(fixedSize);
    progressRepaintOnThemeChange(this);
}

void QXProgressBaseView::updateProgress(qreal progress) {
    m_progress = std::isnan(progress) ? 0 : std::clamp<qreal>(progress, 0, 1);
    update();
}

QRectF QXProgressBaseView::trackRect(const QSizeF &size) {
    return QRectF(10, 0.3827 * size.height(), size.width() - 20, 1);
}

QRectF QXProgressBaseView::filledRect(const QSizeF &size, qreal progress) {
    QRectF rect = trackRect(size);
    rect.setWidth(std::max<qreal>(0, progress * rect.width()));
    return rect;
}

void QXProgressBaseView::paintEvent(QPaintEvent *event) {
    QXView::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(trackRect(size()), QXPalette::C042().correctParam());
    const QRectF filled = filledRect(size(), progress());
    if (filled.width() > 0) painter.fillRect(filled, QXPalette::C102().correctParam());
}

// ---- scale ------------------------------------------------------------------------------------

qreal QXProgressIndicatorScale::clampedValue(qreal value) {
    if (std::isnan(value) || value <= 0) return 0;
    return std::min<qreal>(value, 100);
}

std::optional<qreal> QXProgressIndicatorScale::knobXForValue(qreal value) const {
    if (!hasRoom()) return std::nullopt;
    return (100 - clampedValue(value)) * (width - knobWidth) / 100;
}

std::optional<qreal> QXProgressIndicatorScale::valueForKnobX(qreal x) const {
    if (!hasRoom()) return std::nullopt;
    return 100 - x * 100 / (width - knobWidth);
}

std::optional<qreal> QXProgressIndicatorScale::knobXForClick(qreal x) const {
    if (!hasRoom()) return std::nullopt;
    if (x <= knobWidth / 2) return 0.0;
    if (x >= width - knobWidth / 2) return width - knobWidth;
    return x - knobWidth / 2;
}

std::optional<qreal> QXProgressIndicatorScale::knobXForDrag(qreal originX, qreal pressX,
                                                            qreal pointerX) const {
    if (!hasRoom()) return std::nullopt;
    const qreal x = originX + (pointerX - pressX);
    if (x <= 0) return 0.0;
    if (x >= width - knobWidth) return width - knobWidth;
    return x;
}

// ---- knob -------------------------------------------------------------------------------------

QXProgressDragView::QXProgressDragView(QWidget *parent)
    : QXView(QRect(0, 0, 15, 15), parent) {
    // A fixed light grey circle, the same in every theme.
    qxLayer().cornerRadius = 7.5;
    qxLayer().backgroundColor = QColor(0xDD, 0xDD, 0xDD);
    APPAppearanceManager::sharedManager().setChameleonDisabled(this, true);
    qx_addTrackingArea(this);
}

void QXProgressDragView::mousePressEvent(QMouseEvent *event) {
    // The press stays with the knob: the bar's own press handling would leave it anyway.
    event->accept();
    if (!m_isEnabled || event->button() != Qt::LeftButton) return;
    m_initalFrameOrigin = QPointF(pos());
    if (parentWidget()) m_initialClickPoint = mapToParent(event->position());
}

void QXProgressDragView::mouseMoveEvent(QMouseEvent *event) {
    event->accept();
    if (!m_isEnabled || !(event->buttons() & Qt::LeftButton)) return;
    auto *indicator = qobject_cast<QXProgressIndicator *>(parentWidget());
    if (!m_initalFrameOrigin || !m_initialClickPoint || !indicator) return;
    const QXProgressIndicatorScale scale = indicator->scale();
    const QPointF pointer = mapToParent(event->position());
    const std::optional<qreal> x =
        scale.knobXForDrag(m_initalFrameOrigin->x(), m_initialClickPoint->x(), pointer.x());
    if (!x) return; // no room to move: nothing to tell either
    indicator->moveKnobTo(*x);
    if (m_dragEndAction) m_dragEndAction((1 - *x / (scale.width - scale.knobWidth)) * 100);
}

void QXProgressDragView::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    m_initalFrameOrigin.reset();
    m_initialClickPoint.reset();
}

// ---- indicator --------------------------------------------------------------------------------

QXProgressIndicator::QXProgressIndicator(QWidget *parent)
    : QXView(QRect(), parent) {
    dragView();
    maskView();
    progressRepaintOnThemeChange(this);
}

QXProgressDragView *QXProgressIndicator::dragView() {
    if (!m_dragView) {
        m_dragView = new QXProgressDragView(this);
        QPointer<QXProgressIndicator> indicator(this);
        m_dragView->setDragEndAction([indicator](qreal value) {
            if (indicator) indicator->tellDelegate(value);
        });
        if (m_maskView) m_maskView->raise();
    }
    return m_dragView;
}

QXView *QXProgressIndicator::maskView() {
    if (!m_maskView) {
        m_maskView = new QXProgressIndicatorVeil(this);
        m_maskView->setGeometry(rect());
        m_maskView->setVisible(!m_isEnabled);
        m_maskView->raise();
    }
    return m_maskView;
}

void QXProgressIndicator::setIsEnabled(bool enabled) {
    m_isEnabled = enabled;
    dragView()->setIsEnabled(enabled);
    maskView()->setVisible(!enabled);
}

QXProgressIndicatorScale QXProgressIndicator::scale() const {
    return QXProgressIndicatorScale{qreal(width()), m_dragView ? qreal(m_dragView->width()) : 15.0};
}

qreal QXProgressIndicator::value() const {
    if (const std::optional<qreal> value = scale().valueForKnobX(m_dragView ? m_dragView->x() : 0);
        value && !m_knobPlacementPending)
        return *value;
    return m_dragView ? m_dragView->value().value_or(0) : 0;
}

void QXProgressIndicator::setValue(qreal value) {
    const qreal clamped = QXProgressIndicatorScale::clampedValue(value);
    dragView()->setValue(clamped);
    m_knobPlacementPending = true;
    placeKnob();
}

void QXProgressIndicator::placeKnob() {
    if (!m_knobPlacementPending || !m_dragView || !m_dragView->value()) return;
    // Without room the knob stays where it is until the indicator is wider than it.
    const std::optional<qreal> x = scale().knobXForValue(*m_dragView->value());
    if (!x) return;
    m_knobPlacementPending = false;
    moveKnobTo(*x);
}

void QXProgressIndicator::moveKnobTo(qreal x) {
    if (!m_dragView) return;
    m_dragView->move(int(std::lround(x)), m_dragView->y());
}

void QXProgressIndicator::setIsMultiColorMode(bool on) {
    if (on == m_isMultiColorMode) return;
    m_isMultiColorMode = on;
    update();
}

void QXProgressIndicator::setBgColor(const QColor &color) {
    m_bgColor = color;
    if (!m_isMultiColorMode) update();
}

QXProgressIndicatorDelegate *QXProgressIndicator::deleate() const {
    if (m_delegateIsObject && !m_delegateObject) return nullptr;
    return m_delegate;
}

void QXProgressIndicator::setDeleate(QXProgressIndicatorDelegate *delegate) {
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void QXProgressIndicator::tellDelegate(qreal value) {
    if (QXProgressIndicatorDelegate *delegate = deleate()) delegate->progressValueChanged(value);
}

QList<QPair<qreal, QColor>> QXProgressIndicator::gradientStops(bool multiColor, const QColor &bgColor) {
    auto withAlpha = [](QColor color, qreal alpha) {
        color.setAlphaF(float(alpha));
        return color;
    };
    if (multiColor) {
        return {{0.0, withAlpha(QColor(0xFF6F48), 1)},
                {0.25, withAlpha(QColor(0xF9FE23), 1)},
                {0.5, withAlpha(QColor(0x3ADEA6), 0.5)},
                {0.75, withAlpha(QColor(0x765CC4), 0.2)},
                {1.0, withAlpha(QColor(0xFF3939), 0)}};
    }
    return {{0.0, withAlpha(bgColor, 1)}, {1.0, withAlpha(bgColor, 0)}};
}

QRectF QXProgressIndicator::barRect(const QSizeF &size, const QSizeF &knobSize) {
    return QRectF(knobSize.width() * 0.5, size.height() * 0.25, size.width() - knobSize.width() * 0.5,
                  size.height() * 0.5);
}

void QXProgressIndicator::paintEvent(QPaintEvent *event) {
    QXView::paintEvent(event);
    const QRectF bar = barRect(size(), m_dragView ? QSizeF(m_dragView->size()) : QSizeF(15, 15));
    if (bar.width() <= 0 || bar.height() <= 0) return;
    QLinearGradient gradient(bar.left(), 0, bar.right(), 0);
    for (const auto &[at, color] : gradientStops())
        gradient.setColorAt(at, color);
    QPainter painter(this);
    painter.fillRect(bar, gradient);
}

void QXProgressIndicator::resizeEvent(QResizeEvent *event) {
    QXView::resizeEvent(event);
    if (m_dragView) m_dragView->move(m_dragView->x(), (height() - m_dragView->height()) / 2);
    placeKnob();
    if (m_maskView) m_maskView->setGeometry(rect());
}

void QXProgressIndicator::mousePressEvent(QMouseEvent *event) {
    event->accept();
    if (!m_isEnabled || event->button() != Qt::LeftButton || !m_dragView) return;
    const QPointF at = event->position();
    if (m_dragView->geometry().contains(at.toPoint())) return;
    const QXProgressIndicatorScale scale = this->scale();
    const std::optional<qreal> x = scale.knobXForClick(at.x());
    if (!x) return;
    moveKnobTo(*x);
    m_knobPlacementPending = false;
    if (const std::optional<qreal> value = scale.valueForKnobX(*x)) tellDelegate(*value);
}
