#include "terminal/app/shell/QXMainTabViewController.h"

#include "core/models/QXStockModel.h"
#include "core/persistence/QXPersistence.h"
#include "core/persistence/QXUserDB.h"
#include "core/security/QXSecurity.h"
#include "diagnostics/analytics/QXTracking.h"
#include "platform/clock.h"
#include "platform/notification_center.h"
#include "support/wait.h"
#include "terminal/app/shell/QXMainModulePageRegistry.h"
#include "terminal/app/shell/QXMainTabRules.h"
#include "terminal/chart/toolbars/QXChartHeadBarView.h"
#include "terminal/quote/basics/QXQuoteOpenModel.h"
#include "ui/views/QXEmptyDataView.h"
#include "ui/views/QXWindow.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

using Params = QXRecentQuoteOpenParams;

QList<quint64> moduleTabsNumbers(const QList<QXMainModuleName> &modules) {
    QList<quint64> numbers;
    for (QXMainModuleName module : modules)
        numbers.append(module);
    return numbers;
}

// ---- rules -------------------------------------------------------------------------------------

TEST(QXMainTabRules, TheStoredModuleComesFirstAndUnknownValuesShowTheQuotePage) {
    struct Case {
        QVariant stored;
        quint64 shown;
        QList<quint64> order;
    };
    const QList<Case> cases{
        {QVariant(), 1, {1, 2, 3, 7, 8, 4, 5, 6}},
        {QVariant(qint64(6)), 6, {6, 1, 2, 3, 7, 8, 4, 5}},
        {QVariant(qint64(8)), 8, {8, 1, 2, 3, 7, 4, 5, 6}},
        {QVariant(qint64(1)), 1, {1, 2, 3, 7, 8, 4, 5, 6}},
        // Nothing a page carries: the quote page, which is what shows.
        {QVariant(qint64(0)), 1, {1, 2, 3, 7, 8, 4, 5, 6}},
        {QVariant(qint64(42)), 1, {1, 2, 3, 7, 8, 4, 5, 6}},
        {QVariant(QStringLiteral("stock")), 1, {1, 2, 3, 7, 8, 4, 5, 6}},
    };
    for (const Case &c : cases) {
        const QXMainModuleName shown = QXMainTabRules::startupModule(c.stored);
        EXPECT_EQ(quint64(shown), c.shown) << c.stored.toString().toStdString();
        EXPECT_EQ(moduleTabsNumbers(QXMainTabRules::tabOrder(shown)), c.order)
            << c.stored.toString().toStdString();
    }
}

TEST(QXMainTabRules, TheStartUpQuoteIsTheFirstRecentSecurityWithQuotesElseTheDefault) {
    const Params fallback{QStringLiteral("AAPL"), QStringLiteral("US"), QStringLiteral("STK")};
    const Params tencent{QStringLiteral("00700"), QStringLiteral("HK"), QStringLiteral("STK")};
    const Params fund{QStringLiteral("F1"), QStringLiteral("US"), QStringLiteral("FUND")};
    EXPECT_EQ(QXMainTabRules::startupQuote(std::nullopt), fallback);
    EXPECT_EQ(QXMainTabRules::startupQuote(QList<Params>{}), fallback);
    EXPECT_EQ(QXMainTabRules::startupQuote(QList<Params>{tencent, fund}), tencent);
    // Only the first counts: a recent fund gives the default, not the next one.
    EXPECT_EQ(QXMainTabRules::startupQuote(QList<Params>{fund, tencent}), fallback);
    // The default must itself pass the quotes check, or the first start shows the unsupported alert.
    EXPECT_FALSE(qx_isUnsupportQuoteOfMarket(fallback.market, fallback.secType));
    EXPECT_TRUE(qx_isUnsupportQuoteOfMarket(QStringLiteral("US"), QString()));
}

