#include "net/services/QXStockEngine.h"

#include "core/models/QXQuotesUtil.h"
#include "core/security/QXSecurity.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXNumericTextChecks.h"
#include "net/http/QXAPIManager.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXRequestHeader.h"
#include "net/http/QXStockAPI.h"
#include "net/services/QXServiceEngineKit.h"
#include "net/services/QXServiceProviders.h"
#include "platform/log.h"

namespace {

using Ptr = QXStockEngine::Ptr;
using Maker = QXStockEngine::Maker;
using qx_services::put;
using qx_services::segment;
using qx_services::usable;

Ptr endpoint(Maker maker, QXRequestHTTPMethod method, const QString &path, bool metrics = false) {
    Ptr engine = qx_services::endpoint<QXStockEngine>(maker, method, path);
    if (metrics) engine->appendMetrics(true);
    return engine;
}

Ptr invalid(Maker maker, const char *selector) {
    return qx_services::invalid<QXStockEngine>(maker, selector);
}

bool allUsable(const QStringList &symbols) {
    if (symbols.isEmpty()) return false;
    for (const QString &symbol : symbols) {
        if (!usable(symbol)) return false;
    }
    return true;
}

// The answer's "items" (a list), else null.
qx::Value items(const qx::Value &answer) {
    return qx_services::listOrNull(qx_services::at(answer, {"items"}));
}

void itemsAnswer(const Ptr &engine) {
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return items(answer); });
}

// The first entry of "items", else null.
qx::Value firstItem(const qx::Value &answer) {
    const qx::Value list = items(answer);
    return list.isNull() || list.toList().isEmpty() ? qx::Value() : list.toList().first();
}

bool isBondLike(const QString &secType) {
    return QXCodePredicates::isBONDSecType(secType) || QXCodePredicates::isBONDYIELDSecType(secType);
}

// The detail entries the program has a market model for, in order.
qx::Value detailModels(const qx::Value &answer) {
    const qx::Value list = items(answer);
    if (list.isNull()) return {};
    qx::ValueList kept;
    for (const qx::Value &entry : list.toList()) {
        const QString market = qx_services::at(entry, {"market"}).toString();
        const QString secType = qx_services::at(entry, {"secType"}).toString();
        if (isBondLike(secType) || QXCodePredicates::isUSMarketType(market) || QXCodePredicates::isHKMarketType(market) ||
            QXCodePredicates::isUKMarketType(market) || QXCodePredicates::isAMarketType(market) ||
            QXCodePredicates::isSIMarketType(market) || QXCodePredicates::isAUMarketType(market) ||
            QXCodePredicates::isNZMarketType(market) || QXCodePredicates::isForexMarketType(market))
            kept.append(entry);
    }
    return kept;
}

qx::ValueMap symbolsBody(const QStringList &symbols) {
    return {{QStringLiteral("items"), qx_services::symbolItems(symbols)}};
}

} // namespace

QString QXStockEngine::baseURLString() const {
    return QXAPIManager::shared().stockBase();
}

std::optional<QXHTTPHeaderMap> QXStockEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

const QXInspectorProxy *QXStockEngine::defaultInspectorProxy() const {
    return &QXStockEngineInspectorProxy::shared();
}

QXHook<QString(qint64)> &QXStockEngine::rightsStringFromrightsOption() {
    static QXHook<QString(qint64)> hook([](qint64) { return QString(); });
    return hook;
}

QString QXStockEngine::limitedSearchKeyword(const QString &keyword) {
    return keyword.size() > 50 ? keyword.left(50) : keyword;
}

QXMarketType QXStockEngine::getMarketTypeWith(const QXSecurity &security) {
    if (security.qx_secType() == QXSecTypeBOND || security.qx_secType() == QXSecTypeBONDYIELD) return QXMarketTypeBOND;
    return QXQuotesUtil::typeOfMarket(security.market());
}

QString QXStockEngine::validGroupID(const QString &groupID) {
    return !groupID.isNull() && QXNumericTextChecks::isPureIntString(groupID) ? groupID : QStringLiteral("0");
}

// ---- briefs, details, fundamentals ---------------------------------------------------------

QXStockEngine::Ptr QXStockEngine::fetchStockBriefAllWithSymbols(const QStringList &symbols, bool lite, Maker maker) {
    if (!allUsable(symbols)) return invalid(maker, "fetchStockBriefAllWithSymbols:withLite:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodPOST, QXStockAPI::briefAllPath(), true);
    qx::ValueMap body = symbolsBody(symbols);
    body.insert(QStringLiteral("lite"), lite);
    body.insert(QStringLiteral("hkDelay"), false);
    engine->appendParams(body);
    engine->appendQuery({{QStringLiteral("lite"), lite},
                         {QStringLiteral("hkDelay"), false},
                         {QStringLiteral("refreshOptFut"), true},
                         {QStringLiteral("supportBond"), true},
                         {QStringLiteral("refreshBondForex"), true}});
    itemsAnswer(engine);
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchGlobalStockDetailWithSymbolsWithLiteHkDelay(const QStringList &symbols, bool lite,
                                                                                   bool hkDelay, Maker maker) {
    if (!allUsable(symbols)) return invalid(maker, "fetchGlobalStockDetailWithSymbols:withLite:hkDelay:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodPOST, QXStockAPI::detailGlobalPath(), true);
    qx::ValueMap body = symbolsBody(symbols);
    body.insert(QStringLiteral("lite"), lite);
    body.insert(QStringLiteral("hkDelay"), hkDelay);
    engine->appendParams(body);
    engine->appendQuery({{QStringLiteral("supportBond"), true}, {QStringLiteral("withOvernight"), true}});
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return detailModels(answer); });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchGlobalStockDetailWithSymbolsWithLite(const QStringList &symbols, bool lite,
                                                                            Maker maker) {
    return fetchGlobalStockDetailWithSymbolsWithLiteHkDelay(symbols, lite, QXServiceProviders::hkDelay()(), maker);
}

QXStockEngine::Ptr QXStockEngine::fetchDelayStockPriceWithSymbols(const QStringList &symbols, bool lite, Maker maker) {
    if (!allUsable(symbols)) return invalid(maker, "fetchDelayStockPriceWithSymbols:lite:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodPOST, QXStockAPI::delayStockPricePath(), true);
    engine->appendParams(symbolsBody(symbols));
    engine->appendQuery({{QStringLiteral("lite"), lite}});
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) {
        return qx_services::listOrNull(qx_services::at(answer, {"data", "items"}));
    });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchGlobalStockFundamentalWithSymbolsWithLiteHkDelay(const QStringList &symbols,
                                                                                        bool lite, bool hkDelay,
                                                                                        Maker maker) {
    if (!allUsable(symbols)) return invalid(maker, "fetchGlobalStockFundamentalWithSymbols:withLite:hkDelay:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodPOST, QXStockAPI::fundamentalInfoAllPath(), true);
    qx::ValueMap body = symbolsBody(symbols);
    body.insert(QStringLiteral("lite"), lite);
    body.insert(QStringLiteral("hkDelay"), hkDelay);
    engine->appendParams(body);
    itemsAnswer(engine);
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchGlobalStockFundamentalWithSymbolsWithLite(const QStringList &symbols, bool lite,
                                                                                 Maker maker) {
    return fetchGlobalStockFundamentalWithSymbolsWithLiteHkDelay(symbols, lite, QXServiceProviders::hkDelay()(), maker);
}

QXStockEngine::Ptr QXStockEngine::fetchStockDetailWithSymbol(const QString &symbol, QXMarketType marketType,
                                                             Maker maker) {
    const QString path = usable(symbol) ? QXStockAPI::stockDetailPathWithMarketType(marketType, symbol) : QString();
    if (path.isEmpty()) return invalid(maker, "fetchStockDetailWithSymbol:ofMarket:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, path);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) {
        return qx_services::mapOrNull(firstItem(answer));
    });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchFundamentalWith(const QString &symbol, QXMarketType marketType, Maker maker) {
    const QString base = QXStockAPI::fundamentalInfoPathWithMarketType(marketType);
    if (!usable(symbol) || base.isEmpty()) return invalid(maker, "fetchFundamentalWith:ofMarket:");
    QString path = base;
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, path + segment(symbol), true);
    engine->appendParams({{QStringLiteral("symbol"), symbol}});
    const bool aShare = marketType == QXMarketTypeSH || marketType == QXMarketTypeSZ || marketType == QXMarketTypeCN;
    engine->successed([aShare](const QXURLResponsePtr &, const qx::Value &answer) {
        return aShare ? qx_services::at(answer, {"fund"}) : firstItem(answer);
    });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchUnitShareStockDetailWithSymbols(const QStringList &symbols,
                                                                       QXMarketType marketType, Maker maker) {
    if (!allUsable(symbols) || marketType != QXMarketTypeSI)
        return invalid(maker, "fetchUnitShareStockDetailWithSymbols:ofMarket:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/sistock/stock_info/detail/unit_share"), true);
    engine->appendParams(symbolsBody(symbols));
    itemsAnswer(engine);
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchThumbnailAllWithSymbols(const qx::ValueList &list, Maker maker) {
    if (list.isEmpty()) return invalid(maker, "fetchThumbnailAllWithSymbols:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/stock_info/thumbnail/all"), true);
    engine->appendParams({{QStringLiteral("items"), list}});
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) -> qx::Value {
        const qx::Value list = items(answer);
        if (list.isNull()) return {};
        qx::ValueList typed;
        for (const qx::Value &entry : list.toList()) {
            qx::ValueMap map = entry.toMap();
            const QString market = map.value(QStringLiteral("market")).toString();
            map.insert(QStringLiteral("secType"), market == QLatin1String("FOREX") ? QStringLiteral("FOREX")
                                                  : market == QLatin1String("BOND") ? QStringLiteral("BOND_YIELD")
                                                                                    : QStringLiteral("STK"));
            typed.append(map);
        }
        return typed;
    });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::validationSymbolsWithParams(const qx::ValueMap &params, Maker maker) {
    if (params.isEmpty()) return invalid(maker, "validationSymbolsWithParams:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/api/global/symbol/validation"));
    engine->appendParams(params);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) {
        return qx_services::listOrNull(qx_services::at(answer, {"data", "items"}));
    });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchFinancialMetricsWithParams(const qx::ValueMap &params, Maker maker) {
    const auto nonEmptyList = [&](const char *key) {
        const qx::Value value = params.value(QString::fromLatin1(key));
        return qx_services::isList(value) && !value.toList().isEmpty();
    };
    if (!nonEmptyList("items") || !nonEmptyList("itemFields")) return invalid(maker, "fetchFinancialMetricsWithParams:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/stock_info/position/all"));
    engine->appendParams(params);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) {
        return qx_services::listOrNull(qx_services::at(answer, {"data", "items"}));
    });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::getRiskStatusWithSymbol(const QString &symbol, Maker maker) {
    if (!usable(symbol)) return invalid(maker, "getRiskStatusWithSymbol:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/risk/status/") + segment(symbol));
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) {
        return qx_services::at(answer, {"item", "status"});
    });
    return engine;
}

