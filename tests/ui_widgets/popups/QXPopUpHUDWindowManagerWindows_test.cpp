// The manager's standalone windows and the once-only notice: one window per identifier (a
// second call brings it forward and hands the page new parameters), honest stand-in pages for
// features not registered yet, web windows only for web addresses, and the fractional-share
// notice that never comes back once confirmed.
#include "core/persistence/QXPersistence.h"
#include "core/utilities/QXLanguageUtil.h"
#include "net/services/QXCustomerServiceProviders.h"
#include "support/wait.h"
#include "ui/popups/QXPopUpHUDWindowManager.h"
#include "ui/popups/QXPopUpHUDWindowPages.h"
#include "ui/views/QXWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

namespace {

namespace hudRules = QXPopUpHUDWindowRules;
namespace hudPages = QXPopUpHUDWindowPages;
using qx::test::waitUntil;

class PopUpHUDWindowsTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const QString &page : {hudPages::kService, hudPages::kWeb})
            hudPages::registerPage(page, {});
        for (QWidget *window : QApplication::topLevelWidgets())
            if (!qx_windowIdentifier(window).isEmpty() || window->inherits("QXXWindow")) window->close();
        EXPECT_TRUE(waitUntil([] { return !qx_windowWithIdentifier(QStringLiteral("com.iquarn.")); }));
    }
};

TEST_F(PopUpHUDWindowsTest, ServiceWindowExistsOnceAndTakesNewParameters) {
    int made = 0;
    QList<qx::ValueMap> reloads;
    hudPages::registerPage(
        hudPages::kService,
        [&](const qx::ValueMap &) {
            ++made;
            return new QWidget;
        },
        [&](QWidget *, const qx::ValueMap &params) { reloads.append(params); });

    QXPopUpHUDWindowManager::showServiceWindowWithParams({});
    QWidget *window = qx_windowWithIdentifier(hudRules::kServiceWindowIdentifier);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->size(), QSize(410, 500));

    QXPopUpHUDWindowManager::showServiceWindowWithParams({});
    QXPopUpHUDWindowManager::showServiceWindowWithParams(
        {{QStringLiteral("topic"), QStringLiteral("orders")}});
    EXPECT_EQ(made, 1);
    EXPECT_EQ(qx_windowWithIdentifier(hudRules::kServiceWindowIdentifier), window);
    ASSERT_EQ(reloads.size(), 1); // no parameters, no reload
    EXPECT_EQ(reloads[0].value(QStringLiteral("topic")).toString(), QStringLiteral("orders"));

    // Closed, it leaves the registry and the next call makes a new one.
    window->close();
    ASSERT_TRUE(waitUntil([] { return !qx_windowWithIdentifier(hudRules::kServiceWindowIdentifier); }));
    QXPopUpHUDWindowManager::showServiceWindowWithParams({});
    EXPECT_EQ(made, 2);
}

TEST_F(PopUpHUDWindowsTest, UnbuiltPagesAreNamedStandIns) {
    QXPopUpHUDWindowManager::showSettingWindow();
    QWidget *settings = qx_windowWithIdentifier(hudRules::kSettingWindowIdentifier);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->size(), QSize(750, 540));
    EXPECT_EQ(settings->windowTitle(),
              localizedString(QStringLiteral("desktop_mac_common_com.iquarn.setting.settingWindow")));
    const QWidget *page = settings->findChild<QWidget *>(QStringLiteral("qxHUDPage_settings"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(hudPages::isStandInPage(page));

    // The stock note is per user and needs a security.
    QXPopUpHUDWindowManager::showStockNote(QStringLiteral("10001"), {}, {});
    EXPECT_FALSE(qx_windowWithIdentifier(hudRules::kStockNoteWindowIdentifier));
    QXPopUpHUDWindowManager::showStockNote(QStringLiteral("10001"),
                                           {{QStringLiteral("symbol"), QStringLiteral("AAPL")}}, {});
    QWidget *note = qx_windowWithIdentifier(hudRules::kStockNoteWindowIdentifier);
    ASSERT_TRUE(note);
    EXPECT_EQ(qx_windowIdentifier(note), QStringLiteral("com.iquarn.stockNote.windowIdentifier_10001"));
    EXPECT_EQ(note->minimumSize(), QSize(855, 400));
}

TEST_F(PopUpHUDWindowsTest, WebWindowsOpenOnlyWebAddresses) {
    QString loaded;
    hudPages::registerPage(hudPages::kWeb, [&](const qx::ValueMap &params) {
        loaded = params.value(QStringLiteral("url")).toString();
        return new QWidget;
    });
    const unsigned style = QXWindowStyleMaskTitled | QXWindowStyleMaskClosable;
    for (const char *refused : {"file:///etc/passwd", "http://pages.example/", "javascript:alert(1)", ""})
        EXPECT_FALSE(QXPopUpHUDWindowManager::showWebViewWithURLString(QString::fromLatin1(refused), "t",
                                                                       style, QSizeF(400, 300)))
            << refused;
    EXPECT_TRUE(loaded.isEmpty());

    QWidget *window = QXPopUpHUDWindowManager::showWebViewWithURLString(
        QStringLiteral("https://pages.example/release"), QStringLiteral("Release"), style, QSizeF(400, 300));
    ASSERT_TRUE(window);
    EXPECT_EQ(loaded, QStringLiteral("https://pages.example/release"));
    window->close();
}

TEST_F(PopUpHUDWindowsTest, RateWindowOnceAndItsClose) {
    QList<qx::ValueMap> reloads;
    hudPages::registerPage(
        hudPages::kRate, [](const qx::ValueMap &) { return new QWidget; },
        [&](QWidget *, const qx::ValueMap &params) { reloads.append(params); });
    int closedCalls = 0, popoversClosed = 0;
    const QXHookOverride popover =
        QXPopUpHUDWindowManager::closeRatePopover().override([&] { ++popoversClosed; });
    QXPopUpHUDWindowManager::showRateWindowWithScore(-1, false, [&] { ++closedCalls; });
    EXPECT_EQ(popoversClosed, 1);
    QWidget *window = qx_windowWithIdentifier(hudRules::kRateWindowIdentifier);
    ASSERT_TRUE(window);
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window->frameGeometry().top(), visible.top() + 100);

    // Open already: a negative score leaves it alone, a score is handed over.
    QXPopUpHUDWindowManager::showRateWindowWithScore(-1, false, {});
    QXPopUpHUDWindowManager::showRateWindowWithScore(4, false, {});
    EXPECT_EQ(qx_windowWithIdentifier(hudRules::kRateWindowIdentifier), window);
    ASSERT_EQ(reloads.size(), 1);
    EXPECT_EQ(reloads[0].value(QStringLiteral("score")).toInt(), 4);

    // Closing sends the close request; the caller hears of it once the request completed.
    window->close();
    EXPECT_TRUE(waitUntil([&] { return closedCalls == 1; }, std::chrono::seconds(15)));
    hudPages::registerPage(hudPages::kRate, {});
}

