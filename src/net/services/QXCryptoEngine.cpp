#include "net/services/QXCryptoEngine.h"

#include "core/security/QXSecurity.h"
#include "net/http/QXAPIManager.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXRequestHeader.h"
#include "net/http/QXStockAPI.h"
#include "net/services/QXServiceEngineKit.h"

namespace {

using CryptoPtr = QXCryptoEngine::Ptr;
using CryptoMaker = QXCryptoEngine::Maker;

CryptoPtr cryptoEndpoint(CryptoMaker maker, QXRequestHTTPMethod method, const QString &path,
                         bool metrics = false) {
    CryptoPtr engine = qx_services::endpoint<QXCryptoEngine>(maker, method, path);
    if (metrics) engine->appendMetrics(true);
    return engine;
}

CryptoPtr cryptoInvalid(CryptoMaker maker, const char *selector) {
    return qx_services::invalid<QXCryptoEngine>(maker, selector);
}

bool cryptoSymbolsUsable(const QStringList &symbols) {
    if (symbols.isEmpty()) return false;
    for (const QString &symbol : symbols) {
        if (!qx_services::usable(symbol)) return false;
    }
    return true;
}

void cryptoDataAnswer(const CryptoPtr &engine) {
    engine->successed(
        [](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::at(answer, {"data"}); });
}

QString cryptoOr(const QString &value, const char *fallback) {
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

CryptoPtr cryptoRank(CryptoMaker maker, const char *selector, const char *path, const QString &topicId,
                     const QString &compare, const QString &order, qint64 page, qint64 size) {
    if (!qx_services::usable(topicId)) return cryptoInvalid(maker, selector);
    CryptoPtr engine = cryptoEndpoint(maker, QXRequestHTTPMethodPOST, QString::fromLatin1(path));
    engine->appendParams({{QStringLiteral("topicId"), topicId},
                          {QStringLiteral("compare"), cryptoOr(compare, "changeRate")},
                          {QStringLiteral("order"), cryptoOr(order, "desc")},
                          {QStringLiteral("page"), page},
                          {QStringLiteral("size"), size}});
    return engine;
}

QString cryptoPath(const char *base, const QString &symbol) {
    return QString::fromLatin1(base) + QLatin1Char('/') + qx_services::segment(symbol);
}

} // namespace

QString QXCryptoEngine::baseURLString() const {
    return QXAPIManager::shared().cryptoBase();
}

std::optional<QXHTTPHeaderMap> QXCryptoEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

const QXInspectorProxy *QXCryptoEngine::defaultInspectorProxy() const {
    return &QXCryptoInspectorProxy::shared();
}

QXCryptoEngine::Ptr QXCryptoEngine::getCryptoDetailsWithSymbols(const QStringList &symbols, Maker maker) {
    if (!cryptoSymbolsUsable(symbols)) return cryptoInvalid(maker, "getCryptoDetailsWithSymbols:");
    Ptr engine = cryptoEndpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/api/crypto/detail"), true);
    engine->appendParams({{QStringLiteral("symbols"), QVariant(symbols)}});
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) -> qx::Value {
        const qx::Value list = qx_services::listOrNull(qx_services::at(answer, {"data", "items"}));
        if (list.isNull()) return {};
        qx::ValueList kept;
        for (const qx::Value &entry : list.toList()) {
            if (qx_services::isMap(entry)) kept.append(entry);
        }
        return kept;
    });
    return engine;
}

QXCryptoEngine::Ptr QXCryptoEngine::fetchPricePointsWithBridgeParams(const qx::ValueMap &params,
                                                                     Maker maker) {
    const QString symbol = params.value(QStringLiteral("symbol")).toString();
    if (params.isEmpty() || symbol.isEmpty())
        return cryptoInvalid(maker, "fetchPricePointsWithBridgeParams:");
    Ptr engine =
        cryptoEndpoint(maker, QXRequestHTTPMethodGET, cryptoPath("/crypto/trade_price_list", symbol));
    engine->appendParams(params);
    return engine;
}

