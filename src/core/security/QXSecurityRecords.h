// Plain records a security carries beside its stock model: the futures quote (price item), the
// fundamentals, the delayed quote and the futures package. Their features build on them; the
// record keeps the fields the security and its adaptor read.
#pragma once

#include "core/models/QXBaseStock.h"

class QXFuturesContractModel;
class QXFuturesContractTradingTimeModel;
class QXFuturesContractMarketStatusModel;
class QXFuturesExchangeModel;

// The full futures quote of a contract.
#define QX_PRICE_ITEM_FIELDS(X)                                                                              \
    X(QXOptionalDecimal, quotesLastPrice, setQuotesLastPrice)                                                \
    X(QXOptionalDecimal, quotesPreClose, setQuotesPreClose)                                                  \
    X(QXOptionalDecimal, quotesOpen, setQuotesOpen)                                                          \
    X(QXOptionalDecimal, quotesHigh, setQuotesHigh)                                                          \
    X(QXOptionalDecimal, quotesLow, setQuotesLow)                                                            \
    X(QXOptionalDecimal, quotesBid, setQuotesBid)                                                            \
    X(QXOptionalDecimal, quotesAsk, setQuotesAsk)                                                            \
    X(qint64, bidvol, setBidvol)                                                                             \
    X(qint64, askvol, setAskvol)                                                                             \
    X(qint64, volume, setVolume)                                                                             \
    X(qint64, newvol, setNewvol)                                                                             \
    X(qint64, position, setPosition)                                                                         \
    X(qint64, preSettlement, setPreSettlement)                                                               \
    X(QXOptionalDecimal, quotesPreSettlement, setQuotesPreSettlement)                                        \
    X(QXOptionalDecimal, quotesDayAddPosition, setQuotesDayAddPosition)                                      \
    X(QXOptionalDecimal, quotesLimitUp, setQuotesLimitUp)                                                    \
    X(QXOptionalDecimal, quotesLimitDown, setQuotesLimitDown)                                                \
    X(QXOptionalDecimal, quotesPrevWeekClose, setQuotesPrevWeekClose)                                        \
    X(QXOptionalDecimal, quotesPrevMonthClose, setQuotesPrevMonthClose)                                      \
    X(QXOptionalDecimal, quotesPrevQuarterClose, setQuotesPrevQuarterClose)                                  \
    X(QString, tradingSession, setTradingSession)                                                            \
    X(quint64, time, setTime)

class QXMarketFullPriceItemModel : public QXBaseModel {
public:
    using QXBaseModel::QXBaseModel;
    QX_PRICE_ITEM_FIELDS(QX_MODEL_PROPERTY)
    double doubleLatestPrice() const { return m_quotesLastPrice ? m_quotesLastPrice->toDouble() : 0; }
    double doublePreClose() const { return m_quotesPreClose ? m_quotesPreClose->toDouble() : 0; }
    // The fields a futures quote push carries; always true.
    bool assignPropertiesFromProtoQuotes(const QXProtoQuote &quote);
    void mapFields(JSONObject::Mapper &mapper) override;
};

#define QX_FUNDAMENTAL_FIELDS(X)                                                                             \
    X(QXOptionalDecimal, changeRate5Min, setChangeRate5Min)                                                  \
    X(QXOptionalDecimal, turnoverRate, setTurnoverRate)                                                      \
    X(QXOptionalDecimal, week52High, setWeek52High)                                                          \
    X(QXOptionalDecimal, week52Low, setWeek52Low)                                                            \
    X(QXOptionalDecimal, amplitude, setAmplitude)                                                            \
    X(QXOptionalDecimal, committee, setCommittee)                                                            \
    X(QXOptionalDecimal, volumeRatio, setVolumeRatio)                                                        \
    X(QXOptionalDecimal, marketCap, setMarketCap)                                                            \
    X(QXOptionalDecimal, floatMarketCap, setFloatMarketCap)                                                  \
    X(QString, pbRate, setPbRate)                                                                            \
    X(QXOptionalDecimal, dividePrice, setDividePrice)                                                        \
    X(QXOptionalDecimal, divideRate, setDivideRate)                                                          \
    X(QString, roe, setRoe)                                                                                  \
    X(QString, roa, setRoa)                                                                                  \
    X(QXOptionalDecimal, eps, setEps)                                                                        \
    X(QXOptionalDecimal, ttmEps, setTtmEps)                                                                  \
    X(QXOptionalDecimal, lyrEps, setLyrEps)                                                                  \
    X(QXOptionalDecimal, peRate, setPeRate)                                                                  \
    X(QXOptionalDecimal, fiveDayClose, setFiveDayClose)                                                      \
    X(QXOptionalDecimal, twentyDayClose, setTwentyDayClose)                                                  \
    X(QXOptionalDecimal, prevWeekClose, setPrevWeekClose)                                                    \
    X(QXOptionalDecimal, prevMonthClose, setPrevMonthClose)                                                  \
    X(QXOptionalDecimal, prevQuarterClose, setPrevQuarterClose)                                              \
    X(QXOptionalDecimal, prevYearClose, setPrevYearClose)                                                    \
    X(QXOptionalDecimal, monthHigh, setMonthHigh)                                                            \
    X(QXOptionalDecimal, monthLow, setMonthLow)                                                              \
    X(QString, tradeService, setTradeService)                                                                \
    X(qint64, earningDate, setEarningDate)

