#include "core/models/QXOptDeepAskBidResponse.h"

void QXOptDeepAskData::mapFields(JSONObject::Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    JSONObject::mapField(m_ask, mapper[QStringLiteral("ask")]);
    JSONObject::mapField(m_bid, mapper[QStringLiteral("bid")]);
    JSONObject::mapField(m_timestamp, mapper[QStringLiteral("timestamp")]);
}

QX_MODEL_MAP_FIELDS_IMPL(QXOptDeepAskBidResponse, QXAskBidBaseResponse, QX_OPT_DEEP_ASK_BID_FIELDS)

void QXOptDeepAskBidResponse::compileAskBid() {
    if (const auto &d = data()) {
        setAsk(d->ask());
        setBid(d->bid());
    }
    QXAskBidBaseResponse::compileAskBid();
}
