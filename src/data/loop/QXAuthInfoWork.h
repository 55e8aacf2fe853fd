// The signed-in user's record as the data cores read it: identity, tokens and the quote
// permissions that decide which markets are polled in real time.
//
// The sign-in screens live in the feature library, which the data cores may not include, so the
// plain record sits here; the sign-in core fills it (tests fill it from the sandbox's sign-in).
// Any thread: every read takes the record's lock and answers a copy.
#pragma once

#include "data/loop/QXBaseCore.h"
#include "platform/signal.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <mutex>
#include <optional>

// What the user core reads of the signed-in user.
class QXUserInfoProtocol {
public:
    virtual ~QXUserInfoProtocol() = default;
    virtual QString userID() const = 0;
    virtual QString uuid() const = 0;
    virtual QString access_token() const = 0;
    virtual bool needSetLoginPassword() const = 0;
    virtual bool isInstitutionLogin() const = 0;
    virtual quint64 currentAccountAbility() const = 0;
    // Quote permissions.
    virtual bool isHKRealTimeQuote() const = 0;
    virtual quint64 currentTradeAccountAQuoteLevel() const = 0;  // 1 allows A-share polling
    virtual quint64 currentTradeAccountAUQuoteLevel() const = 0; // 0: no Australian level
    virtual bool isHkOptionQuoteDelay() const = 0;
};

// The quote permissions in one value.
struct QXUserQuotePermissions {
    bool isHKRealTimeQuote = false;
    quint64 aQuoteLevel = 0;
    quint64 auQuoteLevel = 0;
    bool isHkOptionQuoteDelay = false;
    bool operator==(const QXUserQuotePermissions &) const = default;
};

class QXAuthInfoWork : public QXCoreWork, public QXUserInfoProtocol {
public:
    struct Identity {
        QString userID;
        QString uuid;
        QString accessToken;
        QString refreshToken;
    };

    QString userID() const override;
    QString uuid() const override;
    QString access_token() const override;
    bool needSetLoginPassword() const override;
    bool isInstitutionLogin() const override;
    quint64 currentAccountAbility() const override;
    bool isHKRealTimeQuote() const override;
    quint64 currentTradeAccountAQuoteLevel() const override;
    quint64 currentTradeAccountAUQuoteLevel() const override;
    bool isHkOptionQuoteDelay() const override;

    // Filled by the sign-in (the tokens stay in memory only).
    void setIdentity(const Identity &identity);
    void setNeedSetLoginPassword(bool need);
    QXUserQuotePermissions quotePermissions() const;
    // A change is posted as "com.iquarn.notification.userQuotesLevelChangedNotification" on the
    // default notification centre (the quote work fetches again, the user core re-gates polling).
    void updateQuotePermission(const QXUserQuotePermissions &permissions);

    // The regional switches: the items of the user's regional configuration, key to Boolean,
    // true hiding that area for the user's region. Nothing until a configuration is set; the
    // component that loads the configuration sets them, a reload replaces them.
    std::optional<QVariantMap> i18nItems() const;
    void setI18nItems(const std::optional<QVariantMap> &items);

    // The Australian level from the permission names of the quote service: 2 for a limited
    // level, 1 for a full one, else 0.
    static quint64 auQuoteLevelOfPermissions(const QStringList &permissions);
    // The permissions a sign-in answer names ("hkStockQuoteLv1"/"hkStockQuoteLv2" real-time Hong
    // Kong, "aStockQuoteLv1" A-share level 1, the Australian names above, "hkOptionQuoteDelay").
    static QXUserQuotePermissions quotePermissionsOfNames(const QStringList &permissions);

private:
    mutable std::mutex m_mutex;
    Identity m_identity;
    bool m_needSetLoginPassword = false;
    QXUserQuotePermissions m_permissions;
    std::optional<QVariantMap> m_i18nItems;
};

// Why sign-in failed, handed to the sign-in screen.
struct QXLoginFailureContext {
    qint64 code = 0;
    qint64 customCode = 0;
    QString message;
};

// The sign-in screen that drives the last stage of sign-in.
class QXLoginResponse {
public:
    virtual ~QXLoginResponse() = default;
    // Nothing for success.
    virtual void loginCompleteWithContext(const std::optional<QXLoginFailureContext> &context) = 0;
    // YES once the user has set a login password, NO when setting it failed; none when the screen
    // has no password page.
    virtual std::optional<qx::Signal<bool>> passwordSettingSignal() { return std::nullopt; }
    virtual void enterSetPasswordPage() {}
};

inline const QString kQXUserQuotesLevelChangedNotification =
    QStringLiteral("com.iquarn.notification.userQuotesLevelChangedNotification");
