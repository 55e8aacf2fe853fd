// The stock identity that orders, legs, positions and trading contracts share: the stock model's
// identity and mapping, plus the fields the trading records read that the stock model does not
// carry (name, underlying symbol, exchange, currency, contract multiplier) and the unique symbol
// when the trading services send one.
#pragma once

#include "core/models/QXBaseModel.h"
#include "core/models/QXStockModel.h"

#include <QString>

#include <optional>

// An integer with a count of decimal places as the services send quantities and prices: 125 with 2
// places is 1.25; no places (or fewer than none) leave the integer as it is.
qx::Decimal QXScaledDecimal(qint64 value, qint64 scale);

class QXTradingStockModel : public QXStockModel {
public:
    QXTradingStockModel() = default;
    QXTradingStockModel(const QXTradingStockModel &) = default;
    QXTradingStockModel &operator=(const QXTradingStockModel &) = default;
    ~QXTradingStockModel() override;

    // Takes the identity of a stock model (and the trading fields when it is a trading record).
    void assignStockIdentity(const QXStockModel &stock);

    const QString &nameCN() const { return m_nameCN; }
    void setNameCN(const QString &v) { m_nameCN = v; }
    const QString &underlyingSymbol() const { return m_underlyingSymbol; }
    void setUnderlyingSymbol(const QString &v) { m_underlyingSymbol = v; }
    const QString &exchange() const { return m_exchange; }
    void setExchange(const QString &v) { m_exchange = v; }
    const std::optional<QString> &currency() const { return m_currency; }
    void setCurrency(std::optional<QString> v) { m_currency = std::move(v); }
    const QXOptionalDecimal &multiplier() const { return m_multiplier; }
    void setMultiplier(QXOptionalDecimal v) { m_multiplier = v; }

    // The option symbol the trading services take, else the unique symbol, else the symbol.
    QString tradeSymbol() const;

    void mapFields(JSONObject::Mapper &mapper) override;
    void didMapFields(JSONObject::Mapper &mapper) override;

private:
    QString m_servedUniqueSymbol;
    QString m_nameCN;
    QString m_underlyingSymbol;
    QString m_exchange;
    std::optional<QString> m_currency;
    QXOptionalDecimal m_multiplier;
};
