// A row of text segments in a rounded box (C031), one of them selected, standing on a rounded
// indicator (C030) that slides to a segment the user picks. The owner may veto a switch
// (switchCheckBlock answering true), freeze the control (no switching, segments disabled) and
// hears of each change through the delegate and then the block.
//
// Each segment is a stateful button. Pressing the selected segment again tells nobody. Selecting
// through selectedAtIndex works while frozen; setSelectedIndex only stores the index.
//
// The look follows at the next display pass (asked for by every change, run on a later turn of
// the event loop, or at once by displayIfNeeded): the selected segment on, in the medium 12-point
// digit font, the others off and regular; the indicator at the selected segment's frame (its
// height `height` − 4 when `height` is set), or a 0.1-point sliver at the left edge without a
// selection. Only the pass after a user switch slides the indicator. While `isDraging` is set a
// pass leaves segments and indicator as they are.
//
// Segments keep their own widths and lie 2 points inside the box, the room left over spread
// evenly between them.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/views/QXLayer.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>

class QVariantAnimation;
class QXStatefulButton;
class QXSmoothSegmentControl;

class QXSmoothSegmentControlDelegate {
public:
    virtual ~QXSmoothSegmentControlDelegate() = default;
    virtual void smoothSegmentControl(QXSmoothSegmentControl *control, QXStatefulButton *item,
                                      qsizetype index) = 0;
};

class QXSmoothSegmentControl : public QWidget, public QXLayerHost {
    Q_OBJECT
public:
    static constexpr qsizetype NoSelection = -1;
    static constexpr qreal kEdgeInset = 2;
    static constexpr int kIndicatorAnimationMs = 250;

    explicit QXSmoothSegmentControl(QWidget *parent = nullptr);
    explicit QXSmoothSegmentControl(const QStringList &strings, QWidget *parent = nullptr);
    ~QXSmoothSegmentControl() override;

    // Appends one segment per text.
    void addStrings(const QStringList &strings);
    qsizetype count() const { return m_segments.size(); }
    // The segment at the index, or null.
    QXStatefulButton *buttonForSegment(qsizetype index) const;

    // Chooses a segment as a press would (veto, delegate and block included), also while frozen;
    // an index outside the segments is ignored.
    void selectedAtIndex(qsizetype index);
    qsizetype selectedIndex() const { return m_selectedIndex; }
    // Stores the index only; the look follows at the next pass.
    void setSelectedIndex(qsizetype index);

    // Held weakly; told only when it implements QXSmoothSegmentControlDelegate.
    QObject *segmentDelegate() const { return m_segmentDelegate; }
    void setSegmentDelegate(QObject *delegate) { m_segmentDelegate = delegate; }
    const std::function<void(qsizetype)> &block() const { return m_block; }
    void setBlock(std::function<void(qsizetype)> block) { m_block = std::move(block); }
    // True refuses the switch to that index.
    const std::function<bool(qsizetype)> &switchCheckBlock() const { return m_switchCheckBlock; }
    void setSwitchCheckBlock(std::function<bool(qsizetype)> check) { m_switchCheckBlock = std::move(check); }

    bool isForbiddenSwitch() const { return m_isForbiddenSwitch; }
    void setIsForbiddenSwitch(bool forbidden);
    // Above 0: the indicator is `height` − 4 high. (The getter has its own name: height() stays
    // the widget's.)
    qreal heightSetting() const { return m_height; }
    void setHeight(qreal height);
    bool isDraging() const { return m_isDraging; }
    void setIsDraging(bool dragging) { m_isDraging = dragging; }
    bool animated() const { return m_animated; }
    void setAnimated(bool animated) { m_animated = animated; }

    // The indicator: where it is headed and where it is drawn now (they differ while it slides).
    QRectF indicatorFrame() const { return m_indicatorTarget; }
    QRectF shownIndicatorFrame() const { return m_indicatorShown; }
    bool isIndicatorSliding() const;
    APPColor indicatorColor() const { return m_indicatorColor; }

    // Runs the pending display pass now (a pass is pending after any change).
    void displayIfNeeded();
    // Runs a pass at once (theme switches).
    void changeSkin();
    void updateTextColor();

    // Segment frames: each its own width, 2 points inside, the spare room spread evenly between
    // them (pure).
    static QList<QRectF> segmentFrames(const QList<qreal> &widths, const QSizeF &size);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    QXLayer &qxLayer() override { return m_layer; }
    QWidget *qxLayerWidget() override { return this; }

signals:
    void selectionChanged(qsizetype index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void handleButtonClickAction(QXStatefulButton *sender);
    void buttonClickAction(QXStatefulButton *sender);
    void setNeedsDisplay();
    void display();
    void layoutSegments();
    void moveIndicator(const QRectF &frame, bool animate);

    QList<QXStatefulButton *> m_segments;
    qsizetype m_selectedIndex = NoSelection;
    QPointer<QObject> m_segmentDelegate;
    std::function<void(qsizetype)> m_block;
    std::function<bool(qsizetype)> m_switchCheckBlock;
    bool m_isForbiddenSwitch = false;
    qreal m_height = 0;
    bool m_isDraging = false;
    bool m_animated = false;
    bool m_needsDisplay = false;
    QRectF m_indicatorTarget;
    QRectF m_indicatorShown;
    APPColor m_indicatorColor;
    QVariantAnimation *m_slide = nullptr;
    QXLayer m_layer;
};
