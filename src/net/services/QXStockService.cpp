#include "net/services/QXStockService.h"

#include "core/security/QXSecurity.h"
#include "net/http/QXAPIs.h"
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXHTTPValueReads.h"
#include "net/http/QXStockAPI.h"
#include "net/http/QXURLEncoding.h"
#include "platform/dispatch.h"

namespace {

using Method = QXHTTP::Method;

bool stockServiceIsMap(const qx::Value &value) {
    return value.metaType().id() == QMetaType::QVariantMap;
}

bool stockServiceIsList(const qx::Value &value) {
    return value.metaType().id() == QMetaType::QVariantList;
}

// The answer's JSON map; none for any other answer.
std::optional<qx::ValueMap> stockServiceJSONMap(const QXHTTP::RespType &answer) {
    const std::optional<qx::Value> json = answer.jsonValue();
    if (!json || !stockServiceIsMap(*json)) return std::nullopt;
    return json->toMap();
}

// A map whose "ret" is present and not 0: the service declared a failure. The answer transforms
// run before the quote plugin, so they hand such a map on unchanged for the plugin to turn into
// the response error instead of making a model of it.
bool stockServiceDeclaresFailure(const qx::ValueMap &map) {
    const auto it = map.constFind(QStringLiteral("ret"));
    if (it == map.constEnd()) return false;
    return qx_http_values::integerValue(*it, qx_http_values::IntegerTexts::refused).value_or(-1) != 0;
}

// The list of maps at `key`; none when the value is no list or holds anything but maps.
std::optional<qx::ValueList> stockServiceListOfMaps(const qx::ValueMap &map, const QString &key) {
    const qx::Value value = map.value(key);
    if (!stockServiceIsList(value)) return std::nullopt;
    const qx::ValueList list = value.toList();
    for (const qx::Value &item : list)
        if (!stockServiceIsMap(item)) return std::nullopt;
    return list;
}

qx::ValueList stockServiceSymbolItems(const QStringList &symbols) {
    qx::ValueList items;
    for (const QString &symbol : symbols) items.append(qx::ValueMap{{QStringLiteral("symbol"), symbol}});
    return items;
}

qx::ValueList stockServiceTextList(const QStringList &texts) {
    qx::ValueList list;
    for (const QString &text : texts) list.append(text);
    return list;
}

std::shared_ptr<QXMQTTGatewayWork> stockServiceGateway(QXMQTTGateway gateway, QXMQTTDataType type,
                                                       std::optional<qx::ValueMap> params = std::nullopt) {
    return std::make_shared<QXMQTTGatewayWork>(gateway, type, std::move(params));
}

QXHTTP::RespType stockServiceUnchanged(QXHTTP::RespType answer) {
    return answer;
}

QXMarketType stockServiceMarketOf(const QXSecurity &security) {
    return QXStockEngine::getMarketTypeWith(security);
}

} // namespace

// ---- parameter records ------------------------------------------------------------------------

qx::ValueMap QXStockService::FetchWatchListParams::parameters() const {
    return {{QStringLiteral("group"), group},
            {QStringLiteral("market"), market},
            {QStringLiteral("manualRefresh"), manual},
            {QStringLiteral("lite"), lite},
            {QStringLiteral("hkDelay"), hkDelay},
            {QStringLiteral("refreshBondForex"), refreshBondForex},
            {QStringLiteral("supportBond"), supportBond}};
}

qx::ValueMap QXStockService::FetchRelatedETFParams::parameters() const {
    qx::ValueMap map{{QStringLiteral("symbol"), symbol},   {QStringLiteral("page"), page},
                     {QStringLiteral("topicId"), topicId}, {QStringLiteral("size"), size},
                     {QStringLiteral("compare"), compare}, {QStringLiteral("order"), order}};
    if (etfMarket) map.insert(QStringLiteral("etfMarket"), *etfMarket);
    return map;
}

// ---- the service --------------------------------------------------------------------------------

QXStockService::QXStockService(std::shared_ptr<QXHTTPConfigs::Base> configs)
    : m_configs(std::move(configs)) {}

QString QXStockService::baseURL() const {
    const auto domains = QXDomains::shared();
    return domains ? domains->domain(QXBusinessName::stock) : QString();
}

QXHTTPHeaderMap QXStockService::headers() const {
    return QXHTTP::Headers::authorization();
}

qx::ValueMap QXStockService::params() const {
    return QXHTTP::Params::base();
}

