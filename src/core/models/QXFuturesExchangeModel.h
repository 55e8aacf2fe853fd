// One futures exchange as the futures contract service lists it. The market pages show it; the
// model layer keeps the process-wide list (QXFUTExchanges), so the record sits here.
#pragma once

#include "core/models/QXBaseModel.h"

#define QX_FUTURES_EXCHANGE_FIELDS(X)                                                                        \
    X(QString, exchangeCode, setExchangeCode)                                                                \
    X(QString, exchangeId, setExchangeId)                                                                    \
    X(QString, name, setName)                                                                                \
    X(QString, abbreviation, setAbbreviation)                                                                \
    X(QString, zoneId, setZoneId)                                                                            \
    X(QString, zone, setZone)                                                                                \
    X(QString, zoneName, setZoneName)                                                                        \
    X(QString, securityType, setSecurityType)                                                                \
    X(QString, status, setStatus)                                                                            \
    X(QString, code, setCode)                                                                                \
    X(qint64, weight, setWeight)

class QXFuturesExchangeModel : public QXBaseModel {
public:
    QX_FUTURES_EXCHANGE_FIELDS(QX_MODEL_PROPERTY)
    // Embedded pages get the exchange as the service sent it.
    bool needKeyValuesCache() const override { return true; }
    void mapFields(JSONObject::Mapper &mapper) override;
};