TEST(QXMainTabRules, SavedWorkspaceFramesComeBackOnTheirScreenOrInsideTheMainScreen) {
    // Bottom-left coordinates: a 1440 x 900 main screen with a 25-point bar at its top.
    const QXScreenFrames main{QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 875)};
    const QXScreenFrames right{QRectF(1440, 0, 2560, 1440), QRectF(1440, 0, 2560, 1415)};
    const auto record = [](double x, double y, double w, double h, double sw, double sh, bool full) {
        QXSavedWindowFrame frame;
        frame.x = x, frame.y = y, frame.width = w, frame.height = h;
        frame.screenWidth = sw, frame.screenHeight = sh, frame.isFullScreen = full;
        return frame;
    };
    struct Case {
        const char *name;
        QXSavedWindowFrame saved;
        QList<QXScreenFrames> screens;
        std::optional<QRectF> expected;
    };
    QXSavedWindowFrame incomplete = record(10, 10, 100, 100, 1440, 900, false);
    incomplete.isFullScreen.reset();
    const QList<Case> cases{
        {"incomplete record is centred", incomplete, {main}, std::nullopt},
        {"same screen keeps the frame",
         record(100, 50, 800, 600, 1440, 900, false),
         {main},
         QRectF(100, 50, 800, 600)},
        {"same screen full screen fills the visible frame",
         record(100, 50, 800, 600, 1440, 900, true),
         {main},
         main.visibleFrame},
        {"second screen of the saved size",
         record(1500, 100, 2000, 1200, 2560, 1440, false),
         {main, right},
         QRectF(1500, 100, 2000, 1200)},
        {"saved on a larger screen, origin outside: clamped at the frame's origin",
         record(1500, 100, 2000, 1200, 2560, 1440, false),
         {main},
         QRectF(0, 0, 1440, 875)},
        {"saved on a larger screen, origin inside: kept, size clamped",
         record(200, 100, 2000, 600, 2560, 1440, false),
         {main},
         QRectF(200, 100, 1440, 600)},
        {"full screen on another size ignores the flag",
         record(200, 100, 800, 600, 2560, 1440, true),
         {main},
         QRectF(200, 100, 800, 600)},
        {"the far edges belong to no screen",
         record(1440, 900, 300, 200, 1440, 900, false),
         {main},
         QRectF(0, 0, 300, 200)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXMainTabRules::restoredWindowFrame(c.saved, c.screens, main.visibleFrame), c.expected)
            << c.name;

    // Records read from the store: numbers or number texts, a missing value makes it incomplete.
    const QVariantMap stored{{"x", 1},           {"y", "2"},          {"width", 3.5},        {"height", 4},
                             {"screenWidth", 5}, {"screenHeight", 6}, {"isFullScreen", true}};
    const QXSavedWindowFrame read = QXSavedWindowFrame::fromValue(stored);
    EXPECT_TRUE(read.isComplete());
    EXPECT_EQ(read.y, 2.0);
    EXPECT_EQ(QXSavedWindowFrame::fromValue(read.toValue()).toValue(), read.toValue());
    QVariantMap broken = stored;
    broken.insert(QStringLiteral("width"), QStringLiteral("wide"));
    EXPECT_FALSE(QXSavedWindowFrame::fromValue(broken).isComplete());
    EXPECT_FALSE(QXSavedWindowFrame::fromValue(QVariant(QStringLiteral("x"))).isComplete());
}

// ---- the controller ----------------------------------------------------------------------------

class MainTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        QXPersistence &store = QXPersistence::sharedPersistence();
        store.registerWithUserIdentifier(QStringLiteral("10001"));
        for (const QString &key : {QXMainTabViewController::mainTabsSelectedItemKey(),
                                   QXMainTabViewController::favoriteIdentifier(),
                                   QXMainTabViewController::stockQuoteSideStorageIdentifer(),
                                   QXChartHeadBarView::fullScreenStorageIdentifier()})
            store.removeObjectForKey(key);
        QXUserDB::sharedInstance().removeAllRecent();
        QXTracking::setQuoteLogSender([this](const qx::ValueMap &record) { quoteLogs.append(record); });
    }
    void TearDown() override {
        QXTracking::setQuoteLogSender({});
        QXUserDB::sharedInstance().removeAllRecent();
        delete host;
        QXPersistence::sharedPersistence().unregisterUser();
    }

    // A controller shown in a window of 1200 x 800.
    QXMainTabViewController *make(QXMainTabViewController::Options options = {}) {
        host = new QWidget;
        auto *controller = new QXMainTabViewController(options, host);
        controller->setReloadStockNotesAction([this] { ++notesReloads; });
        QWidget *view = controller->view();
        view->setParent(host);
        view->setGeometry(0, 0, 1200, 800);
        host->resize(1200, 800);
        host->show();
        QCoreApplication::processEvents();
        return controller;
    }
    QStringList quoteViews() const {
        QStringList views;
        for (const qx::ValueMap &record : quoteLogs)
            if (record.value(QStringLiteral("type")) == QStringLiteral("event-quote-view"))
                views.append(record.value(QStringLiteral("arriveFrom")).toString() + QLatin1Char(' ') +
                             record.value(QStringLiteral("symbol")).toString());
        return views;
    }
    static QList<quint64> pageModules(QXMainTabViewController *controller) {
        QList<quint64> modules;
        for (qint64 i = 0; i < controller->tabView()->numberOfTabViewItems(); ++i)
            modules.append(qx_moduleName(controller->tabView()->tabViewItemAtIndex(i)));
        return modules;
    }

    QWidget *host = nullptr;
    QList<qx::ValueMap> quoteLogs;
    int notesReloads = 0;
};

