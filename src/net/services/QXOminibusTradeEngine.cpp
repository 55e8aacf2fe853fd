#include "net/services/QXOminibusTradeEngine.h"

#include "core/persistence/QXPreference.h"
#include "core/security/QXSecurity.h"
#include "core/utilities/QXCodePredicates.h"
#include "net/http/QXAPIManager.h"
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPSessionsManager.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"
#include "net/services/QXServiceProviders.h"
#include "platform/json.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

using TradePtr = QXOminibusTradeEngine::Ptr;
using TradeMaker = QXOminibusTradeEngine::Maker;
using qx_services::put;

TradePtr tradeEndpoint(TradeMaker maker, QXRequestHTTPMethod method, const QString &path) {
    return qx_services::endpoint<QXOminibusTradeEngine>(maker, method, path);
}

TradePtr invalidTrade(TradeMaker maker, const char *selector) {
    return qx_services::invalid<QXOminibusTradeEngine>(maker, selector);
}

// The form serializer: the order dictionary rides in the query, the body stays empty.
TradePtr formEngine(TradeMaker maker, const QString &path, const qx::ValueMap &query) {
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodPOST, path);
    engine->appendQuery(query);
    engine->setRequestSerializerType(QXSerializerType::http);
    return engine;
}

QString currentAccount() {
    return QXServiceProviders::currentAccountID()();
}

QString orderStatusText(qint64 status) {
    switch (status) {
    case 1:
        return QStringLiteral("ACTIVE");
    case 2:
        return QStringLiteral("INACTIVE");
    case 3:
        return QStringLiteral("FILLED");
    default:
        return {};
    }
}

QString segmentText(quint64 segment) {
    switch (segment) {
    case 1:
        return QStringLiteral("SEC");
    case 2:
        return QStringLiteral("FUT");
    case 4:
        return QStringLiteral("DIGI");
    case 8:
        return QStringLiteral("FUND");
    default:
        return {};
    }
}

QString periodText(qint64 minutes) {
    switch (minutes) {
    case 391:
        return QStringLiteral("minutely");
    case 1440:
        return QStringLiteral("daily");
    case 1955:
        return QStringLiteral("five_day_minutely");
    case 10080:
        return QStringLiteral("weekly");
    case 43200:
        return QStringLiteral("monthly");
    default:
        return {};
    }
}

// Merges `extra` into `map`, skipping nulls.
void merge(qx::ValueMap &map, const qx::ValueMap &extra) {
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        put(map, it.key(), it.value());
}

// The answer as a list of dictionaries: a list as it is, one dictionary as a list of one.
qx::Value asList(const qx::Value &value) {
    if (qx_services::isList(value)) return value;
    if (qx_services::isMap(value)) return qx::ValueList{value};
    return {};
}

// The security fields of trade queries.
qx::ValueMap securityFields(const QXSecurity &security) {
    qx::ValueMap fields;
    put(fields, QStringLiteral("symbol"), security.symbol());
    put(fields, QStringLiteral("market"), security.market());
    put(fields, QStringLiteral("sec_type"), security.secType());
    if (const auto &stock = security.stockModel()) {
        if (!stock->strike().isEmpty()) fields.insert(QStringLiteral("strike"), stock->strike());
        if (!stock->right().isEmpty()) fields.insert(QStringLiteral("right"), stock->right());
        if (!stock->expiry().isEmpty()) fields.insert(QStringLiteral("expiry"), stock->expiry());
    }
    return fields;
}

QString joined(const QStringList &ids) {
    return ids.join(QLatin1Char(','));
}

} // namespace

// ---- service -------------------------------------------------------------------------------

QString QXOminibusTradeEngine::baseURLString() const {
    return QXAPIManager::shared().ominibusTradeBase();
}

QString QXOminibusTradeEngine::baseURLStringOfAccountID(const QString &accountID) const {
    return QXDomains::shared()->omnibusTradeOf(accountID);
}

std::optional<QXHTTPHeaderMap> QXOminibusTradeEngine::defaultHeader() const {
    return QXRequestHeader::tradeHeader();
}

const QXInspectorProxy *QXOminibusTradeEngine::defaultInspectorProxy() const {
    return &QXOminibusTradeEngineInspectorProxy::shared();
}

QString QXOminibusTradeEngine::stockOrderTypeString(quint64 orderType) {
    static const char *const names[] = {nullptr, "MKT",     "LMT",  "STP",    "STP_LMT", "TRAIL", "TWAP",
                                        "VWAP",  "OCA",     "AL",   "AM",     "MOC",     "TRAIL_LMT",
                                        "ICEBERG", "FAN",   "COVERT", "OASIS", "POV",    "TRAIL", "TRAIL", "MOO"};
    if (orderType == 0 || orderType >= sizeof(names) / sizeof(names[0])) return {};
    return QString::fromLatin1(names[orderType]);
}

qx::ValueMap QXOminibusTradeEngine::getFeeModeParams() {
    switch (QXPreference::shared().pnlCalcFeeMode()) {
    case 1:
        return {{QStringLiteral("fee_mode_type"), QStringLiteral("WITH_FEE")}};
    case 2:
        return {{QStringLiteral("fee_mode_type"), QStringLiteral("WITHOUT_FEE")}};
    default:
        return {};
    }
}

qx::ValueMap QXOminibusTradeEngine::configureParamsForPnlCalculation() {
    qx::ValueMap params;
    const quint64 mode = QXPreference::shared().positionPnlCalculateMode();
    if (mode == 1) params.insert(QStringLiteral("quote_type"), QStringLiteral("HOURING"));
    if (mode == 2) params.insert(QStringLiteral("quote_type"), QStringLiteral("OVERNIGHT"));
    merge(params, getFeeModeParams());
    return params;
}

