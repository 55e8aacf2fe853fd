// Short-hands for assembling panels: split panes of a fixed or bounded thickness, tab pages
// found by identifier, and the saved state (order, widths, hidden) of a table's columns.
//
// A split item is the pane's widget; its thickness is its width in a horizontal splitter and
// its height in a vertical one. A tab item is the page widget; its identifier is kept with the
// page (qx_identifier). A table column's identifier is the header data of its section under
// QXTableColumnIdentifierRole.
#pragma once

#include <QHeaderView>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QXViewController;

// ---- split views ----------------------------------------------------------------------------

// Appends the controller's view as a pane; the thickness variants bound it.
QWidget *addViewController(QSplitter *splitter, QXViewController *controller);
QWidget *addViewControllerMinThickness(QSplitter *splitter, QXViewController *controller, qreal minThickness);
QWidget *addViewControllerMaxThickness(QSplitter *splitter, QXViewController *controller, qreal maxThickness);
QWidget *addViewControllerMinThicknessMaxThickness(QSplitter *splitter, QXViewController *controller,
                                                   qreal minThickness, qreal maxThickness);
// A pane of fixed thickness.
QWidget *addViewControllerThickness(QSplitter *splitter, QXViewController *controller, qreal thickness);
// The bounds of a pane in the splitter's direction; a pane not in a splitter is bounded in width.
void setThickness(QWidget *item, qreal thickness);
void setMiniThickness(QWidget *item, qreal minThickness, qreal maxThickness);

// ---- tabs ------------------------------------------------------------------------------------

QString qx_identifier(const QWidget *page);
void setQx_identifier(QWidget *page, const QString &identifier);
// The page with its identifier set.
QWidget *itemWithView(QWidget *view, const QString &identifier = QString());
QWidget *itemWithViewController(QXViewController *controller, const QString &identifier);

// True for 0 ≤ index < number of pages (so never for -1 or a not-found index).
bool isValidIndex(const QTabWidget *tabs, qint64 index);
bool isValidIndex(const QStackedWidget *pages, qint64 index);
// Selects the page at a valid index; otherwise nothing.
void qx_selectTabViewItemAtIndex(QTabWidget *tabs, qint64 index);
void qx_selectTabViewItemAtIndex(QStackedWidget *pages, qint64 index);
// Selects the first page with the identifier; a null or unknown identifier does nothing.
void qx_selectTabViewItemWithIdentifier(QTabWidget *tabs, const QString &identifier);
void qx_selectTabViewItemWithIdentifier(QStackedWidget *pages, const QString &identifier);
// The first page with the identifier, or null.
QWidget *qx_tabViewItemWithIdentifier(const QTabWidget *tabs, const QString &identifier);
QWidget *qx_tabViewItemWithIdentifier(const QStackedWidget *pages, const QString &identifier);

// ---- table columns ---------------------------------------------------------------------------

inline constexpr int QXTableColumnIdentifierRole = Qt::UserRole + 0x7A1;

struct QXTableColumnData {
    QString identifier;
    qreal width = 0;
    bool hidden = false;

    bool isHidden() const { return hidden; }
    // From {"identifier": non-empty text, "width": number, "hidden": number}; none otherwise.
    static std::optional<QXTableColumnData> instanceWithKeyValues(const QVariantMap &keyValues);
    static std::optional<QXTableColumnData> instanceWithKeyValues(const QVariant &keyValues);
    // The dictionary form; "identifier" is left out when it is null.
    QVariantMap cachedKeyValues() const;
    friend bool operator==(const QXTableColumnData &, const QXTableColumnData &) = default;
};

// The columns in display order.
QList<QXTableColumnData> arrangedColumnDatas(const QHeaderView *header);
QVariantList arrangedColumnInfos(const QHeaderView *header);
// Brings the recorded columns to the records' positions and restores their widths and hidden
// states; records and positions pair by index (a record without a column at or after its
// position leaves that position as it is).
void rearrangedWithColumnDatas(QHeaderView *header, const QList<QXTableColumnData> &datas);
// The same from dictionaries; invalid ones are left out.
void rearrangedWithColumnKeyValues(QHeaderView *header, const QVariantList &keyValues);
// When the column at display position `index` has the record's identifier: takes the record's
// width and hidden state and gives true.
bool comparedColumnData(QHeaderView *header, const QXTableColumnData &data, int index);
// The same walk by identifiers only; widths and hidden states stay.
void rearrangedWithColumnIdentifiers(QHeaderView *header, const QStringList &identifiers);
// Hides exactly the columns whose identifiers are listed; columns without one are shown.
void onlyHideColumnsWithIdentifiers(QHeaderView *header, const QStringList &identifiers);
// Hides the listed columns; the others keep their state.
void hideColumnsWithIdentifiers(QHeaderView *header, const QStringList &identifiers);

// The table view forms, over its horizontal header.
QList<QXTableColumnData> arrangedColumnDatas(const QTableView *table);
QVariantList arrangedColumnInfos(const QTableView *table);
void rearrangedWithColumnDatas(QTableView *table, const QList<QXTableColumnData> &datas);
void rearrangedWithColumnKeyValues(QTableView *table, const QVariantList &keyValues);
void rearrangedWithColumnIdentifiers(QTableView *table, const QStringList &identifiers);
void onlyHideColumnsWithIdentifiers(QTableView *table, const QStringList &identifiers);
void hideColumnsWithIdentifiers(QTableView *table, const QStringList &identifiers);
