// The adaptor of a security record: which field of which sub-record stands for each quote column
// by market, type and session, the typed value of every column, its plain text, and the
// per-column display cache. It refers to its record weakly: once the record is gone it answers
// absent for everything.
#pragma once

#include "core/models/QXBaseStock.h"
#include "core/security/QXSecurityPropertyCache.h"
#include "core/utilities/QXHook.h"
#include "core/utilities/QXNumberFormatter.h"

#include <memory>
#include <optional>

class QXSecurity;

// A price or change that may be missing; an invalid pair carries 0.
struct QXValidDouble {
    double value = 0;
    bool valid = false;
    friend bool operator==(const QXValidDouble &, const QXValidDouble &) = default;
};

// The signed-in user's option quotes of a market are delayed (US or HK).
QXHook<bool(QXMarketType market)> &QXOptionQuoteDelayHook();
// The symbol pool lists the symbol as an underlying whose options trade in extended hours.
QXHook<bool(const QString &symbol)> &QXOptionHourStockSymbolPoolHook();
// The trading-session monitor's market status for an identifier (2 regular).
QXHook<qint64(const QString &identifier)> &QXTradingSessionStatusHook();
// The user's preference for showing options' extended-hours state (on by default).
QXHook<bool()> &QXOptionShowExtendedHoursHook();

class QXSecurityAdaptor : public QXBaseModel {
public:
    explicit QXSecurityAdaptor(std::weak_ptr<QXSecurity> security);
    ~QXSecurityAdaptor() override;

    std::shared_ptr<QXSecurity> security() const { return m_security.lock(); }
    void setSecurity(std::weak_ptr<QXSecurity> security) { m_security = std::move(security); }

    // --- Value tests ---

    // A price above 1e-8; zero, tiny and negative prices only for records that trade at them.
    // Absent and NaN are never prices.
    bool isValidPrice(const QXOptionalDecimal &price) const;
    // Anything but a number is no price (logged).
    bool isValidPrice(const qx::Value &value) const;
    // The first figure of a text; divided by 100 when the text holds "%".
    static QXOptionalDecimal convertStringToNumber(const QString &text);

    // --- Sessions ---

    bool hasAdditional() const { return additionalHourTrading() != nullptr; }
    bool hasOvernight() const;
    QXHourTradingModelPtr additionalHourTrading() const;
    QXHourTradingModelPtr preHourTradingSnapshot() const;
    QXHourTradingModelPtr postHourTradingSnapshot() const;

    // --- Badges ---

    // The themed image identifier of the record's trading-state badge ("images/tradingState/…");
    // null for none.
    QString stateImage() const;
    // The name of the small tip icon beside a watchlist row; null for none.
    QString infoTipImageName() const;

    // --- Valid doubles ---

    QXValidDouble doubleLatestPrice() const;
    QXValidDouble doublePreClose() const;
    QXValidDouble doubleChange() const;
    QXValidDouble doubleChangeRate() const;

    // --- Typed column values (absent where the column has no value) ---