TEST_F(MainTabTest, TheStoredModuleIsShownFirstAndUnregisteredModulesShowTheirNamedEmptyPage) {
    QXPersistence::sharedPersistence().setObjectForKey(qint64(6),
                                                       QXMainTabViewController::mainTabsSelectedItemKey());
    QXMainModulePageRegistry::shared().registerPage(QXMainModuleNameNews, [](QObject *parent) {
        auto *page = new QXViewController(parent);
        page->setObjectName(QStringLiteral("registered news"));
        return page;
    });
    QXMainTabViewController *controller = make();
    QXMainModulePageRegistry::shared().unregisterPage(QXMainModuleNameNews);

    EXPECT_EQ(pageModules(controller), (QList<quint64>{6, 1, 2, 3, 7, 8, 4, 5}));
    EXPECT_EQ(controller->currentSelectedModuleName(), 6u);
    EXPECT_EQ(controller->tabView()->currentIndex(), 0);
    EXPECT_EQ(controller->viewControllerOfModuleName(QXMainModuleNameNews)->objectName(), "registered news");
    EXPECT_EQ(controller->viewControllerOfModuleName(QXMainModuleNameStock),
              controller->contractSplitViewController());
    EXPECT_EQ(controller->viewControllerOfModuleName(0), nullptr);
    EXPECT_EQ(controller->viewControllerOfModuleName(9), nullptr);
    // The workspace has not come: its page says so under its own name.
    auto *empty = controller->componentViewController()->view()->findChild<QXEmptyDataView *>();
    if (!empty) empty = qobject_cast<QXEmptyDataView *>(controller->componentViewController()->view());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->tipsLabel()->text(), QXMainModulePageRegistry::unavailableText(
                                              QXMainModulePageRegistry::pageName(QXMainModuleNameComponent)));
    EXPECT_FALSE(QXMainModulePageRegistry::pageName(QXMainModuleNameComponent).isEmpty());
}

TEST_F(MainTabTest, SelectingAModuleSwitchesOnTheNextTurnAndTheShownModuleDoesNothing) {
    QXMainTabViewController *controller = make();
    EXPECT_EQ(pageModules(controller).first(), 1u);
    QXQuotesInfoViewController *side = controller->quotesInfoSideViewController();
    const qint64 sideUpdates = side->advanceOrderInfoUpdates();

    controller->setCurrentSelectedModuleName(QXMainModuleNameStock);
    controller->setCurrentSelectedModuleName(77);
    QCoreApplication::processEvents();
    EXPECT_EQ(notesReloads, 0);
    EXPECT_EQ(side->advanceOrderInfoUpdates(), sideUpdates);
    EXPECT_EQ(controller->currentSelectedModuleName(), 1u);

    controller->setCurrentSelectedModuleName(QXMainModuleNameMarket);
    EXPECT_EQ(controller->currentSelectedModuleName(), 2u);
    EXPECT_EQ(controller->tabView()->currentIndex(), 0);
    EXPECT_TRUE(qx::test::waitUntil([&] { return controller->tabView()->currentIndex() == 1; }));
    EXPECT_EQ(notesReloads, 1);
    EXPECT_EQ(side->advanceOrderInfoUpdates(), sideUpdates);

    controller->setCurrentSelectedModuleName(QXMainModuleNameStock);
    EXPECT_TRUE(qx::test::waitUntil([&] { return controller->tabView()->currentIndex() == 0; }));
    EXPECT_EQ(notesReloads, 2);
    EXPECT_EQ(side->advanceOrderInfoUpdates(), sideUpdates + 1);
}