// ---- charts --------------------------------------------------------------------------------

QXStockEngine::Ptr QXStockEngine::fetchKLineDataWithRequest(const QXKChartRequest &request, bool manualRefresh,
                                                            Maker maker) {
    const char *selector = "fetchKLineDataWithRequest:manualRefresh:";
    if (!request.security || !usable(request.security->symbol())) return invalid(maker, selector);
    const QXSecurity &security = *request.security;
    const QString period = QXStockAPI::periodStringFromPeriod()(request.chartPeriod);
    if (period.isEmpty()) {
        qx::log::error("错误的股票k线周期类型，symbol: %1, secType: %2, periodVal: %3", security.symbol(),
                       security.secType(), request.chartPeriod);
        return invalid(maker, selector);
    }
    qx::ValueMap params{{QStringLiteral("beginTime"), request.beginTime},
                        {QStringLiteral("endTime"), request.endTime},
                        {QStringLiteral("limit"), request.limit},
                        {QStringLiteral("period"), period},
                        {QStringLiteral("withAvg"), request.isVWAPEnabled},
                        {QStringLiteral("withTodayBars"), true}};
    put(params, QStringLiteral("right"), rightsStringFromrightsOption()(request.fq));
    const QXMarketType market = getMarketTypeWith(security);
    QString path;
    if (QXCodePredicates::isPLATESecType(security.secType())) {
        path = QXStockAPI::plateKDataPathWithMarketType(market, period, security.symbol());
    } else {
        if (market == QXMarketTypeUS || market == QXMarketTypeHK || market == QXMarketTypeAU)
            params.insert(QStringLiteral("manualRefresh"), manualRefresh);
        if (market == QXMarketTypeUS) {
            params.insert(QStringLiteral("withHourTrading"), request.withHourTrading);
            params.insert(QStringLiteral("withOvernight"), request.withOvernight);
        }
        path = QXStockAPI::stockKDataPathWithMarketType(market, period, security.symbol());
    }
    if (path.isEmpty()) return invalid(maker, selector);
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, path, true);
    engine->appendParams(params);
    const bool unwrap = market == QXMarketTypeFOREX || market == QXMarketTypeBOND;
    engine->successed([unwrap](const QXURLResponsePtr &, const qx::Value &answer) {
        return unwrap && qx_services::isMap(answer) ? qx_services::at(answer, {"data"}) : answer;
    });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchCandleStickWithBridgeParams(const qx::ValueMap &params, QXMarketType marketType,
                                                                   bool manualRefresh, Maker maker) {
    const QString period = params.value(QStringLiteral("period")).toString();
    const QString symbol = params.value(QStringLiteral("symbol")).toString();
    const QString secType = params.value(QStringLiteral("secType")).toString();
    const char *selector = "fetchCandleStickWithBridgeParams:ofMarket:manualRefresh:";
    if (!usable(period) || !usable(symbol) || !usable(secType)) return invalid(maker, selector);
    qx::ValueMap copy = params;
    const bool bond = isBondLike(secType);
    if (bond) marketType = QXMarketTypeBOND;
    QString path;
    if (QXCodePredicates::isPLATESecType(secType)) {
        path = QXStockAPI::plateKDataPathWithMarketType(marketType, period, symbol);
    } else {
        path = QXStockAPI::stockKDataPathWithMarketType(marketType, period, symbol);
        if (marketType == QXMarketTypeUS || marketType == QXMarketTypeHK || marketType == QXMarketTypeAU)
            copy.insert(QStringLiteral("manualRefresh"), manualRefresh);
    }
    if (path.isEmpty()) return invalid(maker, selector);
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, path, true);
    engine->appendParams(copy);
    const bool flatten = bond || marketType == QXMarketTypeFOREX || QXCodePredicates::isForexMarketType(secType);
    engine->successed([flatten](const QXURLResponsePtr &, const qx::Value &answer) -> qx::Value {
        if (!flatten || !qx_services::isMap(answer)) return answer;
        const qx::ValueMap top = answer.toMap();
        qx::ValueMap flat = top.value(QStringLiteral("data")).toMap();
        for (auto it = top.constBegin(); it != top.constEnd(); ++it) {
            if (it.key() == QLatin1String("data") || qx::isNullValue(it.value())) continue;
            flat.insert(it.key(), it.value());
        }
        return flat;
    });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchKLineDataWithParams(const qx::ValueMap &params, Maker maker) {
    if (params.isEmpty()) return invalid(maker, "fetchKLineDataWithParams:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodPOST, QXStockAPI::kchartGlobalPath(), true);
    engine->appendParams(params);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::at(answer, {"data"}); });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchTrendDataWithSecurityPeriodBeginTimeManualRefreshTradingStatusWithHourTradingWithOvernight(
    const std::shared_ptr<QXSecurity> &security, qint64 period, const qx::Value &beginTime, bool manualRefresh,
    const qx::Value &tradingStatus, bool withHourTrading, bool withOvernight, Maker maker) {
    const char *selector =
        "fetchTrendDataWithSecurity:period:beginTime:manualRefresh:tradingStatus:withHourTrading:withOvernight:";
    if (!security || !usable(security->symbol())) return invalid(maker, selector);
    const QXMarketType market = getMarketTypeWith(*security);
    const QString periodText = QXStockAPI::periodStringFromPeriod()(period);
    qx::ValueMap params{{QStringLiteral("beginTime"), qx::isNullValue(beginTime) ? qx::Value(-1) : beginTime}};
    put(params, QStringLiteral("period"), periodText);
    QString path;
    if (QXCodePredicates::isPLATESecType(security->secType())) {
        params.insert(QStringLiteral("bkCode"), security->symbol());
        path = QXStockAPI::plateTrendDataPathWithMarketType(market, periodText, security->symbol());
    } else {
        params.insert(QStringLiteral("symbol"), security->symbol());
        path = QXStockAPI::stockTrendDataPathWithMarketType(market, periodText, security->symbol());
        if (market == QXMarketTypeHK || market == QXMarketTypeAU) params.insert(QStringLiteral("manualRefresh"), manualRefresh);
        if (security->qx_market() == QXMarketTypeUS) {
            params.insert(QStringLiteral("tradingStatus"), qx::isNullValue(tradingStatus) ? qx::Value(0) : tradingStatus);
            params.insert(QStringLiteral("withHourTrading"), withHourTrading);
            params.insert(QStringLiteral("withOvernight"), withOvernight);
        }
    }
    if (path.isEmpty()) return invalid(maker, selector);
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, path, true);
    engine->appendParams(params);
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchTrendDataWithSecurityPeriodBeginTime(const std::shared_ptr<QXSecurity> &security,
                                                                            qint64 period, const qx::Value &beginTime,
                                                                            Maker maker) {
    return fetchTrendDataWithSecurityPeriodBeginTimeManualRefreshTradingStatusWithHourTradingWithOvernight(
        security, period, beginTime, false, qx::Value(), false, false, maker);
}

