#include "ui/tables/QXFixSortTableViewController.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXView.h"

#include <QCursor>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr int kFixSortSeparatorRole = Qt::UserRole + 1;

QImage fixSortImage(bool top, bool hover) {
    return top ? (hover ? QXImages::pinToTopHoverImage() : QXImages::pinToTopNormalImage())
               : (hover ? QXImages::deleteHoverImage() : QXImages::deleteNormalImage());
}

QSize fixSortImageSize(const QImage &image) {
    return (QSizeF(image.size()) / std::max<qreal>(1, image.devicePixelRatio())).toSize();
}

QXFixSortTableRules::ButtonFrames fixSortButtonFrames(const QRect &row) {
    return QXFixSortTableRules::buttonFrames(row, fixSortImageSize(fixSortImage(true, false)),
                                             fixSortImageSize(fixSortImage(false, false)));
}

class FixSortRowDelegate : public QStyledItemDelegate {
public:
    FixSortRowDelegate(QXFixSortTableViewController *owner, QListView *view)
        : QStyledItemDelegate(view)
        , m_owner(owner)
        , m_view(view) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        if (index.data(kFixSortSeparatorRole).toBool()) {
            painter->fillRect(option.rect, QXPalette::C042().correctParam());
            return;
        }
        const bool hovered = option.state & QStyle::State_MouseOver;
        painter->save();
        if (hovered) {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(QXPalette::C040().correctParam());
            painter->drawRoundedRect(QRectF(option.rect).adjusted(10, 2, -10, -2), 4, 4);
        }
        painter->setFont(QXDigitFontWithWeight(12, QFont::Normal));
        painter->setPen(QXPalette::C101().correctParam());
        painter->drawText(option.rect.adjusted(20, 0, -10, 0), int(Qt::AlignLeft | Qt::AlignVCenter),
                          index.data(Qt::DisplayRole).toString());
        if (hovered && m_owner) {
            const QXFixSortTableItem item = m_owner->itemForRow(index.row());
            const QXFixSortTableRules::ButtonFrames frames = fixSortButtonFrames(option.rect);
            const QPoint pointer = m_view->viewport()->mapFromGlobal(QCursor::pos());
            painter->drawImage(frames.top, fixSortImage(true, frames.top.contains(pointer)));
            if (!item || item->canbeHidden())
                painter->drawImage(frames.remove, fixSortImage(false, frames.remove.contains(pointer)));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override {
        return QSize(270, index.data(kFixSortSeparatorRole).toBool() ? 1 : 30);
    }

private:
    QPointer<QXFixSortTableViewController> m_owner;
    QListView *m_view;
};

// Drops go to the controller; the model is rebuilt from its list afterwards, so the view's own
// move never runs (the drop is answered as a copy).
class FixSortListView : public QListView {
public:
    explicit FixSortListView(QXFixSortTableViewController *owner)
        : m_owner(owner) {}

protected:
    // A press on a row's button is that button's click, not the start of a drag.
    void mousePressEvent(QMouseEvent *event) override {
        const QPoint position = event->position().toPoint();
        const QModelIndex under = indexAt(position);
        if (m_owner && event->button() == Qt::LeftButton && under.isValid()) {
            const QXFixSortTableRules::ButtonFrames frames = fixSortButtonFrames(visualRect(under));
            if (const QXFixSortTableItem item = m_owner->itemForRow(under.row())) {
                if (frames.top.contains(position)) {
                    event->accept();
                    m_owner->topButtonClicked(item);
                    return;
                }
                if (frames.remove.contains(position) && item->canbeHidden()) {
                    event->accept();
                    m_owner->deleteButtonClicked(item);
                    return;
                }
            }
        }
        QListView::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent *event) override {
        QListView::mouseMoveEvent(event);
        viewport()->update(); // the buttons' hover looks
    }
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

QXFixSortTableRules::ButtonFrames QXFixSortTableRules::buttonFrames(const QRect &row, const QSize &topSize,
                                                                    const QSize &removeSize) {
    const QRect box = row.adjusted(10, 2, -10, -2);
    const int centreY = box.y() + box.height() / 2;
    ButtonFrames frames;
    frames.remove =
        QRect(QPoint(box.x() + box.width() - 12 - removeSize.width(), centreY - removeSize.height() / 2),
              removeSize);
    frames.top =
        QRect(QPoint(frames.remove.x() - 15 - topSize.width(), centreY - topSize.height() / 2), topSize);
    return frames;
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
        m_tableView->setItemDelegate(new FixSortRowDelegate(this, m_tableView));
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

QXFixSortTableItem QXFixSortTableViewController::itemForRow(qsizetype row) const {
    const std::optional<qsizetype> index =
        QXFixSortTableRules::itemIndexForRow(row, m_initialData.size(), m_fixNumberItem);
    return index ? m_initialData.at(*index) : QXFixSortTableItem();
}

void QXFixSortTableViewController::topButtonClicked(const QXFixSortTableItem &item) {
    if (item && m_buttonHandler) m_buttonHandler(QXFixSortTableViewOper::setTop(item));
}

void QXFixSortTableViewController::deleteButtonClicked(const QXFixSortTableItem &item) {
    if (item && item->canbeHidden() && m_buttonHandler) m_buttonHandler(QXFixSortTableViewOper::remove(item));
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
