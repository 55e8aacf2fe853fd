// The quote works' integration fixtures: a user signed in at the sandbox through the user
// core's record, the HTTP layer's view of that record, a network that is always reachable, and a
// counter of a security's updates.
#pragma once

#include "core/security/QXSecurity.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXAuthInfoWork.h"
#include "net/http/QXHTTPProviders.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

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

} // namespace qx::test
