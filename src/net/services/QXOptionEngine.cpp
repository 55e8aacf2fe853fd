#include "net/services/QXOptionEngine.h"

#include "net/http/QXAPIManager.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"
#include "core/security/QXSecurity.h"
#include "core/utilities/QXCodePredicates.h"

namespace {

using OptionPtr = QXOptionEngine::Ptr;
using OptionMaker = QXOptionEngine::Maker;

OptionPtr optionEndpoint(OptionMaker maker, const QString &path) {
    OptionPtr engine = qx_services::endpoint<QXOptionEngine>(maker, QXRequestHTTPMethodPOST, path);
    engine->appendMetrics(true);
    return engine;
}

// Every item a dictionary with a usable "symbol".
bool optionItemsUsable(const qx::ValueList &items) {
    if (items.isEmpty()) return false;
    for (const qx::Value &item : items) {
        if (!qx_services::isMap(item)) return false;
        if (!qx_services::usable(item.toMap().value(QStringLiteral("symbol")).toString())) return false;
    }
    return true;
}

// The whole answer when it is a dictionary.
void optionWholeAnswer(const OptionPtr &engine) {
    engine->successed(
        [](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
}

OptionPtr optionDetails(OptionMaker maker, const QString &path, const qx::ValueList &items,
                        const std::optional<QString> &hashKey) {
    OptionPtr engine = optionEndpoint(maker, path);
    // No key travels as the empty text.
    QString key = hashKey.value_or(QString());
    if (key.isNull()) key = QStringLiteral("");
    engine->appendParams({{QStringLiteral("items"), QVariant(items)},
                          {QStringLiteral("h"), key},
                          {QStringLiteral("withUnderlyingQuote"), true},
                          {QStringLiteral("addInterestTarget"), true}});
    optionWholeAnswer(engine);
    return engine;
}

} // namespace

QString QXOptionEngine::baseURLString() const {
    return QXAPIManager::shared().stockBase();
}

std::optional<QXHTTPHeaderMap> QXOptionEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

const QXInspectorProxy *QXOptionEngine::defaultInspectorProxy() const {
    return &QXStockEngineInspectorProxy::shared();
}

QXOptionEngine::Ptr QXOptionEngine::fetchGlobalOptionDetailsWithOPTItemsHashKey(
    const qx::ValueList &items, const std::optional<QString> &hashKey, Maker maker) {
    if (!optionItemsUsable(items))
        return qx_services::invalid<QXOptionEngine>(maker, "fetchGlobalOptionDetailsWithOPTItems:hashKey:");
    return optionDetails(maker, QStringLiteral("/option/details"), items, hashKey);
}

QXOptionEngine::Ptr QXOptionEngine::fetchGlobalOptionDetailByMarketOptItemsHashKey(
    const QString &market, const qx::ValueList &items, const std::optional<QString> &hashKey, Maker maker) {
    const char *selector = "fetchGlobalOptionDetailByMarket:optItems:hashKey:";
    if (!optionItemsUsable(items)) return qx_services::invalid<QXOptionEngine>(maker, selector);
    if (market == u"US") return optionDetails(maker, QStringLiteral("/option/details"), items, hashKey);
    if (market == u"HK") return optionDetails(maker, QStringLiteral("/hkoption/details"), items, hashKey);
    return qx_services::invalid<QXOptionEngine>(maker, selector);
}

QXOptionEngine::Ptr QXOptionEngine::fetchMlegOptionDetailsWithMarket(const qx::ValueList &items,
                                                                     const QString &market, Maker maker) {
    bool usable = !items.isEmpty();
    for (const qx::Value &item : items)
        usable = usable && qx_services::isMap(item);
    if (!usable) return qx_services::invalid<QXOptionEngine>(maker, "fetchMlegOptionDetailsWith:market:");
    OptionPtr engine = optionEndpoint(maker, market == u"US" ? QStringLiteral("/option/complex/detail")
                                                             : QStringLiteral("/hkoption/complex/detail"));
    engine->appendParams({{QStringLiteral("items"), QVariant(items)}});
    optionWholeAnswer(engine);
    return engine;
}

QXOptionEngine::Ptr QXOptionEngine::fetchOptionTradeTickWithSecurityBeginIndexEndIndexLimit(
    const std::shared_ptr<QXSecurity> &security, qint64 beginIndex, qint64 endIndex, qint64 limit, Maker maker) {
    const char *selector = "fetchOptionTradeTickWithSecurity:beginIndex:endIndex:limit:";
    if (!security || !qx_services::usable(security->symbol()) || !qx_services::usable(security->expiry()) ||
        !qx_services::usable(security->strike()) || !qx_services::usable(security->right()))
        return qx_services::invalid<QXOptionEngine>(maker, selector);
    const QString path = QXCodePredicates::isHKMarketType(security->market()) ? QStringLiteral("/hkoption/trade_tick")
                                                                              : QStringLiteral("/option/trade_tick");
    OptionPtr engine = qx_services::endpoint<QXOptionEngine>(maker, QXRequestHTTPMethodGET, path);
    engine->appendParams({{QStringLiteral("symbol"), security->symbol()},
                          {QStringLiteral("expiry"), security->expiry()},
                          {QStringLiteral("strike"), security->strike()},
                          {QStringLiteral("right"), security->right()},
                          {QStringLiteral("beginIndex"), beginIndex},
                          {QStringLiteral("endIndex"), endIndex},
                          {QStringLiteral("limit"), limit}});
    return engine;
}
