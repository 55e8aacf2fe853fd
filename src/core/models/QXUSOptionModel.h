// The quote model of one listed option contract (US and Hong Kong): contract terms, statistics,
// the option market's session, the extended-hours snapshot, the underlying and its quotes, and
// the Greek values, which it can have computed once its underlying's price is known.
#pragma once

#include "core/models/QXBaseStock.h"
#include "core/models/QXOptionPricingRecords.h"

#include <functional>

#define QX_US_OPTION_FIELDS(X)                                                                               \
    X(QXOptionalDecimal, ret, setRet)                                                                        \
    X(double, serverTime, setServerTime)                                                                     \
    X(QXOptionalDecimal, openInt, setOpenInt)                                                                \
    X(QXOptionalDecimal, netOpenInt, setNetOpenInt)                                                          \
    X(QXOptionalDecimal, multiplier, setMultiplier)                                                          \
    X(QXOptionalDecimal, volatility, setVolatility)                                                          \
    X(QXOptionalDecimal, modelIv, setModelIv)                                                                \
    X(std::shared_ptr<QXUSOptionDayBarModel>, dayBar, setDayBar)                                             \
    X(qx::Value, askBid, setAskBid)                                                                          \
    X(bool, isIndexOption, setIsIndexOption)                                                                 \
    X(bool, isOld, setIsOld)                                                                                 \
    X(QString, sessionLatestTime, setSessionLatestTime)                                                      \
    X(QString, sessionMarketStatus, setSessionMarketStatus)                                                  \
    X(QString, settlementMode, setSettlementMode)                                                            \
    X(QXOptionalDecimal, latestTimestamp, setLatestTimestamp)                                                \
    X(QXOptionalDecimal, dividePrice, setDividePrice)                                                        \
    X(qint64, periodType, setPeriodType)                                                                     \
    X(QXOptionalDecimal, NPV, setNPV)                                                                        \
    X(QXOptionalDecimal, delta, setDelta)                                                                    \
    X(QXOptionalDecimal, gamma, setGamma)                                                                    \
    X(QXOptionalDecimal, vega, setVega)                                                                      \
    X(QXOptionalDecimal, theta, setTheta)                                                                    \
    X(QXOptionalDecimal, rho, setRho)                                                                        \
    X(QXOptionalDecimal, iv, setIv)                                                                          \
    X(QXOptionalDecimal, buyProfitProbability, setBuyProfitProbability)                                      \
    X(QXOptionalDecimal, outOfMoneyProbability, setOutOfMoneyProbability)                                    \
    X(QXOptionalDecimal, inMoneyProbability, setInMoneyProbability)                                          \
    X(QXOptionalDecimal, timeValue, setTimeValue)                                                            \
    X(QXOptionalDecimal, instrinsicValue, setInstrinsicValue)                                                \
    X(QList<std::shared_ptr<QXOptionRelateStockModel>>, stockQuotes, setStockQuotes)                         \
    X(QVariantList, trades, setTrades)                                                                       \
    X(QVariantList, minutes, setMinutes)                                                                     \
    X(QString, underlyingSymbol, setUnderlyingSymbol)                                                        \
    X(QXOptionalDecimal, equalUnderlying, setEqualUnderlying)                                                \
    X(QString, subType, setSubType)                                                                          \
    X(QString, optionName, setOptionName)                                                                    \
    X(QString, name, setName)                                                                                \
    X(std::shared_ptr<QXOptionUnderlyingQuoteModel>, underlyingQuote, setUnderlyingQuote)                    \
    X(std::shared_ptr<QXRelatedForwardQuote>, relatedForwardQuote, setRelatedForwardQuote)                   \
    X(std::shared_ptr<QXFutUnderlyingQuote>, relatedFutQuote, setRelatedFutQuote)

// Session states of the option market: 1 "GTH", 2 "RTH", 3 "CURB", 0 "CLOSE".
enum QXOptionSessionStatus : qint64 {
    QXOptionSessionStatusClose = 0,
    QXOptionSessionStatusGTH = 1,
    QXOptionSessionStatusRTH = 2,
    QXOptionSessionStatusCURB = 3,
};

// The quotes core's lookup of an index option's underlying stock symbol (answers later).
QXHook<void(const QString &market, const QString &symbol, const QString &expiry, const QString &strike,
            const QString &right, std::function<void(const QString &stockSymbol)> completion)> &
QXOptionStockSymbolFetchHook();
// The symbol pool learns the underlying of an option that trades in extended hours.
QXHook<void(const QString &stockSymbol)> &QXOptionHourStockSymbolHook();
// The pricing price of the registry's stock record for (market, symbol).
QXHook<QXOptionalDecimal(const QString &market, const QString &symbol)> &QXOptionStockPriceHook();

