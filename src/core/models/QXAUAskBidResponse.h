// The Australian depth ladder: the answer code, the server time and the two lists under
// "askBidDepth", fifty levels a side. It keeps the dictionary it was built from; embedded pages
// get that dictionary with "ask" and "bid" taken from "askBidDepth".
#pragma once

#include "core/models/QXAskBidBaseResponse.h"

// The "askBidDepth" object of a depth answer or push.
class QXDepthData : public QXBaseModel {
public:
    using QXBaseModel::QXBaseModel;
    const QXAskBidLevels &ask() const { return m_ask; }
    const QXAskBidLevels &bid() const { return m_bid; }
    void mapFields(JSONObject::Mapper &mapper) override;

private:
    QXAskBidLevels m_ask;
    QXAskBidLevels m_bid;
};

class QXAUAskBidResponse : public QXAskBidBaseResponse {
public:
    using QXAskBidBaseResponse::QXAskBidBaseResponse;
#define QX_AU_ASK_BID_FIELDS(X)                                                                              \
    X(QXOptionalDecimal, ret, setRet)                                                                        \
    X(QXOptionalDecimal, serverTime, setServerTime)                                                          \
    X(std::shared_ptr<QXDepthData>, askBidDepth, setAskBidDepth)
    QX_AU_ASK_BID_FIELDS(QX_MODEL_PROPERTY)

    bool needKeyValuesCache() const override {
        return true;
    }
    int defaultDepth() const override {
        return 50;
    }
    // The lists of "askBidDepth" (when given), then the common step.
    void compileAskBid() override;
    std::optional<QVariantMap> dataForWeb() const override;
    void mapFields(JSONObject::Mapper &mapper) override;
};
