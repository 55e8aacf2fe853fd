// The column-configuration header: our themed table header whose context menu configures the
// table's columns. Over a column it offers, in this order:
//
//     hide            hides the column under the pointer (disabled for columns that cannot hide)
//     insert on left  a submenu of the hidden columns; the chosen one moves directly left of the
//                     column under the pointer and shows (disabled without hidden columns or
//                     for columns nothing may be inserted left of)
//     reset           asks the reset question; on confirm every column gets its default width,
//                     the hidden ones show, the default-hidden ones hide and the default order
//                     comes back (or the delegate does the whole reset itself)
//
// The header keeps no configuration of its own: it changes the header's sections (and the
// columns of a column-source model: width and hidden flag) and tells its delegate, which gives
// the defaults and restrictions. Whether the layout is stored is the table's business (its
// autosave name). The menu is the header's only over a column of a column-source model;
// elsewhere, or when the delegate refuses it, the event goes on as if the header had none.
//
// Column indexes are display positions (visual indexes, hidden columns included).
// currentMenuColumnIndex is the column the menu last opened on; an action whose column is no
// longer there (the columns changed while the menu was open) or whose inserted column is gone
// does nothing.
#pragma once

#include "ui/tables/QXCustomTableHeaderView.h"
#include "ui/tables/QXTableUnits.h"

#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QContextMenuEvent;
class QMenu;
class QXConfigColumnTableHeaderView;
class QXTableColumn;

// A menu item naming a column.
class QXTableColumnMenuItem : public QAction {
    Q_OBJECT
public:
    using QAction::QAction;
    QString columnIdentifier() const { return m_columnIdentifier; }
    void setColumnIdentifier(const QString &identifier) { m_columnIdentifier = identifier; }

private:
    QString m_columnIdentifier;
};

// What the owner of a column-configuration header decides. Only the default order must be
// given; every other answer has the default written beside it.
class QXConfigColumnTableHeaderViewProtocol {
public:
    virtual ~QXConfigColumnTableHeaderViewProtocol() = default;

    // The default column order (identifiers) a reset restores; an empty list keeps the order.
    virtual QStringList initialTableColumnIdentifiersInTableHeaderView(QXConfigColumnTableHeaderView *header) = 0;
    // True: no menu of ours (default false).
    virtual bool unableSupportRightMenu() { return false; }
    // Columns that cannot be hidden (default none).
    virtual QStringList tableColumnIdentifiersOfNotSupportHideInTableHeaderView(QXConfigColumnTableHeaderView *) {
        return {};
    }
    // Columns to whose left nothing can be inserted (default none).
    virtual QStringList tableColumnIdentifiersOfNotSupportInsertInTableHeaderView(QXConfigColumnTableHeaderView *) {
        return {};
    }
    // Told before the column hides, and before a hidden column moves and shows.
    virtual void tableHeaderViewWillHideTableColumn(QXConfigColumnTableHeaderView *,
                                                    const std::shared_ptr<QXTableColumn> &) {}
    virtual void tableHeaderViewWillInsertTableColumn(QXConfigColumnTableHeaderView *,
                                                      const std::shared_ptr<QXTableColumn> &) {}
    // The title of a hidden column in the insert submenu; none: the column's title.
    virtual std::optional<QString> tableHeaderViewMenuItemTitleFromColumn(QXConfigColumnTableHeaderView *,
                                                                          const std::shared_ptr<QXTableColumn> &) {
        return std::nullopt;
    }
    // The hidden columns; none: the table's hidden columns in display order.
    virtual std::optional<QList<std::shared_ptr<QXTableColumn>>>
    currentHideTableColumnsInTableHeaderView(QXConfigColumnTableHeaderView *) {
        return std::nullopt;
    }
    // Does the whole reset instead of the header; answers false when it does not (default).
    virtual bool resetToDefaultTableColumnsInTableHeaderView(QXConfigColumnTableHeaderView *) { return false; }
    // Told after the header's own reset.
    virtual void didResetToDefaultTableColumnsInTableHeaderView(QXConfigColumnTableHeaderView *) {}
    // Columns hidden by default (default none).
    virtual QStringList initialHiddenTableColumnIdentifiersInTableHeaderView(QXConfigColumnTableHeaderView *) {
        return {};
    }
};

