#include "ui/controls/QXSmoothSegmentControl.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXStatefulButton.h"

#include <QPainter>
#include <QVariantAnimation>

QXSmoothSegmentControl::QXSmoothSegmentControl(QWidget *parent)
    : QWidget(parent) {
    m_layer.cornerRadius = 2;
    setQx_backgroundColor(this, QXPalette::C031());
    m_indicatorColor = QXPalette::C013();
    // Runs now and after every theme switch.
    APPAppearanceManager::sharedManager().cacheAppearanceSelector(
        this, QStringLiteral("changeSkin"), [](QObject *object, const QVariantList &) {
            static_cast<QXSmoothSegmentControl *>(object)->changeSkin();
        });
}

QXSmoothSegmentControl::QXSmoothSegmentControl(const QStringList &strings, QWidget *parent)
    : QXSmoothSegmentControl(parent) {
    addStrings(strings);
}

QXSmoothSegmentControl::~QXSmoothSegmentControl() = default;

void QXSmoothSegmentControl::addStrings(const QStringList &strings) {
    using Category = QXStatefulTrackingCategory;
    for (const QString &text : strings) {
        auto *button = new QXStatefulButton(
            text, this, [this](QXStatefulButton *sender) { handleButtonClickAction(sender); }, this);
        button->setColor(QXPalette::C103(), {Category::unselectedNormal});
        button->setColor(QXPalette::C013(), {Category::unselectedDisable});
        button->setColor(QXPalette::C101(), {Category::selectedNormal});
        button->setColor(QXPalette::C101(), {Category::unselectedHover});
        button->setBackgroundColor(QXPalette::C039(), {Category::unselectedHover});
        button->setBackgroundColor(APPColor(QColor(Qt::transparent)), {Category::unselectedNormal});
        button->setAlignment(Qt::AlignCenter);
        button->setFont(QXDigitFontWithWeight(12, QFont::Normal));
        button->qxLayer().cornerRadius = 2;
        button->setContentInsets({2, 6, 2, 6});
        button->updateAppearance(QXStatefulControlState::normal);
        button->show();
        m_segments.append(button);
        layoutSegments();
        setNeedsDisplay();
    }
    updateGeometry();
}

QXStatefulButton *QXSmoothSegmentControl::buttonForSegment(qsizetype index) const {
    return index >= 0 && index < m_segments.size() ? m_segments[index] : nullptr;
}

void QXSmoothSegmentControl::selectedAtIndex(qsizetype index) {
    if (QXStatefulButton *button = buttonForSegment(index)) buttonClickAction(button);
}

void QXSmoothSegmentControl::setSelectedIndex(qsizetype index) {
    m_selectedIndex = index;
    setNeedsDisplay();
}

void QXSmoothSegmentControl::setIsForbiddenSwitch(bool forbidden) {
    m_isForbiddenSwitch = forbidden;
    for (QXStatefulButton *segment : std::as_const(m_segments))
        segment->setEnabled(!forbidden);
    setNeedsDisplay();
}

void QXSmoothSegmentControl::setHeight(qreal height) {
    m_height = height;
    setNeedsDisplay();
}

void QXSmoothSegmentControl::handleButtonClickAction(QXStatefulButton *sender) {
    if (m_isForbiddenSwitch) return;
    buttonClickAction(sender);
}

void QXSmoothSegmentControl::buttonClickAction(QXStatefulButton *sender) {
    const qsizetype old = m_selectedIndex;
    const qsizetype index = m_segments.indexOf(sender);
    if (index < 0) return;
    if (m_switchCheckBlock && m_switchCheckBlock(index)) return;
    m_selectedIndex = index;
    sender->setState(QXStatefulStateOn);
    if (index == old) return;
    m_animated = true;
    setNeedsDisplay();
    QPointer<QXSmoothSegmentControl> self(this);
    if (auto *delegate = dynamic_cast<QXSmoothSegmentControlDelegate *>(m_segmentDelegate.data()))
        delegate->smoothSegmentControl(this, sender, index);
    if (self && m_block) m_block(index);
    if (self) emit selectionChanged(index);
}

void QXSmoothSegmentControl::setNeedsDisplay() {
    update();
    if (m_needsDisplay) return;
    m_needsDisplay = true;
    QMetaObject::invokeMethod(this, &QXSmoothSegmentControl::displayIfNeeded, Qt::QueuedConnection);
}

