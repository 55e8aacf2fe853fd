// The Hong Kong order book as the order-book views read it: the answer code, the server time
// and the ask and bid levels (each a dictionary with "price", "volume" and "count").
#pragma once

#include "core/models/QXBaseModel.h"

#include <QVariantList>

class QXHKAskBidResponse : public QXBaseModel {
public:
#define QX_HK_ASK_BID_FIELDS(X)                                                                              \
    X(QXOptionalDecimal, ret, setRet)                                                                        \
    X(QXOptionalDecimal, serverTime, setServerTime)                                                          \
    X(QVariantList, ask, setAsk)                                                                             \
    X(QVariantList, bid, setBid)
    QX_HK_ASK_BID_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};
