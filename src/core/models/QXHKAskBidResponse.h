// The Hong Kong order book: the answer code, the server time and the ask and bid levels (each
// with "price", "volume" and "count"), ten levels a side. It keeps the dictionary it was built
// from, which embedded pages get unchanged.
#pragma once

#include "core/models/QXAskBidBaseResponse.h"

class QXHKAskBidResponse : public QXAskBidBaseResponse {
public:
    using QXAskBidBaseResponse::QXAskBidBaseResponse;
#define QX_HK_ASK_BID_FIELDS(X)                                                                              \
    X(QXOptionalDecimal, ret, setRet)                                                                        \
    X(QXOptionalDecimal, serverTime, setServerTime)
    QX_HK_ASK_BID_FIELDS(QX_MODEL_PROPERTY)

    bool needKeyValuesCache() const override {
        return true;
    }
    int defaultDepth() const override {
        return 10;
    }
    std::optional<QVariantMap> dataForWeb() const override {
        return cachedOriginalKeyValues();
    }
    void mapFields(JSONObject::Mapper &mapper) override;
};
