// The quote works' integration fixtures: a user signed in at the sandbox through the user
// core's record, the HTTP layer's view of that record, a network that is always reachable, a
// counter of a security's updates, and the suite fixtures that start the sandbox and bring the
// program up against it.
#pragma once

#include "core/persistence/QXFileManager.h"
#include "core/security/QXSecurity.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXAuthInfoWork.h"
#include "data/loop/QXQuoteFetchers.h"
#include "data/loop/QXUserCore.h"
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPProviders.h"
#include "net/push/MQTTManager.h"
#include "platform/dispatch.h"
#include "platform/settings.h"
#include "support/push_manager.h"
#include "support/sandbox_fixture.h"
#include "support/wait.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace qx::test {

// Signs the user in at the sandbox and fills the user core's record; false when refused.
inline bool signInAtSandbox(int httpPort, const std::string &account, QXAuthInfoWork &record) {
    httplib::Client client("127.0.0.1", httpPort);
    const nlohmann::json body{{"account", account}, {"password", "sandbox-password"}};
    const auto answer = client.Post("/_sandbox/signin", body.dump(), "application/json");
    if (!answer || answer->status != 200) return false;
    const auto json = nlohmann::json::parse(answer->body, nullptr, false);
    if (json.is_discarded() || !json.value("is_succ", false)) return false;
    const auto &data = json["data"];
    record.setIdentity({QString::fromStdString(data["userId"].get<std::string>()),
                        QString::fromStdString(data["uuid"].get<std::string>()),
                        QString::fromStdString(data["access_token"].get<std::string>()),
                        QString::fromStdString(data["refresh_token"].get<std::string>())});
    QStringList names;
    for (const auto &name : data["quotePermissions"])
        names.append(QString::fromStdString(name.get<std::string>()));
    record.updateQuotePermission(QXAuthInfoWork::quotePermissionsOfNames(names));
    return true;
}

// The HTTP layer's view of the signed-in user, read from the user core's record.
class RecordUser final : public QXHTTPUserInfo {
public:
    explicit RecordUser(std::shared_ptr<QXAuthInfoWork> record)
        : m_record(std::move(record)) {}
    QString uuid() const override { return m_record->uuid(); }
    QString access_token() const override { return m_record->access_token(); }
    QString tradeToken() const override { return {}; }
    QString permVersion() const override { return QStringLiteral("1"); }
    std::shared_ptr<const QXI18nModel> i18nConfigModel() const override { return nullptr; }
    QString currentAccountEntityId() const override { return {}; }
    std::optional<QXHTTPActualAccount> omnibusActualAccount(const QString &) const override {
        return std::nullopt;
    }
    void handleUnauthorized() override {}

private:
    std::shared_ptr<QXAuthInfoWork> m_record;
};

class RecordApplication final : public QXHTTPApplication {
public:
    explicit RecordApplication(std::shared_ptr<QXAuthInfoWork> record)
        : m_user(std::make_shared<RecordUser>(record))
        , m_record(std::move(record)) {}
    bool isAccessTokenReady() const override { return !m_record->access_token().isEmpty(); }
    QString userID() const override { return m_record->userID(); }
    std::shared_ptr<const QXI18nModel> defaultDeviceModel() const override { return nullptr; }
    bool hasUserCore() const override { return true; }
    std::shared_ptr<QXHTTPUserInfo> userInfo() const override { return m_user; }

private:
    std::shared_ptr<QXHTTPUserInfo> m_user;
    std::shared_ptr<QXAuthInfoWork> m_record;
};

class QuietReachability : public QXReachabilitySource {
public:
    void start(std::function<void(qint64)> changed) override { changed(2); }
    qint64 currentStatus() const override { return 2; }
};

// Counts the updates a security reports to its monitors.
struct UpdateCounter : QXSecurityMonitorProtocol {
    int updates = 0;
    void propertyUpdatedOfSecurity(QXSecurity &) override { ++updates; }
};

// A sandbox started once for the suite (with its broker unless the suite starts its own with
// startSandbox(false)); before each test, the sandbox's settings, a cache root of the test's own
// and the service domains, ready.
class SandboxDomainsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startSandbox(true); }
    static void TearDownTestSuite() { s_sandbox.reset(); }
    static void startSandbox(bool broker) {
        s_sandbox = std::make_unique<SandboxProcess>(SandboxProcess::Options{broker, 42});
        QString error;
        if (!s_sandbox->start(&error)) ADD_FAILURE() << error.toStdString();
    }

    void SetUp() override {
        ASSERT_TRUE(s_sandbox && s_sandbox->isRunning());
        ASSERT_TRUE(qx::Settings::shared().loadOverlay(s_sandbox->info().settingsFile));
        QXFileManager::setCacheRoot(m_dir.path());
        QXDomains::setShared(QXDomains::create());
        ASSERT_TRUE(qx::test::waitUntil([] { return QXDomains::shared()->isDomainsReady(); }));
    }
    void TearDown() override {
        QXDomains::setShared(nullptr);
        QXFileManager::setCacheRoot(QString());
        qx::Settings::shared().reset();
    }

    static inline std::unique_ptr<SandboxProcess> s_sandbox;
    QTemporaryDir m_dir;
};

// On top of that, the program on a loop driven by a manual clock, on an always reachable network,
// with the process's push manager, and the user "10001" of its user core signed in at the sandbox
// as "realtime" (unless signsIn() says otherwise). A suite's own steps follow SetUp() and precede
// TearDown(); a step that must come first goes in beforeApplication().
class SandboxUserTest : public SandboxDomainsTest {
protected:
    void SetUp() override {
        SandboxDomainsTest::SetUp();
        if (HasFatalFailure()) return;
        beforeApplication();
        QXLoop::setShared(&loop);
        application = QXApplication::create(std::make_unique<QuietReachability>(), power, loop);
        QXApplication::setSharedApplication(application);
        push = sharedPushManager();
        QXQuotesCore::setPushManager(push);
        QXQuoteFetchService::setShared(quoteFetchService());
        user = application->activateUserCoreWithUUID("10001");
        if (!signsIn()) return;
        ASSERT_TRUE(signInAtSandbox(s_sandbox->info().httpPort, "realtime", *user->userInfo()));
        QXHTTPProviders::setApplication(std::make_shared<RecordApplication>(user->userInfo()));
    }
    void TearDown() override {
        if (application) application->signOutUserCore("10001");
        user.reset();
        QXHTTPProviders::setApplication(nullptr);
        QXQuoteFetchService::setShared(nullptr);
        QXQuotesCore::setPushManager(nullptr);
        QXApplication::setSharedApplication(nullptr);
        application.reset();
        QXLoop::setShared(nullptr);
        SandboxDomainsTest::TearDown();
    }

    virtual void beforeApplication() {}
    // The quote service the works ask; nullptr: the quote engines.
    virtual std::shared_ptr<QXQuoteFetchService> quoteFetchService() { return nullptr; }
    virtual bool signsIn() const { return true; }

    qx::ManualClock clock;
    QXLoop loop{qx::mainExecutor(), clock};
    qx::PowerEvents power;
    std::shared_ptr<QXApplication> application;
    std::shared_ptr<MQTTManager> push;
    std::shared_ptr<QXUserCore> user;
};

} // namespace qx::test
