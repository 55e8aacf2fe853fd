// A sandbox suite whose hosts come from the sandbox: the settings overlay is loaded, host
// selection fetches the live table (cache in a temporary folder), and engines run to their
// one completion.
#pragma once

#include "core/persistence/QXFileManager.h"
#include "net/http/QXBaseRequestEngine.h"
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPProviders.h"
#include "platform/settings.h"
#include "support/sandbox_fixture.h"
#include "support/wait.h"

#include <QTemporaryDir>

namespace qx::test {

// The standing test user of the sandbox (its access token is one the sandbox always accepts).
class SignedInUser final : public QXHTTPUserInfo {
public:
    QString uuid() const override { return QStringLiteral("10001"); }
    QString access_token() const override { return QStringLiteral("sandbox-access"); }
    QString tradeToken() const override { return QStringLiteral("sandbox-trade"); }
    QString permVersion() const override { return QStringLiteral("1"); }
    std::shared_ptr<const QXI18nModel> i18nConfigModel() const override { return nullptr; }
    QString currentAccountEntityId() const override { return {}; }
    std::optional<QXHTTPActualAccount> omnibusActualAccount(const QString &) const override { return std::nullopt; }
    void handleUnauthorized() override {}
};

// Signed in as user 10001; a test may give its own user record (another token, its own
// unauthorised handling).
class SignedInApplication final : public QXHTTPApplication {
public:
    explicit SignedInApplication(std::shared_ptr<QXHTTPUserInfo> user = std::make_shared<SignedInUser>())
        : m_user(std::move(user)) {}
    bool isAccessTokenReady() const override { return true; }
    QString userID() const override { return QStringLiteral("10001"); }
    std::shared_ptr<const QXI18nModel> defaultDeviceModel() const override { return nullptr; }
    bool hasUserCore() const override { return true; }
    std::shared_ptr<QXHTTPUserInfo> userInfo() const override { return m_user; }

private:
    std::shared_ptr<QXHTTPUserInfo> m_user;
};

struct EngineOutcome {
    int calls = 0;
    qx::Value result;
    std::optional<qx::Error> error;
};

class SandboxHostsTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        ASSERT_TRUE(qx::Settings::shared().loadOverlay(sandbox().info().settingsFile));
        QXFileManager::setCacheRoot(m_cacheDir.path());
        QXDomains::setShared(QXDomains::create());
        ASSERT_TRUE(waitUntil([] { return QXDomains::shared()->isDomainsReady(); }));
    }
    void TearDown() override {
        QXDomains::setShared(nullptr);
        QXFileManager::setCacheRoot(QString());
        SandboxTest::TearDown();
    }

    // Executes the engine and waits for its completion.
    std::shared_ptr<EngineOutcome> run(const std::shared_ptr<QXBaseRequestEngine> &engine) {
        auto outcome = std::make_shared<EngineOutcome>();
        engine->execute([outcome](const qx::Value &result, const std::optional<qx::Error> &error) {
            ++outcome->calls;
            outcome->result = result;
            outcome->error = error;
        });
        EXPECT_TRUE(waitUntil([&] { return outcome->calls > 0; }, std::chrono::seconds(15)));
        return outcome;
    }

    QTemporaryDir m_cacheDir;
};

} // namespace qx::test
