#include "terminal/app/shell/QXStockBottomViewController.h"

#include "core/persistence/QXPersistence.h"
#include "platform/notification_center.h"
#include "support/wait.h"
#include "terminal/app/shell/QXPinAcccessoryViewController.h"
#include "terminal/app/shell/QXStockBottomPages.h"
#include "terminal/app/shell/QXStockBottomRules.h"
#include "ui/controls/QXPinButton.h"
#include "ui/views/QXWindow.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A list page as the positions and orders features will give it.
class BottomFakeList : public QXViewController, public QXStockBottomListPage {
public:
    explicit BottomFakeList(QObject *parent)
        : QXViewController(new QLabel(QStringLiteral("list")), parent) {}
    void openColumnSettingWindow() override { ++columnSettings; }
    void setAccountButtonHandler(std::function<void(bool)> handler) override { this->handler = std::move(handler); }
    void setAccountButtonState(int state) override { this->state = state; }
    int columnSettings = 0;
    int state = -1;
    std::function<void(bool)> handler;
};

class BottomFakeNotice : public QXViewController, public QXStockBottomNoticePage {
public:
    explicit BottomFakeNotice(QObject *parent)
        : QXViewController(new QLabel(QStringLiteral("notice")), parent) {}
    bool updateAccountState() override { return canTrade; }
    static inline bool canTrade = true;
};

const QList<QString> &bottomKeys() {
    static const QList<QString> keys{QXStockBottomRules::foldedKey(), QXStockBottomRules::pageHeightKey(),
                                     QXStockBottomRules::assetsHiddenKey(), QXStockBottomRules::pinnedKey()};
    return keys;
}

} // namespace

// ---- rules ---------------------------------------------------------------------------------------

TEST(QXStockBottomRules, DividerWindowSizeAndStoredHeights) {
    EXPECT_EQ(QXStockBottomRules::dividerPosition(800, 350, true), 448);
    EXPECT_EQ(QXStockBottomRules::dividerPosition(800, 350, false), 450);
    EXPECT_EQ(QXStockBottomRules::popUpWindowSize(QSize(1280, 800)), QSize(896, 560));
    EXPECT_EQ(QXStockBottomRules::popUpWindowSize(QSize(1001, 701)), QSize(701, 491));

    // The height is kept only while the lists show under the quote page.
    struct StoreCase {
        bool folded, popUp, stores;
    };
    for (const StoreCase &c : {StoreCase{false, false, true}, StoreCase{true, false, false},
                               StoreCase{false, true, false}, StoreCase{true, true, false}})
        EXPECT_EQ(QXStockBottomRules::mayStorePageHeight(c.folded, c.popUp), c.stores) << c.folded << c.popUp;

    struct HeightCase {
        double stored;
        int height;
    };
    for (const HeightCase &c : {HeightCase{420, 420}, HeightCase{420.6, 421}, HeightCase{30, 30},
                                HeightCase{0, 350}, HeightCase{-5, 350},
                                HeightCase{std::numeric_limits<double>::quiet_NaN(), 350},
                                HeightCase{std::numeric_limits<double>::infinity(), 350}})
        EXPECT_EQ(QXStockBottomRules::sanitizedPageHeight(c.stored), c.height) << c.stored;
    EXPECT_EQ(QXStockBottomRules::trackingTabName(0), QStringLiteral("PC-账户持仓模块-切换到持仓TAB"));
    EXPECT_EQ(QXStockBottomRules::trackingTabName(1), QStringLiteral("PC-账户持仓模块-切换到订单TAB"));
}

// ---- the controller ------------------------------------------------------------------------------

class BottomAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        QXPersistence &store = QXPersistence::sharedPersistence();
        store.registerWithUserIdentifier(QStringLiteral("10044"));
        for (const QString &key : bottomKeys())
            store.removeObjectForKey(key);
        QXStockBottomRules::resetPageHeightCache();
        QXStockBottomPages &pages = QXStockBottomPages::shared();
        pages.registerPage(QXStockBottomPage::positions, [](QObject *parent) { return new BottomFakeList(parent); });
        pages.registerPage(QXStockBottomPage::orders, [](QObject *parent) { return new BottomFakeList(parent); });
        BottomFakeNotice::canTrade = true;
    }
    void TearDown() override {
        QXStockBottomPages &pages = QXStockBottomPages::shared();
        for (QXStockBottomPage page : {QXStockBottomPage::positions, QXStockBottomPage::orders,
                                       QXStockBottomPage::accountNotice})
            pages.registerPage(page, {});
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != host && qx_windowIdentifier(window) == QXStockBottomRules::popUpWindowIdentifier())
                delete window;
        qx_setMainWindow(nullptr);
        delete host;
        QXStockBottomRules::resetPageHeightCache();
        QXPersistence::sharedPersistence().unregisterUser();
    }

    // The quote page over the bottom area in a main window of 1000 x 800.
    QXStockBottomViewController *make() {
        host = new QWidget;
        host->resize(1000, 800);
        split = new QXSplitViewController(host);
        QXSplitView *rows = split->splitView();
        rows->setOrientation(Qt::Vertical);
        rows->setChildrenCollapsible(false);
        rows->setParent(host);
        rows->setGeometry(0, 0, 1000, 800);
        auto *quote = new QXViewController(new QLabel(QStringLiteral("quote")), host);
        new QXSplitViewItem(quote->view(), rows);
        quote->view()->setMinimumHeight(400);
        bottom = new QXStockBottomViewController(host);
        QXSplitViewPopup::addSplitViewItem(split, bottom);
        bottom->setSplitViewController(split);
        rows->setStretchFactor(0, 1);
        rows->setStretchFactor(1, 0);
        qx_setMainWindow(host);
        host->show();
        appeared();
        return bottom;
    }
    void appeared() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    int bottomHeight() const { return split->splitView()->sizes().value(1); }
    BottomFakeList *list(int index) const {
        return dynamic_cast<BottomFakeList *>(index == 0 ? bottom->positionViewController()
                                                         : bottom->orderViewController());
    }
    QWidget *popUpWindow() const {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible() && qx_windowIdentifier(window) == QXStockBottomRules::popUpWindowIdentifier())
                return window;
        return nullptr;
    }
    static int storedHeight() {
        return int(QXPersistence::sharedPersistence().integerForKeyDefault(QXStockBottomRules::pageHeightKey(), -1));
    }

    QWidget *host = nullptr;
    QXSplitViewController *split = nullptr;
    QXStockBottomViewController *bottom = nullptr;
};

TEST_F(BottomAreaTest, AFirstStartShowsTheHeaderAndTheFirstUnfoldOpensAt350) {
    make();
    EXPECT_TRUE(bottom->tabViewHidden());
    EXPECT_EQ(bottom->view()->height(), QXStockBottomRules::headerHeight);
    EXPECT_EQ(bottom->hideBottomButton()->state(), 1);
    EXPECT_FALSE(bottom->containerTabView()->isVisible());
    EXPECT_TRUE(QXPersistence::sharedPersistence().boolForKeyDefault(QXStockBottomRules::foldedKey(), false));

    bottom->foldAndUnFoldBottom();
    appeared();
    EXPECT_FALSE(bottom->tabViewHidden());
    EXPECT_EQ(bottom->hideBottomButton()->state(), 0);
    EXPECT_TRUE(bottom->containerTabView()->isVisible());
    EXPECT_EQ(bottomHeight(), 350);
    EXPECT_FALSE(QXPersistence::sharedPersistence().boolForKeyDefault(QXStockBottomRules::foldedKey(), true));

    // The spacing button folds too; the header stays.
    bottom->spacingButton()->click();
    appeared();
    EXPECT_TRUE(bottom->tabViewHidden());
    EXPECT_EQ(bottom->view()->height(), QXStockBottomRules::headerHeight);
}

TEST_F(BottomAreaTest, AnUnfoldedStartPlacesTheDividerAtThePageHeight) {
    QXPersistence &store = QXPersistence::sharedPersistence();
    store.setBoolValueForKey(false, QXStockBottomRules::foldedKey());
    store.setIntegerValueForKey(280, QXStockBottomRules::pageHeightKey());
    make();
    EXPECT_FALSE(bottom->tabViewHidden());
    EXPECT_EQ(bottomHeight(), 280);
    EXPECT_EQ(bottom->view()->height(), 280);
}

TEST_F(BottomAreaTest, FoldingKeepsTheHeightTheUserLeftForTheNextUnfold) {
    make();
    bottom->foldAndUnFoldBottom();
    appeared();
    // The user drags the divider up.
    split->splitView()->setSizes({800 - 380 - split->splitView()->handleWidth(), 380});
    appeared();
    ASSERT_EQ(bottom->view()->height(), 380);

    bottom->foldAndUnFoldBottom();
    EXPECT_EQ(QXStockBottomRules::pageHeight(), 380);
    EXPECT_EQ(storedHeight(), 380);
    appeared();
    bottom->foldAndUnFoldBottom();
    appeared();
    EXPECT_EQ(bottomHeight(), 380);
    // Round trips do not wear the height down.
    for (int round = 0; round < 3; ++round) {
        bottom->foldAndUnFoldBottom();
        appeared();
        bottom->foldAndUnFoldBottom();
        appeared();
    }
    EXPECT_EQ(bottomHeight(), 380);
    EXPECT_EQ(storedHeight(), 380);
}

