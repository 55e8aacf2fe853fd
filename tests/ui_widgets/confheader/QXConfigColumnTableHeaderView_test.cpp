// The column-configuration header: where an inserted column lands, stale menu columns and
// vanished columns changing nothing, the menu's items, and hide / insert / reset reaching the
// table's saved column layout and coming back from it after a restart.
#include "ui/tables/QXConfigColumnTableHeaderView.h"

#include "core/utilities/QXLanguageUtil.h"
#include "platform/user_defaults.h"
#include "support/wait.h"
#include "ui/controls/QXStatefulButton.h"
#include "ui/popups/QXAlertView.h"
#include "ui/tables/QXTableColumn.h"
#include "ui/tables/QXTableLogicModel.h"
#include "ui/tables/QXTableView.h"
#include "ui/views/QXWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonDocument>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <tuple>

// Readable failures.
static void PrintTo(const QXTableColumnLayout::Entry &entry, std::ostream *out) {
    *out << entry.identifier.toStdString() << (entry.hidden ? " hidden " : " ") << entry.width;
}

namespace qx_config_column_header_test {

namespace {

using Entry = QXTableColumnLayout::Entry;

QXTableColumnLayout plainLayout() {
    QXTableColumnLayout layout;
    for (const char *id : {"a", "b", "c", "d", "e"}) layout.entries.append({QString::fromLatin1(id), false, 100});
    return layout;
}

QStringList orderOf(const QXTableColumnLayout &layout) {
    QStringList order;
    for (const Entry &entry : layout.entries) order.append(entry.identifier);
    return order;
}

// A column layout as the saved dictionary holds it.
qx::ValueMap savedLayout(const QList<std::tuple<const char *, bool, double>> &columns) {
    qx::ValueList identifiers;
    for (const auto &[id, hidden, width] : columns)
        identifiers.append(qx::ValueMap{{QStringLiteral("identifier"), QString::fromLatin1(id)},
                                        {QStringLiteral("isHidden"), hidden},
                                        {QStringLiteral("width"), width}});
    return {{QStringLiteral("identifiers"), identifiers}};
}

// A saved layout as compact JSON text, for comparisons that print well.
std::string text(const qx::ValueMap &layout) {
    return QJsonDocument::fromVariant(layout).toJson(QJsonDocument::Compact).toStdString();
}

class Owner : public QObject, public QXConfigColumnTableHeaderViewProtocol {
public:
    QStringList order{"a", "b", "c", "d", "e"};
    QStringList notHide, notInsert, initiallyHidden;
    bool ownReset = false;
    QStringList told;

    QStringList initialTableColumnIdentifiersInTableHeaderView(QXConfigColumnTableHeaderView *) override {
        return order;
    }
    QStringList tableColumnIdentifiersOfNotSupportHideInTableHeaderView(QXConfigColumnTableHeaderView *) override {
        return notHide;
    }
    QStringList tableColumnIdentifiersOfNotSupportInsertInTableHeaderView(QXConfigColumnTableHeaderView *) override {
        return notInsert;
    }
    QStringList initialHiddenTableColumnIdentifiersInTableHeaderView(QXConfigColumnTableHeaderView *) override {
        return initiallyHidden;
    }
    void tableHeaderViewWillHideTableColumn(QXConfigColumnTableHeaderView *,
                                            const std::shared_ptr<QXTableColumn> &column) override {
        told.append(QStringLiteral("willHide:") + column->identifier());
    }
    void tableHeaderViewWillInsertTableColumn(QXConfigColumnTableHeaderView *,
                                              const std::shared_ptr<QXTableColumn> &column) override {
        told.append(QStringLiteral("willInsert:") + column->identifier());
    }
    std::optional<QString> tableHeaderViewMenuItemTitleFromColumn(QXConfigColumnTableHeaderView *,
                                                                  const std::shared_ptr<QXTableColumn> &column) override {
        if (column->identifier() == u"b") return QStringLiteral("Bee");
        return std::nullopt;
    }
    bool resetToDefaultTableColumnsInTableHeaderView(QXConfigColumnTableHeaderView *) override {
        if (ownReset) told.append(QStringLiteral("ownReset"));
        return ownReset;
    }
    void didResetToDefaultTableColumnsInTableHeaderView(QXConfigColumnTableHeaderView *) override {
        told.append(QStringLiteral("didReset"));
    }
};

// Five columns a…e (widths 80, 100, 120, 60, 50; default widths 90, none, 120, 70, 55) under
// the configuration header, kept under an autosave name.
struct ConfigTable {
    QXTableLogicModel model;
    QXTableView table;
    QXConfigColumnTableHeaderView *header = nullptr;