qx::ValueMap QXOminibusTradeEngine::positionParams() {
    qx::ValueMap params;
    params.insert(QStringLiteral("include_zero"), QXPreference::shared().showZeroPosition());
    const quint64 mode = QXPreference::shared().positionPnlCalculateMode();
    if (mode == 1) params.insert(QStringLiteral("asset_quote_type"), QStringLiteral("ETH"));
    if (mode == 2) params.insert(QStringLiteral("asset_quote_type"), QStringLiteral("OVERNIGHT"));
    merge(params, getFeeModeParams());
    return params;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::correctEngine(const TradePtr &engine, const qx::Value &accountId) {
    if (!engine || qx::isNullValue(accountId) || engine->isVirtualTrade()) return engine;
    const QList<QXServiceOmnibusAccount> accounts = QXServiceProviders::omnibusAccounts()();
    if (accounts.size() <= 1) return engine;
    QString account;
    if (accountId.typeId() == QMetaType::QString)
        account = accountId.toString();
    else if (accountId.canConvert<qint64>() && accountId.typeId() != QMetaType::Bool)
        account = QString::number(accountId.toLongLong());
    if (account.isEmpty() || account == currentAccount()) return engine;
    const auto found = std::find_if(accounts.begin(), accounts.end(),
                                    [&](const QXServiceOmnibusAccount &a) { return a.accountId == account; });
    if (found == accounts.end()) return engine;
    engine->setAccountID(account);
    qx::ValueMap query = engine->query().value_or(qx::ValueMap());
    put(query, QStringLiteral("license"), found->license);
    engine->setQuery(query);
    return engine;
}

// ---- placement, modification, cancellation -------------------------------------------------

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::placeOrderWithParams(const qx::ValueMap &params, TradeMaker maker) {
    if (params.isEmpty()) return invalidTrade(maker, "placeOrderWithParams:");
    return formEngine(maker, QStringLiteral("/orders"), params);
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::placeMultiOrdersWithParams(const qx::ValueMap &params, TradeMaker maker) {
    if (params.isEmpty()) return invalidTrade(maker, "placeMultiOrdersWithParams:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/orders/multi"));
    engine->appendParams(params);
    qx::ValueMap query;
    put(query, QStringLiteral("account_id"), currentAccount());
    engine->appendQuery(query);
    engine->setRequestSerializerType(QXSerializerType::json);
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::placeOrderOddLotWithParams(const qx::ValueMap &params, TradeMaker maker) {
    if (params.isEmpty()) return invalidTrade(maker, "placeOrderOddLotWithParams:");
    return formEngine(maker, QStringLiteral("/orders/odd"), params);
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::tradeOrderModifyWithParams(const qx::ValueMap &params, TradeMaker maker) {
    // Without an order id the path would be "/orders//modify": refuse instead.
    const QString id = QXURLEncoding::parameterText(params.value(QStringLiteral("id")));
    if (params.isEmpty() || !qx_services::usable(id)) return invalidTrade(maker, "tradeOrderModifyWithParams:");
    return formEngine(maker, QStringLiteral("/orders/%1/modify").arg(qx_services::segment(id)), params);
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::tradeCancelOrderWithId(const QString &orderId,
                                                                         const QString &accountId, TradeMaker maker) {
    if (!qx_services::usable(orderId)) return invalidTrade(maker, "tradeCancelOrderWithId:withAccountId:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodPOST,
                          QStringLiteral("/orders/%1/cancel").arg(qx_services::segment(orderId)));
    qx::ValueMap query{{QStringLiteral("orderId"), orderId}};
    put(query, QStringLiteral("account_id"), accountId);
    engine->appendQuery(query);
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::tradeBatchCancelOrderWithId(const QStringList &orderIds,
                                                                              const QString &accountId, TradeMaker maker) {
    if (orderIds.isEmpty()) return invalidTrade(maker, "tradeBatchCancelOrderWithId:withAccountId:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/orders/cancel"));
    engine->appendParams({{QStringLiteral("order_ids"), QVariant(orderIds).toList()}});
    if (!accountId.isEmpty()) engine->appendQuery({{QStringLiteral("account_id"), accountId}});
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchPreviewOrderInfoWithParams(const qx::ValueMap &params,
                                                                                  TradeMaker maker) {
    if (params.isEmpty()) return invalidTrade(maker, "fetchPreviewOrderInfoWithParams:");
    return formEngine(maker, QStringLiteral("/orders/check"), params);
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchOrdersForexPreviewWithParams(const qx::ValueMap &params,
                                                                                    TradeMaker maker) {
    if (params.isEmpty()) return invalidTrade(maker, "fetchOrdersForexPreviewWithParams:");
    return formEngine(maker, QStringLiteral("/orders/preview"), params);
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::batchOrdersPreTradePreviewWithParams(const qx::ValueMap &params,
                                                                                       const QString &accountId,
                                                                                       TradeMaker maker) {
    if (params.isEmpty() || accountId.isEmpty())
        return invalidTrade(maker, "batchOrdersPreTradePreviewWithParams:accountId:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/orders/pretrade-preview"));
    engine->appendParams(params);
    engine->appendQuery({{QStringLiteral("account_id"), accountId}});
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) {
        return qx_services::isMap(answer) && answer.toMap().isEmpty() ? qx::Value() : answer;
    });
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::singleOrderPreTradePreViewWithParams(const qx::ValueMap &params,
                                                                                       const QString &reqType,
                                                                                       const QString &accountId,
                                                                                       TradeMaker maker) {
    if (params.isEmpty() || reqType.isEmpty() || accountId.isEmpty())
        return invalidTrade(maker, "singleOrderPreTradePreViewWithParams:reqType:accountId:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/orders/pretrade-preview"));
    engine->appendParams({{QStringLiteral("orderReqType"), reqType}, {QStringLiteral("orderReqs"), qx::ValueList{params}}});
    engine->appendQuery({{QStringLiteral("account_id"), accountId}});
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchEstimateQuantityOfSecurity(
    const std::shared_ptr<QXSecurity> &security, const qx::Value &limitPrice, const qx::Value &stopPrice,
    quint64 orderType, quint64 action, quint64 delegateType, bool fractionalShare, bool isOddLotOrder,
    const QString &orderId, const QString &timeOfTransaction, TradeMaker maker) {
    const char *selector = "fetchEstimateQuantityOfSecurity:limitPrice:stopPrice:orderType:action:delegateType:"
                           "fractionalShare:isOddLotOrder:orderId:timeOfTransaction:";
    if (!security || QXCodePredicates::isFUTSecType(security->secType())) return invalidTrade(maker, selector);
    qx::ValueMap params;
    put(params, QStringLiteral("sec_type"), security->secType());
    put(params, QStringLiteral("symbol"), security->symbol());
    params.insert(QStringLiteral("action"), action == 0 ? QStringLiteral("BUY") : QStringLiteral("SELL"));
    put(params, QStringLiteral("order_type"), stockOrderTypeString(orderType));
    put(params, QStringLiteral("account_id"), currentAccount());
    put(params, QStringLiteral("trading_session_type"), timeOfTransaction);
    put(params, QStringLiteral("order_id"), orderId);
    if (QXCodePredicates::isOptionSecType(security->secType())) {
        const qx::ValueMap fields = securityFields(*security);
        for (const char *key : {"expiry", "strike", "right"})
            put(params, QString::fromLatin1(key), fields.value(QString::fromLatin1(key)));
    }
    static const QList<quint64> algorithmic = {6, 7, 14, 15, 16, 17};
    const bool limited = orderType == 2 || orderType == 4 || orderType == 9 || orderType == 13 ||
                         (delegateType == 2 && algorithmic.contains(orderType));
    if (limited) params.insert(QStringLiteral("limit_price"), qx::isNullValue(limitPrice) ? qx::Value(0) : limitPrice);
    if (orderType == 3 || orderType == 4)
        params.insert(QStringLiteral("stop_price"), qx::isNullValue(stopPrice) ? qx::Value(0) : stopPrice);
    if (const auto institution = QXServiceProviders::institution()())
        put(params, QStringLiteral("account_id"), institution->accountId);
    if ((orderType == 1 || orderType == 2) && fractionalShare)
        params.insert(QStringLiteral("enable_fractional_share"), true);
    if (isOddLotOrder) params.insert(QStringLiteral("attrs"), QStringLiteral("ODD_LOT"));
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/orders/estimate-quantity"));
    engine->appendParams(params);
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::authritiesCheckWithParams(const qx::ValueList &checks,
                                                                            const QString &accountId, TradeMaker maker) {
    if (checks.isEmpty() || accountId.isEmpty()) return invalidTrade(maker, "authritiesCheckWithParams:accountId:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/authorities/check"));
    engine->appendParams({{QStringLiteral("authorityCheckReqs"), checks}});
    engine->appendQuery({{QStringLiteral("accountId"), accountId}});
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchInquiryWithAccountID(const QString &accountId,
                                                                            const std::shared_ptr<QXSecurity> &security,
                                                                            TradeMaker maker) {
    if (accountId.isEmpty() || !security) return invalidTrade(maker, "fetchInquiryWithAccountID:security:");
    qx::ValueMap params;
    put(params, QStringLiteral("productType"), security->secType());
    params.insert(QStringLiteral("requestSource"), QStringLiteral("AUTO"));
    put(params, QStringLiteral("symbol"), security->symbol());
    if (const auto &stock = security->stockModel()) {
        put(params, QStringLiteral("strike"), stock->strike());
        params.insert(QStringLiteral("expiry"), stock->expiryInterval());
        put(params, QStringLiteral("right"), stock->right());
    }
    params.insert(QStringLiteral("action"), QStringLiteral("ALL"));
    params.insert(QStringLiteral("quantity"), 100);
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodPOST, QXOminibusTradeAPI::userInquiry());
    engine->appendParams(params);
    engine->appendQuery({{QStringLiteral("account_id"), accountId}});
    return engine;
}

// ---- orders --------------------------------------------------------------------------------

namespace {

qx::ValueMap orderListQuery(const QString &accountId, qint64 status, const qx::Value &start, const qx::Value &end) {
    qx::ValueMap query;
    put(query, QStringLiteral("account_id"), accountId);
    put(query, QStringLiteral("order_status_type"), orderStatusText(status));
    put(query, QStringLiteral("since_date"), start);
    put(query, QStringLiteral("to_date"), end);
    query.insert(QStringLiteral("seg_type"), QStringLiteral("ALL"));
    return query;
}

// Order lists: the list as answered (paper or omnibus orders alike, as dictionaries).
void orderModels(const TradePtr &engine) {
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::listOrNull(answer); });
}

} // namespace

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchUserOrdersWithAccountID(const QString &accountId,
                                                                               qint64 orderStatus,
                                                                               const qx::Value &startDate,
                                                                               const qx::Value &endDate, TradeMaker maker) {
    if (accountId.isEmpty()) return invalidTrade(maker, "fetchUserOrdersWithAccountID:orderStatus:startDate:endDate:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/orders"));
    engine->appendQuery(orderListQuery(accountId, orderStatus, startDate, endDate));
    orderModels(engine);
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchAllocationOrdersWithGroupID(
    const QString &groupId, const QString &accountId, qint64 orderStatus, const qx::Value &startDate,
    const qx::Value &endDate, TradeMaker maker) {
    if (groupId.isEmpty() || accountId.isEmpty())
        return invalidTrade(maker, "fetchAllocationOrdersWithGroupID:accountID:orderStatus:startDate:endDate:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/allocation-orders/orders"));
    qx::ValueMap query = orderListQuery(accountId, orderStatus, startDate, endDate);
    query.insert(QStringLiteral("group_id"), groupId);
    engine->appendQuery(query);
    orderModels(engine);
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchMOClientsOrdersWithAccountId(const QString &, qint64 orderStatus,
                                                                                    qint64 limit,
                                                                                    const qx::Value &startDate,
                                                                                    const qx::Value &endDate,
                                                                                    TradeMaker maker) {
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/multi-accounts/orders/recent"));
    qx::ValueMap query;
    put(query, QStringLiteral("order_status_type"), orderStatusText(orderStatus));
    put(query, QStringLiteral("since_date"), startDate);
    put(query, QStringLiteral("to_date"), endDate);
    query.insert(QStringLiteral("limit"), limit);
    engine->appendQuery(query);
    orderModels(engine);
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchOrderDetailWithOrderId(const QString &orderId,
                                                                              const QString &accountId, TradeMaker maker) {
    if (!qx_services::usable(orderId)) return invalidTrade(maker, "fetchOrderDetailWithOrderId:accountId:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/orders/%1").arg(qx_services::segment(orderId)));
    qx::ValueMap query;
    put(query, QStringLiteral("account_id"), accountId);
    query.insert(QStringLiteral("show_charges"), true);
    engine->appendQuery(query);
    return correctEngine(engine, accountId.isEmpty() ? qx::Value() : qx::Value(accountId));
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchOminibusTradeFilledDetails(const QString &orderId, TradeMaker maker) {
    if (!qx_services::usable(orderId)) return invalidTrade(maker, "fetchOminibusTradeFilledDetails:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET,
                          QStringLiteral("/orders/%1/trades").arg(qx_services::segment(orderId)));
    qx::ValueMap query;
    put(query, QStringLiteral("account_id"), currentAccount());
    engine->appendQuery(query);
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchOminibusTradeFilledDetailsWithOrderId(const QString &orderId,
                                                                                             const QString &accountId,
                                                                                             TradeMaker maker) {
    if (!qx_services::usable(orderId) || accountId.isEmpty())
        return invalidTrade(maker, "fetchOminibusTradeFilledDetailsWithOrderId:accountId:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET,
                          QStringLiteral("/orders/%1/trades").arg(qx_services::segment(orderId)));
    engine->appendQuery({{QStringLiteral("account_id"), accountId}});
    return correctEngine(engine, accountId);
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchAssociateOrdersWithOrderId(const QString &orderId,
                                                                                  const QString &accountId,
                                                                                  TradeMaker maker) {
    if (!qx_services::usable(orderId)) return invalidTrade(maker, "fetchAssociateOrdersWithOrderId:accountId:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET,
                          QStringLiteral("/orders/%1/associate").arg(qx_services::segment(orderId)));
    return correctEngine(engine, accountId.isEmpty() ? qx::Value() : qx::Value(accountId));
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchOrderHistoryWithOrderId(const QString &orderId,
                                                                               const QString &accountId, TradeMaker maker) {
    if (!qx_services::usable(orderId) || accountId.isEmpty())
        return invalidTrade(maker, "fetchOrderHistoryWithOrderId:accountId:");
    static const QRegularExpression brace(QStringLiteral("\\{.*?\\}"));
    QString path = QStringLiteral("/orders/{orderId}/histories");
    path.replace(brace, qx_services::segment(orderId));
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, path);
    engine->appendQuery({{QStringLiteral("account_id"), accountId}});
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchAllocationSubOrdersOfSuperOrderIDs(const QStringList &ids,
                                                                                         TradeMaker maker) {
    if (ids.isEmpty()) return invalidTrade(maker, "fetchAllocationSubOrdersOfSuperOrderIDs:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/allocation-orders/detail/batch"));
    engine->appendParams({{QStringLiteral("super_order_ids"), joined(ids)}});
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::listOrNull(answer); });
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchAllocationSubOrdersOfSuperOrder(const QString &superOrderId,
                                                                                      TradeMaker maker) {
    if (superOrderId.isEmpty()) return invalidTrade(maker, "fetchAllocationSubOrdersOfSuperOrder:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/allocation-orders/detail"));
    engine->appendParams({{QStringLiteral("super_order_id"), superOrderId}});
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    return engine;
}

// ---- positions and assets ------------------------------------------------------------------

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchProtfolioPositionWithSegType(const QString &segType,
                                                                                    const QString &accountId,
                                                                                    TradeMaker maker) {
    if (accountId.isEmpty()) return invalidTrade(maker, "fetchProtfolioPositionWithSegType:accountId:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/portfolio/positions"));
    qx::ValueMap params{{QStringLiteral("seg_type"), segType.isEmpty() ? QStringLiteral("SEC") : segType},
                        {QStringLiteral("analyse_pnl"), true},
                        {QStringLiteral("account_id"), accountId}};
    merge(params, positionParams());
    engine->appendParams(params);
    // Always: a failure yields nothing beside the error.
    engine->handler([](const QXURLResponsePtr &, const qx::Value &answer, const std::optional<qx::Error> &error) {
        return error ? qx::Value() : asList(answer);
    });
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchAllModePositionsWithSegType(const QString &segType,
                                                                                   const QString &accountID,
                                                                                   bool isInstitutionGroup,
                                                                                   TradeMaker maker) {
    if (accountID.isEmpty()) return invalidTrade(maker, "fetchAllModePositionsWithSegType:accountID:isInstitutionGroup:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET,
                          isInstitutionGroup ? QXOminibusTradeAPI::allocationPositionsPathWithGroupID(accountID)
                                             : QStringLiteral("/portfolio/positions/allmode"));
    qx::ValueMap params{{QStringLiteral("seg_type"), segType.isEmpty() ? QStringLiteral("SEC") : segType},
                        {QStringLiteral("analyse_pnl"), true}};
    QString currency = QXPreference::shared().displayCurrency();
    if (currency.isEmpty()) currency = QXServiceProviders::displayAssetCurrency()();
    if (!currency.isEmpty()) params.insert(QStringLiteral("base_currency"), currency);
    params.insert(isInstitutionGroup ? QStringLiteral("group_id") : QStringLiteral("account_id"), accountID);
    merge(params, positionParams());
    engine->appendParams(params);
    engine->handler([](const QXURLResponsePtr &, const qx::Value &answer, const std::optional<qx::Error> &error) {
        return error ? qx::Value() : qx_services::mapOrNull(answer);
    });
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchAllocationSubPositionsOfSegment(quint64 segment,
                                                                                       const QString &groupID,
                                                                                       const QStringList &contractIDs,
                                                                                       TradeMaker maker) {
    if (groupID.isEmpty() || contractIDs.isEmpty())
        return invalidTrade(maker, "fetchAllocationSubPositionsOfSegment:groupID:contractIDs:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QXOminibusTradeAPI::allocationSubPositionsWithGroupID(groupID));
    qx::ValueMap params;
    put(params, QStringLiteral("seg_type"), segmentText(segment));
    params.insert(QStringLiteral("contract_ids"), joined(contractIDs));
    merge(params, positionParams());
    engine->appendParams(params);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) -> qx::Value {
        const qx::Value map = qx_services::at(answer, {"positionMemberMap"});
        if (!qx_services::isMap(map)) return {};
        qx::ValueMap kept;
        const qx::ValueMap members = map.toMap();
        for (auto it = members.constBegin(); it != members.constEnd(); ++it) {
            if (qx_services::isList(it.value()) && !it.value().toList().isEmpty()) kept.insert(it.key(), it.value());
        }
        return kept;
    });
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchNearExpirationPositionsWithAccountID(const QString &accountId,
                                                                                            TradeMaker maker) {
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/portfolio/positions/near_expiration"));
    qx::ValueMap params;
    put(params, QStringLiteral("account_id"), accountId);
    engine->appendParams(params);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::listOrNull(answer); });
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchProtfolioAssetsWithAccountId(const QString &accountId,
                                                                                    const QString &currency,
                                                                                    TradeMaker maker) {
    if (accountId.isEmpty()) return invalidTrade(maker, "fetchProtfolioAssetsWithAccountId:currency:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/portfolio/assets"));
    qx::ValueMap params{{QStringLiteral("account_id"), accountId}};
    if (!currency.isEmpty()) params.insert(QStringLiteral("base_currency"), currency);
    merge(params, positionParams());
    engine->appendParams(params);
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchAllocationGroupAssetWith(const QString &groupId,
                                                                                const QString &segType,
                                                                                const QString &currency, TradeMaker maker) {
    if (groupId.isEmpty()) return invalidTrade(maker, "fetchAllocationGroupAssetWith:segType:currency:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET,
                          QStringLiteral("/portfolio/allocation-groups/%1/aggregate-assets").arg(qx_services::segment(groupId)));
    qx::ValueMap query{{QStringLiteral("group_id"), groupId}};
    if (!segType.isEmpty()) query.insert(QStringLiteral("seg_type"), segType);
    if (!currency.isEmpty()) query.insert(QStringLiteral("base_currency"), currency);
    merge(query, positionParams());
    engine->appendQuery(query);
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchAllocationGroupAssetsWith(const QStringList &groupIds,
                                                                                 const QString &currency, TradeMaker maker) {
    if (groupIds.isEmpty()) return invalidTrade(maker, "fetchAllocationGroupAssetsWith:currency:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/portfolio/allocation-groups/list-aggregate-assets"));
    qx::ValueMap query{{QStringLiteral("group_ids"), joined(groupIds)}};
    if (!currency.isEmpty()) query.insert(QStringLiteral("base_currency"), currency);
    merge(query, positionParams());
    engine->appendQuery(query);
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchAllocationAccountAssetsWith(const QStringList &accountIds,
                                                                                   const QString &currency,
                                                                                   const qx::Value &relationType,
                                                                                   TradeMaker maker) {
    if (accountIds.isEmpty()) return invalidTrade(maker, "fetchAllocationAccountAssetsWith:currency:subAccountRelationType:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/portfolio/allocation-groups/list-assets"));
    qx::ValueMap query{{QStringLiteral("account_ids"), joined(accountIds)}, {QStringLiteral("consolidated"), true}};
    if (!currency.isEmpty()) query.insert(QStringLiteral("base_currency"), currency);
    put(query, QStringLiteral("subAccountRelationType"), relationType);
    merge(query, positionParams());
    engine->appendQuery(query);
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchTrContraAssetsWithCurrency(const QString &currency,
                                                                                  const QString &accountID, TradeMaker maker) {
    if (currency.isEmpty() || accountID.isEmpty()) return invalidTrade(maker, "fetchTrContraAssetsWithCurrency:accountID:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/portfolio/credit/contra/tr/summary"));
    engine->appendParams({{QStringLiteral("currency"), currency}});
    engine->appendQuery({{QStringLiteral("account_id"), accountID}});
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchContraAssetsWithCurrency(const QString &currency,
                                                                                const QString &accountID, TradeMaker maker) {
    if (currency.isEmpty() || accountID.isEmpty()) return invalidTrade(maker, "fetchContraAssetsWithCurrency:accountID:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/portfolio/credit/contra"));
    engine->appendParams({{QStringLiteral("base_currency"), currency}});
    engine->appendQuery({{QStringLiteral("account_id"), accountID}});
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchPreviewExpiryAssetsWithPortfolioId(const QString &portfolioId,
                                                                                          const QString &baseCurrency,
                                                                                          const QString &assetQuoteType,
                                                                                          TradeMaker maker) {
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/portfolio/preview-expiry-assets"));
    qx::ValueMap query;
    put(query, QStringLiteral("portfolio_id"), portfolioId);
    put(query, QStringLiteral("base_currency"), baseCurrency);
    put(query, QStringLiteral("asset_quote_type"), assetQuoteType);
    put(query, QStringLiteral("account_id"), currentAccount());
    engine->appendQuery(query);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchWithdrawableCashOfCurrency(const QString &currency, TradeMaker maker) {
    if (currency.isEmpty()) return invalidTrade(maker, "fetchWithdrawableCashOfCurrency:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/funding/withdrawable"));
    engine->appendParams({{QStringLiteral("currency"), currency}});
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchAccountAbility(TradeMaker maker) {
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/account_ability"));
    qx::ValueMap params;
    put(params, QStringLiteral("account_id"), currentAccount());
    engine->appendParams(params);
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchViolationsGFVStateWithAccountID(const QString &accountId,
                                                                                       TradeMaker maker) {
    if (accountId.isEmpty()) return invalidTrade(maker, "fetchViolationsGFVStateWithAccountID:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/violations/gfv"));
    engine->appendParams({{QStringLiteral("account_id"), accountId}});
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchRepaymentConditionWithCurrency(const QString &currency,
                                                                                      const QString &segment,
                                                                                      const QString &accountID,
                                                                                      const QString &costAlgorithm,
                                                                                      TradeMaker maker) {
    if (currency.isEmpty() || segment.isEmpty() || accountID.isEmpty() || costAlgorithm.isEmpty())
        return invalidTrade(maker, "fetchRepaymentConditionWithCurrency:segment:accountID:costAlgorithm:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/orders/forex/check_repay"));
    engine->setRequestSerializerType(QXSerializerType::http);
    engine->appendHeader(QXRequestHeader::tradeHeaderWithExtra(
        QXHTTPHeaderMap{{QStringLiteral("Content-Type"), QStringLiteral("application/x-www-form-urlencoded")}}));
    engine->appendParams({{QStringLiteral("repay_loan_currency"), currency}, {QStringLiteral("seg_type"), segment}});
    engine->appendQuery({{QStringLiteral("account_id"), accountID}, {QStringLiteral("position_cost_type"), costAlgorithm}});
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchRepaymentCurrencyWithSegment(const QString &segment,
                                                                                    const QString &accountID,
                                                                                    TradeMaker maker) {
    if (segment.isEmpty() || accountID.isEmpty()) return invalidTrade(maker, "fetchRepaymentCurrencyWithSegment:accountID:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/orders/forex/currencies"));
    engine->appendQuery({{QStringLiteral("seg_type"), segment}, {QStringLiteral("account_id"), accountID}});
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::listOrNull(answer); });
    return engine;
}

// ---- contracts, trade markings, listings ---------------------------------------------------

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchContractInfoWithSecurity(const std::shared_ptr<QXSecurity> &security,
                                                                                const QString &accountID, TradeMaker maker) {
    if (!security || accountID.isEmpty()) return invalidTrade(maker, "fetchContractInfoWithSecurity:accountID:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/contracts"));
    qx::ValueMap params = securityFields(*security);
    params.insert(QStringLiteral("account_id"), accountID);
    engine->appendParams(params);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchContractInfoWithSecurities(
    const QList<std::shared_ptr<QXSecurity>> &securities, const QString &accountID, bool isInstitutionGroup,
    TradeMaker maker) {
    const char *selector = "fetchContractInfoWithSecurities:accountID:isInstitutionGroup:";
    if (securities.isEmpty() || accountID.isEmpty()) return invalidTrade(maker, selector);
    // Each security's own trade form: "symbol" (with the option terms of options and warrants),
    // or for a combination its legs under "contracts" with "combo_type".
    qx::ValueList contracts;
    for (const auto &security : securities) {
        if (!security) return invalidTrade(maker, selector);
        contracts.append(security->tradeParams());
    }
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodPOST,
                          isInstitutionGroup ? QStringLiteral("/contracts/batch-query/allocation")
                                             : QStringLiteral("/contracts/batch-query"));
    engine->appendParams({{QStringLiteral("contracts"), contracts}});
    QString account = accountID;
    if (isInstitutionGroup) {
        const auto institution = QXServiceProviders::institution()();
        account = institution ? institution->masterAccountId : QString();
    }
    qx::ValueMap query;
    put(query, QStringLiteral("account_id"), account);
    engine->appendQuery(query);
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchTradingMarketWithAccountID(
    const QString &accountID, const std::shared_ptr<QXSecurity> &security, qint64 period, const qx::Value &since,
    const qx::Value &to, TradeMaker maker) {
    const QString periodName = periodText(period);
    if (periodName.isNull() || !security) return invalidTrade(maker, "fetchTradingMarketWithAccountID:security:period:since:to:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/trade_markings/%1").arg(periodName));
    qx::ValueMap params = securityFields(*security);
    params.insert(QStringLiteral("group_by"), periodName);
    put(params, QStringLiteral("since"), since);
    put(params, QStringLiteral("to"), to);
    QString account = accountID;
    if (const auto institution = QXServiceProviders::institution()()) account = institution->accountId;
    put(params, QStringLiteral("account_id"), account);
    engine->appendParams(params);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) -> qx::Value {
        if (!qx_services::isList(answer)) return {};
        qx::ValueList items = answer.toList();
        std::stable_sort(items.begin(), items.end(), [](const qx::Value &a, const qx::Value &b) {
            return qx_services::at(a, {"timestamp"}).toDouble() < qx_services::at(b, {"timestamp"}).toDouble();
        });
        return items;
    });
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchTradingPointsWithRequests(const qx::ValueList &requests,
                                                                                 const QString &accountID, TradeMaker maker) {
    if (requests.isEmpty() || accountID.isEmpty()) return invalidTrade(maker, "fetchTradingPointsWithRequests:accountID:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/trade_markings/batch-query"));
    engine->appendParams({{QStringLiteral("requests"), requests}});
    engine->appendQuery({{QStringLiteral("account_id"), accountID}});
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) {
        return qx_services::isMap(answer) ? answer : qx::Value(qx::ValueList());
    });
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchIPODetailWith(const QString &symbol, TradeMaker maker) {
    if (symbol.isEmpty()) return invalidTrade(maker, "fetchIPODetailWith:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/ipos/ipo"));
    engine->appendParams({{QStringLiteral("symbol"), symbol}});
    return engine;
}

