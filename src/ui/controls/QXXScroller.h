// The thin overlay scroll bar: a slot only where a slot colour is set, and a rounded knob
// 3 points narrower than the bar, in the knob colour (light grey when none is set).
#pragma once

#include <QColor>
#include <QRectF>
#include <QScrollBar>

class QXXScroller : public QScrollBar {
    Q_OBJECT
public:
    explicit QXXScroller(Qt::Orientation orientation = Qt::Vertical, QWidget *parent = nullptr);

    // Without a knob the bar draws only its slot colour, if any.
    bool hideKnob() const { return m_hideKnob; }
    void setHideKnob(bool hideKnob);
    // Invalid: no slot is drawn.
    QColor scrollBackgroundColor() const { return m_scrollBackgroundColor; }
    void setScrollBackgroundColor(const QColor &color);
    // Invalid: light grey.
    QColor knobColor() const { return m_knobColor; }
    void setKnobColor(const QColor &color);

    // Wider than high.
    bool isHorizontal() const { return width() > height(); }
    // Only this class itself shows as an overlay; a class built on it (with its own Q_OBJECT)
    // answers false.
    bool isCompatibleWithOverlayScrollers() const;

    // The knob as drawn from the knob rectangle of the bar: 3 points off its leading side
    // across the bar (x for a vertical bar, y for a horizontal one), corners of radius 3.
    static QRectF knobDrawRect(const QRectF &knobRect, bool horizontal);
    static constexpr qreal kKnobCornerRadius = 3;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_hideKnob = false;
    QColor m_scrollBackgroundColor;
    QColor m_knobColor;
};
