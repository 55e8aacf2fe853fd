// The draggable tab strip: equally wide tabs (QXTabItemView) that the user selects, closes,
// reorders, tears off and drops onto another strip. The strip places views, keeps one tab
// selected, runs the drag protocol as source and as destination, and tells its delegate.
//
// Geometry and selection rules are in QXTabsStripGeometry. A drag that leaves the strip runs in
// this process through QXTabDragController (a preview window follows the pointer; the strips
// under it are found in a registry of live strips); nothing goes through the platform's drag
// and drop, and drags from elsewhere are not taken.
//
// The docking workspace tells the strip which windows are detached component windows (whose
// last tab stays) and makes its tabs; both come through QXTabsComponentRegistry, which nothing
// installs until that workspace exists (every window then counts as not detached).
#pragma once

#include "ui/controls/QXTabItemView.h"
#include "ui/controls/QXTabsStripGeometry.h"
#include "ui/views/QXView.h"

#include <QImage>
#include <QPointer>

#include <functional>
#include <optional>

class QXTabsControl;

class QXTabsControlDelegate {
public:
    virtual ~QXTabsControlDelegate() = default;
    // A tab became selected (on a later turn of the main loop).
    virtual void tabsControlDidSelectItemView(QXTabsControl *control, QXTabItemView *tab);
    // A tab was closed through its close operation.
    virtual void tabsControlDidRemoveItemView(QXTabsControl *control, QXTabItemView *tab);
    // A drag of this strip ended with the tab outside every strip. `screenPoint` is the end
    // point in bottom-left screen coordinates (QXCoordinates converts it back). Only delegates
    // that answer true to implementsDraggedOut get it; only for them is the tab deselected and
    // the next one selected.
    virtual bool implementsDraggedOut() const { return false; }
    virtual void tabsControlDraggedOutWithItemView(QXTabsControl *control, QXTabItemView *tab,
                                                   const QPointF &screenPoint);
    // Sent to the source strip's delegate when another strip took its tab over.
    virtual void tabsControlDraggedOutToAnotherControlSuccess(QXTabsControl *source, QXTabItemView *tab,
                                                              QXTabsControl *destination);
    // A tab was added or removed during a drag, or a drag started: the delegate lays out again.
    virtual void tabsControlUpdateItemAddOrRemooveInDraggingItemView(QXTabsControl *control,
                                                                     QXTabItemView *tab);
};

// What the docking workspace provides to the strips.
class QXTabsComponentRegistry {
public:
    using WindowPredicate = std::function<bool(const QWidget *window)>;
    using TabFactory = std::function<QXTabItemView *(const QString &title)>;

    // Whether a window is a detached component window; false for every window until installed.
    static void setDetachedComponentWindowPredicate(WindowPredicate predicate);
    static bool isDetachedComponentWindow(const QWidget *window);
    // Makes the workspace's tab with a title; null until installed.
    static void setComponentTabItemFactory(TabFactory factory);
    static QXTabItemView *makeComponentTabItemView(const QString &title);
};

// The single item of a strip's drag: its frame relative to the pointer and its picture.
struct QXTabDraggingItem {
    QRectF frame;
    QImage contents;
};

class QXTabsControl : public QXView, public QXTabItemViewDelegate {
    Q_OBJECT
public:
    explicit QXTabsControl(QWidget *parent = nullptr);
    explicit QXTabsControl(const QRect &frame, QWidget *parent = nullptr);
    ~QXTabsControl() override;

    // Held weakly when the delegate is a QObject.
    QXTabsControlDelegate *delegate() const;
    void setDelegate(QXTabsControlDelegate *delegate);

    qreal itemWidth() const { return QXTabsStripGeometry::effectiveItemWidth(m_itemWidth); }
    void setItemWidth(qreal width) { m_itemWidth = width; }
    QSizeF itemSize() const { return QSizeF(itemWidth(), height()); }

