// The right-hand list of the field setting dialogs: the chosen fields in display order, the first
// fixNumberItem of them fixed. While 0 < fixNumberItem < count a 1-point separator row (C042)
// follows the fixed items. Dragging a row reorders the editor's own list and reports the whole
// new order with the unchanged fixed count; the moved item becomes fixed when it lands above the
// separator's place and unfixed below it, and keeps its flag when it lands right at it.
//
// A hovered row lights up (C040) and shows its pin-to-top button and, when its item may be
// hidden, its remove button; a click on either only reports (setTop, remove): the owner decides.
//
// This is the least the dialogs need: rows painted over an item model, 30 points high, C101 text
// on C023, reordered by dragging.
#pragma once

#include "ui/views/QXViewController.h"

#include <QList>
#include <QListView>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QStandardItemModel>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QXFixSortTableModelProtocol {
public:
    virtual ~QXFixSortTableModelProtocol() = default;
    virtual QString name() const = 0;
    virtual QString identifier() const = 0;
    virtual bool isFixed() const = 0;
    virtual void setIsFixed(bool fixed) = 0;
    virtual bool isVisible() const = 0;
    virtual void setIsVisible(bool visible) = 0;
    virtual bool canbeHidden() const = 0;
};
using QXFixSortTableItem = std::shared_ptr<QXFixSortTableModelProtocol>;

struct QXFixSortTableViewOper {
    enum class Kind { remove, updateAllSort, setTop };
    Kind kind = Kind::remove;
    QXFixSortTableItem item;         // remove, setTop
    QList<QXFixSortTableItem> items; // updateAllSort
    qint64 fixNumber = 0;            // updateAllSort

    static QXFixSortTableViewOper remove(QXFixSortTableItem item) {
        return {Kind::remove, std::move(item), {}, 0};
    }
    static QXFixSortTableViewOper updateAllSort(QList<QXFixSortTableItem> items, qint64 fixNumber) {
        return {Kind::updateAllSort, {}, std::move(items), fixNumber};
    }
    static QXFixSortTableViewOper setTop(QXFixSortTableItem item) {
        return {Kind::setTop, std::move(item), {}, 0};
    }
};

namespace QXFixSortTableRules {
// Whether a separator row follows the fixed items.
bool hasSeparator(qsizetype count, qint64 fixNumber);
qsizetype rowCount(qsizetype count, qint64 fixNumber);
// The item shown in a row; none for the separator row and rows out of range.
std::optional<qsizetype> itemIndexForRow(qsizetype row, qsizetype count, qint64 fixNumber);
// The list after a drag from table row `sourceRow` dropped between rows before `targetRow`.
// Rows out of range leave the list unchanged (and answer false).
bool acceptDrop(QList<QXFixSortTableItem> &items, qint64 fixNumber, qsizetype sourceRow, qsizetype targetRow);

// The buttons of a row: the box inset 2 at the top and bottom and 10 at the sides; the remove
// button 12 inside the box's right edge, the pin button 15 before it, both centred vertically.
struct ButtonFrames {
    QRect top, remove;
};
ButtonFrames buttonFrames(const QRect &row, const QSize &topSize, const QSize &removeSize);
} // namespace QXFixSortTableRules

class QXFixSortTableViewController : public QXViewController {
    Q_OBJECT
public:
    using ButtonHandler = std::function<void(const QXFixSortTableViewOper &)>;

    explicit QXFixSortTableViewController(ButtonHandler handler = {}, QObject *parent = nullptr);

    const ButtonHandler &buttonHandler() const { return m_buttonHandler; }
    void setButtonHandler(ButtonHandler handler) { m_buttonHandler = std::move(handler); }
    qint64 fixNumberItem() const { return m_fixNumberItem; }
    // Stored only: the rows follow it from the next reload.
    void setFixNumberItem(qint64 count) { m_fixNumberItem = std::max<qint64>(0, count); }
    const QList<QXFixSortTableItem> &sortItems() const { return m_initialData; }
    void setSortItems(const QList<QXFixSortTableItem> &items);

    QListView *tableView();
    QStandardItemModel *tableModel() { return &m_model; }
    // A drag from table row `sourceRow` dropped before row `targetRow`.
    bool acceptDrop(qsizetype sourceRow, qsizetype targetRow);
    void reloadData();
    // The item of a table row (none for the separator).
    QXFixSortTableItem itemForRow(qsizetype row) const;
    // A row's buttons: report the item (remove only when the item may be hidden).
    void topButtonClicked(const QXFixSortTableItem &item);
    void deleteButtonClicked(const QXFixSortTableItem &item);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    ButtonHandler m_buttonHandler;
    qint64 m_fixNumberItem = 0;
    QList<QXFixSortTableItem> m_initialData;
    QStandardItemModel m_model;
    QPointer<QListView> m_tableView;
};
