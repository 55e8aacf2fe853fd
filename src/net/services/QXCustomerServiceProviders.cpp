#include "net/services/QXCustomerServiceProviders.h"

QXHook<QXServiceTradeAccount()> &QXCustomerServiceProviders::currentTradeAccount() {
    static QXHook<QXServiceTradeAccount()> hook([] { return QXServiceTradeAccount(); });
    return hook;
}

QXHook<bool()> &QXCustomerServiceProviders::isInstitutionLogin() {
    static QXHook<bool()> hook([] { return false; });
    return hook;
}