const QXHTTPProvider<QXStockService> &QXStockService::provider() {
    static const QXHTTPProvider<QXStockService> shared(QXHTTPSession::defaultSession(),
                                                       {std::make_shared<QXServiceProxyStock>()});
    return shared;
}

void QXStockService::send(QXStockService service, QXHTTPProviderCore::Completion completion) {
    provider().request(std::move(service), nullptr, std::move(completion));
}

QXStockService QXStockService::fetchWatchList(const FetchWatchListParams &params) {
    auto configs = std::make_shared<QXHTTPConfigs::Datas>(QStringLiteral("/watchlist/get"), Method::get);
    configs->withParameters(params.parameters()).withMetrics(true).withSuccessed(&QXStockService::watchListAnswer);
    return QXStockService(configs);
}

QXStockService QXStockService::fetchWatchList() {
    return fetchWatchList(FetchWatchListParams());
}

QXStockService QXStockService::fetchAUStockBrief(const QStringList &symbols, bool includeAskBid,
                                                 bool includeHourTrading) {
    auto configs = std::make_shared<QXHTTPConfigs::Datas>(QXAPIs::Stock::auStockBrief(), Method::get);
    configs
        ->withParameters({{QStringLiteral("symbols"), stockServiceTextList(symbols)},
                          {QStringLiteral("includeAskBid"), includeAskBid},
                          {QStringLiteral("includeHourTrading"), includeHourTrading}})
        .withInsertionWork(stockServiceGateway(QXMQTTGateway::AUStockBrief, QXMQTTDataType::pb))
        .withMetrics(true)
        .withSuccessed(&stockServiceUnchanged);
    return QXStockService(configs);
}

QXStockService QXStockService::fetchAUStockProfile(const QString &symbol) {
    auto configs = std::make_shared<QXHTTPConfigs::Datas>(QXAPIs::Stock::auStockProfile(), Method::get);
    configs->withParameters({{QStringLiteral("symbol"), symbol}})
        .withInsertionWork(stockServiceGateway(QXMQTTGateway::AUStockProfile, QXMQTTDataType::pb))
        .withMetrics(true)
        .withSuccessed(&stockServiceUnchanged);
    return QXStockService(configs);
}

QXStockService QXStockService::fetchAUStockFundamental(const QString &symbol, bool delay) {
    auto configs = std::make_shared<QXHTTPConfigs::Datas>(QXAPIs::Stock::auStockFundamental(), Method::get);
    configs->withParameters({{QStringLiteral("symbol"), symbol}, {QStringLiteral("delay"), delay}})
        .withInsertionWork(stockServiceGateway(QXMQTTGateway::AUStockFundamental, QXMQTTDataType::pb))
        .withMetrics(true)
        .withSuccessed(&stockServiceUnchanged);
    return QXStockService(configs);
}

QXStockService QXStockService::fetchUSETFDeepth(const QString &symbol) {
    // The symbol is one path segment, encoded.
    auto configs = std::make_shared<QXHTTPConfigs::Datas>(
        QStringLiteral("/etf/depth/") + QXURLEncoding::encodePathSegment(symbol), Method::get);
    configs->withResponseType(QXHTTP::ResponseType::json)
        .withParameters({{QStringLiteral("symbol"), symbol}})
        .withInsertionWork(stockServiceGateway(QXMQTTGateway::etfDeepth, QXMQTTDataType::json))
        .withMetrics(true)
        .withSuccessed(&stockServiceUnchanged);
    return QXStockService(configs);
}

QXStockService QXStockService::fetchFundamentalAll(const QStringList &symbols, bool hkDelay, bool usDelay, bool lite) {
    auto configs = std::make_shared<QXHTTPConfigs::Datas>(QXAPIs::Stock::fundamentalAll(), Method::post);
    const qx::ValueMap gatewayParams{{QStringLiteral("symbols"), stockServiceTextList(symbols)},
                                     {QStringLiteral("hkDelay"), hkDelay},
                                     {QStringLiteral("usDelay"), usDelay},
                                     {QStringLiteral("lite"), lite}};
    configs->withResponseType(QXHTTP::ResponseType::json)
        .withParameters({{QStringLiteral("items"), stockServiceSymbolItems(symbols)},
                         {QStringLiteral("hkDelay"), hkDelay},
                         {QStringLiteral("usDelay"), usDelay},
                         {QStringLiteral("lite"), lite}})
        .withInsertionWork(stockServiceGateway(QXMQTTGateway::fundamentalAll, QXMQTTDataType::pb, gatewayParams))
        .withMetrics(true)
        .withSuccessed(&QXStockService::fundamentalsAnswer);
    return QXStockService(configs);
}