// The column changes of the menu on any column layout (positions are display positions).
namespace QXConfigColumnRules {
// Where a column at `from` goes to end up directly left of the column at `clicked`.
int insertDestination(int from, int clicked);
// The position of the column with the identifier; -1 for none.
int positionOfIdentifier(const QXTableColumnLayoutTarget &table, const QString &identifier);
// Hides the column at the position; false (nothing changed) when there is none.
bool hideColumnAt(QXTableColumnLayoutTarget &table, qint64 position);
// Moves the named column directly left of the column at `clicked` and shows it; false (nothing
// changed) when the identifier names no column or `clicked` is no position.
bool insertColumn(QXTableColumnLayoutTarget &table, const QString &identifier, qint64 clicked);

struct ResetPlan {
    // The default width of a column (those at 0 or below keep theirs).
    std::function<double(const QString &identifier)> defaultWidth;
    QStringList hiddenIdentifiers;        // shown
    QStringList initiallyHiddenIdentifiers; // then hidden
    QStringList initialOrder;             // then put at positions 0, 1, …
};
// Identifiers that name no column are skipped.
void resetToDefault(QXTableColumnLayoutTarget &table, const ResetPlan &plan);
} // namespace QXConfigColumnRules

class QXConfigColumnTableHeaderView : public QXCustomTableHeaderView {
    Q_OBJECT
public:
    explicit QXConfigColumnTableHeaderView(QWidget *parent = nullptr);
    ~QXConfigColumnTableHeaderView() override;

    // A QObject implementing QXConfigColumnTableHeaderViewProtocol; held weakly.
    QObject *delegate() const { return m_delegate.data(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // The column the menu last opened on; -1 none; 0 before the first menu.
    qint64 currentMenuColumnIndex() const { return m_currentMenuColumnIndex; }
    void setCurrentMenuColumnIndex(qint64 index) { m_currentMenuColumnIndex = index; }

    // The menu for a context click at the point (viewport coordinates): ours over a column (which
    // becomes the current menu column), else none (the event goes on unhandled). The caller owns
    // the menu (it is parented to the header).
    QMenu *menuForEvent(const QPoint &viewportPoint);
    // Our menu for the current menu column.
    QMenu *rightMenu();

    // The menu actions. `sender` is the chosen item (the insert items carry the column's
    // identifier in their data).
    void hideMenuAction(QAction *sender);
    void leftInsertMenuAction(QAction *sender);
    void insertColumnAction(QAction *sender);
    // Asks the reset question; a confirm resets if the header still stands.
    void resetDefaultMenuAction(QAction *sender);
    void _resetDefaultMenuAction(QAction *sender);

    // The columns of the model in display order (empty without a column-source model).
    QList<std::shared_ptr<QXTableColumn>> tableColumns() const;
    // The column at currentMenuColumnIndex; none for -1 or a position that is not there.
    std::shared_ptr<QXTableColumn> currentTableColumn() const;
    bool isCanHide(const std::shared_ptr<QXTableColumn> &column) const;
    bool isCanInsert(const std::shared_ptr<QXTableColumn> &column) const;

    QStringList notSupportHideTableColumnIdentifiers() const;
    QStringList notSupportInsertTableColumnIdentifiers() const;
    QList<std::shared_ptr<QXTableColumn>> currentHideTableColumns() const;
    QStringList initialHiddenTableColumnIdentifiers() const;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QXConfigColumnTableHeaderViewProtocol *protocol() const;

    QPointer<QObject> m_delegate;
    qint64 m_currentMenuColumnIndex = 0;
    std::unique_ptr<QXTableColumnLayoutTarget> m_layout;
};
