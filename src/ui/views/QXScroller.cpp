#include "ui/views/QXScroller.h"

#include "ui/appearance/QXPalette.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <typeinfo>

namespace {

// The square where the two overlay scrollers meet, filled with the window colour.
class QXScrollCornerFill : public QWidget {
public:
    explicit QXScrollCornerFill(QWidget *parent)
        : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        APPAppearanceManager::sharedManager().cacheAppearanceSelector(
            this, QStringLiteral("display"),
            [](QObject *object, const QVariantList &) { static_cast<QWidget *>(object)->update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), QXPalette::C001().correctParam());
    }
};

} // namespace

QXScroller::QXScroller(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
    // Redrawn at once and after every theme switch; the colours resolve while drawing.
    APPAppearanceManager::sharedManager().cacheAppearanceSelector(
        this, QStringLiteral("display"),
        [](QObject *object, const QVariantList &) { static_cast<QWidget *>(object)->update(); });
}

bool QXScroller::isCompatibleWithOverlayScrollers() const {
    return typeid(*this) == typeid(QXScroller);
}

void QXScroller::setHideKnob(bool hide) {
    m_hideKnob = hide;
    update();
}

void QXScroller::setScrollBackgroundColor(std::optional<APPColor> color) {
    m_slotColor = std::move(color);
    update();
}

void QXScroller::setKnobColor(std::optional<APPColor> color) {
    m_knobColor = std::move(color);
    update();
}

QRectF QXScroller::knobRect() const {
    return QXScrollViewRules::knobRect(QRectF(rect()), isHorizontal(), minimum(), maximum(),
                                       effectivePageStep(), value());
}

std::optional<QRectF> QXScroller::knobDrawRect() const {
    const QRectF knob = knobRect();
    if (knob.isEmpty()) return std::nullopt;
    return QXScrollViewRules::knobDrawRect(knob, QRectF(rect()), isHorizontal());
}

QColor QXScroller::currentKnobColor() const {
    return m_knobColor ? m_knobColor->correctParam() : QXPalette::C013().correctParam();
}

void QXScroller::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The stock slot and knob are never drawn: only the slot colour, when set, and our knob.
    if (m_slotColor) painter.fillRect(rect(), m_slotColor->correctParam());
    if (m_hideKnob) return;
    const std::optional<QRectF> knob = knobDrawRect();
    if (!knob) return;
    const qreal radius = QXScrollViewRules::knobRadius(*knob);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(currentKnobColor());
    painter.drawRoundedRect(*knob, radius, radius);
}

void QXScroller::mousePressEvent(QMouseEvent *event) {
    event->accept();
    if (m_disableClick || event->button() != Qt::LeftButton) return;
    const QRectF knob = knobRect();
    if (knob.isEmpty()) return;
    const qreal along = isHorizontal() ? event->position().x() : event->position().y();
    const qreal knobStart = isHorizontal() ? knob.x() : knob.y();
    const qreal knobEnd = knobStart + (isHorizontal() ? knob.width() : knob.height());
    if (along >= knobStart && along <= knobEnd) {
        m_dragOffset = along - knobStart;
        setSliderDown(true);
        return;
    }
    triggerAction(along < knobStart ? SliderPageStepSub : SliderPageStepAdd);
}

void QXScroller::mouseMoveEvent(QMouseEvent *event) {
    event->accept();
    if (!m_dragOffset) return;
    const qreal along = isHorizontal() ? event->position().x() : event->position().y();
    setValue(QXScrollViewRules::valueForKnobStart(QRectF(rect()), isHorizontal(), minimum(), maximum(),
                                                  effectivePageStep(), along - *m_dragOffset));
}

void QXScroller::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    if (!m_dragOffset) return;
    m_dragOffset.reset();
    setSliderDown(false);
}

void QXScroller::wheelEvent(QWheelEvent *event) {
    // Over the scroller the wheel scrolls the view, as anywhere else over it.
    auto *area = qobject_cast<QAbstractScrollArea *>(parentWidget());
    if (area && area->viewport()) {
        QCoreApplication::sendEvent(area->viewport(), event);
        return;
    }
    QScrollBar::wheelEvent(event);
}

// ---- QXScrollerOverlay ------------------------------------------------------------------------

QXScrollerOverlay::QXScrollerOverlay(QAbstractScrollArea *area, QXScrollViewRules::CornerStyle corner)
    : QObject(area)
    , m_area(area)
    , m_cornerStyle(corner) {
    m_corner = new QXScrollCornerFill(area);
    m_corner->hide();
    area->installEventFilter(this);
    setVerticalScroller(new QXScroller(Qt::Vertical));
    setHorizontalScroller(new QXScroller(Qt::Horizontal));
}

