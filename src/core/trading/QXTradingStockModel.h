// The stock identity that orders, legs, positions and trading contracts share, on the mapping
// module: the stock model's market, symbol and type, plus the identity fields the trading records
// read (unique and local symbols, names, option terms, multiplier, currency, exchange).
//
// While the stock model is not yet a mapped model itself, this class adds the root model and maps
// the stock model's three codes; once it is, the stock model's own routine runs instead.
#pragma once

#include "core/models/QXBaseModel.h"
#include "core/models/QXStockModel.h"

#include <QString>

#include <optional>
#include <type_traits>

// An integer with a count of decimal places as the services send quantities and prices: 125 with 2
// places is 1.25; no places (or fewer than none) leave the integer as it is.
qx::Decimal QXScaledDecimal(qint64 value, qint64 scale);

namespace qx_trading_detail {
inline constexpr bool kStockModelIsMapped = std::is_base_of_v<QXBaseModel, QXStockModel>;
struct NoRootModel {};
using StockRootModel = std::conditional_t<kStockModelIsMapped, NoRootModel, QXBaseModel>;
} // namespace qx_trading_detail

class QXTradingStockModel : public QXStockModel, public qx_trading_detail::StockRootModel {
public:
    QXTradingStockModel() = default;
    QXTradingStockModel(const QXTradingStockModel &) = default;
    QXTradingStockModel &operator=(const QXTradingStockModel &) = default;
    ~QXTradingStockModel() override;

    // Takes the identity of a stock model (market, symbol, type, and the trading identity when the
    // stock is itself a trading record).
    void assignStockIdentity(const QXStockModel &stock);

    const QString &uniqueSymbol() const { return m_uniqueSymbol; }
    void setUniqueSymbol(const QString &v) { m_uniqueSymbol = v; }
    const QString &localSymbol() const { return m_localSymbol; }
    void setLocalSymbol(const QString &v) { m_localSymbol = v; }
    const QString &nameCN() const { return m_nameCN; }
    void setNameCN(const QString &v) { m_nameCN = v; }
    const QString &expiry() const { return m_expiry; }
    void setExpiry(const QString &v) { m_expiry = v; }
    const QString &strike() const { return m_strike; }
    void setStrike(const QString &v) { m_strike = v; }
    const QString &right() const { return m_right; }
    void setRight(const QString &v) { m_right = v; }
    const QString &underlyingSymbol() const { return m_underlyingSymbol; }
    void setUnderlyingSymbol(const QString &v) { m_underlyingSymbol = v; }
    const QString &secGroupType() const { return m_secGroupType; }
    void setSecGroupType(const QString &v) { m_secGroupType = v; }
    const QString &secSubType() const { return m_secSubType; }
    void setSecSubType(const QString &v) { m_secSubType = v; }
    const QString &exchange() const { return m_exchange; }
    void setExchange(const QString &v) { m_exchange = v; }
    const std::optional<QString> &currency() const { return m_currency; }
    void setCurrency(std::optional<QString> v) { m_currency = std::move(v); }
    const QXOptionalDecimal &multiplier() const { return m_multiplier; }
    void setMultiplier(QXOptionalDecimal v) { m_multiplier = v; }

    // The option symbol the trading services take ("AAPL 240119C00190000"), else the unique
    // symbol, else the symbol.
    QString tradeSymbol() const;

    void mapFields(JSONObject::Mapper &mapper) override;

private:
    QString m_uniqueSymbol;
    QString m_localSymbol;
    QString m_nameCN;
    QString m_expiry;
    QString m_strike;
    QString m_right;
    QString m_underlyingSymbol;
    QString m_secGroupType;
    QString m_secSubType;
    QString m_exchange;
    std::optional<QString> m_currency;
    QXOptionalDecimal m_multiplier;
};
