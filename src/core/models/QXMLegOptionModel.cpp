#include "core/models/QXMLegOptionModel.h"

QX_MODEL_MAP_FIELDS_IMPL(QXMLegOptionModel, QXBaseStock, QX_MLEG_OPTION_FIELDS)

QXOptionalDecimal QXMLegOptionModel::contractSizeValue() const {
    if (m_contractSize) return m_contractSize;
    if (const auto multiplier = optionMultiplier()) return multiplier->toDecimal();
    return std::nullopt;
}
