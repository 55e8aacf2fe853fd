// The adaptor's display values: each column's cache record, refilled in place from the typed
// value and the text of the column, with the colour that tells its direction. Four kinds:
// a price against a reference (coloured by comparison), a signed value (coloured by sign), a
// plain number and a text (neither coloured). An unchanged input costs only the tests.
#include "core/models/QXUSStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/utilities/QXLanguageUtil.h"

namespace qx_adaptor_display_detail {

using D = QXOptionalDecimal;
using Typed = QXOptionalDecimal (QXSecurityAdaptor::*)() const;
using Text = QString (QXSecurityAdaptor::*)() const;

qx::Value boxed(const D &value) {
    return value ? qx::decimalValue(*value) : qx::Value();
}

// The cell's text; "--" where the column has none.
void fillText(QXSecurityPropertyCacheModel &record, const QString &text) {
    record.setStringValue(text.isNull() ? QStringLiteral("--") : text);
}

// The text with the cell's paragraph, and the colour of its state unless neutral.
// The attribute sets are made once: a cell's paragraph alone, or with the red or the green.
QXTextAttributes makeCellAttributes(std::optional<QXColorRef> colour) {
    QXTextAttributes attributes;
    attributes.paragraphStyle = QXSecurityPropertyCacheModel::paragraphStyle();
    attributes.foregroundColor = std::move(colour);
    return attributes;
}

const QXTextAttributes &cellAttributes(const std::optional<QXColorRef> &colour) {
    static const QXTextAttributes plain = makeCellAttributes(std::nullopt);
    static const QXTextAttributes red =
        makeCellAttributes(QXColorRef::theme(QStringLiteral("colors/C2/C203")));
    static const QXTextAttributes green =
        makeCellAttributes(QXColorRef::theme(QStringLiteral("colors/C2/C204")));
    if (!colour) return plain;
    if (colour == red.foregroundColor) return red;
    if (colour == green.foregroundColor) return green;
    static QXTextAttributes other;
    other = makeCellAttributes(colour);
    return other;
}

void fillColoured(QXSecurityPropertyCacheModel &record, const QString &text) {
    fillText(record, text);
    const std::optional<QXColorRef> colour =
        record.textColorState() != 0 ? std::optional<QXColorRef>(QXQuoteColorRef(record.textColor()))
                                     : std::nullopt;
    record.setAttributedStringValue(QXAttributedText(record.stringValue(), cellAttributes(colour)));
}

quint64 stateOf(const D &value, const D &reference) {
    if (!value || !reference) return 0;
    return *value > *reference ? 1 : *value < *reference ? 2 : 0;
}

// The column's record, or null while a futures record waits for its contract details.
QXSecurityPropertyCacheModel *slotOf(QXSecurityAdaptor &adaptor, QXSecurityColumn column, bool futuresGuard) {
    QXSecurityPropertyCacheModel &record = adaptor.caches().slot(column);
    if (futuresGuard) {
        const auto s = adaptor.security();
        if (s && s->qx_secType() == QXSecTypeFUT && !s->future().contractModel()) return nullptr;
    }
    return &record;
}

// A price coloured against its reference; an invalid price empties the record.
QXSecurityDisplayProtocol *priceAgainst(QXSecurityAdaptor &adaptor, QXSecurityColumn column, Typed typed,
                                        Typed referenceOf, Text text, bool futuresGuard = true) {
    QXSecurityPropertyCacheModel *record = slotOf(adaptor, column, futuresGuard);
    if (!record) return nullptr;
    const D value = (adaptor.*typed)();
    if (!adaptor.isValidPrice(value)) {
        record->clearCache();
        return record;
    }
    const D reference = (adaptor.*referenceOf)();
    if (record->isEqualToCacheValue(value, reference)) return record;
    record->setValue1(boxed(value));
    record->setValue2(boxed(reference));
    record->setTextColorState(stateOf(value, reference));
    fillColoured(*record, (adaptor.*text)());
    return record;
}

// A signed value coloured by its sign.
QXSecurityDisplayProtocol *signedValue(QXSecurityAdaptor &adaptor, QXSecurityColumn column, Typed typed,
                                       Text text) {
    QXSecurityPropertyCacheModel *record = slotOf(adaptor, column, true);
    if (!record) return nullptr;
    const D value = (adaptor.*typed)();
    if (record->isEqualToCacheValue(value)) return record;
    record->setValue1(boxed(value));
    record->setTextColorState(stateOf(value, qx::Decimal()));
    fillColoured(*record, (adaptor.*text)());
    return record;
}

// A number without colour.
QXSecurityDisplayProtocol *plainNumber(QXSecurityAdaptor &adaptor, QXSecurityColumn column, Typed typed,
                                       Text text) {
    QXSecurityPropertyCacheModel *record = slotOf(adaptor, column, true);
    if (!record) return nullptr;
    const D value = (adaptor.*typed)();
    if (record->isEqualToCacheValue(value)) return record;
    record->setValue1(boxed(value));
    fillText(*record, (adaptor.*text)());
    record->setAttributedStringValue(std::nullopt);
    return record;
}

// A text compared as text: it is made on every call.
QXSecurityDisplayProtocol *plainText(QXSecurityAdaptor &adaptor, QXSecurityColumn column, Text text) {
    QXSecurityPropertyCacheModel *record = slotOf(adaptor, column, true);
    if (!record) return nullptr;
    const QString value = (adaptor.*text)();
    const qx::Value v1 = value.isNull() ? qx::Value() : qx::Value(value);
    if (record->isEqualToCacheValue(v1)) return record;
    record->setValue1(v1);
    fillText(*record, value);
    record->setAttributedStringValue(std::nullopt);
    return record;
}

} // namespace qx_adaptor_display_detail

