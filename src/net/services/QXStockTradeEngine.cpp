#include "net/services/QXStockTradeEngine.h"

#include "core/security/QXSecurity.h"
#include "core/utilities/QXCodePredicates.h"
#include "net/http/QXAPIManager.h"
#include "net/http/QXIBTradeAPI.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"

#include <algorithm>

namespace {

using IBTradePtr = QXStockTradeEngine::Ptr;
using IBTradeMaker = QXStockTradeEngine::Maker;

IBTradePtr ibEndpoint(IBTradeMaker maker, QXRequestHTTPMethod method, const QString &path) {
    return qx_services::endpoint<QXStockTradeEngine>(maker, method, path);
}

IBTradePtr ibInvalid(IBTradeMaker maker, const char *selector) {
    return qx_services::invalid<QXStockTradeEngine>(maker, selector);
}

// A POST whose dictionary is the JSON body.
IBTradePtr ibJsonPost(IBTradeMaker maker, const QString &path, const qx::ValueMap &params) {
    IBTradePtr engine = ibEndpoint(maker, QXRequestHTTPMethodPOST, path);
    engine->appendParams(params);
    engine->setRequestSerializerType(QXSerializerType::json);
    return engine;
}

// "path/<symbol>" with the symbol as one encoded segment.
QString ibWithSymbol(const QString &path, const QString &symbol) {
    return path + QLatin1Char('/') + qx_services::segment(symbol);
}

// The answer's "items" when they form a list; nothing otherwise.
void ibItemsAnswer(QXBaseRequestEngine &engine) {
    engine.successed([](const QXURLResponsePtr &, const qx::Value &answer) {
        return qx_services::listOrNull(qx_services::at(answer, {"items"}));
    });
}

// The non-blank text of a value; null for anything else.
QString ibBlankless(const qx::Value &value) {
    if (value.typeId() != QMetaType::QString) return {};
    const QString text = value.toString();
    return qx_services::usable(text) ? text : QString();
}

qx::ValueMap ibListParams(const QString &secType, const qx::Value &startDate, const qx::Value &endDate,
                          qint64 limit) {
    qx::ValueMap params;
    qx_services::put(params, QStringLiteral("secType"), secType);
    qx_services::put(params, QStringLiteral("startDate"), startDate);
    qx_services::put(params, QStringLiteral("endDate"), endDate);
    params.insert(QStringLiteral("limit"), limit);
    return params;
}

double ibTimestampOf(const qx::Value &item) {
    return QXURLEncoding::parameterText(qx_services::at(item, {"timestamp"})).toDouble();
}

} // namespace

QString QXStockTradeEngine::baseURLString() const {
    return QXAPIManager::shared().stockTradeBase();
}

std::optional<QXHTTPHeaderMap> QXStockTradeEngine::defaultHeader() const {
    return QXRequestHeader::tradeHeaderWithExtra(
        QXHTTPHeaderMap{{QStringLiteral("X-API-Version"), QStringLiteral("v5")}});
}

const QXInspectorProxy *QXStockTradeEngine::defaultInspectorProxy() const {
    return &QXStockTradeEngineInspectorProxy::shared();
}

QString QXStockTradeEngine::tradingMarketPeriodText(qint64 minutes) {
    switch (minutes) {
    case 1440:
        return QStringLiteral("day");
    case 10080:
        return QStringLiteral("week");
    case 43200:
        return QStringLiteral("month");
    default:
        return {};
    }
}

// ---- orders --------------------------------------------------------------------------------

IBTradePtr QXStockTradeEngine::placeOrderWithParams(const qx::ValueMap &params, Maker maker) {
    if (params.isEmpty()) return ibInvalid(maker, "placeOrderWithParams:");
    return ibJsonPost(maker, QXIBTradeAPI::placeOrder(), params);
}

IBTradePtr QXStockTradeEngine::tradeOrderModifyWithParams(const qx::ValueMap &params, Maker maker) {
    if (params.isEmpty()) return ibInvalid(maker, "tradeOrderModifyWithParams:");
    return ibJsonPost(maker, QXIBTradeAPI::modifyOrder(), params);
}

IBTradePtr QXStockTradeEngine::tradeCancelOrderWithId(const QString &orderId, Maker maker) {
    if (!qx_services::usable(orderId)) return ibInvalid(maker, "tradeCancelOrderWithId:");
    return ibJsonPost(maker, QXIBTradeAPI::cancelOrder(), {{QStringLiteral("orderId"), orderId}});
}

IBTradePtr QXStockTradeEngine::tradePreviewOrderWithParams(const qx::ValueMap &params, Maker maker) {
    if (params.isEmpty()) return ibInvalid(maker, "tradePreviewOrderWithParams:");
    return ibJsonPost(maker, QXIBTradeAPI::previewOrder(), params);
}

