// The institution account window as delegate of its tabs, lists and search field: choosing in
// selection and switching mode (order of callback, close and toast; a window gone before the
// answer), the all tab's sections in selection mode, filtering and the editor's key commands.
#include "terminal/account/analysis/QXInstitutionAccountViewController.h"

#include "core/utilities/QXLanguageUtil.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QPointer>

#include <thread>

#include <gtest/gtest.h>

namespace singles_institution_window_test {

struct FakeContainer final : QXInstitutionAccountContainer {
    std::optional<QList<QXInstitutionWrapModelType>> sections;
    QList<std::pair<QList<qint64>, QString>> filters;
    std::optional<QXInstitutionWrapModel> selected;
    QList<bool> moves;
    void filter(const QList<qint64> &abilities, const QString &text) override {
        filters.append({abilities, text});
    }
    std::optional<QXInstitutionWrapModel> curSelectModel() const override { return selected; }
    void moveSelection(bool down) override { moves.append(down); }
};

QXInstitutionWrapModel account(const char *id) {
    QXInstitutionWrapModel model;
    model.accountId = QString::fromUtf8(id);
    return model;
}

struct Window {
    QStringList events;
    std::function<void(const std::optional<qx::Error> &)> pendingSwitch;
    std::shared_ptr<FakeContainer> lastContainer;
    QPointer<QXInstitutionAccountViewController> view;