// ---- institution accounts and allocation orders --------------------------------------------

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchAccountsScopesWithUserId(const QString &userId,
                                                                               const QString &permission, qint64 start,
                                                                               qint64 limit, TradeMaker maker) {
    if (limit <= 0) return invalidTrade(maker, "fetchAccountsScopesWithUserId:permission:start:limit:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/accounts/scopes/user-permission"));
    qx::ValueMap params;
    put(params, QStringLiteral("user_id"), userId);
    params.insert(QStringLiteral("permission"), permission.isEmpty() ? QStringLiteral("trade:view") : permission);
    params.insert(QStringLiteral("start"), start);
    params.insert(QStringLiteral("limit"), limit);
    engine->appendParams(params);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    return engine;
}

namespace {

constexpr qint64 kInstitutionPageSize = 50;

qx::ValueList institutionItems(const qx::Value &page) {
    const qx::Value items = qx_services::at(page, {"items"});
    return qx_services::isList(items) ? items.toList() : qx::ValueList();
}

// Pages `page`..`pageCount` one after another, each appended to `collected`; then the whole list.
qx::Signal<qx::Value> institutionPagesFrom(const QString &userId, const QString &permission, qint64 page,
                                           qint64 pageCount, const qx::ValueList &collected) {
    if (page > pageCount) return qx::Signal<qx::Value>::just(qx::Value(collected));
    const auto engine = QXOminibusTradeEngine::fetchAccountsScopesWithUserId(
        userId, permission, kInstitutionPageSize * (page - 1), kInstitutionPageSize);
    return engine->signal().flatMap([=](const qx::Value &answer) {
        qx::ValueList all = collected;
        all.append(institutionItems(answer));
        return institutionPagesFrom(userId, permission, page + 1, pageCount, all);
    });
}

} // namespace

