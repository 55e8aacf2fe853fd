// The 30-point tab bar of the docking component windows: the draggable tab strip inside a
// sideways scrolling view, previous and next buttons that appear only when the tabs do not fit,
// and an add button that opens a new blank page tab.
//
//     [ tab | tab | tab ...scroll view... ]  <  >  [+]        (tabs do not fit)
//     [ tab | tab ] [+]                                       (tabs fit: the add button follows)
//
// The layout and the scroll rules are pure (QXScrollableTabsLayout, QXScrollableTabsRules); the
// widgets only apply them. The docking workspace makes the blank page tab through
// QXTabsComponentRegistry's tab factory; until it installs one the add button adds nothing.
//
// Scrolling, like the strip's own changes, is animated (0.3 s, ease-out) only once the control
// is shown. A scroll asked for while another runs starts from where that one is heading, so a
// scroll to the end followed by a step to the right stays at the end.
#pragma once

#include "ui/views/QXView.h"

#include <QPointer>
#include <QRectF>
#include <QScrollArea>

#include <optional>

class QVariantAnimation;
class QXSystemButton;
class QXTabItemView;
class QXTabsControl;

// Where the parts of the bar go for a control `width` wide holding `tabCount` tabs of
// `itemWidth` with previous/next buttons `buttonWidth` wide. Frames are in the control's
// coordinates except the previous and next buttons', which are in the stack view's.
struct QXScrollableTabsLayout {
    static constexpr qreal height = 30;
    static constexpr qreal buttonSize = 16;
    static constexpr qreal addButtonSize = 30;

    qreal tabsWidth = 0; // T: the strip's width
    bool showsButtons = false;
    qreal blockWidth = 0;
    qreal scrollWidth = 0;
    QRectF stripFrame;
    QRectF scrollFrame;
    QRectF stackFrame;
    QRectF addButtonFrame;
    QRectF previousFrame;
    QRectF nextFrame;

    static QXScrollableTabsLayout compute(qreal width, qint64 tabCount, qreal itemWidth,
                                          qreal buttonWidth = buttonSize);
};

namespace QXScrollableTabsRules {

inline constexpr qreal stepWidth = 420;   // one press of previous or next
inline constexpr qreal pointsPerLine = 3; // a wheel notch (one line) moves 3 points

// The scroll state: 0 at the start, 1 at the end, −1 in between.
enum ScrollState : int { atStart = 0, atEnd = 1, between = -1 };
// After the user scrolled: from the visible rectangle and the strip's width.
int scrollState(qreal visibleX, qreal visibleWidth, qreal stripWidth);
struct ButtonsEnabled {
    bool previous = false;
    bool next = false;
    friend bool operator==(const ButtonsEnabled &, const ButtonsEnabled &) = default;
};
// Previous enabled unless at the start, next unless at the end.
ButtonsEnabled buttonsEnabled(int state);
// After a layout that shows the buttons.
ButtonsEnabled buttonsEnabledAfterLayout(qreal visibleX, qreal visibleMaxX, qreal stripMaxX);
// Where previous and next scroll to (before the view keeps the visible area inside the strip);
// none when the press does nothing.
std::optional<qreal> previousTarget(qreal visibleX);
std::optional<qreal> nextTarget(qreal visibleX, qreal visibleMaxX, qreal stripMaxX);
// The states after previous and next, from the visible area they lead to.
int stateAfterPrevious(qreal visibleX);
int stateAfterNext(qreal visibleMaxX, qreal stripMaxX);
// A classic wheel: `lineDelta` notches of the vertical wheel move the strip sideways.
qreal wheelTarget(qreal visibleX, qreal lineDelta);
// The blank page tab's title ("%@% ld"): the localised name, a space, and tabCount + 1.
QString newTabTitle(const QString &localizedName, qint64 tabCount);

} // namespace QXScrollableTabsRules

// The scroll view holding the strip: no scroll bars, no bounce; a plain mouse wheel moves the
// tabs sideways, a trackpad scrolls as usual except while a tab is being dragged.
class QXTabPrivateScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit QXTabPrivateScrollView(QWidget *parent = nullptr);

    // The strip (the document view), or null.
    QXTabsControl *tabsControl() const;

    // The visible area's x: where a running scroll is heading, else where the view stands
    // (also for a hidden view, whose scroll range catches up when it is shown).
    qreal visibleX() const;
    // The width the visible area has (or is being animated to).
    qreal visibleWidth() const;
    void setVisibleWidth(qreal width) { m_visibleWidth = width; }
    // The largest visible x: the strip's width less the visible width (0 when it fits).
    qreal endX() const;

    // Scrolls so the visible area starts at x, kept inside the strip; animated when asked and
    // the view is shown. A scroll that reaches the end stays there while the view resizes.
    void scrollToX(qreal x, bool animated);
    void scrollToEnd(bool animated) { scrollToX(endX(), animated); }
    bool isScrolling() const;
    // Brings a running scroll to its end at once.
    void finishScrolling();

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void setScrollValue(int value);

    QVariantAnimation *m_animation = nullptr;
    qreal m_animationStart = 0;
    // Where the view stands or is heading (what visibleX answers), and whether that is the end.
    qreal m_modelX = 0;
    bool m_pinnedToEnd = false;
    bool m_settingValue = false;
    qreal m_visibleWidth = -1;
};

class QXScrollableTabsControl : public QXView {
    Q_OBJECT
public:
    explicit QXScrollableTabsControl(QWidget *parent = nullptr);
    explicit QXScrollableTabsControl(const QRect &frame, QWidget *parent = nullptr);
    ~QXScrollableTabsControl() override;

    QXTabsControl *tabsControl() const { return m_tabsControl; }
    QXTabPrivateScrollView *scrollView() const { return m_scrollView; }
    QWidget *stackView() const { return m_stackView; }
    QXSystemButton *addButton() const { return m_addButton; }
    QXSystemButton *previewButton() const { return m_previewButton; }
    QXSystemButton *nextButton() const { return m_nextButton; }

    // Appends the tab, selects it, lays out scrolled to the end, steps right as the next button
    // does and records the analytics event of an added tab.
    void addNewItemViewToLast(QXTabItemView *tab);
    void scrollToEnd();

    qint64 selectedIndex() const;
    void setSelectedIndex(qint64 index);
    QXTabItemView *selectedItem() const;

    // Redraws and lays out again (without scrolling to the end).
    void setNeedsDisplay();
    // The layout; with `scrollToEnd` the strip ends scrolled to its end.
    void updateViewsFrameAndScroll(bool scrollToEnd);
    // The layout last applied.
    const QXScrollableTabsLayout &currentLayout() const { return m_layout; }

    // The buttons' actions (the add button's makes a blank page tab).
    void handleAddButtonEvent();
    void handleLeftRightButtonEvent(QXSystemButton *sender);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void init();
    void applyScrollState(int state);
    void liveScrolled();

    QXTabsControl *m_tabsControl = nullptr;
    QXTabPrivateScrollView *m_scrollView = nullptr;
    QWidget *m_stackView = nullptr;
    QXSystemButton *m_addButton = nullptr;
    QXSystemButton *m_previewButton = nullptr;
    QXSystemButton *m_nextButton = nullptr;
    QXScrollableTabsLayout m_layout;
};
