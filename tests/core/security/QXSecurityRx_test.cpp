#include "core/models/QXHKStockModel.h"
#include "core/models/QXUSStockModel.h"
#include "core/security/QXKeyPathChain.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityPropertyCache.h"
#include "core/security/QXSecurityRecords.h"
#include "core/security/QXSecurityRxAdaptor.h"
#include "core/security/QXSecurityTestSupport.h"
#include "core/trading/QXFuturesContractModel.h"
#include "support/decimal_text.h"
#include "support/wait.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using qx::test::dec;
using qx::test::record;
using Number = QXSecurityRxAdaptor::Number;

// Everything a stream sent, and whether it ended.
template <class T> struct Recorder {
    std::vector<T> values;
    bool completed = false;
    qx::Disposable subscription;
    explicit Recorder(const qx::Signal<T> &signal) {
        subscription =
            signal.subscribe([this](const T &v) { values.push_back(v); }, {}, [this] { completed = true; });
    }
    ~Recorder() { subscription.dispose(); }
};

// Lets posted main-thread work run (the hop of a dotted key path).
void drainMainQueue() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

// A stock-model field changed in place, then the update stamped as quote updates do.
void setLatest(const QXSecurityPtr &s, const char *price) {
    s->stockModel()->setLatestPrice(dec(price));
    s->updateTimeStamp(s->timestamp() + 1);
}

std::shared_ptr<QXHourTradingModel> snapshot(const char *latest) {
    auto h = std::make_shared<QXHourTradingModel>();
    h->setLatestPrice(dec(latest));
    return h;
}

TEST(QXKeyPathChain, PathWithoutDotEmitsDuringSubscription) {
    const auto s = record("HK", "00700", "STK");
    s->updateNameCN(QStringLiteral("腾讯"));
    Recorder<std::optional<QString>> r(observeKeyPathChain<QString>(QStringLiteral("nameCN"), s));
    EXPECT_EQ(r.values, (std::vector<std::optional<QString>>{QStringLiteral("腾讯")}));
    s->updateNameCN(QStringLiteral("腾讯控股"));
    s->updateNameCN(QStringLiteral("腾讯控股")); // the same text again: nothing new
    EXPECT_EQ(r.values.size(), 2u);
    EXPECT_EQ(r.values.back(), QStringLiteral("腾讯控股"));
}

TEST(QXKeyPathChain, DottedPathHopsToMainThenFollowsTheLeaf) {
    const auto s = record("HK", "00700", "STK");
    s->stockModel()->setLatestPrice(dec("300"));
    Recorder<Number> r(observeKeyPathChain<qx::Decimal>(QStringLiteral("stockModel.latestPrice"), s));
    EXPECT_TRUE(r.values.empty()); // never during the subscribing call
    ASSERT_TRUE(qx::test::waitUntil([&] { return !r.values.empty(); }));
    EXPECT_EQ(r.values, (std::vector<Number>{dec("300")}));
    setLatest(s, "301");
    setLatest(s, "301");
    s->informMonitorPropertyChanged(); // an unrelated update
    EXPECT_EQ(r.values, (std::vector<Number>{dec("300"), dec("301")}));
}