qx::Signal<qx::Value> QXOminibusTradeEngine::fetchAllInstitutionAccountsWithUserId(const QString &userId,
                                                                                 const QString &permission) {
    const auto first = fetchAccountsScopesWithUserId(userId, permission, 0, kInstitutionPageSize);
    return first->signal().flatMap([=](const qx::Value &answer) {
        const qint64 pageCount = qx_services::at(answer, {"pageCount"}).toLongLong();
        if (pageCount < 2) return qx::Signal<qx::Value>::just(qx::Value(institutionItems(answer)));
        return institutionPagesFrom(userId, permission, 2, pageCount, institutionItems(answer));
    });
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::getOrderAllocDetailWithParams(const qx::ValueMap &params,
                                                                                TradeMaker maker) {
    if (params.isEmpty()) return invalidTrade(maker, "getOrderAllocDetailWithParams:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/allocation-orders/preview"));
    qx::ValueMap sent = params;
    if (const auto institution = QXServiceProviders::institution()())
        put(sent, QStringLiteral("group_id"), institution->accountId);
    sent.insert(QStringLiteral("order_req_type"), QStringLiteral("PLACE"));
    engine->appendParams(sent);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::listOrNull(answer); });
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::preTradePreviewWithParams(const qx::ValueMap &params, TradeMaker maker) {
    if (params.isEmpty()) return invalidTrade(maker, "preTradePreviewWithParams:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/allocation-orders/pretrade-preview"));
    engine->appendParams(params);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::listOrNull(answer); });
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::placeAllocationOrdersWithParams(const qx::ValueMap &params,
                                                                                  TradeMaker maker) {
    if (params.isEmpty()) return invalidTrade(maker, "placeAllocationOrdersWithParams:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/allocation-orders/place"));
    engine->appendParams(params);
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::modifyAllocationOrdersWithParams(const qx::ValueMap &params,
                                                                                   TradeMaker maker) {
    // Without an id the path would be "/allocation-orders//modify": refuse instead.
    const QString id = QXURLEncoding::parameterText(params.value(QStringLiteral("id")));
    if (params.isEmpty() || !qx_services::usable(id)) return invalidTrade(maker, "modifyAllocationOrdersWithParams:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodPOST,
                                    QStringLiteral("/allocation-orders/%1/modify").arg(qx_services::segment(id)));
    engine->appendParams(params);
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::cancelAllocationOrdersWithId(const QString &superOrderId,
                                                                               TradeMaker maker) {
    if (!qx_services::usable(superOrderId)) return invalidTrade(maker, "cancelAllocationOrdersWithId:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/allocation-orders/cancel"));
    engine->appendQuery({{QStringLiteral("super_order_id"), superOrderId}});
    return engine;
}

