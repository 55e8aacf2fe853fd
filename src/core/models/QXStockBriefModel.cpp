#include "core/models/QXStockBriefModel.h"

void QXStockBriefModel::mapFields(JSONObject::Mapper &mapper) {
    QXStockModel::mapFields(mapper);
    QX_STOCK_BRIEF_FIELDS(QX_MODEL_MAP_PROPERTY)
}

QXOptionalDecimal QXStockBriefModel::presentLatestPrice() const {
    if (m_hourTrading && m_hourTrading->latestPrice()) return m_hourTrading->latestPrice();
    return m_latestPrice;
}

QXOptionalDecimal QXStockBriefModel::latestPriceFromPositionCalculateMode(quint64 mode) const {
    if (mode == QXPositionPnlCalculateModeOvernight && m_overnightTrading &&
        m_overnightTrading->latestPrice())
        return m_overnightTrading->latestPrice();
    return presentLatestPrice();
}
