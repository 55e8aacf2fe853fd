// The shared live record of one security, held by std::shared_ptr.
#pragma once

#include "core/models/QXStockModel.h"
#include "core/utilities/QXMarketType.h"
#include "core/utilities/QXSecType.h"

#include <QString>

#include <memory>

class QXSecurity {
public:
    QXSecurity() = default;
    QXSecurity(QString market, QString symbol, QString secType)
        : m_market(std::move(market))
        , m_symbol(std::move(symbol))
        , m_secType(std::move(secType)) {}
    virtual ~QXSecurity() = default;

    // Codes as the back-end gives them; each may be null.
    const QString &market() const { return m_market; }
    void setMarket(const QString &market) { m_market = market; }
    const QString &symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol) { m_symbol = symbol; }
    const QString &secType() const { return m_secType; }
    void setSecType(const QString &secType) { m_secType = secType; }

    QXMarketType qx_market() const { return QXMarketTypeFromString(m_market); }
    QXSecType qx_secType() const { return QXSecTypeFromString(m_secType); }

    const std::shared_ptr<QXStockModel> &stockModel() const { return m_stockModel; }
    void setStockModel(std::shared_ptr<QXStockModel> stockModel) { m_stockModel = std::move(stockModel); }

    // Futures, multi-leg combinations and bond yields: zero and negative prices are real prices.
    bool isSupportNegativePrice() const;

private:
    QString m_market;
    QString m_symbol;
    QString m_secType;
    std::shared_ptr<QXStockModel> m_stockModel;
};