// ---- trade summaries and exports -----------------------------------------------------------

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchTradeSummariesWithParams(const qx::ValueList &contracts,
                                                                                const QString &ID, bool isGroup,
                                                                                TradeMaker maker) {
    if (contracts.isEmpty() || ID.isEmpty()) return invalidTrade(maker, "fetchTradeSummariesWithParams:ID:isGroup:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodPOST,
                                    isGroup ? QStringLiteral("/allocation-trades/%1/today-summary").arg(qx_services::segment(ID))
                                            : QStringLiteral("/trades/today-summary"));
    engine->appendParams({{QStringLiteral("contracts"), contracts}});
    if (!isGroup) engine->appendQuery({{QStringLiteral("account_id"), ID}});
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) {
        return qx_services::listOrNull(qx_services::at(answer, {"todaySummaryData"}));
    });
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::quertyTradeSummaryWithParams(const qx::ValueMap &params,
                                                                               const QString &accountID, TradeMaker maker) {
    if (params.isEmpty()) return invalidTrade(maker, "quertyTradeSummaryWithParams:accountID:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/trades/summary/query"));
    qx::ValueMap query;
    put(query, QStringLiteral("account_id"), accountID);
    merge(query, params);
    engine->appendQuery(query);
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::analyticsTradesFeeDeatilsWithParams(const qx::ValueMap &params,
                                                                                      const QString &accountID,
                                                                                      TradeMaker maker) {
    if (params.isEmpty()) return invalidTrade(maker, "analyticsTradesFeeDeatilsWithParams:accountID:");
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/analytics/trades/fee_details"));
    qx::ValueMap sent;
    put(sent, QStringLiteral("account_id"), accountID);
    merge(sent, params);
    engine->appendParams(sent);
    return engine;
}