QXStockService QXStockService::fetchBONDDetails(const QStringList &symbols) {
    auto configs = std::make_shared<QXHTTPConfigs::Datas>(QXAPIs::Stock::detailGlobal(), Method::post);
    const qx::ValueMap gatewayParams{{QStringLiteral("supportBond"), true},
                                     {QStringLiteral("symbols"), stockServiceTextList(symbols)}};
    configs->withResponseType(QXHTTP::ResponseType::json)
        .withQueries({{QStringLiteral("supportBond"), true}})
        .withParameters({{QStringLiteral("items"), stockServiceSymbolItems(symbols)}})
        .withInsertionWork(stockServiceGateway(QXMQTTGateway::BONDDetail, QXMQTTDataType::pb, gatewayParams))
        .withSuccessed(&QXStockService::bondDetailsAnswer);
    return QXStockService(configs);
}

QXStockService QXStockService::fetchBONDTrend(const QXSecurity &security, qint64 period, double beginTime) {
    const QString periodText = QXStockAPI::periodStringFromPeriod()(period);
    const QString path = QXAPIs::Stock::timeTrend(stockServiceMarketOf(security), security.qx_secType(), periodText,
                                                  security.symbol());
    const qx::ValueMap params{{QStringLiteral("beginTime"), beginTime},
                              {QStringLiteral("period"), periodText.isNull() ? QString::fromLatin1("") : periodText}};
    // Over HTTP the symbol is in the path only; the gateway needs it among the parameters.
    qx::ValueMap gatewayParams = params;
    gatewayParams.insert(QStringLiteral("symbol"), security.symbol());
    auto configs = std::make_shared<QXHTTPConfigs::Datas>(path, Method::get);
    configs->withResponseType(QXHTTP::ResponseType::json)
        .withParameters(params)
        .withInsertionWork(stockServiceGateway(QXMQTTGateway::BONDTrendChart, QXMQTTDataType::pb, gatewayParams))
        .withSuccessed(&QXStockService::bondTrendAnswer);
    return QXStockService(configs);
}

QXStockService QXStockService::fetchBONDKLine(const QXKChartRequest &request) {
    const QString periodText = QXStockAPI::periodStringFromPeriod()(request.chartPeriod);
    const QString symbol = request.security ? request.security->symbol() : QString();
    const QString path =
        request.security ? QXAPIs::Stock::candleStick(stockServiceMarketOf(*request.security),
                                                      request.security->qx_secType(), periodText, symbol)
                         : QXAPIs::Stock::candleStick(QXMarketTypeUS, QXSecTypeBOND, periodText, symbol);
    const qx::ValueMap params{{QStringLiteral("beginTime"), request.beginTime},
                              {QStringLiteral("endTime"), request.endTime},
                              {QStringLiteral("limit"), request.limit},
                              {QStringLiteral("period"), periodText.isNull() ? QString::fromLatin1("") : periodText},
                              {QStringLiteral("withAvg"), request.isVWAPEnabled},
                              {QStringLiteral("right"), QXStockEngine::rightsStringFromrightsOption()(request.fq)},
                              {QStringLiteral("withTodayBars"), true}};
    qx::ValueMap gatewayParams = params;
    gatewayParams.insert(QStringLiteral("symbol"), symbol);
    auto configs = std::make_shared<QXHTTPConfigs::Datas>(path, Method::get);
    configs->withResponseType(QXHTTP::ResponseType::json)
        .withParameters(params)
        .withInsertionWork(stockServiceGateway(QXMQTTGateway::BONDKChart, QXMQTTDataType::pb, gatewayParams))
        .withSuccessed(&QXStockService::candlesAnswer);
    return QXStockService(configs);
}

QXStockService QXStockService::fetchRelatedETF(const FetchRelatedETFParams &params) {
    auto configs = std::make_shared<QXHTTPConfigs::Datas>(QStringLiteral("/api/global/related-etf"), Method::post);
    configs->withParameters(params.parameters()).withMetrics(true).withSuccessed(&QXStockService::relatedETFAnswer);
    return QXStockService(configs);
}

