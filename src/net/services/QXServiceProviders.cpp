#include "net/services/QXServiceProviders.h"

QXHook<QString()> &QXServiceProviders::currentAccountID() {
    static QXHook<QString()> hook([] { return QString(); });
    return hook;
}

QXHook<std::optional<QXServiceInstitution>()> &QXServiceProviders::institution() {
    static QXHook<std::optional<QXServiceInstitution>()> hook(
        [] { return std::optional<QXServiceInstitution>(); });
    return hook;
}

QXHook<QList<QXServiceOmnibusAccount>()> &QXServiceProviders::omnibusAccounts() {
    static QXHook<QList<QXServiceOmnibusAccount>()> hook([] { return QList<QXServiceOmnibusAccount>(); });
    return hook;
}

QXHook<QString()> &QXServiceProviders::displayAssetCurrency() {
    static QXHook<QString()> hook([] { return QString(); });
    return hook;
}

QXHook<bool()> &QXServiceProviders::hasAnyCryptoQuoteLevel() {
    static QXHook<bool()> hook([] { return false; });
    return hook;
}

QXHook<bool()> &QXServiceProviders::hkDelay() {
    static QXHook<bool()> hook([] { return false; });
    return hook;
}

QXHook<bool()> &QXServiceProviders::marketBond() {
    static QXHook<bool()> hook([] { return false; });
    return hook;
}

QXHook<bool(const qx::ValueMap &)> &QXServiceProviders::needsManualRefresh() {
    static QXHook<bool(const qx::ValueMap &)> hook([](const qx::ValueMap &) { return false; });
    return hook;
}
