// The themed scroll bar of our scroll views: slim (10 points), laid over the content's edge,
// with a rounded knob in a palette colour (C013 unless set), an optional slot fill, and switches
// that hide the knob or ignore clicks. It redraws after every theme switch; colours resolve at
// drawing time.
//
// The geometry lives in QXScrollViewRules: the knob is shifted 3 points off the content edge and
// made 3 points thinner, its corners rounded by half its smaller side, at most 3 points.
//
// QXScrollerOverlay lays a pair of them over a scroll area's viewport: the area's own bars stay
// hidden and keep driving the scrolling; the scrollers mirror them both ways.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/views/QXScrollViewRules.h"

#include <QPointer>
#include <QScrollBar>

#include <optional>

class QAbstractScrollArea;

class QXScroller : public QScrollBar {
    Q_OBJECT
public:
    explicit QXScroller(Qt::Orientation orientation = Qt::Vertical, QWidget *parent = nullptr);

    // The width every overlay scroller takes, whatever its size.
    static constexpr qreal scrollerWidth() { return QXScrollViewRules::kOverlayScrollerWidth; }
    // Only this class floats over the content; a subclass answers false and is laid out beside
    // the content like a stock bar.
    virtual bool isCompatibleWithOverlayScrollers() const;

    bool hideKnob() const { return m_hideKnob; }
    void setHideKnob(bool hide);
    bool disableClick() const { return m_disableClick; }
    void setDisableClick(bool disable) { m_disableClick = disable; }
    // None: no slot is drawn.
    const std::optional<APPColor> &scrollBackgroundColor() const { return m_slotColor; }
    void setScrollBackgroundColor(std::optional<APPColor> color);
    // None: C013.
    const std::optional<APPColor> &knobColor() const { return m_knobColor; }
    void setKnobColor(std::optional<APPColor> color);
    // Wider than high (equal sides count as vertical).
    bool isHorizontal() const { return width() > height(); }

    // The knob as the bar places it, and as it is drawn (none: nothing drawn).
    QRectF knobRect() const;
    std::optional<QRectF> knobDrawRect() const;
    // The colour the knob is filled with now.
    QColor currentKnobColor() const;
    // The hidden bar this one mirrors (set by QXScrollerOverlay): its page is read from there,
    // since a scroll area sets the page after the range, without a signal.
    void setMirroredBar(QScrollBar *bar) { m_mirrored = bar; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int effectivePageStep() const { return m_mirrored ? m_mirrored->pageStep() : pageStep(); }

    bool m_hideKnob = false;
    bool m_disableClick = false;
    std::optional<APPColor> m_slotColor;
    std::optional<APPColor> m_knobColor;
    std::optional<qreal> m_dragOffset; // pointer − knob start while the knob is dragged
    QPointer<QScrollBar> m_mirrored;
};

class QXScrollerOverlay : public QObject {
    Q_OBJECT
public:
    explicit QXScrollerOverlay(QAbstractScrollArea *area, QXScrollViewRules::CornerStyle corner =
                                                              QXScrollViewRules::CornerStyle::General);

    QXScroller *verticalScroller() const { return m_vertical; }
    QXScroller *horizontalScroller() const { return m_horizontal; }
    // Replaces a scroller (the old one is deleted); null removes it.
    void setVerticalScroller(QXScroller *scroller);
    void setHorizontalScroller(QXScroller *scroller);

    // Whether the area has the scroller; it shows only while there is something to scroll.
    bool hasVerticalScroller() const { return m_hasVertical; }
    void setHasVerticalScroller(bool has);
    bool hasHorizontalScroller() const { return m_hasHorizontal; }
    void setHasHorizontalScroller(bool has);
    bool isVerticalScrollerShown() const;
    bool isHorizontalScrollerShown() const;
    // The corner fill, when both are shown (in the area's coordinates).
    std::optional<QRectF> cornerRect() const;

    void relayout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bind(QXScroller *scroller, QScrollBar *source);
    void layoutScroller(QXScroller *scroller, QScrollBar *source, bool has, const QRect &frame);

    QAbstractScrollArea *m_area;
    QXScrollViewRules::CornerStyle m_cornerStyle;
    QPointer<QXScroller> m_vertical;
    QPointer<QXScroller> m_horizontal;
    QWidget *m_corner = nullptr;
    bool m_hasVertical = true;
    bool m_hasHorizontal = true;
};