TEST_F(MainTabTest, TheStartUpOpeningIsNotRecordedAsTheUsersViewWhileLaterOpeningsAre) {
    QXMainTabViewController *controller = make();
    ASSERT_TRUE(controller->quoteMainViewController()->openModel());
    EXPECT_EQ(controller->quoteMainViewController()->openModel()->symbol(), "AAPL");
    EXPECT_EQ(controller->quoteMainViewController()->openModel()->secType(), "STK");
    EXPECT_EQ(controller->quotesInfoSideViewController()->openModel(),
              controller->quoteMainViewController()->openModel());
    EXPECT_TRUE(quoteViews().isEmpty());

    const QXQuoteOpenModelPtr tencent = QXQuoteOpenModel::openWithSymbol(
        QStringLiteral("00700"), QStringLiteral("HK"), QStringLiteral("STK"));
    controller->compileQuotesInfoNotification(tencent);
    const QXQuoteOpenModelPtr apple =
        QXQuoteOpenModel::openWithSymbol(QStringLiteral("AAPL"), QStringLiteral("US"), QStringLiteral("STK"));
    apple->setTrackingArriveFrom(QStringLiteral("个股-自选"));
    controller->compileQuotesInfoNotification(apple);
    controller->compileQuotesInfoNotification(tencent, false);
    EXPECT_EQ(quoteViews(), (QStringList{QStringLiteral("未知 ") + tencent->uniqueSymbol(),
                                         QStringLiteral("个股-自选 ") + apple->uniqueSymbol()}));
    EXPECT_EQ(controller->quoteMainViewController()->openModel(), tencent);
    EXPECT_EQ(controller->latestRelateSymbol(), tencent->uniqueSymbol());

    // The next start opens the security viewed last.
    const auto recent = QXUserDB::sharedInstance().cachedRecentWatchList();
    ASSERT_TRUE(recent && !recent->isEmpty());
    EXPECT_EQ(QXMainTabRules::startupQuote(recent).symbol, "00700");
}

TEST_F(MainTabTest, AnUnsupportedSecurityShowsOneAlertAndChangesNothing) {
    QXMainTabViewController *controller = make();
    const QXQuoteOpenModelPtr shown = controller->quoteMainViewController()->openModel();
    const QXQuoteOpenModelPtr fund =
        QXQuoteOpenModel::openWithSymbol(QStringLiteral("F1"), QStringLiteral("US"), QStringLiteral("FUND"));
    controller->compileQuotesInfoNotification(fund);
    controller->compileQuotesInfoNotification(fund);
    controller->compileQuotesInfoNotification(nullptr);
    EXPECT_EQ(controller->quoteMainViewController()->openModel(), shown);
    EXPECT_EQ(controller->quotesInfoSideViewController()->openModel(), shown);
    EXPECT_TRUE(quoteViews().isEmpty());
    const QString identifier = QXMainTabViewController::quoteUnsupportAlertWindowIdentifier();
    ASSERT_TRUE(qx::test::waitUntil([&] { return qx_windowWithIdentifier(identifier) != nullptr; }));
    int open = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && qx_windowIdentifier(window) == identifier) ++open;
    EXPECT_EQ(open, 1);
    QPointer<QWidget> alert = qx_windowWithIdentifier(identifier);
    alert->close();
    EXPECT_TRUE(qx::test::waitUntil([&] { return alert.isNull() || !alert->isVisible(); }));
}