void QXScrollerOverlay::setVerticalScroller(QXScroller *scroller) {
    if (m_vertical == scroller) return;
    if (m_vertical && m_vertical != m_area->verticalScrollBar()) delete m_vertical;
    m_vertical = scroller;
    if (!scroller) {
        m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else if (scroller->isCompatibleWithOverlayScrollers()) {
        m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setParent(m_area);
        bind(scroller, m_area->verticalScrollBar());
    } else {
        // A bar of the stock kind: the area lays it out beside the content.
        m_area->setVerticalScrollBar(scroller);
        m_area->setVerticalScrollBarPolicy(m_hasVertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
    relayout();
}

void QXScrollerOverlay::setHorizontalScroller(QXScroller *scroller) {
    if (m_horizontal == scroller) return;
    if (m_horizontal && m_horizontal != m_area->horizontalScrollBar()) delete m_horizontal;
    m_horizontal = scroller;
    if (!scroller) {
        m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else if (scroller->isCompatibleWithOverlayScrollers()) {
        m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setParent(m_area);
        bind(scroller, m_area->horizontalScrollBar());
    } else {
        m_area->setHorizontalScrollBar(scroller);
        m_area->setHorizontalScrollBarPolicy(m_hasHorizontal ? Qt::ScrollBarAsNeeded
                                                             : Qt::ScrollBarAlwaysOff);
    }
    relayout();
}

void QXScrollerOverlay::setHasVerticalScroller(bool has) {
    m_hasVertical = has;
    if (m_vertical && !m_vertical->isCompatibleWithOverlayScrollers())
        m_area->setVerticalScrollBarPolicy(has ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    relayout();
}

void QXScrollerOverlay::setHasHorizontalScroller(bool has) {
    m_hasHorizontal = has;
    if (m_horizontal && !m_horizontal->isCompatibleWithOverlayScrollers())
        m_area->setHorizontalScrollBarPolicy(has ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    relayout();
}

bool QXScrollerOverlay::isVerticalScrollerShown() const {
    return m_vertical && m_hasVertical &&
           m_area->verticalScrollBar()->maximum() > m_area->verticalScrollBar()->minimum();
}

bool QXScrollerOverlay::isHorizontalScrollerShown() const {
    return m_horizontal && m_hasHorizontal &&
           m_area->horizontalScrollBar()->maximum() > m_area->horizontalScrollBar()->minimum();
}

void QXScrollerOverlay::bind(QXScroller *scroller, QScrollBar *source) {
    scroller->setMirroredBar(source);
    scroller->setRange(source->minimum(), source->maximum());
    scroller->setPageStep(source->pageStep());
    scroller->setSingleStep(source->singleStep());
    scroller->setValue(source->value());
    // Tied to the overlay, which lays the scrollers out; the scroller may go first.
    connect(source, &QScrollBar::rangeChanged, this,
            [this, guarded = QPointer<QXScroller>(scroller), source](int min, int max) {
                if (!guarded) return;
                guarded->setRange(min, max);
                guarded->setPageStep(source->pageStep());
                relayout();
            });
    connect(source, &QScrollBar::valueChanged, scroller, [scroller](int value) {
        if (scroller->value() != value) scroller->setValue(value);
    });
    connect(scroller, &QScrollBar::valueChanged, source, [source](int value) {
        if (source->value() != value) source->setValue(value);
    });
}

void QXScrollerOverlay::layoutScroller(QXScroller *scroller, QScrollBar *source, bool has,
                                       const QRect &frame) {
    if (!scroller || !scroller->isCompatibleWithOverlayScrollers()) return;
    // The area sets the page after the range: read it again when laying out.
    scroller->setPageStep(source->pageStep());
    scroller->setGeometry(frame);
    scroller->setVisible(has);
    if (has) scroller->raise();
}

void QXScrollerOverlay::relayout() {
    const QRect inner = m_area->contentsRect();
    const bool vShown = isVerticalScrollerShown() && m_vertical->isCompatibleWithOverlayScrollers();
    const bool hShown = isHorizontalScrollerShown() && m_horizontal->isCompatibleWithOverlayScrollers();
    const int w = int(QXScrollViewRules::kOverlayScrollerWidth);
    const QRect vFrame(inner.right() + 1 - w, inner.top(), w, inner.height() - (hShown ? w : 0));
    const QRect hFrame(inner.left(), inner.bottom() + 1 - w, inner.width() - (vShown ? w : 0), w);
    layoutScroller(m_vertical, m_area->verticalScrollBar(), vShown, vFrame);
    layoutScroller(m_horizontal, m_area->horizontalScrollBar(), hShown, hFrame);
    const std::optional<QRectF> corner = cornerRect();
    m_corner->setVisible(corner.has_value());
    if (corner) {
        m_corner->setGeometry(corner->toRect());
        m_corner->raise();
    }
}

std::optional<QRectF> QXScrollerOverlay::cornerRect() const {
    if (!isVerticalScrollerShown() || !isHorizontalScrollerShown()) return std::nullopt;
    if (!m_vertical->isCompatibleWithOverlayScrollers() || !m_horizontal->isCompatibleWithOverlayScrollers())
        return std::nullopt;
    return QXScrollViewRules::cornerFillRect(QRectF(m_horizontal->geometry()), QRectF(m_vertical->geometry()),
                                             m_cornerStyle);
}

bool QXScrollerOverlay::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_area && (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
                              event->type() == QEvent::LayoutRequest))
        relayout();
    return QObject::eventFilter(watched, event);
}