TEST_F(BottomAreaTest, TheOrdersTabUnfoldsAFoldedAreaAndSelectsTheOrders) {
    make();
    bottom->orderTabButton()->click();
    appeared();
    EXPECT_FALSE(bottom->tabViewHidden());
    EXPECT_EQ(bottom->selectedIndex(), 1);
    EXPECT_EQ(bottom->tabView()->currentWidget(), bottom->orderViewController()->view());
    EXPECT_EQ(bottom->orderTabButton()->buttonState(), 1u);
    EXPECT_EQ(bottom->positionTabButton()->buttonState(), 0u);
    EXPECT_EQ(bottom->tabIndicatorLine()->geometry().left(),
              bottom->orderTabButton()->mapTo(bottom->headerView(), QPoint(0, 0)).x());
    EXPECT_EQ(bottom->tabIndicatorLine()->width(), bottom->orderTabButton()->width());

    // Column settings go to the list shown only.
    bottom->columnSettingButton()->click();
    EXPECT_EQ(list(1)->columnSettings, 1);
    EXPECT_EQ(list(0)->columnSettings, 0);

    bottom->setSelectedIndex(7); // not a tab: nothing
    EXPECT_EQ(bottom->selectedIndex(), 1);
}

TEST_F(BottomAreaTest, TheAccountButtonHidesTheAssetsPaneForBothListsAndIsRemembered) {
    make();
    ASSERT_TRUE(list(0)->handler);
    EXPECT_EQ(list(0)->state, 0);
    EXPECT_FALSE(bottom->assetsPaneHidden());

    list(0)->handler(false); // switched on: the assets pane hides
    EXPECT_TRUE(bottom->assetsPaneHidden());
    EXPECT_EQ(list(0)->state, 1);
    EXPECT_EQ(list(1)->state, 1);
    EXPECT_FALSE(bottom->tabViewHidden());
    EXPECT_TRUE(QXPersistence::sharedPersistence().boolForKeyDefault(QXStockBottomRules::assetsHiddenKey(), false));

    // The next start has it hidden.
    auto *next = new QXStockBottomViewController(host);
    next->view();
    EXPECT_TRUE(next->assetsPaneHidden());
    EXPECT_EQ(dynamic_cast<BottomFakeList *>(next->orderViewController())->state, 1);

    list(1)->handler(true); // switched off: it shows again
    EXPECT_FALSE(bottom->assetsPaneHidden());
    EXPECT_EQ(list(0)->state, 0);
}

TEST_F(BottomAreaTest, AnAccountThatCannotTradeShowsTheNotice) {
    QXStockBottomPages::shared().registerPage(QXStockBottomPage::accountNotice,
                                              [](QObject *parent) { return new BottomFakeNotice(parent); });
    BottomFakeNotice::canTrade = false;
    make();
    bottom->foldAndUnFoldBottom();
    bottom->updateTipsView();
    EXPECT_NE(bottom->containerTabView()->currentWidget(), bottom->containerSplitPage()->view());

    bottom->accountChanged(true); // a failed change leaves it
    BottomFakeNotice::canTrade = true;
    bottom->accountChanged(true);
    EXPECT_NE(bottom->containerTabView()->currentWidget(), bottom->containerSplitPage()->view());
    bottom->accountChanged(false);
    EXPECT_EQ(bottom->containerTabView()->currentWidget(), bottom->containerSplitPage()->view());
}

