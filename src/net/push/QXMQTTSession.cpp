#include "net/push/QXMQTTSession.h"

#include <QUuid>

#include <mutex>

namespace {

std::mutex &pushUserProviderMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<QXMQTTUserInfoProvider> &pushUserProviderSlot() {
    static std::shared_ptr<QXMQTTUserInfoProvider> provider;
    return provider;
}

const QString &pushProcessUUID() {
    static const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return uuid;
}

} // namespace

std::shared_ptr<QXMQTTUserInfoProvider> QXMQTTUserInfoProvider::current() {
    std::lock_guard lock(pushUserProviderMutex());
    return pushUserProviderSlot();
}

void QXMQTTUserInfoProvider::registerProvider(std::shared_ptr<QXMQTTUserInfoProvider> provider) {
    std::lock_guard lock(pushUserProviderMutex());
    pushUserProviderSlot() = std::move(provider);
}

const QString &QXMQTTClientIDs::httpChannel() {
    static const QString id = QStringLiteral("macos_default_http_") + pushProcessUUID();
    return id;
}

const QString &QXMQTTClientIDs::defaultConnector() {
    static const QString id = QStringLiteral("macos_default_mqtt_") + pushProcessUUID();
    return id;
}

const QString &QXMQTTClientIDs::cryptoConnector() {
    static const QString id = QStringLiteral("macos_crypto_mqtt_") + pushProcessUUID();
    return id;
}

QVariantMap QXMQTTConnectUserProperties(double serverTimestampMs, const QString &tenantId,
                                        const QXMQTTUserInfoProvider &user) {
    QVariantMap properties;
    properties.insert(QStringLiteral("timestamp"), serverTimestampMs);
    if (user.isInstitutionLogin()) {
        properties.insert(QStringLiteral("loginType"), QStringLiteral("institution"));
        if (const auto main = user.institutionMasterAccountId())
            properties.insert(QStringLiteral("mainAccount"), *main);
    }
    if (const auto version = user.permVersion()) properties.insert(QStringLiteral("permVersion"), *version);
    QString baggage = QStringLiteral("tenantId=") + tenantId;
    if (const auto entity = user.currentAccountEntityId()) baggage += QStringLiteral(",entityId=") + *entity;
    properties.insert(QStringLiteral("baggage"), baggage);
    return properties;
}
