#include "core/trading/QXFuturesContractModel.h"

#include "QXTradingTestSupport.h"
#include "support/decimal_text.h"

namespace {

using qx::test::dec;

qint64 utcMs(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC).toMSecsSinceEpoch();
}

} // namespace

class QXFuturesContractTest : public QXTradingTest {
protected:
    void TearDown() override {
        QXFUTContracts::shared().clear();
        QXTradingTest::TearDown();
    }
    static std::shared_ptr<QXFuturesContractModel> contract(const char *json) {
        return JSONObject::modelFromJSON<QXFuturesContractModel>(QXTradingJSON(json));
    }
};

TEST_F(QXFuturesContractTest, PriceTextsInDecimalAndFractionalFormats) {
    const auto index = contract(R"({"contractCode":"ES2403","maxScale":2,"displayMultiplier":"1"})");
    const auto scaled = contract(R"({"contractCode":"JP2403","maxScale":1,"displayMultiplier":"0.01"})");
    const auto bond = contract(R"({"contractCode":"ZB2403","maxScale":5,"displayMultiplier":"1",
                                   "quotesDisplayType":"Interest"})");
    const auto noMultiplier = contract(R"({"contractCode":"XX","maxScale":2})");
    struct Case {
        const QXFuturesContractModel *model;
        std::optional<const char *> quotePrice;
        bool prefix;
        const char *text;
    };
    const Case cases[] = {
        {index.get(), "5012.25", false, "5,012.25"},
        {index.get(), "5012.255", false, "5,012.26"},
        {index.get(), "3.5", true, "+3.50"},
        {index.get(), "-3.5", true, "-3.50"},
        {index.get(), std::nullopt, false, "--"},
        {scaled.get(), "15025", false, "150.3"},
        {bond.get(), "118.515625", false, "118'165"}, // 16.5/32
        {bond.get(), "118.5", false, "118'160"},
        {bond.get(), "118.015625", false, "118'005"}, // half a 32nd
        {bond.get(), "119.9995", false, "120'000"},   // rounds into the next whole
        {bond.get(), "-0.25", false, "-0'080"},
        {bond.get(), "0.25", true, "+0'080"},
        {noMultiplier.get(), "1", false, "--"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<qx::Decimal> price =
            c.quotePrice ? std::optional(dec(*c.quotePrice)) : std::nullopt;
        EXPECT_EQ(c.model->displayForQuotesPrice(price, c.prefix), c.text);
    }
    EXPECT_EQ(index->displayForQuotesPriceNoGrouping(dec("5012.25"), true), "5012.25");
    EXPECT_EQ(index->displayForTradePrice(dec("1234"), false), "1,234.00");
    EXPECT_EQ(scaled->displayPriceFromQuotesPrice(dec("15025")), dec("150.25"));
}