TEST_F(BottomAreaTest, PoppingOutOpensAPinnedWindowAndClosingItPutsTheAreaBackAsTheFlagSays) {
    QXPersistence::sharedPersistence().setBoolValueForKey(true, QXStockBottomRules::pinnedKey());
    make();
    bottom->foldAndUnFoldBottom();
    appeared();
    split->splitView()->setSizes({800 - 300 - split->splitView()->handleWidth(), 300});
    appeared();

    bottom->popUpButton()->click();
    EXPECT_TRUE(bottom->isPopUp());
    EXPECT_EQ(QXStockBottomRules::pageHeight(), 300); // stored on the way out
    ASSERT_TRUE(qx::test::waitUntil([this] { return popUpWindow() != nullptr; }));
    QWidget *window = popUpWindow();
    ASSERT_TRUE(qx::test::waitUntil([window] { return window->size() == QSize(700, 560); }));
    EXPECT_EQ(window, bottom->view()->window());
    EXPECT_FALSE(bottom->popUpButton()->isVisible());
    EXPECT_FALSE(bottom->hideBottomButton()->isVisible());
    auto *xwindow = qobject_cast<QXXWindow *>(window);
    ASSERT_NE(xwindow, nullptr);
    ASSERT_FALSE(xwindow->titlebarAccessoryViewControllers().isEmpty());
    auto *pin = qobject_cast<QXPinAcccessoryViewController *>(xwindow->titlebarAccessoryViewControllers().last());
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->pinButton()->state(), 1);
    pin->pinButton()->setState(0);
    bottom->pinAction(pin->pinButton());
    EXPECT_FALSE(QXPersistence::sharedPersistence().boolForKeyDefault(QXStockBottomRules::pinnedKey(), true));

    // Folding in the window only flips the flag; the window keeps its lists.
    bottom->foldAndUnFoldBottom();
    EXPECT_TRUE(bottom->tabViewHidden());
    EXPECT_TRUE(QXPersistence::sharedPersistence().boolForKeyDefault(QXStockBottomRules::foldedKey(), false));
    EXPECT_TRUE(bottom->containerTabView()->isVisible());

    window->close();
    appeared();
    EXPECT_FALSE(bottom->isPopUp());
    EXPECT_EQ(bottom->view()->window(), host);
    EXPECT_EQ(bottom->view()->height(), QXStockBottomRules::headerHeight);
    EXPECT_TRUE(bottom->popUpButton()->isVisible());
    // The window's 70 % height never became the page height.
    EXPECT_EQ(QXStockBottomRules::pageHeight(), 300);
    EXPECT_EQ(storedHeight(), 300);

    bottom->foldAndUnFoldBottom();
    appeared();
    EXPECT_EQ(bottomHeight(), 300);
}

TEST_F(BottomAreaTest, AnUnfoldedAreaComesBackAtThePageHeightAndTheNotificationPopsItOut) {
    make();
    bottom->foldAndUnFoldBottom();
    appeared();
    qx::NotificationCenter::defaultCenter().post(QXStockBottomRules::showWindowNotification());
    ASSERT_TRUE(qx::test::waitUntil([this] { return bottom->isPopUp() && popUpWindow() != nullptr; }));
    QWidget *window = popUpWindow();
    ASSERT_TRUE(qx::test::waitUntil([window] { return window->size() == QSize(700, 560); }));
    window->close();
    appeared();
    EXPECT_FALSE(bottom->tabViewHidden());
    EXPECT_EQ(bottomHeight(), 350);
    EXPECT_EQ(storedHeight(), 350);
}

TEST_F(BottomAreaTest, QuittingKeepsTheHeightOnlyWhileTheListsShowInTheMainWindow) {
    make();
    bottom->foldAndUnFoldBottom();
    appeared();
    split->splitView()->setSizes({800 - 333 - split->splitView()->handleWidth(), 333});
    appeared();
    bottom->foldAndUnFoldBottom(); // folding keeps 333
    appeared();
    ASSERT_EQ(storedHeight(), 333);

    // Folded: the header's 30 is not a page height.
    bottom->storePageHeightAtTermination();
    EXPECT_EQ(storedHeight(), 333);

    // Out in its window: the window's height is not one either.
    bottom->foldAndUnFoldBottom();
    appeared();
    bottom->handlePopUpButtonEvent();
    ASSERT_TRUE(qx::test::waitUntil([this] { return popUpWindow() != nullptr; }));
    QWidget *window = popUpWindow();
    ASSERT_TRUE(qx::test::waitUntil([window] { return window->size() == QSize(700, 560); }));
    bottom->storePageHeightAtTermination();
    EXPECT_EQ(storedHeight(), 333);
    window->close();
    appeared();

    // Unfolded under the quote page: kept.
    split->splitView()->setSizes({800 - 360 - split->splitView()->handleWidth(), 360});
    appeared();
    bottom->storePageHeightAtTermination();
    EXPECT_EQ(storedHeight(), 360);

    // Leaving the page (another module shows) keeps it too.
    split->splitView()->setSizes({800 - 370 - split->splitView()->handleWidth(), 370});
    appeared();
    split->splitView()->hide();
    EXPECT_EQ(storedHeight(), 370);
}
