// Access tokens at the sandbox: only tokens its sign-in issued pass; expired, revoked and
// unknown ones are answered 401 "invalid_token", and that answer reaches the client's
// unauthorised handling. Further faults of an answer: a signature timestamp outside the
// gateway's window, and a body that is not JSON.
#include "net/http/QXAPIManager.h"
#include "net/http/QXBaseRequestEngine.h"
#include "net/http/QXHTTPFailedInfoModel.h"
#include "net/http/QXHTTPProviders.h"
#include "net/services/QXOminibusTradeEngine.h"
#include "platform/clock.h"
#include "http_test_support.h"
#include "support/sandbox_fixture.h"
#include "support/wait.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QThread>

#include <atomic>

using nlohmann::json;

namespace {

using namespace std::chrono_literals;

// A signed-in user whose access token the test sets; counts the unauthorised handling.
class TokenUser final : public QXHTTPUserInfo {
public:
    QString uuid() const override { return QStringLiteral("10001"); }
    QString access_token() const override {
        std::lock_guard lock(m_mutex);
        return m_token;
    }
    QString tradeToken() const override { return QStringLiteral("sandbox-trade"); }
    QString permVersion() const override { return QStringLiteral("1"); }
    std::shared_ptr<const QXI18nModel> i18nConfigModel() const override { return nullptr; }
    QString currentAccountEntityId() const override { return {}; }
    std::optional<QXHTTPActualAccount> omnibusActualAccount(const QString &) const override { return std::nullopt; }
    void handleUnauthorized() override {
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) ++unauthorizedOnMain;
        ++unauthorized;
    }

    void setToken(const QString &token) {
        std::lock_guard lock(m_mutex);
        m_token = token;
    }

    std::atomic<int> unauthorized{0};
    std::atomic<int> unauthorizedOnMain{0};

private:
    mutable std::mutex m_mutex;
    QString m_token;
};

class SignedGeoEngine : public QXBaseRequestEngine {
public:
    QString className() const override { return QStringLiteral("GeoEngine"); }
    QString businessName() const override { return QStringLiteral("ipip"); }
    QString baseURLString() const override { return QXAPIManager::shared().ipipBase(); }
    bool isNeedSignaure() const override { return true; }
};

class PlainQuoteEngine : public QXBaseRequestEngine {
public:
    QString className() const override { return QStringLiteral("QuoteEngine"); }
    QString businessName() const override { return QStringLiteral("hqlist"); }
    QString baseURLString() const override { return QXAPIManager::shared().stockBase(); }
};

class TokenFaultsTest : public qx::test::SandboxHostsTest {
protected:
    void SetUp() override {
        SandboxHostsTest::SetUp();
        QXHTTPProviders::setApplication(std::make_shared<qx::test::SignedInApplication>(m_user));
    }
    void TearDown() override {
        QXHTTPProviders::setApplication(nullptr);
        SandboxHostsTest::TearDown();
    }

    httplib::Client client() const {
        httplib::Client c("127.0.0.1", sandbox().info().httpPort);
        c.set_connection_timeout(5);
        c.set_read_timeout(5);
        return c;
    }

    // A fresh access token from the sandbox's sign-in.
    std::string signIn() {
        auto res = client().Post("/_sandbox/signin", R"({"account":"realtime","password":"sandbox-password"})",
                                 "application/json");
        EXPECT_TRUE(res && res->status == 200);
        if (!res || res->status != 200) return {};
        return json::parse(res->body)["data"]["access_token"].get<std::string>();
    }

    // Ends the token through the sandbox's test endpoint ("expire" or "revoke").
    void end(const std::string &how, const std::string &token) {
        auto res = client().Post("/_sandbox/tokens/" + how, json{{"token", token}}.dump(), "application/json");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
    }

    std::shared_ptr<TokenUser> m_user = std::make_shared<TokenUser>();
};