#define QX_DISPLAY_PRICE(column)                                                                             \
    QXSecurityDisplayProtocol *QXSecurityAdaptor::display##column() {                                        \
        return qx_adaptor_display_detail::priceAgainst(                                                      \
            *this, QXSecurityColumn::column, &QXSecurityAdaptor::quotes##column,                             \
            &QXSecurityAdaptor::quotesPreClose, &QXSecurityAdaptor::string##column);                         \
    }
#define QX_DISPLAY_SIGNED(column)                                                                            \
    QXSecurityDisplayProtocol *QXSecurityAdaptor::display##column() {                                        \
        return qx_adaptor_display_detail::signedValue(*this, QXSecurityColumn::column,                       \
                                                      &QXSecurityAdaptor::quotes##column,                    \
                                                      &QXSecurityAdaptor::string##column);                   \
    }
#define QX_DISPLAY_NUMBER(column)                                                                            \
    QXSecurityDisplayProtocol *QXSecurityAdaptor::display##column() {                                        \
        return qx_adaptor_display_detail::plainNumber(*this, QXSecurityColumn::column,                       \
                                                      &QXSecurityAdaptor::quotes##column,                    \
                                                      &QXSecurityAdaptor::string##column);                   \
    }
#define QX_DISPLAY_TEXT(column)                                                                              \
    QXSecurityDisplayProtocol *QXSecurityAdaptor::display##column() {                                        \
        return qx_adaptor_display_detail::plainText(*this, QXSecurityColumn::column,                         \
                                                    &QXSecurityAdaptor::string##column);                     \
    }

// --- Regular session, grey market, futures, options, fundamentals and bonds ---

QX_DISPLAY_PRICE(LastPrice)
QX_DISPLAY_PRICE(Open)
QX_DISPLAY_PRICE(High)
QX_DISPLAY_PRICE(Low)
QX_DISPLAY_PRICE(BidPrice)
QX_DISPLAY_PRICE(AskPrice)
QX_DISPLAY_PRICE(OddLotBidPrice)
QX_DISPLAY_PRICE(OddLotAskPrice)
// Coloured against the regular previous close, not the IPO price its change is taken from.
QX_DISPLAY_PRICE(GreyLastPrice)

QX_DISPLAY_SIGNED(Change)
QX_DISPLAY_SIGNED(ChangeRate)
QX_DISPLAY_SIGNED(ChangeRate5Min)
QX_DISPLAY_SIGNED(Change5Day)
QX_DISPLAY_SIGNED(Change20Day)
QX_DISPLAY_SIGNED(ChangeYTD)
QX_DISPLAY_SIGNED(ChangeRate5Day)
QX_DISPLAY_SIGNED(ChangeRate20Day)
QX_DISPLAY_SIGNED(ChangeRateWTD)
QX_DISPLAY_SIGNED(ChangeRateMTD)
QX_DISPLAY_SIGNED(ChangeRateQTD)
QX_DISPLAY_SIGNED(ChangeRateYTD)
QX_DISPLAY_SIGNED(GreyChange)
QX_DISPLAY_SIGNED(GreyChangeRate)

