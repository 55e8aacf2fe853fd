// The request engine of the broker-linked trading service ("apilist"): the accounts whose type
// begins with "ib" or is "nd" or "fd". Orders placed, modified, cancelled and previewed, the
// open, filled and inactive order lists, positions, assets, contracts and trade markings. Its
// paths are the current values of QXIBTradeAPI; no request carries an account: the access and
// trade tokens name it.
//
// Every builder returns a new, unexecuted engine made by `maker`, or the parameter-failure
// engine (-999, nothing sent) for a missing argument. Answers are whole answers with "ret" 0;
// the list builders deliver the answer's "items" (a list of dictionaries), or nothing when the
// answer holds none. Symbols travel as one percent-encoded path segment.
#pragma once

#include "net/http/QXBaseRequestEngine.h"

#include <memory>

class QXSecurity;

class QXStockTradeEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXStockTradeEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXStockTradeEngine>(); }

    QString className() const override { return QStringLiteral("QXStockTradeEngine"); }
    QString businessName() const override { return QStringLiteral("apilist"); }
    QString baseURLString() const override;
    // The trade header with "X-API-Version: v5".
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override;
    bool shouldDependenOnAccessToken() const override { return true; }

    // ---- orders --------------------------------------------------------------------------
    // The order dictionary travels as the JSON body, as given.
    static Ptr placeOrderWithParams(const qx::ValueMap &params, Maker maker = &QXStockTradeEngine::make);
    static Ptr tradeOrderModifyWithParams(const qx::ValueMap &params,
                                          Maker maker = &QXStockTradeEngine::make);
    static Ptr tradeCancelOrderWithId(const QString &orderId, Maker maker = &QXStockTradeEngine::make);
    static Ptr tradePreviewOrderWithParams(const qx::ValueMap &params,
                                           Maker maker = &QXStockTradeEngine::make);
    static Ptr fetchPreviewOrderInfoWithParams(const qx::ValueMap &params);
    static Ptr fetchPlaceOrderIDWithSymbol(const QString &symbol, Maker maker = &QXStockTradeEngine::make);
    // The second argument is not sent.
    static Ptr fetchOrderDetailWithOrderId(const QString &orderId, const QString &uuid,
                                           Maker maker = &QXStockTradeEngine::make);

    // ---- order lists ("items") --------------------------------------------------------------
    // A non-blank "symbol" of the dictionary also becomes the last path segment.
    static Ptr fetchOpenOrdersWithBridgeParams(const qx::ValueMap &params,
                                               Maker maker = &QXStockTradeEngine::make);
    static Ptr fetchOpenOrdersWithSectype(const QString &secType, const qx::Value &startDate,
                                          const qx::Value &endDate, qint64 limit,
                                          Maker maker = &QXStockTradeEngine::make);
    // "secType" "ALL", "limit" -1.
    static Ptr fetchAllOpenOrders(Maker maker = &QXStockTradeEngine::make);
    static Ptr fetchOpenOrdersWithSecType(const QString &secType, const QString &symbol,
                                          Maker maker = &QXStockTradeEngine::make);
    // Any "symbol" of the dictionary also becomes the last path segment.
    static Ptr fetchFilledOrdersWithBridgeParams(const qx::ValueMap &params,
                                                 Maker maker = &QXStockTradeEngine::make);
    static Ptr fetchFilledOrdersWithSectype(const QString &secType, const qx::Value &startDate,
                                            const qx::Value &endDate, qint64 limit,
                                            Maker maker = &QXStockTradeEngine::make);
    // Never with a symbol segment.
    static Ptr fetchInactiveOrdersWithBridgeParams(const qx::ValueMap &params,
                                                   Maker maker = &QXStockTradeEngine::make);
    static Ptr fetchInactiveOrdersWithSectype(const QString &secType, const qx::Value &startDate,
                                              const qx::Value &endDate, qint64 limit,
                                              Maker maker = &QXStockTradeEngine::make);
    static Ptr fetchCompletedOrderMonthList(Maker maker = &QXStockTradeEngine::make);

    // ---- portfolio -----------------------------------------------------------------------
    static Ptr fetchProtfolioAsset(Maker maker = &QXStockTradeEngine::make);
    // secType defaults to "STK"; a non-blank symbol also becomes the last path segment.
    static Ptr fetchProtfolioPositionWithSymbol(const QString &symbol = {}, const QString &secType = {},
                                                Maker maker = &QXStockTradeEngine::make);
    static Ptr fetchExchangeRate(Maker maker = &QXStockTradeEngine::make);
    static Ptr fetchMaxCash(Maker maker = &QXStockTradeEngine::make);

    // ---- contracts, trade markings, reports ----------------------------------------------
    static Ptr fetchContractInfoWithSecurity(const std::shared_ptr<QXSecurity> &security,
                                             Maker maker = &QXStockTradeEngine::make);
    // period in minutes: 1440 "day", 10080 "week", 43200 "month"; items sorted by "timestamp".
    static Ptr fetchTradingMarketOfSecurity(const std::shared_ptr<QXSecurity> &security, qint64 period,
                                            const qx::Value &fromTime, const qx::Value &toTime,
                                            Maker maker = &QXStockTradeEngine::make);
    static Ptr fetchReportfomWithParams(const qx::ValueMap &params);
    static Ptr fetchReportformPermission();

    // "day", "week" or "month" for 1440, 10080 and 43200 minutes; null otherwise.
    static QString tradingMarketPeriodText(qint64 minutes);
};
