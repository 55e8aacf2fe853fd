#include "ui/tables/QXFixSortTableViewController.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXView.h"

#include <QDropEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr int kFixSortSeparatorRole = Qt::UserRole + 1;

class FixSortRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        if (index.data(kFixSortSeparatorRole).toBool()) {
            painter->fillRect(option.rect, QXPalette::C042().correctParam());
            return;
        }
        if (option.state & QStyle::State_MouseOver) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(QXPalette::C040().correctParam());
            painter->drawRoundedRect(QRectF(option.rect).adjusted(10, 2, -10, -2), 4, 4);
            painter->restore();
        }
        painter->save();
        painter->setFont(QXDigitFontWithWeight(12, QFont::Normal));
        painter->setPen(QXPalette::C101().correctParam());
        painter->drawText(option.rect.adjusted(20, 0, -10, 0), int(Qt::AlignLeft | Qt::AlignVCenter),
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override {
        return QSize(270, index.data(kFixSortSeparatorRole).toBool() ? 1 : 30);
    }
};

// Drops go to the controller; the model is rebuilt from its list afterwards, so the view's own
// move never runs (the drop is answered as a copy).
class FixSortListView : public QListView {
public:
    explicit FixSortListView(QXFixSortTableViewController *owner)
        : m_owner(owner) {}

protected:
    void dropEvent(QDropEvent *event) override {
        const QModelIndexList dragged = selectedIndexes();
        if (event->source() != this || dragged.isEmpty() || !m_owner) {
            event->ignore();
            return;
        }
        const QPoint position = event->position().toPoint();
        const QModelIndex under = indexAt(position);
        qsizetype target = model()->rowCount();
        if (under.isValid())
            target = position.y() < visualRect(under).center().y() ? under.row() : under.row() + 1;
        m_owner->acceptDrop(dragged.first().row(), target);
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }

private:
    QPointer<QXFixSortTableViewController> m_owner;
};

} // namespace

// ---- the rules ----

bool QXFixSortTableRules::hasSeparator(qsizetype count, qint64 fixNumber) {
    return fixNumber > 0 && fixNumber < count;
}

qsizetype QXFixSortTableRules::rowCount(qsizetype count, qint64 fixNumber) {
    return count + (hasSeparator(count, fixNumber) ? 1 : 0);
}

std::optional<qsizetype> QXFixSortTableRules::itemIndexForRow(qsizetype row, qsizetype count,
                                                              qint64 fixNumber) {
    if (row < 0 || row >= rowCount(count, fixNumber)) return std::nullopt;
    if (!hasSeparator(count, fixNumber) || row < fixNumber) return row;
    if (row == fixNumber) return std::nullopt;
    return row - 1;
}

bool QXFixSortTableRules::acceptDrop(QList<QXFixSortTableItem> &items, qint64 fixNumber, qsizetype sourceRow,
                                     qsizetype targetRow) {
    qsizetype source = sourceRow, target = targetRow;
    if (fixNumber != 0) {
        if (source > fixNumber) --source;
        if (target > fixNumber) --target;
    }
    if (source < 0 || source >= items.size() || target < 0 || target > items.size()) return false;
    const QXFixSortTableItem moved = items.at(source);
    if (moved && target != fixNumber) moved->setIsFixed(target < fixNumber);
    items.insert(target, moved);
    items.removeAt(source >= target ? source + 1 : source);
    return true;
}

// ---- the editor ----

QXFixSortTableViewController::QXFixSortTableViewController(ButtonHandler handler, QObject *parent)
    : QXViewController(QRectF(0, 0, 100, 100), parent)
    , m_buttonHandler(std::move(handler)) {}

void QXFixSortTableViewController::loadView() {
    setView(QXView::instanceWithFrame<QXView>(QRect(0, 0, 100, 100)));
}

void QXFixSortTableViewController::viewDidLoad() {
    QWidget *root = view();
    setApp_backgroundColor(root, QXPalette::C023());
    if (auto *layer = dynamic_cast<QXLayerHost *>(root)) layer->qxLayer().cornerRadius = 4;
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tableView());
    reloadData();
}

QListView *QXFixSortTableViewController::tableView() {
    if (!m_tableView) {
        m_tableView = new FixSortListView(this);
        m_tableView->setModel(&m_model);
        m_tableView->setItemDelegate(new FixSortRowDelegate(m_tableView));
        m_tableView->setFrameShape(QFrame::NoFrame);
        m_tableView->setFocusPolicy(Qt::NoFocus);
        m_tableView->setMouseTracking(true);
        m_tableView->viewport()->setAttribute(Qt::WA_Hover);
        m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
        m_tableView->setDragDropMode(QAbstractItemView::DragDrop);
        m_tableView->setDefaultDropAction(Qt::MoveAction);
        m_tableView->setDragEnabled(true);
        m_tableView->setAcceptDrops(true);
        m_tableView->setDropIndicatorShown(true);
        m_tableView->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    }
    return m_tableView;
}

void QXFixSortTableViewController::setSortItems(const QList<QXFixSortTableItem> &items) {
    m_initialData = items;
    reloadData();
}

bool QXFixSortTableViewController::acceptDrop(qsizetype sourceRow, qsizetype targetRow) {
    if (!QXFixSortTableRules::acceptDrop(m_initialData, m_fixNumberItem, sourceRow, targetRow)) return false;
    reloadData();
    if (m_buttonHandler)
        m_buttonHandler(QXFixSortTableViewOper::updateAllSort(m_initialData, m_fixNumberItem));
    return true;
}

void QXFixSortTableViewController::reloadData() {
    m_model.clear();
    const qsizetype count = m_initialData.size();
    const qsizetype rows = QXFixSortTableRules::rowCount(count, m_fixNumberItem);
    for (qsizetype row = 0; row < rows; ++row) {
        auto *item = new QStandardItem();
        const std::optional<qsizetype> index =
            QXFixSortTableRules::itemIndexForRow(row, count, m_fixNumberItem);
        if (!index) {
            item->setData(true, kFixSortSeparatorRole);
            item->setFlags(Qt::NoItemFlags);
        } else {
            const QXFixSortTableItem &shown = m_initialData.at(*index);
            item->setText(shown ? shown->name() : QString());
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
        m_model.appendRow(item);
    }
    // The root takes drops between rows; rows take none onto themselves.
    m_model.invisibleRootItem()->setFlags(Qt::ItemIsDropEnabled);
}
