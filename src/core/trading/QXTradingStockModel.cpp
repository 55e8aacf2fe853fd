#include "core/trading/QXTradingStockModel.h"

#include "core/utilities/QXSecType.h"

namespace qx_trading_detail {

// A code of the stock model read or written through its accessors.
template <class Get, class Set>
void mapCode(JSONObject::Mapper &mapper, const QString &key, Get get, Set set) {
    QString value = get();
    JSONObject::mapField(value, mapper[key]);
    if (mapper.direction() == JSONObject::Mapper::Direction::fromJSON) set(value);
}

template <class Stock> void mapStock(Stock &stock, QXTradingStockModel &self, JSONObject::Mapper &mapper) {
    if constexpr (std::is_base_of_v<QXBaseModel, Stock>) {
        stock.Stock::mapFields(mapper);
    } else {
        static_cast<QXBaseModel &>(self).QXBaseModel::mapFields(mapper);
        if (mapper.fieldRecorder()) return; // the codes live behind accessors, not as fields
        mapCode(
            mapper, QStringLiteral("market"), [&] { return stock.market(); },
            [&](const QString &v) { stock.setMarket(v); });
        mapCode(
            mapper, QStringLiteral("symbol"), [&] { return stock.symbol(); },
            [&](const QString &v) { stock.setSymbol(v); });
        mapCode(
            mapper, QStringLiteral("secType"), [&] { return stock.secType(); },
            [&](const QString &v) { stock.setSecType(v); });
    }
}

} // namespace qx_trading_detail

qx::Decimal QXScaledDecimal(qint64 value, qint64 scale) {
    if (scale <= 0) return qx::Decimal(value);
    return qx::Decimal(value).multiplyingByPowerOf10(-static_cast<int>(qMin<qint64>(scale, 38)),
                                                     qx::Decimal::defaultBehaviors());
}

QXTradingStockModel::~QXTradingStockModel() = default;

void QXTradingStockModel::assignStockIdentity(const QXStockModel &stock) {
    setMarket(stock.market());
    setSymbol(stock.symbol());
    setSecType(stock.secType());
    setMaxScale(stock.maxScale());
    if (const auto *trading = dynamic_cast<const QXTradingStockModel *>(&stock)) {
        m_uniqueSymbol = trading->m_uniqueSymbol;
        m_localSymbol = trading->m_localSymbol;
        m_nameCN = trading->m_nameCN;
        m_expiry = trading->m_expiry;
        m_strike = trading->m_strike;
        m_right = trading->m_right;
        m_underlyingSymbol = trading->m_underlyingSymbol;
        m_secGroupType = trading->m_secGroupType;
        m_secSubType = trading->m_secSubType;
        m_exchange = trading->m_exchange;
        m_currency = trading->m_currency;
        m_multiplier = trading->m_multiplier;
    }
}

QString QXTradingStockModel::tradeSymbol() const {
    const QXSecType type = qx_secType();
    if ((type == QXSecTypeOPT || type == QXSecTypeFOPT) && !m_localSymbol.isEmpty()) return m_localSymbol;
    if (!m_uniqueSymbol.isEmpty()) return m_uniqueSymbol;
    return symbol();
}

void QXTradingStockModel::mapFields(JSONObject::Mapper &mapper) {
    qx_trading_detail::mapStock<QXStockModel>(*this, *this, mapper);
    using JSONObject::mapField;
    mapField(m_uniqueSymbol, mapper[QStringLiteral("uniqueSymbol")]);
    mapField(m_localSymbol, mapper[QStringLiteral("localSymbol")]);
    mapField(m_nameCN, mapper[QStringLiteral("nameCN")]);
    mapField(m_expiry, mapper[QStringLiteral("expiry")]);
    mapField(m_strike, mapper[QStringLiteral("strike")]);
    mapField(m_right, mapper[QStringLiteral("right")]);
    mapField(m_underlyingSymbol, mapper[QStringLiteral("underlyingSymbol")]);
    mapField(m_secGroupType, mapper[QStringLiteral("secGroupType")]);
    mapField(m_secSubType, mapper[QStringLiteral("secSubType")]);
    mapField(m_exchange, mapper[QStringLiteral("exchange")]);
    mapField(m_currency, mapper[QStringLiteral("currency")]);
    mapField(m_multiplier, mapper[QStringLiteral("multiplier")]);
}
