// One tab of a draggable tab strip: a thin line at each side and a content area between them
// for the owner's title, icons and buttons.
//
// A press selects the tab (on a later turn of the main loop) and raises it above its siblings;
// dragging moves it sideways inside the strip while neighbours jump into the slot it left; a
// release slides it into its slot. A mostly vertical pull, while the strip lets tabs out, hands
// the gesture to the strip (tabItemViewBeginDraggingSession). The arithmetic lives in
// QXTabDragArithmetic.
//
// The strip is the tab's parent and its delegate. Pressing a button inside an unselected tab
// (its close button, say) selects the tab too.
#pragma once

#include "ui/controls/QXTabDragArithmetic.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <optional>

class QMouseEvent;
class QXView;
class QXTabItemView;
struct APPColor;

class QXTabItemViewDelegate {
public:
    virtual ~QXTabItemViewDelegate() = default;
    // The tab became selected; `index` is its position among the strip's tabs by x.
    virtual void tabItemViewDidSelectedWithIndex(QXTabItemView *tab, qint64 index) = 0;
    virtual void tabItemViewMouseUpWithEvent(QXTabItemView *tab, QMouseEvent *event) = 0;
    // The drag turned into a drag-out; `frame` is the tab's frame moved by the net vertical pull.
    virtual void tabItemViewBeginDraggingSession(QXTabItemView *tab, QMouseEvent *event,
                                                 const QRectF &frame) = 0;
    virtual void tabItemViewWillClose(QXTabItemView *tab) = 0;
};

class QXTabItemView : public QWidget {
    Q_OBJECT
public:
    explicit QXTabItemView(QWidget *parent = nullptr);
    explicit QXTabItemView(const QRect &frame, QWidget *parent = nullptr);
    ~QXTabItemView() override;

    bool isSelected() const { return m_selected; }
    // The base only stores it; subclasses restyle.
    virtual void setSelected(bool selected);

    bool isHideContent() const { return m_hideContent; }
    void setIsHideContent(bool hide);

    // The content area's colour (themed when it carries an identifier).
    QColor backgroundColor() const;
    void setBackgroundColor(const APPColor &color);

    QVariant representedObject() const { return m_representedObject; }
    void setRepresentedObject(const QVariant &object) { m_representedObject = object; }

    // Held weakly when the delegate is a QObject.
    QXTabItemViewDelegate *delegate() const;
    void setDelegate(QXTabItemViewDelegate *delegate);

    // The owner's picture of the tab, used by the strip outside every strip.
    QImage contentImage() const { return m_contentImage; }
    void setContentImage(const QImage &image) { m_contentImage = image; }
    // The content area as drawn at the last press.
    QImage draggingImage() const { return m_draggingImage; }
    void setDraggingImage(const QImage &image) { m_draggingImage = image; }

    const QXTabDragState &dragState() const { return m_drag; }
    bool mouseDowned() const { return m_drag.mouseDowned; }
    qint64 mouseDownIndex() const { return m_drag.mouseDownIndex; }
    QPointF dragedPreviewPoint() const { return m_drag.dragedPreviewPoint; }
    void setDragedPreviewPoint(const QPointF &point) { m_drag.dragedPreviewPoint = point; }
    QRectF draggingUpFrame() const { return m_drag.draggingUpFrame; }
    QRectF lastItemRect() const { return m_drag.lastItemRect; }
    qreal xDragPadding() const { return m_drag.xDragPadding; }
    qreal yDragPadding() const { return m_drag.yDragPadding; }
    qreal yDragRealPadding() const { return m_drag.yDragRealPadding; }
    void setXDragPadding(qreal value) { m_drag.xDragPadding = value; }
    void setYDragPadding(qreal value) { m_drag.yDragPadding = value; }
    void resetDragPadding() { m_drag.resetDragPadding(); }

    QXView *leftLineView();
    QXView *rightLineView();
    QXView *contentView();
    // The strip (the parent), and the scroll area's viewport around it when it scrolls.
    QWidget *fatherView() const { return parentWidget(); }
    QWidget *clipView() const;

    // Views go into the content area.
    void addSubview(QWidget *view);

    // The press handling; without an event only the selection and the raise happen (a button
    // pressed on an unselected tab).
    void mouseDown(QMouseEvent *event);
    void becomeSelected();
    void mouseDragged(QMouseEvent *event);
    // Moves neighbours into the landing slot (see QXTabDragArithmetic::moveSlots).
    void moveViewWithDistanceOfDraggingSpacing(qreal distance, bool isLeft);
    void mouseUp(QMouseEvent *event);
    // Asks the delegate to close the tab.
    void close();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void init();
    void layoutParts();
    void watchButtons(QObject *object);
    // The pointer in the press's coordinates: the window's, x in the clip view's when scrolling.
    QPointF dragLocation(QMouseEvent *event) const;
    std::optional<QXTabDragScroll> scrollInfo(bool autoscrolled) const;
    bool autoscroll(QMouseEvent *event);
    QList<QWidget *> siblings() const;
    QList<QWidget *> arrangedSiblings() const;
    bool stripCanDragOut() const;

    bool m_selected = false;
    bool m_hideContent = false;
    QVariant m_representedObject;
    QXTabItemViewDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
    QImage m_contentImage;
    QImage m_draggingImage;
    QXTabDragState m_drag;
    QXView *m_leftLine = nullptr;
    QXView *m_rightLine = nullptr;
    QXView *m_content = nullptr;
};

// The first child widget, in child order, whose frame contains the point (the point in the
// view's coordinates; minimum edges inside, maximum edges outside); null when none does.
QWidget *qx_viewAtPoint(const QWidget *view, const QPointF &point);
