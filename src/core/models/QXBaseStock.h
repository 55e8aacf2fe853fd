// The quote snapshot of one security: prices, sizes, volumes, valuation figures, market status
// and trading times, as the quote services answer them and as quote pushes update them. The
// base of the per-market and per-type quote records.
#pragma once

#include "core/models/QXCorporateActions.h"
#include "core/models/QXQuoteRecords.h"
#include "core/models/QXStockModel.h"

#include <QList>
#include <QVariantList>

namespace com::quarnhold::quote {
class Quote;
}
using QXProtoQuote = com::quarnhold::quote::Quote;

using QXTimeRangeList = QList<QList<double>>;

#define QX_BASE_STOCK_FIELDS(X)                                                                              \
    X(QXOptionalDecimal, open, setOpen)                                                                      \
    X(QXOptionalDecimal, high, setHigh)                                                                      \
    X(QXOptionalDecimal, low, setLow)                                                                        \
    X(QXOptionalDecimal, close, setClose)                                                                    \
    X(QXOptionalDecimal, preClose, setPreClose)                                                              \
    X(QXOptionalDecimal, change, setChange)                                                                  \
    X(QXOptionalDecimal, latestPrice, setLatestPrice)                                                        \
    X(QString, latestTime, setLatestTime)                                                                    \
    X(QString, marketStatus, setMarketStatus)                                                                \
    X(QXOptionalDecimal, volume, setVolume)                                                                  \
    X(QXOptionalDecimal, bidPrice, setBidPrice)                                                              \
    X(QXOptionalDecimal, bidSize, setBidSize)                                                                \
    X(QXOptionalDecimal, askPrice, setAskPrice)                                                              \
    X(QXOptionalDecimal, askSize, setAskSize)                                                                \
    X(QString, askPartCode, setAskPartCode)                                                                  \
    X(QString, bidPartCode, setBidPartCode)                                                                  \
    X(QString, marketStatusCode, setMarketStatusCode)                                                        \
    X(QXOptionalDecimal, ttmEps, setTtmEps)                                                                  \
    X(QXOptionalDecimal, dividendRate, setDividendRate)                                                      \
    X(QString, symbolType, setSymbolType)                                                                    \
    X(QXOptionalDecimal, turnoverRate, setTurnoverRate)                                                      \
    X(QXOptionalDecimal, peRate, setPeRate)                                                                  \
    X(QXOptionalDecimal, etf, setEtf)                                                                        \
    X(QXOptionalDecimal, floatMarketCap, setFloatMarketCap)                                                  \
    X(QString, exchange, setExchange)                                                                        \
    X(QXOptionalDecimal, marketValue, setMarketValue)                                                        \
    X(QXOptionalDecimal, marketCap, setMarketCap)                                                            \
    X(qint64, increases, setIncreases)                                                                       \
    X(qint64, decrements, setDecrements)                                                                     \
    X(qint64, flats, setFlats)                                                                               \
    X(QXOptionalDecimal, monthHigh, setMonthHigh)                                                            \
    X(QXOptionalDecimal, monthLow, setMonthLow)                                                              \
    X(QString, nameCN, setNameCN)                                                                            \
    X(qint64, halted, setHalted)                                                                             \
    X(QXOptionalDecimal, amplitude, setAmplitude)                                                            \
    X(QXOptionalDecimal, shares, setShares)                                                                  \
    X(QXOptionalDecimal, amount, setAmount)                                                                  \
    X(double, timestamp, setTimestamp)                                                                       \
    X(double, delay, setDelay)                                                                               \
    X(QXOptionalDecimal, floatShares, setFloatShares)                                                        \
    X(qint64, tradingStatus, setTradingStatus)                                                               \
    X(std::shared_ptr<QXNextMarketStatusModel>, nextMarketStatus, setNextMarketStatus)                       \
    X(QXOptionalDecimal, impliedVolPercentile, setImpliedVolPercentile)                                      \
    X(QXOptionalDecimal, impliedVol, setImpliedVol)                                                          \
    X(qx::Value, notice, setNotice)                                                                          \
    X(std::shared_ptr<QXStockSplitModel>, split, setSplit)                                                   \
    X(std::shared_ptr<QXStockRightsModel>, rights, setRights)                                                \
    X(std::shared_ptr<QXStockSymbolChangeModel>, symbolChange, setSymbolChange)                              \
    X(QXTimeRangeList, openAndCloseTimeList, setOpenAndCloseTimeList)                                        \
    X(QXOptionalDecimal, midPrice, setMidPrice)                                                              \
    X(QXOptionalDecimal, preMidPrice, setPreMidPrice)                                                        \
    X(double, midTimestamp, setMidTimestamp)                                                                 \
    X(QXOptionalDecimal, markPrice, setMarkPrice)                                                            \
    X(QXOptionalDecimal, preMarkPrice, setPreMarkPrice)                                                      \
    X(double, markTimestamp, setMarkTimestamp)                                                               \
    X(bool, dlc, setDlc)                                                                                     \
    X(QString, riskRating, setRiskRating)                                                                    \
    X(QString, riskRatingText, setRiskRatingText)                                                            \
    X(std::shared_ptr<QXAuctionPriceModel>, auctionPricing, setAuctionPricing)

class QXBaseStock : public QXStockModel {
public:
    QXBaseStock() = default;
    explicit QXBaseStock(FromMessage tag)
        : QXStockModel(tag) {}
    ~QXBaseStock() override;

    QX_BASE_STOCK_FIELDS(QX_MODEL_PROPERTY)

    // The adjusted previous close, or the previous close while it is absent.
    QXOptionalDecimal adjPreClose() const { return m_adjPreClose ? m_adjPreClose : m_preClose; }
    void setAdjPreClose(QXOptionalDecimal value) { m_adjPreClose = value; }

    // An index when the service says so ("index"); without that, a "STK" record whose symbol is
    // one of the index symbols.
    bool isIndexStock() const override;
    // The market-status code as an integer; 0 when absent or not wholly an integer.
    qint64 qx_marketStatus() const;
    // The session time pairs: an option record's own session times when it has them.
    virtual QVariantList getAllTradingTimes() const;

    // Applies a quote push: each field only when the message carries it; the auction pricing is
    // replaced, or cleared when the message has none. Subclasses extend it.
    virtual bool assignPropertiesFromProtoQuotes(const QXProtoQuote &quote);

    void mapFields(JSONObject::Mapper &mapper) override;

private:
    QXOptionalDecimal m_adjPreClose;
};

using QXBaseStockPtr = std::shared_ptr<QXBaseStock>;

// The extended-hours fields a push carries ("hourTrading..."), written into `current` (or a new
// snapshot); nothing when the push carries none. The amount only when asked.
QXHourTradingModelPtr QXHourTradingFromProtoQuote(const QXHourTradingModelPtr &current,
                                                  const QXProtoQuote &quote, bool withAmount);

// The stock model of FOREX instruments.
class QXForexStockModel : public QXBaseStock {
public:
    using QXBaseStock::QXBaseStock;
};
