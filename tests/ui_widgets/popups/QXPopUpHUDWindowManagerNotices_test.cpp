// The manager's account and quote notices and its modal page windows: the account-context
// switch for an order (group or account, the server's title never read as a format), the Hong
// Kong quote-rights and device-switch notices, the HUD-text notices whose phrase opens the
// settings, the account-switch toast, the quote level window once, and the blocking page
// window with the short-selling disclosure.
#include "core/trading/QXOrderModel.h"
#include "core/utilities/QXLanguageUtil.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "net/services/QXCustomerServiceProviders.h"
#include "support/wait.h"
#include "ui/popups/QXAlertView.h"
#include "ui/popups/QXHUDTextView.h"
#include "ui/popups/QXPopUpHUDWindowManager.h"
#include "ui/popups/QXPopUpHUDWindowPages.h"
#include "ui/popups/QXToast.h"
#include "ui/views/QXViewController.h"
#include "ui/views/QXWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace {

namespace hudRules = QXPopUpHUDWindowRules;
namespace hudPages = QXPopUpHUDWindowPages;
using qx::test::waitUntil;

// Catches the notices at the presenter; the signed-in user is set per test.
class PopUpHUDNoticeCatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        QXPopUpHUDWindowManager::setNoticePresenter(
            [this](const QXHUDNotice &notice) { notices.push_back(notice); });
    }
    void TearDown() override {
        QXPopUpHUDWindowManager::setNoticePresenter({});
        QXAccountUserInfo::setCurrent(nullptr);
    }
    // The notices presented once the main loop had its turn.
    const std::vector<QXHUDNotice> &settled(size_t count) {
        EXPECT_TRUE(waitUntil([&] { return notices.size() >= count; })) << count;
        QApplication::processEvents();
        return notices;
    }
    // An institution login whose institution knows one group and one account.
    void signInInstitution(const QString &groupTitle, const QString &accountTitle) {
        auto institution = std::make_shared<QXInstitutionRecord>();
        institution->wrapModels = {{QStringLiteral("8000002"), true, 0, 0, groupTitle},
                                   {QStringLiteral("U7"), false, 0, 0, accountTitle}};
        institution->wrap = institution->wrapModels.last();
        auto user = std::make_shared<QXAccountUserRecord>();
        user->institutionLogin = true;
        user->customerId = 100;
        user->institutionWork = institution;
        QXAccountUserInfo::setCurrent(user);
    }

    std::vector<QXHUDNotice> notices;
};

std::shared_ptr<QXOrderModel> orderOf(const QStringList &attributes, std::optional<qint64> groupId,
                                      std::optional<QString> accountId) {
    auto order = std::make_shared<QXOrderModel>();
    order->setAttrList(attributes);
    order->setGroupId(groupId);
    order->setAccountId(accountId);
    return order;
}