    QXOptionalDecimal quotesLastPrice() const;
    QXOptionalDecimal quotesOpen() const;
    QXOptionalDecimal quotesPreClose() const;
    QXOptionalDecimal quotesHigh() const;
    QXOptionalDecimal quotesLow() const;
    QXOptionalDecimal quotesChange() const;
    QXOptionalDecimal quotesChangeRate() const;
    QXOptionalDecimal quotesChangeRate5Min() const;
    QXOptionalDecimal quotesBidPrice() const;
    QXOptionalDecimal quotesAskPrice() const;
    QXOptionalDecimal quotesBidSize() const;
    QXOptionalDecimal quotesAskSize() const;
    QXOptionalDecimal quotesBidvol() const;
    QXOptionalDecimal quotesAskvol() const;
    QXOptionalDecimal quotesVolume() const;
    QXOptionalDecimal quotesAmount() const;
    QXOptionalDecimal quotesAllTimeValidPrice() const;
    QXOptionalDecimal quotesMarkPrice() const;
    QXOptionalDecimal quotesPreMarkPrice() const;
    QXOptionalDecimal quotesMarkChange() const;
    QXOptionalDecimal quotesMarkChangeRate() const;
    QXOptionalDecimal quotesMidPrice() const;
    QXOptionalDecimal quotesPreMidPrice() const;
    QXOptionalDecimal quotesMidChange() const;
    QXOptionalDecimal quotesMidChangeRate() const;
    QXOptionalDecimal quotesOddLotBidPrice() const;
    QXOptionalDecimal quotesOddLotAskPrice() const;
    QXOptionalDecimal quotesOddLotBidSize() const;
    QXOptionalDecimal quotesOddLotAskSize() const;
    QXOptionalDecimal quotesNewvol() const;
    QXOptionalDecimal quotesPosition() const;
    QXOptionalDecimal quotesPreSettlement() const;
    QXOptionalDecimal quotesDayAddPosition() const;
    QXOptionalDecimal quotesLimitUp() const;
    QXOptionalDecimal quotesLimitDown() const;
    QXOptionalDecimal quotesHourTradePrePrice() const;
    QXOptionalDecimal quotesHourTradeAftPrice() const;
    QXOptionalDecimal quotesHourTradeNewPrePrice() const;
    QXOptionalDecimal quotesHourTradeNewAftPrice() const;
    QXOptionalDecimal quotesHourTradeNewPreClosePrice() const;
    QXOptionalDecimal quotesHourTradeNewAftClosePrice() const;
    QXOptionalDecimal quotesHourTradeNewPreChangeRate() const;
    QXOptionalDecimal quotesHourTradeNewAftChangeRate() const;
    QXOptionalDecimal quotesAdditionalLastPrice() const;
    QXOptionalDecimal quotesAdditionalPreClose() const;
    QXOptionalDecimal quotesAdditionalChange() const;
    QXOptionalDecimal quotesAdditionalChangeRate() const;
    QXOptionalDecimal quotesOvernightLastPrice() const;
    QXOptionalDecimal quotesOvernightPreClose() const;
    QXOptionalDecimal quotesOvernightChange() const;
    QXOptionalDecimal quotesOvernightChangeRate() const;
    QXOptionalDecimal quotesTurnoverRate() const;
    QXOptionalDecimal quotesWeek52High() const;
    QXOptionalDecimal quotesWeek52Low() const;
    QXOptionalDecimal quotesAmplitude() const;
    QXOptionalDecimal quotesCommittee() const;
    QXOptionalDecimal quotesVolumeRatio() const;
    QXOptionalDecimal quotesMarketValue() const;
    QXOptionalDecimal quotesFloatMarketValue() const;
    QXOptionalDecimal quotesShares() const;
    QXOptionalDecimal quotesFloatShares() const;
    QXOptionalDecimal quotesPbRate() const;
    QXOptionalDecimal quotesDividePrice() const;
    QXOptionalDecimal quotesDivideRate() const;
    QXOptionalDecimal quotesRoe() const;
    QXOptionalDecimal quotesRoa() const;
    QXOptionalDecimal quotesEpsTTM() const;
    QXOptionalDecimal quotesEpsLYR() const;
    QXOptionalDecimal quotesPeRateTTM() const;
    QXOptionalDecimal quotesPeRateLYR() const;
    QXOptionalDecimal quotesExchangeMarketSize() const;
    QXOptionalDecimal quotesMonthHigh() const;
    QXOptionalDecimal quotesMonthLow() const;
    QXOptionalDecimal quotesImpliedVol() const;
    QXOptionalDecimal quotesImpliedVolPercentile() const;
    QXOptionalDecimal quotesFiveDayClose() const;
    QXOptionalDecimal quotesTwentyDayClose() const;
    QXOptionalDecimal quotesPrevYearClose() const;
    QXOptionalDecimal quotesPrevWeekClose() const;
    QXOptionalDecimal quotesPrevMonthClose() const;
    QXOptionalDecimal quotesPrevQuarterClose() const;
    QXOptionalDecimal quotesChange5Day() const;
    QXOptionalDecimal quotesChange20Day() const;
    QXOptionalDecimal quotesChangeWTD() const;
    QXOptionalDecimal quotesChangeMTD() const;
    QXOptionalDecimal quotesChangeQTD() const;
    QXOptionalDecimal quotesChangeYTD() const;
    QXOptionalDecimal quotesChangeRate5Day() const;
    QXOptionalDecimal quotesChangeRate20Day() const;
    QXOptionalDecimal quotesChangeRateWTD() const;
    QXOptionalDecimal quotesChangeRateMTD() const;
    QXOptionalDecimal quotesChangeRateQTD() const;
    QXOptionalDecimal quotesChangeRateYTD() const;
    QXOptionalDecimal quotesIPOPrice() const;
    QXOptionalDecimal quotesGreyLastPrice() const;
    QXOptionalDecimal quotesGreyChange() const;
    QXOptionalDecimal quotesGreyChangeRate() const;
    QXOptionalDecimal quotesYtm() const;
    QXOptionalDecimal quotesAskYield() const;
    QXOptionalDecimal quotesBidYield() const;
    QXOptionalDecimal quotesCouponRate() const;
    QXOptionalDecimal quotesCouponDate() const;
    QXOptionalDecimal quotesMaturityDate() const;
    QXOptionalDecimal quotesIssueDate() const;
    QXOptionalDecimal quotesLastTradingDate() const;
    QXOptionalDecimal quotesIssuePrice() const;
    QXOptionalDecimal quotesMinPurchaseAmount() const;
    QXOptionalDecimal quotesRemainYears() const;
    QXOptionalDecimal quotesAccruedInterest() const;
    QXOptionalDecimal quotesMacDuration() const;
    QXOptionalDecimal quotesModDuration() const;
    QXOptionalDecimal quotesConvexity() const;
    QXOptionalDecimal quotesParValue() const;
    QXOptionalDecimal quotesIssueSize() const;