QXCryptoEngine::Ptr
QXCryptoEngine::fetchPricePointsWithSecurityPagePageSize(const std::shared_ptr<QXSecurity> &security,
                                                         qint64 page, qint64 pageSize, Maker maker) {
    if (!security || !qx_services::usable(security->symbol()))
        return cryptoInvalid(maker, "fetchPricePointsWithSecurity:page:pageSize:");
    Ptr engine = cryptoEndpoint(maker, QXRequestHTTPMethodGET,
                                cryptoPath("/crypto/trade_price_list", security->symbol()));
    engine->appendParams({{QStringLiteral("symbol"), security->symbol()},
                          {QStringLiteral("page"), page},
                          {QStringLiteral("size"), pageSize}});
    engine->successed(
        [](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    return engine;
}

QXCryptoEngine::Ptr QXCryptoEngine::fetchPricePointsWithSecurity(const std::shared_ptr<QXSecurity> &security,
                                                                 Maker maker) {
    return fetchPricePointsWithSecurityPagePageSize(security, 0, -1, maker);
}

QXCryptoEngine::Ptr QXCryptoEngine::fetchMarketQuoteWithTopicIdComparePageSizeOrder(const QString &topicId,
                                                                                    const QString &compare,
                                                                                    qint64 page, qint64 size,
                                                                                    const QString &order,
                                                                                    Maker maker) {
    if (!qx_services::usable(topicId))
        return cryptoInvalid(maker, "fetchMarketQuoteWithTopicId:compare:page:size:order:");
    Ptr engine = cryptoEndpoint(maker, QXRequestHTTPMethodGET, cryptoPath("/market/quote", topicId));
    engine->appendQuery({{QStringLiteral("topicId"), topicId},
                         {QStringLiteral("compare"), cryptoOr(compare, "changeRate")},
                         {QStringLiteral("page"), page},
                         {QStringLiteral("size"), size},
                         {QStringLiteral("order"), cryptoOr(order, "desc")}});
    return engine;
}

QXCryptoEngine::Ptr QXCryptoEngine::fetchRankListWithTopicIdCompareOrderPageSize(const QString &topicId,
                                                                                 const QString &compare,
                                                                                 const QString &order,
                                                                                 qint64 page, qint64 size,
                                                                                 Maker maker) {
    return cryptoRank(maker, "fetchRankListWithTopicId:compare:order:page:size:", "/api/crypto/rank/list",
                      topicId, compare, order, page, size);
}

QXCryptoEngine::Ptr QXCryptoEngine::fetchRankExploreMoreWithTopicIdCompareOrderPageSize(
    const QString &topicId, const QString &compare, const QString &order, qint64 page, qint64 size,
    Maker maker) {
    return cryptoRank(maker, "fetchRankExploreMoreWithTopicId:compare:order:page:size:",
                      "/api/crypto/rank/exploreMore", topicId, compare, order, page, size);
}

QXCryptoEngine::Ptr QXCryptoEngine::fetchRankingStockWithTopicIdCompareOrderPageSize(const QString &topicId,
                                                                                     const QString &compare,
                                                                                     const QString &order,
                                                                                     qint64 page, qint64 size,
                                                                                     Maker maker) {
    return cryptoRank(maker,
                      "fetchRankingStockWithTopicId:compare:order:page:size:", "/api/crypto/rank/stock",
                      topicId, compare, order, page, size);
}

QXCryptoEngine::Ptr QXCryptoEngine::fetchRankingStockWithTopicId(const QString &topicId, Maker maker) {
    return fetchRankingStockWithTopicIdCompareOrderPageSize(topicId, QStringLiteral("changeRate"),
                                                            QStringLiteral("desc"), 0, 50, maker);
}

QXCryptoEngine::Ptr QXCryptoEngine::fetchTrendDataWithSymbolPeriodBeginTime(const QString &symbol,
                                                                            qint64 period,
                                                                            const qx::Value &beginTime,
                                                                            Maker maker) {
    const QString periodText = QXStockAPI::periodStringFromPeriod()(period);
    if (!qx_services::usable(symbol) || periodText.isEmpty())
        return cryptoInvalid(maker, "fetchTrendDataWithSymbol:period:beginTime:");
    Ptr engine =
        cryptoEndpoint(maker, QXRequestHTTPMethodGET, cryptoPath("/api/crypto/time_trend", periodText), true);
    engine->appendParams(
        {{QStringLiteral("symbol"), symbol},
         {QStringLiteral("beginTime"), qx::isNullValue(beginTime) ? qx::Value(-1) : beginTime}});
    cryptoDataAnswer(engine);
    return engine;
}

QXCryptoEngine::Ptr QXCryptoEngine::fetchKLineDataWithRequest(const QXKChartRequest &request, Maker maker) {
    const QString period = QXStockAPI::periodStringFromPeriod()(request.chartPeriod);
    if (!request.security || !qx_services::usable(request.security->symbol()) || period.isEmpty())
        return cryptoInvalid(maker, "fetchKLineDataWithRequest:");
    Ptr engine = cryptoEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/api/crypto/kline"), true);
    engine->appendParams({{QStringLiteral("beginTime"), request.beginTime},
                          {QStringLiteral("endTime"), request.endTime},
                          {QStringLiteral("limit"), request.limit},
                          {QStringLiteral("period"), period},
                          {QStringLiteral("symbol"), request.security->symbol()}});
    cryptoDataAnswer(engine);
    return engine;
}

QXCryptoEngine::Ptr QXCryptoEngine::fetchKLineBatchDataWithParams(const qx::ValueMap &params, Maker maker) {
    if (params.isEmpty()) return cryptoInvalid(maker, "fetchKLineBatchDataWithParams:");
    Ptr engine =
        cryptoEndpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/api/crypto/kline/batch"), true);
    engine->appendParams(params);
    cryptoDataAnswer(engine);
    return engine;
}

QXCryptoEngine::Ptr QXCryptoEngine::fetchKLineDataWithBridgeParams(const qx::ValueMap &params, Maker maker) {
    if (params.isEmpty()) return cryptoInvalid(maker, "fetchKLineDataWithBridgeParams:");
    Ptr engine = cryptoEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/api/crypto/kline"));
    engine->appendParams(params);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) -> qx::Value {
        if (!qx_services::isMap(answer)) return answer;
        const qx::ValueMap top = answer.toMap();
        qx::ValueMap flat;
        for (auto it = top.constBegin(); it != top.constEnd(); ++it) {
            if (it.key() == QLatin1String("data") || qx::isNullValue(it.value())) continue;
            flat.insert(it.key(), it.value());
        }
        const qx::Value data = top.value(QStringLiteral("data"));
        if (qx_services::isMap(data)) {
            const qx::ValueMap inner = data.toMap();
            for (auto it = inner.constBegin(); it != inner.constEnd(); ++it) {
                if (!qx::isNullValue(it.value())) flat.insert(it.key(), it.value());
            }
        }
        return flat;
    });
    return engine;
}

