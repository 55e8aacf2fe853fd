// The brief quote of one security as lists, watchlists and positions receive it, with the price
// it presents now and the price a position is valued with.
#pragma once

#include "core/models/QXQuoteRecords.h"
#include "core/models/QXStockModel.h"

#define QX_STOCK_BRIEF_FIELDS(X)                                                                             \
    X(QString, nameCN, setNameCN)                                                                            \
    X(qint64, halted, setHalted)                                                                             \
    X(QXHourTradingModelPtr, hourTrading, setHourTrading)                                                    \
    X(QXHourTradingModelPtr, overnightTrading, setOvernightTrading)                                          \
    X(double, delay, setDelay)                                                                               \
    X(QXOptionalDecimal, latestPrice, setLatestPrice)                                                        \
    X(QXOptionalDecimal, preClose, setPreClose)                                                              \
    X(double, timestamp, setTimestamp)                                                                       \
    X(QXOptionalDecimal, volume, setVolume)                                                                  \
    X(bool, boSrc, setBoSrc)                                                                                 \
    X(QXOptionalDecimal, midPrice, setMidPrice)                                                              \
    X(QXOptionalDecimal, preMidPrice, setPreMidPrice)                                                        \
    X(double, midTimestamp, setMidTimestamp)                                                                 \
    X(QXOptionalDecimal, markPrice, setMarkPrice)                                                            \
    X(QXOptionalDecimal, preMarkPrice, setPreMarkPrice)                                                      \
    X(double, markTimestamp, setMarkTimestamp)                                                               \
    X(QXOptionalDecimal, cryptoVolume, setCryptoVolume)                                                      \
    X(QString, name, setName)                                                                                \
    X(QXOptionalDecimal, maturityDate, setMaturityDate)                                                      \
    X(std::shared_ptr<QXHKGreyMarketPriceModel>, greyMarket, setGreyMarket)

// How positions are priced: 1 with pre-market and after-hours prices, 2 with overnight ones too.
enum QXPositionPnlCalculateMode : quint64 {
    QXPositionPnlCalculateModePreandPost = 1,
    QXPositionPnlCalculateModeOvernight = 2,
};

class QXStockBriefModel : public QXStockModel {
public:
    using QXStockModel::QXStockModel;
    QX_STOCK_BRIEF_FIELDS(QX_MODEL_PROPERTY)

    // The extended-hours price when the snapshot has one, else the regular latest price.
    QXOptionalDecimal presentLatestPrice() const;
    // Mode 2 prefers the overnight price; every other mode is mode 1.
    QXOptionalDecimal latestPriceFromPositionCalculateMode(quint64 mode) const;

    void mapFields(JSONObject::Mapper &mapper) override;

protected:
    QString stockSymbolKey() const override { return QStringLiteral("underlyingSymbol"); }
};
