#include "core/models/QXQuoteRecords.h"

QX_MODEL_MAP_FIELDS_IMPL(QXHourTradingModel, QXBaseModel, QX_HOUR_TRADING_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXAuctionPriceModel, QXBaseModel, QX_AUCTION_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXStockSplitModel, QXBaseModel, QX_SPLIT_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXNextMarketStatusModel, QXBaseModel, QX_NEXT_STATUS_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXULStockBriefModel, QXBaseModel, QX_UL_BRIEF_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXAHStockBriefModel, QXBaseModel, QX_AH_BRIEF_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXHKGreyMarketInfoModel, QXBaseModel, QX_GREY_INFO_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXHKGreyMarketDetailModel, QXBaseModel, QX_GREY_DETAIL_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXHKGreyMarketPriceModel, QXBaseModel, QX_GREY_PRICE_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXRelatedOptionModel, QXBaseModel, QX_RELATED_OPTION_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXOptionRelateStockModel, QXBaseModel, QX_OPTION_RELATE_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXNOTESStockModel, QXBaseModel, QX_NOTES_FIELDS)

qx::Decimal QXHourTradingModel::hourTradingChangeRatio() const {
    const qx::Decimal preClose = m_preClose.value_or(qx::Decimal());
    if (preClose.isZero() || preClose.isNaN()) return qx::Decimal();
    return (m_latestPrice.value_or(qx::Decimal()) - preClose) / preClose;
}

void QXNOTESStockModel::assignPropertiesFromDescriptions(const QString &extra, const QString &major) {
    if (m_contractExtraDescription.isNull()) m_contractExtraDescription = extra;
    if (m_contractMajorDescription.isNull()) m_contractMajorDescription = major;
}
