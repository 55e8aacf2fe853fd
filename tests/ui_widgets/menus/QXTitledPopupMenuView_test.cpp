#include "ui/popups/QXTitledPopupMenuView.h"

#include "core/utilities/QXTools.h"
#include "platform/clock.h"
#include "support/wait.h"
#include "ui/controls/QXXLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include <memory>
#include <tuple>
#include <vector>

namespace QXTitledPopupMenuViewTest {

namespace {

using Call = std::tuple<QVariant, int, bool>;

QXTitledPopUpModel entry(const QString &title, const QVariant &content = QVariant(),
                         const std::optional<QString> &subTitle = std::nullopt,
                         const std::optional<QString> &selectedTitle = std::nullopt) {
    QXTitledPopUpModel model(title, selectedTitle, subTitle);
    model.content = content;
    return model;
}

QList<QXTitledPopUpModel> threeEntries() {
    return {entry(QStringLiteral("A"), 10), entry(QStringLiteral("B"), 11), entry(QStringLiteral("C"), 12)};
}

struct Fixture {
    std::unique_ptr<QXTitledPopupMenuView> view;
    std::vector<Call> calls;

    explicit Fixture(const QList<QXTitledPopUpModel> &items = threeEntries()) {
        view = std::make_unique<QXTitledPopupMenuView>(QStringLiteral("Type"), items);
        view->setOnSelectSingleItem([this](const QVariant &content, int index, bool byUser) {
            calls.emplace_back(content, index, byUser);
        });
    }
    QString shown() { return view->valueLabel()->text(); }
    int checkedRow() {
        const QList<QAction *> actions = view->popupMenu()->actions();
        int checked = -1;
        for (int i = 0; i < actions.size(); ++i)
            if (qx_menuRowCheckState(actions[i]) == QXMenuCheckState::on) {
                EXPECT_EQ(checked, -1) << "two rows checked";
                checked = i;
            }
        return checked;
    }
};

} // namespace

TEST(TitledPopupMenuView, CreationSelectsTheFirstEntryQuietly) {
    Fixture f;
    EXPECT_TRUE(f.calls.empty());
    EXPECT_EQ(f.view->selectedIndex(), 0);
    EXPECT_EQ(f.shown(), QStringLiteral("A"));
    EXPECT_EQ(f.view->popupMenu()->actions().size(), 3);
    EXPECT_EQ(f.checkedRow(), 0);
    EXPECT_EQ(f.view->titleLabel()->text(), QStringLiteral("Type"));
    // The title property is not the label's text.
    EXPECT_FALSE(f.view->title().has_value());
}

TEST(TitledPopupMenuView, IndexAssignmentsReportAsTheRulesSay) {
    struct Case {
        const char *name;
        int assign;
        bool ignoreOverRange;
        bool hidden;
        std::vector<Call> expected;
        int finalIndex;
    };
    const std::vector<Case> cases = {
        {"current index: nothing", 0, false, false, {}, 0},
        {"another entry: once, by code", 2, false, false, {{12, 2, false}}, 2},
        {"beyond the list: the first entry, twice", 5, false, false, {{10, 0, false}, {10, 0, false}}, 0},
        {"negative: the first entry, twice", -1, false, false, {{10, 0, false}, {10, 0, false}}, 0},
        {"beyond, ignoring: kept as assigned", 5, true, false, {}, 5},
        {"beyond, hidden: kept as assigned", 5, false, true, {}, 5},
    };
    for (const Case &c : cases) {
        Fixture f;
        f.view->setIgnoreOverRangeResponse(c.ignoreOverRange);
        if (c.hidden) f.view->hide();
        f.view->setSelectedIndex(c.assign);
        EXPECT_EQ(f.calls, c.expected) << c.name;
        EXPECT_EQ(f.view->selectedIndex(), c.finalIndex) << c.name;
        if (c.finalIndex >= 0 && c.finalIndex < 3) {
            EXPECT_EQ(f.checkedRow(), c.finalIndex) << c.name;
            EXPECT_EQ(f.shown(), QString(QChar(u'A' + c.finalIndex))) << c.name;
        }
    }
}

TEST(TitledPopupMenuView, AUsersPickIsReportedByCodeThenByTheUser) {
    Fixture f;
    f.view->popupMenu()->actions().at(2)->trigger();
    EXPECT_EQ(f.calls, (std::vector<Call>{{12, 2, false}, {12, 2, true}}));
    f.calls.clear();
    // The entry already selected: once, by the user.
    f.view->popupMenu()->actions().at(2)->trigger();
    EXPECT_EQ(f.calls, (std::vector<Call>{{12, 2, true}}));
    EXPECT_EQ(f.checkedRow(), 2);
    EXPECT_EQ(f.shown(), QStringLiteral("C"));
}

TEST(TitledPopupMenuView, AReleaseOnARowClosesTheMenuAndPicksIt) {
    Fixture f;
    QAction *action = f.view->popupMenu()->actions().at(1);
    QXMenuRowView *row = qx_menuRowView(action);
    ASSERT_NE(row, nullptr);
    const QPointF inside(2, 2);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, row->mapToGlobal(inside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(row, &release);
    EXPECT_EQ(f.calls, (std::vector<Call>{{11, 1, false}, {11, 1, true}}));
}

TEST(TitledPopupMenuView, SettingItems) {
    const auto moved = [] {
        return QList<QXTitledPopUpModel>{entry(QStringLiteral("X"), 20), entry(QStringLiteral("A"), 21),
                                         entry(QStringLiteral("B"), 22)};
    };
    const auto other = [] {
        return QList<QXTitledPopUpModel>{entry(QStringLiteral("X"), 30), entry(QStringLiteral("Y"), 31)};
    };
    struct Case {
        const char *name;
        int startIndex;
        QList<QXTitledPopUpModel> items;
        int index;
        bool keep;
        bool callBackWhenSetup;
        std::vector<Call> expected;
        int finalIndex;
    };
    const std::vector<Case> cases = {
        {"keep: the selected title moved", 1, moved(), 0, true, true, {{22, 2, false}}, 2},
        {"keep: the selected title at its place",
         1,
         {entry(QStringLiteral("X"), 40), entry(QStringLiteral("B"), 41), entry(QStringLiteral("Z"), 42)},
         2,
         true,
         true,
         {},
         1},
        {"keep: the selected title gone, from the first", 0, other(), 1, true, true, {{30, 0, false}}, 0},
        {"keep: the selected title gone, from another",
         2,
         other(),
         1,
         true,
         true,
         {{30, 0, false}, {30, 0, false}},
         0},
        {"keep: gone, no call back on setup", 0, other(), 1, true, false, {}, 0},
        {"index inside the list", 0, other(), 1, false, true, {{31, 1, false}}, 1},
        {"index at the length: first entry", 0, other(), 2, false, true, {{30, 0, false}}, 0},
        {"negative index: first entry", 0, other(), -1, false, true, {{30, 0, false}}, 0},
    };
    for (const Case &c : cases) {
        Fixture f;
        f.view->setSelectedIndex(c.startIndex);
        f.view->setIsCallBackWhenSetupItems(c.callBackWhenSetup);
        f.calls.clear();
        f.view->setItems(c.items, c.index, c.keep);
        EXPECT_EQ(f.calls, c.expected) << c.name;
        EXPECT_EQ(f.view->selectedIndex(), c.finalIndex) << c.name;
        EXPECT_EQ(f.view->popupMenu()->actions().size(), c.items.size()) << c.name;
        EXPECT_EQ(f.checkedRow(), c.finalIndex) << c.name;
        EXPECT_EQ(f.shown(), c.items.at(c.finalIndex).selectedTitle) << c.name;
    }
}

TEST(TitledPopupMenuView, AnEqualListChangesNothing) {
    Fixture f;
    f.view->setSelectedIndex(1);
    f.calls.clear();
    // Same titles and subtitles; other selected titles and contents; another index.
    QList<QXTitledPopUpModel> same = {entry(QStringLiteral("A"), 1, std::nullopt, QStringLiteral("a")),
                                      entry(QStringLiteral("B"), 2), entry(QStringLiteral("C"), 3)};
    f.view->setItems(same, 2, false);
    EXPECT_TRUE(f.calls.empty());
    EXPECT_EQ(f.view->selectedIndex(), 1);
    EXPECT_EQ(f.view->datas().at(0).content, QVariant(10));
    // A different subtitle is a different list.
    same[0].m_subTitle = QStringLiteral("sub");
    f.view->setItems(same, 2, false);
    EXPECT_EQ(f.view->selectedIndex(), 2);
}

TEST(TitledPopupMenuView, SelectionByValueUsesTheExactType) {
    Fixture f({entry(QStringLiteral("text one"), QStringLiteral("1")), entry(QStringLiteral("number one"), 1),
               entry(QStringLiteral("none"))});
    f.view->selectItemMatching(1);
    EXPECT_EQ(f.view->selectedIndex(), 1);
    EXPECT_EQ(f.view->selectedValue<int>(), 1);
    EXPECT_EQ(f.view->selectedValue<QString>(), std::nullopt);
    f.view->selectItemMatching(QStringLiteral("1"));
    EXPECT_EQ(f.view->selectedIndex(), 0);
    EXPECT_EQ(f.view->selectedValue<QString>(), QStringLiteral("1"));
    f.calls.clear();
    f.view->selectItemMatching(2);
    f.view->selectItemMatching(1.0);
    EXPECT_TRUE(f.calls.empty());
    EXPECT_EQ(f.view->selectedIndex(), 0);
    f.view->setSelectedIndex(2);
    EXPECT_EQ(f.view->selectedValue<int>(), std::nullopt);
}

TEST(TitledPopupMenuView, UpdatingAnItemOutsideTheListIsIgnored) {
    Fixture f;
    f.view->updateItem(3, entry(QStringLiteral("Z")));
    f.view->updateItem(-1, entry(QStringLiteral("Z")));
    EXPECT_EQ(f.view->datas(), threeEntries());
    f.view->updateItem(0, entry(QStringLiteral("Z")));
    EXPECT_EQ(f.view->datas().at(0).title(), QStringLiteral("Z"));
    EXPECT_EQ(f.shown(), QStringLiteral("Z"));
    EXPECT_TRUE(f.calls.empty());
}

TEST(TitledPopupMenuView, TwoLineRowsKeepTheSecondLineToItself) {
    QXTitledPopUpModel sized = entry(QStringLiteral("Day (day)"), QVariant(), QStringLiteral("day"));
    sized.m_titleFontSize = 13;
    sized.m_subtitleFontSize = 10;
    Fixture f({sized, entry(QStringLiteral("Plain"), QVariant(), QStringLiteral(""))});
    const auto *first = static_cast<QXTwoLineMenuItem *>(f.view->menuItem(0))->row();
    // The title holds the subtitle's text; its look stays the title's.
    EXPECT_TRUE(first->hasSecondLine());
    EXPECT_EQ(first->titleLabel()->text(), QStringLiteral("Day (day)"));
    EXPECT_EQ(first->titleLabel()->font().pixelSize(), 13);
    EXPECT_EQ(first->subtitleLabel()->text(), QStringLiteral("day"));
    EXPECT_EQ(first->subtitleLabel()->font().pixelSize(), 10);
    const auto *second = static_cast<QXTwoLineMenuItem *>(f.view->menuItem(1))->row();
    EXPECT_FALSE(second->hasSecondLine());
    EXPECT_TRUE(second->subtitleLabel()->isHidden());
    EXPECT_EQ(f.view->menuItem(2), nullptr);
}

TEST(TitledPopupMenuView, TheMenuDoesNotReopenRightAfterClosing) {
    qx::ManualClock clock;
    qx::ScopedClock scoped(clock);
    Fixture f;
    f.view->resize(300, 24);
    f.view->show();
    ASSERT_TRUE(qx::test::waitUntil([&] { return f.view->isVisible(); }));
    const QPoint inValue = f.view->contentView()->geometry().center();
    // A press on the value area reaches the control, which opens the menu.
    const QPointF local(f.view->contentView()->rect().center());
    QMouseEvent press(QEvent::MouseButtonPress, local, f.view->contentView()->mapToGlobal(local),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.view->contentView(), &press);
    ASSERT_TRUE(qx::test::waitUntil([&] { return f.view->popupMenu()->isVisible(); }));
    f.view->popupMenu()->hide();
    EXPECT_TRUE(f.view->isMouseDowned());
    f.view->popUpMenu(inValue);
    EXPECT_FALSE(f.view->popupMenu()->isVisible());
    clock.advanceMs(QXTitledPopupMenuView::reopenGuardMs);
    ASSERT_TRUE(qx::test::waitUntil([&] { return !f.view->isMouseDowned(); }));
    // Outside the value area, or disabled: no menu.
    f.view->popUpMenu(QPoint(1, 1));
    EXPECT_FALSE(f.view->popupMenu()->isVisible());
    f.view->setIsEnable(false);
    f.view->popUpMenu(inValue);
    EXPECT_FALSE(f.view->popupMenu()->isVisible());
    f.view->setIsEnable(true);
    f.view->popUpMenu(inValue);
    EXPECT_TRUE(qx::test::waitUntil([&] { return f.view->popupMenu()->isVisible(); }));
    f.view->popupMenu()->hide();
}

TEST(TitledPopupMenuView, ADisabledControlTakesNoHover) {
    Fixture f;
    f.view->setIsEnable(false);
    EXPECT_FALSE(f.view->tracksContentArea());
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(f.view->contentView(), &enter);
    EXPECT_FALSE(f.view->showsHoverAppearance());
    f.view->setIsEnable(true);
    QApplication::sendEvent(f.view->contentView(), &enter);
    EXPECT_TRUE(f.view->showsHoverAppearance());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.view->contentView(), &leave);
    EXPECT_FALSE(f.view->showsHoverAppearance());
}

TEST(TitledPopupMenuView, TextsOfTheValueArea) {
    Fixture f(QList<QXTitledPopUpModel>{});
    EXPECT_EQ(f.view->popupMenu()->actions().size(), 0);
    f.view->setStringValue(std::nullopt);
    EXPECT_EQ(f.shown(), QStringLiteral("--"));
    f.view->setStringValue(QStringLiteral("Limit"));
    EXPECT_EQ(f.shown(), QStringLiteral("Limit"));
    f.view->setTipString(QStringLiteral(""));
    EXPECT_TRUE(f.view->tipLabel()->isHidden());
    f.view->setTipString(QStringLiteral("What it means"));
    EXPECT_FALSE(f.view->tipLabel()->isHidden());
    EXPECT_EQ(f.view->tipLabel()->toolTip(), QStringLiteral("What it means"));
}

TEST(TitledPopupMenuView, TheValidityMenu) {
    std::unique_ptr<QXTitledPopupMenuView> view(QXTitledPopupMenuView::makeValidityMenu());
    ASSERT_EQ(view->datas().size(), 2);
    EXPECT_EQ(view->datas().at(0).content, QVariant::fromValue(QXOrderTimeInForceDAY));
    EXPECT_EQ(view->datas().at(1).content, QVariant::fromValue(QXOrderTimeInForceGTC));
    for (const QXTitledPopUpModel &e : view->datas()) {
        EXPECT_FALSE(e.title().isEmpty());
        ASSERT_TRUE(e.subTitle().has_value());
        EXPECT_FALSE(e.subTitle()->isEmpty());
        EXPECT_EQ(e.selectedTitle, e.title());
    }
    view->selectItemMatching(QXOrderTimeInForceGTC);
    EXPECT_EQ(view->selectedIndex(), 1);
    EXPECT_EQ(view->selectedValue<QXOrderTimeInForce>(), QXOrderTimeInForceGTC);
    EXPECT_FALSE(view->titleLabel()->text().isEmpty());
}

} // namespace QXTitledPopupMenuViewTest

