// The quote records of the other markets: China A-shares (with the after-hours fixed-price
// record), Singapore (with odd lots), the United Kingdom, Australia, New Zealand and crypto.
#pragma once

#include "core/models/QXBaseStock.h"

class QXAStockAfterMarketModel : public QXBaseModel {
public:
#define QX_A_AFTER_MARKET_FIELDS(X)                                                                          \
    X(QXOptionalDecimal, amount, setAmount)                                                                  \
    X(QXOptionalDecimal, volume, setVolume)                                                                  \
    X(QXOptionalDecimal, time, setTime)                                                                      \
    X(QXOptionalDecimal, preClose, setPreClose)                                                              \
    X(QXOptionalDecimal, sellVolume, setSellVolume)                                                          \
    X(QXOptionalDecimal, close, setClose)                                                                    \
    X(QXOptionalDecimal, buyVolume, setBuyVolume)
    QX_A_AFTER_MARKET_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};

#define QX_A_STOCK_FIELDS(X)                                                                                 \
    X(bool, ibTradeSell, setIbTradeSell)                                                                     \
    X(bool, ibTradeBuySell, setIbTradeBuySell)                                                               \
    X(QXOptionalDecimal, changeRate, setChangeRate)                                                          \
    X(QXOptionalDecimal, status, setStatus)                                                                  \
    X(QXOptionalDecimal, highLimit, setHighLimit)                                                            \
    X(QXOptionalDecimal, lowLimit, setLowLimit)                                                              \
    X(QXOptionalDecimal, pbRate, setPbRate)                                                                  \
    X(bool, isCdr, setIsCdr)                                                                                 \
    X(QXOptionalDecimal, premium, setPremium)                                                                \
    X(QString, nextConnectDate, setNextConnectDate)                                                          \
    X(std::shared_ptr<QXAHStockBriefModel>, hkstockBrief, setHkstockBrief)                                   \
    X(QXOptionalDecimal, committee, setCommittee)                                                            \
    X(QXOptionalDecimal, shortable, setShortable)                                                            \
    X(QXOptionalDecimal, adr, setAdr)                                                                        \
    X(QString, discountRate, setDiscountRate)                                                                \
    X(QString, netWorth, setNetWorth)                                                                        \
    X(QString, roe, setRoe)                                                                                  \
    X(QXOptionalDecimal, totalEquity, setTotalEquity)                                                        \
    X(QString, floatAShare, setFloatAShare)                                                                  \
    X(QString, roa, setRoa)                                                                                  \
    X(QXOptionalDecimal, epsLYR, setEpsLYR)                                                                  \
    X(std::shared_ptr<QXAStockAfterMarketModel>, afterMarket, setAfterMarket)

class QXAStockModel : public QXBaseStock {
public:
    using QXBaseStock::QXBaseStock;
    QX_A_STOCK_FIELDS(QX_MODEL_PROPERTY)
    // From the key "eps".
    const QXOptionalDecimal &epsTTM() const { return m_epsTTM; }
    void setEpsTTM(const QXOptionalDecimal &value) { m_epsTTM = value; }
    void mapFields(JSONObject::Mapper &mapper) override;

private:
    QXOptionalDecimal m_epsTTM;
};

class QXSIStockOddLotAskBidModel : public QXBaseModel {
public:
    using QXBaseModel::QXBaseModel;
#define QX_ODD_LOT_FIELDS(X)                                                                                 \
    X(QXOptionalDecimal, askPrice, setAskPrice)                                                              \
    X(QXOptionalDecimal, askSize, setAskSize)                                                                \
    X(QXOptionalDecimal, bidPrice, setBidPrice)                                                              \
    X(QXOptionalDecimal, bidSize, setBidSize)                                                                \
    X(QString, askPartCode, setAskPartCode)                                                                  \
    X(QString, bidPartCode, setBidPartCode)
    QX_ODD_LOT_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};

