#include "core/trading/QXTradingStockModel.h"

#include "core/utilities/QXSecType.h"

qx::Decimal QXScaledDecimal(qint64 value, qint64 scale) {
    if (scale <= 0) return qx::Decimal(value);
    return qx::Decimal(value).multiplyingByPowerOf10(-static_cast<int>(qMin<qint64>(scale, 38)),
                                                     qx::Decimal::defaultBehaviors());
}

QXTradingStockModel::~QXTradingStockModel() = default;

void QXTradingStockModel::assignStockIdentity(const QXStockModel &stock) {
    mergeFrom(stock);
    setSecGroupType(stock.secGroupType());
    setMaxScale(stock.maxScale());
    if (const auto *trading = dynamic_cast<const QXTradingStockModel *>(&stock)) {
        m_nameCN = trading->m_nameCN;
        m_underlyingSymbol = trading->m_underlyingSymbol;
        m_exchange = trading->m_exchange;
        m_currency = trading->m_currency;
        m_multiplier = trading->m_multiplier;
    }
}

QString QXTradingStockModel::tradeSymbol() const {
    const QXSecType type = qx_secType();
    if (type == QXSecTypeOPT || type == QXSecTypeFOPT) {
        const QString option = optionSymbol();
        if (!option.isEmpty()) return option;
    }
    const QString unique = uniqueSymbol();
    return unique.isEmpty() ? symbol() : unique;
}

void QXTradingStockModel::didMapFields(JSONObject::Mapper &mapper) {
    QXStockModel::didMapFields(mapper);
    // After the stock model has compiled its own.
    if (mapper.direction() == JSONObject::Mapper::Direction::fromJSON && !m_servedUniqueSymbol.isEmpty())
        setUniqueSymbol(m_servedUniqueSymbol);
}

void QXTradingStockModel::mapFields(JSONObject::Mapper &mapper) {
    QXStockModel::mapFields(mapper);
    using JSONObject::mapField;
    using JSONObject::Mapper;
    // The services' own unique symbol, when they send one, stands for the computed one.
    if (!mapper.fieldRecorder()) {
        if (mapper.direction() == Mapper::Direction::toJSON) m_servedUniqueSymbol = uniqueSymbol();
        mapField(m_servedUniqueSymbol, mapper[QStringLiteral("uniqueSymbol")]);
    }
    mapField(m_nameCN, mapper[QStringLiteral("nameCN")]);
    mapField(m_underlyingSymbol, mapper[QStringLiteral("underlyingSymbol")]);
    mapField(m_exchange, mapper[QStringLiteral("exchange")]);
    mapField(m_currency, mapper[QStringLiteral("currency")]);
    mapField(m_multiplier, mapper[QStringLiteral("multiplier")]);
}