QXCryptoEngine::Ptr QXCryptoEngine::fetchTradeTickWithParams(const qx::Value &params, Maker maker) {
    const QString symbol = qx_services::at(params, {"symbol"}).toString();
    if (!qx_services::isMap(params) || !qx_services::usable(symbol))
        return cryptoInvalid(maker, "fetchTradeTickWithParams:");
    Ptr engine = cryptoEndpoint(maker, QXRequestHTTPMethodGET, cryptoPath("/crypto/trade_tick", symbol));
    engine->appendParams(params.toMap());
    return engine;
}

QXCryptoEngine::Ptr
QXCryptoEngine::fetchTradeTickWithSecurityBeginIndexEndIndexLimit(const std::shared_ptr<QXSecurity> &security,
                                                                  qint64 beginIndex, qint64 endIndex,
                                                                  qint64 limit, Maker maker) {
    if (!security || !qx_services::usable(security->symbol()))
        return cryptoInvalid(maker, "fetchTradeTickWithSecurity:beginIndex:endIndex:limit:");
    Ptr engine =
        cryptoEndpoint(maker, QXRequestHTTPMethodGET, cryptoPath("/crypto/trade_tick", security->symbol()));
    engine->appendParams({{QStringLiteral("symbol"), security->symbol()},
                          {QStringLiteral("beginIndex"), beginIndex},
                          {QStringLiteral("endIndex"), endIndex},
                          {QStringLiteral("limit"), limit}});
    return engine;
}

QXCryptoEngine::Ptr QXCryptoEngine::fetchThumbnailDataWithSymbols(const QStringList &symbols, Maker maker) {
    if (!cryptoSymbolsUsable(symbols)) return cryptoInvalid(maker, "fetchThumbnailDataWithSymbols:");
    Ptr engine = cryptoEndpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/api/crypto/thumbnail"));
    engine->appendParams({{QStringLiteral("symbols"), QVariant(symbols)}});
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) -> qx::Value {
        const qx::Value data = qx_services::at(answer, {"data"});
        if (!qx_services::isMap(data)) return {};
        const qx::Value list = qx_services::listOrNull(qx_services::at(data, {"items"}));
        if (list.isNull()) return {};
        qx::ValueList marked;
        for (const qx::Value &entry : list.toList()) {
            if (!qx_services::isMap(entry)) continue;
            qx::ValueMap item = entry.toMap();
            item.insert(QStringLiteral("secType"), QStringLiteral("CC"));
            marked.append(item);
        }
        return marked;
    });
    return engine;
}

QXCryptoEngine::Ptr QXCryptoEngine::fetchAskBidDataWithParams(const qx::ValueMap &params, Maker maker) {
    const QString symbol = params.value(QStringLiteral("symbol")).toString();
    if (params.isEmpty() || !qx_services::usable(symbol))
        return cryptoInvalid(maker, "fetchAskBidDataWithParams:");
    return cryptoEndpoint(maker, QXRequestHTTPMethodGET, cryptoPath("/crypto/ask_bid", symbol));
}

QXCryptoEngine::Ptr QXCryptoEngine::fetchFearGreedIndexWithSymbolPeriod(const QString &symbol,
                                                                        const QString &period, Maker maker) {
    if (!qx_services::usable(symbol)) return cryptoInvalid(maker, "fetchFearGreedIndexWithSymbol:period:");
    Ptr engine = cryptoEndpoint(maker, QXRequestHTTPMethodGET,
                                QStringLiteral("/api/crypto/analysis/fear_greed_index"));
    qx::ValueMap query{{QStringLiteral("symbol"), symbol}};
    if (qx_services::usable(period)) query.insert(QStringLiteral("period"), period);
    engine->appendQuery(query);
    cryptoDataAnswer(engine);
    return engine;
}

QXCryptoEngine::Ptr QXCryptoEngine::fetchAllCrypotoBasicInfo(Maker maker) {
    return cryptoEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/api/crypto/all"), true);
}
