#include "data/loop/QXAuthInfoWork.h"

#include "data/loop/QXUserCore.h"
#include "platform/notification_center.h"

QString QXAuthInfoWork::userID() const {
    std::lock_guard lock(m_mutex);
    return m_identity.userID;
}

QString QXAuthInfoWork::uuid() const {
    std::lock_guard lock(m_mutex);
    return m_identity.uuid;
}

QString QXAuthInfoWork::access_token() const {
    std::lock_guard lock(m_mutex);
    return m_identity.accessToken;
}

bool QXAuthInfoWork::needSetLoginPassword() const {
    std::lock_guard lock(m_mutex);
    return m_needSetLoginPassword;
}

bool QXAuthInfoWork::isInstitutionLogin() const {
    return false;
}

quint64 QXAuthInfoWork::currentAccountAbility() const {
    return 0;
}

bool QXAuthInfoWork::isHKRealTimeQuote() const {
    std::lock_guard lock(m_mutex);
    return m_permissions.isHKRealTimeQuote;
}

quint64 QXAuthInfoWork::currentTradeAccountAQuoteLevel() const {
    std::lock_guard lock(m_mutex);
    return m_permissions.aQuoteLevel;
}

quint64 QXAuthInfoWork::currentTradeAccountAUQuoteLevel() const {
    std::lock_guard lock(m_mutex);
    return m_permissions.auQuoteLevel;
}

bool QXAuthInfoWork::isHkOptionQuoteDelay() const {
    std::lock_guard lock(m_mutex);
    return m_permissions.isHkOptionQuoteDelay;
}

void QXAuthInfoWork::setIdentity(const Identity &identity) {
    std::lock_guard lock(m_mutex);
    m_identity = identity;
}

void QXAuthInfoWork::setNeedSetLoginPassword(bool need) {
    std::lock_guard lock(m_mutex);
    m_needSetLoginPassword = need;
}

QXUserQuotePermissions QXAuthInfoWork::quotePermissions() const {
    std::lock_guard lock(m_mutex);
    return m_permissions;
}

void QXAuthInfoWork::updateQuotePermission(const QXUserQuotePermissions &permissions) {
    {
        std::lock_guard lock(m_mutex);
        if (m_permissions == permissions) return;
        m_permissions = permissions;
    }
    // Outside the lock: observers read the record again. The user's market gating follows at once.
    if (const auto user = std::dynamic_pointer_cast<QXUserCore>(core())) user->updateLoopStatus();
    qx::NotificationCenter::defaultCenter().post(kQXUserQuotesLevelChangedNotification);
}

std::optional<QVariantMap> QXAuthInfoWork::i18nItems() const {
    std::lock_guard lock(m_mutex);
    return m_i18nItems;
}

void QXAuthInfoWork::setI18nItems(const std::optional<QVariantMap> &items) {
    std::lock_guard lock(m_mutex);
    m_i18nItems = items;
}

quint64 QXAuthInfoWork::auQuoteLevelOfPermissions(const QStringList &permissions) {
    if (permissions.contains(QStringLiteral("auStockQuoteLv1Limited")) ||
        permissions.contains(QStringLiteral("auStockQuoteLv2Limited")))
        return 2;
    if (permissions.contains(QStringLiteral("auStockQuoteLv1")) ||
        permissions.contains(QStringLiteral("auStockQuoteLv2")))
        return 1;
    return 0;
}

QXUserQuotePermissions QXAuthInfoWork::quotePermissionsOfNames(const QStringList &permissions) {
    QXUserQuotePermissions result;
    result.isHKRealTimeQuote = permissions.contains(QStringLiteral("hkStockQuoteLv1")) ||
                               permissions.contains(QStringLiteral("hkStockQuoteLv2"));
    result.aQuoteLevel = permissions.contains(QStringLiteral("aStockQuoteLv1")) ? 1 : 0;
    result.auQuoteLevel = auQuoteLevelOfPermissions(permissions);
    result.isHkOptionQuoteDelay = permissions.contains(QStringLiteral("hkOptionQuoteDelay"));
    return result;
}
