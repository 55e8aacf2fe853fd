#include "core/models/QXHKStockModel.h"

#include "core/models/QXProtoDecimal.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXNumberFormatter.h"
#include "platform/number.h"

#include <cmath>

QString QXReformattedStrike(const QString &strike, const QString &market, const QString &symbol,
                            const QString &secType) {
    if (strike.isNull()) return strike;
    const std::optional<qx::Decimal> value = qx::Decimal::parse(QStringView(strike).trimmed());
    if (!value || value->isNaN()) return strike;
    const unsigned decimals =
        QXNumberFormatter::decimalsWithMarket(market, secType, symbol, qx::Number(*value));
    qx::NumberFormatter formatter;
    formatter.setMinimumFractionDigits(int(decimals));
    formatter.setMaximumFractionDigits(int(decimals));
    formatter.setUsesGroupingSeparator(false);
    return formatter.stringFromDecimal(*value);
}

void QXHKStockModel::mapFields(JSONObject::Mapper &mapper) {
    QXBaseStock::mapFields(mapper);
    QX_HK_STOCK_FIELDS(QX_MODEL_MAP_PROPERTY)
    // After ipoDetail, so one dictionary carrying both yields the right state.
    if (mapper.direction() == JSONObject::Mapper::Direction::fromJSON && !mapper.fieldRecorder()) {
        std::shared_ptr<QXHKGreyMarketInfoModel> detail = m_greyMarketDetail;
        JSONObject::mapField(detail, mapper[QStringLiteral("greyMarketDetail")]);
        if (detail != m_greyMarketDetail) setGreyMarketDetail(detail);
    } else {
        JSONObject::mapField(m_greyMarketDetail, mapper[QStringLiteral("greyMarketDetail")]);
    }
}

void QXHKStockModel::didMapFields(JSONObject::Mapper &mapper) {
    QXBaseStock::didMapFields(mapper);
    if (!strike().isNull()) setStrike(QXReformattedStrike(strike(), market(), symbol(), secType()));
}

void QXHKStockModel::setGreyMarketDetail(std::shared_ptr<QXHKGreyMarketInfoModel> detail) {
    m_greyMarketDetail = std::move(detail);
    updateGreyMarketState();
}

void QXHKStockModel::updateGreyMarketState() {
    updateGreyMarketState(QXServerTimestampHook()());
}

void QXHKStockModel::updateGreyMarketState(double now) {
    if (!m_ipoDetail || !m_greyMarketDetail) {
        m_greyMarketState = 0;
        return;
    }
    const double open = m_greyMarketDetail->greyOpeningTime().value_or(qx::Decimal()).toDouble();
    const double close = m_greyMarketDetail->greyClosingTime().value_or(qx::Decimal()).toDouble();
    // The Hong Kong calendar day, at a fixed offset of 8 hours from UTC.
    const double dayStart = std::trunc((open + 28800000.0) / 86400000.0) * 86400000.0 - 28800000.0;
    if (open <= now && close >= now)
        m_greyMarketState = 3;
    else if (open > now)
        m_greyMarketState = now >= dayStart + 43200000.0 ? 2 : 1;
    else
        m_greyMarketState = now <= dayStart + 86400000.0 ? 4 : 5;
}

bool QXHKStockModel::isShowGreyMarketData() const {
    return QXCodePredicates::isHKMarketType(market()) && (m_greyMarketState == 3 || m_greyMarketState == 4);
}

bool QXHKStockModel::isIPOState() const {
    return QXCodePredicates::isHKMarketType(market()) && m_ipoDetail && !m_ipoDetail->isEmpty();
}

bool QXHKStockModel::isGreyMarketInTradingExtended() const {
    return isGreyMarketInTradingExtended(QXServerTimestampHook()());
}

bool QXHKStockModel::isGreyMarketInTradingExtended(double now) const {
    if (m_greyMarketState == 3) return true;
    if (m_greyMarketState != 4 || !m_greyMarketDetail || !m_greyMarketDetail->greyClosingTime()) return false;
    return now - m_greyMarketDetail->greyClosingTime()->toDouble() <= 300000.0;
}

void QXHKStockModel::assignGreyPropertiesFromProtoQuotes(const QXProtoQuote &q) {
    if (!m_greyFullDetail) return; // a push never creates the record
    const qx::Decimal stored = m_greyFullDetail->timestamp().value_or(qx::Decimal());
    if (stored > qx::Decimal(q.timestamp())) return;
    QXHKGreyMarketDetailModel &d = *m_greyFullDetail;
    d.setTimestamp(qx::Decimal(q.timestamp()));
    QX_PROTO_STRING_VALUE(q, latesttime, d.setLatestTime);
    QX_PROTO_DECIMAL(q, latestprice, d.setLatestPrice);
    QX_PROTO_DECIMAL(q, preclose, d.setPreClose);
    QX_PROTO_DECIMAL(q, volume, d.setVolume);
    QX_PROTO_DECIMAL(q, amount, d.setAmount);
    QX_PROTO_DECIMAL(q, open, d.setOpen);
    QX_PROTO_DECIMAL(q, high, d.setHigh);
    QX_PROTO_DECIMAL(q, low, d.setLow);
}
