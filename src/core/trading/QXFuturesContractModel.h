// Futures contracts: the contract record with its price formats and states, its reference,
// trading-time, margin and market-status records, the price conversions, the shared contract
// cache and the futures price-point and tick answers.
//
// Prices: a "quote price" is in quote precision; a "display price" is the quote price times the
// contract's display multiplier and is what the screens and the order entry show and take; a
// "trade price" is the price sent with an order, which is the display price. Interest-rate
// contracts ("Interest" quotation) write prices in 32nds: whole part, "'" and three digits, the
// 32nds and their tenths ("110'165" is 110 + 16.5/32).
//
// Every display text of a price is "--" when the price is missing or cannot be written.
#pragma once

#include "core/models/QXBaseModel.h"
#include "core/trading/QXTradeContract.h"
#include "core/utilities/QXHook.h"
#include "platform/error.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QXFuturesContractModel : public QXBaseModel {
public:
    static constexpr double kStateWindowMs = 604800000.0; // seven days

    enum ContractState : quint64 {
        ContractStateNormal = 0,
        ContractStateBeforeFirstNotice = 1, // within seven days before the first notice date
        ContractStateAfterFirstNotice = 2,  // past the first notice date, the last trading date further away
        ContractStateBeforeLastTrading = 3, // within seven days before the last trading date
        ContractStateExpired = 4,           // past the last trading date
    };

    bool needKeyValuesCache() const override { return true; }

    const QString &contractCode() const { return m_contractCode; }
    void setContractCode(const QString &code) { m_contractCode = code; }
    const QString &contractId() const { return m_contractId; }
    const QString &exchangeCode() const { return m_exchangeCode; }
    const QString &exchangeId() const { return m_exchangeId; }
    const QString &securityType() const { return m_securityType; }
    const QString &symbolId() const { return m_symbolId; }
    const QString &symbol() const { return m_symbol; }
    const QString &symbolName() const { return m_symbolName; }
    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    bool isMain() const { return m_isMain; }
    qint64 maxScale() const { return m_maxScale; }
    void setMaxScale(qint64 scale) { m_maxScale = scale; }
    const QString &currency() const { return m_currency; }
    const std::optional<qx::Decimal> &displayMultiplier() const { return m_displayMultiplier; }
    void setDisplayMultiplier(std::optional<qx::Decimal> m) { m_displayMultiplier = m; }
    qint64 marketQuotesDisplayType() const { return m_marketQuotesDisplayType; }
    const QString &quotesDisplayType() const { return m_quotesDisplayType; }
    void setQuotesDisplayType(const QString &type) { m_quotesDisplayType = type; }
    const QString &firstNoticeDate() const { return m_firstNoticeDate; } // "yyyyMMdd"
    void setFirstNoticeDate(const QString &date) { m_firstNoticeDate = date; }
    const QString &lastTradingDate() const { return m_lastTradingDate; } // "yyyyMMdd"
    void setLastTradingDate(const QString &date) { m_lastTradingDate = date; }
    bool hasVWAP() const { return m_hasVWAP; }
    bool overnightSupported() const { return m_overnightSupported; }
    const QString &categoryId() const { return m_categoryId; }
    const std::optional<qx::Decimal> &multiplier() const { return m_multiplier; }
    const QList<std::shared_ptr<QXTickSizeRange>> &tickSizes() const { return m_tickSizes; }

    // Interest-rate quotation in 32nds.
    bool isInterestQuoted() const;

    // ---- price conversions ----
    std::optional<qx::Decimal>
    displayPriceFromQuotesPrice(const std::optional<qx::Decimal> &quotesPrice) const;
    std::optional<qx::Decimal> tradePriceFromQuotesPrice(const std::optional<qx::Decimal> &quotesPrice) const;
    std::optional<qx::Decimal>
    tradePriceFromDisplayPrice(const std::optional<qx::Decimal> &displayPrice) const;

    // ---- price texts ----
    // A quote price written as a display price (32nds for interest quotation, else maxScale
    // decimals, grouped by preference).
    QString displayForQuotesPrice(const std::optional<qx::Decimal> &quotesPrice,
                                  bool needPositivePrefix = false) const;
    QString displayForQuotesPriceNoGrouping(const std::optional<qx::Decimal> &quotesPrice,
                                            bool noGrouping) const;
    // A display (or trade) price in the contract's format.
    QString displayForPrice(const std::optional<qx::Decimal> &price, bool needPositivePrefix = false) const;
    QString displayForPriceNoGrouping(const std::optional<qx::Decimal> &price, bool noGrouping) const;
    QString displayForPrice(const std::optional<qx::Decimal> &price, qint64 scale, bool needPositivePrefix,
                            bool noGrouping = false) const;
    QString displayForTradePrice(const std::optional<qx::Decimal> &price, bool noGrouping = false) const;

    // ---- ticks ----
    // The tick of the band that holds the price; none when no band does.
    std::optional<qx::Decimal> increasementForPrice(const std::optional<qx::Decimal> &displayPrice) const;
    QString displayIncreasementForPrice(const std::optional<qx::Decimal> &displayPrice) const;
    // On the tick grid of its band.
    bool isValidatePrice(const std::optional<qx::Decimal> &price) const;
    // Steps a display price by |factor| ticks, up for a positive factor and down for a negative one,
    // taking each step's tick from the band it lands in; factor 0 moves the price to the nearest
    // point of its band's grid. Without negativeEnable the price stops at 0. `increment` receives
    // the last tick used. The start price comes back when the result would reach 1e9; none when no
    // band covers the price.
    std::optional<qx::Decimal> operateForPrice(const std::optional<qx::Decimal> &price, qint64 factor,
                                               std::optional<qx::Decimal> *increment,
                                               bool negativeEnable) const;

    // ---- states, from the server time ----
    ContractState contractState() const;
    ContractState contractStateAt(double nowMs) const;
    // "online", "FND", "LTD-2", "LTD-1" or "expiry", for the states 0 to 4.
    QString expiryStatus() const;

    void mapFields(JSONObject::Mapper &mapper) override;

