// Two small views that show a position along a horizontal line.
//
// QXProgressBaseView is the base of step timelines: a thin track 10 in from each side, 0.3827 of
// the height down, with a filled part from the left whose length is the progress (0…1). It is
// always 360 × 81 and keeps the layout figures its subclasses use for nodes and captions.
//
// QXProgressIndicator is an opacity slider: a gradient bar with a round 15 × 15 knob. The scale
// runs from right to left: the knob at the left end stands for 100, at the right end for 0. A
// click on the bar or a drag of the knob moves it and tells the delegate the new percentage;
// neither changes the value set through setValue. While the indicator is no wider than its
// knob there is no scale: nothing moves and the delegate hears nothing.
#pragma once

#include "ui/views/QXView.h"

#include <QColor>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <optional>

class QXProgressBaseView : public QXView {
    Q_OBJECT
public:
    enum class QXProgressNodeState : quint8 { past, current, future };

    // The frame is ignored: the view is 360 × 81 at (0, 0).
    explicit QXProgressBaseView(QWidget *parent = nullptr);
    explicit QXProgressBaseView(const QRect &frame, QWidget *parent = nullptr);

    static constexpr QSize fixedSize{360, 81};

    virtual qreal progress() const { return m_progress; }
    virtual void setProgress(qreal progress) { updateProgress(progress); }
    // Clamps into 0…1 (NaN counts as 0), stores and redraws.
    virtual void updateProgress(qreal progress);
    // The tool tip of a subclass's information button; empty here.
    virtual QString tipText() const { return QString(); }

    qreal lineHeight() const { return m_lineHeight; }
    void setLineHeight(qreal value) { m_lineHeight = value; }
    qreal nodeRadius() const { return m_nodeRadius; }
    void setNodeRadius(qreal value) { m_nodeRadius = value; }
    qreal labelHeight() const { return m_labelHeight; }
    void setLabelHeight(qreal value) { m_labelHeight = value; }
    qreal verticalSpacing() const { return m_verticalSpacing; }
    void setVerticalSpacing(qreal value) { m_verticalSpacing = value; }
    qreal totalWidth() const { return m_totalWidth; }
    void setTotalWidth(qreal value) { m_totalWidth = value; }
    qreal totalHeight() const { return m_totalHeight; }
    void setTotalHeight(qreal value) { m_totalHeight = value; }
    qreal contentPadding() const { return m_contentPadding; }
    void setContentPadding(qreal value) { m_contentPadding = value; }

    // The track and its filled part in a view of the size.
    static QRectF trackRect(const QSizeF &size);
    static QRectF filledRect(const QSizeF &size, qreal progress);

    QSize sizeHint() const override { return fixedSize; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setupBase();

    qreal m_progress = 0;
    qreal m_lineHeight = 1;
    qreal m_nodeRadius = 3;
    qreal m_labelHeight = 17;
    qreal m_verticalSpacing = 8;
    qreal m_totalWidth = 360;
    qreal m_totalHeight = 81;
    qreal m_contentPadding = 10;
};

class QXProgressIndicatorDelegate {
public:
    virtual ~QXProgressIndicatorDelegate() = default;
    // The percentage the user chose, 0…100.
    virtual void progressValueChanged(qreal value) = 0;
};

// The scale of the indicator, for a knob `knobWidth` wide in an indicator `width` wide. Every
// map gives none while width − knobWidth ≤ 0 (no room to move).
struct QXProgressIndicatorScale {
    qreal width = 0;
    qreal knobWidth = 15;

    bool hasRoom() const { return width - knobWidth > 0; }
    // The value kept within 0…100 (NaN gives 0).
    static qreal clampedValue(qreal value);
    // The knob's x for a percentage.
    std::optional<qreal> knobXForValue(qreal value) const;
    // The percentage of a knob at x: 100 − x · 100 / (W − w).
    std::optional<qreal> valueForKnobX(qreal x) const;
    // Where a click at x puts the knob: its centre under the pointer, held within the bar.
    std::optional<qreal> knobXForClick(qreal x) const;
    // Where a drag puts the knob: the start origin moved by the pointer's travel, held within.
    std::optional<qreal> knobXForDrag(qreal originX, qreal pressX, qreal pointerX) const;
};

// The indicator's knob (only the indicator makes one).
class QXProgressDragView : public QXView {
    Q_OBJECT
public:
    explicit QXProgressDragView(QWidget *parent = nullptr);

    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool enabled) { m_isEnabled = enabled; }
    // Told the percentage at every drag step.
    void setDragEndAction(std::function<void(qreal)> action) { m_dragEndAction = std::move(action); }
    std::optional<qreal> value() const { return m_value; }
    void setValue(std::optional<qreal> value) { m_value = value; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_isEnabled = true;
    std::function<void(qreal)> m_dragEndAction;
    std::optional<qreal> m_value;
    std::optional<QPointF> m_initialClickPoint;
    std::optional<QPointF> m_initalFrameOrigin;
};

class QXProgressIndicator : public QXView {
    Q_OBJECT
public:
    explicit QXProgressIndicator(QWidget *parent = nullptr);

    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool enabled);

    // The percentage the knob's position stands for; the value last set while there is no
    // scale yet.
    qreal value() const;
    // Kept within 0…100 and stored; the knob moves there now, or once the indicator is wider
    // than the knob.
    void setValue(qreal value);

    bool isMultiColorMode() const { return m_isMultiColorMode; }
    void setIsMultiColorMode(bool on);
    QColor bgColor() const { return m_bgColor; }
    void setBgColor(const QColor &color);

    // Held weakly when the delegate is a QObject.
    QXProgressIndicatorDelegate *deleate() const;
    void setDeleate(QXProgressIndicatorDelegate *delegate);

    QXProgressDragView *dragView();
    QXView *maskView();

    // The bar's gradient stops (position, colour) for the mode and colour.
    static QList<QPair<qreal, QColor>> gradientStops(bool multiColor, const QColor &bgColor);
    QList<QPair<qreal, QColor>> gradientStops() const { return gradientStops(m_isMultiColorMode, m_bgColor); }
    // The bar within an indicator of the size with a knob of the size.
    static QRectF barRect(const QSizeF &size, const QSizeF &knobSize);

    QSize sizeHint() const override { return QSize(200, 24); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    friend class QXProgressDragView;
    QXProgressIndicatorScale scale() const;
    void placeKnob();
    void moveKnobTo(qreal x);
    void tellDelegate(qreal value);

    bool m_isEnabled = true;
    bool m_isMultiColorMode = false;
    bool m_knobPlacementPending = false;
    QColor m_bgColor = Qt::transparent;
    QXProgressIndicatorDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QPointer<QXProgressDragView> m_dragView;
    QPointer<QXView> m_maskView;
};