TEST_F(QXFuturesContractTest, DisplayedPricesReadBack) {
    struct Case {
        qx::Value input;
        std::optional<const char *> price;
    };
    const Case cases[] = {
        {QString("118'165"), "118.515625"}, {QString("118'16"), "118.5"},
        {QString("118'5"), "118.15625"},    {QString("-0'080"), "-0.25"},
        {QString("5,012.25"), "5012.25"},   {qx::Number(dec("1.5")).toValue(), "1.5"},
        {QString("118'32"), std::nullopt}, // no such 32nd
        {QString("118'1a"), std::nullopt},  {QString("abc"), std::nullopt},
        {QString(""), std::nullopt},        {qx::Value(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input.toString().toStdString());
        const std::optional<qx::Decimal> price = QXFuturesPriceUtil::realPriceFromDisplayPrice(c.input);
        if (c.price) {
            EXPECT_EQ(price, dec(*c.price));
        } else {
            EXPECT_FALSE(price);
        }
    }
    // Every tenth of a 32nd survives the round trip.
    for (int tenths = 0; tenths < 320; ++tenths) {
        const qx::Decimal price = qx::Decimal(101) + qx::Decimal(tenths) / qx::Decimal(320);
        const QString text = QXFuturesPriceUtil::displayForInterestPrice(price, false);
        EXPECT_EQ(QXFuturesPriceUtil::realPriceFromDisplayPrice(text), price) << text.toStdString();
    }
}

TEST_F(QXFuturesContractTest, ContractStateAndExpiryStatusByServerTime) {
    const auto es =
        contract(R"({"contractCode":"CL2403","firstNoticeDate":"20240220","lastTradingDate":"20240315"})");
    struct Case {
        qint64 now;
        QXFuturesContractModel::ContractState state;
        const char *status;
    };
    const Case cases[] = {
        {utcMs(2024, 2, 1), QXFuturesContractModel::ContractStateNormal, "online"},
        {utcMs(2024, 2, 13, 1), QXFuturesContractModel::ContractStateBeforeFirstNotice, "FND"},
        {utcMs(2024, 2, 21), QXFuturesContractModel::ContractStateAfterFirstNotice, "LTD-2"},
        {utcMs(2024, 3, 8, 1), QXFuturesContractModel::ContractStateBeforeLastTrading, "LTD-1"},
        {utcMs(2024, 3, 15, 1), QXFuturesContractModel::ContractStateExpired, "expiry"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        const double now = double(c.now);
        const QXHookOverride serverTime = QXServerTimestampHook().override([now] { return now; });
        EXPECT_EQ(es->contractState(), c.state);
        EXPECT_EQ(es->expiryStatus(), c.status);
    }
    EXPECT_EQ(contract(R"({"contractCode":"X"})")->expiryStatus(), "online");
    // Both windows at once: the last trading date decides.
    const auto close = contract(R"({"firstNoticeDate":"20240310","lastTradingDate":"20240312"})");
    EXPECT_EQ(close->contractStateAt(double(utcMs(2024, 3, 8))),
              QXFuturesContractModel::ContractStateBeforeLastTrading);
}

TEST_F(QXFuturesContractTest, TicksTradingTimesAndAnswers) {
    const auto hsi = contract(R"({"contractCode":"HSI2403","maxScale":0,"displayMultiplier":"1",
        "tickSizes":[{"begin":"0","end":"Infinity","type":"CLOSED_OPEN","tickSize":"1"}]})");
    EXPECT_EQ(hsi->increasementForPrice(dec("16500")), qx::Decimal(1));
    EXPECT_TRUE(hsi->isValidatePrice(dec("16500")));
    EXPECT_FALSE(hsi->isValidatePrice(dec("16500.5")));
    EXPECT_EQ(hsi->displayIncreasementForPrice(std::nullopt), "--");

    const auto banded = contract(R"({"contractCode":"X","maxScale":2,"displayMultiplier":"1","tickSizes":[
        {"begin":"0","end":"10","type":"CLOSED_OPEN","tickSize":"0.01"},
        {"begin":"10","end":"Infinity","type":"CLOSED_OPEN","tickSize":"0.05"}]})");
    struct Step {
        const char *from;
        qint64 factor;
        bool negative;
        std::optional<const char *> to;
        std::optional<const char *> tick;
    };
    const Step steps[] = {
        {"9.99", 1, false, "10", "0.01"},
        {"10", 1, false, "10.05", "0.05"},
        {"10", -1, false, "9.99", "0.01"},
        {"10.05", -2, false, "9.99", "0.01"},
        {"10.03", 0, false, "10.05", "0.05"},
        {"0.01", -3, false, "0", "0.01"},
        {"0.01", -3, true, "-0.01",
         "0.01"}, // no band below 0: stepping stops  {"999999999.99", 1, false, "999999999.99", "0.05"},
        {"-1", 1, true, std::nullopt, std::nullopt},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(std::string(s.from) + " by " + std::to_string(s.factor));
        std::optional<qx::Decimal> tick;
        const std::optional<qx::Decimal> to =
            banded->operateForPrice(dec(s.from), s.factor, &tick, s.negative);
        if (s.to) {
            EXPECT_EQ(to, dec(*s.to));
        } else {
            EXPECT_FALSE(to);
        }
        if (s.tick) {
            EXPECT_EQ(tick, dec(*s.tick));
        }
    }

    const auto times = JSONObject::modelFromJSON<QXFuturesContractTradingTimeModel>(QXTradingJSON(R"({
        "contractCode":"HSI2403","currentTradingTime":[[1000,2000],[3000,4000,5000]],"currentBiddingTime":[[500,1000]],
        "holidayBeginTime":6000,"holidayEndTime":7000})"));
    EXPECT_EQ(times->contractTradingStateForTime(1500, 0), 0);
    EXPECT_EQ(times->contractTradingStateForTime(2050, 100), 0); // within the delay
    EXPECT_EQ(times->contractTradingStateForTime(700, 0), 1);
    EXPECT_EQ(times->contractTradingStateForTime(3500, 0), 2); // a span of three numbers counts for nothing
    EXPECT_EQ(times->contractTradingStateForTime(6500, 0), 3);
    ASSERT_TRUE(times->cachedOriginalKeyValues());

    const auto points = JSONObject::modelFromJSON<QXFuturesPricePointsModel>(QXTradingJSON(R"({
        "contractCode":"HSI2403","maxVol":900,"priceOffset":2,"items":[{"price":1650025,"totalDealVol":10}]})"));
    ASSERT_EQ(points->items.size(), 1);
    EXPECT_EQ(points->items.first()->quotesPrice(), dec("16500.25"));
    EXPECT_EQ(points->items.first()->maxVol, 900);

    const auto ticks = JSONObject::modelFromJSON<QXFuturesTickModel>(
        QXTradingJSON(R"({"contractCode":"HSI2403","priceOffset":0,"items":[{"id":42,"price":16500}]})"));
    EXPECT_EQ(ticks->items.first()->tid, 42);
}

TEST_F(QXFuturesContractTest, SharedCacheFetchesWhatItLacks) {
    QStringList asked;
    QXHookOverride fetch = QXFUTContracts::fetchContracts().override(
        [&](const QStringList &codes, QXFUTContracts::FetchCompletion completion) {
            asked += codes;
            QList<std::shared_ptr<QXFuturesContractModel>> found;
            for (const QString &code : codes)
                if (code != "NOPE") {
                    auto c = std::make_shared<QXFuturesContractModel>();
                    c->setContractCode(code);
                    found.append(c);
                }
            completion(found, std::nullopt);
        });
    QList<std::shared_ptr<QXFuturesContractModel>> result;
    QXFUTContracts::shared().contractWithSymbols({"ES2403", "NQ2403", "NOPE"},
                                                 [&](const auto &contracts) { result = contracts; });
    EXPECT_EQ(result.size(), 2);
    asked.clear();
    std::shared_ptr<QXFuturesContractModel> one;
    QXFUTContracts::shared().contractWithSymbol("ES2403",
                                                [&](const auto &contract, const auto &) { one = contract; });
    EXPECT_TRUE(one);
    EXPECT_TRUE(asked.isEmpty()); // from the cache

    fetch.release();
    std::optional<qx::Error> error;
    QXFUTContracts::shared().contractWithSymbol("YM2403", [&](const auto &contract, const auto &e) {
        EXPECT_FALSE(contract);
        error = e;
    });
    EXPECT_TRUE(error);
}
