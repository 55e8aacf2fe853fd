#include "net/services/QXGreyStockEngine.h"

#include "core/models/QXQuotesUtil.h"
#include "core/security/QXSecurity.h"
#include "net/http/QXAPIManager.h"
#include "net/http/QXHTTPFailedInfoModel.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXRequestHeader.h"
#include "net/http/QXStockAPI.h"
#include "net/services/QXServiceEngineKit.h"
#include "net/services/QXServiceProviders.h"

namespace {

using GreyPtr = QXGreyStockEngine::Ptr;
using GreyMaker = QXGreyStockEngine::Maker;

GreyPtr greyEndpoint(GreyMaker maker, const QString &path, bool metrics) {
    GreyPtr engine = qx_services::endpoint<QXGreyStockEngine>(maker, QXRequestHTTPMethodGET, path);
    if (metrics) engine->appendMetrics(true);
    return engine;
}

GreyPtr greyInvalid(GreyMaker maker, const char *selector) {
    return qx_services::invalid<QXGreyStockEngine>(maker, selector);
}

// base + "/" + symbol, each piece a path segment.
QString greyPath(const QString &base, const QString &symbol) {
    return base + QLatin1Char('/') + qx_services::segment(symbol);
}

GreyPtr greyChart(GreyMaker maker, const char *selector, const char *base,
                  const std::shared_ptr<QXSecurity> &security, qint64 period, const qx::Value &beginTime,
                  bool todayBars) {
    const QString periodText = QXStockAPI::periodStringFromPeriod()(period);
    if (!security || !qx_services::usable(security->symbol()) || periodText.isEmpty())
        return greyInvalid(maker, selector);
    GreyPtr engine = greyEndpoint(maker,
                                  QString::fromLatin1(base) + qx_services::segment(periodText) +
                                      QLatin1Char('/') + qx_services::segment(security->symbol()),
                                  true);
    qx::ValueMap params{{QStringLiteral("beginTime"), qx::isNullValue(beginTime) ? qx::Value(-1) : beginTime},
                        {QStringLiteral("period"), periodText},
                        {QStringLiteral("symbol"), security->symbol()}};
    if (todayBars) params.insert(QStringLiteral("withTodayBars"), true);
    engine->appendParams(params);
    return engine;
}

} // namespace

QString QXGreyStockEngine::baseURLString() const {
    return QXAPIManager::shared().greyQuoteBase();
}

std::optional<QXHTTPHeaderMap> QXGreyStockEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

const QXInspectorProxy *QXGreyStockEngine::defaultInspectorProxy() const {
    return &QXStockEngineInspectorProxy::shared();
}

QXMarketType QXGreyStockEngine::getMarketTypeWith(const QXSecurity &security) {
    if (security.qx_secType() == QXSecTypeBOND || security.qx_secType() == QXSecTypeBONDYIELD)
        return QXMarketTypeBOND;
    return QXQuotesUtil::typeOfMarket(security.market());
}

QXGreyStockEngine::Ptr QXGreyStockEngine::fetchGreyMarketDetailWithSymbol(const QString &symbol,
                                                                          Maker maker) {
    if (!qx_services::usable(symbol)) return greyInvalid(maker, "fetchGreyMarketDetailWithSymbol:");
    Ptr engine = greyEndpoint(
        maker, QStringLiteral("/hkstock/stock_info/detail/grey_market/") + qx_services::segment(symbol),
        true);
    engine->appendParams({{QStringLiteral("symbol"), symbol}, {QStringLiteral("includeAskBid"), true}});
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) -> qx::Value {
        const qx::Value list = qx_services::listOrNull(qx_services::at(answer, {"items"}));
        return list.isNull() || list.toList().isEmpty() ? qx::Value() : list.toList().first();
    });
    return engine;
}

QXGreyStockEngine::Ptr QXGreyStockEngine::fetchGreyTrendDataWithSecurityPeriodBeginTime(
    const std::shared_ptr<QXSecurity> &security, qint64 period, const qx::Value &beginTime, Maker maker) {
    return greyChart(maker, "fetchGreyTrendDataWithSecurity:period:beginTime:",
                     "/hkstock/stock_info/time_trend/grey_market/", security, period, beginTime, false);
}

QXGreyStockEngine::Ptr QXGreyStockEngine::fetchGreyKLineDataWithSecurityPeriodBeginTime(
    const std::shared_ptr<QXSecurity> &security, qint64 period, const qx::Value &beginTime, Maker maker) {
    return greyChart(maker, "fetchGreyKLineDataWithSecurity:period:beginTime:",
                     "/hkstock/stock_info/candle_stick/grey_market/", security, period, beginTime, true);
}

