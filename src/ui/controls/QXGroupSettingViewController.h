// The panel with which the user chooses and orders the grouping conditions of a grouped list (at
// most three): a title with an information icon, one row per chosen condition
// (QXGroupSettingCollectionItem.h) and a "选择条件" button that adds a condition not chosen yet.
// In a row the user exchanges the condition, picks its sort order, deletes it, or drags it by its
// handle to another place. Every change is applied at once and reported to the owner
// (QXGroupSettingDelegate, held weakly) with a change record and the whole new list.
//
//     auto *panel = new QXGroupSettingViewController(owner);   // owner: a QObject that
//     popover->setContentView(panel->view());                   // implements the delegate
//
// Reports, in the order the user's steps make them:
// - add: insert(item, at: last position);
// - delete: delete(at:); the add button comes back below three conditions;
// - another sort order or another condition in a row: update(item, at:). The row then shows the
//   new condition, and a condition that arrives without a sort order settles on the row's first
//   one with a second update;
// - drag: the rows follow the pointer while it moves over the list; dropping inside the list
//   reorders the conditions and reports move(from:, to:) once, at the end of the drag, when the
//   order changed. A drag released outside the list, or on its own place, reports nothing and
//   leaves the rows in the list's order.
//
// The list area is 30n + 8(n − 1) points high for n = min(conditions, 3) rows; more rows scroll
// without a scroll bar. Rows are the panel's width − 20 wide.
#pragma once

#include "ui/controls/QXGroupSettingCollectionItem.h"
#include "ui/controls/QXGroupSettingProtocols.h"
#include "ui/controls/QXStatefulButton.h"
#include "ui/controls/QXXLabel.h"
#include "ui/views/QXScrollView.h"
#include "ui/views/QXViewController.h"

#include <QLabel>
#include <QList>
#include <QMenu>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QVBoxLayout>

#include <optional>

class QAction;
class QMouseEvent;
class QXGroupSettingDelegate;

// The panel's numbers as pure functions.
struct QXGroupSettingGeometry {
    static constexpr int kRowHeight = 30;
    static constexpr int kLineSpacing = 8;
    static constexpr int kRowWidthInset = 20;
    static constexpr int kStackInset = 8;
    static constexpr int kStackSpacing = 12;
    static constexpr qsizetype kMaxShownConditions = 3;

    // 30n + 8(n − 1) for n = min(count, maxCount); 0 for no row.
    static int listHeight(qsizetype count, qsizetype maxCount = 3);
    // The add button goes at three conditions.
    static bool addButtonHidden(qsizetype count) { return count >= kMaxShownConditions; }
    static QSize rowSize(int panelWidth) { return QSize(panelWidth - kRowWidthInset, kRowHeight); }
    static int rowY(qsizetype position) { return int(position) * (kRowHeight + kLineSpacing); }
    // The position a row dragged to `y` (in list coordinates) takes: the row slot under it, kept
    // within the list (a place below the last row is the last row's). −1 for an empty list.
    static qsizetype proposedPosition(qreal y, qsizetype count);
};

class QXGroupSettingViewController : public QXViewController, public QXGroupSettingCollectionItemProtocol {
    Q_OBJECT
public:
    // A change of the shown conditions; positions are indexes in displayGroups.
    struct QXGroupItemChange {
        enum class Kind { insert, delete_ /* "delete" */, update, move };
        Kind kind = Kind::insert;
        QXGroupData item;    // insert, update
        qsizetype at = -1;   // insert, delete, update
        qsizetype from = -1; // move
        qsizetype to = -1;   // move

        static QXGroupItemChange insert(QXGroupData item, qsizetype at) { return {Kind::insert, item, at}; }
        static QXGroupItemChange delete_(qsizetype at) { return {Kind::delete_, {}, at}; }
        static QXGroupItemChange update(QXGroupData item, qsizetype at) { return {Kind::update, item, at}; }
        static QXGroupItemChange move(qsizetype from, qsizetype to) { return {Kind::move, {}, -1, from, to}; }
    };
    using QXGroupSettingCollectionItem = ::QXGroupSettingCollectionItem;

    static const QString windowIdentifier; // "com.iquarn.groupSetting.window.identifier"
    static const QString itemIdentifier;   // "com.iquarn.groupSetting.item.identifier"
    static const QString dragType;         // "com.iquarn.settingGroup.settingItemDragType"

    // `delegate`: the owner, a QObject implementing QXGroupSettingDelegate (held weakly; may be
    // null). Its choosable and current conditions are copied now and never asked for again.
    explicit QXGroupSettingViewController(QObject *delegate, QObject *parent = nullptr);
    ~QXGroupSettingViewController() override;

    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    const QList<QXGroupData> &allGroups() const { return m_allGroups; }
    void setAllGroups(const QList<QXGroupData> &groups) { m_allGroups = groups; }
    const QList<QXGroupData> &displayGroups() const { return m_displayGroups; }
    void setDisplayGroups(const QList<QXGroupData> &groups) { m_displayGroups = groups; }
    // The choosable conditions not shown, in the owner's order.
    QList<QXGroupData> availableGroups() const override;
    qsizetype maxDisplayGroupCount() const { return m_maxDisplayGroupCount; }
    void setMaxDisplayGroupCount(qsizetype count) { m_maxDisplayGroupCount = count; }