namespace {

// The ready request of an export: URL = base + path + "?" + the signature query (names and
// values encoded, so no value can add or cut parameters), the class's headers, 60 s time-out.
std::optional<QXURLRequest> exportRequest(const TradePtr &engine, const QByteArray &body) {
    const std::optional<QUrl> located = QXHTTPSessionManager::requestURLOfEngine(*engine, engine->baseURLString());
    if (!located) return std::nullopt;
    QByteArray encoded = located->toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment);
    const QString query = engine->getSignatureQuery();
    if (!query.isEmpty()) encoded += '?' + query.toLatin1();
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    QXURLRequest request(url, engine->HTTPMethodString().toLatin1());
    request.setTimeoutInterval(60000);
    if (const std::optional<QXHTTPHeaderMap> fields = engine->header())
        for (auto it = fields->constBegin(); it != fields->constEnd(); ++it)
            request.setValueForHTTPHeaderField(it.value().toUtf8(), it.key().toUtf8());
    request.setHTTPBody(body);
    return request;
}

} // namespace

std::optional<QXURLRequest> QXOminibusTradeEngine::requestForExportTradeSummaryWithParams(const qx::ValueMap &params,
                                                                                         const QString &accountID,
                                                                                         TradeMaker maker) {
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/trades/summary/export"));
    qx::ValueMap query;
    put(query, QStringLiteral("account_id"), accountID);
    engine->appendQuery(query);
    return exportRequest(engine, qx::toJson(qx::Value(params), qx::JsonFormat::Pretty));
}