    QXOptionalDecimal delayQuotesLastPrice() const;
    QXOptionalDecimal delayQuotesGreekLastPrice() const;
    QXOptionalDecimal calcGreekStockPrice() const;
    QXOptionalDecimal calcGreekUnderlyingPrice() const;
    QXOptionalDecimal getOptionHourStockPrice() const;

    // --- Formatting primitives ("--" for a missing value) ---

    QString displayStockPrice(const QXOptionalDecimal &value) const;
    QString numericStockPrice(const QXOptionalDecimal &value) const;
    QString displayStockChange(const QXOptionalDecimal &value) const;
    QString displayPercent(const QXOptionalDecimal &value, bool hasPrefix) const;
    QString displayFloat(const QXOptionalDecimal &value, int decimals) const;
    QString displayCompress(const QXOptionalDecimal &value, std::int64_t fraction = 2) const;
    QString formatSize(const QXOptionalDecimal &value) const;
    // "yyyyMMdd" in the user's date format; null for another length.
    static QString dateFormatter(const QString &yyyyMMdd);
    // Seconds (or milliseconds above 1e12) since 1970 as a date in the zone (New York when
    // empty); null for 0 or less.
    static QString dateFormatter(double timestamp, const QString &zoneName);

    // --- Names and symbols ---

    QString stringName() const;
    QString stringSymbol() const;
    QString stringNameCN() const;
    QString stringMarket() const;
    QString displayLocalName() const;
    QString stringRiskLocation() const;
    QString stringTradeCurrency() const;

    // --- Column texts ---

