// Small quote records that the stock models carry: extended-hours snapshots, auction prices,
// corporate splits, next market status, underlying briefs, grey-market schedule and quotes,
// related options, dual-listing briefs and structured-note descriptions. Plain records mapped
// under their own key names.
#pragma once

#include "core/models/QXBaseModel.h"

#include <QList>
#include <QString>

// One extended-hours quote snapshot (pre-market, after-hours or overnight).
#define QX_HOUR_TRADING_FIELDS(X)                                                                            \
    X(QString, latestTime, setLatestTime)                                                                    \
    X(QXOptionalDecimal, volume, setVolume)                                                                  \
    X(double, timestamp, setTimestamp)                                                                       \
    X(QXOptionalDecimal, preClose, setPreClose)                                                              \
    X(QString, tag, setTag)                                                                                  \
    X(QXOptionalDecimal, latestPrice, setLatestPrice)                                                        \
    X(QXOptionalDecimal, amount, setAmount)                                                                  \
    X(QString, session, setSession)                                                                          \
    X(QXOptionalDecimal, latestTimestamp, setLatestTimestamp)

class QXHourTradingModel : public QXBaseModel {
public:
    using QXBaseModel::QXBaseModel;
    QX_HOUR_TRADING_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
    // (latestPrice - preClose) / preClose; 0 when preClose is 0 or absent, a missing price as 0.
    qx::Decimal hourTradingChangeRatio() const;
};
using QXHourTradingModelPtr = std::shared_ptr<QXHourTradingModel>;

class QXAuctionPriceModel : public QXBaseModel {
public:
    QXAuctionPriceModel() = default;
    explicit QXAuctionPriceModel(FromMessage tag)
        : QXBaseModel(tag) {}
#define QX_AUCTION_FIELDS(X)                                                                                 \
    X(QXOptionalDecimal, auctionPrice, setAuctionPrice)                                                      \
    X(QXOptionalDecimal, referencePrice, setReferencePrice)                                                  \
    X(std::optional<qint64>, auctionVolume, setAuctionVolume)                                                \
    X(std::optional<qint64>, auctionTime, setAuctionTime)                                                    \
    X(std::optional<qint64>, referenceTime, setReferenceTime)
    QX_AUCTION_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};

// A split announcement, carried as the quote service sends it.
class QXStockSplitModel : public QXBaseModel {
public:
#define QX_SPLIT_FIELDS(X)                                                                                   \
    X(QXOptionalDecimal, forFactor, setForFactor) X(QXOptionalDecimal, toFactor, setToFactor)
    QX_SPLIT_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};

class QXNextMarketStatusModel : public QXBaseModel {
public:
#define QX_NEXT_STATUS_FIELDS(X)                                                                             \
    X(QString, tag, setTag)                                                                                  \
    X(qint64, tradingStatus, setTradingStatus) X(QXOptionalDecimal, beginTime, setBeginTime)
    QX_NEXT_STATUS_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};

// Brief quote of an underlying.
class QXULStockBriefModel : public QXBaseModel {
public:
#define QX_UL_BRIEF_FIELDS(X)                                                                                \
    X(QString, symbol, setSymbol)                                                                            \
    X(QString, market, setMarket)                                                                            \
    X(QString, nameCN, setNameCN)                                                                            \
    X(QString, secType, setSecType)                                                                          \
    X(QXOptionalDecimal, halted, setHalted)                                                                  \
    X(QXOptionalDecimal, delay, setDelay)                                                                    \
    X(QXOptionalDecimal, latestPrice, setLatestPrice)                                                        \
    X(QXOptionalDecimal, preClose, setPreClose)                                                              \
    X(QXOptionalDecimal, timestamp, setTimestamp)                                                            \
    X(QXOptionalDecimal, volume, setVolume)
    QX_UL_BRIEF_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};