QXGreyStockEngine::Ptr QXGreyStockEngine::fetchHKStockGreyChartBargainWithSymbol(const QString &symbol,
                                                                                 Maker maker) {
    if (!qx_services::usable(symbol)) return greyInvalid(maker, "fetchHKStockGreyChartBargainWithSymbol:");
    Ptr engine = greyEndpoint(
        maker, greyPath(QStringLiteral("/hkstock/stock_info/ask_bid/grey_market"), symbol), false);
    engine->appendParams({{QStringLiteral("symbol"), symbol}});
    // Failures carry the server's own texts; a text the answer lacks leaves the record's own.
    engine->handler(
        [](const QXURLResponsePtr &, const qx::Value &answer, const std::optional<qx::Error> &error) {
            if (error && !qx::isNullValue(answer)) {
                qx::Error &mutableError = const_cast<qx::Error &>(*error);
                QXHTTPFailedInfoModel record = QXErrorConstructor::positiveHTTPFailedMessage(mutableError);
                const QString english = qx_services::at(answer, {"msg"}).toString();
                const QString chinese = qx_services::at(answer, {"msgCn"}).toString();
                if (!english.isEmpty()) record.setError(english);
                if (!chinese.isEmpty()) {
                    record.setError_message(chinese);
                    record.setError_description(chinese);
                }
                QXErrorConstructor::setHTTPFailedMessage(mutableError, record);
            }
            return answer;
        });
    return engine;
}

QXGreyStockEngine::Ptr QXGreyStockEngine::fetchGreyTradeTickWithMarketTypeBridgeParamsManualRefresh(
    QXMarketType marketType, const qx::ValueMap &params, bool manualRefresh, Maker maker) {
    const QString symbol = params.value(QStringLiteral("symbol")).toString();
    const QString base = QXStockAPI::greyTradeTickPathWithMarketType(marketType);
    if (params.isEmpty() || !qx_services::usable(symbol) || base.isEmpty())
        return greyInvalid(maker, "fetchGreyTradeTickWithMarketType:bridgeParams:manualRefresh:");
    qx::ValueMap copy = params;
    if (manualRefresh) copy.insert(QStringLiteral("manualRefresh"), true);
    Ptr engine = greyEndpoint(maker, greyPath(base, symbol), true);
    engine->appendParams(copy);
    return engine;
}

QXGreyStockEngine::Ptr QXGreyStockEngine::fetchGreyTradeTickWithSecurityBeginIndexEndIndexLimitManualRefresh(
    const std::shared_ptr<QXSecurity> &security, qint64 beginIndex, qint64 endIndex, qint64 limit,
    bool manualRefresh, Maker maker) {
    const char *selector = "fetchGreyTradeTickWithSecurity:beginIndex:endIndex:limit:manualRefresh:";
    if (!security || !qx_services::usable(security->symbol())) return greyInvalid(maker, selector);
    const QString base = QXStockAPI::greyTradeTickPathWithMarketType(getMarketTypeWith(*security));
    if (base.isEmpty()) return greyInvalid(maker, selector);
    qx::ValueMap params{{QStringLiteral("symbol"), security->symbol()},
                        {QStringLiteral("beginIndex"), beginIndex},
                        {QStringLiteral("endIndex"), endIndex},
                        {QStringLiteral("limit"), limit},
                        {QStringLiteral("needStat"), true}};
    if (manualRefresh) params.insert(QStringLiteral("manualRefresh"), true);
    Ptr engine = greyEndpoint(maker, greyPath(base, security->symbol()), true);
    engine->appendParams(params);
    return engine;
}

QXGreyStockEngine::Ptr
QXGreyStockEngine::fetchGreyPricePointsWithHKMarketBridgeParams(QXMarketType marketType,
                                                                const qx::ValueMap &params, Maker maker) {
    const QString symbol = params.value(QStringLiteral("symbol")).toString();
    const QString base = QXStockAPI::greyPricePointsPathWithMarketType(marketType);
    if (params.isEmpty() || base.isEmpty() || !qx_services::usable(symbol))
        return greyInvalid(maker, "fetchGreyPricePointsWithHKMarket:bridgeParams:");
    qx::ValueMap copy = params;
    if (QXServiceProviders::needsManualRefresh()(params)) copy.insert(QStringLiteral("manualRefresh"), true);
    Ptr engine = greyEndpoint(maker, greyPath(base, symbol), false);
    engine->appendParams(copy);
    return engine;
}

QXGreyStockEngine::Ptr QXGreyStockEngine::fetchGreyPricePointsWithSecurityCompareOrderPagePageSize(
    const std::shared_ptr<QXSecurity> &security, const QString &compare, const QString &order, qint64 page,
    qint64 pageSize, Maker maker) {
    const char *selector = "fetchGreyPricePointsWithSecurity:compare:order:page:pageSize:";
    if (!security || !qx_services::usable(security->symbol())) return greyInvalid(maker, selector);
    const QString base = QXStockAPI::greyPricePointsPathWithMarketType(getMarketTypeWith(*security));
    if (base.isEmpty()) return greyInvalid(maker, selector);
    qx::ValueMap params{{QStringLiteral("symbol"), security->symbol()},
                        {QStringLiteral("page"), page},
                        {QStringLiteral("size"), pageSize}};
    if (!compare.isEmpty()) params.insert(QStringLiteral("compare"), compare);
    if (!order.isEmpty()) params.insert(QStringLiteral("order"), order);
    if (security->isNeedManualRefresh()) params.insert(QStringLiteral("manualRefresh"), true);
    Ptr engine = greyEndpoint(maker, greyPath(base, security->symbol()), false);
    engine->appendParams(params);
    engine->successed(
        [](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    return engine;
}