TEST(PopUpHUDNoticesTest, FractionalShareNoticeOnlyUntilConfirmed) {
    QTemporaryDir dir;
    QXPersistence::setupDefaultPersistencePath(dir.path());
    QXPersistence::defaultPersistence().setBoolValueForKey(false, hudRules::kFractionTradeNotificationKey);
    std::vector<QXHUDNotice> notices;
    QXPopUpHUDWindowManager::setNoticePresenter(
        [&](const QXHUDNotice &notice) { notices.push_back(notice); });

    QXPopUpHUDWindowManager::openFractionalShareNotification(1); // no fractional-share flag
    QXPopUpHUDWindowManager::openFractionalShareNotification(2 | 1);
    ASSERT_TRUE(waitUntil([&] { return !notices.empty(); }));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].width, 310);
    EXPECT_TRUE(notices[0].closeButton);
    EXPECT_TRUE(notices[0].messageIsHTML);
    EXPECT_FALSE(notices[0].message.contains(QStringLiteral("{0}")));

    notices[0].confirm();
    EXPECT_TRUE(QXPersistence::defaultPersistence().boolForKey(hudRules::kFractionTradeNotificationKey));
    QXPopUpHUDWindowManager::openFractionalShareNotification(2);
    QApplication::processEvents();
    EXPECT_EQ(notices.size(), 1u);

    QXPopUpHUDWindowManager::setNoticePresenter({});
    QXPersistence::waitForPendingWrites();
    QXPersistence::clearDefaultPersistencePath();
}

// Without a presenter of its own a notice is an alert window under its identifier; a second
// notice with the same identifier brings the first forward instead of a second window.
TEST(PopUpHUDNoticesTest, NoticesAreAlertsOncePerIdentifier) {
    QXPopUpHUDWindowManager::otherDeviceSigninWith(QStringLiteral("Mac"), 1700000000);
    QXPopUpHUDWindowManager::otherDeviceSigninWith(QStringLiteral("Mac"), 1700000001);
    ASSERT_TRUE(waitUntil([] { return qx_windowWithIdentifier(hudRules::kOtherDeviceWindowIdentifier); }));
    QApplication::processEvents();
    int windows = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && qx_windowIdentifier(window) == hudRules::kOtherDeviceWindowIdentifier)
            ++windows;
    EXPECT_EQ(windows, 1);
    qx_windowWithIdentifier(hudRules::kOtherDeviceWindowIdentifier)->close();
    EXPECT_TRUE(waitUntil([] { return !qx_windowWithIdentifier(hudRules::kOtherDeviceWindowIdentifier); }));
}

// Confirm opens the permission's page and answers true; cancel answers false and opens nothing.
TEST(PopUpHUDNoticesTest, TradePermissionAnswers) {
    std::vector<QXHUDNotice> notices;
    QStringList opened;
    QXPopUpHUDWindowManager::setNoticePresenter(
        [&](const QXHUDNotice &notice) { notices.push_back(notice); });
    QXPopUpHUDWindowPages::setPageKeyOpener([&](const QString &key) { opened.append(key); });
    const QXHookOverride institution =
        QXCustomerServiceProviders::isInstitutionLogin().override([] { return true; });

    std::vector<bool> answers;
    QXPopUpHUDWindowManager::showTradePermissionAlert(hudRules::TradePermission::overTheCounter,
                                                      [&](bool confirmed) { answers.push_back(confirmed); });
    ASSERT_TRUE(waitUntil([&] { return !notices.empty(); }));
    EXPECT_FALSE(notices[0].cancelTitle.isEmpty());
    EXPECT_TRUE(notices[0].tabFocus);
    notices[0].cancel();
    EXPECT_TRUE(opened.isEmpty());
    notices[0].confirm();
    EXPECT_EQ(opened, QStringList({QStringLiteral("institutionOTCOpenStringKey")}));
    EXPECT_EQ(answers, std::vector<bool>({false, true}));

    // Without a callback the buttons still work.
    QXPopUpHUDWindowManager::showTradePermissionAlert(hudRules::TradePermission::australianStocks, {});
    ASSERT_TRUE(waitUntil([&] { return notices.size() == 2; }));
    notices[1].confirm();
    notices[1].cancel();
    EXPECT_EQ(opened.last(), QStringLiteral("AUStockTradePremissionURLStringKey"));

    QXPopUpHUDWindowPages::setPageKeyOpener({});
    QXPopUpHUDWindowManager::setNoticePresenter({});
}

} // namespace
