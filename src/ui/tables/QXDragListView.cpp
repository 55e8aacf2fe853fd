#include "ui/tables/QXDragListView.h"

#include "platform/dispatch.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

void QXDragListItem::paint(QPainter *painter, const QRectF &rect) const {
    if (m_title.isEmpty()) return;
    painter->save();
    painter->setFont(QXDigitFontWithWeight(12, QFont::Normal));
    painter->setPen(QXPalette::C101().correctParam());
    painter->drawText(rect, Qt::AlignCenter, m_title);
    painter->restore();
}

std::optional<qsizetype> QXDragListRules::currentIndex(const QByteArray &text, qsizetype count) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 0 || value >= count) return std::nullopt;
    return qsizetype(value);
}

std::optional<qsizetype> QXDragListRules::proposedIndex(qsizetype proposed, qsizetype count) {
    if (count <= 0) return std::nullopt;
    return std::clamp<qsizetype>(proposed, 0, count - 1);
}

// ---- the list model: the items in the order shown ----

class QXDragListView::Model : public QAbstractListModel {
public:
    std::vector<std::unique_ptr<QXDragListItem>> items;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(items.size());
    }
    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid() || index.row() >= int(items.size())) return {};
        if (role == Qt::DisplayRole) return items.at(index.row())->title();
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
                               : Qt::NoItemFlags;
    }
    void reset(std::vector<std::unique_ptr<QXDragListItem>> made) {
        beginResetModel();
        items = std::move(made);
        endResetModel();
    }
    void move(qsizetype from, qsizetype to) {
        if (from == to) return;
        beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(to > from ? to + 1 : to));
        if (from < to)
            std::rotate(items.begin() + from, items.begin() + from + 1, items.begin() + to + 1);
        else
            std::rotate(items.begin() + to, items.begin() + from, items.begin() + from + 1);
        endMoveRows();
    }
};

// Paints each item in the item size at its grid place.
class QXDragListView::Delegate : public QStyledItemDelegate {
public:
    Delegate(QXDragListView *owner)
        : QStyledItemDelegate(owner)
        , m_owner(owner) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QXDragListItem *item = m_owner->itemAt(index.row());
        if (!item) return;
        item->setSelected(option.state & QStyle::State_Selected);
        item->paint(painter, QRectF(option.rect.topLeft(), m_owner->itemSize()));
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override {
        return m_owner->itemSize();
    }

private:
    QXDragListView *m_owner;
};

