#include "net/services/QXOptionDepthEngine.h"

#include "net/services/QXServiceEngineKit.h"

namespace {

// The parameters as sent: every given key kept, the right in upper case.
qx::ValueMap optionDepthParams(const qx::ValueMap &params) {
    qx::ValueMap sent = params;
    const auto right = sent.find(QStringLiteral("right"));
    if (right != sent.end() && right->typeId() == QMetaType::QString) *right = right->toString().toUpper();
    return sent;
}

template <class E, class Maker>
std::shared_ptr<E> optionDepthEndpoint(Maker maker, const char *selector, const QString &market,
                                       const QString &base, const qx::ValueMap &params) {
    const QString symbol = params.value(QStringLiteral("symbol")).toString();
    if (params.value(QStringLiteral("market")).toString() != market || !qx_services::usable(symbol))
        return qx_services::invalid<E>(maker, selector);
    auto engine = qx_services::endpoint<E>(maker, QXRequestHTTPMethodGET,
                                           base + QLatin1Char('/') + qx_services::segment(symbol));
    engine->appendParams(optionDepthParams(params));
    engine->successed(
        [](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    return engine;
}

} // namespace

QXOptionDepthEngine::Ptr QXOptionDepthEngine::fetchDepthWithParams(const qx::ValueMap &params, Maker maker) {
    return optionDepthEndpoint<QXOptionDepthEngine>(maker, "fetchDepthWithParams:", QStringLiteral("US"),
                                                    QStringLiteral("/option/depth"), params);
}

QXOptionEngine::Ptr QXOptionEngine::fetchOptionDeepAskBidPricesWithBridgeParam(const qx::ValueMap &params,
                                                                               Maker maker) {
    return optionDepthEndpoint<QXOptionEngine>(
        maker, "fetchOptionDeepAskBidPricesWithBridgeParam:", QStringLiteral("HK"),
        QStringLiteral("/hkoption/depth"), params);
}
