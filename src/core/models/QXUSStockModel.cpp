#include "core/models/QXUSStockModel.h"

#include "core/models/QXProtoDecimal.h"

void QXUSStockModel::mapFields(JSONObject::Mapper &mapper) {
    QXBaseStock::mapFields(mapper);
    QX_US_STOCK_FIELDS(QX_MODEL_MAP_PROPERTY)
    JSONObject::mapField(m_hourTrading, mapper[QStringLiteral("hourTrading")]);
    JSONObject::mapField(m_overnightTrading, mapper[QStringLiteral("overnightTrading")]);
}

void QXUSStockModel::setHourTrading(const QVariantMap &keyValues) {
    m_hourTrading = JSONObject::modelFromJSON<QXHourTradingModel>(keyValues);
}

void QXUSStockModel::setOvernightTrading(const QVariantMap &keyValues) {
    m_overnightTrading = JSONObject::modelFromJSON<QXHourTradingModel>(keyValues);
}

bool QXUSStockModel::assignPropertiesFromProtoQuotes(const QXProtoQuote &quote) {
    QXBaseStock::assignPropertiesFromProtoQuotes(quote);
    assignHourTradingProperties(quote);
    assignOvernightTradingProperties(quote);
    return true;
}

void QXUSStockModel::assignHourTradingProperties(const QXProtoQuote &q) {
    QXHourTradingModelPtr record = QXHourTradingFromProtoQuote(m_hourTrading, q, false);
    if (!record) return;
    setHourTrading(record);
    updatePreHourTradingWith(m_hourTrading);
    updateAftHourTradingWith(m_hourTrading);
}

void QXUSStockModel::assignOvernightTradingProperties(const QXProtoQuote &q) {
    if (!q.has_overnightlatestprice() && !q.has_overnightpreclose() && !q.has_overnightvolume() &&
        !q.has_overnightamount() && !q.has_overnightlatesttime())
        return;
    QXHourTradingModelPtr record = m_overnightTrading
                                       ? m_overnightTrading
                                       : std::make_shared<QXHourTradingModel>(QXBaseModel::fromMessage);
    QX_PROTO_DECIMAL(q, overnightlatestprice, record->setLatestPrice);
    QX_PROTO_DECIMAL(q, overnightpreclose, record->setPreClose);
    QX_PROTO_DECIMAL(q, overnightvolume, record->setVolume);
    QX_PROTO_DECIMAL(q, overnightamount, record->setAmount);
    QX_PROTO_STRING_VALUE(q, overnightlatesttime, record->setLatestTime);
    setOvernightTrading(record);
}

namespace qx_us_stock_detail {

// Copies a session's snapshot into its own record: the first one whole, later ones the five
// quote fields only.
void splitInto(QXHourTradingModelPtr &target, const QXHourTradingModelPtr &snapshot, QStringView tag) {
    if (!snapshot || !snapshot->tag().contains(tag)) return;
    if (!target) {
        target = std::make_shared<QXHourTradingModel>(*snapshot);
        return;
    }
    target->setLatestPrice(snapshot->latestPrice());
    target->setVolume(snapshot->volume());
    target->setTimestamp(snapshot->timestamp());
    target->setLatestTime(snapshot->latestTime());
    target->setPreClose(snapshot->preClose());
}

} // namespace qx_us_stock_detail

void QXUSStockModel::updatePreHourTradingWith(const QXHourTradingModelPtr &snapshot) {
    qx_us_stock_detail::splitInto(m_preHourTrading, snapshot, u"盘前");
}

void QXUSStockModel::updateAftHourTradingWith(const QXHourTradingModelPtr &snapshot) {
    qx_us_stock_detail::splitInto(m_postHourTrading, snapshot, u"盘后");
}