QX_DISPLAY_NUMBER(PreClose)
QX_DISPLAY_NUMBER(Volume)
QX_DISPLAY_NUMBER(Amount)
QX_DISPLAY_NUMBER(AskSize)
QX_DISPLAY_NUMBER(BidSize)
QX_DISPLAY_NUMBER(OddLotAskSize)
QX_DISPLAY_NUMBER(OddLotBidSize)
QX_DISPLAY_NUMBER(Newvol)
QX_DISPLAY_NUMBER(Bidvol)
QX_DISPLAY_NUMBER(Askvol)
QX_DISPLAY_NUMBER(TurnoverRate)
QX_DISPLAY_NUMBER(Amplitude)
QX_DISPLAY_NUMBER(Week52High)
QX_DISPLAY_NUMBER(Week52Low)
QX_DISPLAY_NUMBER(MonthHigh)
QX_DISPLAY_NUMBER(MonthLow)
QX_DISPLAY_NUMBER(FiveDayClose)
QX_DISPLAY_NUMBER(TwentyDayClose)
QX_DISPLAY_NUMBER(PrevYearClose)
QX_DISPLAY_NUMBER(Committee)
QX_DISPLAY_NUMBER(VolumeRatio)
QX_DISPLAY_NUMBER(ExchangeMarketSize)
// Mark and mid changes are signed but shown without colour.
QX_DISPLAY_NUMBER(MarkPrice)
QX_DISPLAY_NUMBER(PreMarkPrice)
QX_DISPLAY_NUMBER(MarkChange)
QX_DISPLAY_NUMBER(MarkChangeRate)
QX_DISPLAY_NUMBER(MidPrice)
QX_DISPLAY_NUMBER(PreMidPrice)
QX_DISPLAY_NUMBER(MidChange)
QX_DISPLAY_NUMBER(MidChangeRate)
QX_DISPLAY_NUMBER(Position)
QX_DISPLAY_NUMBER(PreSettlement)
QX_DISPLAY_NUMBER(DayAddPosition)
QX_DISPLAY_NUMBER(LimitUp)
QX_DISPLAY_NUMBER(LimitDown)
QX_DISPLAY_NUMBER(MarketValue)
QX_DISPLAY_NUMBER(FloatMarketValue)
QX_DISPLAY_NUMBER(Shares)
QX_DISPLAY_NUMBER(FloatShares)
QX_DISPLAY_NUMBER(PbRate)
QX_DISPLAY_NUMBER(DividePrice)
QX_DISPLAY_NUMBER(DivideRate)
QX_DISPLAY_NUMBER(Roe)
QX_DISPLAY_NUMBER(Roa)
QX_DISPLAY_NUMBER(EpsTTM)
QX_DISPLAY_NUMBER(EpsLYR)
QX_DISPLAY_NUMBER(PeRateTTM)
QX_DISPLAY_NUMBER(PeRateLYR)
QX_DISPLAY_NUMBER(ImpliedVol)
QX_DISPLAY_NUMBER(ImpliedVolPercentile)
QX_DISPLAY_NUMBER(IPOPrice)
QX_DISPLAY_NUMBER(Ytm)
QX_DISPLAY_NUMBER(AskYield)
QX_DISPLAY_NUMBER(BidYield)
QX_DISPLAY_NUMBER(CouponDate)
QX_DISPLAY_NUMBER(CouponRate)
QX_DISPLAY_NUMBER(MaturityDate)
QX_DISPLAY_NUMBER(IssuePrice)
QX_DISPLAY_NUMBER(MinPurchaseAmount)
QX_DISPLAY_NUMBER(RemainYears)
QX_DISPLAY_NUMBER(AccruedInterest)
QX_DISPLAY_NUMBER(MacDuration)
QX_DISPLAY_NUMBER(ModDuration)
QX_DISPLAY_NUMBER(Convexity)
QX_DISPLAY_NUMBER(ParValue)
QX_DISPLAY_NUMBER(IssueSize)
QX_DISPLAY_NUMBER(IssueDate)

QX_DISPLAY_TEXT(LastTradingDate)
QX_DISPLAY_TEXT(FirstNoticeDate)
QX_DISPLAY_TEXT(TradeService)
QX_DISPLAY_TEXT(EarningDate)

// --- Extended-hours, additional and overnight sessions ---
//
// The session prices are made for every record (futures have no session, so they simply clear);
// the pre-close, change and rate columns wait for a futures contract like the regular ones.

QXSecurityDisplayProtocol *QXSecurityAdaptor::displayHourTradePrePrice() {
    // Against the regular latest price: above it shows the rise colour.
    return qx_adaptor_display_detail::priceAgainst(
        *this, QXSecurityColumn::HourTradePrePrice, &QXSecurityAdaptor::quotesHourTradePrePrice,
        &QXSecurityAdaptor::quotesLastPrice, &QXSecurityAdaptor::stringHourTradePrePrice, false);
}

