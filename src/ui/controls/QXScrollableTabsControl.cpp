#include "ui/controls/QXScrollableTabsControl.h"

#include "core/utilities/QXLanguageUtil.h"
#include "diagnostics/analytics/QXTracking.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXAnimationContext.h"
#include "ui/controls/QXControlHelpers.h"
#include "ui/controls/QXSystemButton.h"
#include "ui/controls/QXTabsControl.h"

#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Visible edges are whole points in practice; half a point absorbs rounding of animated frames.
bool scrollableTabsSameEdge(qreal a, qreal b) {
    return std::abs(a - b) < 0.5;
}

} // namespace

// ---- layout --------------------------------------------------------------------------------------

QXScrollableTabsLayout QXScrollableTabsLayout::compute(qreal width, qint64 tabCount, qreal itemWidth,
                                                       qreal buttonWidth) {
    QXScrollableTabsLayout layout;
    const qreal h = height;
    layout.tabsWidth = std::max<qreal>(0, qreal(tabCount) * itemWidth);
    layout.stripFrame = QRectF(0, 0, layout.tabsWidth, h);
    // The add button takes 30 points: the tabs fit when they leave room for it.
    layout.showsButtons = layout.tabsWidth >= width - addButtonSize;
    if (layout.showsButtons) {
        // Spacing 10 and 6 around the previous button, right inset 3, and 5 more.
        layout.blockWidth = 2 * buttonWidth + 24;
        layout.scrollWidth = std::max<qreal>(0, width - addButtonSize - layout.blockWidth);
    } else {
        layout.blockWidth = 8;
        layout.scrollWidth = layout.tabsWidth;
    }
    layout.scrollFrame = QRectF(0, 0, layout.scrollWidth, h);
    layout.stackFrame = QRectF(0, 0, std::max<qreal>(0, layout.blockWidth + layout.scrollWidth - 5), h);
    layout.addButtonFrame = QRectF(layout.stackFrame.right(), layout.stackFrame.top(), addButtonSize, h);
    const qreal y = (h - buttonSize) / 2;
    layout.previousFrame = QRectF(layout.scrollWidth + 10, y, buttonWidth, buttonSize);
    layout.nextFrame = QRectF(layout.previousFrame.right() + 6, y, buttonWidth, buttonSize);
    return layout;
}

// ---- rules ---------------------------------------------------------------------------------------

namespace QXScrollableTabsRules {

int scrollState(qreal visibleX, qreal visibleWidth, qreal stripWidth) {
    if (visibleX <= 0) return atStart;
    return scrollableTabsSameEdge(visibleX + visibleWidth, stripWidth) ? atEnd : between;
}

ButtonsEnabled buttonsEnabled(int state) {
    return {state != atStart, state != atEnd};
}

ButtonsEnabled buttonsEnabledAfterLayout(qreal visibleX, qreal visibleMaxX, qreal stripMaxX) {
    return {!scrollableTabsSameEdge(visibleX, 0), !scrollableTabsSameEdge(stripMaxX, visibleMaxX)};
}

std::optional<qreal> previousTarget(qreal visibleX) {
    if (visibleX < 0) return std::nullopt;
    return visibleX - stepWidth;
}

std::optional<qreal> nextTarget(qreal visibleX, qreal visibleMaxX, qreal stripMaxX) {
    if (stripMaxX < visibleMaxX) return std::nullopt;
    return visibleX + stepWidth;
}

int stateAfterPrevious(qreal visibleX) {
    return visibleX > 0 ? between : atStart;
}

int stateAfterNext(qreal visibleMaxX, qreal stripMaxX) {
    return scrollableTabsSameEdge(visibleMaxX, stripMaxX) ? atEnd : between;
}

qreal wheelTarget(qreal visibleX, qreal lineDelta) {
    return visibleX + pointsPerLine * lineDelta;
}

QString newTabTitle(const QString &localizedName, qint64 tabCount) {
    return localizedName + QLatin1Char(' ') + QString::number(tabCount + 1);
}

} // namespace QXScrollableTabsRules

// ---- the scroll view -----------------------------------------------------------------------------

QXTabPrivateScrollView::QXTabPrivateScrollView(QWidget *parent)
    : QScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(QXAnimationContext::defaultDurationMs);
    m_animation->setEasingCurve(QEasingCurve::OutQuad);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_animation->state() != QAbstractAnimation::Running) return;
        setScrollValue(qRound(m_animationStart + (visibleX() - m_animationStart) * value.toReal()));
    });
    connect(m_animation, &QAbstractAnimation::finished, this, [this] { setScrollValue(qRound(visibleX())); });

    QScrollBar *bar = horizontalScrollBar();
    connect(bar, &QAbstractSlider::valueChanged, this, [this](int value) {
        // Someone else scrolled (or Qt kept the view inside a smaller range): that is the
        // position from now on.
        if (m_settingValue || isScrolling()) return;
        m_modelX = value;
        m_pinnedToEnd = false;
    });
    connect(bar, &QAbstractSlider::rangeChanged, this, [this, bar](int, int maximum) {
        // The range of a hidden view follows its size only once shown: the position asked for
        // (or the end) is taken up then.
        if (!isScrolling() && bar->value() != qMin(maximum, qRound(visibleX())))
            setScrollValue(qRound(visibleX()));
    });
}