QXStockService QXStockService::fetchETFConstituents(const FetchETFConstituentsParams &params) {
    const QString market = params.market.toUpper();
    QString prefix;
    if (market == QLatin1String("HK")) prefix = QStringLiteral("/hkstock");
    else if (market == QLatin1String("SG") || market == QLatin1String("SI")) prefix = QStringLiteral("/sistock");
    else if (market == QLatin1String("AU")) prefix = QStringLiteral("/austock");
    auto configs = std::make_shared<QXHTTPConfigs::Datas>(
        prefix + QStringLiteral("/etf/constituent/holding/") + QXURLEncoding::encodePathSegment(params.symbol),
        Method::get);
    configs->withParameters({{QStringLiteral("page"), params.page}, {QStringLiteral("size"), params.size}})
        .withMetrics(true)
        .withSuccessed(&QXStockService::etfHoldingsAnswer);
    return QXStockService(configs);
}

// ---- answer transforms ----------------------------------------------------------------------

QXHTTP::RespType QXStockService::watchListAnswer(QXHTTP::RespType answer) {
    const auto map = stockServiceJSONMap(answer);
    if (map && stockServiceDeclaresFailure(*map)) return answer;
    return map ? QXHTTP::RespType::any(*map) : QXHTTP::RespType::any();
}

QXHTTP::RespType QXStockService::fundamentalsAnswer(QXHTTP::RespType answer) {
    const auto map = stockServiceJSONMap(answer);
    if (map && stockServiceDeclaresFailure(*map)) return answer;
    if (!map) return answer;
    const auto items = stockServiceListOfMaps(*map, QStringLiteral("items"));
    if (!items) return answer;
    return QXHTTP::RespType::any(
        QVariant::fromValue(JSONObject::modelsFromJSONArray<QXStockFundamentalModel>(*items)));
}

QXHTTP::RespType QXStockService::bondDetailsAnswer(QXHTTP::RespType answer) {
    const auto map = stockServiceJSONMap(answer);
    if (map && stockServiceDeclaresFailure(*map)) return answer;
    if (!map) return answer;
    const auto items = stockServiceListOfMaps(*map, QStringLiteral("items"));
    if (!items) return QXHTTP::RespType::any();
    QXBaseModelList models;
    for (const qx::Value &item : *items) {
        if (auto model = QXBondModelOfRecord(item.toMap())) models.append(std::move(model));
    }
    return QXHTTP::RespType::any(QVariant::fromValue(models));
}

QXHTTP::RespType QXStockService::bondTrendAnswer(QXHTTP::RespType answer) {
    const auto map = stockServiceJSONMap(answer);
    if (map && stockServiceDeclaresFailure(*map)) return answer;
    return map ? QXHTTP::RespType::any(*map) : answer;
}

QXHTTP::RespType QXStockService::candlesAnswer(QXHTTP::RespType answer) {
    const auto map = stockServiceJSONMap(answer);
    if (map && stockServiceDeclaresFailure(*map)) return answer;
    if (!map) return answer;
    const qx::Value data = map->value(QStringLiteral("data"));
    return stockServiceIsMap(data) ? QXHTTP::RespType::any(data) : QXHTTP::RespType::any();
}

QXHTTP::RespType QXStockService::relatedETFAnswer(QXHTTP::RespType answer) {
    const auto map = stockServiceJSONMap(answer);
    if (map && stockServiceDeclaresFailure(*map)) return answer;
    if (!map) return QXHTTP::RespType::any();
    const qx::Value data = map->value(QStringLiteral("data"));
    return stockServiceIsMap(data) ? QXHTTP::RespType::any(data) : QXHTTP::RespType::any();
}

QXHTTP::RespType QXStockService::etfHoldingsAnswer(QXHTTP::RespType answer) {
    const auto map = stockServiceJSONMap(answer);
    if (map && stockServiceDeclaresFailure(*map)) return answer;
    return map ? QXHTTP::RespType::any(*map) : QXHTTP::RespType::any();
}

// ---- the plugin -------------------------------------------------------------------------------