class QXUSOptionModel : public QXBaseStock, public std::enable_shared_from_this<QXUSOptionModel> {
public:
    // Market "US", type "OPT".
    QXUSOptionModel();
    explicit QXUSOptionModel(FromMessage tag);
    QX_US_OPTION_FIELDS(QX_MODEL_PROPERTY)

    // The contract size text; its value (non-empty, finite, non-zero) is kept beside it.
    const QString &contractSize() const { return m_contractSize; }
    void setContractSize(const QString &contractSize);
    // The contract size's value, else the multiplier.
    QXOptionalDecimal contractSizeValue() const {
        return m_contractSizeValue ? m_contractSizeValue : m_multiplier;
    }
    // Rounded to six decimals; 0 when absent.
    qx::Decimal ratesBonds() const;
    void setRatesBonds(const QXOptionalDecimal &rate) { m_ratesBonds = rate; }

    const QString &session() const { return m_session; }
    // Unknown texts are logged and count as regular hours.
    void setSession(const QString &session);
    qint64 sessionStatus() const { return m_sessionStatus; }
    const QVariantMap &sessionList() const { return m_sessionList; }
    void setSessionList(const QVariantMap &sessionList);
    const std::optional<QVariantList> &sessionListTimes() const { return m_sessionListTimes; }
    bool hasValidTradingTimeForSession(const QString &session) const;
    bool supportPreHourTrading() const { return hasValidTradingTimeForSession(QStringLiteral("GTH")); }
    bool supportPostHourTrading() const { return hasValidTradingTimeForSession(QStringLiteral("CURB")); }
    bool supportHourTrading() const { return supportPreHourTrading() || supportPostHourTrading(); }
    QVariantList getAllTradingTimes() const override;

    const QXHourTradingModelPtr &hourTrading() const { return m_hourTrading; }
    void setHourTrading(QXHourTradingModelPtr snapshot) { m_hourTrading = std::move(snapshot); }
    void setHourTrading(const QVariantMap &keyValues);

    const QString &stkSymbol() const { return m_stkSymbol; }
    void setStkSymbol(const QString &symbol);
    // Created on first read for futures options.
    std::shared_ptr<QXRelatedOptionModel> relatedOption() const;
    void setRelatedOption(std::shared_ptr<QXRelatedOptionModel> option) {
        m_relatedOption = std::move(option);
    }

    // The expiry in milliseconds, derived from the expiry text on first read and kept.
    double expiryInterval() const override;
    // Whole days in the market's zone from the server's today to the expiry; kept once computed.
    QXOptionalDecimal daysToExpiry() const;
    void setDaysToExpiry(const QXOptionalDecimal &days) { m_daysToExpiry = days; }

    // (ask + bid) / 2, else ask, else bid, else the latest price.
    QXOptionalDecimal midPointPrice() const;
    QXOptionalDecimal underlyingPrice() const;
    QXOptionalDecimal stkLatestPrice() const;
    QXOptionGreekModel greekModel() const;
    QXOptionCalculateModel calcGreekModel() const;
    // Works out the underlying stock symbol, then prices the option (index options later, once
    // the quotes core answers; nothing happens when the model is gone by then).
    void compileWithHandler();
    void compileWithRealSymbol();
    void updateGreekFrom(const QXOptionGreekModel &greeks);

    QXOptionalDecimal timeValueFrom(const QXOptionalDecimal &underlyingPrice) const;
    QXOptionalDecimal intrinsicValueFrom(const QXOptionalDecimal &underlyingPrice) const;
    QXOptionalDecimal levarageRatioFrom(const QXOptionalDecimal &underlyingPrice) const;
    QXOptionalDecimal sellYearReturnFrom(const QXOptionalDecimal &underlyingPrice) const;

    bool assignPropertiesFromProtoQuotes(const QXProtoQuote &quote) override;
    void assignHourTradingProperties(const QXProtoQuote &quote);

    void mapFields(JSONObject::Mapper &mapper) override;
    void didMapFields(JSONObject::Mapper &mapper) override;

private:
    QXOptionalDecimal midPriceWithoutLatest() const;
    bool isFuturesPriced() const;

    QString m_contractSize;
    QXOptionalDecimal m_contractSizeValue;
    QXOptionalDecimal m_ratesBonds;
    QString m_session;
    qint64 m_sessionStatus = QXOptionSessionStatusRTH;
    QVariantMap m_sessionList;
    std::optional<QVariantList> m_sessionListTimes;
    QXHourTradingModelPtr m_hourTrading;
    QString m_stkSymbol;
    mutable std::shared_ptr<QXRelatedOptionModel> m_relatedOption;
    mutable QXOptionalDecimal m_daysToExpiry;
};