TEST_F(PopUpHUDNoticeCatchTest, SwitchContextOffersTheOrdersAccountOrGroup) {
    const QString noAccount =
        localizedString(QStringLiteral("desktop_comm_common_no_account_group_available"));
    // Nothing without an order; nobody signed in: no account to switch to.
    QXPopUpHUDWindowManager::showSwitchContextWithOrder(nullptr, false);
    QXPopUpHUDWindowManager::showSwitchContextWithOrder(orderOf({}, std::nullopt, QStringLiteral("U7")),
                                                        false);
    ASSERT_EQ(settled(1).size(), 1u);
    EXPECT_EQ(notices[0].message, noAccount);
    EXPECT_FALSE(notices[0].modal); // shown, not run
    EXPECT_TRUE(notices[0].cancelTitle.isEmpty());

    // The server's titles carry format and placeholder sequences: they land as plain text.
    const QString groupTitle = QStringLiteral("Desk %s%n {name} %1");
    signInInstitution(groupTitle, QStringLiteral("Account 7"));
    QXPopUpHUDWindowManager::showSwitchContextWithOrder(
        orderOf({QStringLiteral("SUPER_ORDER")}, 8000002, QStringLiteral("U7")), false);
    QXPopUpHUDWindowManager::showSwitchContextWithOrder(orderOf({}, 8000002, QStringLiteral("U7")), true);
    // A plain order is never looked up by its group.
    QXPopUpHUDWindowManager::showSwitchContextWithOrder(orderOf({}, 8000002, std::nullopt), false);
    ASSERT_EQ(settled(4).size(), 4u);

    const QXHUDNotice &group = notices[1];
    EXPECT_EQ(group.message, QXPopUpHUDWindowManager::switchContextMessage(false, groupTitle));
    EXPECT_TRUE(group.message.contains(groupTitle));
    EXPECT_EQ(group.confirmTitle, localizedString(QStringLiteral("desktop_comm_common_switch_now")));
    EXPECT_EQ(group.cancelTitle,
              localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.cancelNameKey")));
    EXPECT_TRUE(group.tabFocus);
    EXPECT_TRUE(group.closeButton);
    EXPECT_TRUE(group.modal);
    EXPECT_TRUE(group.confirm);
    EXPECT_FALSE(group.cancel);

    EXPECT_EQ(notices[2].message,
              QXPopUpHUDWindowManager::switchContextMessage(true, QStringLiteral("Account 7")));
    EXPECT_EQ(notices[3].message, noAccount);

    // Confirmed without a running session the switch has no account core to ask: nothing happens.
    group.confirm();
}

TEST_F(PopUpHUDNoticeCatchTest, QuoteRightsAndDeviceSwitchNotices) {
    QXPopUpHUDWindowManager::showHongKongStockRightsOccupiedWindow();
    QXPopUpHUDWindowManager::showHongKongStockLevelLimitedWindow();
    QXPopUpHUDWindowManager::showSwitchDeviceAlert();
    ASSERT_EQ(settled(3).size(), 3u);
    EXPECT_EQ(notices[0].identifier, hudRules::kHongKongStockRightsOccupiedWindowIdentifier);
    EXPECT_EQ(notices[0].message,
              localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.reminder."
                                             "hongKongStockRightsOccupiedStringReminderString")));
    EXPECT_EQ(notices[1].identifier, hudRules::kHongKongStockQuotesLimitedWindowIdentifier);
    EXPECT_FALSE(notices[1].message.isEmpty());

    const QXHUDNotice &device = notices[2];
    EXPECT_EQ(device.title,
              localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.reminder."
                                             "doYouChooseToUseLevel2OnYouCurrentPCReminderString")));
    EXPECT_EQ(device.confirmTitle,
              localizedString(QStringLiteral("desktop_mac_common_com.iquarn.upgrade.chooseNameKey")));
    EXPECT_FALSE(device.cancelTitle.isEmpty());
    EXPECT_TRUE(device.tabFocus);
    EXPECT_FALSE(device.closeButton);
    device.confirm(); // no session: nothing to switch
}

// The phrase of a HUD-text notice opens the settings page, from the notice and from its alert.
TEST_F(PopUpHUDNoticeCatchTest, HUDTextNoticesOpenTheSettings) {
    int settingsOpened = 0;
    const QXHookOverride settings =
        QXPopUpHUDWindowManager::bridgeRedirectSetting().override([&](const qx::ValueMap &params) {
            EXPECT_TRUE(params.isEmpty());
            ++settingsOpened;
        });
    QXPopUpHUDWindowManager::invalidAccountReminderWindow();
    QXPopUpHUDWindowManager::isNotTradeTimeReminderWindow();
    ASSERT_EQ(settled(2).size(), 2u);
    EXPECT_EQ(notices[0].highlighted,
              localizedString(QStringLiteral(
                  "desktop_mac_common_com.iquarn.localized.main.accountInformationButtonNameKey")));
    EXPECT_EQ(notices[1].highlighted,
              localizedString(QStringLiteral(
                  "desktop_mac_common_com.iquarn.localized.main.accountTypeTextFieldNameKey")));
    EXPECT_TRUE(notices[0].message.contains(notices[0].highlighted));
    notices[0].highlightedAction();
    EXPECT_EQ(settingsOpened, 1);

    std::unique_ptr<QXAlertView> alert(QXPopUpHUDWindowManager::alertForNotice(notices[1]));
    auto *text = alert->findChild<QXHUDTextView *>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->height(), 50);
    EXPECT_FALSE(text->clickedOnLink(QStringLiteral("https://pages.example/")));
    EXPECT_TRUE(text->clickedOnLink(hudRules::kHUDTextCustomLink));
    EXPECT_EQ(settingsOpened, 2);
}

TEST_F(PopUpHUDNoticeCatchTest, AccountSwitchToastNamesTheCurrentAccount) {
    const QString prefix = localizedString(
        QStringLiteral("desktop_mac_common_com.iquarn.localized.main.youHaveSwitchedTheAccountTo"));
    QXPopUpHUDWindowManager::showSwitchAccountTypeReminderWindowWithSubtype(1);
    ASSERT_TRUE(QXToast::current());
    EXPECT_EQ(QXToast::current()->text(), prefix);

    signInInstitution(QStringLiteral("Group 2"), QStringLiteral("Desk 7"));
    QXPopUpHUDWindowManager::showSwitchAccountTypeReminderWindowWithSubtype(0);
    ASSERT_TRUE(QXToast::current());
    EXPECT_EQ(QXToast::current()->text(), prefix + QStringLiteral("Desk 7"));
    QXToast::current()->close();
}

class PopUpHUDPageWindowsTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const QString &page : {hudPages::kQuoteLevel, hudPages::kShortDisclosure})
            hudPages::registerPage(page, {});
        for (QWidget *window : QApplication::topLevelWidgets())
            if (!qx_windowIdentifier(window).isEmpty() || window->inherits("QXXWindow")) window->close();
        EXPECT_TRUE(waitUntil([] { return !qx_windowWithIdentifier(QStringLiteral("com.iquarn.")); }));
    }
};

TEST_F(PopUpHUDPageWindowsTest, QuoteLevelWindowOnceWithItsMarket) {
    const QXHookOverride notInstitution =
        QXCustomerServiceProviders::isInstitutionLogin().override([] { return false; });
    QList<qx::ValueMap> made, reloads;
    hudPages::registerPage(
        hudPages::kQuoteLevel,
        [&](const qx::ValueMap &params) {
            made.append(params);
            return new QWidget;
        },
        [&](QWidget *, const qx::ValueMap &params) { reloads.append(params); });

    QXPopUpHUDWindowManager::showStockQuoteLevelWindowWithMarket(QStringLiteral("US"), QString(),
                                                                 QStringLiteral("AAPL"));
    QWidget *window = qx_windowWithIdentifier(hudRules::kStockQuoteLevelWindowIdentifier);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->size(), QSize(660, 620));
    EXPECT_EQ(window->windowTitle(),
              localizedString(QStringLiteral("desktop_mac_common_com.iquarn.quotes.levelSummary")));
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0].value(QStringLiteral("market")).toString(), QStringLiteral("US"));
    EXPECT_FALSE(made[0].contains(QStringLiteral("secType")));
    EXPECT_EQ(made[0].value(QStringLiteral("initializeData")).toMap(),
              QVariantMap({{QStringLiteral("market"), QStringLiteral("HK")}}));

    // Open: new parameters reload it, none only bring it forward.
    QXPopUpHUDWindowManager::showStockQuoteLevelWindowWithMarket(QString(), QString(), QString());
    QXPopUpHUDWindowManager::showStockQuoteLevelWindowWithMarket(QStringLiteral("HK"), QStringLiteral("WAR"),
                                                                 QString());
    EXPECT_EQ(made.size(), 1);
    EXPECT_EQ(qx_windowWithIdentifier(hudRules::kStockQuoteLevelWindowIdentifier), window);
    ASSERT_EQ(reloads.size(), 1);
    EXPECT_EQ(reloads[0], QVariantMap({{QStringLiteral("market"), QStringLiteral("HK")},
                                       {QStringLiteral("secType"), QStringLiteral("WAR")}}));
}

// The page window runs application-modal and the call returns only once it closed.
TEST_F(PopUpHUDPageWindowsTest, PageWindowBlocksUntilClosed) {
    auto *page = new QWidget;
    page->setWindowTitle(QStringLiteral("Terms"));
    QPointer<QXViewController> controller = new QXViewController(page);
    QString title;
    Qt::WindowModality modality = Qt::NonModal;
    bool closedFromInside = false;
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) return;
        title = modal->windowTitle();
        modality = modal->windowModality();
        closedFromInside = modal->close();
    });
    QXPopUpHUDWindowManager::showPageWindowWithViewController(controller);
    EXPECT_TRUE(closedFromInside);
    EXPECT_EQ(title, QStringLiteral("Terms"));
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_FALSE(qx_isInModalSession());
    // The window took the controller along.
    EXPECT_TRUE(waitUntil([&] { return controller.isNull(); }));
}

TEST_F(PopUpHUDPageWindowsTest, ShortDisclosureUnlessTheUpgradeWindowIsOpen) {
    int made = 0;
    QPointer<QWidget> page;
    hudPages::registerPage(hudPages::kShortDisclosure, [&](const qx::ValueMap &) {
        ++made;
        page = new QWidget;
        return page.data();
    });
    {
        QWidget upgrade;
        qx_setWindowIdentifier(&upgrade, hudRules::kStandardAccountUpgradeMarginAccountIdentifier +
                                             QStringLiteral("_1"));
        upgrade.show();
        QXPopUpHUDWindowManager::showStandardAccountShortTheDisclosurePageURL(); // returns at once
        EXPECT_EQ(made, 0);
    }
    QSize shown;
    QTimer::singleShot(0, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (page && page->window() == modal) shown = page->size();
            qx_stopModalWithResponse(modal, 1);
        }
    });
    QXPopUpHUDWindowManager::showStandardAccountShortTheDisclosurePageURL();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(shown, QSize(600, 680));
    EXPECT_FALSE(qx_isInModalSession());
}

} // namespace
