// The option depth ladder of the option depth service: the answer code, the server time and the
// two lists under "data", ten levels a side.
#pragma once

#include "core/models/QXAskBidBaseResponse.h"

class QXOptDeepAskData : public QXBaseModel {
public:
    using QXBaseModel::QXBaseModel;
    const QXAskBidLevels &ask() const { return m_ask; }
    const QXAskBidLevels &bid() const { return m_bid; }
    const QXOptionalDecimal &timestamp() const { return m_timestamp; }
    void mapFields(JSONObject::Mapper &mapper) override;

private:
    QXAskBidLevels m_ask;
    QXAskBidLevels m_bid;
    QXOptionalDecimal m_timestamp;
};

class QXOptDeepAskBidResponse : public QXAskBidBaseResponse {
public:
    using QXAskBidBaseResponse::QXAskBidBaseResponse;
#define QX_OPT_DEEP_ASK_BID_FIELDS(X)                                                                        \
    X(QXOptionalDecimal, ret, setRet)                                                                        \
    X(QXOptionalDecimal, serverTime, setServerTime)                                                          \
    X(std::shared_ptr<QXOptDeepAskData>, data, setData)
    QX_OPT_DEEP_ASK_BID_FIELDS(QX_MODEL_PROPERTY)

    int defaultDepth() const override {
        return 10;
    }
    // Copies of the two lists of "data" (when given), then the common step.
    void compileAskBid() override;
    void mapFields(JSONObject::Mapper &mapper) override;
};