TEST_F(TokenFaultsTest, OnlyLiveTokensTheSandboxIssuedPass) {
    const std::string live = signIn();
    const std::string expired = signIn();
    const std::string revoked = signIn();
    ASSERT_FALSE(live.empty());
    ASSERT_NE(live, expired);
    end("expire", expired);
    end("revoke", revoked);

    struct Case {
        const char *name;
        std::string authorization; // empty: no header
        int status;
        const char *error; // the trading service's "status", the account gateway's "error"
    };
    const std::vector<Case> cases = {
        {"live", "Bearer " + live, 200, "ok"},
        {"standing", "Bearer sandbox-access", 200, "ok"},
        {"expired", "Bearer " + expired, 401, "invalid_token"},
        {"revoked", "Bearer " + revoked, 401, "invalid_token"},
        {"unknown", "Bearer made-up", 401, "invalid_token"},
        {"missing", "", 401, "unauthorized"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        httplib::Headers headers;
        if (!c.authorization.empty()) headers.emplace("Authorization", c.authorization);
        auto trade = client().Get("/trade/portfolio/assets?account_id=1000001", headers);
        ASSERT_TRUE(trade);
        EXPECT_EQ(trade->status, c.status) << trade->body;
        EXPECT_EQ(json::parse(trade->body).value("status", ""), c.error) << trade->body;

        auto account = client().Get("/tesseract/api/v4/account/status", headers);
        ASSERT_TRUE(account);
        EXPECT_EQ(account->status, c.status) << account->body;
        const json body = json::parse(account->body);
        if (c.status == 200) {
            EXPECT_EQ(body["is_succ"], true);
        } else {
            EXPECT_EQ(body["data"].value("error", ""), c.error) << account->body;
        }
    }

    // The test endpoints refuse what the sandbox never issued, and bodies without a token.
    auto unknown = client().Post("/_sandbox/tokens/expire", R"({"token":"made-up"})", "application/json");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 400);
    auto malformed = client().Post("/_sandbox/tokens/revoke", "not json", "application/json");
    ASSERT_TRUE(malformed);
    EXPECT_EQ(malformed->status, 400);
}

TEST_F(TokenFaultsTest, AnExpiredOrRevokedTokenReachesTheUnauthorisedHandling) {
    auto fetchAssets = [&] {
        return run(QXOminibusTradeEngine::fetchProtfolioAssetsWithAccountId(QStringLiteral("1000001"),
                                                                           QStringLiteral("USD")));
    };
    const std::string token = signIn();
    m_user->setToken(QString::fromStdString(token));
    auto fine = fetchAssets();
    ASSERT_EQ(fine->calls, 1);
    EXPECT_FALSE(fine->error);
    EXPECT_EQ(m_user->unauthorized, 0);

    for (const char *how : {"expire", "revoke"}) {
        SCOPED_TRACE(how);
        const std::string ended = signIn();
        end(how, ended);
        m_user->setToken(QString::fromStdString(ended));
        const int before = m_user->unauthorized;
        auto refused = fetchAssets();
        ASSERT_TRUE(refused->error);
        EXPECT_EQ(QXErrorConstructor::statusCodeNum(*refused->error), 401);
        const auto record = QXErrorConstructor::HTTPFailedMessage(*refused->error);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->error(), QStringLiteral("invalid_token"));
        EXPECT_TRUE(qx::test::waitUntil([&] { return m_user->unauthorized > before; }, 5s));
        EXPECT_EQ(m_user->unauthorized, m_user->unauthorizedOnMain) << "handled off the main thread";
    }
}

// A clock more than five minutes off makes the gateway refuse the signature; a body that is
// not JSON fails the request with a decoding error instead of an empty success.
TEST_F(TokenFaultsTest, StaleSignatureTimeAndNonJsonBodiesFail) {
    const double now = double(qx::Clock::current().wallMs());
    for (const double offsetMs : {-6 * 60 * 1000.0, 6 * 60 * 1000.0}) {
        SCOPED_TRACE(offsetMs);
        const QXHookOverride skewed =
            QXHTTPProviders::serverTimestamp().override([now, offsetMs] { return now + offsetMs; });
        auto stale = run(SignedGeoEngine::GET<SignedGeoEngine>(QStringLiteral("/_echo")));
        ASSERT_TRUE(stale->error);
        const auto record = QXErrorConstructor::HTTPFailedMessage(*stale->error);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->error(), QStringLiteral("invalid_signature"));
        EXPECT_EQ(record->error_code(), 40102);
    }
    // The program's clock again.
    EXPECT_FALSE(run(SignedGeoEngine::GET<SignedGeoEngine>(QStringLiteral("/_echo")))->error);

    for (const char *type : {"text/html", "text/plain", "application/json"}) {
        SCOPED_TRACE(type);
        auto engine = PlainQuoteEngine::GET<PlainQuoteEngine>(QStringLiteral("/_plain"));
        engine->appendQuery({{QStringLiteral("type"), QString::fromLatin1(type)}});
        auto plain = run(engine);
        ASSERT_EQ(plain->calls, 1);
        ASSERT_TRUE(plain->error) << "a page that is not JSON passed as an answer";
        EXPECT_EQ(plain->error->code, 3840);
        EXPECT_TRUE(qx::isNullValue(plain->result));
    }
}

} // namespace