private:
    QString m_contractCode;
    QString m_contractId;
    QString m_exchangeCode;
    QString m_exchangeId;
    QString m_securityType;
    QString m_symbolId;
    QString m_symbol;
    QString m_symbolName;
    QString m_name;
    bool m_isMain = false;
    qint64 m_maxScale = 2;
    QString m_currency;
    std::optional<qx::Decimal> m_displayMultiplier;
    qint64 m_marketQuotesDisplayType = 0;
    QString m_quotesDisplayType;
    QString m_firstNoticeDate;
    QString m_lastTradingDate;
    bool m_hasVWAP = false;
    bool m_overnightSupported = false;
    QString m_categoryId;
    std::optional<qx::Decimal> m_multiplier;
    QList<std::shared_ptr<QXTickSizeRange>> m_tickSizes;
};

class QXFuturesPriceUtil {
public:
    // A number back as it is; an interest text ("110'165", "-0'080") through the 32nds; other texts
    // read as decimals; none for anything that is not a legal futures price.
    static std::optional<qx::Decimal> realPriceFromDisplayPrice(const qx::Value &displayPrice);
    // Sign, whole part, "'" and three digits of 32nds and tenths (rounded to the nearest tenth).
    static QString displayForInterestPrice(const std::optional<qx::Decimal> &price, bool needPositivePrefix);
};

// The concrete contract a main contract refers to over a period.
class QXFuturesReferContract : public QXBaseModel {
public:
    QString contractCode;
    std::shared_ptr<QXFuturesContractModel> contract;
    qint64 start = 0;
    qint64 end = 0;

    void mapFields(JSONObject::Mapper &mapper) override;
};

class QXFuturesContractTradingTimeModel : public QXBaseModel {
public:
    bool needKeyValuesCache() const override { return true; }

