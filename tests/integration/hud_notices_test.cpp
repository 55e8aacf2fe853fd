// The HUD window manager's notices against the sandbox: the penny-stock branches (safe symbol,
// warned, not yet warned then confirmed, failures) and the token check (10504 shows nothing,
// 10508 with a description shows the sign-out notice), the guardian's check before the quote
// level window and the device switch. Notices are caught at the presenter.
#include "core/utilities/QXLanguageUtil.h"
#include "http_test_support.h"
#include "net/http/QXHTTPProviders.h"
#include "net/services/QXCustomerServiceProviders.h"
#include "net/services/QXOAuthEngine.h"
#include "ui/popups/QXPopUpHUDWindowManager.h"
#include "ui/popups/QXPopUpHUDWindowPages.h"
#include "ui/views/QXWindow.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace {

using qx::test::waitUntil;

class HUDNoticesTest : public qx::test::SandboxHostsTest {
protected:
    void SetUp() override {
        SandboxHostsTest::SetUp();
        QXHTTPProviders::setApplication(std::make_shared<qx::test::SignedInApplication>());
        post("/_sandbox/hud/reset", nlohmann::json::object());
        QXPopUpHUDWindowManager::setNoticePresenter(
            [this](const QXHUDNotice &notice) { m_notices.push_back(notice); });
    }
    void TearDown() override {
        QXPopUpHUDWindowManager::setNoticePresenter({});
        post("/_sandbox/hud/reset", nlohmann::json::object());
        QXHTTPProviders::setApplication(nullptr);
        SandboxHostsTest::TearDown();
    }

    void post(const char *path, const nlohmann::json &body) {
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        const auto answer = client.Post(path, body.dump(), "application/json");
        ASSERT_TRUE(answer && answer->status == 200) << path;
    }

    // Runs the penny-stock flow; the answer, or none while an alert waits for its button.
    std::optional<bool> pennyStock(const QString &symbol) {
        auto answer = std::make_shared<std::optional<bool>>();
        const size_t shown = m_notices.size();
        QXPopUpHUDWindowManager::popUpHUDAlertStatusBySymbol(symbol, [answer](bool ok) { *answer = ok; });
        EXPECT_TRUE(waitUntil([&] { return answer->has_value() || m_notices.size() > shown; },
                              std::chrono::seconds(15)));
        return *answer;
    }

    // Presses the last alert's button; the flow's answer arrives in m_lastAnswer.
    bool confirmLast() {
        if (m_notices.empty() || !m_notices.back().confirm) {
            ADD_FAILURE() << "no alert with a button";
            return false;
        }
        m_lastAnswer.reset();
        m_notices.back().confirm();
        EXPECT_TRUE(waitUntil([&] { return m_lastAnswer.has_value(); }, std::chrono::seconds(15)));
        return m_lastAnswer.value_or(false);
    }

    int counted(const char *name) {
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        const auto answer = client.Get("/_sandbox/hud");
        if (!answer || answer->status != 200) return -1;
        return nlohmann::json::parse(answer->body).value(name, -1);
    }
    int faultsAnswered() { return counted("accountStatusFaults"); }

    std::vector<QXHUDNotice> m_notices;
    std::optional<bool> m_lastAnswer;
};

TEST_F(HUDNoticesTest, PennyStockBranches) {
    // A safe symbol answers true without an alert.
    EXPECT_EQ(pennyStock(QStringLiteral("AAPL")), true);
    EXPECT_TRUE(m_notices.empty());

    // A risky symbol not yet warned: the 400-wide alert, no answer until its button.
    QXPopUpHUDWindowManager::popUpHUDAlertStatusBySymbol(QStringLiteral("13445"),
                                                         [this](bool ok) { m_lastAnswer = ok; });
    ASSERT_TRUE(waitUntil([&] { return !m_notices.empty(); }, std::chrono::seconds(15)));
    EXPECT_FALSE(m_lastAnswer.has_value());
    EXPECT_EQ(m_notices.back().width, 400);
    EXPECT_FALSE(m_notices.back().closeButton);
    EXPECT_FALSE(m_notices.back().message.isEmpty());
    EXPECT_TRUE(confirmLast()); // records the warning and answers its success

    // Warned now: true without another alert.
    EXPECT_EQ(pennyStock(QStringLiteral("13445")), true);
    EXPECT_EQ(m_notices.size(), 1u);

    // A symbol the quote service does not know ("ret" not 0) answers false.
    EXPECT_EQ(pennyStock(QStringLiteral("NOSUCH")), false);
    EXPECT_EQ(m_notices.size(), 1u);
}