QXStockEngine::Ptr QXStockEngine::fetchUSStockTimeTrendWithBridgeParams(const qx::ValueMap &params, Maker maker) {
    const QString path = params.isEmpty() ? QString()
                                          : QXStockAPI::stockTrendDataPathWithMarketType(
                                                QXMarketTypeUS, params.value(QStringLiteral("period")).toString(),
                                                params.value(QStringLiteral("symbol")).toString());
    if (path.isEmpty()) return invalid(maker, "fetchUSStockTimeTrendWithBridgeParams:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, path, true);
    engine->appendParams(params);
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchStockCYQWithSecurity(const std::shared_ptr<QXSecurity> &security,
                                                            const qx::Value &timestamp, Maker maker) {
    // Other markets have no chip distribution: a parameter failure rather than no engine,
    // so the caller's completion still runs.
    if (!security || !usable(security->symbol())) return invalid(maker, "fetchStockCYQWithSecurity:timestamp:");
    QString base;
    if (security->qx_market() == QXMarketTypeUS) base = QStringLiteral("/stock_info/cyq/");
    if (security->qx_market() == QXMarketTypeHK) base = QStringLiteral("/hkstock/stock_info/cyq/");
    if (base.isEmpty()) return invalid(maker, "fetchStockCYQWithSecurity:timestamp:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, base + segment(security->symbol()));
    qx::ValueMap params;
    put(params, QStringLiteral("timestamp"), timestamp);
    engine->appendParams(params);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::at(answer, {"item"}); });
    return engine;
}

// ---- ticks and price points ----------------------------------------------------------------

QXStockEngine::Ptr QXStockEngine::fetchTradeTickWithMarketType(QXMarketType marketType, const qx::ValueMap &params,
                                                               bool manualRefresh, Maker maker) {
    const QString symbol = params.value(QStringLiteral("symbol")).toString();
    const QString base = QXStockAPI::tradeTickPathWithMarketType(marketType);
    if (!usable(symbol) || base.isEmpty()) return invalid(maker, "fetchTradeTickWithMarketType:bridgeParams:manualRefresh:");
    qx::ValueMap copy = params;
    if (manualRefresh) copy.insert(QStringLiteral("manualRefresh"), true);
    if (marketType == QXMarketTypeUS) {
        copy.insert(QStringLiteral("tradingStatus"), 0);
        copy.insert(QStringLiteral("includeHourTrading"), true);
    }
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, base + QLatin1Char('/') + segment(symbol), true);
    engine->appendParams(copy);
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchTradeTickWithSecurityBeginIndexEndIndexLimitManualRefresh(
    const std::shared_ptr<QXSecurity> &security, qint64 beginIndex, qint64 endIndex, qint64 limit, bool manualRefresh,
    Maker maker) {
    const char *selector = "fetchTradeTickWithSecurity:beginIndex:endIndex:limit:manualRefresh:";
    if (!security || !usable(security->symbol())) return invalid(maker, selector);
    const QXMarketType market = getMarketTypeWith(*security);
    const QString base = QXStockAPI::tradeTickPathWithMarketType(market);
    if (base.isEmpty()) return invalid(maker, selector);
    qx::ValueMap params{{QStringLiteral("symbol"), security->symbol()},
                        {QStringLiteral("beginIndex"), beginIndex},
                        {QStringLiteral("endIndex"), endIndex},
                        {QStringLiteral("limit"), limit},
                        {QStringLiteral("needStat"), true}};
    if (market == QXMarketTypeUS) {
        params.insert(QStringLiteral("tradingStatus"), 0);
        params.insert(QStringLiteral("includeHourTrading"), true);
    }
    if (manualRefresh) params.insert(QStringLiteral("manualRefresh"), true);
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, base + QLatin1Char('/') + segment(security->symbol()), true);
    engine->appendParams(params);
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchTradeTickWithSecurityTimestampLimit(const std::shared_ptr<QXSecurity> &security,
                                                                           qint64 timestamp, qint64 limit, Maker maker) {
    const char *selector = "fetchTradeTickWithSecurity:timestamp:limit:";
    if (!security || !usable(security->symbol())) return invalid(maker, selector);
    QString base;
    if (security->qx_market() == QXMarketTypeUS) base = QStringLiteral("/stock_info/trade_tick/minute/");
    if (security->qx_market() == QXMarketTypeHK) base = QStringLiteral("/hkstock/stock_info/trade_tick/minute/");
    if (base.isEmpty()) return invalid(maker, selector);
    qx::ValueMap params{{QStringLiteral("symbol"), security->symbol()},
                        {QStringLiteral("minute"), timestamp / 60000 * 60000},
                        {QStringLiteral("limit"), limit}};
    if (security->qx_market() == QXMarketTypeUS) {
        params.insert(QStringLiteral("withOvernight"), true);
        params.insert(QStringLiteral("includeHourTrading"), true);
    }
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, base + segment(security->symbol()), true);
    engine->appendParams(params);
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchPricePointsWithMarket(QXMarketType marketType, const qx::ValueMap &params,
                                                             Maker maker) {
    const QString base = QXStockAPI::pricePointsPathWithMarketType(marketType);
    const QString symbol = params.value(QStringLiteral("symbol")).toString();
    if (params.isEmpty() || base.isEmpty() || !usable(symbol)) return invalid(maker, "fetchPricePointsWithMarket:bridgeParams:");
    qx::ValueMap copy = params;
    if (QXServiceProviders::needsManualRefresh()(params)) copy.insert(QStringLiteral("manualRefresh"), true);
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, base + QLatin1Char('/') + segment(symbol));
    engine->appendParams(copy);
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchPricePointsWithSecurityCompareOrderPagePageSize(
    const std::shared_ptr<QXSecurity> &security, const QString &compare, const QString &order, qint64 page,
    qint64 pageSize, Maker maker) {
    const char *selector = "fetchPricePointsWithSecurity:compare:order:page:pageSize:";
    if (!security || !usable(security->symbol())) return invalid(maker, selector);
    const QString base = QXStockAPI::pricePointsPathWithMarketType(getMarketTypeWith(*security));
    if (base.isEmpty()) return invalid(maker, selector);
    qx::ValueMap params{{QStringLiteral("symbol"), security->symbol()},
                        {QStringLiteral("page"), page},
                        {QStringLiteral("size"), pageSize}};
    if (!compare.isEmpty()) params.insert(QStringLiteral("compare"), compare);
    if (!order.isEmpty()) params.insert(QStringLiteral("order"), order);
    const qx::ValueMap stock{{QStringLiteral("symbol"), security->symbol()},
                             {QStringLiteral("market"), security->market()},
                             {QStringLiteral("secType"), security->secType()}};
    if (QXServiceProviders::needsManualRefresh()(stock)) params.insert(QStringLiteral("manualRefresh"), true);
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, base + QLatin1Char('/') + segment(security->symbol()));
    engine->appendParams(params);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchPricePointsWithSecurity(const std::shared_ptr<QXSecurity> &security, Maker maker) {
    return fetchPricePointsWithSecurityCompareOrderPagePageSize(security, QString(), QString(), 0, -1, maker);
}

// ---- order books, broker queues, IPO prices ------------------------------------------------

namespace {

Ptr askBid(Maker maker, const char *selector, const QString &base, const QString &symbol) {
    if (!usable(symbol)) return invalid(maker, selector);
    return endpoint(maker, QXRequestHTTPMethodGET, base + QLatin1Char('/') + segment(symbol));
}

} // namespace

QXStockEngine::Ptr QXStockEngine::fetchAStockChartBargainWithSymbol(const QString &symbol, Maker maker) {
    Ptr engine = askBid(maker, "fetchAStockChartBargainWithSymbol:", QStringLiteral("/astock/stock_info/ask_bid"), symbol);
    if (!engine->paramsError()) engine->appendParams({{QStringLiteral("symbol"), symbol}});
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchHKStockChartBargainWithSymbol(const QString &symbol, Maker maker) {
    Ptr engine = askBid(maker, "fetchHKStockChartBargainWithSymbol:", QStringLiteral("/hkstock/stock_info/ask_bid"), symbol);
    if (engine->paramsError()) return engine;
    engine->appendParams({{QStringLiteral("symbol"), symbol}});
    // Failures carry the server's own texts.
    engine->handler([](const QXURLResponsePtr &, const qx::Value &answer, const std::optional<qx::Error> &error) {
        if (error && !qx::isNullValue(answer)) {
            qx::Error &mutableError = const_cast<qx::Error &>(*error);
            QXHTTPFailedInfoModel record = QXErrorConstructor::positiveHTTPFailedMessage(mutableError);
            record.setError(qx_services::at(answer, {"msg"}).toString());
            const QString chinese = qx_services::at(answer, {"msgCn"}).toString();
            record.setError_message(chinese);
            record.setError_description(chinese);
            QXErrorConstructor::setHTTPFailedMessage(mutableError, record);
        }
        return answer;
    });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchSIStockAskBidWithSymbol(const QString &symbol,
                                                               const std::optional<qx::ValueMap> &params, Maker maker) {
    Ptr engine = askBid(maker, "fetchSIStockAskBidWithSymbol:params:", QStringLiteral("/sistock/stock_info/ask_bid"), symbol);
    if (!engine->paramsError() && params) engine->appendQuery(*params);
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchAUAskBidWithSymbol(const QString &symbol, bool manualRefresh, Maker maker) {
    Ptr engine = askBid(maker, "fetchAUAskBidWithSymbol:menualRefresh:", QStringLiteral("/austock/stock_info/ask_bid"), symbol);
    if (!engine->paramsError() && manualRefresh) engine->appendParams({{QStringLiteral("manualRefresh"), true}});
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchNZAskBidWithSymbol(const QString &symbol, Maker maker) {
    return askBid(maker, "fetchNZAskBidWithSymbol:", QStringLiteral("/nzstock/stock_info/ask_bid"), symbol);
}

QXStockEngine::Ptr QXStockEngine::fetchBrokerAskBidWithSymbol(const QString &symbol, qint64 limit, Maker maker) {
    Ptr engine = askBid(maker, "fetchBrokerAskBidWithSymbol:limit:",
                        QStringLiteral("/hkstock/stock_info/ask_bid_with_broker"), symbol);
    if (!engine->paramsError() && limit > 0) engine->appendQuery({{QStringLiteral("limit"), limit}});
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchIpoAskBidPrice(QXMarketType marketType, const QString &symbol, Maker maker) {
    if (marketType != QXMarketTypeUS) return invalid(maker, "fetchIpoAskBidPrice:symbol:");
    return askBid(maker, "fetchIpoAskBidPrice:symbol:", QStringLiteral("stock_info/ask_bid_ipo"), symbol);
}

QXStockEngine::Ptr QXStockEngine::fetchParticipateListWithPage(qint64 page, qint64 size, Maker maker) {
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/hkstock/stock_info/broker_list"));
    engine->appendParams({{QStringLiteral("page"), page}, {QStringLiteral("size"), size}});
    return engine;
}

qx::Signal<qx::Value> QXStockEngine::fetchAllParticipateSignal(Maker maker) {
    return qx::Signal<qx::Value>::create([maker](const qx::Observer<qx::Value> &observer) {
        struct State {
            qx::ValueList items;
            qint64 totalPage = 1;
        };
        auto state = std::make_shared<State>();
        auto fetchPage = std::make_shared<std::function<void(qint64)>>();
        std::weak_ptr<std::function<void(qint64)>> weakFetch = fetchPage;
        *fetchPage = [maker, observer, state, weakFetch](qint64 page) {
            // The request in flight keeps the chain alive; the chain never holds itself.
            std::shared_ptr<std::function<void(qint64)>> self = weakFetch.lock();
            if (!self || observer.isDisposed()) return;
            fetchParticipateListWithPage(page, 1000, maker)
                ->execute([observer, state, self, page](const qx::Value &answer, const std::optional<qx::Error> &error) {
                    if (error) {
                        observer.sendError(*error);
                        return;
                    }
                    const qx::Value pageItems = qx_services::at(answer, {"items"});
                    if (qx_services::isList(pageItems)) state->items.append(pageItems.toList());
                    if (page == 0) state->totalPage = qx_services::at(answer, {"totalPage"}).toLongLong();
                    if (page + 1 < state->totalPage) {
                        if (*self) (*self)(page + 1);
                        return;
                    }
                    observer.sendNext(state->items);
                    observer.sendCompleted();
                });
        };
        (*fetchPage)(0);
        // Disposing ends the chain after the page in flight.
        return qx::Disposable::action([fetchPage] { *fetchPage = nullptr; });
    });
}

// ---- corporate actions and search ----------------------------------------------------------

QXStockEngine::Ptr QXStockEngine::fetchCorporateActionsWithCodes(const qx::ValueList &codes, Maker maker) {
    if (codes.isEmpty()) return invalid(maker, "fetchCorporateActionsWithCodes:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/fundamental/corporate_actions/calendar"));
    engine->appendParams({{QStringLiteral("items"), codes}});
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) {
        return qx_services::listOrNull(qx_services::at(answer, {"data", "items"}));
    });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::getCompanyActionCalendar(const qx::ValueList &codes, Maker maker) {
    if (codes.isEmpty()) return invalid(maker, "getCompanyActionCalendar:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/fundamental/corporate_actions/calendar"));
    engine->appendParams({{QStringLiteral("items"), codes}});
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchCorporateActionDetailsWithSymbol(const QString &symbol, Maker maker) {
    if (!usable(symbol)) return invalid(maker, "fetchCorporateActionDetailsWithSymbol:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET,
                          QStringLiteral("/fundamental/corporate_actions/details/") + segment(symbol));
    engine->appendParams({{QStringLiteral("limit"), -1}, {QStringLiteral("order"), QStringLiteral("asc")},
                          {QStringLiteral("needIndicator"), true}});
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) {
        return qx_services::listOrNull(qx_services::at(answer, {"data", "items"}));
    });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchStockSearchResultWithString(const QString &text, quint64 ignoreTypes, Maker maker) {
    if (!usable(text)) return invalid(maker, "fetchStockSearchResultWithString:ignoreTypes:");
    qx::ValueMap params;
    if (QXServiceProviders::hasAnyCryptoQuoteLevel()()) params.insert(QStringLiteral("withCryptoCurrency"), true);
    const std::pair<const char *, quint64> markets[] = {{"US", 0x4},  {"SH", 0},     {"SZ", 0},   {"HK", 0x10},
                                                        {"UK", 0x8},  {"SI", 0x20},  {"AU", 0x400}, {"NZ", 0x10000}};
    QStringList kept;
    for (const auto &[code, bit] : markets) {
        if (bit == 0 || !(ignoreTypes & bit)) kept.append(QString::fromLatin1(code));
    }
    params.insert(QStringLiteral("market"), kept.join(QLatin1Char(',')));
    params.insert(QStringLiteral("withCnEtf"), true);
    params.insert(QStringLiteral("withPlate"), !(ignoreTypes & 0x1000));
    params.insert(QStringLiteral("withFund"), false);
    params.insert(QStringLiteral("withwarrantChain"), false);
    params.insert(QStringLiteral("withForex"), !(ignoreTypes & 0x2000));
    params.insert(QStringLiteral("withBond"), !(ignoreTypes & 0x8000));
    params.insert(QStringLiteral("supportBond"), !QXServiceProviders::marketBond()() && !(ignoreTypes & 0x4000));
    params.insert(QStringLiteral("limit"), 50);
    params.insert(QStringLiteral("keyword"), limitedSearchKeyword(text));
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/suggest/v13"));
    engine->appendParams(params);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchWarrantStockSearchResultWithString(const QString &text, Maker maker) {
    if (!usable(text)) return invalid(maker, "fetchWarrantStockSearchResultWithString:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET,
                          QStringLiteral("/hkstock/warrant/os/suggest/") + segment(limitedSearchKeyword(text)));
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    return engine;
}

// ---- market lists and overview -------------------------------------------------------------

namespace {

QString topicOrder(QXMarketType market) {
    switch (market) {
    case QXMarketTypeUS:
        return QStringLiteral("deskv8");
    case QXMarketTypeHK:
    case QXMarketTypeSH:
    case QXMarketTypeSZ:
    case QXMarketTypeCN:
    case QXMarketTypeUK:
        return QStringLiteral("deskv6");
    case QXMarketTypeSI:
    case QXMarketTypeAU:
    case QXMarketTypeNZ:
        return QStringLiteral("deskv7");
    default:
        return QString(QLatin1String(""));
    }
}

QString orDefault(const QString &value, const char *fallback) {
    return value.isNull() ? QString::fromLatin1(fallback) : value;
}

bool listsExplore(QXMarketType market) {
    return market == QXMarketTypeHK || market == QXMarketTypeUK || market == QXMarketTypeSI || market == QXMarketTypeAU;
}

} // namespace

QXStockEngine::Ptr QXStockEngine::getTopicsWithMarket(QXMarketType marketType, Maker maker) {
    const QString path = QXStockAPI::marketTopicsPathWithMarketType(marketType);
    if (path.isEmpty()) return invalid(maker, "getTopicsWithMarket:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, path, true);
    engine->appendQuery({{QStringLiteral("order"), topicOrder(marketType)}});
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchMarketQuoteWithMarketType(QXMarketType marketType, const QString &secTypeName,
                                                                 const QString &topicId, const QString &compare,
                                                                 double minMarketCap, qint64 page, qint64 size,
                                                                 const QString &order,
                                                                 const std::optional<qx::ValueMap> &filter, Maker maker) {
    const char *selector = "fetchMarketQuoteWithMarketType:secTypeName:topicId:compare:minMarketCap:page:size:order:filter:";
    if (!usable(topicId)) return invalid(maker, selector);
    const QString base = QXStockAPI::marketQuotePathWithMarketType(marketType, secTypeName);
    if (base.isEmpty()) return invalid(maker, selector);
    const bool bond = QXCodePredicates::isBONDSecType(secTypeName);
    const bool bondYield = QXCodePredicates::isBONDYIELDSecType(secTypeName);
    qx::ValueMap params;
    params.insert(marketType == QXMarketTypeFOREX || bondYield ? QStringLiteral("packageName") : QStringLiteral("topicId"),
                  topicId);
    params.insert(QStringLiteral("compare"), orDefault(compare, "changeRate"));
    params.insert(QStringLiteral("minMarketCap"), minMarketCap);
    params.insert(QStringLiteral("page"), page);
    params.insert(QStringLiteral("size"), size);
    params.insert(QStringLiteral("order"), orDefault(order, "desc"));
    const QString path = marketType == QXMarketTypeFOREX || marketType == QXMarketTypeBOND
                             ? base
                             : base + QLatin1Char('/') + segment(topicId);
    Ptr engine = endpoint(maker, QXRequestHTTPMethodPOST, path, true);
    if (bond) {
        qx::ValueMap body = filter.value_or(qx::ValueMap());
        for (auto it = params.constBegin(); it != params.constEnd(); ++it)
            body.insert(it.key(), it.value());
        body.insert(QStringLiteral("id"), QStringLiteral("ALL"));
        body.remove(QStringLiteral("minMarketCap"));
        engine->appendParams(body);
        return engine;
    }
    if (bondYield) params.insert(QStringLiteral("supportBond"), true);
    if (filter) engine->appendParams(*filter);
    engine->appendQuery(params);
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchIndexQuoteWithMarketName(const QString &marketName, const QString &compare,
                                                                qint64, qint64, const QString &order,
                                                                const qx::ValueMap &filter, Maker maker) {
    if (!usable(marketName)) return invalid(maker, "fetchIndexQuoteWithMarketName:compare:page:size:order:filter:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodPOST, QXStockAPI::marketIndexQuotePath(), true);
    engine->appendQuery({{QStringLiteral("markets"), marketName},
                         {QStringLiteral("compare"), orDefault(compare, "changeRate")},
                         {QStringLiteral("order"), orDefault(order, "desc")}});
    engine->appendParams(filter);
    return engine;
}

QXStockEngine::Ptr QXStockEngine::getMarketTodayDataWithMarket(QXMarketType marketType, Maker maker) {
    const QString path = QXStockAPI::marketTodayPathWithMarketType(marketType);
    if (path.isEmpty()) return invalid(maker, "getMarketTodayDataWithMarket:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, path);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) {
        return qx_services::at(answer, {"item", "items"});
    });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchUpdownSummaryWithMarket(QXMarketType marketType, Maker maker) {
    const QString path = QXStockAPI::updownSummaryPathWithMarketType(marketType);
    if (path.isEmpty()) return invalid(maker, "fetchUpdownSummaryWithMarket:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, path);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::at(answer, {"item"}); });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchStockMarketIndicesWithString(const QString &marketCode, Maker maker) {
    if (!usable(marketCode)) return invalid(maker, "fetchStockMarketIndicesWithString:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/market/%1/indices").arg(segment(marketCode)));
    engine->appendQuery({{QStringLiteral("configIndices"), true}});
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchAllStockIndicesWithMarket(const QString &marketCode, Maker maker) {
    if (!usable(marketCode)) return invalid(maker, "fetchAllStockIndicesWithMarket:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/market/v1/%1/indices").arg(segment(marketCode)));
    engine->appendQuery({{QStringLiteral("configIndices"), true}});
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchMarketClosedCalendar(const QString &marketCode, bool history, Maker maker) {
    if (!usable(marketCode)) return invalid(maker, "fetchMarketClosedCalendar:history:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/market/closed/calendar"));
    engine->appendQuery({{QStringLiteral("market"), marketCode}, {QStringLiteral("withHistory"), history}});
    return engine;
}

QXStockEngine::Ptr QXStockEngine::getExploreUnusualStocksWithMarket(QXMarketType marketType, Maker maker) {
    const QString path = QXStockAPI::exploreUnusualPathWithMarketType(marketType);
    if (path.isEmpty()) return invalid(maker, "getExploreUnusualStocksWithMarket:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, path, true);
    if (marketType == QXMarketTypeUS)
        engine->appendParams({{QStringLiteral("limit"), 50}, {QStringLiteral("includeHourTrading"), true}});
    else if (listsExplore(marketType))
        engine->appendParams({{QStringLiteral("limit"), 50}});
    itemsAnswer(engine);
    return engine;
}

QXStockEngine::Ptr QXStockEngine::getExploreHotStocksWithMarket(QXMarketType marketType, Maker maker) {
    const QString path = QXStockAPI::exploreHotPathWithMarketType(marketType);
    if (path.isEmpty()) return invalid(maker, "getExploreHotStocksWithMarket:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, path, true);
    if (marketType == QXMarketTypeUS)
        engine->appendParams({{QStringLiteral("limit"), 50}, {QStringLiteral("includeHotWatchlist"), false}});
    else if (listsExplore(marketType))
        engine->appendParams({{QStringLiteral("limit"), 50}});
    itemsAnswer(engine);
    return engine;
}

QXStockEngine::Ptr QXStockEngine::getLedIndustryPlateWithMarket(QXMarketType marketType, Maker maker) {
    QString path;
    switch (marketType) {
    case QXMarketTypeUS:
        path = QStringLiteral("/board/industry");
        break;
    case QXMarketTypeHK:
        path = QStringLiteral("/hkstock/board/concept");
        break;
    case QXMarketTypeSH:
    case QXMarketTypeSZ:
    case QXMarketTypeCN:
        path = QStringLiteral("/astock/board/concept");
        break;
    case QXMarketTypeUK:
        path = QStringLiteral("/ukstock/board/industry");
        break;
    case QXMarketTypeSI:
        path = QStringLiteral("/sistock/board/industry");
        break;
    case QXMarketTypeAU:
        path = QStringLiteral("/austock/board/industry");
        break;
    case QXMarketTypeNZ:
        path = QStringLiteral("/nzstock/board/industry");
        break;
    default:
        return invalid(maker, "getLedIndustryPlateWithMarket:");
    }
    return endpoint(maker, QXRequestHTTPMethodGET, path, true);
}

namespace {

// Reference data: "data" when the answer and its "data" are dictionaries.
Ptr referenceData(Maker maker, const QString &path) {
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, path);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) {
        return qx_services::mapOrNull(qx_services::at(answer, {"data"}));
    });
    return engine;
}

} // namespace

QXStockEngine::Ptr QXStockEngine::fetchGlobalTickSize(Maker maker) {
    return referenceData(maker, QStringLiteral("/api/global/tick-size"));
}

QXStockEngine::Ptr QXStockEngine::fetchCommonSymbolPool(Maker maker) {
    Ptr engine = referenceData(maker, QStringLiteral("/api/common/symbol_pool"));
    engine->appendQuery({{QStringLiteral("withRelatedEtf"), true}, {QStringLiteral("withOptionGth"), true}});
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchExchangeMappings(Maker maker) {
    return referenceData(maker, QStringLiteral("/api/common/config"));
}

// ---- boards, rankings, explore lists, connect tops -----------------------------------------

QXStockEngine::Ptr QXStockEngine::getBoardPackage(qint64 boardType, QXMarketType marketType, Maker maker) {
    QString path;
    if (boardType == 0) path = QXStockAPI::boardIndustryPathWithMarketType(marketType);
    if (boardType == 1) path = QXStockAPI::boardConceptPathWithMarketType(marketType);
    if (path.isEmpty()) return invalid(maker, "getBoardPackage:ofMarket:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, path, true);
    engine->successed([boardType, marketType](const QXURLResponsePtr &, const qx::Value &answer) -> qx::Value {
        if (!qx_services::isMap(answer)) return {};
        qx::ValueMap model = answer.toMap();
        model.insert(QStringLiteral("marketType"), static_cast<qint64>(marketType));
        model.insert(QStringLiteral("boardType"), boardType);
        return model;
    });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::getBoardPackageList(qint64 boardType, QXMarketType marketType, Maker maker) {
    const QString path = QXStockAPI::allPlatePathWithMarketType(marketType);
    if (path.isEmpty()) return invalid(maker, "getBoardPackageList:ofMarket:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, path, true);
    static const char *const types[] = {"industry", "concept", "industry,concept"};
    if (boardType >= 0 && boardType <= 2) engine->appendParams({{QStringLiteral("type"), QString::fromLatin1(types[boardType])}});
    engine->successed([boardType, marketType](const QXURLResponsePtr &, const qx::Value &answer) -> qx::Value {
        if (!qx_services::isMap(answer)) return {};
        qx::ValueMap model = answer.toMap();
        model.insert(QStringLiteral("marketType"), static_cast<qint64>(marketType));
        model.insert(QStringLiteral("boardType"), boardType);
        qx::ValueList list;
        for (const qx::Value &item : model.value(QStringLiteral("items")).toList()) {
            qx::ValueMap entry = item.toMap();
            entry.insert(QStringLiteral("marketType"), static_cast<qint64>(marketType));
            list.append(entry);
        }
        model.insert(QStringLiteral("items"), list);
        return model;
    });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::getBoardRankingWithPackageID(const QString &packageID, QXMarketType marketType,
                                                               qint64 compareType, bool isDesc, Maker maker) {
    const QString base = QXStockAPI::packageRankingPathWithMarketType(marketType);
    if (!usable(packageID) || base.isEmpty()) return invalid(maker, "getBoardRankingWithPackageID:market:compareType:isDesc:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, base + QLatin1Char('/') + segment(packageID), true);
    engine->appendParams({{QStringLiteral("packageId"), packageID},
                          {QStringLiteral("order"), isDesc ? QStringLiteral("desc") : QStringLiteral("asc")},
                          {QStringLiteral("compare"), compareType == 1 ? QStringLiteral("latestPrice") : QStringLiteral("changeRate")}});
    engine->successed([marketType, isDesc, compareType](const QXURLResponsePtr &, const qx::Value &answer) -> qx::Value {
        if (!qx_services::isMap(answer)) return {};
        qx::ValueMap model = answer.toMap();
        model.insert(QStringLiteral("marketType"), static_cast<qint64>(marketType));
        model.insert(QStringLiteral("isDesc"), isDesc);
        model.insert(QStringLiteral("compareType"), compareType);
        return model;
    });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::getBoardConstituentStocksWithMarket(const QString &marketCode, const QString &topicId,
                                                                      qint64 page, qint64 size, const QString &order,
                                                                      const QString &compare, bool lite, Maker maker) {
    if (!usable(marketCode) || !usable(topicId))
        return invalid(maker, "getBoardConstituentStocksWithMarket:topicId:page:size:order:compare:lite:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET,
                          QStringLiteral("/market/%1/quote/%2").arg(segment(marketCode), segment(topicId)), true);
    engine->appendParams({{QStringLiteral("lite"), lite}, {QStringLiteral("page"), page}, {QStringLiteral("size"), size},
                          {QStringLiteral("order"), orDefault(order, "desc")},
                          {QStringLiteral("compare"), orDefault(compare, "changeRate")}});
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) {
        return qx_services::mapOrNull(firstItem(answer));
    });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchMarketIndustryPackageWithMarket(QXMarketType marketType, const QString &packageName,
                                                                       qint64 page, qint64 size, const QString &order,
                                                                       const QString &compare, Maker maker) {
    const QString base = QXStockAPI::getStockIndexPackagePathOfMarket(marketType);
    if (base.isEmpty()) return invalid(maker, "fetchMarketIndustryPackageWithMarket:packageName:page:size:order:compare:");
    const QString name = packageName.isNull() ? QString(QLatin1String("")) : packageName;
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, base + QLatin1Char('/') + segment(name), true);
    engine->appendParams({{QStringLiteral("packageName"), name}, {QStringLiteral("page"), page},
                          {QStringLiteral("size"), size}, {QStringLiteral("order"), orDefault(order, "desc")},
                          {QStringLiteral("compare"), orDefault(compare, "changeRate")}});
    const bool withMarket = name == QLatin1String("package_indices_QNETCN");
    engine->successed([withMarket](const QXURLResponsePtr &, const qx::Value &answer) -> qx::Value {
        const qx::Value topics = qx_services::at(answer, {"topics"});
        if (!qx_services::isList(topics) || topics.toList().isEmpty()) return {};
        qx::ValueMap model = topics.toList().first().toMap();
        const qx::Value data = model.value(QStringLiteral("data"));
        if (qx_services::isList(data)) {
            qx::ValueList rows;
            for (const qx::Value &row : data.toList()) {
                const qx::ValueList cells = row.toList();
                if (!qx_services::isList(row) || cells.size() <= 3) continue;
                qx::ValueMap item{{QStringLiteral("symbol"), cells[0]}, {QStringLiteral("name"), cells[1]},
                                  {QStringLiteral("price"), cells[2]}, {QStringLiteral("changeRate"), cells[3]}};
                if (withMarket && cells.size() > 4) item.insert(QStringLiteral("market"), cells[4]);
                rows.append(item);
            }
            model.insert(QStringLiteral("items"), rows);
        }
        return model;
    });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchIndustryRankWithMarket(QXMarketType marketType, const QString &rankId,
                                                              const QString &order, Maker maker) {
    QString path;
    if (marketType == QXMarketTypeUS) path = QStringLiteral("/value_analysis/industry/rank/all");
    if (marketType == QXMarketTypeHK) path = QStringLiteral("hkstock/value_analysis/industry/rank/all");
    if (path.isEmpty()) return invalid(maker, "fetchIndustryRankWithMarket:ranId:order:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, path);
    engine->appendParams({{QStringLiteral("algorithm"), QStringLiteral("1")},
                          {QStringLiteral("rankingId"), orDefault(rankId, "changeRate")},
                          {QStringLiteral("page"), 0},
                          {QStringLiteral("size"), QStringLiteral("-1")},
                          {QStringLiteral("order"), orDefault(order, "desc")}});
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::at(answer, {"item"}); });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchExploreRankWithParams(const qx::ValueList &params, QXMarketType marketType,
                                                             bool isFilter, Maker maker) {
    QString path;
    switch (marketType) {
    case QXMarketTypeUS:
        path = QStringLiteral("/explore/ranks");
        break;
    case QXMarketTypeHK:
        path = QStringLiteral("hkstock/explore/ranks");
        break;
    case QXMarketTypeSI:
        path = QStringLiteral("/sistock/explore/ranks");
        break;
    case QXMarketTypeAU:
        path = QStringLiteral("/austock/explore/ranks");
        break;
    case QXMarketTypeVA:
        path = QStringLiteral("/crypto/rank/stock");
        break;
    case QXMarketTypeNZ:
        path = QStringLiteral("/nzstock/explore/ranks");
        break;
    default:
        break;
    }
    if (path.isEmpty() || params.isEmpty()) return invalid(maker, "fetchExploreRankWithParams:market:isFilter:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodPOST, path, true);
    engine->appendQuery({{QStringLiteral("filterPrice"), isFilter}});
    engine->appendParams({{QStringLiteral("items"), params}});
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) -> qx::Value {
        const qx::Value list = items(answer);
        return list.isNull() ? qx::Value(qx::ValueList()) : list;
    });
    return engine;
}

namespace {

Ptr connectTop(Maker maker, const char *selector, const QString &base, const QString &connectType,
               const qx::ValueMap &params) {
    if (!usable(connectType)) return invalid(maker, selector);
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, base + QLatin1Char('/') + segment(connectType));
    engine->appendParams(params);
    return engine;
}

} // namespace

QXStockEngine::Ptr QXStockEngine::getConnectTurnoverTopWithMarket(QXMarketType, const QString &connectType, Maker maker) {
    Ptr engine = connectTop(maker, "getConnectTurnoverTopWithMarket:connectType:",
                            QStringLiteral("/hkstock/market/connect/turnover_top"), connectType,
                            {{QStringLiteral("id"), connectType}, {QStringLiteral("limitDay"), 1}});
    if (!engine->paramsError())
        engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::at(answer, {"item"}); });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::getConnectMarketWideTopWithMarket(QXMarketType, const QString &connectType, Maker maker) {
    Ptr engine = connectTop(maker, "getConnectMarketWideTopWithMarket:connectType:",
                            QStringLiteral("/hkstock/market/market_wide"), connectType, {{QStringLiteral("id"), connectType}});
    if (engine->paramsError()) return engine;
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) -> qx::Value {
        const qx::Value constituents = qx_services::at(answer, {"constituents"});
        if (!qx_services::isMap(constituents)) return {};
        qx::ValueMap copy = constituents.toMap();
        const qx::Value data = copy.value(QStringLiteral("data"));
        if (qx_services::isList(data)) {
            qx::ValueList rows;
            for (const qx::Value &row : data.toList()) {
                const qx::ValueList cells = row.toList();
                if (!qx_services::isList(row) || cells.size() != 4) continue;
                rows.append(qx::ValueMap{{QStringLiteral("symbol"), cells[0]}, {QStringLiteral("name"), cells[1]},
                                         {QStringLiteral("latestPrice"), cells[2]}, {QStringLiteral("changeRate"), cells[3]}});
                if (rows.size() == 50) break;
            }
            copy.insert(QStringLiteral("data"), rows);
        }
        return copy;
    });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::getConnectCrossVolumeTopWithMarket(QXMarketType, const QString &connectType, Maker maker) {
    Ptr engine = connectTop(maker, "getConnectCrossVolumeTopWithMarket:connectType:",
                            QStringLiteral("/hkstock/market/connect/cross_volume"), connectType,
                            {{QStringLiteral("id"), connectType}, {QStringLiteral("size"), 50}});
    if (!engine->paramsError())
        engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::at(answer, {"item"}); });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::getQuoteRelateStockWithParams(const qx::ValueMap &params, Maker maker) {
    if (params.isEmpty()) return invalid(maker, "getQuoteRelateStockWithParams:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/stock_info/company_contracts"));
    engine->appendParams(params);
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchRelatedETFWithParams(const qx::ValueMap &params, Maker maker) {
    if (params.value(QStringLiteral("symbol")).toString().isEmpty()) return invalid(maker, "fetchRelatedETFWithParams:");
    qx::ValueMap body = params;
    const std::pair<const char *, qx::Value> defaults[] = {{"page", 0}, {"topicId", QStringLiteral("single_stock_etfs_all")},
                                                           {"size", 10}, {"compare", QStringLiteral("amount")},
                                                           {"order", QStringLiteral("desc")}};
    for (const auto &[key, value] : defaults) {
        if (!body.contains(QString::fromLatin1(key))) body.insert(QString::fromLatin1(key), value);
    }
    Ptr engine = endpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/api/global/related-etf"));
    engine->appendParams(body);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) {
        return qx_services::mapOrNull(qx_services::at(answer, {"data"}));
    });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::getActivityIndexStock(Maker maker) {
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/discovery/api/v1/activities/latest"), true);
    engine->setInspectorProxy(&QXStockDiscoveryInspectorProxy::shared());
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::at(answer, {"data"}); });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::getActivityStockWithPackage(const QString &package, qint64 index, qint64 pageSize,
                                                              Maker maker) {
    if (!usable(package)) return invalid(maker, "getActivityStockWithPackage:index:pageSize:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/discovery/api/v1/activities"), true);
    engine->setInspectorProxy(&QXStockDiscoveryInspectorProxy::shared());
    qx::ValueMap params{{QStringLiteral("packageName"), package}};
    if (index >= 0) params.insert(QStringLiteral("index"), index);
    if (pageSize > 0) params.insert(QStringLiteral("pageSize"), pageSize);
    engine->appendParams(params);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::at(answer, {"data"}); });
    return engine;
}

// ---- HK warrants -------------------------------------------------------------------------

namespace {

// Warrant statistics: the list (or dictionary) under `key` when it is non-empty, else null.
Ptr warrantStat(Maker maker, const QString &path, const qx::ValueMap &params, const char *key) {
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, path);
    if (!params.isEmpty()) engine->appendParams(params);
    const QString name = QString::fromLatin1(key);
    engine->successed([name](const QXURLResponsePtr &, const qx::Value &answer) -> qx::Value {
        const qx::Value value = qx_services::isMap(answer) ? answer.toMap().value(name) : qx::Value();
        if (qx_services::isList(value) && !value.toList().isEmpty()) return value;
        if (qx_services::isMap(value) && !value.toMap().isEmpty()) return value;
        return {};
    });
    return engine;
}

} // namespace

QXStockEngine::Ptr QXStockEngine::fetchHKStockWarrantOsUls(Maker maker) {
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/hkstock/warrant/os/uls"));
    itemsAnswer(engine);
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchHKStockWarrantFilter(const QString &underlying, const QString &compare, qint64 page,
                                                            qint64 size, const QString &order, const qx::ValueMap &filter,
                                                            Maker maker) {
    if (!usable(underlying)) return invalid(maker, "fetchHKStockWarrantFilter:compare:page:size:order:filter:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("hkstock/warrant/filter/") + segment(underlying));
    qx::ValueMap query{{QStringLiteral("compare"), orDefault(compare, "changeRate")}, {QStringLiteral("page"), page},
                       {QStringLiteral("size"), size}, {QStringLiteral("order"), orDefault(order, "desc")}};
    for (auto it = filter.constBegin(); it != filter.constEnd(); ++it)
        query.insert(it.key(), it.value());
    engine->appendQuery(query);
    return engine;
}

QXStockEngine::Ptr QXStockEngine::getWARStatOSWithSize(qint64 size, Maker maker) {
    return warrantStat(maker, QStringLiteral("/hkstock/warrant/stat/os"), {{QStringLiteral("size"), size}}, "items");
}

QXStockEngine::Ptr QXStockEngine::getWARStatOS(Maker maker) {
    return getWARStatOSWithSize(60, maker);
}

QXStockEngine::Ptr QXStockEngine::getWARStatAmountWithSize(qint64 size, Maker maker) {
    return warrantStat(maker, QStringLiteral("/hkstock/warrant/stat/amount"), {{QStringLiteral("size"), size}}, "items");
}

QXStockEngine::Ptr QXStockEngine::getWARStatAmount(Maker maker) {
    return getWARStatAmountWithSize(60, maker);
}

QXStockEngine::Ptr QXStockEngine::getWARStatBrief(Maker maker) {
    return warrantStat(maker, QStringLiteral("/hkstock/warrant/stat/brief"), {}, "item");
}

QXStockEngine::Ptr QXStockEngine::getWARStatStocks(Maker maker) {
    return warrantStat(maker, QStringLiteral("/hkstock/warrant/stat/stocks"), {{QStringLiteral("page"), 0}}, "items");
}

QXStockEngine::Ptr QXStockEngine::getWARStatRatio(Maker maker) {
    return warrantStat(maker, QStringLiteral("/hkstock/warrant/stat/ratio"), {}, "item");
}

// ---- option screener ----------------------------------------------------------------------

QXStockEngine::Ptr QXStockEngine::fetchOptionScreenerIndexs(const QString &marketCode, const QString &type, Maker maker) {
    if (!usable(marketCode) || !usable(type)) return invalid(maker, "fetchOptionScreenerIndexs:type:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/v1/screener/indicators"));
    engine->appendQuery({{QStringLiteral("screenerType"), type}, {QStringLiteral("market"), marketCode}});
    return engine;
}

namespace {

Ptr strategyEngine(Maker maker, QXRequestHTTPMethod method, const char *selector, const QString &type,
                   const qx::ValueMap &strategy) {
    if (!usable(type) || strategy.isEmpty()) return invalid(maker, selector);
    Ptr engine = endpoint(maker, method, QStringLiteral("/v1/screener/strategy"));
    engine->appendQuery({{QStringLiteral("type"), type}});
    engine->appendParams(strategy);
    return engine;
}

} // namespace

QXStockEngine::Ptr QXStockEngine::saveOptionScreener(const QString &type, const qx::ValueMap &strategy, Maker maker) {
    return strategyEngine(maker, QXRequestHTTPMethodPOST, "saveOptionScreener:params:", type, strategy);
}

QXStockEngine::Ptr QXStockEngine::updateOptionScreener(const QString &type, const qx::ValueMap &strategy, Maker maker) {
    return strategyEngine(maker, QXRequestHTTPMethodPUT, "updateOptionScreener:params:", type, strategy);
}

QXStockEngine::Ptr QXStockEngine::deleteOptionScreener(const QString &type, const QString &strategyId, Maker maker) {
    if (!usable(type) || !usable(strategyId)) return invalid(maker, "deleteOptionScreener:strategyId:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodDELETE, QStringLiteral("/v1/screener/strategy"));
    engine->appendQuery({{QStringLiteral("type"), type}, {QStringLiteral("id"), strategyId}});
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchOptionStrategyList(const QString &marketCode, const QString &type, Maker maker) {
    if (!usable(marketCode) || !usable(type)) return invalid(maker, "fetchOptionStrategyList:type:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/v1/screener/strategy/desk"));
    engine->appendQuery({{QStringLiteral("page"), 0}, {QStringLiteral("size"), 200},
                         {QStringLiteral("screenerType"), type}, {QStringLiteral("market"), marketCode}});
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchOptionFilterList(const QString &marketCode, const QString &compare,
                                                        const QString &order, qint64 page, qint64 size, const QString &,
                                                        const qx::ValueMap &filter, Maker maker) {
    Ptr engine = endpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/v1/screener/filter"));
    qx::ValueMap body{{QStringLiteral("market"), marketCode.isNull() ? QStringLiteral("US") : marketCode},
                      {QStringLiteral("type"), QStringLiteral("optionTick")},
                      {QStringLiteral("page"), page},
                      {QStringLiteral("pageSize"), size}};
    if (!filter.isEmpty()) put(body, QStringLiteral("conditions"), filter.value(QStringLiteral("conditions")));
    if (!compare.isEmpty())
        body.insert(QStringLiteral("sortField"), qx::ValueMap{{QStringLiteral("field"), compare}, {QStringLiteral("sort"), order}});
    engine->appendParams(body);
    return engine;
}

QXStockEngine::Ptr QXStockEngine::fetchAllDiffSymbolOptions(Maker maker) {
    return endpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/option/all_diff_symbol_options"));
}

// ---- stock notes and tracking ---------------------------------------------------------------

QXStockEngine::Ptr QXStockEngine::fetchAllStockNotes(Maker maker) {
    Ptr engine = endpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/api/symbol/remark"));
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) -> qx::Value {
        if (!qx_services::isMap(answer)) return {};
        const qx::Value data = qx_services::at(answer, {"data"});
        return qx_services::listOrNull(qx_services::at(qx_services::isMap(data) ? data : answer, {"items"}));
    });
    return engine;
}

QXStockEngine::Ptr QXStockEngine::saveStockNoteForSymbol(const QString &symbol, const QString &aliasName,
                                                         const QString &store, Maker maker) {
    if (!usable(symbol)) return invalid(maker, "saveStockNoteForSymbol:aliasName:store:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/api/symbol/remark"));
    engine->appendParams({{QStringLiteral("name"), symbol},
                          {QStringLiteral("alias_name"), aliasName.isNull() ? QString(QLatin1String("")) : aliasName},
                          {QStringLiteral("store"), store.isNull() ? QString(QLatin1String("")) : store}});
    return engine;
}

QXStockEngine::Ptr QXStockEngine::deleteStockNoteForSymbol(const QString &symbol, Maker maker) {
    if (!usable(symbol)) return invalid(maker, "deleteStockNoteForSymbol:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodDELETE, QStringLiteral("/api/symbol/remark"));
    engine->appendQuery({{QStringLiteral("name"), symbol}});
    return engine;
}

QXStockEngine::Ptr QXStockEngine::quoteTrackingWithParams(const qx::ValueMap &params, Maker maker) {
    if (params.isEmpty()) return invalid(maker, "quoteTrackingWithParams:");
    Ptr engine = endpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/log"));
    engine->appendParams({{QStringLiteral("items"), qx::ValueList{params}}});
    return engine;
}
