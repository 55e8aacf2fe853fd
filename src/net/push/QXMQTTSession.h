// What the push layer needs of the signed-in user, reached through a provider that the
// sign-in core registers at start-up (the push layer sits below the features), and the pieces
// every connection of the push manager is made from: the client ids of this process and the
// MQTT 5 user properties.
#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class QXMQTTUserInfoProvider {
public:
    virtual ~QXMQTTUserInfoProvider() = default;

    // The signed-in user's id: the MQTT user name.
    virtual std::optional<QString> uuid() const = 0;
    // The access token: the MQTT password. Never logged.
    virtual std::optional<QString> accessToken() const = 0;
    virtual std::optional<QString> permVersion() const { return std::nullopt; }
    virtual std::optional<QString> currentAccountEntityId() const { return std::nullopt; }
    virtual bool isInstitutionLogin() const { return false; }
    virtual std::optional<qint64> institutionMasterAccountId() const { return std::nullopt; }
    // The `license` of the user's internationalisation configuration.
    virtual std::optional<QString> license() const { return std::nullopt; }

    // The registered provider (none before sign-in core start-up, or after it unregisters).
    static std::shared_ptr<QXMQTTUserInfoProvider> current();
    static void registerProvider(std::shared_ptr<QXMQTTUserInfoProvider> provider);
};

// The client ids of this process: prefix + an upper-case UUID made once per process.
struct QXMQTTClientIDs {
    static const QString &httpChannel();      // "macos_default_http_" + UUID
    static const QString &defaultConnector(); // "macos_default_mqtt_" + UUID
    static const QString &cryptoConnector();  // "macos_crypto_mqtt_" + UUID
};

// The user properties of every connection: "timestamp" (server time, ms), "loginType" and
// "mainAccount" for institution logins, "permVersion" when known, and "baggage" =
// "tenantId=<tenant>[,entityId=<entity>]".
QVariantMap QXMQTTConnectUserProperties(double serverTimestampMs, const QString &tenantId,
                                        const QXMQTTUserInfoProvider &user);
