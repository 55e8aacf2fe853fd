// A scrolling grid of equal items that the user reorders by dragging within the list, with one
// remembered selected item. Subclasses supply the item count, the item look (makeItemObject and
// configureItem), the item size and what a move means (moveItem); the base runs the list, the
// live reordering while the pointer moves, the commit and the reload 0.6 s after each drag.
//
// A drag carries the dragged item's present position as decimal text under a private MIME type
// made from dragTypeIdentifier. While it moves over the list the item follows the pointer and the
// text follows the item; the drop (or, released outside, the end of the drag) commits the last
// position: one moveItem(from, to) when it differs from where the drag began, and the item at
// that position becomes the remembered selection. The model changes only through moveItem.
//
// Only the list's own running drag is taken: a drag of the same type from elsewhere, or one
// whose position is not an item of the list, moves nothing. A place after the last item counts
// as the last item. The list has one section (0).
#pragma once

#include "ui/views/QXScroller.h"
#include "ui/views/QXTrackingCollectionView.h"
#include "ui/views/QXView.h"

#include "platform/executor.h"

#include <QAbstractListModel>
#include <QMimeData>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QXDragListView;

// One item of the list: painted, never a widget. The base paints its title.
class QXDragListItem {
public:
    virtual ~QXDragListItem() = default;
    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString &identifier) { m_identifier = identifier; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    virtual void paint(QPainter *painter, const QRectF &rect) const;

private:
    QString m_identifier;
    QString m_title;
    bool m_selected = false;
    bool m_highlighted = false;
};

namespace QXDragListRules {
// The position a drag's text names: none unless it is an integer within 0 … count − 1.
std::optional<qsizetype> currentIndex(const QByteArray &text, qsizetype count);
// A proposed place after the last item is the last item; none for an empty list.
std::optional<qsizetype> proposedIndex(qsizetype proposed, qsizetype count);
} // namespace QXDragListRules

class QXDragListView : public QXView {
    Q_OBJECT
public:
    using DidSelectItemBlock = std::function<void(qsizetype item)>;

    explicit QXDragListView(QWidget *parent = nullptr);
    ~QXDragListView() override;

    // "com.iquarn.dragList.cell.identifier", shared by every drag list.
    static QString cellIdentifier();

    const DidSelectItemBlock &didSelectItemBlock() const { return m_didSelectItemBlock; }
    void setDidSelectItemBlock(DidSelectItemBlock block) { m_didSelectItemBlock = std::move(block); }
    QXScroller *customVerticalScroller();
    QXTrackingCollectionView *collectionView();
    // The MIME type of the list's drags.
    QString dragType();
    const std::optional<qsizetype> &beginDragIndex() const { return m_beginDragIndex; }
    bool isAccepted() const { return m_isAccepted; }
    const std::optional<qsizetype> &currentSelectedIndex() const { return m_currentSelectedIndex; }

    // ---- for subclasses ----------------------------------------------------------------------
    virtual void configureScrollView();
    // The item class: a new item.
    virtual std::unique_ptr<QXDragListItem> makeItemObject() { return std::make_unique<QXDragListItem>(); }
    virtual qreal lineSpacing() const { return 6; }
    virtual QSize itemSize() const { return QSize(120, 40); }
    virtual void configureItem(QXDragListItem &item, qsizetype index) {
        Q_UNUSED(item);
        Q_UNUSED(index);
    }
    virtual qsizetype numberOfItems(qsizetype section) const {
        Q_UNUSED(section);
        return 0;
    }
    virtual QString dragTypeIdentifier() const { return QStringLiteral("com.iquarn.dragList.identifier"); }
    virtual bool canDragItems(const QList<qsizetype> &items) const {
        Q_UNUSED(items);
        return true;
    }
    virtual void dragDidBegin() {}
    virtual void moveItem(qsizetype from, qsizetype to) {
        Q_UNUSED(from);
        Q_UNUSED(to);
    }
    virtual void dragDidEnd() {}
    // Makes every item again and selects the remembered one.
    virtual void reloadData();
    // Remembers the item; selects it when the list has it.
    virtual void selectItem(qsizetype item);
    // An item made for the position, marked selected when it is the remembered one.
    std::unique_ptr<QXDragListItem> makeItem(qsizetype index);

    // The place a pointer over the list proposes: the item whose cell (the item and the spacing
    // after and below it) holds the point, else the end of the list.
    qsizetype proposedIndexAt(const QPoint &viewportPosition);
    // The item shown at a position (null outside the list).
    QXDragListItem *itemAt(qsizetype position) const;

    // ---- the drag, step by step (the list's drag events call these) -------------------------
    // The drag's data for an item: its position under dragType. The list takes only this data
    // back while the drag runs.
    QMimeData *makeDragData(qsizetype index);
    void draggingSessionWillBegin(qsizetype index);
    // Moves the dragged item to the proposed place; false when the drag is not the list's own.
    bool validateDrop(const QMimeData *data, qsizetype proposed);
    bool acceptDrop(const QMimeData *data);
    void draggingSessionEnded(const QMimeData *data);
    // Whether a drag's data is the list's own running drag.
    bool isOwnDrag(const QMimeData *data) const;

protected:
    void customized() override;

private:
    class Model;
    class CollectionView;
    class Delegate;
    friend class CollectionView;

    void commitAt(qsizetype index);
    void startDragAt(qsizetype index);

    DidSelectItemBlock m_didSelectItemBlock;
    QPointer<QXScroller> m_customVerticalScroller;
    QPointer<QXTrackingCollectionView> m_collectionView;
    Model *m_model = nullptr;
    QString m_dragType;
    std::optional<qsizetype> m_beginDragIndex;
    bool m_isAccepted = false;
    std::optional<qsizetype> m_currentSelectedIndex;
    QPointer<QMimeData> m_dragData;
    qx::CancelToken m_pendingReload;
    bool m_reloading = false;
};