void QXSmoothSegmentControl::displayIfNeeded() {
    if (!m_needsDisplay) return;
    m_needsDisplay = false;
    display();
}

void QXSmoothSegmentControl::changeSkin() {
    m_needsDisplay = false;
    display();
}

void QXSmoothSegmentControl::updateTextColor() {
    for (qsizetype p = 0; p < m_segments.size(); ++p) {
        QXStatefulButton *segment = m_segments[p];
        const bool selected = p == m_selectedIndex;
        segment->setFont(QXDigitFontWithWeight(12, selected ? QFont::Medium : QFont::Normal));
        if (!selected) segment->setEnabled(!m_isForbiddenSwitch);
        segment->setState(selected ? QXStatefulStateOn : QXStatefulStateOff);
    }
    layoutSegments(); // the medium weight is wider
}

void QXSmoothSegmentControl::display() {
    update();
    if (m_isDraging) return;
    updateTextColor();
    if (m_selectedIndex == NoSelection) {
        moveIndicator(QRectF(0, 0, 0.1, QWidget::height()), false);
    } else {
        m_indicatorColor = QXPalette::C030();
        QXStatefulButton *segment = buttonForSegment(m_selectedIndex);
        QRectF frame = segment ? QRectF(segment->geometry()) : QRectF();
        if (segment && m_height > 0) frame.setHeight(m_height - 4);
        moveIndicator(frame, m_animated);
    }
    m_animated = false;
}

void QXSmoothSegmentControl::moveIndicator(const QRectF &frame, bool animate) {
    m_indicatorTarget = frame;
    if (m_slide) {
        m_slide->stop();
        delete m_slide;
        m_slide = nullptr;
    }
    if (!animate || m_indicatorShown == frame) {
        m_indicatorShown = frame;
        update();
        return;
    }
    m_slide = new QVariantAnimation(this);
    m_slide->setStartValue(m_indicatorShown);
    m_slide->setEndValue(frame);
    m_slide->setDuration(kIndicatorAnimationMs);
    m_slide->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_indicatorShown = value.toRectF();
        update();
    });
    m_slide->start();
}

bool QXSmoothSegmentControl::isIndicatorSliding() const {
    return m_slide && m_slide->state() == QAbstractAnimation::Running;
}

QList<QRectF> QXSmoothSegmentControl::segmentFrames(const QList<qreal> &widths, const QSizeF &size) {
    QList<QRectF> frames;
    if (widths.isEmpty()) return frames;
    qreal total = 0;
    for (qreal w : widths)
        total += w;
    const qreal inner = size.width() - 2 * kEdgeInset;
    const qreal gap = widths.size() > 1 ? std::max(0.0, inner - total) / (widths.size() - 1) : 0;
    const qreal height = std::max(0.0, size.height() - 2 * kEdgeInset);
    qreal x = kEdgeInset;
    for (qreal w : widths) {
        frames.append(QRectF(x, kEdgeInset, w, height));
        x += w + gap;
    }
    return frames;
}

void QXSmoothSegmentControl::layoutSegments() {
    QList<qreal> widths;
    for (QXStatefulButton *segment : std::as_const(m_segments))
        widths.append(segment->sizeHint().width());
    const QList<QRectF> frames = segmentFrames(widths, QSizeF(size()));
    for (qsizetype i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setGeometry(frames[i].toRect());
}

QSize QXSmoothSegmentControl::sizeHint() const {
    int width = 0, height = 0;
    for (QXStatefulButton *segment : m_segments) {
        const QSize hint = segment->sizeHint();
        width += hint.width();
        height = std::max(height, hint.height());
    }
    return QSize(width + 2 * int(kEdgeInset), height + 2 * int(kEdgeInset));
}

void QXSmoothSegmentControl::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutSegments();
    // The indicator follows without sliding.
    setNeedsDisplay();
}

void QXSmoothSegmentControl::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    m_layer.paint(painter, QRectF(rect()));
    if (m_indicatorShown.width() <= 0 || m_indicatorShown.height() <= 0) return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_indicatorColor.correctParam());
    painter.drawRoundedRect(m_indicatorShown, 2, 2);
}
