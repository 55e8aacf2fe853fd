#include "terminal/app/shell/QXMainTabbarViewController.h"

#include "core/persistence/QXPersistence.h"
#include "core/persistence/QXUserDB.h"
#include "data/loop/QXLoop.h"
#include "diagnostics/rating/QXRateViewController.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "platform/notification_center.h"
#include "support/wait.h"
#include "terminal/quote/basics/QXQuoteOpenModel.h"
#include "ui/controls/QXSimpleButton.h"
#include "ui/popups/QXPopUpHUDWindowManager.h"
#include "ui/views/QXWindow.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

using Modules = QList<quint64>;

class MainTabbarTest : public ::testing::Test {
protected:
    void SetUp() override {
        QXLoop::setShared(&loop);
        QXPersistence &store = QXPersistence::sharedPersistence();
        store.registerWithUserIdentifier(QStringLiteral("10001"));
        store.removeObjectForKey(QXMainTabModel::mainTabsSortKey());
        store.removeObjectForKey(QXMainTabModel::mainTabsSelectedItemKey());
    }
    void TearDown() override {
        delete host;
        QXPersistence::sharedPersistence().unregisterUser();
        QXLoop::setShared(nullptr);
    }

    QXMainTabbarViewController::Environment environment() {
        QXMainTabbarViewController::Environment env;
        env.user = [this] { return user; };
        env.showQuant = [this] { return showQuant; };
        env.language = [this] { return language; };
        env.fetchUnreadCount = [this](std::function<void(std::optional<qint64>)> done) {
            ++fetches;
            pendingFetch = std::move(done);
        };
        env.unreadPollFrequency = [] { return 20.0; };
        env.showRefusal = [this](const QString &, const QString &, const QString &) { ++refusals; };
        return env;
    }

    // The bar shown in a window, or loaded without showing it.
    QXMainTabbarViewController *make(bool shown = true) {
        host = new QWidget;
        host->resize(200, 700);
        auto *layout = new QHBoxLayout(host);
        bar = new QXMainTabbarViewController(environment(), host);
        layout->addWidget(bar->view());
        if (shown) {
            host->show();
            EXPECT_TRUE(qx::test::waitUntil([this] { return bar->isViewHadAppeared(); }));
        }
        return bar;
    }

    Modules shownModules() const {
        Modules modules;
        for (QXMainTabbarItemView *item : bar->itemViews())
            modules.append(item->moduleName());
        return modules;
    }
    qx::Value stored(const QString &key) const {
        return QXPersistence::sharedPersistence().objectForKey(key);
    }

    qx::ManualClock clock;
    QXLoop loop{qx::mainExecutor(), clock};
    QXMainTabUser user;
    bool showQuant = true;
    QXLanguageType language = QXLanguageTypeSimplifiedChinese;
    int fetches = 0;
    int refusals = 0;
    std::function<void(std::optional<qint64>)> pendingFetch;
    QWidget *host = nullptr;
    QXMainTabbarViewController *bar = nullptr;
};