    bool canDragOut() const { return m_canDragOut; }
    void setCanDragOut(bool can) { m_canDragOut = can; }
    bool isDragging() const { return m_isDragging; }
    bool didMoveToWindow() const { return m_didMoveToWindow; }
    bool isDraggedOut() const { return m_isDraggedOut; }
    bool draggingInAnotherControl() const { return m_draggingInAnotherControl; }
    void setDraggingInAnotherControl(bool value) { m_draggingInAnotherControl = value; }
    // Made on first read; hasDraggingItem tests without making one.
    QXTabDraggingItem &draggingItem();
    bool hasDraggingItem() const { return m_draggingItem.has_value(); }
    void dropDraggingItem() { m_draggingItem.reset(); }
    QXTabItemView *currentDraggedItemView() const { return m_currentDraggedItemView; }
    void setCurrentDraggedItemView(QXTabItemView *tab) { m_currentDraggedItemView = tab; }

    // The scroll area's viewport when the strip sits in one; null otherwise.
    QWidget *clipView() const;
    // The tabs sorted by x, ascending.
    QList<QXTabItemView *> arrangedSubviews() const;
    qint64 count() const { return arrangedSubviews().size(); }

    void addItemView(QXTabItemView *tab, bool animated = false);
    void addItemViews(const QList<QXTabItemView *> &tabs);
    void insertItemView(QXTabItemView *tab, qint64 index, bool animated = false);
    void removeItemView(QXTabItemView *tab, bool animated = false);
    void removeItemAtIndex(qint64 index, bool animated = false);
    void removeItemViews(const QList<QXTabItemView *> &tabs);
    void replaceItemAtIndex(qint64 index, QXTabItemView *tab);
    void exchangeItemAtIndex(qint64 index, qint64 otherIndex);
    void moveItemView(QXTabItemView *tab, qint64 index, bool animated = false);

    qint64 selectedIndex() const;
    void setSelectedIndex(qint64 index);
    QXTabItemView *selectedTabItem() const;
    void scrollToIndex(qint64 index);

    // The action sent on selection goes to the target with the tab as sender (QXView's target
    // and action).

    // ---- tab delegate ----
    void tabItemViewDidSelectedWithIndex(QXTabItemView *tab, qint64 index) override;
    void tabItemViewMouseUpWithEvent(QXTabItemView *tab, QMouseEvent *event) override;
    void tabItemViewBeginDraggingSession(QXTabItemView *tab, QMouseEvent *event,
                                         const QRectF &frame) override;
    void tabItemViewWillClose(QXTabItemView *tab) override;

    // ---- drag protocol (driven by QXTabDragController) ----
    // Starts the session when none runs and the tab has both pictures; `pointer` is in the
    // strip's coordinates. Returns whether it started.
    bool beginDraggingSession(const QPointF &pointer, const QRectF &frame);
    // The source's move: pointer in the strip's coordinates.
    void draggingSessionMoved(const QPointF &pointer);
    // The positioning steps; `session` when this strip is the source, `other` the source strip
    // when this one is a destination.
    void changeItemViewPosition(const QPointF &pointer, const QRectF &draggingFrame, bool session,
                                QXTabsControl *other);
    void draggingEntered(QXTabsControl *source);
    void draggingUpdated(QXTabsControl *source, const QPointF &pointer);
    void draggingExited(QXTabsControl *source);
    bool performDragOperation(QXTabsControl *source) const { return source != this; }
    void concludeDragOperation(QXTabsControl *source);
    // The session of this strip ended at a global (top-left) point.
    void draggingSessionEnded(const QPoint &globalPoint);
    void selectedNextItem();

protected:
    void customized() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void init();
    void adoptTab(QXTabItemView *tab);
    void removeAItemWithIndex(qint64 index, const QPointF &removePoint, bool animated);
    void shiftFrom(qint64 index, bool animated);
    bool mouseMoveInDraggingInsertItemViewToIndex(qint64 index, QXTabsControl *other);
    void draggedOutWithAnotherControl(QXTabsControl *other);
    void updateDraggingImage(const QPointF &pointer, bool inside);
    void sendUpdate(QXTabItemView *tab);
    bool animates(bool requested) const { return requested && m_didMoveToWindow; }

    QXTabsControlDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
    qreal m_itemWidth = 0;
    bool m_canDragOut = true;
    bool m_isDragging = false;
    bool m_didMoveToWindow = false;
    bool m_isDraggedOut = false;
    bool m_draggingInAnotherControl = false;
    std::optional<QXTabDraggingItem> m_draggingItem;
    QPointer<QXTabItemView> m_currentDraggedItemView;
};
