// The best bid and ask of one security as a one-level book: the price, size, participant code
// and (bonds) yield of each side, taken from the security's quote record.
#pragma once

#include "core/models/QXAskBidBaseResponse.h"

class QXCommonAskBidResponse : public QXAskBidBaseResponse {
public:
    using QXAskBidBaseResponse::QXAskBidBaseResponse;
#define QX_COMMON_ASK_BID_FIELDS(X)                                                                          \
    X(QXOptionalDecimal, askPrice, setAskPrice)                                                              \
    X(QXOptionalDecimal, askSize, setAskSize)                                                                \
    X(QXOptionalDecimal, bidPrice, setBidPrice)                                                              \
    X(QXOptionalDecimal, bidSize, setBidSize)                                                                \
    X(QString, askPartCode, setAskPartCode)                                                                  \
    X(QString, bidPartCode, setBidPartCode)                                                                  \
    X(QXOptionalDecimal, askYield, setAskYield)                                                              \
    X(QXOptionalDecimal, bidYield, setBidYield)
    QX_COMMON_ASK_BID_FIELDS(QX_MODEL_PROPERTY)

    // Each side becomes one level of its fields, then the common step.
    void compileAskBid() override;
    // {"ask": [{"volume", "price"}...], "bid": [...], "latestPrice", "preClose", "midPrice"}.
    std::optional<QVariantMap> dataForWeb() const override;
    void mapFields(JSONObject::Mapper &mapper) override;
};