QXHTTPResposne QXServiceProxyStock::process(const QXHTTPResposne &response) {
    const std::optional<QXHTTP::RespType> value = response.value();
    if (!value) return response;
    const auto map = stockServiceJSONMap(*value);
    if (!map) return response;
    const int status = response.response() ? response.response()->statusCode() : 200;
    const qint64 ret = map->contains(QStringLiteral("ret"))
                           ? qx_http_values::integerValue(map->value(QStringLiteral("ret")),
                                                          qx_http_values::IntegerTexts::refused)
                                 .value_or(-1)
                           : -1;
    if (status >= 200 && status <= 299 && ret == 0) return response;
    const auto text = [&](const char *key) -> std::optional<QString> {
        const qx::Value v = map->value(QString::fromLatin1(key));
        if (v.metaType().id() != QMetaType::QString) return std::nullopt;
        return v.toString();
    };
    QXHTTP::ResponseError error;
    error.error = text("error");
    error.desc = text("error_description");
    error.code = ret;
    error.original = *value->jsonValue();
    if (error.error == QStringLiteral("invalid_token")) {
        qx::dispatch::postToMain([] {
            if (const auto info = QXHTTPProviders::userInfo()) info->handleUnauthorized();
        });
    }
    return response.replacing(QXHTTP::ReqError::response(std::move(error)));
}

// ---- the facade -------------------------------------------------------------------------------

namespace {

// The success's `any` value, nothing for any other kind; the failure as an error object.
void stockServiceFacadeDeliver(const QXHTTP::Result &result, const QXStockServiceFacade::Completion &completion) {
    if (!completion) return;
    if (const auto value = result.value()) {
        completion(value->kind() == QXHTTP::RespType::Kind::any ? value->anyValue() : std::nullopt, std::nullopt);
        return;
    }
    completion(std::nullopt, result.error()->toError());
}

} // namespace

void QXStockServiceFacade::fetchFundamentalAllWithSymbols(const QStringList &symbols, bool hkDelay, bool usDelay,
                                                          bool lite, Completion completion) {
    QXStockService::send(QXStockService::fetchFundamentalAll(symbols, hkDelay, usDelay, lite),
                         [completion](const QXHTTP::Result &result) { stockServiceFacadeDeliver(result, completion); });
}

void QXStockServiceFacade::fetchRelatedETFWithSymbol(const QString &symbol, const std::optional<QString> &etfMarket,
                                                     qint64 page, const QString &topicId, qint64 size,
                                                     const QString &compare, const QString &order,
                                                     Completion completion) {
    QXStockService::FetchRelatedETFParams params;
    params.symbol = symbol;
    params.etfMarket = etfMarket;
    params.page = page;
    params.topicId = topicId;
    params.size = size;
    params.compare = compare;
    params.order = order;
    QXStockService::send(QXStockService::fetchRelatedETF(params),
                         [completion](const QXHTTP::Result &result) { stockServiceFacadeDeliver(result, completion); });
}

void QXStockServiceFacade::fetchUSETFDeepthWithSymbol(const QString &symbol, Completion completion) {
    QXStockService::send(QXStockService::fetchUSETFDeepth(symbol), [completion](const QXHTTP::Result &result) {
        if (!completion) return;
        if (const auto value = result.value()) {
            const auto map = stockServiceJSONMap(*value);
            std::optional<qx::Value> out;
            if (map && map->contains(QStringLiteral("data"))) out = map->value(QStringLiteral("data"));
            else if (map && map->contains(QStringLiteral("item"))) out = map->value(QStringLiteral("item"));
            completion(out, std::nullopt);
            return;
        }
        completion(std::nullopt, result.error()->toError());
    });
}

void QXStockServiceFacade::fetchBOUNDDetailsWithSymbols(const QStringList &symbols, Completion completion) {
    QXStockService::send(QXStockService::fetchBONDDetails(symbols),
                         [completion](const QXHTTP::Result &result) { stockServiceFacadeDeliver(result, completion); });
}

void QXStockServiceFacade::fetchBONDTrendWithSecurity(const QXSecurity &security, qint64 period,
                                                      std::optional<double> beginTime, Completion completion) {
    QXStockService::send(QXStockService::fetchBONDTrend(security, period, beginTime.value_or(-1)),
                         [completion](const QXHTTP::Result &result) {
                             if (!completion) return;
                             if (const auto value = result.value()) {
                                 completion(value->anyValue(), std::nullopt);
                                 return;
                             }
                             const QXHTTP::ReqError error = *result.error();
                             if (error.kind() == QXHTTP::ReqError::Kind::response && error.responseError())
                                 completion(std::nullopt, error.responseError()->failureError());
                             else
                                 completion(std::nullopt, error.toError());
                         });
}
