#include "data/QXDataInstall.h"

#include "core/models/QXBaseModel.h"
#include "core/models/QXStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/trading/QXTradingHooks.h"
#include "core/trading/QXTradingSessionMonitor.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXI18nIDKey.h"
#include "core/utilities/QXMarketType.h"
#include "core/utilities/QXTools.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXAskBidMainWork.h"
#include "data/loop/QXModelWorkHooks.h"
#include "data/loop/QXSecurityQuotePushApplier.h"
#include "data/loop/QXTimeManager.h"
#include "data/loop/QXTradeTickWork.h"
#include "data/loop/QXUserCore.h"
#include "hk_grey.pb.h"
#include "net/http/QXHTTPProviders.h"
#include "net/push/QXMQTTPublisher.h"
#include "net/push/QXPushMessageValues.h"
#include "quote.pb.h"
#include "net/services/QXServiceProviders.h"
#include "net/services/QXCustomerServiceProviders.h"

namespace {

// The signed-in user's core; none before sign-in. Never makes the application core.
std::shared_ptr<QXUserCore> installedUserCore() {
    const auto application = QXApplication::sharedApplication();
    return application ? application->userCore() : nullptr;
}

// The quote permissions the sign-in record and the account record know: Hong Kong real time,
// the A-share and Australian levels, delayed Hong Kong options, the institution login and the
// current account's kind. The levels the record does not carry yet keep their defaults.
QXQuotePermissions installedQuotePermissions() {
    QXQuotePermissions permissions;
    if (const auto user = installedUserCore()) {
        const QXUserQuotePermissions quotes = user->userInfo()->quotePermissions();
        permissions.hkRealTime = quotes.isHKRealTimeQuote;
        permissions.aLevel = qint64(quotes.aQuoteLevel);
        permissions.auLevel = qint64(quotes.auQuoteLevel);
        // Bit 16: level 1 delayed (isHkOptionQuoteDelay reads bits 8, 16 and 32).
        if (quotes.isHkOptionQuoteDelay) permissions.hkOptionLevel |= 16;
        permissions.institutionLogin = user->userInfo()->isInstitutionLogin();
    }
    if (const auto account = QXAccountUserInfo::current()) {
        const QString type = account->userCurrentTradeAccount();
        permissions.institutionLogin = permissions.institutionLogin || account->isInstitutionLogin();
        permissions.ibTradeAccount = QXCodePredicates::isIBAccountType(type);
        permissions.virtualTradeAccount = QXCodePredicates::isVirtualAccountType(type);
        permissions.contraNatureAccount = account->isContraNatureAccount();
    }
    return permissions;
}

// The market status work's record of a market; none before that market's status was set.
std::optional<QXPanelStatusModel> installedPanelRecord(const QString &market) {
    const auto user = installedUserCore();
    return user ? user->panelStatusWork()->recordOfMarket(market) : std::nullopt;
}

} // namespace

void installDataHooks() {
    QXServerTimestampHook().set([] { return QXTimeManager::shared().timestamp(); });
    QXHTTPProviders::serverTimestamp().set([] { return QXTimeManager::shared().timestamp(); });
    QXSecurityRegistryHook().set(&QXApplication::securityWithStock);
    QXI18nItemsHook().set([]() -> std::optional<QVariantMap> {
        const auto user = QXApplication::sharedApplication()->userCore();
        return user ? user->userInfo()->i18nItems() : std::nullopt;
    });
    installModelWorkHooks();
    installTradeTickWorks();
    installAskBidWorks();
    // Grey-market pushes reach the records as quote messages.
    QXHkGreyToQuoteHook().set([](const QVariant &message) -> QVariant {
        const auto *grey = QXMQTTProtoAs<com::quarnhold::quote::HkGrey>(message);
        if (!grey) return {};
        const QXMQTTProtoMessage quote = std::make_shared<const com::quarnhold::quote::Quote>(
            QXPushMessageValues::convertToQuoteMessage(*grey));
        return QVariant::fromValue(quote);
    });

    // The sign-in record's quote permissions and the current trade account.
    QXQuotePermissionsHook().set(installedQuotePermissions);
    QXOptionQuoteDelayHook().set([](QXMarketType market) {
        const auto user = installedUserCore();
        // The record knows Hong Kong's option delay; the US option level is not carried yet.
        return market == QXMarketTypeHK && user && user->userInfo()->isHkOptionQuoteDelay();
    });
    QXTools::isContraNatureAccount().set([] {
        const auto account = QXAccountUserInfo::current();
        return account && account->isContraNatureAccount();
    });
    QXTradingHooks::currentTradeAccountType().set([] {
        const auto account = QXAccountUserInfo::current();
        return account ? account->userCurrentTradeAccount() : QString();
    });
    QXTradingHooks::currentAccountId().set([]() -> std::optional<QString> {
        const auto account = QXAccountUserInfo::current();
        if (!account || account->accountID().isEmpty()) return std::nullopt;
        return account->accountID();
    });
    QXServiceProviders::currentAccountID().set([] {
        const auto account = QXAccountUserInfo::current();
        return account ? account->accountID() : QString();
    });
    QXCustomerServiceProviders::currentTradeAccount().set([] {
        QXServiceTradeAccount account;
        if (const auto info = QXAccountUserInfo::current()) {
            account.accountType = info->userCurrentTradeAccount();
            account.accountId = info->accountID();
            account.customerId = info->userCurrentTradeAccountCustomId();
        }
        return account;
    });
    QXCustomerServiceProviders::isInstitutionLogin().set([] {
        const auto info = QXAccountUserInfo::current();
        return info && info->isInstitutionLogin();
    });
    QXServiceProviders::marketBond().set([] {
        const std::optional<QVariantMap> items = QXI18nItemsHook()();
        return items && items->value(QStringLiteral("marketBond")).toBool();
    });

    // The market status work's records.
    QXMarketPanelStateHook().set([](QXMarketType market) -> std::optional<QXMarketPanelState> {
        const std::optional<QXPanelStatusModel> record = installedPanelRecord(QXMarketTypeString(market));
        if (!record) return std::nullopt;
        QXMarketPanelState state;
        state.tradingStatus = record->tradingStatus;
        state.overnight = record->overnight;
        return state;
    });
    QXTradingSessionMonitor::panelStatusOfSecurity().set(
        [](const QXSecurity &security) -> std::optional<qint64> {
            const std::optional<QXPanelStatusModel> record = installedPanelRecord(security.market());
            return record ? std::optional<qint64>(record->tradingStatus) : std::nullopt;
        });

    // The quotes core's records.
    QXTradingHooks::securityWithStock().set(&QXApplication::securityWithStock);
    QXTradingHooks::isTradeUnsupported().set([](const QXStockModel &stock) {
        const auto security =
            QXApplication::securityWithStock(std::make_shared<QXStockModel>(stock, nullptr));
        return security && security->isTradeUnsupported();
    });
    // Without a signed-in user no record is asked and no refresh is forced.
    QXServiceProviders::needsManualRefresh().set([](const qx::ValueMap &stock) {
        const auto user = installedUserCore();
        if (!user) return false;
        const auto security = user->quotesCore()->securityWithStockParams(stock);
        return security && security->isNeedManualRefresh();
    });
}