// The list's drag events go to the drag steps of its owner.
class QXDragListView::CollectionView : public QXTrackingCollectionView {
public:
    explicit CollectionView(QXDragListView *owner)
        : QXTrackingCollectionView(owner)
        , m_owner(owner) {}

protected:
    void startDrag(Qt::DropActions) override {
        const QModelIndexList selected = selectedIndexes();
        const QModelIndex pressed = currentIndex();
        const qsizetype index =
            pressed.isValid() ? pressed.row() : (selected.isEmpty() ? -1 : selected.first().row());
        if (index >= 0) m_owner->startDragAt(index);
    }
    void dragEnterEvent(QDragEnterEvent *event) override {
        if (m_owner->isOwnDrag(event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dragMoveEvent(QDragMoveEvent *event) override {
        const qsizetype proposed = m_owner->proposedIndexAt(event->position().toPoint());
        if (m_owner->validateDrop(event->mimeData(), proposed)) {
            event->setDropAction(Qt::MoveAction);
            event->accept();
        } else {
            event->ignore();
        }
    }
    void dragLeaveEvent(QDragLeaveEvent *event) override { event->accept(); }
    void dropEvent(QDropEvent *event) override {
        if (m_owner->isOwnDrag(event->mimeData()) && m_owner->acceptDrop(event->mimeData())) {
            event->setDropAction(Qt::MoveAction);
            event->accept();
        } else {
            event->ignore();
        }
    }
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override {
        QXTrackingCollectionView::selectionChanged(selected, deselected);
        if (m_owner->m_reloading || !m_owner->m_didSelectItemBlock) return;
        const QModelIndexList indexes = selected.indexes();
        if (indexes.isEmpty()) return;
        m_owner->m_currentSelectedIndex = indexes.first().row();
        m_owner->m_didSelectItemBlock(indexes.first().row());
    }

private:
    QXDragListView *m_owner;
};

// ---- the view ----

QXDragListView::QXDragListView(QWidget *parent)
    : QXView(parent) {}

QXDragListView::~QXDragListView() {
    m_pendingReload.cancel();
}

QString QXDragListView::cellIdentifier() {
    return QStringLiteral("com.iquarn.dragList.cell.identifier");
}

void QXDragListView::customized() {
    QXView::customized();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(collectionView());
    configureScrollView();
}

QXScroller *QXDragListView::customVerticalScroller() {
    if (!m_customVerticalScroller) m_customVerticalScroller = new QXScroller(Qt::Vertical);
    return m_customVerticalScroller;
}

QXTrackingCollectionView *QXDragListView::collectionView() {
    if (!m_collectionView) {
        m_model = new Model();
        m_model->setParent(this);
        auto *list = new CollectionView(this);
        list->setModel(m_model);
        list->setItemDelegate(new Delegate(this));
        list->setViewMode(QListView::ListMode);
        list->setFlow(QListView::LeftToRight);
        list->setWrapping(true);
        list->setResizeMode(QListView::Adjust);
        list->setMovement(QListView::Static);
        list->setUniformItemSizes(true);
        list->setSpacing(0);
        // Items 10 apart in a line, lines lineSpacing apart.
        list->setGridSize(itemSize() + QSize(10, int(lineSpacing())));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setDragEnabled(true);
        list->setAcceptDrops(true);
        list->setDropIndicatorShown(false);
        list->setDragDropMode(QAbstractItemView::DragDrop);
        list->setFrameShape(QFrame::NoFrame);
        list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
        m_collectionView = list;
    }
    return m_collectionView;
}

QString QXDragListView::dragType() {
    if (m_dragType.isEmpty())
        m_dragType = QStringLiteral("application/x-qx-draglist-") + dragTypeIdentifier();
    return m_dragType;
}

void QXDragListView::configureScrollView() {
    QXTrackingCollectionView *list = collectionView();
    list->setVerticalScrollBar(customVerticalScroller());
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

std::unique_ptr<QXDragListItem> QXDragListView::makeItem(qsizetype index) {
    std::unique_ptr<QXDragListItem> item = makeItemObject();
    if (!item) item = std::make_unique<QXDragListItem>();
    item->setIdentifier(cellIdentifier());
    item->setSelected(m_currentSelectedIndex == index);
    configureItem(*item, index);
    return item;
}

QXDragListItem *QXDragListView::itemAt(qsizetype position) const {
    if (!m_model || position < 0 || position >= qsizetype(m_model->items.size())) return nullptr;
    return m_model->items.at(position).get();
}

qsizetype QXDragListView::proposedIndexAt(const QPoint &viewportPosition) {
    QXTrackingCollectionView *list = collectionView();
    const QSize cell = itemSize() + QSize(10, int(lineSpacing()));
    const int rows = m_model->rowCount();
    for (int row = 0; row < rows; ++row)
        if (QRect(list->visualRect(m_model->index(row)).topLeft(), cell).contains(viewportPosition))
            return row;
    return rows;
}

void QXDragListView::reloadData() {
    collectionView();
    const qsizetype count = std::max<qsizetype>(0, numberOfItems(0));
    std::vector<std::unique_ptr<QXDragListItem>> made;
    made.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        made.push_back(makeItem(i));
    m_reloading = true;
    m_model->reset(std::move(made));
    m_reloading = false;
    if (m_currentSelectedIndex) selectItem(*m_currentSelectedIndex);
}

void QXDragListView::selectItem(qsizetype item) {
    collectionView();
    m_currentSelectedIndex = item;
    if (item < 0 || item >= numberOfItems(0) || item >= m_model->rowCount()) return;
    m_reloading = true;
    collectionView()->selectionModel()->select(m_model->index(int(item)),
                                               QItemSelectionModel::ClearAndSelect);
    m_reloading = false;
}

// ---- the drag ----

bool QXDragListView::isOwnDrag(const QMimeData *data) const {
    return data && m_dragData && data == m_dragData.data() && data->hasFormat(m_dragType);
}

QMimeData *QXDragListView::makeDragData(qsizetype index) {
    collectionView();
    auto *data = new QMimeData();
    data->setData(dragType(), QByteArray::number(qlonglong(index)));
    m_dragData = data;
    return data;
}

void QXDragListView::draggingSessionWillBegin(qsizetype index) {
    m_isAccepted = false;
    m_beginDragIndex = index >= 0 ? std::optional<qsizetype>(index) : std::nullopt;
    dragDidBegin();
}

bool QXDragListView::validateDrop(const QMimeData *data, qsizetype proposed) {
    if (!isOwnDrag(data)) return false;
    const qsizetype count = m_model->rowCount();
    const std::optional<qsizetype> current = QXDragListRules::currentIndex(data->data(m_dragType), count);
    if (!current) return true;
    const std::optional<qsizetype> target = QXDragListRules::proposedIndex(proposed, count);
    if (!target) return true;
    m_model->move(*current, *target);
    // Only the list's own drag gets here, so its data is ours to update.
    m_dragData->setData(m_dragType, QByteArray::number(qlonglong(*target)));
    return true;
}

bool QXDragListView::acceptDrop(const QMimeData *data) {
    if (!isOwnDrag(data)) return false;
    const std::optional<qsizetype> current =
        QXDragListRules::currentIndex(data->data(m_dragType), m_model->rowCount());
    if (!current) return true;
    commitAt(*current);
    m_isAccepted = true;
    return true;
}

void QXDragListView::draggingSessionEnded(const QMimeData *data) {
    if (!m_isAccepted && isOwnDrag(data)) {
        if (const std::optional<qsizetype> current =
                QXDragListRules::currentIndex(data->data(m_dragType), m_model->rowCount()))
            commitAt(*current);
    }
    m_beginDragIndex.reset();
    m_dragData = nullptr;
    dragDidEnd();
    m_pendingReload.cancel();
    QPointer<QXDragListView> self(this);
    m_pendingReload = qx::dispatch::runOnMainAfter(600, [self] {
        if (self) self->reloadData();
    });
}

void QXDragListView::commitAt(qsizetype index) {
    if (m_beginDragIndex && *m_beginDragIndex != index) moveItem(*m_beginDragIndex, index);
    m_currentSelectedIndex = index;
}

void QXDragListView::startDragAt(qsizetype index) {
    if (!canDragItems({index})) return;
    QMimeData *data = makeDragData(index);
    draggingSessionWillBegin(index);
    auto *drag = new QDrag(collectionView());
    drag->setMimeData(data);
    const QRect rect = collectionView()->visualRect(m_model->index(int(index)));
    drag->setPixmap(collectionView()->viewport()->grab(QRect(rect.topLeft(), itemSize())));
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    draggingSessionEnded(data);
}