TEST_F(MainTabbarTest, TheSavedOrderAndSelectionComeBackAndDropsAreStored) {
    QXPersistence::sharedPersistence().setObjectForKey(QVariantList{5, 1, 2},
                                                       QXMainTabModel::mainTabsSortKey());
    QXPersistence::sharedPersistence().setObjectForKey(qint64(2), QXMainTabModel::mainTabsSelectedItemKey());
    make();
    EXPECT_EQ(shownModules(), (Modules{5, 1, 2, 3, 7, 8, 4, 6}));
    EXPECT_EQ(bar->currentSelectedModuleName(), 2u);
    EXPECT_TRUE(bar->itemViews().at(2)->isSelected());
    EXPECT_EQ(stored(QXMainTabModel::mainTabsSortKey()).toList(), (QVariantList{5, 1, 2, 3, 7, 8, 4, 6}));

    // Drag the third item (market) onto the first: taken, moved and stored at once.
    QXMainTabbarItemView *market = bar->itemViews().at(2);
    ASSERT_TRUE(bar->dragPayloadForIndex(2));
    EXPECT_TRUE(bar->acceptDrop(*bar->dragPayloadForIndex(2), 0, market));
    EXPECT_EQ(shownModules(), (Modules{2, 5, 1, 3, 7, 8, 4, 6}));
    EXPECT_EQ(stored(QXMainTabModel::mainTabsSortKey()).toList(), (QVariantList{2, 5, 1, 3, 7, 8, 4, 6}));
    EXPECT_TRUE(bar->itemViews().at(0)->isSelected()); // the selection moved with market
    EXPECT_EQ(bar->itemViews().at(0)->geometry().top(), 0);

    // Drops from outside the bar, or with a foreign payload, are refused and change nothing.
    QWidget stranger;
    EXPECT_FALSE(bar->acceptDrop(QXMainTabModel::encodeDragPayload({0}), 3, &stranger));
    EXPECT_FALSE(bar->acceptDrop(QXMainTabModel::encodeDragPayload({0}), 3, nullptr));
    EXPECT_FALSE(bar->acceptDrop(QByteArray("bplist00"), 3, market));
    EXPECT_FALSE(bar->acceptDrop(QXMainTabModel::encodeDragPayload({42}), 3, market));
    EXPECT_EQ(stored(QXMainTabModel::mainTabsSortKey()).toList(), (QVariantList{2, 5, 1, 3, 7, 8, 4, 6}));

    // A drop event that no drag of the bar started (another program, another view) is refused.
    QWidget *column = bar->itemViews().first()->parentWidget();
    QMimeData foreign;
    foreign.setData(QXMainTabModel::dragType(), QXMainTabModel::encodeDragPayload({0}));
    QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(column, &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 200), Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(column, &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(stored(QXMainTabModel::mainTabsSortKey()).toList(), (QVariantList{2, 5, 1, 3, 7, 8, 4, 6}));

    // A click stores the selected module.
    bar->selectItemAtIndex(3);
    EXPECT_EQ(stored(QXMainTabModel::mainTabsSelectedItemKey()).toLongLong(), 3);
}

TEST_F(MainTabbarTest, TheQuantPreferenceFollowsUnlessItsSwitchHidesIt) {
    make();
    EXPECT_EQ(shownModules(), (Modules{1, 2, 3, 7, 8, 4, 6, 5}));
    bar->switchToTabWithModuleName(QXMainModuleNameQuant);
    showQuant = false;
    bar->updateData();
    EXPECT_EQ(shownModules(), (Modules{1, 2, 3, 7, 8, 4, 6}));
    EXPECT_EQ(bar->currentSelectedModuleName(), 1u);
    EXPECT_EQ(stored(QXMainTabModel::mainTabsSelectedItemKey()).toLongLong(), 1);
    showQuant = true;
    bar->updateData();
    EXPECT_EQ(stored(QXMainTabModel::mainTabsSortKey()).toList(), (QVariantList{1, 2, 3, 7, 8, 4, 6, 5}));

    // Hidden by its switch: the preference changes nothing and nothing is stored.
    delete host;
    host = nullptr;
    QXPersistence::sharedPersistence().removeObjectForKey(QXMainTabModel::mainTabsSortKey());
    user.i18nItems.insert(QXMainTabModel::quantI18nKey(), true);
    make();
    bar->updateData();
    EXPECT_EQ(shownModules(), (Modules{1, 2, 3, 7, 8, 4, 6}));
    EXPECT_FALSE(stored(QXMainTabModel::mainTabsSortKey()).isValid());
}

TEST_F(MainTabbarTest, UnavailableAssetsAreRefusedOnClickAndIgnoredOnSwitches) {
    user.institutionLogin = true;
    user.category = QStringLiteral("STL");
    user.institutionHasValidData = false;
    make();
    bar->switchToTabWithModuleName(QXMainModuleNameMarket);
    const int assets = int(shownModules().indexOf(quint64(QXMainModuleNameAsset)));
    bar->selectItemAtIndex(assets);
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(bar->currentSelectedModuleName(), 1u);
    EXPECT_FALSE(bar->dragPayloadForIndex(assets));

    // A route or notification asking for assets is ignored (the page stays).
    bar->switchToTabWithModuleName(QXMainModuleNameNews);
    qx::NotificationCenter::defaultCenter().post(
        QXMainTabbarViewController::switchMainModulePageNotification(), qint64(QXMainModuleNameAsset));
    EXPECT_EQ(bar->currentSelectedModuleName(), 3u);
    EXPECT_EQ(refusals, 1);
}

TEST_F(MainTabbarTest, NotificationsNavigationAndBack) {
    make();
    auto post = [](const qx::Value &object) {
        qx::NotificationCenter::defaultCenter().post(
            QXMainTabbarViewController::switchMainModulePageNotification(), object);
    };
    post(qint64(2));
    EXPECT_EQ(bar->currentSelectedModuleName(), 2u);
    post(QStringLiteral("news")); // not a module number
    post(qint64(42));
    EXPECT_EQ(bar->currentSelectedModuleName(), 2u);
    bar->backToPreviewModule();
    EXPECT_EQ(bar->currentSelectedModuleName(), 1u);
    bar->backToPreviewModule();
    EXPECT_EQ(bar->currentSelectedModuleName(), 2u);
    bar->nextNavigationBar();
    EXPECT_EQ(bar->currentSelectedModuleName(), 3u);
    bar->switchToTabWithModuleName(QXMainModuleNameStock);
    bar->previewNavigationBar();
    EXPECT_EQ(bar->currentSelectedModuleName(), 1u);

    // Quote-open requests switch to the stock page unless they ask to stay.
    auto open = [](bool stay) {
        QXQuoteOpenModelPtr model =
            QXQuoteOpenModel::openWithSymbol(QStringLiteral("AAPL"), QStringLiteral("US"));
        model->setIsStockTabSwitchDisabled(stay);
        qx::NotificationCenter::defaultCenter().post(
            QXMainTabbarViewController::selectNewContractNotification(), QVariant::fromValue(model));
    };
    bar->switchToTabWithModuleName(QXMainModuleNameNews);
    open(true);
    EXPECT_EQ(bar->currentSelectedModuleName(), 3u);
    open(false);
    EXPECT_EQ(bar->currentSelectedModuleName(), 1u);
}

TEST_F(MainTabbarTest, TheActivityCentreOpensOnce) {
    make();
    bar->performAction(QXMainTabbarAction::activity);
    QWidget *first = qx_windowWithIdentifier(QXMainTabbarViewController::activityWindowIdentifier());
    ASSERT_TRUE(first);
    bar->performAction(QXMainTabbarAction::activity);
    EXPECT_EQ(qx_windowWithIdentifier(QXMainTabbarViewController::activityWindowIdentifier()), first);
    EXPECT_GE(first->minimumWidth(), 450);
    first->close();
}

TEST_F(MainTabbarTest, BarAndItemWidthsByLanguage) {
    const QList<std::pair<QXLanguageType, int>> cases{{QXLanguageTypeSimplifiedChinese, 50},
                                                      {QXLanguageTypeTraditionalChinese, 50},
                                                      {QXLanguageTypeEnglish, 70}};
    for (const auto &[lang, width] : cases) {
        language = lang;
        make(false);
        EXPECT_EQ(bar->view()->width(), width);
        EXPECT_EQ(bar->itemViews().first()->size(), QSize(width, 60));
        delete host;
        host = nullptr;
    }
}

TEST_F(MainTabbarTest, TheRedDotPollsOnlyWhileShownAndFollowsTheCount) {
    make(false);
    EXPECT_EQ(fetches, 0); // registered at load, but the bar is not shown
    bar->loopUserMessageUnmarkAction();
    EXPECT_EQ(fetches, 0);
    EXPECT_TRUE(bar->actionView()->redDot()); // the dot shows until the first answer

    host->show();
    ASSERT_TRUE(qx::test::waitUntil([this] { return bar->isViewHadAppeared(); }));
    EXPECT_EQ(fetches, 1); // one at once on appearing
    pendingFetch(0);
    EXPECT_FALSE(bar->actionView()->redDot());
    bar->loopUserMessageUnmarkAction();
    pendingFetch(std::nullopt); // a failure leaves the dot as it is
    EXPECT_FALSE(bar->actionView()->redDot());
    bar->loopUserMessageUnmarkAction();
    pendingFetch(3);
    EXPECT_TRUE(bar->actionView()->redDot());

    // The loop's ticks poll too, and not after the bar is hidden.
    const int before = fetches;
    clock.advance(std::chrono::seconds(20));
    ASSERT_TRUE(qx::test::waitUntil([&] { return fetches == before + 1; }));
    host->hide();
    clock.advance(std::chrono::seconds(20));
    QApplication::processEvents();
    EXPECT_EQ(fetches, before + 1);
}

TEST_F(MainTabbarTest, ActionGridMoreMenuAssistantAndRatingPopover) {
    user.i18nItems.insert(QXMainTabbarActionRules::serviceI18nKey(), true);
    make();
    using A = QXMainTabbarAction;
    EXPECT_EQ(bar->actionView()->rows(), (QList<A>{A::quarnGpt, A::more, A::message, A::setting}));
    EXPECT_EQ(bar->actionView()->height(), 4 * 30);
    QXSimpleButton *gpt = bar->actionView()->button(A::quarnGpt);
    EXPECT_TRUE(gpt->isHidden());
    bar->setHasGptAuthorization(true);
    EXPECT_FALSE(gpt->isHidden());
    bar->setHasGptAuthorization(false);
    EXPECT_TRUE(gpt->isHidden());

    std::unique_ptr<QMenu> menu(bar->makeMoreMenu());
    QList<int> items;
    for (QAction *action : menu->actions())
        items.append(action->data().toInt());
    EXPECT_EQ(items, (QList<int>{int(A::activity), int(A::feedback), int(A::rate)}));

    // The rating popover opens once per due rating and closes through the shell's hook.
    QXRateViewController::setShouldShowRate(true);
    const QXHookOverride close =
        QXPopUpHUDWindowManager::closeRatePopover().override([this] { bar->closeRatePopover(); });
    bar->showRatePopover();
    ASSERT_TRUE(bar->ratePopover());
    EXPECT_TRUE(bar->ratePopover()->isVisible());
    EXPECT_FALSE(QXRateViewController::shouldShowRate());
    QXPopUpHUDWindowManager::closeRatePopover()();
    EXPECT_TRUE(qx::test::waitUntil([this] { return !bar->ratePopover(); }));
    bar->closeRatePopover(); // nothing open: nothing happens
}

TEST_F(MainTabbarTest, TheModuleTabControllerShowsWhatTheBarSelects) {
    QXPersistence::sharedPersistence().setObjectForKey(qint64(3), QXMainTabModel::mainTabsSelectedItemKey());
    QXUserDB::sharedInstance().removeAllRecent();
    make(false);
    auto *pages = new QXMainTabViewController(host);
    pages->view()->setParent(host);
    pages->view()->setGeometry(60, 0, 1000, 700);
    host->resize(1100, 700);
    bar->setMainTabViewController(pages);
    host->show();
    ASSERT_TRUE(qx::test::waitUntil([this] { return bar->isViewHadAppeared(); }));
    EXPECT_EQ(pages->currentSelectedModuleName(), 3u); // the stored module, restored by the pages
    EXPECT_EQ(bar->currentSelectedModuleName(), 3u);

    bar->switchToTabWithModuleName(QXMainModuleNameMarket);
    EXPECT_EQ(pages->currentSelectedModuleName(), 2u);
    bar->selectItemAtIndex(0);
    EXPECT_EQ(pages->currentSelectedModuleName(), 1u);

    // The quant page is shown when quant goes: the pages go to stock first.
    bar->switchToTabWithModuleName(QXMainModuleNameQuant);
    EXPECT_EQ(pages->currentSelectedModuleName(), 5u);
    showQuant = false;
    bar->updateData();
    EXPECT_EQ(pages->currentSelectedModuleName(), 1u);
    EXPECT_EQ(bar->currentSelectedModuleName(), 1u);
}

} // namespace