#define QX_SI_STOCK_FIELDS(X)                                                                                \
    X(QXOptionalDecimal, eps, setEps)                                                                        \
    X(qint64, shortable, setShortable)                                                                       \
    X(QXOptionalDecimal, adr, setAdr)                                                                        \
    X(QString, nameEN, setNameEN)                                                                            \
    X(QString, tradeCurrency, setTradeCurrency)                                                              \
    X(QXOptionalDecimal, lotSize, setLotSize)                                                                \
    X(QString, ul, setUl)                                                                                    \
    X(std::shared_ptr<QXULStockBriefModel>, ulStockBrief, setUlStockBrief)                                   \
    X(QXOptionalDecimal, expireDate, setExpireDate)                                                          \
    X(qint64, type, setType)                                                                                 \
    X(QXOptionalDecimal, listingDate, setListingDate)                                                        \
    X(QXOptionalDecimal, lastTradingDate, setLastTradingDate)                                                \
    X(QString, direction, setDirection)                                                                      \
    X(QXOptionalDecimal, leverage, setLeverage)                                                              \
    X(QXOptionalDecimal, airbag, setAirbag)                                                                  \
    X(QXOptionalDecimal, finalSettlementDate, setFinalSettlementDate)                                        \
    X(std::shared_ptr<QXSIStockOddLotAskBidModel>, oddLot, setOddLot)

class QXSIStockModel : public QXBaseStock {
public:
    using QXBaseStock::QXBaseStock;
    QX_SI_STOCK_FIELDS(QX_MODEL_PROPERTY)
    // The base assignment, then the odd lot: replaced whole when the push carries one.
    bool assignPropertiesFromProtoQuotes(const QXProtoQuote &quote) override;
    void mapFields(JSONObject::Mapper &mapper) override;
    void didMapFields(JSONObject::Mapper &mapper) override;
};

#define QX_UK_STOCK_FIELDS(X)                                                                                \
    X(QString, tradeCurrency, setTradeCurrency)                                                              \
    X(QXOptionalDecimal, adr, setAdr)                                                                        \
    X(QXOptionalDecimal, adrRate, setAdrRate)                                                                \
    X(QXOptionalDecimal, shortable, setShortable)                                                            \
    X(QString, nameEN, setNameEN)                                                                            \
    X(QString, tradeService, setTradeService)                                                                \
    X(QXOptionalDecimal, eps, setEps)                                                                        \
    X(QXOptionalDecimal, exchangeMarketSize, setExchangeMarketSize)                                          \
    X(std::optional<QVariantMap>, ipoDetail, setIpoDetail)                                                   \
    X(double, listingDate, setListingDate)

class QXUKStockModel : public QXBaseStock {
public:
    using QXBaseStock::QXBaseStock;
    QX_UK_STOCK_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};

#define QX_AU_STOCK_FIELDS(X)                                                                                \
    X(QXOptionalDecimal, eps, setEps)                                                                        \
    X(qint64, shortable, setShortable)                                                                       \
    X(QXOptionalDecimal, adr, setAdr)                                                                        \
    X(QString, nameEN, setNameEN)                                                                            \
    X(QString, tradeCurrency, setTradeCurrency)                                                              \
    X(QString, ul, setUl)                                                                                    \
    X(std::shared_ptr<QXULStockBriefModel>, ulStockBrief, setUlStockBrief)                                   \
    X(qint64, type, setType)                                                                                 \
    X(QXOptionalDecimal, expireDate, setExpireDate)

class QXAUStockModel : public QXBaseStock {
public:
    using QXBaseStock::QXBaseStock;
    QX_AU_STOCK_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};

#define QX_NZ_STOCK_FIELDS(X)                                                                                \
    X(QXOptionalDecimal, eps, setEps)                                                                        \
    X(qint64, shortable, setShortable)                                                                       \
    X(QString, nameEN, setNameEN)                                                                            \
    X(QString, tradeCurrency, setTradeCurrency)

class QXNZStockModel : public QXBaseStock {
public:
    using QXBaseStock::QXBaseStock;
    QX_NZ_STOCK_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};

#define QX_CC_STOCK_FIELDS(X)                                                                                \
    X(QString, name, setName)                                                                                \
    X(QXOptionalDecimal, week52Low, setWeek52Low) X(QXOptionalDecimal, week52High, setWeek52High)

class QXCCStockModel : public QXBaseStock {
public:
    using QXBaseStock::QXBaseStock;
    QX_CC_STOCK_FIELDS(QX_MODEL_PROPERTY)
    // Its own value; when unset, the crypto information's decimals for the symbol, kept.
    std::optional<qx::Number> maxScale() const override;
    void mapFields(JSONObject::Mapper &mapper) override;
};