QXSecurityDisplayProtocol *QXSecurityAdaptor::displayHourTradeAftPrice() {
    return qx_adaptor_display_detail::priceAgainst(
        *this, QXSecurityColumn::HourTradeAftPrice, &QXSecurityAdaptor::quotesHourTradeAftPrice,
        &QXSecurityAdaptor::quotesLastPrice, &QXSecurityAdaptor::stringHourTradeAftPrice, false);
}

QXSecurityDisplayProtocol *QXSecurityAdaptor::displayHourTradeNewPrePrice() {
    return qx_adaptor_display_detail::priceAgainst(*this, QXSecurityColumn::HourTradeNewPrePrice,
                                                   &QXSecurityAdaptor::quotesHourTradeNewPrePrice,
                                                   &QXSecurityAdaptor::quotesHourTradeNewPreClosePrice,
                                                   &QXSecurityAdaptor::stringHourTradeNewPrePrice, false);
}

QXSecurityDisplayProtocol *QXSecurityAdaptor::displayHourTradeNewAftPrice() {
    return qx_adaptor_display_detail::priceAgainst(*this, QXSecurityColumn::HourTradeNewAftPrice,
                                                   &QXSecurityAdaptor::quotesHourTradeNewAftPrice,
                                                   &QXSecurityAdaptor::quotesHourTradeNewAftClosePrice,
                                                   &QXSecurityAdaptor::stringHourTradeNewAftPrice, false);
}

QX_DISPLAY_SIGNED(HourTradeNewPreChangeRate)
QX_DISPLAY_SIGNED(HourTradeNewAftChangeRate)

QXSecurityDisplayProtocol *QXSecurityAdaptor::getAdditionalLastPriceAsDisplay(bool asDisplay) {
    return qx_adaptor_display_detail::priceAgainst(
        *this,
        asDisplay ? QXSecurityColumn::AdditionalLastPrice : QXSecurityColumn::NumericAdditionalLastPrice,
        &QXSecurityAdaptor::quotesAdditionalLastPrice, &QXSecurityAdaptor::quotesAdditionalPreClose,
        asDisplay ? &QXSecurityAdaptor::stringAdditionalLastPrice
                  : &QXSecurityAdaptor::stringNumericAdditionalLastPrice,
        false);
}

QXSecurityDisplayProtocol *QXSecurityAdaptor::getOvernightLastPriceAsDisplay(bool asDisplay) {
    return qx_adaptor_display_detail::priceAgainst(
        *this, asDisplay ? QXSecurityColumn::OvernightLastPrice : QXSecurityColumn::NumericOvernightLastPrice,
        &QXSecurityAdaptor::quotesOvernightLastPrice, &QXSecurityAdaptor::quotesOvernightPreClose,
        asDisplay ? &QXSecurityAdaptor::stringOvernightLastPrice
                  : &QXSecurityAdaptor::stringNumericOvernightLastPrice,
        false);
}

QX_DISPLAY_NUMBER(AdditionalPreClose)
QX_DISPLAY_SIGNED(AdditionalChange)
QX_DISPLAY_SIGNED(AdditionalChangeRate)
QX_DISPLAY_NUMBER(OvernightPreClose)
QX_DISPLAY_SIGNED(OvernightChange)
QX_DISPLAY_SIGNED(OvernightChangeRate)

#undef QX_DISPLAY_PRICE
#undef QX_DISPLAY_SIGNED
#undef QX_DISPLAY_NUMBER
#undef QX_DISPLAY_TEXT

QString QXSecurityAdaptor::displayAdditionalState() const {
    const auto snapshot = additionalHourTrading();
    const auto s = security();
    if (!snapshot || !s) return {};
    const QString &tag = snapshot->tag();
    if (s->qx_secType() == QXSecTypeOPT) {
        if (tag.contains(u"盘前")) return localizedString(QStringLiteral("desktop_comm_common_gth"));
        if (tag.contains(u"盘后")) return localizedString(QStringLiteral("desktop_comm_common_curb"));
        return {};
    }
    // Stocks and warrants: only the exact pre-market tag names the pre-market session.
    return localizedString(
        tag == u"盘前"
            ? QStringLiteral("desktop_mac_common_com.iquarn.localized.usmarket.preMarketPriceNameKey")
            : QStringLiteral("desktop_mac_common_com.iquarn.localized.usmarket.aftermarketPriceNameKey"));
}

QString QXSecurityAdaptor::displayOvernightState() const {
    const auto s = security();
    const auto us = s ? s->usStockModel() : nullptr;
    if (!us || !us->overnightTrading()) return {};
    return localizedString(QStringLiteral("desktop_comm_common_24h"));
}