QXTabsControl *QXTabPrivateScrollView::tabsControl() const {
    return qobject_cast<QXTabsControl *>(widget());
}

qreal QXTabPrivateScrollView::visibleWidth() const {
    return m_visibleWidth >= 0 ? m_visibleWidth : qreal(viewport()->width());
}

qreal QXTabPrivateScrollView::endX() const {
    const qreal documentWidth = widget() ? widget()->width() : 0;
    return std::max<qreal>(0, documentWidth - visibleWidth());
}

qreal QXTabPrivateScrollView::visibleX() const {
    return m_pinnedToEnd ? endX() : std::clamp(m_modelX, qreal(0), endX());
}

bool QXTabPrivateScrollView::isScrolling() const {
    return m_animation->state() == QAbstractAnimation::Running;
}

void QXTabPrivateScrollView::scrollToX(qreal x, bool animated) {
    const qreal end = endX();
    const qreal target = std::clamp(x, qreal(0), end);
    m_modelX = target;
    // Only a strip that overflows is held at its end; one that fits stays at its start.
    m_pinnedToEnd = end > 0 && target >= end;
    if (isScrolling()) m_animation->stop();
    const int from = horizontalScrollBar()->value();
    if (animated && isVisible() && qRound(target) != from) {
        m_animationStart = from;
        m_animation->start();
    } else {
        setScrollValue(qRound(target));
    }
}

void QXTabPrivateScrollView::finishScrolling() {
    if (isScrolling()) m_animation->setCurrentTime(m_animation->duration());
}

void QXTabPrivateScrollView::setScrollValue(int value) {
    m_settingValue = true;
    horizontalScrollBar()->setValue(value);
    m_settingValue = false;
}

void QXTabPrivateScrollView::wheelEvent(QWheelEvent *event) {
    const bool phased = event->phase() != Qt::NoScrollPhase || !event->pixelDelta().isNull();
    if (phased) {
        // A trackpad swipe during a tab drag would move the strip under the dragged tab.
        QXTabsControl *strip = tabsControl();
        if (strip && strip->isDragging()) {
            event->accept();
            return;
        }
        QScrollArea::wheelEvent(event);
        return;
    }
    // A classic wheel: one notch (one line) moves the tabs 3 points sideways.
    const qreal lineDelta = event->angleDelta().y() / 120.0;
    scrollToX(QXScrollableTabsRules::wheelTarget(visibleX(), lineDelta), true);
    QScrollArea::wheelEvent(event);
    event->accept();
}

// ---- the control ---------------------------------------------------------------------------------

QXScrollableTabsControl::QXScrollableTabsControl(QWidget *parent)
    : QXView(parent) {
    init();
}

QXScrollableTabsControl::QXScrollableTabsControl(const QRect &frame, QWidget *parent)
    : QXView(frame, parent) {
    init();
}

QXScrollableTabsControl::~QXScrollableTabsControl() = default;

void QXScrollableTabsControl::init() {
    setQx_backgroundColor(this, QXPalette::C036());

    m_stackView = new QWidget(this);
    m_scrollView = new QXTabPrivateScrollView(m_stackView);
    setQx_backgroundColor(m_scrollView, QXPalette::C036());
    m_tabsControl = new QXTabsControl;
    m_scrollView->setWidget(m_tabsControl);

    const auto makeStepButton = [this](const QImage &image) {
        QXSystemButton *button = initSystemButtonImage(QIcon(), nullptr, {});
        button->setParent(m_stackView);
        setApp_image(button, QXImages::appImage(image));
        button->setFixedSize(int(QXScrollableTabsLayout::buttonSize),
                             int(QXScrollableTabsLayout::buttonSize));
        button->setEnabled(true);
        // Held down, the button repeats its step ("continuous").
        button->setAutoRepeat(true);
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { handleLeftRightButtonEvent(button); });
        return button;
    };
    m_previewButton = makeStepButton(QXImages::titleLeftNormalImage());
    m_nextButton = makeStepButton(QXImages::titleRightNormalImage());

    m_addButton = initSystemButtonImage(QIcon(), nullptr, {});
    m_addButton->setParent(this);
    setApp_image(m_addButton, QXImages::appImage(QXImages::newCreateLevel1NormalImage()));
    connect(m_addButton, &QAbstractButton::clicked, this, [this] { handleAddButtonEvent(); });

    m_tabsControl->setSelectedIndex(0);
    // The user's scrolls (wheel, trackpad) and ours move the bar: the buttons follow.
    connect(m_scrollView->horizontalScrollBar(), &QAbstractSlider::valueChanged, this,
            [this] { liveScrolled(); });
    updateViewsFrameAndScroll(false);
}

qint64 QXScrollableTabsControl::selectedIndex() const {
    return m_tabsControl->selectedIndex();
}

void QXScrollableTabsControl::setSelectedIndex(qint64 index) {
    m_tabsControl->setSelectedIndex(index);
}