namespace QXTitledPopupMenuViewTest {

TEST(TitledPopupMenuView, TheSessionMenuTakesItsEntriesFromTheHook) {
    const QList<QXOrderTimeOfTransaction> values = {QXOrderTimeOfTransactionPreRTHPost,
                                                    QXOrderTimeOfTransactionRTH};
    {
        // Until the tickets install their texts: the display names, in the given order.
        const QXHookOverride plain = QXTitledPopupMenuView::titledMenuSessionEntries().override({});
        std::unique_ptr<QXTitledPopupMenuView> view(
            QXTitledPopupMenuView::makeFilledTimeMenu(values, nullptr));
        ASSERT_EQ(view->datas().size(), 2);
        EXPECT_EQ(view->datas().at(0).title(), QXTradingSessionDisplayName(QXOrderTimeOfTransactionPreRTHPost,
                                                                           std::shared_ptr<QXSecurity>()));
        EXPECT_EQ(view->selectedValue<QXOrderTimeOfTransaction>(), QXOrderTimeOfTransactionPreRTHPost);
        view->selectItemMatching(QXOrderTimeOfTransactionRTH);
        EXPECT_EQ(view->selectedIndex(), 1);
        EXPECT_FALSE(view->titleLabel()->text().isEmpty());
    }
    const QXHookOverride texts = QXTitledPopupMenuView::titledMenuSessionEntries().override(
        [](const QList<QXOrderTimeOfTransaction> &given, const std::shared_ptr<QXSecurity> &) {
            QList<QXTitledPopUpModel> entries;
            for (const QXOrderTimeOfTransaction value : given)
                entries.append(QXTitledPopUpModel(QStringLiteral("long %1").arg(value),
                                                  QStringLiteral("short %1").arg(value),
                                                  QStringLiteral("hours %1").arg(value)));
            return entries;
        });
    std::unique_ptr<QXTitledPopupMenuView> view(QXTitledPopupMenuView::makeFilledTimeMenu(values, nullptr));
    EXPECT_EQ(view->valueLabel()->text(), QStringLiteral("short 2"));
}

} // namespace QXTitledPopupMenuViewTest