    ConfigTable(Owner *owner, qx::UserDefaults *defaults = nullptr, const QString &name = QString()) {
        const QList<std::tuple<const char *, double, double>> columns{
            {"a", 80, 90}, {"b", 100, 0}, {"c", 120, 120}, {"d", 60, 70}, {"e", 50, 55}};
        for (const auto &[id, width, defaultWidth] : columns) {
            auto column = QXTableColumn::columnWithIdentifier(QString::fromLatin1(id), QString::fromLatin1(id).toUpper(),
                                                              width);
            if (defaultWidth > 0) column->setDefaultWidth(defaultWidth);
            model.addColumn(column);
        }
        header = new QXConfigColumnTableHeaderView(&table);
        header->setDelegate(owner);
        table.setHorizontalHeader(header);
        table.setModel(&model);
        for (int i = 0; i < model.columnCount(); ++i)
            header->resizeSection(i, int(model.tableColumnAtIndex(i)->width()));
        table.resize(700, 200);
        if (defaults) table.setAutosaveName(name, defaults);
    }

    std::shared_ptr<QXTableColumn> column(const char *id) const {
        return model.tableColumnAtIndex(model.indexOfColumn(QString::fromLatin1(id)));
    }
    QPoint pointOver(const char *id) const {
        return QPoint(header->sectionViewportPosition(model.indexOfColumn(QString::fromLatin1(id))) + 5, 5);
    }
    qx::ValueMap layout() const {
        QXHeaderColumnLayout target(header);
        return QXTableColumnLayoutRules::cachedIdentifierInfos(target);
    }
};

// The actions of a menu by position: hide, insert on the left, reset.
QAction *menuItem(QMenu *menu, int position) {
    return menu->actions().value(position);
}

QAction *insertItemFor(QMenu *menu, const QString &identifier) {
    QMenu *submenu = menuItem(menu, 1)->menu();
    if (!submenu) return nullptr;
    for (QAction *item : submenu->actions())
        if (item->data().toString() == identifier) return item;
    return nullptr;
}

QList<QXWindow *> openAlertWindows() {
    QList<QXWindow *> result;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<QXWindow *>(widget);
            window && window->isVisible() && qobject_cast<QXAlertView *>(window->contentView()))
            result.append(window);
    return result;
}

// Answers the reset question that is showing.
void answerResetQuestion(QXAlertButtonType answer) {
    ASSERT_TRUE(qx::test::waitUntil([] { return openAlertWindows().size() == 1; }));
    auto *alert = qobject_cast<QXAlertView *>(openAlertWindows().first()->contentView());
    static_cast<QXStatefulButton *>(alert->buttonForType(answer))->click();
    ASSERT_TRUE(qx::test::waitUntil([] { return openAlertWindows().isEmpty(); }));
}

class QXConfigColumnHeader : public testing::Test {
protected:
    void TearDown() override {
        for (QXWindow *window : openAlertWindows()) window->close();
        qx::test::waitUntil([] { return openAlertWindows().isEmpty(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

// ---- rules ----

TEST(QXConfigColumnRules, AnInsertedColumnLandsDirectlyLeftOfTheClickedOne) {
    struct Case {
        const char *inserted;
        int clicked;
        QStringList order;
    };
    const QList<Case> cases{
        {"a", 3, {"b", "c", "a", "d", "e"}}, // from the left: to c - 1
        {"e", 1, {"a", "e", "b", "c", "d"}}, // from the right: to c
        {"b", 2, {"a", "b", "c", "d", "e"}}, // already there
        {"d", 0, {"d", "a", "b", "c", "e"}},
    };
    for (const Case &c : cases) {
        QXTableColumnLayout layout = plainLayout();
        layout.entries[QXConfigColumnRules::positionOfIdentifier(layout, QString::fromLatin1(c.inserted))].hidden = true;
        EXPECT_TRUE(QXConfigColumnRules::insertColumn(layout, QString::fromLatin1(c.inserted), c.clicked));
        EXPECT_EQ(orderOf(layout), c.order) << c.inserted << " at " << c.clicked;
        EXPECT_FALSE(layout.entries[c.order.indexOf(QString::fromLatin1(c.inserted))].hidden);
    }
}

TEST(QXConfigColumnRules, AStaleMenuColumnOrAVanishedColumnChangesNothing) {
    const QList<std::pair<const char *, qint64>> inserts{{"zz", 1}, {"", 1}, {"b", -1}, {"b", 5}, {"b", 99}};
    for (const auto &[id, clicked] : inserts) {
        QXTableColumnLayout layout = plainLayout();
        layout.entries[1].hidden = true;
        const QXTableColumnLayout before = layout;
        EXPECT_FALSE(QXConfigColumnRules::insertColumn(layout, QString::fromLatin1(id), clicked)) << id << clicked;
        EXPECT_EQ(layout.entries, before.entries);
    }
    for (qint64 stale : {qint64(-1), qint64(5), qint64(1) << 40}) {
        QXTableColumnLayout layout = plainLayout();
        EXPECT_FALSE(QXConfigColumnRules::hideColumnAt(layout, stale));
        EXPECT_EQ(layout.entries, plainLayout().entries);
    }
}

TEST(QXConfigColumnRules, ResetGivesDefaultWidthsShowsHidesAndReorders) {
    QXTableColumnLayout layout;
    layout.entries = {{"c", false, 10}, {"x", true, 10}, {"a", true, 10}, {"b", false, 10}};
    QXConfigColumnRules::ResetPlan plan;
    plan.defaultWidth = [](const QString &id) { return id == u"b" ? 0.0 : id == u"a" ? 90.0 : 30.0; };
    plan.hiddenIdentifiers = {"x", "a", "gone"};
    plan.initiallyHiddenIdentifiers = {"c", "gone"};
    plan.initialOrder = {"a", "gone", "b", "c"};
    QXConfigColumnRules::resetToDefault(layout, plan);
    // "gone" names no column: skipped, though it keeps its place in the order (b goes to 2,
    // c to 3); "x" is not in the order.
    const QList<Entry> expected{{"a", false, 90}, {"b", false, 10}, {"x", false, 30}, {"c", true, 30}};
    EXPECT_EQ(layout.entries, expected);
}

// ---- the header on a table ----

TEST_F(QXConfigColumnHeader, TheMenuOverAColumnAndNowhereElse) {
    Owner owner;
    ConfigTable t(&owner);
    t.table.show();

    std::unique_ptr<QMenu> menu(t.header->menuForEvent(t.pointOver("c")));
    ASSERT_TRUE(menu);
    EXPECT_EQ(t.header->currentMenuColumnIndex(), 2);
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menuItem(menu.get(), 0)->text(),
              localizedString(QStringLiteral("desktop_mac_common_com.iquarn.market.columnMenu.hideNameKey")));
    EXPECT_EQ(menuItem(menu.get(), 1)->text(),
              localizedString(QStringLiteral("desktop_mac_common_com.iquarn.market.columnMenu.leftInseretNameKey")));
    EXPECT_EQ(menuItem(menu.get(), 2)->text(),
              localizedString(QStringLiteral("desktop_mac_common_com.iquarn.market.columnMenu.resetDefaultNameKey")));
    EXPECT_TRUE(menuItem(menu.get(), 0)->isEnabled());
    // Nothing hidden: nothing to insert.
    EXPECT_FALSE(menuItem(menu.get(), 1)->isEnabled());
    EXPECT_EQ(menuItem(menu.get(), 1)->menu(), nullptr);

    // Right of the last column: no menu of ours, the menu column stays.
    const QPoint beyond(t.header->length() + 20, 5);
    EXPECT_EQ(t.header->menuForEvent(beyond), nullptr);
    EXPECT_EQ(t.header->currentMenuColumnIndex(), 2);

    // Hidden columns fill the submenu in display order, titled by the owner or the column.
    t.header->hideSection(t.model.indexOfColumn("e"));
    t.header->hideSection(t.model.indexOfColumn("b"));
    menu.reset(t.header->menuForEvent(t.pointOver("c")));
    ASSERT_TRUE(menuItem(menu.get(), 1)->menu());
    QStringList titles;
    for (QAction *item : menuItem(menu.get(), 1)->menu()->actions()) titles.append(item->text());
    EXPECT_EQ(titles, (QStringList{"Bee", "E"}));
    EXPECT_TRUE(qobject_cast<QXTableColumnMenuItem *>(insertItemFor(menu.get(), "e")));

    // Restricted columns show their items disabled.
    owner.notHide = {"c"};
    owner.notInsert = {"c"};
    menu.reset(t.header->menuForEvent(t.pointOver("c")));
    EXPECT_FALSE(menuItem(menu.get(), 0)->isEnabled());
    EXPECT_FALSE(menuItem(menu.get(), 1)->isEnabled());
    EXPECT_TRUE(menuItem(menu.get(), 2)->isEnabled());

    // An owner that refuses our menu gets none.
    struct Refusing : Owner {
        bool unableSupportRightMenu() override { return true; }
    } refusing;
    t.header->setDelegate(&refusing);
    EXPECT_EQ(t.header->menuForEvent(t.pointOver("a")), nullptr);
    EXPECT_EQ(t.header->currentMenuColumnIndex(), 2);
}

TEST_F(QXConfigColumnHeader, HideInsertAndResetRoundTripThroughTheSavedLayout) {
    QTemporaryDir dir;
    qx::UserDefaults defaults(dir.filePath(QStringLiteral("defaults.plist")));
    const QString name = QStringLiteral("com.iquarn.tableColumnAutoSaving.7.contra");
    const QString key = QXTableColumnAutosave::defaultsKey(name);
    Owner owner;
    owner.initiallyHidden = {"d"};
    auto saved = [&] { return defaults.value(key).toMap(); };

    {
        ConfigTable t(&owner, &defaults, name);
        t.table.show();
        auto save = [&] { t.table.columnAutosave()->save(); };

        // Hide b.
        std::unique_ptr<QMenu> menu(t.header->menuForEvent(t.pointOver("b")));
        menuItem(menu.get(), 0)->trigger();
        save();
        EXPECT_EQ(text(saved()), text(savedLayout({{"a", false, 80}, {"b", true, 100}, {"c", false, 120}, {"d", false, 60},
                                        {"e", false, 50}})));
        EXPECT_TRUE(t.column("b")->isHidden());

        // b back in, left of e (it came from the left of e).
        menu.reset(t.header->menuForEvent(t.pointOver("e")));
        insertItemFor(menu.get(), "b")->trigger();
        save();
        EXPECT_EQ(text(saved()), text(savedLayout({{"a", false, 80}, {"c", false, 120}, {"d", false, 60}, {"b", false, 100},
                                        {"e", false, 50}})));

        // Hide e, then put it back left of c (it comes from the right of c).
        menu.reset(t.header->menuForEvent(t.pointOver("e")));
        menuItem(menu.get(), 0)->trigger();
        menu.reset(t.header->menuForEvent(t.pointOver("c")));
        insertItemFor(menu.get(), "e")->trigger();
        // A user's resize is kept with the rest.
        t.header->resizeSection(t.model.indexOfColumn("c"), 140);
        save();
        EXPECT_EQ(text(saved()), text(savedLayout({{"a", false, 80}, {"e", false, 50}, {"c", false, 140}, {"d", false, 60},
                                        {"b", false, 100}})));
        menu.reset(t.header->menuForEvent(t.pointOver("a")));
        menuItem(menu.get(), 0)->trigger();
        save();
        EXPECT_EQ(owner.told, (QStringList{"willHide:b", "willInsert:b", "willHide:e", "willInsert:e", "willHide:a"}));
    }
    const qx::ValueMap beforeRestart = savedLayout(
        {{"a", true, 80}, {"e", false, 50}, {"c", false, 140}, {"d", false, 60}, {"b", false, 100}});
    EXPECT_EQ(text(saved()), text(beforeRestart));

    {
        // After a restart the table comes back as it was left; then the reset.
        ConfigTable t(&owner, &defaults, name);
        t.table.show();
        EXPECT_EQ(text(t.layout()), text(beforeRestart));
        owner.told.clear();
        std::unique_ptr<QMenu> menu(t.header->menuForEvent(t.pointOver("c")));
        menuItem(menu.get(), 2)->trigger();
        answerResetQuestion(QXAlertButtonTypeConfirm);
        EXPECT_EQ(owner.told, QStringList{"didReset"});
        t.table.columnAutosave()->save();
        // Default widths (30 for b, which never had one), a shown again, d hidden by default,
        // the default order.
        EXPECT_EQ(text(saved()), text(savedLayout({{"a", false, 90}, {"b", false, 30}, {"c", false, 120}, {"d", true, 70},
                                        {"e", false, 55}})));
    }
    ConfigTable restarted(&owner, &defaults, name);
    EXPECT_EQ(text(restarted.layout()), text(saved()));
    restarted.header->showSection(restarted.model.indexOfColumn("d"));
    EXPECT_EQ(restarted.header->sectionSize(restarted.model.indexOfColumn("d")), 70);
}

TEST_F(QXConfigColumnHeader, AStaleMenuColumnOrAVanishedColumnDoesNothing) {
    Owner owner;
    ConfigTable t(&owner);
    t.table.show();
    t.header->hideSection(t.model.indexOfColumn("b"));

    // The menu opens on e (position 4); e goes away while it is open.
    std::unique_ptr<QMenu> menu(t.header->menuForEvent(t.pointOver("e")));
    ASSERT_EQ(t.header->currentMenuColumnIndex(), 4);
    t.model.removeColumn(t.column("e"));
    const qx::ValueMap before = t.layout();
    menuItem(menu.get(), 0)->trigger();
    insertItemFor(menu.get(), "b")->trigger();
    EXPECT_EQ(text(t.layout()), text(before));
    EXPECT_TRUE(owner.told.isEmpty());

    // The hidden column b goes away while the menu is open: its item changes nothing.
    menu.reset(t.header->menuForEvent(t.pointOver("c")));
    t.model.removeColumn(t.column("b"));
    const qx::ValueMap withoutB = t.layout();
    insertItemFor(menu.get(), "b")->trigger();
    EXPECT_EQ(text(t.layout()), text(withoutB));

    // No menu column at all.
    t.header->setCurrentMenuColumnIndex(-1);
    EXPECT_EQ(t.header->currentTableColumn(), nullptr);
    t.header->hideMenuAction(nullptr);
    EXPECT_EQ(text(t.layout()), text(withoutB));
    EXPECT_TRUE(owner.told.isEmpty());
}

TEST_F(QXConfigColumnHeader, ResetAnswersThatChangeNothing) {
    Owner owner;
    ConfigTable t(&owner);
    t.table.show();
    t.header->moveSection(0, 4);
    t.header->hideSection(t.model.indexOfColumn("c"));
    const qx::ValueMap before = t.layout();

    // Cancelled.
    t.header->resetDefaultMenuAction(nullptr);
    answerResetQuestion(QXAlertButtonTypeCancel);
    EXPECT_EQ(text(t.layout()), text(before));

    // The owner does the reset itself: nothing else happens, no after-call.
    owner.ownReset = true;
    t.header->resetDefaultMenuAction(nullptr);
    answerResetQuestion(QXAlertButtonTypeConfirm);
    EXPECT_EQ(text(t.layout()), text(before));
    EXPECT_EQ(owner.told, QStringList{"ownReset"});

    // The header goes while the question shows: the confirm finds nothing to reset.
    owner.ownReset = false;
    owner.told.clear();
    auto other = std::make_unique<ConfigTable>(&owner);
    other->header->resetDefaultMenuAction(nullptr);
    other.reset();
    answerResetQuestion(QXAlertButtonTypeConfirm);
    EXPECT_TRUE(owner.told.isEmpty());
}

} // namespace qx_config_column_header_test
