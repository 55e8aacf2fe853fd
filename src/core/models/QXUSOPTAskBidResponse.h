// An option's book as pushed or taken from its quote record: the "ask" and "bid" lists and the
// push time, with no fixed depth.
#pragma once

#include "core/models/QXAskBidBaseResponse.h"

class QXUSOPTAskBidResponse : public QXAskBidBaseResponse {
public:
    using QXAskBidBaseResponse::QXAskBidBaseResponse;
#define QX_USOPT_ASK_BID_FIELDS(X) X(QXOptionalDecimal, timestamp, setTimestamp)
    QX_USOPT_ASK_BID_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};
