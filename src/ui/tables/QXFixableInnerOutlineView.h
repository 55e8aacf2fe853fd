// The companions of the fixable outline view (QXFixableOutlineView):
//
// QXFixableInnerOutlineView, the class of its two parts: an outline (no disclosure triangles,
// no indentation) that reports context clicks, presses, pointer moves and the pointer leaving
// to its event delegate. A context click on a cell asks the delegate for the menu of that
// column and row; anywhere else (or without a delegate) there is no menu at all.
//
// QXFixableOutlineRowView, the row painter used when the owner supplies none: a hovered row
// takes C040 as its background, a selected row is filled edge to edge with C041 (unless
// notDrawSelectedColor leaves the selection to the view).
//
// QXOutlineHeadView, a themed header whose column context menus come from a header delegate
// (the base header's menu elsewhere); widgets placed in it never take the mouse.
//
// Delegates are held weakly: an owner that goes away simply stops being asked.
#pragma once

#include "ui/tables/QXCustomTableHeaderView.h"
#include "ui/tables/QXOutlineView.h"
#include "ui/tables/QXTableRowView.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>

class QMenu;
class QXFixableInnerOutlineView;
class QXOutlineHeadView;

// What the owner of a fixable outline hears from its parts. Implemented by a QObject.
class QXFixableOutlineViewDelegate {
public:
    virtual ~QXFixableOutlineViewDelegate() = default;
    // The menu for a context click on a cell; none shows no menu.
    virtual QMenu *outlineViewMenuForColumn(QXFixableInnerOutlineView *, int /*column*/, const QModelIndex & /*row*/) {
        return nullptr;
    }
    // A press (click count 1) or double click (2) on a row, after the view handled it.
    virtual void outlineViewDidMouseDown(QXFixableInnerOutlineView *, const QModelIndex & /*row*/, int /*clickCount*/) {}
    virtual void outlineViewMouseMoved(QXFixableInnerOutlineView *, const QModelIndex & /*row*/) {}
    virtual void outlineViewMouseExited(QXFixableInnerOutlineView *) {}
    // May the fixed column at visual position `from` move to `to`?
    virtual bool outlineViewShouldReorderFixedColumn(QXFixableInnerOutlineView *, int /*from*/, int /*to*/) {
        return true;
    }
};

// What a header's owner answers. Implemented by a QObject.
class QXOutlineHeaderViewProtocol {
public:
    virtual ~QXOutlineHeaderViewProtocol() = default;
    virtual QMenu *headerViewMenuForColumn(QXOutlineHeadView *header, int logicalColumn) = 0;
};

// The row painter of a fixable outline's rows.
class QXFixableOutlineRowView : public QXTableRowView {
public:
    // A row that shows the hover state: its background follows it.
    virtual void updateHover(bool hovered);
    bool isHovered() const { return m_hovered; }
    // The hover shows through the background colour set by updateHover only (not twice).
    void paintBackground(QPainter *painter, const QRect &rect, bool selected, bool hovered,
                         bool highlightNone = false) const override;

private:
    bool m_hovered = false;
};

class QXOutlineHeadView : public QXCustomTableHeaderView {
    Q_OBJECT
public:
    explicit QXOutlineHeadView(QWidget *parent = nullptr);

    // A QObject implementing QXOutlineHeaderViewProtocol; held weakly.
    void setHeaderDelegate(QObject *delegate) { m_headerDelegate = delegate; }
    QXOutlineHeaderViewProtocol *headerDelegate() const;

    // The delegate's menu for the column at the point (header coordinates); none when the point
    // is in no column, there is no delegate or it gives none.
    QMenu *delegateMenuAt(const QPoint &point);

protected:
    bool event(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QPointer<QObject> m_headerDelegate;
};

class QXFixableInnerOutlineView : public QXOutlineView {
    Q_OBJECT
public:
    explicit QXFixableInnerOutlineView(QWidget *parent = nullptr);

    // A QObject implementing QXFixableOutlineViewDelegate; held weakly.
    void setEventDelegate(QObject *delegate) { m_eventDelegate = delegate; }
    QXFixableOutlineViewDelegate *eventDelegate() const;

    // The menu for a context click at the point (viewport coordinates): the delegate's for the
    // cell there; none outside the cells or without a delegate.
    QMenu *menuAt(const QPoint &viewportPoint);

    // Row height of every row (the default delegate's); 0 keeps the content's height.
    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height);

    // Called with the cell of a double click.
    void setDoubleAction(std::function<void(const QModelIndex &)> action) { m_doubleAction = std::move(action); }

signals:
    // The pointer moved over the row (invalid: over no row) or left the view.
    void pointerMoved(const QModelIndex &row);
    void pointerLeft();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void reportPress(const QPoint &viewportPoint, int clickCount);

    QPointer<QObject> m_eventDelegate;
    int m_rowHeight = 0;
    std::function<void(const QModelIndex &)> m_doubleAction;
};

// The cell delegate of both parts: the row painter's background (hover, selection), then the
// cell's text in C101; rows take the part's row height.
class QXFixableOutlineItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using RowViewProvider = std::function<std::shared_ptr<QXTableRowView>(const QModelIndex &)>;
    using HoverTest = std::function<bool(const QModelIndex &)>;

    QXFixableOutlineItemDelegate(QXFixableInnerOutlineView *view, HoverTest hovered, QObject *parent = nullptr);

    // The owner's row painters; none (or a provider giving none) uses the default row view.
    void setRowViewProvider(RowViewProvider provider) { m_provider = std::move(provider); }
    std::shared_ptr<QXTableRowView> rowViewFor(const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPointer<QXFixableInnerOutlineView> m_view;
    HoverTest m_hovered;
    RowViewProvider m_provider;
    std::shared_ptr<QXFixableOutlineRowView> m_defaultRowView = std::make_shared<QXFixableOutlineRowView>();
};