    QString contractCode;
    QList<QList<double>> currentTradingTime; // [begin, end] in ms
    QList<QList<double>> currentBiddingTime;
    double holidayBeginTime = 0;
    double holidayEndTime = 0;

    // 3 in a holiday, 0 trading, 1 bidding, 2 otherwise. A time of 0 means now (server time).
    qint64 contractTradingStateForTime(double timeMs, double delayMs) const;
    // The record was fetched on another trading day than now.
    bool needUpdate() const;

    void mapFields(JSONObject::Mapper &mapper) override;
};

class QXFuturesContractMarginModel : public QXBaseModel {
public:
    bool needKeyValuesCache() const override { return true; }

    QString contractCode;
    std::optional<qx::Decimal> initialMargin;
    std::optional<qx::Decimal> maintenanceMargin;
    QString currency;

    void mapFields(JSONObject::Mapper &mapper) override;
};

class QXFuturesContractMarketStatusModel : public QXBaseModel {
public:
    bool needKeyValuesCache() const override { return true; }

    QString contractCode;
    QString marketStatus;
    double beginTime = 0; // when the next status begins, ms

    void mapFields(JSONObject::Mapper &mapper) override;
};

class QXFuturesPricePointsItemModel : public QXBaseModel {
public:
    qint64 price = 0;
    qint64 totalDealVol = 0;
    qint64 bidDealVol = 0;
    qint64 askDealVol = 0;
    qint64 neutralDealVol = 0;
    qint64 maxVol = 0;
    qint64 priceOffset = 0;
    // price ÷ 10^priceOffset.
    qx::Decimal quotesPrice() const;

    void mapFields(JSONObject::Mapper &mapper) override;
};

class QXFuturesPricePointsModel : public QXBaseModel {
public:
    QString contractCode;
    QString contractId;
    qint64 maxVol = 0;
    qint64 priceOffset = 0;
    double serverTime = 0;
    QList<std::shared_ptr<QXFuturesPricePointsItemModel>> items;

    void mapFields(JSONObject::Mapper &mapper) override;
    void didMapFields(JSONObject::Mapper &mapper) override; // hands priceOffset and maxVol to the items
};

class QXFuturesTickItemModel : public QXBaseModel {
public:
    qint64 tid = 0; // "id"
    qint64 price = 0;
    qint64 volume = 0;
    double time = 0;
    QString type;

    void mapFields(JSONObject::Mapper &mapper) override;
};

class QXFuturesTickModel : public QXBaseModel {
public:
    QList<std::shared_ptr<QXFuturesTickItemModel>> items;
    qint64 priceOffset = 0;
    double serverTime = 0;
    QString contractCode;
    QString contractId;

    void mapFields(JSONObject::Mapper &mapper) override;
};

// The shared cache of futures contracts by contract code. Contracts are fetched through the hook
// the futures service installs and kept for the life of the process.
class QXFUTContracts {
public:
    using FetchCompletion =
        std::function<void(const QList<std::shared_ptr<QXFuturesContractModel>> &contracts,
                           const std::optional<qx::Error> &error)>;
    static QXHook<void(const QStringList &contractCodes, FetchCompletion completion)> &fetchContracts();

    static QXFUTContracts &shared();

    // Calls back once with the contracts found, cached ones at once and the rest after one fetch.
    void
    contractWithSymbols(const QStringList &symbols,
                        std::function<void(const QList<std::shared_ptr<QXFuturesContractModel>> &)> complete);
    void contractWithSymbol(
        const QString &symbol,
        std::function<void(const std::shared_ptr<QXFuturesContractModel> &, const std::optional<qx::Error> &)>
            complete);

    std::shared_ptr<QXFuturesContractModel> cachedContract(const QString &contractCode) const;
    void store(const QList<std::shared_ptr<QXFuturesContractModel>> &contracts);
    void clear();

private:
    mutable std::mutex m_mutex;
    QHash<QString, std::shared_ptr<QXFuturesContractModel>> m_contracts;
};
