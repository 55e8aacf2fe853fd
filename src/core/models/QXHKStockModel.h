// The quote record of a Hong Kong security: board lot, tick-size table, warrant and contract
// terms, related options, the paired A-share brief, and the grey market of a new issue with its
// state (0 none, 1 to come, 2 later today, 3 trading, 4 closed today, 5 over).
#pragma once

#include "core/models/QXBaseStock.h"

#define QX_HK_STOCK_FIELDS(X)                                                                                \
    X(QXOptionalDecimal, spreadScale, setSpreadScale)                                                        \
    X(QXOptionalDecimal, eps, setEps)                                                                        \
    X(QXOptionalDecimal, shortable, setShortable)                                                            \
    X(QXOptionalDecimal, lotSize, setLotSize)                                                                \
    X(QXOptionalDecimal, adr, setAdr)                                                                        \
    X(QXOptionalDecimal, adrRate, setAdrRate)                                                                \
    X(std::optional<QVariantMap>, ipoDetail, setIpoDetail)                                                   \
    X(QString, optionSymbol, setOptionSymbol)                                                                \
    X(QList<std::shared_ptr<QXRelatedOptionModel>>, relatedOptions, setRelatedOptions)                       \
    X(QString, tradeCurrency, setTradeCurrency)                                                              \
    X(std::shared_ptr<QXAHStockBriefModel>, astockBrief, setAstockBrief)                                     \
    X(QXOptionalDecimal, os, setOs)                                                                          \
    X(qint64, type, setType)                                                                                 \
    X(QXOptionalDecimal, breakevenPoint, setBreakevenPoint)                                                  \
    X(QXOptionalDecimal, entitlementPrice, setEntitlementPrice)                                              \
    X(QString, strikeCurrency, setStrikeCurrency)                                                            \
    X(QXOptionalDecimal, premium, setPremium)                                                                \
    X(QXOptionalDecimal, gearing, setGearing)                                                                \
    X(QXOptionalDecimal, expireDate, setExpireDate)                                                          \
    X(QXOptionalDecimal, listingDate, setListingDate)                                                        \
    X(std::shared_ptr<QXULStockBriefModel>, ulStockBrief, setUlStockBrief)                                   \
    X(QString, ul, setUl)                                                                                    \
    X(QXOptionalDecimal, totalIssueSize, setTotalIssueSize)                                                  \
    X(QXOptionalDecimal, lastTradingDate, setLastTradingDate)                                                \
    X(QXOptionalDecimal, entitlementRatio, setEntitlementRatio)                                              \
    X(QXOptionalDecimal, inOutPrice, setInOutPrice)                                                          \
    X(QXOptionalDecimal, sensitive, setSensitive)                                                            \
    X(QXOptionalDecimal, beforeCallLevel, setBeforeCallLevel)                                                \
    X(QXOptionalDecimal, initialPrice, setInitialPrice)                                                      \
    X(QXOptionalDecimal, callPrice, setCallPrice)                                                            \
    X(QXOptionalDecimal, delta, setDelta)                                                                    \
    X(QXOptionalDecimal, iv, setIv)                                                                          \
    X(QXOptionalDecimal, effectiveGearing, setEffectiveGearing)                                              \
    X(std::shared_ptr<QXHKGreyMarketDetailModel>, greyFullDetail, setGreyFullDetail)                         \
    X(std::shared_ptr<QXHKGreyMarketPriceModel>, greyMarket, setGreyMarket)

class QXHKStockModel : public QXBaseStock {
public:
    using QXBaseStock::QXBaseStock;
    QX_HK_STOCK_FIELDS(QX_MODEL_PROPERTY)

    const std::shared_ptr<QXHKGreyMarketInfoModel> &greyMarketDetail() const { return m_greyMarketDetail; }
    // Stores the schedule and re-evaluates the state.
    void setGreyMarketDetail(std::shared_ptr<QXHKGreyMarketInfoModel> detail);
    qint64 greyMarketState() const { return m_greyMarketState; }
    // Recomputes the state at the server time (or at `nowMs`).
    void updateGreyMarketState();
    void updateGreyMarketState(double nowMs);
    bool isShowGreyMarketData() const;
    bool isIPOState() const;
    // Trading, or closed at most 5 minutes ago.
    bool isGreyMarketInTradingExtended() const;
    bool isGreyMarketInTradingExtended(double nowMs) const;
    // A grey-market push into the full grey-market quote: ignored when older than it.
    void assignGreyPropertiesFromProtoQuotes(const QXProtoQuote &quote);

    void mapFields(JSONObject::Mapper &mapper) override;
    void didMapFields(JSONObject::Mapper &mapper) override;

private:
    std::shared_ptr<QXHKGreyMarketInfoModel> m_greyMarketDetail;
    qint64 m_greyMarketState = 0;
};

// The strike with exactly the security's price decimals, never grouped (it reaches trade
// parameters); a text that is not a number stays as it is.
QString QXReformattedStrike(const QString &strike, const QString &market, const QString &symbol,
                            const QString &secType);