TEST(QXKeyPathChain, FollowsAReplacedMiddleObject) {
    const auto s = record("US", "AAPL", "STK");
    const auto us = s->usStockModel();
    ASSERT_TRUE(us);
    const auto first = snapshot("10");
    us->setHourTrading(first);
    Recorder<Number> r(
        observeKeyPathChain<qx::Decimal>(QStringLiteral("stockModel.hourTrading.latestPrice"), s));
    ASSERT_TRUE(qx::test::waitUntil([&] { return r.values.size() == 1; }));

    struct Step {
        const char *what;
        std::shared_ptr<QXHourTradingModel> hourTrading;
        std::vector<Number> expectedTail; // what arrives after the step
    };
    const auto second = snapshot("11");
    const std::vector<Step> steps = {
        {"the same snapshot again", first, {}},
        {"another snapshot", second, {dec("11")}},
        {"no snapshot", nullptr, {std::nullopt}},
        {"a snapshot again", first, {dec("10")}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        const std::size_t before = r.values.size();
        us->setHourTrading(step.hourTrading);
        s->updateTimeStamp(s->timestamp() + 1);
        drainMainQueue();
        const std::vector<Number> tail(r.values.begin() + before, r.values.end());
        EXPECT_EQ(tail, step.expectedTail);
    }
    // A change inside the replaced snapshot is no longer heard; the current one is.
    second->setLatestPrice(dec("99"));
    first->setLatestPrice(dec("12"));
    s->updateTimeStamp(s->timestamp() + 1);
    EXPECT_EQ(r.values.back(), dec("12"));
    EXPECT_EQ(std::count(r.values.begin(), r.values.end(), Number(dec("99"))), 0);
}

TEST(QXKeyPathChain, MissingFirstObjectGivesOneNoneAfterOneHop) {
    const auto s = record("US", "AAPL", "STK"); // no HK model
    Recorder<Number> r(
        observeKeyPathChain<qx::Decimal>(QStringLiteral("hkStockModel.greyFullDetail.latestPrice"), s));
    EXPECT_TRUE(r.values.empty());
    drainMainQueue();
    EXPECT_EQ(r.values, (std::vector<Number>{std::nullopt}));
    EXPECT_FALSE(r.completed);
}

TEST(QXSecurityRx, OneAdaptorPerRecordAndNoneAfterIt) {
    auto s = record("HK", "00700", "STK");
    QXSecurityRxAdaptor &a = s->rx();
    EXPECT_EQ(&a, &s->rx());
    EXPECT_EQ(a.security(), s);
    bool gone = false;
    const qx::Disposable d = a.deallocated().subscribe([](const qx::Unit &) {}, {}, [&] { gone = true; });
    s.reset();
    EXPECT_TRUE(gone);
    // A new record (possibly at the same address) gets a new adaptor of its own.
    const auto other = record("HK", "00700", "STK");
    EXPECT_EQ(other->rx().security(), other);
}

TEST(QXSecurityRx, StreamsEmitCurrentValueThenDistinctChanges) {
    const auto s = record("HK", "00700", "STK");
    s->stockModel()->setLatestPrice(dec("300"));
    s->stockModel()->setPreClose(dec("290"));
    QXSecurityRxAdaptor &rx = s->rx();
    Recorder<Number> first(rx.latestPriceObservable());
    Recorder<Number> change(rx.changeObservable());
    drainMainQueue();
    // A later subscriber gets the current value too.
    Recorder<Number> second(rx.latestPriceObservable());
    drainMainQueue();

    struct Row {
        const char *latest;
        std::vector<Number> latestTail;
    };
    const std::vector<Row> rows = {
        {"301", {dec("301")}},
        {"301", {}}, // unchanged: nothing
        {"299.5", {dec("299.5")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.latest);
        const std::size_t before = first.values.size();
        setLatest(s, row.latest);
        EXPECT_EQ(std::vector<Number>(first.values.begin() + before, first.values.end()), row.latestTail);
    }
    EXPECT_EQ(first.values, (std::vector<Number>{dec("300"), dec("301"), dec("299.5")}));
    EXPECT_EQ(second.values, (std::vector<Number>{dec("300"), dec("301"), dec("299.5")}));
    ASSERT_FALSE(change.values.empty());
    EXPECT_EQ(change.values.front(), dec("10"));
    EXPECT_EQ(change.values.back(), dec("9.5"));
}

TEST(QXSecurityRx, SubscriberGoneEndsObservation) {
    const auto s = record("HK", "00700", "STK");
    std::vector<Number> seen;
    {
        qx::DisposeBag bag;
        bag += s->rx().latestPriceObservable().subscribe([&](const Number &v) { seen.push_back(v); });
        drainMainQueue();
        setLatest(s, "1");
    }
    const std::size_t count = seen.size();
    setLatest(s, "2");
    drainMainQueue();
    EXPECT_EQ(seen.size(), count);
}

TEST(QXSecurityRx, RecordGoneEndsStreamsAndStreamsDoNotKeepIt) {
    auto s = record("FUT", "CL2312", "FUT");
    std::weak_ptr<QXSecurity> weak = s;
    Recorder<Number> latest(s->rx().latestPriceObservable());
    Recorder<std::shared_ptr<QXFuturesContractModel>> contract(s->rx().futuresContractObservable());
    drainMainQueue();
    s.reset();
    EXPECT_TRUE(weak.expired());
    drainMainQueue();
    EXPECT_TRUE(latest.completed);
    EXPECT_TRUE(contract.completed);
}

TEST(QXSecurityRx, StreamOfAnUnsharedRecordIsOneNone) {
    QXSecurity s(QStringLiteral("HK"), QStringLiteral("00700"), QStringLiteral("STK"));
    Recorder<Number> r(s.rx().askPriceObservable());
    EXPECT_EQ(r.values, (std::vector<Number>{std::nullopt}));
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(s.rx().displayName(), QStringLiteral("--"));
}

TEST(QXSecurityRx, FuturesAskFiresAgainWhenTradingTimesAreReplaced) {
    const auto s = record("FUT", "CL2312", "FUT");
    s->priceItem()->setQuotesAsk(dec("4.25"));
    s->future().setContractModel(std::make_shared<QXFuturesContractModel>());
    s->future().setContractTradingTime(std::make_shared<QXFuturesContractTradingTimeModel>());
    Recorder<Number> ask(s->rx().askPriceObservable());
    ASSERT_TRUE(qx::test::waitUntil([&] { return !ask.values.empty(); }));
    EXPECT_EQ(ask.values, (std::vector<Number>{dec("4.25")}));
    s->future().setContractTradingTime(std::make_shared<QXFuturesContractTradingTimeModel>());
    s->callbackTradingTimeChanged();
    ASSERT_TRUE(qx::test::waitUntil([&] { return ask.values.size() == 2; }));
    EXPECT_EQ(ask.values.back(), dec("4.25"));
}

TEST(QXSecurityRx, NameEndsOnTheStockModelsName) {
    const auto s = record("HK", "00700", "STK");
    s->updateNameCN(QStringLiteral("腾讯"));
    Recorder<std::optional<QString>> name(s->rx().nameObservable());
    // The record's own name first, then the stock model's (which has none).
    EXPECT_EQ(name.values, (std::vector<std::optional<QString>>{QStringLiteral("腾讯"), std::nullopt}));
    s->stockModel()->setNameCN(QStringLiteral("腾讯控股"));
    s->updateTimeStamp(s->timestamp() + 1);
    EXPECT_EQ(name.values.back(), QStringLiteral("腾讯控股"));
}

TEST(QXSecurityRx, UsStockKeepsEveryDeliveredModelsExtendedHoursPrices) {
    const auto s = record("US", "AAPL", "STK");
    const auto oldModel = s->usStockModel();
    oldModel->setHourTrading(snapshot("10"));
    Recorder<Number> latest(s->rx().latestPriceObservable());
    drainMainQueue();
    auto newModel = std::make_shared<QXUSStockModel>();
    newModel->setSymbol(QStringLiteral("AAPL"));
    newModel->setMarket(QStringLiteral("US"));
    newModel->setSecType(QStringLiteral("STK"));
    newModel->setHourTrading(snapshot("20"));
    s->setStockModel(newModel);
    drainMainQueue();
    oldModel->hourTrading()->setLatestPrice(dec("11"));
    s->updateTimeStamp(s->timestamp() + 1);
    EXPECT_NE(std::find(latest.values.begin(), latest.values.end(), Number(dec("20"))), latest.values.end());
    EXPECT_EQ(latest.values.back(), dec("11"));
}

// --- Column values and texts ---

QString textOf(const QXAttributedText &t) {
    return t.text();
}

TEST(QXSecurityRxTexts, ValuesAndTextsTable) {
    struct Row {
        const char *what;
        const char *latest, *preClose, *ask; // nullptr: none
        Number change, ratio, askPrice;
        bool changeBlank, ratioBlank, askBlank;
    };
    const std::vector<Row> rows = {
        {"a rise", "11", "10", "11.1", dec("1"), dec("0.1"), dec("11.1"), false, false, false},
        {"both zero", "0", "0", "0", dec("0"), std::nullopt, std::nullopt, true, true, true},
        {"previous close zero", "5", "0", nullptr, dec("5"), std::nullopt, std::nullopt, false, true, true},
        {"no previous close", "5", nullptr, nullptr, std::nullopt, std::nullopt, std::nullopt, true, true,
         true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const auto s = record("HK", "00700", "STK");
        const auto &m = s->stockModel();
        m->setLatestPrice(row.latest ? Number(dec(row.latest)) : std::nullopt);
        m->setPreClose(row.preClose ? Number(dec(row.preClose)) : std::nullopt);
        m->setAskPrice(row.ask ? Number(dec(row.ask)) : std::nullopt);
        const QXSecurityRxAdaptor &rx = s->rx();
        EXPECT_EQ(rx.change(), row.change);
        EXPECT_EQ(rx.changeRatio(), row.ratio);
        EXPECT_EQ(rx.askPrice(), row.askPrice);
        EXPECT_EQ(textOf(rx.changeText()) == QStringLiteral("--"), row.changeBlank);
        EXPECT_EQ(textOf(rx.changeRatioText()) == QStringLiteral("--"), row.ratioBlank);
        if (row.ratioBlank) {
            EXPECT_EQ(rx.changeRatioText(), QXSecurityRxAdaptor::blankText());
        }
        EXPECT_EQ(!rx.formattedPrice(rx.askPrice()).has_value(), row.askBlank);
    }
}

TEST(QXSecurityRxTexts, ChangeRatioTextAndSizes) {
    const auto s = record("HK", "00700", "STK");
    s->stockModel()->setLatestPrice(dec("11"));
    s->stockModel()->setPreClose(dec("10"));
    EXPECT_EQ(textOf(s->rx().changeRatioText()), QStringLiteral("+10.00%"));
    EXPECT_EQ(textOf(s->rx().changeText()), QStringLiteral("+1.000"));
    // Multi-leg combinations show a price of 0; others show nothing for it.
    EXPECT_EQ(s->rx().formattedPrice(dec("0")), std::nullopt);
    const auto combo = record("US", "AAPL|C|P", "MLEG");
    EXPECT_TRUE(combo->rx().formattedPrice(dec("0")).has_value());
}

TEST(QXSecurityRxTexts, LastPriceColourFollowsTradingState) {
    const auto s = record("HK", "00700", "STK");
    s->stockModel()->setLatestPrice(dec("11"));
    s->stockModel()->setPreClose(dec("10"));
    // No session times and no market status: not trading, the inactive colour whatever the change.
    EXPECT_FALSE(s->rx().tradingState().first);
    EXPECT_EQ(s->rx().lastPriceText().attributesAt(0).foregroundColor,
              QXColorRef::theme(QStringLiteral("colors/C1/C103")));
    const double now = QXServerTimestampHook()();
    s->stockModel()->setOpenAndCloseTimeList({{now - 1000, now + 60000}});
    EXPECT_TRUE(s->rx().tradingState().first);
    EXPECT_EQ(s->rx().lastPriceText().attributesAt(0).foregroundColor,
              QXQuoteColorRef(QXQuoteColorRole::rise));
}

TEST(QXSecurityRxTexts, DisplayNames) {
    QXSecurity unshared(QStringLiteral("HK"), QStringLiteral("00700"), QStringLiteral("STK"));
    EXPECT_EQ(unshared.rx().displayName(), QStringLiteral("--"));
    EXPECT_EQ(record("US", "FCN123", "FCN")->rx().displayName(), QStringLiteral("--"));
    const auto stock = record("HK", "00700", "STK");
    EXPECT_EQ(QXSecurityDisplayInstrumentSymbol(*stock), stock->stock()->displaySymbol());
}

TEST(QXSecurityRxTexts, TextStreamsRecomputeOnEachEvent) {
    const auto s = record("HK", "00700", "STK");
    s->stockModel()->setLatestPrice(dec("300"));
    Recorder<QXAttributedText> texts(s->rx().lastPriceTextObservable());
    ASSERT_TRUE(qx::test::waitUntil([&] { return !texts.values.empty(); }));
    setLatest(s, "301.5");
    ASSERT_EQ(texts.values.size(), 2u);
    EXPECT_EQ(textOf(texts.values.back()), textOf(s->rx().lastPriceText()));
    EXPECT_NE(textOf(texts.values.front()), textOf(texts.values.back()));
}

} // namespace