    Window(QList<QXInstitutionTabType> types, bool selection) {
        QXInstitutionAccountViewController::SelectCallBack select;
        if (selection)
            select = [this](const QXInstitutionWrapModel &m) {
                events << QStringLiteral("select ") + *m.accountId;
            };
        view = new QXInstitutionAccountViewController(std::move(types), select);
        view->containerFactory = [this](QXInstitutionTabType,
                                        const std::optional<QList<QXInstitutionWrapModelType>> &s) {
            lastContainer = std::make_shared<FakeContainer>();
            lastContainer->sections = s;
            return lastContainer;
        };
        view->switcher = [this](const QXInstitutionWrapModel &m,
                                std::function<void(const std::optional<qx::Error> &)> done) {
            events << QStringLiteral("switch ") + *m.accountId;
            pendingSwitch = std::move(done);
        };
        view->switchAccountCallBack = [this](const QXInstitutionWrapModel &m,
                                             const std::optional<qx::Error> &e) {
            events << QStringLiteral("switched ") + *m.accountId +
                          (e ? QStringLiteral(" failed") : QString());
        };
        view->closeWindow = [this] { events << QStringLiteral("close"); };
        view->showToast = [this](const QString &text) { events << QStringLiteral("toast ") + text; };
    }
    ~Window() { delete view.data(); }
};

TEST(QXInstitutionAccountWindow, SelectionModeHandsTheChoiceBackAndCloses) {
    Window w({QXInstitutionTabTypeAll}, true);
    EXPECT_FALSE(w.view->isSwitchMode());
    w.view->selectTab(QXInstitutionTabTypeAll);
    EXPECT_FALSE(w.view->controllerShowsCurrentAccount(*w.view->tabItems()[0].viewController));
    w.view->tabItems()[0].viewController->mousePressed(std::nullopt); // off the rows
    w.view->tabItems()[0].viewController->mousePressed(account("A1"));
    EXPECT_EQ(w.events, (QStringList{"select A1", "close"}));
}

TEST(QXInstitutionAccountWindow, SwitchingModeWaitsForTheAnswer) {
    const struct {
        bool fails;
        QStringList events;
    } rows[] = {
        {false, {"switch A1", "switched A1", "close"}},
        {true, {"switch A1", "switched A1 failed", "close", "toast"}},
    };
    for (const auto &row : rows) {
        Window w({QXInstitutionTabTypeAll, QXInstitutionTabTypeAccounts}, false);
        EXPECT_TRUE(w.view->isSwitchMode());
        w.view->chooseAccount(account("A1"));
        EXPECT_EQ(w.events, QStringList{"switch A1"}); // still open
        ASSERT_TRUE(w.pendingSwitch);
        std::optional<qx::Error> error;
        if (row.fails) error = qx::Error{QStringLiteral("test"), 1, QStringLiteral("gone"), {}};
        // The answer may come from another thread; the window acts on the main thread.
        std::thread([&] { w.pendingSwitch(error); }).join();
        ASSERT_TRUE(qx::test::waitUntil([&] { return w.events.size() == row.events.size(); }));
        QStringList expected = row.events;
        if (row.fails)
            expected.last() += QStringLiteral(" ") +
                               localizedString(QStringLiteral("desktop_comm_common_account_switch_failed"),
                                               "要切换的账户不存在，切换失败");
        EXPECT_EQ(w.events, expected);
    }
}

TEST(QXInstitutionAccountWindow, AnAnswerAfterTheWindowHasGoneDoesNothing) {
    Window w({QXInstitutionTabTypeAll}, false);
    w.view->chooseAccount(account("A1"));
    delete w.view.data();
    w.pendingSwitch(qx::Error{QStringLiteral("test"), 1, QString(), {}});
    QCoreApplication::processEvents();
    EXPECT_EQ(w.events, QStringList{"switch A1"});
}

TEST(QXInstitutionAccountWindow, SectionsOfTheAllTab) {
    using S = QList<QXInstitutionWrapModelType>;
    const struct {
        QList<QXInstitutionTabType> types;
        bool selection;
        QXInstitutionTabType tab;
        std::optional<S> expected;
    } rows[] = {
        {{QXInstitutionTabTypeAll, QXInstitutionTabTypeGroups, QXInstitutionTabTypeAccounts},
         true,
         QXInstitutionTabTypeAll,
         S{QXInstitutionWrapModelTypeGroups, QXInstitutionWrapModelTypeAccounts}},
        {{QXInstitutionTabTypeAll, QXInstitutionTabTypeAccounts},
         true,
         QXInstitutionTabTypeAll,
         S{QXInstitutionWrapModelTypeAccounts}},
        {{QXInstitutionTabTypeAll}, true, QXInstitutionTabTypeAll, S{}}, // no section, not the default
        {{QXInstitutionTabTypeAll, QXInstitutionTabTypeAccounts},
         true,
         QXInstitutionTabTypeAccounts,
         std::nullopt},
        {{QXInstitutionTabTypeGroups, QXInstitutionTabTypeAccounts},
         true,
         QXInstitutionTabTypeAll,
         std::nullopt},
        {{QXInstitutionTabTypeAll, QXInstitutionTabTypeAccounts},
         false,
         QXInstitutionTabTypeAll,
         std::nullopt},
    };
    for (const auto &row : rows) {
        Window w(row.types, row.selection);
        EXPECT_EQ(w.view->sectionTypes(row.tab), row.expected);
        w.view->selectTab(row.tab);
        EXPECT_EQ(w.lastContainer->sections, row.expected); // the list is made with them
    }
}

TEST(QXInstitutionAccountWindow, FilterAndKeyCommands) {
    Window w({QXInstitutionTabTypeAll}, true);
    // Without a list nothing is filtered, and the keys are still handled.
    EXPECT_TRUE(w.view->searchViewDoCommandBy(QStringLiteral("moveDown:")));
    EXPECT_TRUE(w.view->searchViewDoCommandBy(QStringLiteral("insertNewline:")));
    EXPECT_FALSE(w.view->searchViewDoCommandBy(QStringLiteral("moveLeft:")));

    w.view->searchView().text = QStringLiteral("fu");
    w.view->selectTab(QXInstitutionTabTypeAll);
    const auto container = w.lastContainer;
    w.view->searchView().chosenAbility = 3;
    w.view->searchView().text = QStringLiteral("fund");
    w.view->searchViewDidSelectAbility(99); // the field is read again, not the argument
    w.view->searchView().abilityPopUpHidden = true;
    w.view->searchViewTextDidChange(QStringLiteral("ignored"));
    ASSERT_EQ(container->filters.size(), 3);
    EXPECT_EQ(container->filters[0], (std::pair<QList<qint64>, QString>{{}, "fu"}));
    EXPECT_EQ(container->filters[1], (std::pair<QList<qint64>, QString>{{3}, "fund"}));
    EXPECT_EQ(container->filters[2], (std::pair<QList<qint64>, QString>{{}, "fund"}));

    EXPECT_TRUE(w.view->searchViewDoCommandBy(QStringLiteral("moveUp:")));
    EXPECT_TRUE(w.view->searchViewDoCommandBy(QStringLiteral("moveDown:")));
    EXPECT_EQ(container->moves, (QList<bool>{false, true}));
    EXPECT_TRUE(w.view->searchViewDoCommandBy(QStringLiteral("insertNewline:"))); // nothing highlighted
    EXPECT_TRUE(w.events.isEmpty());
    container->selected = account("G1");
    EXPECT_TRUE(
        w.view->searchViewDoCommandBy(QXInstitutionAccountViewController::commandForKey(Qt::Key_Return)));
    EXPECT_EQ(w.events, (QStringList{"select G1", "close"}));
}

} // namespace singles_institution_window_test