TEST_F(MainTabTest, QuickSidebarSelectionsPostOnceWithTheLastAfterTenMilliseconds) {
    qx::ManualClock clock;
    qx::ScopedClock scope{clock};
    QXMainTabViewController *controller = make();
    QList<QXQuoteOpenModelPtr> posted;
    const auto token = qx::NotificationCenter::defaultCenter().observe(
        QXMainTabViewController::selectNewContractNotification(),
        [&](const qx::Notification &n) { posted.append(n.objectAs<QXQuoteOpenModelPtr>()); });

    QObject recentList;
    controller->watchListViewController(controller->sidebarStockPage()->watchListViewController(),
                                        QXSecurity::securityWithStock(QXStockModel::stockWithSTKSymbol(
                                            QStringLiteral("AAPL"), QStringLiteral("US"))));
    clock.advanceMs(5);
    QCoreApplication::processEvents();
    controller->watchListViewController(
        &recentList, QXSecurity::securityWithStock(
                         QXStockModel::stockWithSTKSymbol(QStringLiteral("00700"), QStringLiteral("HK"))));
    clock.advanceMs(9);
    QCoreApplication::processEvents();
    EXPECT_TRUE(posted.isEmpty());
    clock.advanceMs(1);
    ASSERT_TRUE(qx::test::waitUntil([&] { return !posted.isEmpty(); }));
    clock.advanceMs(50);
    QCoreApplication::processEvents();
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.first()->symbol(), "00700");
    EXPECT_EQ(posted.first()->trackingArriveFrom(), QStringLiteral("个股-最近浏览"));
    EXPECT_EQ(controller->delayOpenModel(), nullptr);

    controller->watchListViewController(controller->sidebarStockPage()->watchListViewController(),
                                        QXSecurity::securityWithStock(QXStockModel::stockWithSTKSymbol(
                                            QStringLiteral("AAPL"), QStringLiteral("US"))));
    clock.advanceMs(10);
    ASSERT_TRUE(qx::test::waitUntil([&] { return posted.size() == 2; }));
    EXPECT_EQ(posted.last()->trackingArriveFrom(), QStringLiteral("个股-自选"));
    // Nothing pending: nothing posted.
    controller->performPostOpenModel();
    EXPECT_EQ(posted.size(), 2);
    qx::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(MainTabTest, ZoomingTheChartAndBackRestoresTheColumnsTheUserLeft) {
    QXMainTabViewController *controller = make();
    QXQuoteMainViewController *quote = controller->quoteMainViewController();
    // The user hides the side panel with the quote page's right button.
    quote->hideRightModuleButton()->click();
    ASSERT_TRUE(controller->quoteInfoSideItem()->isCollapsed());
    EXPECT_TRUE(QXPersistence::sharedPersistence().boolForKey(
        QXMainTabViewController::stockQuoteSideStorageIdentifer()));
    EXPECT_TRUE(controller->quoteInfoSideVisiable());

    qx::NotificationCenter::defaultCenter().post(QXMainTabViewController::zoomMainChartNotification(), true);
    EXPECT_TRUE(controller->favoriteItem()->isCollapsed());
    EXPECT_TRUE(controller->quoteInfoSideItem()->isCollapsed());
    EXPECT_TRUE(controller->stockBottomItem()->isCollapsed());
    EXPECT_EQ(controller->contractSplitViewController()->splitView()->qx_dividerThickness(), 0);
    EXPECT_EQ(controller->stockSplitViewController()->splitView()->qx_dividerThickness(), 0);
    EXPECT_TRUE(controller->contractSplitViewController()->disableDividerCursor());
    EXPECT_TRUE(quote->hideRightModuleButton()->isHidden());

    qx::NotificationCenter::defaultCenter().post(QXMainTabViewController::zoomMainChartNotification(), false);
    EXPECT_FALSE(controller->favoriteItem()->isCollapsed());
    EXPECT_TRUE(controller->quoteInfoSideItem()->isCollapsed());
    EXPECT_FALSE(controller->stockBottomItem()->isCollapsed());
    EXPECT_EQ(controller->contractSplitViewController()->splitView()->qx_dividerThickness(), 2);
    EXPECT_FALSE(controller->contractSplitViewController()->disableDividerCursor());
    EXPECT_TRUE(quote->hideLeftModuleButton()->isHidden());

    // A side-open request updates the hidden panel without expanding it; asking for the panel does.
    const QXQuoteOpenModelPtr tencent = QXQuoteOpenModel::openWithSymbol(
        QStringLiteral("00700"), QStringLiteral("HK"), QStringLiteral("STK"));
    controller->compileQuotesInfoSideNotification(tencent);
    EXPECT_EQ(controller->quotesInfoSideViewController()->openModel(), tencent);
    EXPECT_NE(quote->openModel(), tencent);
    EXPECT_TRUE(controller->quoteInfoSideItem()->isCollapsed());
    controller->setQuoteInfoSideVisiable(true);
    EXPECT_FALSE(controller->quoteInfoSideItem()->isCollapsed());
    EXPECT_EQ(quote->hideRightModuleButton()->state(), 0);
}

