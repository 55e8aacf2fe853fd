#include "core/models/QXBondStockModel.h"
#include "core/models/QXHKStockModel.h"
#include "core/models/QXQuoteRecords.h"
#include "core/models/QXUSOptionModel.h"
#include "core/models/QXUSStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/security/QXSecurityPropertyCache.h"
#include "core/security/QXSecurityTestSupport.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXNumberFormat.h"
#include "support/decimal_text.h"

#include <gtest/gtest.h>

namespace {

using qx::test::dec;
using qx::test::record;

const QString kRed = QStringLiteral("colors/C2/C203");
const QString kGreen = QStringLiteral("colors/C2/C204");

struct DisplayValues : testing::Test {
    qint64 quoteColor = 2; // rises green
    bool grouping = true;
    const QXHookOverride quoteColorHook =
        QXQuoteColorPreferenceHook().override([this] { return quoteColor; });
    const QXHookOverride groupingHook =
        QXGroupingSeparatorPreferenceHook().override([this] { return grouping; });
    void SetUp() override { QXNumberFormat::setGroupingEnabled(true); }
    void TearDown() override { QXNumberFormat::setGroupingEnabled(true); }
    void setGrouping(bool on) {
        grouping = on;
        QXNumberFormat::setGroupingEnabled(on);
    }
};

// What a cell shows: its text, the theme colour of its attributed text ("" without colour) and
// whether there is an attributed text at all.
struct Cell {
    QString text;
    QString colour;
    bool attributed = false;
};

Cell cell(QXSecurityDisplayProtocol *value) {
    if (!value) return {QStringLiteral("<null>"), {}, false};
    const std::optional<QXAttributedText> attributed = value->attributedStringValue();
    Cell out{value->stringValue(), {}, bool(attributed)};
    if (attributed && !attributed->runs().isEmpty()) {
        const QXTextAttributes &attributes = attributed->runs().first().attributes;
        if (attributes.foregroundColor) out.colour = attributes.foregroundColor->themeIdentifier;
        EXPECT_EQ(attributes.paragraphStyle, QXSecurityPropertyCacheModel::paragraphStyle());
        EXPECT_EQ(attributed->text(), value->stringValue());
    }
    return out;
}

void expectCell(QXSecurityDisplayProtocol *value, const char *text, const QString &colour, bool attributed,
                const char *what) {
    const Cell c = cell(value);
    EXPECT_EQ(c.text, QString::fromUtf8(text)) << what;
    EXPECT_EQ(c.colour, colour) << what;
    EXPECT_EQ(c.attributed, attributed) << what;
}

using Accessor = QXSecurityDisplayProtocol *(QXSecurityAdaptor::*)();

struct Row {
    const char *what;
    Accessor accessor;
    const char *text;
    QString colour;
    bool attributed;
};

void expectRows(QXSecurityAdaptor &adaptor, std::initializer_list<Row> rows) {
    for (const Row &row : rows)
        expectCell((adaptor.*row.accessor)(), row.text, row.colour, row.attributed, row.what);
}

std::shared_ptr<QXHourTradingModel> snapshot(const char *tag, const char *latest, const char *preClose) {
    auto s = std::make_shared<QXHourTradingModel>();
    s->setTag(QString::fromUtf8(tag));
    if (latest) s->setLatestPrice(dec(latest));
    if (preClose) s->setPreClose(dec(preClose));
    return s;
}

} // namespace

