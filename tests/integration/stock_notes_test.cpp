// Stock notes on the quote service are each user's own: a note saved by one user reads back
// in a later session of that user, never for another user, and not without an access token.
#include "net/http/QXHTTPFailedInfoModel.h"
#include "net/http/QXHTTPProviders.h"
#include "net/services/QXStockEngine.h"
#include "http_test_support.h"
#include "support/sandbox_fixture.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <mutex>

namespace {

// A signed-in user whose access token the test switches.
class NotesTokenUser final : public QXHTTPUserInfo {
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
    void handleUnauthorized() override {}

    void setToken(const std::string &token) {
        std::lock_guard lock(m_mutex);
        m_token = QString::fromStdString(token);
    }

private:
    mutable std::mutex m_mutex;
    QString m_token;
};

class StockNotesServiceTest : public qx::test::SandboxHostsTest {
protected:
    void SetUp() override {
        SandboxHostsTest::SetUp();
        QXHTTPProviders::setApplication(std::make_shared<qx::test::SignedInApplication>(m_user));
    }
    void TearDown() override {
        QXHTTPProviders::setApplication(nullptr);
        SandboxHostsTest::TearDown();
    }

    // A fresh access token of a test user ("realtime" is user 10001, "delayed" 10002).
    std::string signIn(const char *account) {
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        const nlohmann::json body = {{"account", account}, {"password", "sandbox-password"}};
        auto res = client.Post("/_sandbox/signin", body.dump(), "application/json");
        EXPECT_TRUE(res && res->status == 200);
        if (!res || res->status != 200) return {};
        return nlohmann::json::parse(res->body)["data"]["access_token"].get<std::string>();
    }

    // The notes the service answers the current token, by symbol.
    QMap<QString, qx::ValueMap> notes() {
        auto fetched = run(QXStockEngine::fetchAllStockNotes());
        EXPECT_FALSE(fetched->error);
        QMap<QString, qx::ValueMap> bySymbol;
        for (const qx::Value &item : fetched->result.toList())
            bySymbol.insert(item.toMap().value(QStringLiteral("name")).toString(), item.toMap());
        return bySymbol;
    }

    std::shared_ptr<NotesTokenUser> m_user = std::make_shared<NotesTokenUser>();
};

} // namespace

TEST_F(StockNotesServiceTest, NotesBelongToTheirUser) {
    const std::string first = signIn("realtime");
    const std::string other = signIn("delayed");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(other.empty());

    m_user->setToken(first);
    ASSERT_FALSE(run(QXStockEngine::saveStockNoteForSymbol(QStringLiteral("00700"), QStringLiteral("鹅厂"),
                                                           QStringLiteral("long term")))
                     ->error);
    const qx::ValueMap saved = notes().value(QStringLiteral("00700"));
    EXPECT_EQ(saved.value(QStringLiteral("alias_name")).toString(), u"鹅厂");
    EXPECT_EQ(saved.value(QStringLiteral("store")).toString(), u"long term");
    EXPECT_TRUE(saved.contains(QStringLiteral("id")));

    // Another user sees none of it and cannot delete it.
    m_user->setToken(other);
    EXPECT_FALSE(notes().contains(QStringLiteral("00700")));
    ASSERT_FALSE(run(QXStockEngine::deleteStockNoteForSymbol(QStringLiteral("00700")))->error);

    // A later session of the same user reads it back, with the same id after an update.
    m_user->setToken(signIn("realtime"));
    EXPECT_EQ(notes().value(QStringLiteral("00700")), saved);
    ASSERT_FALSE(run(QXStockEngine::saveStockNoteForSymbol(QStringLiteral("00700"), QStringLiteral("鹅厂"), QString()))->error);
    const qx::ValueMap updated = notes().value(QStringLiteral("00700"));
    EXPECT_EQ(updated.value(QStringLiteral("store")).toString(), u"");
    EXPECT_EQ(updated.value(QStringLiteral("id")), saved.value(QStringLiteral("id")));
    ASSERT_FALSE(run(QXStockEngine::deleteStockNoteForSymbol(QStringLiteral("00700")))->error);
    EXPECT_FALSE(notes().contains(QStringLiteral("00700")));
}

TEST_F(StockNotesServiceTest, NotesNeedAnAccessToken) {
    m_user->setToken("made-up");
    auto refused = run(QXStockEngine::fetchAllStockNotes());
    ASSERT_TRUE(refused->error);
    auto saved = run(QXStockEngine::saveStockNoteForSymbol(QStringLiteral("AAPL"), QStringLiteral("x"), QString()));
    EXPECT_TRUE(saved->error);
    m_user->setToken(signIn("realtime"));
    EXPECT_FALSE(notes().contains(QStringLiteral("AAPL")));
}
