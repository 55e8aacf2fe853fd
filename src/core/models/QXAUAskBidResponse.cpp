#include "core/models/QXAUAskBidResponse.h"

void QXDepthData::mapFields(JSONObject::Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    JSONObject::mapField(m_ask, mapper[QStringLiteral("ask")]);
    JSONObject::mapField(m_bid, mapper[QStringLiteral("bid")]);
}

QX_MODEL_MAP_FIELDS_IMPL(QXAUAskBidResponse, QXAskBidBaseResponse, QX_AU_ASK_BID_FIELDS)

void QXAUAskBidResponse::compileAskBid() {
    if (const auto &depth = askBidDepth()) {
        setAsk(depth->ask());
        setBid(depth->bid());
    }
    QXAskBidBaseResponse::compileAskBid();
}

std::optional<QVariantMap> QXAUAskBidResponse::dataForWeb() const {
    const std::optional<QVariantMap> &original = cachedOriginalKeyValues();
    if (!original) return std::nullopt;
    QVariantMap web = *original;
    const QVariantMap depth = web.value(QStringLiteral("askBidDepth")).toMap();
    web.insert(QStringLiteral("ask"), depth.value(QStringLiteral("ask")));
    web.insert(QStringLiteral("bid"), depth.value(QStringLiteral("bid")));
    return web;
}