// The brief of the other listing of a company listed in Hong Kong and on an A-share exchange.
class QXAHStockBriefModel : public QXBaseModel {
public:
#define QX_AH_BRIEF_FIELDS(X)                                                                                \
    X(QString, symbol, setSymbol)                                                                            \
    X(QString, market, setMarket)                                                                            \
    X(QString, nameCN, setNameCN)                                                                            \
    X(QString, premium, setPremium)                                                                          \
    X(QXOptionalDecimal, delay, setDelay)                                                                    \
    X(QXOptionalDecimal, latestPrice, setLatestPrice)                                                        \
    X(QXOptionalDecimal, preClose, setPreClose)                                                              \
    X(QString, secType, setSecType)                                                                          \
    X(QXOptionalDecimal, timestamp, setTimestamp)                                                            \
    X(QXOptionalDecimal, volume, setVolume)                                                                  \
    X(QXOptionalDecimal, halted, setHalted)
    QX_AH_BRIEF_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};

// Grey-market schedule of a new issue: opening and closing instants (ms since 1970).
class QXHKGreyMarketInfoModel : public QXBaseModel {
public:
#define QX_GREY_INFO_FIELDS(X)                                                                               \
    X(QXOptionalDecimal, greyOpeningTime, setGreyOpeningTime)                                                \
    X(QXOptionalDecimal, greyClosingTime, setGreyClosingTime)
    QX_GREY_INFO_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};

// The full grey-market quote, updated by pushes.
class QXHKGreyMarketDetailModel : public QXBaseModel {
public:
#define QX_GREY_DETAIL_FIELDS(X)                                                                             \
    X(QXOptionalDecimal, timestamp, setTimestamp)                                                            \
    X(QString, latestTime, setLatestTime)                                                                    \
    X(QXOptionalDecimal, latestPrice, setLatestPrice)                                                        \
    X(QXOptionalDecimal, preClose, setPreClose)                                                              \
    X(QXOptionalDecimal, volume, setVolume)                                                                  \
    X(QXOptionalDecimal, amount, setAmount)                                                                  \
    X(QXOptionalDecimal, open, setOpen)                                                                      \
    X(QXOptionalDecimal, high, setHigh)                                                                      \
    X(QXOptionalDecimal, low, setLow)
    QX_GREY_DETAIL_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};

// The grey-market price snapshot of a new issue.
class QXHKGreyMarketPriceModel : public QXBaseModel {
public:
#define QX_GREY_PRICE_FIELDS(X)                                                                              \
    X(QXOptionalDecimal, latestPrice, setLatestPrice)                                                        \
    X(QXOptionalDecimal, preClose, setPreClose)                                                              \
    X(QXOptionalDecimal, volume, setVolume)                                                                  \
    X(QXOptionalDecimal, amount, setAmount)                                                                  \
    X(QXOptionalDecimal, timestamp, setTimestamp)
    QX_GREY_PRICE_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};

// An option related to a stock.
class QXRelatedOptionModel : public QXBaseModel {
public:
#define QX_RELATED_OPTION_FIELDS(X)                                                                          \
    X(QString, market, setMarket)                                                                            \
    X(QString, optionSymbol, setOptionSymbol)                                                                \
    X(QString, underlyingSymbol, setUnderlyingSymbol)                                                        \
    X(QString, name, setName)                                                                                \
    X(QString, fullName, setFullName)
    QX_RELATED_OPTION_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};

// The related underlying stock quote of an option.
class QXOptionRelateStockModel : public QXBaseModel {
public:
#define QX_OPTION_RELATE_FIELDS(X)                                                                           \
    X(QString, symbol, setSymbol)                                                                            \
    X(QString, market, setMarket) X(QXOptionalDecimal, latestPrice, setLatestPrice)
    QX_OPTION_RELATE_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};

// A structured note's contract descriptions.
class QXNOTESStockModel : public QXBaseModel {
public:
#define QX_NOTES_FIELDS(X)                                                                                   \
    X(QString, contractExtraDescription, setContractExtraDescription)                                        \
    X(QString, contractMajorDescription, setContractMajorDescription)
    QX_NOTES_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
    // Fills each description still absent from an order or position record's texts.
    void assignPropertiesFromDescriptions(const QString &extra, const QString &major);
};