TEST_F(HUDNoticesTest, PennyStockRecordFailures) {
    post("/_sandbox/hud", {{"alertFail", true}});
    // The warning record cannot be read: false, no alert.
    EXPECT_EQ(pennyStock(QStringLiteral("13445")), false);
    EXPECT_TRUE(m_notices.empty());

    // Read fine, record refused: the alert's button answers false.
    post("/_sandbox/hud", {{"alertFail", false}});
    QXPopUpHUDWindowManager::popUpHUDAlertStatusBySymbol(QStringLiteral("13445"),
                                                         [this](bool ok) { m_lastAnswer = ok; });
    ASSERT_TRUE(waitUntil([&] { return !m_notices.empty(); }, std::chrono::seconds(15)));
    post("/_sandbox/hud", {{"alertFail", true}});
    EXPECT_FALSE(confirmLast());
}

TEST_F(HUDNoticesTest, TokenCheckShowsOnlyTheListedCodes) {
    // Each refused answer is counted by the sandbox; the next case starts once it was answered.
    const auto refuseWith = [this](const nlohmann::json &error, int answered) {
        post("/_sandbox/hud", {{"accountStatusError", error}});
        QXPopUpHUDWindowManager::showTokenInvaildWindow();
        EXPECT_TRUE(waitUntil([&] { return faultsAnswered() == answered; }, std::chrono::seconds(15)));
    };
    refuseWith({{"error_code", 10504}, {"error_description", "not a token code"}}, 1);
    refuseWith({{"error_code", 10501}}, 2); // a listed code without a description
    refuseWith({{"error_code", 10508}, {"error_description", "Token expired"}}, 3);
    ASSERT_TRUE(waitUntil([&] { return !m_notices.empty(); }, std::chrono::seconds(15)));
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_EQ(m_notices[0].message, QStringLiteral("Token expired"));
    EXPECT_EQ(m_notices[0].identifier,
              QStringLiteral("com.iquarn.window.userChangePasswordAndTokenInvalidWindowIdentifier"));
    EXPECT_TRUE(m_notices[0].confirm); // signs out
}

// An institution login asks the guardian first: "quote:subscribe" opens the purchase page, its
// absence shows the notice; no quote level window either way.
TEST_F(HUDNoticesTest, QuoteLevelWindowAsksTheGuardianForInstitutions) {
    const QXHookOverride institution =
        QXCustomerServiceProviders::isInstitutionLogin().override([] { return true; });
    QStringList opened;
    QXPopUpHUDWindowPages::setPageKeyOpener([&](const QString &key) { opened.append(key); });

    QXPopUpHUDWindowManager::showStockQuoteLevelWindowWithMarket(QStringLiteral("HK"), QString(), QString());
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }, std::chrono::seconds(15)));
    EXPECT_EQ(opened, QStringList({QStringLiteral("institutionBuyLevelTwoURLStringKey")}));
    EXPECT_TRUE(m_notices.empty());

    post("/_sandbox/hud", {{"quoteSubscribe", false}});
    QXPopUpHUDWindowManager::showStockQuoteLevelWindowWithMarket(QStringLiteral("HK"), QString(), QString());
    ASSERT_TRUE(waitUntil([&] { return !m_notices.empty(); }, std::chrono::seconds(15)));
    EXPECT_EQ(m_notices[0].message,
              localizedString(QStringLiteral(
                  "desktop_mac_common_com.iquarn.noti.institutionsNORightToBuySeniorMarketKey")));
    EXPECT_TRUE(m_notices[0].tabFocus);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_FALSE(qx_windowWithIdentifier(QStringLiteral("com.iquarn.stockQuoteLevelWindowIdentifier")));
    QXPopUpHUDWindowPages::setPageKeyOpener({});
}

// The device switch the switch-device notice confirms reaches the signed account service.
TEST_F(HUDNoticesTest, DeviceSwitchReachesTheService) {
    std::optional<bool> ok;
    QXOAuthEngine::switchDevice()->execute(
        [&](const qx::Value &, const std::optional<qx::Error> &error) { ok = !error; });
    ASSERT_TRUE(waitUntil([&] { return ok.has_value(); }, std::chrono::seconds(15)));
    EXPECT_TRUE(*ok);
    EXPECT_EQ(counted("deviceSwitches"), 1);
}

} // namespace
