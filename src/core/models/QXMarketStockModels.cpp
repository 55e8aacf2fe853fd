#include "core/models/QXMarketStockModels.h"

#include "core/models/QXHKStockModel.h"
#include "core/models/QXProtoDecimal.h"
#include "core/persistence/QXCryptoBasicInfoManager.h"

QX_MODEL_MAP_FIELDS_IMPL(QXAStockAfterMarketModel, QXBaseModel, QX_A_AFTER_MARKET_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXSIStockOddLotAskBidModel, QXBaseModel, QX_ODD_LOT_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXSIStockModel, QXBaseStock, QX_SI_STOCK_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXUKStockModel, QXBaseStock, QX_UK_STOCK_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXAUStockModel, QXBaseStock, QX_AU_STOCK_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXNZStockModel, QXBaseStock, QX_NZ_STOCK_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXCCStockModel, QXBaseStock, QX_CC_STOCK_FIELDS)

void QXAStockModel::mapFields(JSONObject::Mapper &mapper) {
    QXBaseStock::mapFields(mapper);
    QX_A_STOCK_FIELDS(QX_MODEL_MAP_PROPERTY)
    JSONObject::mapField(m_epsTTM, mapper[QStringLiteral("eps")]);
}

void QXSIStockModel::didMapFields(JSONObject::Mapper &mapper) {
    QXBaseStock::didMapFields(mapper);
    if (!strike().isNull()) setStrike(QXReformattedStrike(strike(), market(), symbol(), secType()));
}

bool QXSIStockModel::assignPropertiesFromProtoQuotes(const QXProtoQuote &q) {
    const bool result = QXBaseStock::assignPropertiesFromProtoQuotes(q);
    if (!q.has_oddlot()) return result;
    const auto &lot = q.oddlot();
    if (!lot.has_askprice() && !lot.has_asksize() && !lot.has_bidprice() && !lot.has_bidsize() &&
        lot.askpartcode().empty() && lot.bidpartcode().empty())
        return result;
    auto record = std::make_shared<QXSIStockOddLotAskBidModel>(QXBaseModel::fromMessage);
    QX_PROTO_DECIMAL(lot, askprice, record->setAskPrice);
    QX_PROTO_DECIMAL(lot, asksize, record->setAskSize);
    QX_PROTO_DECIMAL(lot, bidprice, record->setBidPrice);
    QX_PROTO_DECIMAL(lot, bidsize, record->setBidSize);
    if (!lot.askpartcode().empty()) record->setAskPartCode(qx_proto::text(lot.askpartcode()));
    if (!lot.bidpartcode().empty()) record->setBidPartCode(qx_proto::text(lot.bidpartcode()));
    setOddLot(record);
    return result;
}

std::optional<qx::Number> QXCCStockModel::maxScale() const {
    if (const std::optional<qx::Number> own = QXBaseStock::maxScale()) return own;
    // Kept once asked, like the value a setter gives.
    const qx::Number decimals(QXCryptoBasicInfoManager::shared().tickSizeFor(symbol()));
    const_cast<QXCCStockModel *>(this)->QXBaseStock::setMaxScale(decimals);
    return decimals;
}
