#include "core/trading/QXTradingHooks.h"

#include "core/models/QXStockModel.h"
#include "core/security/QXSecurity.h"

QXHook<QString()> &QXTradingHooks::currentTradeAccountType() {
    static QXHook<QString()> hook([] { return QString(); });
    return hook;
}

QXHook<std::optional<QString>()> &QXTradingHooks::currentAccountId() {
    static QXHook<std::optional<QString>()> hook([] { return std::optional<QString>(); });
    return hook;
}

QXHook<std::optional<QXTradingHooks::InstitutionContext>()> &QXTradingHooks::institutionContext() {
    static QXHook<std::optional<InstitutionContext>()> hook(
        [] { return std::optional<InstitutionContext>(); });
    return hook;
}

QXHook<bool(const QXStockModel &)> &QXTradingHooks::isTradeUnsupported() {
    static QXHook<bool(const QXStockModel &)> hook([](const QXStockModel &) { return false; });
    return hook;
}

QXHook<void(const QString &, QXTradingHooks::PlaceOrderIDCompletion)> &QXTradingHooks::fetchPlaceOrderID() {
    static QXHook<void(const QString &, PlaceOrderIDCompletion)> hook(
        [](const QString &, PlaceOrderIDCompletion completion) {
            if (completion)
                completion(std::nullopt, qx::Error{kErrorDomain,
                                                   ServiceUnavailable,
                                                   QStringLiteral("the trade service is not available"),
                                                   {}});
        });
    return hook;
}

QXHook<void(const QString &, const QString &, const QString &, QXTradingHooks::OrderDetailCompletion)> &
QXTradingHooks::fetchOrderDetail() {
    static QXHook<void(const QString &, const QString &, const QString &, OrderDetailCompletion)> hook(
        [](const QString &, const QString &, const QString &, OrderDetailCompletion completion) {
            if (completion)
                completion(std::nullopt, qx::Error{kErrorDomain,
                                                   ServiceUnavailable,
                                                   QStringLiteral("the trade service is not available"),
                                                   {}});
        });
    return hook;
}

QXHook<std::shared_ptr<QXSecurity>(const std::shared_ptr<QXStockModel> &)> &
QXTradingHooks::securityWithStock() {
    static QXHook<std::shared_ptr<QXSecurity>(const std::shared_ptr<QXStockModel> &)> hook(
        [](const std::shared_ptr<QXStockModel> &stock) -> std::shared_ptr<QXSecurity> {
            if (!stock) return nullptr;
            auto security = std::make_shared<QXSecurity>(stock->market(), stock->symbol(), stock->secType());
            security->setStockModel(stock);
            return security;
        });
    return hook;
}