TEST_F(DisplayValues, RegularColumnsOfAUSStockByKind) {
    const auto us = record("US", "AAPL", "STK");
    const auto model = us->usStockModel();
    model->setLatestPrice(dec("190.5"));
    model->setPreClose(dec("185"));
    model->setOpen(dec("184"));
    model->setHigh(dec("185"));
    model->setBidPrice(dec("0"));
    model->setVolume(dec("52000000"));
    model->setMarkPrice(dec("189.5"));
    model->setPreMarkPrice(dec("190"));
    auto fundamentals = std::make_shared<QXStockFundamentalModel>();
    fundamentals->setChangeRate5Min(dec("-0.0012"));
    fundamentals->setFiveDayClose(dec("190.5"));
    fundamentals->setTradeService(QStringLiteral("Technology"));
    us->updateFundamental(fundamentals);
    QXSecurityAdaptor &a = us->adaptor();
    const QString none;
    expectRows(
        a,
        {
            {"last above the previous close", &QXSecurityAdaptor::displayLastPrice, "190.50", kGreen, true},
            {"open below it", &QXSecurityAdaptor::displayOpen, "184.00", kRed, true},
            {"high equal to it", &QXSecurityAdaptor::displayHigh, "185.00", none, true},
            {"zero bid is no price", &QXSecurityAdaptor::displayBidPrice, "--", none, false},
            {"missing ask", &QXSecurityAdaptor::displayAskPrice, "--", none, false},
            {"change", &QXSecurityAdaptor::displayChange, "+5.50", kGreen, true},
            {"change rate", &QXSecurityAdaptor::displayChangeRate, "+2.97%", kGreen, true},
            {"five-minute rate", &QXSecurityAdaptor::displayChangeRate5Min, "-0.12%", kRed, true},
            {"zero five-day change", &QXSecurityAdaptor::displayChange5Day, "0.00", none, true},
            {"missing signed value", &QXSecurityAdaptor::displayChangeYTD, "--", none, true},
            {"previous close", &QXSecurityAdaptor::displayPreClose, "185.00", none, false},
            {"volume", &QXSecurityAdaptor::displayVolume, "52.00M", none, false},
            {"mark change has no colour", &QXSecurityAdaptor::displayMarkChange, "-0.50", none, false},
            {"trade service", &QXSecurityAdaptor::displayTradeService, "Technology", none, false},
            {"no earnings date", &QXSecurityAdaptor::displayEarningDate, "--", none, false},
        });

    // The red/green convention follows the user's preference.
    quoteColor = 1;
    expectCell(a.displayChange(), "+5.50", kRed, true, "rises red");
    expectCell(a.displayOpen(), "184.00", kGreen, true, "falls green");
}

TEST_F(DisplayValues, GreyMarketColoursAgainstTheRegularCloseAndItsChangeAgainstTheIPOPrice) {
    const auto hk = record("HK", "02888", "STK");
    const auto model = hk->hkStockModel();
    model->setLatestPrice(dec("10"));
    model->setPreClose(dec("12"));
    auto grey = std::make_shared<QXHKGreyMarketDetailModel>();
    grey->setLatestPrice(dec("11"));
    model->setGreyFullDetail(grey);
    QXSecurityAdaptor &a = hk->adaptor();
    expectRows(a, {
                      {"grey price", &QXSecurityAdaptor::displayGreyLastPrice, "11.000", kRed, true},
                      {"grey change", &QXSecurityAdaptor::displayGreyChange, "+1.000", kGreen, true},
                      {"grey rate", &QXSecurityAdaptor::displayGreyChangeRate, "+10.00%", kGreen, true},
                      {"IPO price", &QXSecurityAdaptor::displayIPOPrice, "10.000", {}, false},
                      // Sessions are a US matter.
                      {"additional", &QXSecurityAdaptor::displayAdditionalLastPrice, "--", {}, false},
                      {"overnight", &QXSecurityAdaptor::numericOvernightLastPrice, "--", {}, false},
                      {"additional change", &QXSecurityAdaptor::displayAdditionalChange, "--", {}, true},
                      {"overnight close", &QXSecurityAdaptor::displayOvernightPreClose, "--", {}, false},
                  });
    EXPECT_TRUE(a.displayAdditionalState().isNull());
    EXPECT_TRUE(a.displayOvernightState().isNull());
}

TEST_F(DisplayValues, FuturesWaitForTheirContractAndThenShowNegativePricesInItsForm) {
    const auto future = record("FUT", "CL2403", "FUT");
    auto item = std::make_shared<QXMarketFullPriceItemModel>();
    item->setQuotesLastPrice(dec("-3.5"));
    item->setQuotesPreClose(dec("0"));
    item->setVolume(1200);
    item->setPosition(34567);
    future->setPriceItem(item);
    QXSecurityAdaptor &a = future->adaptor();
    // No contract details yet: nothing, whatever the kind; the session prices simply clear.
    EXPECT_EQ(a.displayLastPrice(), nullptr);
    EXPECT_EQ(a.displayVolume(), nullptr);
    EXPECT_EQ(a.displayChange(), nullptr);
    EXPECT_EQ(a.displayLastTradingDate(), nullptr);
    EXPECT_EQ(a.displayAdditionalChange(), nullptr);
    expectCell(a.displayAdditionalLastPrice(), "--", {}, false, "additional price of a future");

    auto contract = std::make_shared<QXFuturesContractModel>();
    contract->setDisplayMultiplier(dec("1"));
    contract->setMaxScale(2);
    contract->setLastTradingDate(QStringLiteral("20240319"));
    future->future().setContractModel(contract);
    expectRows(a,
               {
                   {"negative price is real", &QXSecurityAdaptor::displayLastPrice, "-3.50", kRed, true},
                   {"change", &QXSecurityAdaptor::displayChange, "-3.50", kRed, true},
                   {"no rate on a zero base", &QXSecurityAdaptor::displayChangeRate, "--", {}, true},
                   {"volume", &QXSecurityAdaptor::displayVolume, "1.20K", {}, false},
                   {"open interest", &QXSecurityAdaptor::displayPosition, "34,567", {}, false},
                   {"last trading day", &QXSecurityAdaptor::displayLastTradingDate, "2024/03/19", {}, false},
                   {"no first notice day", &QXSecurityAdaptor::displayFirstNoticeDate, "--", {}, false},
               });
}

