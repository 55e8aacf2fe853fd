#include "ui/controls/QXGroupSettingCollectionItem.h"
#include "ui/controls/QXGroupSettingViewController.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXStatefulButton.h"
#include "ui/views/QXHoverImageView.h"
#include "ui/views/QXScrollView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include <memory>

namespace {

// ---- a small condition type: kinds with their sort orders ------------------------------------------

struct GroupTestSortOrder : QXGroupItemSortTypeProtocol {
    QString name;
    bool ascending = true;
    GroupTestSortOrder(QString n, bool asc)
        : name(std::move(n))
        , ascending(asc) {}
    QString title() const override { return name; }
    bool isAscending() const override { return ascending; }
    bool isSame(const QXGroupItemSortTypeProtocol *other) const override {
        return other && other->title() == name && other->isAscending() == ascending;
    }
};

struct GroupTestKind : QXGroupItemSortableTypeProtocol {
    QString name;
    QList<QXGroupItemSortType> sorts;
    QString title() const override { return name; }
    QList<QXGroupItemSortType> sortTypes() const override { return sorts; }
};

struct GroupTestCondition : QXGroupDataProtocol {
    std::shared_ptr<const GroupTestKind> kind;
    QXGroupItemSortType sort;
    const QXGroupItemSortableTypeProtocol &groupType() const override { return *kind; }
    QXGroupItemSortType sortValue() const override { return sort; }
    void setSortValue(QXGroupItemSortType value) override { sort = std::move(value); }
    bool isSame(const QXGroupDataProtocol *other) const override {
        return other && other->groupType().title() == kind->name;
    }
    std::unique_ptr<QXGroupDataProtocol> copy() const override {
        return std::make_unique<GroupTestCondition>(*this);
    }
};

const QXGroupItemSortType kGroupAsc = std::make_shared<GroupTestSortOrder>(QStringLiteral("Asc"), true);
const QXGroupItemSortType kGroupDesc = std::make_shared<GroupTestSortOrder>(QStringLiteral("Desc"), false);

// A condition of the kind; `sortIndex` −1 leaves it without a sort order. A kind named "Flat"
// offers no sort orders.
QXGroupData groupCondition(const QString &name, int sortIndex = 0) {
    auto kind = std::make_shared<GroupTestKind>();
    kind->name = name;
    if (name != u"Flat") kind->sorts = {kGroupAsc, kGroupDesc};
    auto data = std::make_shared<GroupTestCondition>();
    data->kind = kind;
    if (sortIndex >= 0 && sortIndex < kind->sorts.size()) data->sort = kind->sorts[sortIndex];
    return data;
}

QString groupDescribe(const QXGroupData &data) {
    if (!data) return QStringLiteral("none");
    const QXGroupItemSortType sort = data->sortValue();
    return data->groupType().title() + (sort ? QStringLiteral(":") + sort->title() : QString());
}

QString groupDescribe(const QList<QXGroupData> &list) {
    QStringList names;
    for (const QXGroupData &data : list)
        names << groupDescribe(data);
    return QStringLiteral("[") + names.join(QStringLiteral(",")) + QStringLiteral("]");
}

QString groupDescribe(const QXGroupItemChange &change) {
    using Kind = QXGroupItemChange::Kind;
    switch (change.kind) {
    case Kind::insert:
        return QStringLiteral("insert %1@%2").arg(groupDescribe(change.item)).arg(change.at);
    case Kind::delete_:
        return QStringLiteral("delete @%1").arg(change.at);
    case Kind::update:
        return QStringLiteral("update %1@%2").arg(groupDescribe(change.item)).arg(change.at);
    case Kind::move:
        return QStringLiteral("move %1->%2").arg(change.from).arg(change.to);
    }
    return {};
}

struct GroupTestOwner : QObject, QXGroupSettingDelegate {
    QList<QXGroupData> all, shown;
    QStringList reports;
    QList<QXGroupData> allGroupItems() const override { return all; }
    QList<QXGroupData> displayGroupItems() const override { return shown; }
    QString groupSettingTitle() const override { return QStringLiteral("Group by"); }
    QString groupSettingTip() const override { return QStringLiteral("Up to three conditions"); }
    void groupSetting(QXGroupSettingViewController *, const QXGroupItemChange &change,
                      const QList<QXGroupData> &displayGroups) override {
        reports << groupDescribe(change) + QStringLiteral(" ") + groupDescribe(displayGroups);
    }
};

// Mouse events at a global point, sent to the widget that holds the press (as Qt's grab does).
void groupSendMouse(QWidget *target, QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons) {
    const QPointF local = target->mapFromGlobal(QPointF(global));
    const QPointF scene = target->mapTo(target->window(), local);
    QMouseEvent event(type, local, scene, QPointF(global),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

class GroupSettingPanelTest : public testing::Test {
protected:
    GroupTestOwner owner;
    std::unique_ptr<QXGroupSettingViewController> panel;

    // The panel over the owner's lists, shown at the owner's popover size.
    void open(const QStringList &shown, const QStringList &all = {"Market", "Currency", "Account", "Type"}) {
        for (const QString &name : all)
            owner.all << groupCondition(name, -1);
        for (const QString &name : shown)
            owner.shown << groupCondition(name);
        panel = std::make_unique<QXGroupSettingViewController>(&owner);
        panel->view()->resize(400, 327);
        panel->view()->show();
        QApplication::processEvents();
    }

    QString rows() const {
        QStringList names;
        for (qsizetype i = 0; i < panel->numberOfItems(); ++i)
            names << groupDescribe(panel->itemAt(i)->data());
        return QStringLiteral("[") + names.join(QStringLiteral(",")) + QStringLiteral("]");
    }

    QPoint handleCentre(qsizetype row) const {
        QXHoverImageView *handle = panel->itemAt(row)->dragImageView();
        return handle->mapToGlobal(handle->rect().center());
    }
    // A point over the list's row slot (the slot's left part, clear of the handle).
    QPoint slotPoint(qsizetype slot) const {
        return panel->collectionView()->mapToGlobal(QPoint(120, QXGroupSettingGeometry::rowY(slot) + 15));
    }
    // Presses at `press`, moves through `path` and releases at its last point.
    // The events go to the widget under the press (the handle, the name button …), as Qt's
    // implicit grab sends them, and travel up to the row when that widget leaves them.
    QWidget *widgetAt(const QPoint &global) const {
        QWidget *view = panel->view();
        QWidget *child = view->childAt(view->mapFromGlobal(global));
        return child ? child : view;
    }
    void drag(const QPoint &press, const QList<QPoint> &path) {
        QWidget *grab = widgetAt(press);
        groupSendMouse(grab, QEvent::MouseButtonPress, press, Qt::LeftButton);
        for (const QPoint &point : path)
            groupSendMouse(grab, QEvent::MouseMove, point, Qt::LeftButton);
        groupSendMouse(grab, QEvent::MouseButtonRelease, path.isEmpty() ? press : path.last(), Qt::NoButton);
    }
    bool anyRowDragging() const {
        for (qsizetype i = 0; i < panel->numberOfItems(); ++i)
            if (panel->itemAt(i)->isDragging()) return true;
        return false;
    }
    // Each row at its slot of the list, the panel's width − 20 wide.
    void expectRowsLaidOut() const {
        for (qsizetype i = 0; i < panel->numberOfItems(); ++i)
            EXPECT_EQ(panel->itemAt(i)->view()->geometry(),
                      QRect(0, QXGroupSettingGeometry::rowY(i), 380, 30))
                << i;
    }
};

// ---- geometry -----------------------------------------------------------------------------------------

TEST(GroupSettingGeometry, ListHeightAddButtonAndDropPlaces) {
    const struct {
        qsizetype count;
        int height;
        bool addHidden;
    } heights[] = {{0, 0, false},  {1, 30, false}, {2, 68, false},
                   {3, 106, true}, {4, 106, true}, {6, 106, true}};
    for (const auto &row : heights) {
        EXPECT_EQ(QXGroupSettingGeometry::listHeight(row.count), row.height) << row.count;
        EXPECT_EQ(QXGroupSettingGeometry::addButtonHidden(row.count), row.addHidden) << row.count;
    }
    EXPECT_EQ(QXGroupSettingGeometry::rowSize(400), QSize(380, 30));
    // The slot under the pointer, a place past the last row being the last row's.
    const struct {
        qreal y;
        qsizetype count, position;
    } places[] = {{-12, 3, 0}, {0, 3, 0},   {37.9, 3, 0}, {38, 3, 1},
                  {80, 3, 2},  {130, 3, 2}, {500, 2, 1},  {10, 0, -1}};
    for (const auto &place : places)
        EXPECT_EQ(QXGroupSettingGeometry::proposedPosition(place.y, place.count), place.position) << place.y;
}

TEST_F(GroupSettingPanelTest, ListAreaAndAddButtonFollowTheNumberOfConditions) {
    const struct {
        QStringList shown;
        int height;
        bool addVisible;
    } cases[] = {{{}, 0, true},
                 {{"Market"}, 30, true},
                 {{"Market", "Currency"}, 68, true},
                 {{"Market", "Currency", "Account"}, 106, false},
                 // More than three: the height of three, the rest reached by scrolling.
                 {{"Market", "Currency", "Account", "Type"}, 106, false}};
    for (const auto &c : cases) {
        owner.all.clear();
        owner.shown.clear();
        open(c.shown);
        EXPECT_EQ(panel->scrollView()->height(), c.height) << c.shown.join(QStringLiteral(",")).toStdString();
        EXPECT_EQ(panel->addGroupBtn()->isVisible(), c.addVisible) << c.shown.size();
        EXPECT_EQ(panel->numberOfItems(), c.shown.size());
        EXPECT_FALSE(panel->scrollView()->verticalScrollBar()->isVisible());
        expectRowsLaidOut();
    }
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("Group by"));
    EXPECT_EQ(panel->tipImageView()->toolTip(), QStringLiteral("Up to three conditions"));
    // The icon sits 2 points right of the title, centred on it.
    const QRect title = panel->titleLabel()->geometry();
    EXPECT_EQ(panel->tipImageView()->x(), title.right() + 1 + 2);
    EXPECT_EQ(panel->tipImageView()->geometry().center().y(), title.center().y());
}

// ---- adding, deleting, updating ----------------------------------------------------------------------

TEST_F(GroupSettingPanelTest, AddMenuOffersTheUnshownConditionsAndAddingReportsAnInsertAtTheEnd) {
    open({"Currency"});
    panel->showAddMenu(panel->addGroupBtn());
    QMenu *menu = panel->addMenu();
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    for (QAction *item : menu->actions())
        titles << item->text();
    EXPECT_EQ(titles, (QStringList{"Market", "Account", "Type"}));

    menu->actions().at(1)->trigger();
    // The new condition has no sort order yet: its row settles on the first one, after the insert.
    EXPECT_EQ(owner.reports, (QStringList{"insert Account@1 [Currency:Asc,Account]",
                                          "update Account:Asc@1 [Currency:Asc,Account:Asc]"}));
    EXPECT_EQ(rows(), QStringLiteral("[Currency:Asc,Account:Asc]"));
    EXPECT_EQ(panel->scrollView()->height(), 68);
    menu->close();

    // An item without a condition changes nothing.
    owner.reports.clear();
    QAction stray(QStringLiteral("stray"));
    panel->addGroup(&stray);
    panel->addGroup(nullptr);
    EXPECT_TRUE(owner.reports.isEmpty());
    EXPECT_EQ(panel->displayGroups().size(), 2);
}

TEST_F(GroupSettingPanelTest, AddMenuIsEmptyWhenEveryConditionIsShown) {
    open({"Market", "Currency"}, {"Market", "Currency"});
    panel->showAddMenu(panel->addGroupBtn());
    ASSERT_NE(panel->addMenu(), nullptr);
    EXPECT_TRUE(panel->addMenu()->actions().isEmpty());
    panel->addMenu()->close();
}

TEST_F(GroupSettingPanelTest, DeletingTheMiddleRowReportsItsPositionAndBringsTheAddButtonBack) {
    open({"Market", "Currency", "Account"});
    EXPECT_FALSE(panel->addGroupBtn()->isVisible());
    panel->itemAt(1)->deleteBtn()->click();
    EXPECT_EQ(owner.reports, (QStringList{"delete @1 [Market:Asc,Account:Asc]"}));
    EXPECT_EQ(rows(), QStringLiteral("[Market:Asc,Account:Asc]"));
    EXPECT_TRUE(panel->addGroupBtn()->isVisible());
    EXPECT_EQ(panel->scrollView()->height(), 68);
    expectRowsLaidOut();
    // A condition the list does not hold changes nothing.
    panel->deleteGroup(groupCondition("Type"), nullptr);
    panel->updateGroup(groupCondition("Type", 1), nullptr);
    panel->replaceGroup(groupCondition("Type"), groupCondition("Market"), nullptr);
    EXPECT_EQ(owner.reports.size(), 1);
}

TEST_F(GroupSettingPanelTest, AnotherSortOrderOrConditionInARowReportsAnUpdateAtItsPosition) {
    open({"Market", "Currency"});
    QXSmoothSegmentControl *segments = panel->itemAt(1)->switchDirection();
    ASSERT_EQ(segments->count(), 2);
    EXPECT_EQ(segments->selectedIndex(), 0);
    segments->selectedAtIndex(1);
    EXPECT_EQ(owner.reports, (QStringList{"update Currency:Desc@1 [Market:Asc,Currency:Desc]"}));
    // The row shows the new condition with the new order selected, and its segments once only.
    EXPECT_EQ(panel->itemAt(1)->switchDirection()->count(), 2);
    EXPECT_EQ(panel->itemAt(1)->switchDirection()->selectedIndex(), 1);
    // The order already chosen reports nothing.
    panel->itemAt(1)->switchDirection()->selectedAtIndex(1);
    EXPECT_EQ(owner.reports.size(), 1);

    // Exchanging the condition through the row's menu: only unshown conditions are offered.
    owner.reports.clear();
    QXGroupSettingCollectionItem *row = panel->itemAt(0);
    row->showGroupMenu(row->groupBtn());
    ASSERT_NE(row->groupMenu(), nullptr);
    QStringList titles;
    for (QAction *item : row->groupMenu()->actions())
        titles << item->text();
    EXPECT_EQ(titles, (QStringList{"Account", "Type"}));
    row->groupMenu()->actions().at(1)->trigger();
    EXPECT_EQ(owner.reports, (QStringList{"update Type@0 [Type,Currency:Desc]",
                                          "update Type:Asc@0 [Type:Asc,Currency:Desc]"}));
    EXPECT_EQ(rows(), QStringLiteral("[Type:Asc,Currency:Desc]"));
    EXPECT_EQ(panel->itemAt(0)->groupBtn()->title(), QStringLiteral("Type"));
    row->groupMenu()->close();
}

TEST_F(GroupSettingPanelTest, AnOwnerThatWentAwayHearsNothingWhileTheListStillChanges) {
    auto gone = std::make_unique<GroupTestOwner>();
    gone->all = {groupCondition("Market", -1), groupCondition("Currency", -1)};
    gone->shown = {groupCondition("Market"), groupCondition("Currency")};
    QXGroupSettingViewController lonely(gone.get());
    lonely.view()->resize(400, 327);
    gone.reset();
    lonely.itemAt(0)->deleteBtn()->click();
    EXPECT_EQ(groupDescribe(lonely.displayGroups()), QStringLiteral("[Currency:Asc]"));
    // Without an owner at all: empty lists and an empty title.
    QXGroupSettingViewController none(nullptr);
    none.view();
    EXPECT_TRUE(none.displayGroups().isEmpty());
    EXPECT_TRUE(none.titleLabel()->text().isEmpty());
}

// ---- reordering --------------------------------------------------------------------------------------

TEST_F(GroupSettingPanelTest, DraggingTheFirstRowOntoTheThirdMovesRowsLiveAndReportsOneMoveAtTheEnd) {
    open({"Market", "Currency", "Account"});
    QXGroupSettingCollectionItem *dragged = panel->itemAt(0);
    QWidget *grab = widgetAt(handleCentre(0));
    ASSERT_EQ(grab, dragged->dragImageView());
    groupSendMouse(grab, QEvent::MouseButtonPress, handleCentre(0), Qt::LeftButton);
    groupSendMouse(grab, QEvent::MouseMove, slotPoint(1), Qt::LeftButton);
    EXPECT_TRUE(dragged->isDragging());
    EXPECT_EQ(app_backgroundColor(dragged->view()), QXPalette::C040().correctParam());
    EXPECT_EQ(rows(), QStringLiteral("[Currency:Asc,Market:Asc,Account:Asc]"));
    groupSendMouse(grab, QEvent::MouseMove, slotPoint(2), Qt::LeftButton);
    EXPECT_EQ(rows(), QStringLiteral("[Currency:Asc,Account:Asc,Market:Asc]"));
    expectRowsLaidOut();
    // Nothing is reported and the list keeps its order while the pointer moves.
    EXPECT_TRUE(owner.reports.isEmpty());
    EXPECT_EQ(groupDescribe(panel->displayGroups()), QStringLiteral("[Market:Asc,Currency:Asc,Account:Asc]"));

    groupSendMouse(grab, QEvent::MouseButtonRelease, slotPoint(2), Qt::NoButton);
    EXPECT_EQ(owner.reports, (QStringList{"move 0->2 [Currency:Asc,Account:Asc,Market:Asc]"}));
    EXPECT_EQ(rows(), QStringLiteral("[Currency:Asc,Account:Asc,Market:Asc]"));
    EXPECT_FALSE(anyRowDragging());
    EXPECT_EQ(app_backgroundColor(dragged->view()), QXPalette::C001().correctParam());
    EXPECT_FALSE(panel->dragingIndex() || panel->destinationIndex() || panel->dragIndexPath());
}

TEST_F(GroupSettingPanelTest, DragsThatDropNowhereNewReportNothingAndLeaveTheListsOrder) {
    const QString order = QStringLiteral("[Market:Asc,Currency:Asc,Account:Asc]");
    open({"Market", "Currency", "Account"});
    const QPoint outsideBelow = panel->view()->mapToGlobal(QPoint(120, 300));
    const QPoint outsideAbove = panel->view()->mapToGlobal(QPoint(120, -40));
    const struct {
        const char *name;
        QList<QPoint> path;
    } drags[] = {
        // Rows moved on the way, released outside the list.
        {"released below the list", {slotPoint(1), slotPoint(2), outsideBelow}},
        {"released above the panel", {slotPoint(2), outsideAbove}},
        // Back at its own place.
        {"dropped on its own place", {slotPoint(2), slotPoint(1), slotPoint(0)}},
        // Never over another place.
        {"never left its slot", {slotPoint(0) + QPoint(30, 0)}},
    };
    for (const auto &d : drags) {
        drag(handleCentre(0), d.path);
        EXPECT_TRUE(owner.reports.isEmpty()) << d.name;
        EXPECT_EQ(groupDescribe(panel->displayGroups()), order) << d.name;
        EXPECT_EQ(rows(), order) << d.name;
        expectRowsLaidOut();
        EXPECT_FALSE(anyRowDragging()) << d.name;
        EXPECT_FALSE(panel->dragingIndex() || panel->destinationIndex() || panel->dragIndexPath()) << d.name;
    }
}

TEST_F(GroupSettingPanelTest, ADropBelowTheLastRowTakesTheLastPlace) {
    open({"Market", "Currency", "Account"});
    // A place one past the last row is the last row's.
    panel->beginDrag(0);
    EXPECT_TRUE(panel->validateDrop(3));
    EXPECT_EQ(panel->destinationIndex(), 2);
    EXPECT_TRUE(panel->acceptDrop(*panel->dragIndexPath()));
    panel->endDrag();
    EXPECT_EQ(owner.reports, (QStringList{"move 0->2 [Currency:Asc,Account:Asc,Market:Asc]"}));
    EXPECT_EQ(rows(), QStringLiteral("[Currency:Asc,Account:Asc,Market:Asc]"));
}

TEST_F(GroupSettingPanelTest, OnlyAPressOnTheHandleStartsADragAndNoDragMeansNoDrop) {
    open({"Market", "Currency", "Account"});
    QXGroupSettingCollectionItem *first = panel->itemAt(0);
    const QPoint onName = first->groupBtn()->mapToGlobal(first->groupBtn()->rect().center());
    const QPoint onRow = first->view()->mapToGlobal(QPoint(first->view()->width() / 2, 2));
    for (const QPoint &press : {onName, onRow}) {
        drag(press, {slotPoint(2)});
        EXPECT_EQ(rows(), QStringLiteral("[Market:Asc,Currency:Asc,Account:Asc]"));
        EXPECT_FALSE(anyRowDragging());
    }
    EXPECT_TRUE(owner.reports.isEmpty());
    QMouseEvent *none = nullptr;
    EXPECT_FALSE(first->canStartDrag(none));
    // A drop without a drag of this panel is refused and changes nothing.
    EXPECT_FALSE(panel->validateDrop(1));
    EXPECT_FALSE(panel->acceptDrop(1));
    panel->endDrag();
    EXPECT_TRUE(owner.reports.isEmpty());
}

// ---- the row alone -----------------------------------------------------------------------------------

struct GroupRowOwner : QObject, QXGroupSettingCollectionItemProtocol {
    QList<QXGroupData> available;
    QStringList calls;
    QList<QXGroupData> availableGroups() const override { return available; }
    void deleteGroup(const QXGroupData &group, QXGroupSettingCollectionItem *) override {
        calls << QStringLiteral("delete ") + groupDescribe(group);
    }
    void updateGroup(const QXGroupData &group, QXGroupSettingCollectionItem *) override {
        calls << QStringLiteral("update ") + groupDescribe(group);
    }
    void replaceGroup(const QXGroupData &group, const QXGroupData &with,
                      QXGroupSettingCollectionItem *) override {
        calls << QStringLiteral("replace ") + groupDescribe(group) + QStringLiteral(" with ") +
                     groupDescribe(with);
    }
};

class GroupSettingRowTest : public testing::Test {
protected:
    GroupRowOwner owner;
    QXGroupSettingCollectionItem row;
    void SetUp() override {
        row.view()->resize(380, 30);
        row.setCollectionItemDelegate(&owner);
    }
};

TEST_F(GroupSettingRowTest, ShowingAConditionAgainNeverDoublesItsSortOrders) {
    EXPECT_EQ(row.groupBtn()->title(), QStringLiteral("分组"));
    row.setData(groupCondition("Market", 1));
    row.setData(groupCondition("Market", 1));
    row.modifyData([](QXGroupDataProtocol &data) { data.setSortValue(kGroupDesc); });
    EXPECT_EQ(row.switchDirection()->count(), 2);
    EXPECT_EQ(row.switchDirection()->selectedIndex(), 1);
    EXPECT_TRUE(owner.calls.isEmpty());

    // Reused for another condition: none of the old segments, and a fresh choice of its own.
    row.prepareForReuse();
    EXPECT_EQ(row.switchDirection()->count(), 0);
    row.setData(groupCondition("Currency", 0));
    EXPECT_EQ(row.switchDirection()->count(), 2);
    EXPECT_EQ(row.switchDirection()->selectedIndex(), 0);
    EXPECT_EQ(row.groupBtn()->title(), QStringLiteral("Currency"));

    // Without a condition: an empty title and no segments.
    row.setData(nullptr);
    EXPECT_TRUE(row.groupBtn()->title().isEmpty());
    EXPECT_EQ(row.switchDirection()->count(), 0);
    EXPECT_TRUE(owner.calls.isEmpty());
}

TEST_F(GroupSettingRowTest, SortOrderChoicesGoToTheOwner) {
    // Without a sort order, showing the condition chooses the first one (also on a reused row).
    row.setData(groupCondition("Market", -1));
    row.prepareForReuse();
    row.setData(groupCondition("Market", -1));
    EXPECT_EQ(owner.calls, (QStringList{"update Market:Asc", "update Market:Asc"}));
    owner.calls.clear();

    row.setData(groupCondition("Market", 0));
    row.switchDirection()->selectedAtIndex(1);
    EXPECT_EQ(owner.calls, (QStringList{"update Market:Desc"}));
    // The row keeps its condition until the owner gives it the new one.
    EXPECT_EQ(groupDescribe(row.data()), QStringLiteral("Market:Asc"));

    // No sort orders: an empty control that never reports.
    owner.calls.clear();
    row.setData(groupCondition("Flat", -1));
    EXPECT_EQ(row.switchDirection()->count(), 0);
    row.smoothSegmentControl(row.switchDirection(), nullptr, 0);
    row.setData(nullptr);
    row.smoothSegmentControl(row.switchDirection(), nullptr, 0);
    EXPECT_TRUE(owner.calls.isEmpty());
}

TEST_F(GroupSettingRowTest, DeleteAndExchangeGoToTheOwnerAndTheDraggedLookComesAndGoes) {
    row.setData(groupCondition("Market", 0));
    row.deleteBtn()->click();
    owner.available = {groupCondition("Account", -1)};
    row.showGroupMenu(row.groupBtn());
    ASSERT_NE(row.groupMenu(), nullptr);
    ASSERT_EQ(row.groupMenu()->actions().size(), 1);
    row.groupMenu()->actions().at(0)->trigger();
    QAction stray(QStringLiteral("stray"));
    row.selectGroup(&stray);
    EXPECT_EQ(owner.calls, (QStringList{"delete Market:Asc", "replace Market:Asc with Account"}));
    row.groupMenu()->close();

    // With nothing to exchange for, the menu opens without entries.
    owner.available.clear();
    row.showGroupMenu(row.groupBtn());
    ASSERT_NE(row.groupMenu(), nullptr);
    EXPECT_TRUE(row.groupMenu()->actions().isEmpty());
    row.groupMenu()->close();

    row.setDragging(true);
    EXPECT_EQ(app_backgroundColor(row.view()), QXPalette::C040().correctParam());
    EXPECT_TRUE(row.switchDirection()->isDraging());
    row.setDragging(false);
    EXPECT_EQ(app_backgroundColor(row.view()), QXPalette::C001().correctParam());
    EXPECT_FALSE(row.switchDirection()->isDraging());
}

} // namespace