    // The drag: where it began, where the dragged row was last moved, where it stands now.
    std::optional<qsizetype> dragingIndex() const { return m_dragingIndex; }
    std::optional<qsizetype> destinationIndex() const { return m_destinationIndex; }
    std::optional<qsizetype> dragIndexPath() const { return m_dragIndexPath; }

    // The views (made with the panel's view).
    QXXLabel *titleLabel();
    QLabel *tipImageView();
    QXStatefulButton *addGroupBtn();
    QXScrollView *scrollView();
    // The list's document view; the rows are its children.
    QWidget *collectionView();
    QVBoxLayout *stackView();
    // The list area's height now.
    int listHeight() const { return m_listHeight; }

    // The rows in shown order (during a drag the dragged row stands where the pointer took it).
    qsizetype numberOfItems() const { return m_rows.size(); }
    QXGroupSettingCollectionItem *itemAt(qsizetype position) const;
    // The exchange menu of the add button while it is open.
    QMenu *addMenu() const { return m_addMenu; }

    virtual void reloadViews();
    virtual void setupViews();
    virtual void updateListHeight();
    // Tells the owner, when it is still there, with the whole list.
    virtual void notifyChange(const QXGroupItemChange &change);
    virtual void showAddMenu(QXStatefulButton *sender);
    virtual void addGroup(QAction *item);

    // ---- actions -----------------------------------------------------------------------------
    void addGroupAction(QXStatefulButton *sender);
    void selectMenuItemAction(QAction *item);
    void menuDidClose(QMenu *menu);

    // ---- row requests ------------------------------------------------------------------------
    void deleteGroup(const QXGroupData &group, QXGroupSettingCollectionItem *from) override;
    void updateGroup(const QXGroupData &group, QXGroupSettingCollectionItem *from) override;
    void replaceGroup(const QXGroupData &group, const QXGroupData &with,
                      QXGroupSettingCollectionItem *from) override;

    // ---- reordering (the mouse drives these through the rows' views) ----------------------------
    // True when the press starts a drag of the row at the position: on its handle only.
    bool canDragItem(qsizetype position, const QMouseEvent *event);
    // The drag of the row at the position begins: it takes the dragged look.
    void beginDrag(qsizetype position);
    // The pointer is over the list at the proposed position (kept within the list): the dragged
    // row moves there. False without a drag of this panel.
    bool validateDrop(qsizetype proposedPosition);
    // The drop inside the list: the dragged condition moves to the position. False without a drag.
    bool acceptDrop(qsizetype position);
    // The drag ends: move(from:, to:) when a drop changed the order; else the rows go back to the
    // list's order. The dragged look and the drag state are cleared either way.
    void endDrag();

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QXGroupSettingDelegate *owner() const;
    QXGroupSettingCollectionItem *makeItem();
    void fillItem(QXGroupSettingCollectionItem *item, qsizetype position);
    void removeItem(QXGroupSettingCollectionItem *item);
    void reloadData();
    void reloadItem(qsizetype position);
    void layoutItems();
    void restoreItemOrder();
    void placeTipImage();
    qsizetype positionOfItemView(const QObject *view) const;
    // The pointer's place in list coordinates when it is over the list.
    std::optional<QPointF> listPoint(const QMouseEvent *event);
    void handleDragRelease(const QMouseEvent *event);

    QPointer<QObject> m_delegate;
    QList<QXGroupData> m_allGroups;
    QList<QXGroupData> m_displayGroups;
    qsizetype m_maxDisplayGroupCount = QXGroupSettingGeometry::kMaxShownConditions;
    std::optional<qsizetype> m_dragingIndex;
    std::optional<qsizetype> m_destinationIndex;
    std::optional<qsizetype> m_dragIndexPath;

    QPointer<QXXLabel> m_titleLabel;
    QPointer<QLabel> m_tipImageView;
    QPointer<QXStatefulButton> m_addGroupBtn;
    QPointer<QXScrollView> m_scrollView;
    QPointer<QWidget> m_collectionView;
    QPointer<QVBoxLayout> m_stackView;
    QPointer<QMenu> m_addMenu;
    int m_listHeight = 0;
    QList<QXGroupSettingCollectionItem *> m_rows;

    // The mouse: the row pressed on its handle, where, and whether it is being dragged.
    QPointer<QXGroupSettingCollectionItem> m_pressedItem;
    QPointF m_pressPoint;
    bool m_dragging = false;
    bool m_dropChangedOrder = false;
    qsizetype m_dropFrom = -1;
    qsizetype m_dropTo = -1;
};

using QXGroupItemChange = QXGroupSettingViewController::QXGroupItemChange;

// The owner of the panel.
class QXGroupSettingDelegate {
public:
    virtual ~QXGroupSettingDelegate() = default;
    // Every condition that can be chosen, in order.
    virtual QList<QXGroupData> allGroupItems() const = 0;
    // The conditions in force, in their order.
    virtual QList<QXGroupData> displayGroupItems() const = 0;
    virtual QString groupSettingTitle() const = 0;
    virtual QString groupSettingTip() const = 0;
    // A change was made; `displayGroups` is the panel's complete new list.
    virtual void groupSetting(QXGroupSettingViewController *panel, const QXGroupItemChange &change,
                              const QList<QXGroupData> &displayGroups) = 0;
};