IBTradePtr QXStockTradeEngine::fetchPreviewOrderInfoWithParams(const qx::ValueMap &params) {
    const Maker maker = &QXStockTradeEngine::make;
    if (params.isEmpty()) return ibInvalid(maker, "fetchPreviewOrderInfoWithParams:");
    IBTradePtr engine = ibJsonPost(maker, QXIBTradeAPI::getPreviewInfo(), params);
    engine->successed(
        [](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    return engine;
}

IBTradePtr QXStockTradeEngine::fetchPlaceOrderIDWithSymbol(const QString &symbol, Maker maker) {
    IBTradePtr engine = ibEndpoint(maker, QXRequestHTTPMethodGET, QXIBTradeAPI::getMaxTradeOrderID());
    if (qx_services::usable(symbol)) engine->appendParams({{QStringLiteral("symbol"), symbol}});
    engine->successed(
        [](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    return engine;
}

IBTradePtr QXStockTradeEngine::fetchOrderDetailWithOrderId(const QString &orderId, const QString &uuid,
                                                           Maker maker) {
    Q_UNUSED(uuid);
    if (!qx_services::usable(orderId)) return ibInvalid(maker, "fetchOrderDetailWithOrderId:uuid:");
    IBTradePtr engine = ibEndpoint(maker, QXRequestHTTPMethodGET, QXIBTradeAPI::getOrderDetail());
    engine->appendParams({{QStringLiteral("orderId"), orderId}});
    return engine;
}

// ---- order lists ---------------------------------------------------------------------------

IBTradePtr QXStockTradeEngine::fetchOpenOrdersWithBridgeParams(const qx::ValueMap &params, Maker maker) {
    const QString symbol = ibBlankless(params.value(QStringLiteral("symbol")));
    const QString path = symbol.isEmpty() ? QXIBTradeAPI::getOpenOrders()
                                          : ibWithSymbol(QXIBTradeAPI::getOpenOrders(), symbol);
    IBTradePtr engine = ibEndpoint(maker, QXRequestHTTPMethodGET, path);
    engine->appendParams(params);
    ibItemsAnswer(*engine);
    return engine;
}

IBTradePtr QXStockTradeEngine::fetchOpenOrdersWithSectype(const QString &secType, const qx::Value &startDate,
                                                          const qx::Value &endDate, qint64 limit,
                                                          Maker maker) {
    return fetchOpenOrdersWithBridgeParams(ibListParams(secType, startDate, endDate, limit), maker);
}

IBTradePtr QXStockTradeEngine::fetchAllOpenOrders(Maker maker) {
    return fetchOpenOrdersWithBridgeParams(
        {{QStringLiteral("secType"), QStringLiteral("ALL")}, {QStringLiteral("limit"), -1}}, maker);
}

IBTradePtr QXStockTradeEngine::fetchOpenOrdersWithSecType(const QString &secType, const QString &symbol,
                                                          Maker maker) {
    qx::ValueMap params;
    if (qx_services::usable(secType)) params.insert(QStringLiteral("secType"), secType);
    if (qx_services::usable(symbol)) params.insert(QStringLiteral("symbol"), symbol);
    return fetchOpenOrdersWithBridgeParams(params, maker);
}

IBTradePtr QXStockTradeEngine::fetchFilledOrdersWithBridgeParams(const qx::ValueMap &params, Maker maker) {
    const qx::Value symbol = params.value(QStringLiteral("symbol"));
    const QString text = qx::isNullValue(symbol) ? QString() : QXURLEncoding::parameterText(symbol);
    const QString path =
        text.isEmpty() ? QXIBTradeAPI::getFillOrders() : ibWithSymbol(QXIBTradeAPI::getFillOrders(), text);
    IBTradePtr engine = ibEndpoint(maker, QXRequestHTTPMethodGET, path);
    engine->appendParams(params);
    ibItemsAnswer(*engine);
    return engine;
}

IBTradePtr QXStockTradeEngine::fetchFilledOrdersWithSectype(const QString &secType,
                                                            const qx::Value &startDate,
                                                            const qx::Value &endDate, qint64 limit,
                                                            Maker maker) {
    IBTradePtr engine = ibEndpoint(maker, QXRequestHTTPMethodGET, QXIBTradeAPI::getFillOrders());
    engine->appendParams(ibListParams(secType, startDate, endDate, limit));
    ibItemsAnswer(*engine);
    return engine;
}

IBTradePtr QXStockTradeEngine::fetchInactiveOrdersWithBridgeParams(const qx::ValueMap &params, Maker maker) {
    IBTradePtr engine = ibEndpoint(maker, QXRequestHTTPMethodGET, QXIBTradeAPI::getInactiveOrders());
    engine->appendParams(params);
    ibItemsAnswer(*engine);
    return engine;
}

IBTradePtr QXStockTradeEngine::fetchInactiveOrdersWithSectype(const QString &secType,
                                                              const qx::Value &startDate,
                                                              const qx::Value &endDate, qint64 limit,
                                                              Maker maker) {
    return fetchInactiveOrdersWithBridgeParams(ibListParams(secType, startDate, endDate, limit), maker);
}

IBTradePtr QXStockTradeEngine::fetchCompletedOrderMonthList(Maker maker) {
    IBTradePtr engine = ibEndpoint(maker, QXRequestHTTPMethodGET, QXIBTradeAPI::getFillOrderMonth());
    ibItemsAnswer(*engine);
    return engine;
}

// ---- portfolio -----------------------------------------------------------------------------

IBTradePtr QXStockTradeEngine::fetchProtfolioAsset(Maker maker) {
    return ibEndpoint(maker, QXRequestHTTPMethodGET, QXIBTradeAPI::getAccountPortfolioAsset());
}

IBTradePtr QXStockTradeEngine::fetchProtfolioPositionWithSymbol(const QString &symbol, const QString &secType,
                                                                Maker maker) {
    const bool withSymbol = qx_services::usable(symbol);
    IBTradePtr engine = ibEndpoint(maker, QXRequestHTTPMethodGET,
                                   withSymbol ? ibWithSymbol(QXIBTradeAPI::getPortfolioPosition(), symbol)
                                              : QXIBTradeAPI::getPortfolioPosition());
    qx::ValueMap params{{QStringLiteral("secType"), secType.isEmpty() ? QStringLiteral("STK") : secType}};
    if (withSymbol) params.insert(QStringLiteral("symbol"), symbol);
    engine->appendParams(params);
    ibItemsAnswer(*engine);
    return engine;
}

IBTradePtr QXStockTradeEngine::fetchExchangeRate(Maker maker) {
    IBTradePtr engine = ibEndpoint(maker, QXRequestHTTPMethodGET, QXIBTradeAPI::getExchangeRate());
    ibItemsAnswer(*engine);
    return engine;
}

IBTradePtr QXStockTradeEngine::fetchMaxCash(Maker maker) {
    return ibEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/portfolio/available_cash"));
}

// ---- contracts, trade markings, reports ----------------------------------------------------

IBTradePtr QXStockTradeEngine::fetchContractInfoWithSecurity(const std::shared_ptr<QXSecurity> &security,
                                                             Maker maker) {
    if (!security || !qx_services::usable(security->symbol()))
        return ibInvalid(maker, "fetchContractInfoWithSecurity:");
    IBTradePtr engine = ibEndpoint(maker, QXRequestHTTPMethodGET, QXIBTradeAPI::getContract());
    qx::ValueMap params{{QStringLiteral("symbol"), security->symbol()}};
    if (QXCodePredicates::isOptionSecType(security->secType())) {
        qx_services::put(params, QStringLiteral("right"), security->right());
        qx_services::put(params, QStringLiteral("expiry"), security->expiry());
        qx_services::put(params, QStringLiteral("strike"), security->strike());
    }
    engine->appendParams(params);
    engine->successed(
        [](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    return engine;
}

IBTradePtr QXStockTradeEngine::fetchTradingMarketOfSecurity(const std::shared_ptr<QXSecurity> &security,
                                                            qint64 period, const qx::Value &fromTime,
                                                            const qx::Value &toTime, Maker maker) {
    const QString periodText = tradingMarketPeriodText(period);
    if (periodText.isEmpty() || !security || !qx_services::usable(security->symbol()))
        return ibInvalid(maker, "fetchTradingMarketOfSecurity:period:fromTime:toTime:");
    const QString path = QXIBTradeAPI::getTradingMarket() + QLatin1Char('/') + periodText + QLatin1Char('/') +
                         qx_services::segment(security->symbol());
    IBTradePtr engine = ibEndpoint(maker, QXRequestHTTPMethodGET, path);
    qx::ValueMap params{{QStringLiteral("symbol"), security->symbol()},
                        {QStringLiteral("period"), periodText}};
    qx_services::put(params, QStringLiteral("secType"), security->secType());
    qx_services::put(params, QStringLiteral("market"),
                     QXCodePredicates::isAMarketType(security->market()) ? QStringLiteral("CN")
                                                                         : security->market());
    qx_services::put(params, QStringLiteral("startDate"), fromTime);
    qx_services::put(params, QStringLiteral("endDate"), toTime);
    engine->appendParams(params);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) -> qx::Value {
        const qx::Value items = qx_services::listOrNull(qx_services::at(answer, {"items"}));
        if (!qx_services::isList(items)) return {};
        qx::ValueList sorted = items.toList();
        std::stable_sort(sorted.begin(), sorted.end(), [](const qx::Value &a, const qx::Value &b) {
            return ibTimestampOf(a) < ibTimestampOf(b);
        });
        return sorted;
    });
    return engine;
}

IBTradePtr QXStockTradeEngine::fetchReportfomWithParams(const qx::ValueMap &params) {
    const Maker maker = &QXStockTradeEngine::make;
    if (params.isEmpty()) return ibInvalid(maker, "fetchReportfomWithParams:");
    IBTradePtr engine = ibEndpoint(maker, QXRequestHTTPMethodGET, QXIBTradeAPI::getReportform());
    engine->appendParams(params);
    ibItemsAnswer(*engine);
    return engine;
}

IBTradePtr QXStockTradeEngine::fetchReportformPermission() {
    return ibEndpoint(&QXStockTradeEngine::make, QXRequestHTTPMethodGET,
                      QXIBTradeAPI::getReportformPermission());
}