    QString stringLastPrice() const;
    QString stringOpen() const;
    QString stringPreClose() const;
    QString stringHigh() const;
    QString stringLow() const;
    QString stringBidPrice() const;
    QString stringAskPrice() const;
    QString stringChange() const;
    QString stringChangeRate() const;
    QString stringChangeRate5Min() const;
    QString stringVolume() const;
    QString stringAmount() const;
    QString stringBidSize() const;
    QString stringAskSize() const;
    QString stringMarkPrice() const;
    QString stringMarkChange() const;
    QString stringMarkChangeRate() const;
    QString stringMidPrice() const;
    QString stringMidChange() const;
    QString stringMidChangeRate() const;
    QString stringTurnoverRate() const;
    QString stringAmplitude() const;
    QString stringMarketValue() const;
    QString stringFloatMarketValue() const;
    QString stringShares() const;
    QString stringFloatShares() const;
    QString stringWeek52High() const;
    QString stringWeek52Low() const;
    QString stringEpsTTM() const;
    QString stringEpsLYR() const;
    QString stringPeRateTTM() const;
    QString stringPeRateLYR() const;
    QString stringCommittee() const;
    QString stringVolumeRatio() const;
    QString stringDivideRate() const;
    QString stringAdditionalLastPrice() const;
    QString stringNumericAdditionalLastPrice() const;
    QString stringAdditionalPreClose() const;
    QString stringAdditionalChange() const;
    QString stringAdditionalChangeRate() const;
    QString stringOvernightLastPrice() const;
    QString stringNumericOvernightLastPrice() const;
    QString stringOvernightPreClose() const;
    QString stringOvernightChange() const;
    QString stringOvernightChangeRate() const;
    QString stringHourTradeNewPreChangeRate() const;
    QString stringHourTradeNewAftChangeRate() const;
    QString stringIPOPrice() const;
    QString stringGreyLastPrice() const;
    QString stringGreyChange() const;
    QString stringGreyChangeRate() const;
    QString stringYtm() const;
    QString stringAskYield() const;
    QString stringBidYield() const;
    QString stringCouponRate() const;
    QString stringCouponDate() const;
    QString stringMaturityDate() const;
    QString stringRemainYears() const;
    QString stringIssueSize() const;
    // Futures price forms in the contract's own format; a change carries its sign.
    QString displayFutPrice(const QXOptionalDecimal &value) const;
    QString displayFutChange(const QXOptionalDecimal &value) const;
    // The underlying label of an option chain: US stocks their symbol, HK stocks their name;
    // null for others.
    QString displayNameForChainStk() const;
    // The title of a chart.
    QString stringSymbolForChart() const;
    QString stringOddLotBidPrice() const;
    QString stringOddLotAskPrice() const;
    QString stringOddLotBidSize() const;
    QString stringOddLotAskSize() const;
    QString stringPreMarkPrice() const;
    QString stringPreMidPrice() const;
    QString stringFiveDayClose() const;
    QString stringTwentyDayClose() const;
    QString stringPrevYearClose() const;
    QString stringMonthHigh() const;
    QString stringMonthLow() const;
    QString stringHourTradePrePrice() const;
    QString stringHourTradeAftPrice() const;
    QString stringHourTradeNewPrePrice() const;
    QString stringHourTradeNewAftPrice() const;
    QString stringDividePrice() const;
    QString stringIssuePrice() const;
    QString stringParValue() const;
    QString stringChange5Day() const;
    QString stringChange20Day() const;
    QString stringChangeYTD() const;
    QString stringChangeRate5Day() const;
    QString stringChangeRate20Day() const;
    QString stringChangeRateWTD() const;
    QString stringChangeRateMTD() const;
    QString stringChangeRateQTD() const;
    QString stringChangeRateYTD() const;
    QString stringImpliedVol() const;
    QString stringImpliedVolPercentile() const;
    QString stringMinPurchaseAmount() const;
    QString stringAccruedInterest() const;
    QString stringMacDuration() const;
    QString stringModDuration() const;
    QString stringConvexity() const;
    QString stringExchangeMarketSize() const;
    QString stringBidvol() const;
    QString stringAskvol() const;
    // The texts below may be null (no such value for the record); display values show "--".
    QString stringPbRate() const;
    QString stringRoe() const;
    QString stringRoa() const;
    QString stringTradeService() const;
    QString stringEarningDate() const;
    // Futures only.
    QString stringNewvol() const;
    QString stringPosition() const;
    QString stringDayAddPosition() const;
    QString stringPreSettlement() const;
    QString stringLimitUp() const;
    QString stringLimitDown() const;
    QString stringFirstNoticeDate() const;
    // Futures and bonds.
    QString stringLastTradingDate() const;
    QString stringIssueDate() const;

    // --- Display values ---
    //
    // A column's display value is its cache record: the same record on every call, refilled in
    // place, its texts rebuilt only when an input changed or the grouping setting did. It lives
    // as long as the record's adaptor. Null for a futures record whose contract details have not
    // arrived (the session prices excepted). Main thread only.