TEST_F(DisplayValues, BondColumnsArePlainNumbersAndDates) {
    const auto bond = record("BOND", "US912828", "BOND");
    const auto model = bond->bondStockModel();
    ASSERT_TRUE(model);
    model->setYtm(dec("4.25"));
    model->setCouponRate(dec("4.5"));
    model->setAccruedInterest(dec("1.23456"));
    model->setMaturityDate(dec("1893456000000")); // 2030-01-01 in New York
    model->setTimeZone(QStringLiteral("America/New_York"));
    QXSecurityAdaptor &a = bond->adaptor();
    expectRows(a, {
                      {"yield", &QXSecurityAdaptor::displayYtm, "4.25%", {}, false},
                      {"coupon", &QXSecurityAdaptor::displayCouponRate, "4.500%", {}, false},
                      {"accrued interest", &QXSecurityAdaptor::displayAccruedInterest, "1.235", {}, false},
                      {"maturity", &QXSecurityAdaptor::displayMaturityDate, "2029/12/31", {}, false},
                      {"no issue date", &QXSecurityAdaptor::displayIssueDate, "--", {}, false},
                  });
}

TEST_F(DisplayValues, RecordsAreRefilledInPlaceOnlyWhenAnInputChanges) {
    const auto us = record("US", "MSFT", "STK");
    const auto model = us->usStockModel();
    model->setLatestPrice(dec("400"));
    model->setPreClose(dec("390"));
    QXSecurityAdaptor &a = us->adaptor();
    auto *first = a.displayLastPrice();
    const auto &held = a.caches().cache(QXSecurityColumn::LastPrice);
    ASSERT_EQ(first, held.get());
    // A mark in the text shows whether the next call rebuilt it.
    const auto mark = [&] { held->setStringValue(QStringLiteral("kept")); };

    mark();
    EXPECT_EQ(a.displayLastPrice(), first);
    EXPECT_EQ(first->stringValue(), "kept") << "same inputs: nothing rebuilt";

    model->setLatestPrice(dec("401"));
    EXPECT_EQ(a.displayLastPrice(), first);
    EXPECT_EQ(first->stringValue(), "401.00") << "price changed";

    mark();
    model->setPreClose(dec("402"));
    EXPECT_EQ(a.displayLastPrice()->stringValue(), "401.00") << "reference changed";
    EXPECT_EQ(cell(first).colour, kRed);

    mark();
    setGrouping(false);
    EXPECT_EQ(a.displayLastPrice()->stringValue(), "401.00") << "grouping switched";

    // A missing reference is never taken from the cache.
    model->setPreClose(std::nullopt);
    a.displayLastPrice();
    mark();
    EXPECT_EQ(a.displayLastPrice()->stringValue(), "401.00");
    EXPECT_EQ(cell(first).colour, QString());

    // An invalid price empties the record, and the next valid one fills it again.
    model->setLatestPrice(dec("0"));
    EXPECT_EQ(a.displayLastPrice(), first);
    EXPECT_EQ(first->stringValue(), "--");
    EXPECT_FALSE(first->attributedStringValue());
    model->setLatestPrice(dec("1234.5"));
    model->setPreClose(dec("1000"));
    setGrouping(true);
    EXPECT_EQ(cell(a.displayLastPrice()).text, "1,234.50");

    // Plain numbers and texts are cached the same way.
    auto *volume = a.displayPreClose();
    a.caches().cache(QXSecurityColumn::PreClose)->setStringValue(QStringLiteral("kept"));
    EXPECT_EQ(a.displayPreClose()->stringValue(), "kept");
    EXPECT_EQ(a.displayPreClose(), volume);
}

