// One leg of a multi-leg combination: the leg's instrument, its side, ratio and count, the texts
// that name it and the request parameters of multi-leg orders.
#pragma once

#include "core/models/QXStockModel.h"
#include "core/utilities/QXOrderCodes.h"

class QXMLegStockModel : public QXStockModel {
public:
    QXMLegStockModel() = default;
    using QXStockModel::QXStockModel;
    ~QXMLegStockModel() override;

    // 0 buy, 1 sell, 2 unknown; `action` always agrees ("BUY", "SELL" or null).
    qint64 trade() const { return m_trade; }
    void setTrade(qint64 trade);
    const QString &action() const { return m_action; }
    void setAction(const QString &action);
    const std::optional<qx::Decimal> &count() const { return m_count; }
    void setCount(std::optional<qx::Decimal> count) { m_count = count; }
    const std::optional<qx::Decimal> &ratio() const { return m_ratio; }
    void setRatio(std::optional<qx::Decimal> ratio) { m_ratio = ratio; }

    // The set leg symbol, else "<symbol> <expiry> <strike> <RIGHT> <B|S> <ratio>" for options and
    // "<symbol> <B|S> <ratio>" for stocks; null for other types.
    QString legSymbol() const;
    void setLegSymbol(const QString &legSymbol) { m_legSymbol = legSymbol; }
    // The option-notation display symbol, kept once made.
    QString formatLegSymbol() const;
    bool isSymbolContainsMarket() const;

    // Parameters of the leg for single requests ("action" left out for an unknown side).
    QVariantMap tradeParams() const;
    // The leg as entry `index` of a list in flat keys ("contracts[i].symbol", ...); nothing for a
    // leg whose side is unknown, so no order goes out with a guessed side.
    std::optional<QVariantMap> tradeParamsWith(qint64 index) const;
    // The leg as one element of a list; nothing for a leg whose side is unknown.
    std::optional<QVariantMap> multiTradeParams() const;

    void mapFields(JSONObject::Mapper &mapper) override;
    std::shared_ptr<QXStockModel> baseStock() const override;

private:
    qint64 m_trade = QXTradeActionNone;
    QString m_action;
    std::optional<qx::Decimal> m_count;
    std::optional<qx::Decimal> m_ratio;
    QString m_legSymbol;
    mutable std::optional<QString> m_formatLegSymbol;
};