    // Prices coloured against the previous close.
    QXSecurityDisplayProtocol *displayLastPrice();
    QXSecurityDisplayProtocol *displayOpen();
    QXSecurityDisplayProtocol *displayHigh();
    QXSecurityDisplayProtocol *displayLow();
    QXSecurityDisplayProtocol *displayBidPrice();
    QXSecurityDisplayProtocol *displayAskPrice();
    QXSecurityDisplayProtocol *displayOddLotBidPrice();
    QXSecurityDisplayProtocol *displayOddLotAskPrice();
    QXSecurityDisplayProtocol *displayGreyLastPrice();
    // Signed values coloured by their sign.
    QXSecurityDisplayProtocol *displayChange();
    QXSecurityDisplayProtocol *displayChangeRate();
    QXSecurityDisplayProtocol *displayChangeRate5Min();
    QXSecurityDisplayProtocol *displayChange5Day();
    QXSecurityDisplayProtocol *displayChange20Day();
    QXSecurityDisplayProtocol *displayChangeYTD();
    QXSecurityDisplayProtocol *displayChangeRate5Day();
    QXSecurityDisplayProtocol *displayChangeRate20Day();
    QXSecurityDisplayProtocol *displayChangeRateWTD();
    QXSecurityDisplayProtocol *displayChangeRateMTD();
    QXSecurityDisplayProtocol *displayChangeRateQTD();
    QXSecurityDisplayProtocol *displayChangeRateYTD();
    QXSecurityDisplayProtocol *displayGreyChange();
    QXSecurityDisplayProtocol *displayGreyChangeRate();
    // Plain numbers, never coloured.
    QXSecurityDisplayProtocol *displayPreClose();
    QXSecurityDisplayProtocol *displayVolume();
    QXSecurityDisplayProtocol *displayAmount();
    QXSecurityDisplayProtocol *displayAskSize();
    QXSecurityDisplayProtocol *displayBidSize();
    QXSecurityDisplayProtocol *displayOddLotAskSize();
    QXSecurityDisplayProtocol *displayOddLotBidSize();
    QXSecurityDisplayProtocol *displayNewvol();
    QXSecurityDisplayProtocol *displayBidvol();
    QXSecurityDisplayProtocol *displayAskvol();
    QXSecurityDisplayProtocol *displayTurnoverRate();
    QXSecurityDisplayProtocol *displayAmplitude();
    QXSecurityDisplayProtocol *displayWeek52High();
    QXSecurityDisplayProtocol *displayWeek52Low();
    QXSecurityDisplayProtocol *displayMonthHigh();
    QXSecurityDisplayProtocol *displayMonthLow();
    QXSecurityDisplayProtocol *displayFiveDayClose();
    QXSecurityDisplayProtocol *displayTwentyDayClose();
    QXSecurityDisplayProtocol *displayPrevYearClose();
    QXSecurityDisplayProtocol *displayCommittee();
    QXSecurityDisplayProtocol *displayVolumeRatio();
    QXSecurityDisplayProtocol *displayExchangeMarketSize();
    QXSecurityDisplayProtocol *displayMarkPrice();
    QXSecurityDisplayProtocol *displayPreMarkPrice();
    QXSecurityDisplayProtocol *displayMarkChange();
    QXSecurityDisplayProtocol *displayMarkChangeRate();
    QXSecurityDisplayProtocol *displayMidPrice();
    QXSecurityDisplayProtocol *displayPreMidPrice();
    QXSecurityDisplayProtocol *displayMidChange();
    QXSecurityDisplayProtocol *displayMidChangeRate();
    QXSecurityDisplayProtocol *displayPosition();
    QXSecurityDisplayProtocol *displayPreSettlement();
    QXSecurityDisplayProtocol *displayDayAddPosition();
    QXSecurityDisplayProtocol *displayLimitUp();
    QXSecurityDisplayProtocol *displayLimitDown();
    QXSecurityDisplayProtocol *displayMarketValue();
    QXSecurityDisplayProtocol *displayFloatMarketValue();
    QXSecurityDisplayProtocol *displayShares();
    QXSecurityDisplayProtocol *displayFloatShares();
    QXSecurityDisplayProtocol *displayPbRate();
    QXSecurityDisplayProtocol *displayDividePrice();
    QXSecurityDisplayProtocol *displayDivideRate();
    QXSecurityDisplayProtocol *displayRoe();
    QXSecurityDisplayProtocol *displayRoa();
    QXSecurityDisplayProtocol *displayEpsTTM();
    QXSecurityDisplayProtocol *displayEpsLYR();
    QXSecurityDisplayProtocol *displayPeRateTTM();
    QXSecurityDisplayProtocol *displayPeRateLYR();
    QXSecurityDisplayProtocol *displayImpliedVol();
    QXSecurityDisplayProtocol *displayImpliedVolPercentile();
    QXSecurityDisplayProtocol *displayIPOPrice();
    QXSecurityDisplayProtocol *displayYtm();
    QXSecurityDisplayProtocol *displayAskYield();
    QXSecurityDisplayProtocol *displayBidYield();
    QXSecurityDisplayProtocol *displayCouponDate();
    QXSecurityDisplayProtocol *displayCouponRate();
    QXSecurityDisplayProtocol *displayMaturityDate();
    QXSecurityDisplayProtocol *displayIssuePrice();
    QXSecurityDisplayProtocol *displayMinPurchaseAmount();
    QXSecurityDisplayProtocol *displayRemainYears();
    QXSecurityDisplayProtocol *displayAccruedInterest();
    QXSecurityDisplayProtocol *displayMacDuration();
    QXSecurityDisplayProtocol *displayModDuration();
    QXSecurityDisplayProtocol *displayConvexity();
    QXSecurityDisplayProtocol *displayParValue();
    QXSecurityDisplayProtocol *displayIssueSize();
    QXSecurityDisplayProtocol *displayIssueDate();
    // Texts compared as texts.
    QXSecurityDisplayProtocol *displayLastTradingDate();
    QXSecurityDisplayProtocol *displayFirstNoticeDate();
    QXSecurityDisplayProtocol *displayTradeService();
    QXSecurityDisplayProtocol *displayEarningDate();