QXTabItemView *QXScrollableTabsControl::selectedItem() const {
    return m_tabsControl->selectedTabItem();
}

void QXScrollableTabsControl::setNeedsDisplay() {
    update();
    updateViewsFrameAndScroll(false);
}

void QXScrollableTabsControl::updateViewsFrameAndScroll(bool scrollToEnd) {
    m_layout = QXScrollableTabsLayout::compute(width(), m_tabsControl->count(), m_tabsControl->itemWidth(),
                                               m_previewButton->width());
    const QXScrollableTabsLayout &l = m_layout;
    // Inside the scroll view only the strip's size is ours; its position is the scroll's.
    m_tabsControl->resize(qRound(l.stripFrame.width()), qRound(l.stripFrame.height()));
    m_previewButton->setVisible(l.showsButtons);
    m_nextButton->setVisible(l.showsButtons);

    m_scrollView->setVisibleWidth(l.scrollWidth);
    const QRect scrollFrame(m_scrollView->x(), 0, qRound(l.scrollWidth), qRound(l.scrollFrame.height()));
    if (m_scrollView->geometry() != scrollFrame) {
        QXScrollableTabsControl *self = this;
        QXAnimationContext::addAnimation([self, scrollFrame](QXAnimationContext &context) {
            context.setFrame(self->m_scrollView, scrollFrame);
        });
    }
    m_stackView->setGeometry(l.stackFrame.toRect());
    m_previewButton->setGeometry(l.previousFrame.toRect());
    m_nextButton->setGeometry(l.nextFrame.toRect());
    m_addButton->setGeometry(l.addButtonFrame.toRect());

    if (l.showsButtons) {
        const qreal x = std::clamp(m_scrollView->visibleX(), qreal(0), m_scrollView->endX());
        const auto enabled =
            QXScrollableTabsRules::buttonsEnabledAfterLayout(x, x + l.scrollWidth, l.stripFrame.right());
        m_previewButton->setEnabled(enabled.previous);
        m_nextButton->setEnabled(enabled.next);
    }
    if (scrollToEnd) this->scrollToEnd();
}

void QXScrollableTabsControl::scrollToEnd() {
    m_scrollView->scrollToEnd(true);
}

void QXScrollableTabsControl::applyScrollState(int state) {
    const auto enabled = QXScrollableTabsRules::buttonsEnabled(state);
    m_previewButton->setEnabled(enabled.previous);
    m_nextButton->setEnabled(enabled.next);
}

void QXScrollableTabsControl::liveScrolled() {
    applyScrollState(QXScrollableTabsRules::scrollState(
        m_scrollView->visibleX(), m_scrollView->visibleWidth(), m_tabsControl->width()));
}

void QXScrollableTabsControl::handleLeftRightButtonEvent(QXSystemButton *sender) {
    const qreal x = m_scrollView->visibleX();
    const qreal visibleWidth = m_scrollView->visibleWidth();
    const qreal stripMaxX = m_tabsControl->width();
    if (sender == m_previewButton) {
        if (const auto target = QXScrollableTabsRules::previousTarget(x)) {
            m_scrollView->scrollToX(*target, true);
            applyScrollState(QXScrollableTabsRules::stateAfterPrevious(m_scrollView->visibleX()));
        }
        return;
    }
    if (const auto target = QXScrollableTabsRules::nextTarget(x, x + visibleWidth, stripMaxX)) {
        m_scrollView->scrollToX(*target, true);
        applyScrollState(
            QXScrollableTabsRules::stateAfterNext(m_scrollView->visibleX() + visibleWidth, stripMaxX));
    }
}

void QXScrollableTabsControl::handleAddButtonEvent() {
    const QString name = localizedString(
        QStringLiteral("desktop_mac_common_com.iquarn.component.initialPanel.lAddBlankPageNameKey"));
    QXTabItemView *tab = QXTabsComponentRegistry::makeComponentTabItemView(
        QXScrollableTabsRules::newTabTitle(name, m_tabsControl->count()));
    // Without the docking workspace there is no page to open.
    if (!tab) return;
    addNewItemViewToLast(tab);
}

void QXScrollableTabsControl::addNewItemViewToLast(QXTabItemView *tab) {
    if (!tab) return;
    m_tabsControl->addItemView(tab, true);
    m_tabsControl->setSelectedIndex(m_tabsControl->arrangedSubviews().indexOf(tab));
    updateViewsFrameAndScroll(true);
    handleLeftRightButtonEvent(m_nextButton);
    QXTracking::trackingComponentBehaviorWithType(QStringLiteral("标签页"),
                                                  QStringLiteral("PC-组件页面-添加标签页"));
}

void QXScrollableTabsControl::resizeEvent(QResizeEvent *event) {
    QXView::resizeEvent(event);
    updateViewsFrameAndScroll(false);
}

bool QXScrollableTabsControl::event(QEvent *event) {
    const bool handled = QXView::event(event);
    if (event->type() == QEvent::Show) updateViewsFrameAndScroll(false);
    return handled;
}
