// The stock model of a multi-leg option combination: its strategy, whether it is on an index,
// the underlying's quote and the front futures quote of VIX-family combinations.
#pragma once

#include "core/models/QXBaseStock.h"
#include "core/models/QXOptionPricingRecords.h"

#define QX_MLEG_OPTION_FIELDS(X)                                                                             \
    X(QString, strategy, setStrategy)                                                                        \
    X(bool, isIndexOption, setIsIndexOption)                                                                 \
    X(std::shared_ptr<QXOptionUnderlyingQuoteModel>, underlyingQuote, setUnderlyingQuote)                    \
    X(std::shared_ptr<QXFutUnderlyingQuote>, frontFutUnderlyingQuote, setFrontFutUnderlyingQuote)            \
    X(QXOptionalDecimal, contractSize, setContractSize)

class QXMLegOptionModel : public QXBaseStock {
public:
    using QXBaseStock::QXBaseStock;
    QX_MLEG_OPTION_FIELDS(QX_MODEL_PROPERTY)
    // The contract size; the model's own multiplier when none was received.
    QXOptionalDecimal contractSizeValue() const;
    void mapFields(JSONObject::Mapper &mapper) override;
};