    // Extended hours: the additional session's price against the regular latest price, the
    // pre-market and after-hours snapshots against their own previous close.
    QXSecurityDisplayProtocol *displayHourTradePrePrice();
    QXSecurityDisplayProtocol *displayHourTradeAftPrice();
    QXSecurityDisplayProtocol *displayHourTradeNewPrePrice();
    QXSecurityDisplayProtocol *displayHourTradeNewAftPrice();
    QXSecurityDisplayProtocol *displayHourTradeNewPreChangeRate();
    QXSecurityDisplayProtocol *displayHourTradeNewAftChangeRate();
    // The additional and overnight sessions; each last price has a display and a numeric form
    // (no grouping) with a record of its own.
    QXSecurityDisplayProtocol *displayAdditionalLastPrice() { return getAdditionalLastPriceAsDisplay(true); }
    QXSecurityDisplayProtocol *numericAdditionalLastPrice() { return getAdditionalLastPriceAsDisplay(false); }
    QXSecurityDisplayProtocol *displayAdditionalPreClose();
    QXSecurityDisplayProtocol *displayAdditionalChange();
    QXSecurityDisplayProtocol *displayAdditionalChangeRate();
    QXSecurityDisplayProtocol *displayOvernightLastPrice() { return getOvernightLastPriceAsDisplay(true); }
    QXSecurityDisplayProtocol *numericOvernightLastPrice() { return getOvernightLastPriceAsDisplay(false); }
    QXSecurityDisplayProtocol *displayOvernightPreClose();
    QXSecurityDisplayProtocol *displayOvernightChange();
    QXSecurityDisplayProtocol *displayOvernightChangeRate();
    QXSecurityDisplayProtocol *getAdditionalLastPriceAsDisplay(bool asDisplay);
    QXSecurityDisplayProtocol *getOvernightLastPriceAsDisplay(bool asDisplay);
    // The localized label of the current additional session, of the overnight session; null
    // for none.
    QString displayAdditionalState() const;
    QString displayOvernightState() const;

    // --- Display cache ---

    QXSecurityCacheSlots &caches() { return m_caches; }

private:
    const QXNumberFormatter *priceFormatter(bool numeric) const;
    QString priceText(const QXOptionalDecimal &value) const;
    QString changeText(const QXOptionalDecimal &current, const QXOptionalDecimal &base,
                       const QXOptionalDecimal &change) const;
    QString rateText(const QXOptionalDecimal &current, const QXOptionalDecimal &base,
                     const QXOptionalDecimal &rate) const;
    QXOptionalDecimal change(const QXOptionalDecimal &current, const QXOptionalDecimal &base) const;
    QXOptionalDecimal rate(const QXOptionalDecimal &change, const QXOptionalDecimal &base) const;

    std::weak_ptr<QXSecurity> m_security;
    mutable std::optional<QXNumberFormatter> m_stockPriceFormatter;
    mutable std::optional<QXNumberFormatter> m_numericStockPriceFormatter;
    mutable QXNumberFormatter m_stockChangePriceFormatter;
    mutable qint64 m_changeDecimals = -1; // what the change formatter is set up for
    QXSecurityCacheSlots m_caches;
};
