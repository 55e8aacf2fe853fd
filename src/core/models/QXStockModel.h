// The stock model: identity and quote fields of one instrument as the quote service gives them.
#pragma once

#include "core/utilities/QXMarketType.h"
#include "core/utilities/QXSecType.h"
#include "platform/number.h"

#include <QString>

#include <optional>

class QXStockModel {
public:
    QXStockModel() = default;
    QXStockModel(QString market, QString symbol, QString secType)
        : m_market(std::move(market))
        , m_symbol(std::move(symbol))
        , m_secType(std::move(secType)) {}
    virtual ~QXStockModel() = default;

    const QString &market() const { return m_market; }
    void setMarket(const QString &market) { m_market = market; }
    const QString &symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol) { m_symbol = symbol; }
    const QString &secType() const { return m_secType; }
    void setSecType(const QString &secType) { m_secType = secType; }

    QXMarketType qx_market() const { return QXMarketTypeFromString(m_market); }
    QXSecType qx_secType() const { return QXSecTypeFromString(m_secType); }

    // The count of price decimals the quote service gives for the instrument; nothing when not
    // given.
    virtual std::optional<qx::Number> maxScale() const { return m_maxScale; }
    virtual void setMaxScale(std::optional<qx::Number> maxScale) { m_maxScale = maxScale; }

private:
    QString m_market;
    QString m_symbol;
    QString m_secType;
    std::optional<qx::Number> m_maxScale;
};