TEST_F(MainTabTest, StoredColumnStatesComeBackAndTheSidebarButtonsStoreTheirChoice) {
    QXPersistence &store = QXPersistence::sharedPersistence();
    store.setBoolValueForKey(true, QXMainTabViewController::favoriteIdentifier());
    store.setBoolValueForKey(true, QXChartHeadBarView::fullScreenStorageIdentifier());
    QXMainTabViewController *controller = make();
    EXPECT_TRUE(controller->contractCollapsed());
    EXPECT_TRUE(controller->favoriteItem()->isCollapsed());

    // Asking for the sidebar leaves the zoom first (the chart posts that it zoomed back).
    controller->setQuoteASideVisiable(true);
    EXPECT_FALSE(controller->contractCollapsed());
    EXPECT_FALSE(store.boolForKey(QXChartHeadBarView::fullScreenStorageIdentifier()));
    EXPECT_FALSE(controller->favoriteItem()->isCollapsed());
    // Not stored: the next start still hides it.
    EXPECT_TRUE(store.boolForKey(QXMainTabViewController::favoriteIdentifier()));

    controller->sidebarStockPage()->hideButton()->click();
    EXPECT_TRUE(controller->favoriteItem()->isCollapsed());
    EXPECT_FALSE(controller->quoteMainViewController()->hideLeftModuleButton()->isHidden());
    controller->quoteMainViewController()->hideLeftModuleButton()->click();
    EXPECT_FALSE(controller->favoriteItem()->isCollapsed());
    EXPECT_FALSE(store.boolForKey(QXMainTabViewController::favoriteIdentifier()));

    controller->setBottomVisibile(false);
    EXPECT_FALSE(controller->bottomVisibile());
    controller->setBottomVisibile(false);
    EXPECT_FALSE(controller->bottomVisibile());
    controller->setBottomVisibile(true);
    EXPECT_TRUE(controller->bottomVisibile());
}

TEST_F(MainTabTest, ZoomingTheChartLeavesABottomAreaInItsOwnWindowAlone) {
    QXMainTabViewController *controller = make();
    QXStockBottomViewController *bottom = controller->stockBottomViewController();
    bottom->handlePopUpButtonEvent();
    ASSERT_TRUE(qx::test::waitUntil([&] { return bottom->isPopUp(); }));
    controller->setContractCollapsed(true);
    EXPECT_FALSE(bottom->view()->isHidden());
    controller->setContractCollapsed(false);
    EXPECT_FALSE(bottom->view()->isHidden());
    QPointer<QWidget> window = bottom->view()->window();
    window->close();
    EXPECT_TRUE(qx::test::waitUntil([&] { return !bottom->isPopUp(); }));
}

TEST_F(MainTabTest, AnInstitutionWithoutAValidRecordHasNoBottomRow) {
    QXMainTabViewController *controller = make({.bottomRow = false});
    EXPECT_EQ(controller->stockBottomItem(), nullptr);
    EXPECT_EQ(controller->stockSplitViewController()->splitView()->count(), 1);
    EXPECT_FALSE(controller->bottomVisibile());
    controller->setBottomVisibile(true);
    controller->setContractCollapsed(true);
    controller->setContractCollapsed(false);
    EXPECT_FALSE(controller->bottomVisibile());
}

TEST_F(MainTabTest, AWorkspaceWindowTakesItsSavedBottomLeftFrame) {
    QXMainTabViewController *controller = make();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QXPersistence &store = QXPersistence::sharedPersistence();
    const QString group = QXMainTabViewController::windowSizeGroupNameKey();
    // Saved 50 above the screen's bottom edge, on a screen of this size.
    store.setObjectForKeyInGroup(QVariantMap{{"x", 100},
                                             {"y", 50},
                                             {"width", 400},
                                             {"height", 300},
                                             {"screenWidth", screen.width()},
                                             {"screenHeight", screen.height()},
                                             {"isFullScreen", false}},
                                 QStringLiteral("moduletabs.same"), group);
    store.setObjectForKeyInGroup(QVariantMap{{"x", 100}, {"y", 50}, {"width", 400}, {"height", 300}},
                                 QStringLiteral("moduletabs.partial"), group);

    QWidget same;
    controller->adjustComponentWindow(&same, QStringLiteral("moduletabs.same"));
    EXPECT_EQ(same.geometry(), QRect(100, screen.height() - 50 - 300, 400, 300));
    EXPECT_TRUE(same.isVisible());

    QWidget partial;
    partial.resize(200, 100);
    controller->adjustComponentWindow(&partial, QStringLiteral("moduletabs.partial"));
    EXPECT_EQ(partial.geometry().center(), available.center());
    store.removeObjectForKeyInGroup(QStringLiteral("moduletabs.same"), group);
    store.removeObjectForKeyInGroup(QStringLiteral("moduletabs.partial"), group);
}

} // namespace
