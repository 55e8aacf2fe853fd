// The request engine of option quotes on the quote service ("hqlist"): option details by item
// list or by market (US or Hong Kong), with the hash key of the previous answer, and the details
// of multi-leg option combinations.
//
// Every builder returns a new, unexecuted engine made by `maker`, or the parameter-failure
// engine (-999, nothing sent) when an argument is missing, empty or unusable. Answers are the
// whole key-value answer of the service ({"h", "serverTime", "items"} for option details,
// {"serverTime", "data": {"items"}} for combinations).
#pragma once

#include "net/http/QXBaseRequestEngine.h"
#include "platform/value.h"

#include <QString>

#include <memory>

class QXSecurity;

class QXOptionEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXOptionEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXOptionEngine>(); }

    QString className() const override { return QStringLiteral("QXOptionEngine"); }
    QString businessName() const override { return QStringLiteral("hqlist"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override;

    // POST "/option/details" {"items", "h" (empty text when none), "withUnderlyingQuote",
    // "addInterestTarget"}; the items are option request parameters ("symbol", "right",
    // "expiry", "strike").
    static Ptr fetchGlobalOptionDetailsWithOPTItemsHashKey(const qx::ValueList &items,
                                                           const std::optional<QString> &hashKey,
                                                           Maker maker = &QXOptionEngine::make);
    // The same for one market: "/option/details" for "US", "/hkoption/details" for "HK"; any
    // other market is a parameter failure.
    static Ptr fetchGlobalOptionDetailByMarketOptItemsHashKey(const QString &market,
                                                              const qx::ValueList &items,
                                                              const std::optional<QString> &hashKey,
                                                              Maker maker = &QXOptionEngine::make);
    // POST "/option/complex/detail" ("US") or "/hkoption/complex/detail" (every other market)
    // {"items"}: the combinations' request parameters.
    static Ptr fetchMlegOptionDetailsWithMarket(const qx::ValueList &items, const QString &market,
                                                Maker maker = &QXOptionEngine::make);
    // GET "/option/trade_tick" (Hong Kong: "/hkoption/trade_tick") {"symbol", "expiry",
    // "strike", "right", "beginIndex", "endIndex", "limit"}: a tick page of the option (the
    // payload as it came); a security without its symbol or contract terms sends nothing.
    static Ptr fetchOptionTradeTickWithSecurityBeginIndexEndIndexLimit(const std::shared_ptr<QXSecurity> &security,
                                                                       qint64 beginIndex, qint64 endIndex,
                                                                       qint64 limit,
                                                                       Maker maker = &QXOptionEngine::make);
    // GET "/hkoption/depth/<symbol>" with "market" ("HK"), "symbol", "strike", "right" (upper
    // case) and "expiry" (milliseconds): the Hong Kong option depth ladder. Any other market, or
    // no symbol, is a parameter failure. Defined with the option depth engine.
    static Ptr fetchOptionDeepAskBidPricesWithBridgeParam(const qx::ValueMap &params,
                                                          Maker maker = &QXOptionEngine::make);
};
