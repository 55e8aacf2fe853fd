// The display value cache: one small record per quote column and security that remembers the
// raw values a text was made from, the text, its attributed form and its colour state, so that
// lists redrawing many rows many times a second reuse unchanged texts.
#pragma once

#include "core/models/QXBaseModel.h"
#include "core/utilities/QXAttributedText.h"
#include "core/utilities/QXHook.h"

#include <array>
#include <memory>

// The colour a display value asks the theme for: neutral ("C101"), rising or falling.
enum class QXQuoteColorRole : quint8 { neutral, rise, fall };
// The theme colour of a role under the user's red/green convention: rising is the red
// "colors/C2/C203" when the convention is 1 and the green "colors/C2/C204" otherwise, falling
// the other of the two, neutral "colors/C1/C101".
QXColorRef QXQuoteColorRef(QXQuoteColorRole role);

// The user's red/green convention (1 rises red, 2 the reverse); by default the preference
// quoteColor of the signed-in user.
QXHook<qint64()> &QXQuoteColorPreferenceHook();
// The user's grouping-separator preference; the preferences install it.
QXHook<bool()> &QXGroupingSeparatorPreferenceHook();

// What every display value answers.
class QXSecurityDisplayProtocol {
public:
    virtual ~QXSecurityDisplayProtocol() = default;
    virtual QXQuoteColorRole textColor() const = 0;
    virtual const QString &stringValue() const = 0;
    virtual const std::optional<QXAttributedText> &attributedStringValue() = 0;
};

class QXSecurityPropertyCacheModel : public QXBaseModel, public QXSecurityDisplayProtocol {
public:
    // Neutral; the current colour convention and grouping setting recorded.
    QXSecurityPropertyCacheModel();

    // 0 neutral, 1 rising, 2 falling.
    QXQuoteColorRole textColor() const override;
    // "--" while no text is stored.
    const QString &stringValue() const override;
    void setStringValue(const QString &text);
    // Rebuilt with the new colour after a change of the red/green convention.
    const std::optional<QXAttributedText> &attributedStringValue() override;
    void setAttributedStringValue(std::optional<QXAttributedText> text) {
        m_attributedStringValue = std::move(text);
    }
    // The paragraph of a table cell: right-aligned, truncated at the tail.
    static QXParagraphStyle paragraphStyle() {
        return QXParagraphStyle{QXTextAlignment::right, QXLineBreakMode::byTruncatingTail};
    }

    const qx::Value &value1() const { return m_value1; }
    void setValue1(const qx::Value &value) { m_value1 = value; }
    const qx::Value &value2() const { return m_value2; }
    void setValue2(const qx::Value &value) { m_value2 = value; }
    quint64 textColorState() const { return m_textColorState; }
    void setTextColorState(quint64 state) { m_textColorState = state; }
    qint64 quoteColorType() const { return m_quoteColorType; }
    void setQuoteColorType(qint64 type) { m_quoteColorType = type; }
    quint64 cacheType() const { return m_cacheType; }
    void setCacheType(quint64 type) { m_cacheType = type; }

    bool isRedGreenChanged() const;
    void recordRedGreen();
    void recordCacheType();
    // Both present, made under the current grouping setting, of related kinds, and equal.
    bool isValueEqualToValue(const qx::Value &newValue, const qx::Value &cached) const;
    bool isEqualToCacheValue(const qx::Value &newValue) const {
        return isValueEqualToValue(newValue, m_value1);
    }
    bool isEqualToCacheValue(const qx::Value &new1, const qx::Value &new2) const {
        return isValueEqualToValue(new1, m_value1) && isValueEqualToValue(new2, m_value2);
    }
    // The same tests for decimals before they are boxed, so that an unchanged value costs no
    // allocation and the grouping setting is asked once.
    bool isEqualToCacheValue(const std::optional<qx::Decimal> &newValue) const;
    bool isEqualToCacheValue(const std::optional<qx::Decimal> &new1,
                             const std::optional<qx::Decimal> &new2) const;
    void clearCache();

private:
    // Equal to a cached decimal; leaves out the grouping test. Nothing for another cached kind.
    static std::optional<bool> sameDecimal(const std::optional<qx::Decimal> &newValue,
                                           const qx::Value &cached);
    bool isGroupingCurrent() const;

