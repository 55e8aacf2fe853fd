// Records the option model prices itself with: the underlying, forward and futures quotes it
// reads, the pricing input and the Greek result. The option calculator itself belongs to the
// option engine, which installs it through QXOptionCalculatorHook.
#pragma once

#include "core/models/QXBaseModel.h"

class QXUSOptionModel;

// Quote of an option's underlying; `greekLatestPrice` is the price used for pricing.
class QXOptionUnderlyingQuoteModel : public QXBaseModel {
public:
#define QX_UNDERLYING_QUOTE_FIELDS(X)                                                                        \
    X(QXOptionalDecimal, latestPrice, setLatestPrice)                                                        \
    X(QXOptionalDecimal, greekLatestPrice, setGreekLatestPrice)
    QX_UNDERLYING_QUOTE_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};

// Forward quote of an index option's underlying.
class QXRelatedForwardQuote : public QXBaseModel {
public:
#define QX_FORWARD_QUOTE_FIELDS(X) X(QXOptionalDecimal, forwardPrice, setForwardPrice)
    QX_FORWARD_QUOTE_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};

// Futures quote of the underlying of a futures-priced (VIX-family) option.
class QXFutUnderlyingQuote : public QXBaseModel {
public:
#define QX_FUT_UNDERLYING_FIELDS(X) X(QXOptionalDecimal, interpolatedPrice, setInterpolatedPrice)
    QX_FUT_UNDERLYING_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};

// The option's day bar, kept as mapped.
class QXUSOptionDayBarModel : public QXBaseModel {
public:
#define QX_OPTION_DAY_BAR_FIELDS(X)                                                                          \
    X(QXOptionalDecimal, open, setOpen)                                                                      \
    X(QXOptionalDecimal, high, setHigh)                                                                      \
    X(QXOptionalDecimal, low, setLow)                                                                        \
    X(QXOptionalDecimal, close, setClose)                                                                    \
    X(QXOptionalDecimal, volume, setVolume)                                                                  \
    X(QXOptionalDecimal, time, setTime)
    QX_OPTION_DAY_BAR_FIELDS(QX_MODEL_PROPERTY)
    void mapFields(JSONObject::Mapper &mapper) override;
};

struct QXOptionGreekModel {
    QXOptionalDecimal NPV, delta, gamma, vega, theta, rho, iv;
    QXOptionalDecimal buyProfitProbability, outOfMoneyProbability, inMoneyProbability;
    QXOptionalDecimal timeValue, instrinsicValue;
};

// Calculation modes: 6 futures-priced index option, 5 futures-priced, 2 index option, 1 neither.
qint64 QXGreekCalcModeWithFutOpt(bool futOpt, bool indexOption);

struct QXOptionCalculateModel {
    QString market;
    QString expiry;
    double evaluationTime = 0; // ms since 1970, server time
    qx::Decimal ratesBonds;
    QString strike;
    QString right;
    qint64 calcMode = 1;
    QXOptionalDecimal midPrice;
    QXOptionalDecimal stockLatestPrice;
    QXOptionalDecimal underlyingPrice;
    QXOptionalDecimal dividendYield;
    std::weak_ptr<const QXUSOptionModel> associatedOrigin;
    bool defaultIv = false;
    bool probability = false;

    // The calculator's result; nothing while no calculator is installed or it cannot price.
    std::optional<QXOptionGreekModel> calculate() const;
};

// The option calculator of the option engine.
QXHook<std::optional<QXOptionGreekModel>(const QXOptionCalculateModel &)> &QXOptionCalculatorHook();
// The dividend yield for an underlying price, dividend, rate, mode and forward price.
QXHook<QXOptionalDecimal(const QXOptionalDecimal &underlyingPrice, const QXOptionalDecimal &dividePrice,
                         const qx::Decimal &rate, qint64 mode, const QXOptionalDecimal &forwardPrice)> &
QXOptionDividendYieldHook();