// Fundamentals of a security, kept as the raw dictionary too (handed on to embedded pages).
class QXStockFundamentalModel : public QXBaseModel {
public:
    QX_FUNDAMENTAL_FIELDS(QX_MODEL_PROPERTY)
    bool needKeyValuesCache() const override { return true; }
    void mapFields(JSONObject::Mapper &mapper) override;
};

// The delayed quote of a security.
class QXDelayStockModel : public QXBaseModel {
public:
#define QX_DELAY_STOCK_FIELDS(X)                                                                             \
    X(QXOptionalDecimal, latestPrice, setLatestPrice)                                                        \
    X(QXOptionalDecimal, greekLatestPrice, setGreekLatestPrice)
    QX_DELAY_STOCK_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};

// The small trend line of a list row: the day's prices in time order.
class QXThumbnailTrendModel : public QXBaseModel {
public:
#define QX_THUMBNAIL_TREND_FIELDS(X)                                                                         \
    X(QList<qx::Decimal>, prices, setPrices)                                                                 \
    X(QXOptionalDecimal, preClose, setPreClose) X(double, timestamp, setTimestamp)
    QX_THUMBNAIL_TREND_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};

// The futures package of a futures security: its contract and the code of the contract a main
// (continuous) contract refers to.
class QXFUTPackage {
public:
    const std::shared_ptr<QXFuturesContractModel> &contractModel() const { return m_contractModel; }
    void setContractModel(std::shared_ptr<QXFuturesContractModel> model) {
        m_contractModel = std::move(model);
    }
    const QString &referContractCode() const { return m_referContractCode; }
    void setReferContractCode(const QString &code) { m_referContractCode = code; }
    const std::shared_ptr<QXFuturesContractTradingTimeModel> &contractTradingTime() const {
        return m_contractTradingTime;
    }
    void setContractTradingTime(std::shared_ptr<QXFuturesContractTradingTimeModel> time) {
        m_contractTradingTime = std::move(time);
    }
    // 0 trading, 1 bidding, 2 otherwise, 3 holiday; 2 while no trading times are known.
    qint64 contractTradingState() const;

    // The contract a main contract refers to now, and over which times (0 when unset).
    const std::shared_ptr<QXFuturesContractModel> &referContract() const { return m_referContract; }
    void setReferContract(std::shared_ptr<QXFuturesContractModel> contract) { m_referContract = std::move(contract); }
    qint64 referStart() const { return m_referStart; }
    void setReferStart(qint64 start) { m_referStart = start; }
    qint64 referEnd() const { return m_referEnd; }
    void setReferEnd(qint64 end) { m_referEnd = end; }
    const std::shared_ptr<QXFuturesContractMarketStatusModel> &marketStatusModel() const { return m_marketStatusModel; }
    void setMarketStatusModel(std::shared_ptr<QXFuturesContractMarketStatusModel> model) {
        m_marketStatusModel = std::move(model);
    }
    const std::shared_ptr<QXFuturesExchangeModel> &exchangeModel() const { return m_exchangeModel; }
    void setExchangeModel(std::shared_ptr<QXFuturesExchangeModel> model) { m_exchangeModel = std::move(model); }

private:
    std::shared_ptr<QXFuturesContractTradingTimeModel> m_contractTradingTime;
    std::shared_ptr<QXFuturesContractModel> m_contractModel;
    QString m_referContractCode;
    std::shared_ptr<QXFuturesContractModel> m_referContract;
    qint64 m_referStart = 0;
    qint64 m_referEnd = 0;
    std::shared_ptr<QXFuturesContractMarketStatusModel> m_marketStatusModel;
    std::shared_ptr<QXFuturesExchangeModel> m_exchangeModel;
};