    QString m_stringValue;
    qx::Value m_value1;
    qx::Value m_value2;
    quint64 m_textColorState = 0;
    std::optional<QXAttributedText> m_attributedStringValue;
    qint64 m_quoteColorType = 0;
    quint64 m_cacheType = 0;
};

#define QX_SECURITY_CACHE_COLUMNS(X)                                                                         \
    X(LastPrice)                                                                                             \
    X(Open)                                                                                                  \
    X(PreClose)                                                                                              \
    X(Change)                                                                                                \
    X(ChangeRate)                                                                                            \
    X(ChangeRate5Min)                                                                                        \
    X(High)                                                                                                  \
    X(Low) X(BidPrice) X(AskPrice) X(Volume) X(AskSize) X(BidSize) X(OddLotBidPrice) X(OddLotAskPrice) X(    \
        OddLotAskSize) X(OddLotBidSize) X(MarkPrice) X(PreMarkPrice) X(MarkChange) X(MarkChangeRate)         \
        X(MidPrice) X(PreMidPrice) X(MidChange) X(MidChangeRate) X(Newvol) X(Bidvol) X(Askvol) X(            \
            Position) X(PreSettlement) X(DayAddPosition) X(LimitUp) X(LimitDown) X(LastTradingDate)          \
            X(FirstNoticeDate) X(TurnoverRate) X(Week52High) X(Week52Low) X(Amplitude) X(                    \
                HourTradePrePrice) X(HourTradeAftPrice) X(HourTradeNewPrePrice) X(HourTradeNewAftPrice)      \
                X(HourTradeNewPreChangeRate) X(HourTradeNewAftChangeRate) X(Committee) X(VolumeRatio) X(     \
                    Amount) X(MarketValue) X(FloatMarketValue) X(Shares) X(FloatShares) X(PbRate)            \
                    X(DividePrice) X(DivideRate) X(Roe) X(Roa) X(EpsTTM) X(EpsLYR) X(PeRateTTM) X(PeRateLYR) \
                        X(TradeService) X(ExchangeMarketSize) X(EarningDate) X(AdditionalLastPrice) X(       \
                            NumericAdditionalLastPrice) X(AdditionalPreClose) X(AdditionalChange)            \
                            X(AdditionalChangeRate) X(OvernightLastPrice) X(NumericOvernightLastPrice) X(    \
                                OvernightPreClose) X(OvernightChange) X(OvernightChangeRate) X(FiveDayClose) \
                                X(TwentyDayClose) X(PrevYearClose) X(Change5Day) X(Change20Day) X(ChangeYTD) \
                                    X(ChangeRate5Day) X(ChangeRate20Day) X(ChangeRateWTD) X(ChangeRateMTD)   \
                                        X(ChangeRateQTD) X(ChangeRateYTD) X(MonthHigh) X(MonthLow)           \
                                            X(ImpliedVolPercentile) X(ImpliedVol) X(IPOPrice)                \
                                                X(GreyLastPrice) X(GreyChange) X(GreyChangeRate) X(Ytm)      \
                                                    X(AskYield) X(BidYield) X(CouponDate) X(CouponRate)      \
                                                        X(MaturityDate) X(IssuePrice) X(MinPurchaseAmount)   \
                                                            X(RemainYears) X(AccruedInterest) X(MacDuration) \
                                                                X(ModDuration) X(Convexity) X(ParValue)      \
                                                                    X(IssueSize) X(IssueDate)

// The display columns, one cache slot each (the slot "cacheLastPrice" is column LastPrice).
enum class QXSecurityColumn : quint16 {
#define QX_SECURITY_COLUMN_ENUM(name) name,
    QX_SECURITY_CACHE_COLUMNS(QX_SECURITY_COLUMN_ENUM)
#undef QX_SECURITY_COLUMN_ENUM
        Count
};

// The slots of one adaptor; empty until a column's display value first runs.
class QXSecurityCacheSlots {
public:
    const std::shared_ptr<QXSecurityPropertyCacheModel> &cache(QXSecurityColumn column) const {
        return m_slots[std::size_t(column)];
    }
    void setCache(QXSecurityColumn column, std::shared_ptr<QXSecurityPropertyCacheModel> model) {
        m_slots[std::size_t(column)] = std::move(model);
    }
    // The slot's record, made empty on first use.
    QXSecurityPropertyCacheModel &slot(QXSecurityColumn column);

private:
    std::array<std::shared_ptr<QXSecurityPropertyCacheModel>, std::size_t(QXSecurityColumn::Count)> m_slots;
};