namespace QXTitledPopupMenuViewTest {

TEST(MenuRows, KeyboardMovesHighlightTheActiveRow) {
    QMenu menu;
    QList<QXMenuRowView *> rows;
    for (int i = 0; i < 3; ++i) {
        auto *row = new QXTwoLineMenuRowView(QStringLiteral("row %1").arg(i), std::nullopt, {});
        rows << row;
        menu.addAction(qx_menuRowAction(row, &menu));
    }
    menu.popup(QPoint(100, 100));
    ASSERT_TRUE(qx::test::waitUntil([&] { return menu.isVisible(); }));
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&menu, &down);
    QApplication::sendEvent(&menu, &down);
    EXPECT_FALSE(rows[0]->isHighlighted());
    EXPECT_TRUE(rows[1]->isHighlighted());
    EXPECT_FALSE(rows[2]->isHighlighted());
    menu.hide();
}

} // namespace QXTitledPopupMenuViewTest

namespace QXTitledPopupMenuViewTest {

TEST(TitledPopupMenuView, ACallbackMayReplaceTheItemsDuringAPick) {
    Fixture f;
    f.view->setOnSelectSingleItem([&f](const QVariant &, int, bool byUser) {
        if (byUser)
            f.view->setItems({entry(QStringLiteral("X"), 1), entry(QStringLiteral("Y"), 2)}, 1, false);
    });
    QPointer<QAction> picked = f.view->menuItem(2);
    picked->trigger();
    EXPECT_EQ(f.view->datas().size(), 2);
    EXPECT_EQ(f.view->selectedIndex(), 1);
    EXPECT_EQ(f.view->popupMenu()->actions().size(), 2);
    // The old item goes once control is back in the event loop.
    ASSERT_TRUE(qx::test::waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return picked.isNull();
    }));
}

} // namespace QXTitledPopupMenuViewTest
