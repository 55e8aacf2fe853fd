#include "core/trading/QXTradingHooks.h"

QXHook<QString()> &QXTradingHooks::currentTradeAccountType() {
    static QXHook<QString()> hook([] { return QString(); });
    return hook;
}

QXHook<std::optional<qint64>()> &QXTradingHooks::currentAccountId() {
    static QXHook<std::optional<qint64>()> hook([] { return std::optional<qint64>(); });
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
                completion(std::nullopt, qx::Error{kErrorDomain, ServiceUnavailable,
                                                   QStringLiteral("the trade service is not available"), {}});
        });
    return hook;
}