std::optional<QXURLRequest> QXOminibusTradeEngine::requestForAnalyticsTradesFeeDeatilsExportWithParams(
    const qx::ValueMap &params, const QString &accountID, TradeMaker maker) {
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/analytics/trades/fee_details/export"));
    qx::ValueMap sent;
    put(sent, QStringLiteral("account_id"), accountID);
    merge(sent, params);
    engine->appendParams(sent);
    return exportRequest(engine, qx::toJson(qx::Value(qx::ValueMap()), qx::JsonFormat::Pretty));
}

// ---- contra trading ------------------------------------------------------------------------

namespace {

TradePtr contraQuery(TradeMaker maker, const QString &path, const qx::ValueMap &params) {
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, path);
    engine->appendParams(params);
    return engine;
}

} // namespace

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchOutstandContractWithParam(const qx::ValueMap &params,
                                                                                 TradeMaker maker) {
    TradePtr engine = contraQuery(maker, QStringLiteral("/analytics/contra/outstanding"), params);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::listOrNull(answer); });
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchSettledContractWithParam(const qx::ValueMap &params,
                                                                                TradeMaker maker) {
    TradePtr engine = contraQuery(maker, QStringLiteral("/analytics/contra/settled"), params);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchCdpOrdersListWithParam(const qx::ValueMap &params,
                                                                              TradeMaker maker) {
    TradePtr engine = contraQuery(maker, QStringLiteral("orders/cdp"), params);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::listOrNull(answer); });
    return engine;
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchContractDetailWithParam(const qx::ValueMap &params,
                                                                               TradeMaker maker) {
    TradePtr engine = contraQuery(maker, QStringLiteral("/analytics/contra/records"), params);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    return engine;
}