TEST_F(DisplayValues, ASwitchOfTheRedGreenConventionRecoloursAtTheNextRead) {
    const auto us = record("US", "NVDA", "STK");
    us->usStockModel()->setLatestPrice(dec("120"));
    us->usStockModel()->setPreClose(dec("100"));
    QXSecurityAdaptor &a = us->adaptor();
    QXSecurityDisplayProtocol *last = a.displayLastPrice();
    QXSecurityDisplayProtocol *preClose = a.displayPreClose();
    EXPECT_EQ(cell(last).colour, kGreen);
    quoteColor = 1; // no accessor call in between
    EXPECT_EQ(cell(last).colour, kRed);
    EXPECT_EQ(last->textColor(), QXQuoteColorRole::rise);
    EXPECT_FALSE(preClose->attributedStringValue());
}

TEST_F(DisplayValues, SessionValuesAndLabelsOfUSStocksAndOptions) {
    const auto us = record("US", "TSLA", "STK");
    const auto model = us->usStockModel();
    model->setLatestPrice(dec("250"));
    model->setPreClose(dec("240"));
    model->setHourTrading(snapshot("盘前", "1251.5", "1250"));
    model->setPreHourTrading(snapshot("盘前", "1251.5", "1252"));
    model->setOvernightTrading(snapshot("", "1250", "1250"));
    QXSecurityAdaptor &a = us->adaptor();
    expectRows(
        a,
        {
            {"pre price against the regular last", &QXSecurityAdaptor::displayHourTradePrePrice, "1,251.50",
             kGreen, true},
            {"after price in the pre-market", &QXSecurityAdaptor::displayHourTradeAftPrice, "--", {}, false},
            {"pre snapshot against its close", &QXSecurityAdaptor::displayHourTradeNewPrePrice, "1,251.50",
             kRed, true},
            {"pre snapshot rate", &QXSecurityAdaptor::displayHourTradeNewPreChangeRate, "-0.04%", kRed, true},
            {"no after snapshot", &QXSecurityAdaptor::displayHourTradeNewAftPrice, "--", {}, false},
            {"additional", &QXSecurityAdaptor::displayAdditionalLastPrice, "1,251.50", kGreen, true},
            {"additional, numeric", &QXSecurityAdaptor::numericAdditionalLastPrice, "1251.50", kGreen, true},
            {"additional close", &QXSecurityAdaptor::displayAdditionalPreClose, "1,250.00", {}, false},
            {"additional change", &QXSecurityAdaptor::displayAdditionalChange, "+1.50", kGreen, true},
            {"additional rate", &QXSecurityAdaptor::displayAdditionalChangeRate, "+0.12%", kGreen, true},
            {"overnight equal to its close",
             &QXSecurityAdaptor::displayOvernightLastPrice,
             "1,250.00",
             {},
             true},
            {"overnight change", &QXSecurityAdaptor::displayOvernightChange, "0.00", {}, true},
        });
    // The two forms of one price keep records of their own.
    EXPECT_NE(a.displayAdditionalLastPrice(), a.numericAdditionalLastPrice());
    EXPECT_EQ(a.displayAdditionalLastPrice()->stringValue(), "1,251.50");

    const QString pre = localizedString(
        QStringLiteral("desktop_mac_common_com.iquarn.localized.usmarket.preMarketPriceNameKey"));
    const QString after = localizedString(
        QStringLiteral("desktop_mac_common_com.iquarn.localized.usmarket.aftermarketPriceNameKey"));
    EXPECT_NE(pre, after);
    const auto option = record("US", "TSLA 240621 250.0 C", "OPT");
    ASSERT_TRUE(option->optionModel());
    const struct {
        const char *tag;
        QString stock, option;
    } labels[] = {
        {"盘前", pre, localizedString(QStringLiteral("desktop_comm_common_gth"))},
        {"夜间盘前", after, localizedString(QStringLiteral("desktop_comm_common_gth"))},
        {"盘后", after, localizedString(QStringLiteral("desktop_comm_common_curb"))},
        {"", after, QString()},
    };
    for (const auto &label : labels) {
        model->setHourTrading(snapshot(label.tag, "1", "1"));
        option->optionModel()->setHourTrading(snapshot(label.tag, "1", "1"));
        EXPECT_EQ(a.displayAdditionalState(), label.stock) << label.tag;
        EXPECT_EQ(option->adaptor().displayAdditionalState(), label.option) << label.tag;
    }
    EXPECT_EQ(a.displayOvernightState(), localizedString(QStringLiteral("desktop_comm_common_24h")));
    model->setOvernightTrading(nullptr);
    EXPECT_TRUE(a.displayOvernightState().isNull());
    expectCell(a.displayOvernightLastPrice(), "--", {}, false, "overnight gone");
}
