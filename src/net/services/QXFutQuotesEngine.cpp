#include "net/services/QXFutQuotesEngine.h"

#include "net/http/QXAPIManager.h"
#include "net/http/QXBusinessName.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"

namespace {

bool futQuotesCodesUsable(const QStringList &codes) {
    if (codes.isEmpty()) return false;
    for (const QString &code : codes) {
        if (!qx_services::usable(code)) return false;
    }
    return true;
}

QXFutQuotesEngine::Ptr futQuotesPriceEngine(QXFutQuotesEngine::Maker maker, const QString &path,
                                            const QStringList &codes) {
    auto engine = qx_services::endpoint<QXFutQuotesEngine>(maker, QXRequestHTTPMethodPOST, path);
    qx::ValueList list;
    for (const QString &code : codes)
        list.append(code);
    engine->appendParams(qx::ValueMap{{QStringLiteral("contractCodeList"), list}});
    return engine;
}

} // namespace

QString QXFutQuotesEngine::businessName() const {
    return QXBusinessNameRawValue(QXBusinessName::futQuote);
}

QString QXFutQuotesEngine::baseURLString() const {
    return QXAPIManager::shared().futQuotesBase();
}

std::optional<QXHTTPHeaderMap> QXFutQuotesEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

const QXInspectorProxy *QXFutQuotesEngine::defaultInspectorProxy() const {
    return &QXFuturesEngineInspectorProxy::shared();
}

std::optional<quint64> QXFutQuotesEngine::timeFromAnswer(const qx::Value &payload) {
    if (payload.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariant time = payload.toMap().value(QStringLiteral("time"));
    bool ok = false;
    const double ms =
        time.typeId() == QMetaType::QString ? time.toString().toDouble(&ok) : time.toDouble(&ok);
    if (!ok || !(ms >= 0)) return std::nullopt;
    return quint64(ms);
}

QXFutQuotesEngine::Ptr QXFutQuotesEngine::fetchSystemTime(Maker maker) {
    auto engine =
        qx_services::endpoint<QXFutQuotesEngine>(maker, QXRequestHTTPMethodGET, QStringLiteral("/time"));
    engine->setDebugLogDescriptionEnable(false);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &payload) -> qx::Value {
        const std::optional<quint64> ms = timeFromAnswer(payload);
        return ms ? qx::Value(*ms) : qx::Value();
    });
    return engine;
}

QXFutQuotesEngine::Ptr QXFutQuotesEngine::fetchMarketPriceWithContractCodes(const QStringList &contractCodes,
                                                                            Maker maker) {
    if (!futQuotesCodesUsable(contractCodes))
        return qx_services::invalid<QXFutQuotesEngine>(maker, "fetchMarketPriceWithContractCodes:");
    return futQuotesPriceEngine(maker, QStringLiteral("/fut/marketprice"), contractCodes);
}

QXFutQuotesEngine::Ptr
QXFutQuotesEngine::fetchMarketBriefPriceWithContractCodes(const QStringList &contractCodes, Maker maker) {
    if (!futQuotesCodesUsable(contractCodes))
        return qx_services::invalid<QXFutQuotesEngine>(maker, "fetchMarketBriefPriceWithContractCodes:");
    return futQuotesPriceEngine(maker, QStringLiteral("/fut/marketpricebrief"), contractCodes);
}

QXFutQuotesEngine::Ptr QXFutQuotesEngine::fetchTickDataWithContractCodeTidCountPageDirection(
    const QString &contractCode, qint64 tid, qint64 count, qint64 pageDirection, Maker maker) {
    if (!qx_services::usable(contractCode) || count <= 0 || (pageDirection != 1 && pageDirection != -1))
        return qx_services::invalid<QXFutQuotesEngine>(maker, "fetchTickDataWithContractCode:tid:count:pageDirection:");
    auto engine = qx_services::endpoint<QXFutQuotesEngine>(
        maker, QXRequestHTTPMethodGET, QStringLiteral("/fut/tick/") + qx_services::segment(contractCode));
    engine->appendParams(qx::ValueMap{{QStringLiteral("tid"), tid},
                                      {QStringLiteral("count"), count},
                                      {QStringLiteral("pageDirection"), pageDirection}});
    return engine;
}