// ---- option exercise -----------------------------------------------------------------------

namespace {

// A list of the exercise service: the dictionary in the query, the answer's "items".
TradePtr exerciseList(TradeMaker maker, const char *selector, const QString &path, const qx::ValueMap &params) {
    if (params.isEmpty()) return invalidTrade(maker, selector);
    TradePtr engine = tradeEndpoint(maker, QXRequestHTTPMethodGET, path);
    engine->appendQuery(params);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) {
        return qx_services::listOrNull(qx_services::at(answer, {"items"}));
    });
    return engine;
}

// A request of the exercise service: the dictionary as params, the current account in the query.
TradePtr exerciseCall(TradeMaker maker, const char *selector, QXRequestHTTPMethod method, const QString &path,
                      const qx::ValueMap &params) {
    if (params.isEmpty()) return invalidTrade(maker, selector);
    TradePtr engine = tradeEndpoint(maker, method, path);
    engine->appendParams(params);
    qx::ValueMap query;
    put(query, QStringLiteral("account_id"), currentAccount());
    engine->appendQuery(query);
    return engine;
}

} // namespace

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchOptionExercisePositionListWithParams(const qx::ValueMap &params,
                                                                                            TradeMaker maker) {
    return exerciseList(maker, "fetchOptionExercisePositionListWithParams:",
                        QStringLiteral("/user/clearing/options/advance/position"), params);
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchOptionExerciseOrderListWithParams(const qx::ValueMap &params,
                                                                                         TradeMaker maker) {
    return exerciseList(maker, "fetchOptionExerciseOrderListWithParams:",
                        QStringLiteral("user/clearing/options/advance/page"), params);
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::cancelOptionExerciseOrderWithParams(const qx::ValueMap &params,
                                                                                      TradeMaker maker) {
    return exerciseCall(maker, "cancelOptionExerciseOrderWithParams:", QXRequestHTTPMethodPOST,
                        QStringLiteral("user/clearing/options/advance/cancel"), params);
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::addOptionExerciseOrderWithParams(const qx::ValueMap &params,
                                                                                   TradeMaker maker) {
    return exerciseCall(maker, "addOptionExerciseOrderWithParams:", QXRequestHTTPMethodPOST,
                        QStringLiteral("user/clearing/options/advance/add"), params);
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchStckChangesOptionExerciseOrderWithParams(const qx::ValueMap &params,
                                                                                                TradeMaker maker) {
    return exerciseCall(maker, "fetchStckChangesOptionExerciseOrderWithParams:", QXRequestHTTPMethodPOST,
                        QStringLiteral("user/clearing/options/advance/stkChanges"), params);
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchOptionExerciseRatesWithParams(const qx::ValueMap &params,
                                                                                     TradeMaker maker) {
    return exerciseCall(maker, "fetchOptionExerciseRatesWithParams:", QXRequestHTTPMethodGET,
                        QStringLiteral("user/clearing/options/advance/rates"), params);
}

QXOminibusTradeEngine::Ptr QXOminibusTradeEngine::fetchOptionExerciseMaxLossWithParams(const qx::ValueMap &params,
                                                                                       TradeMaker maker) {
    return exerciseCall(maker, "fetchOptionExerciseMaxLossWithParams:", QXRequestHTTPMethodGET,
                        QStringLiteral("user/clearing/options/advance/maxLoss"), params);
}

// ---- paths ---------------------------------------------------------------------------------

QString QXOminibusTradeAPI::allocationPositionsPathWithGroupID(const QString &groupId) {
    return QStringLiteral("/portfolio/allocation-groups/%1/aggregate-positions").arg(qx_services::segment(groupId));
}

QString QXOminibusTradeAPI::allocationSubPositionsWithGroupID(const QString &groupId) {
    return QStringLiteral("/portfolio/allocation-groups/%1/aggregate-member-position").arg(qx_services::segment(groupId));
}
