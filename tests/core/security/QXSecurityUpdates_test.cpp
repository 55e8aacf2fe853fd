#include "core/models/QXHKStockModel.h"
#include "core/models/QXMarketStockModels.h"
#include "core/models/QXStockBriefModel.h"
#include "core/models/QXUSOptionModel.h"
#include "core/models/QXUSStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/utilities/QXNumberFormat.h"
#include "quote.pb.h"
#include "support/decimal_text.h"
#include "core/security/QXSecurityTestSupport.h"

#include <gtest/gtest.h>

using com::quarnhold::quote::Quote;

namespace {

using qx::test::dec;

using qx::test::record;

struct Counter : QXSecurityMonitorProtocol {
    int property = 0, futSession = 0, independent = 0, trend = 0;
    void thumbnailTrendUpdatedOfSecurity(QXSecurity &) override { ++trend; }
    QXSecurity *last = nullptr;
    std::function<void()> onProperty;
    void propertyUpdatedOfSecurity(QXSecurity &s) override {
        ++property;
        last = &s;
        if (onProperty) onProperty();
    }
    void futTradingSessionChangedOfSecurity(QXSecurity &) override { ++futSession; }
    void independentPropertyUpdatedOfSecurity(QXSecurity &s) override {
        ++independent;
        last = &s;
    }
};

void setDecimal(Quote::OffsetDecimal *field, qint64 longVal, int offset) {
    field->set_longval(longVal);
    field->set_offset(offset);
}

QXStockBriefModel brief(double timestamp, const char *latest, const char *preClose, const char *name = "") {
    QXStockBriefModel b;
    b.setTimestamp(timestamp);
    if (latest) b.setLatestPrice(dec(latest));
    if (preClose) b.setPreClose(dec(preClose));
    b.setNameCN(name);
    return b;
}

struct Groupings : testing::Test {
    void SetUp() override { QXNumberFormat::setGroupingEnabled(true); }
};

} // namespace

TEST_F(Groupings, BriefsUpdateFreshQuotesAndNeverOverwriteNewerOnes) {
    const auto us = record("US", "AAPL", "STK");
    auto monitor = std::make_shared<Counter>();
    us->addUpdateMonitor(monitor);
    const auto model = us->usStockModel();
    ASSERT_TRUE(model);

    struct Step {
        const char *what;
        QXStockBriefModel brief;
        const char *latest, *change, *rate;
    };
    QXStockBriefModel withHours = brief(3000, "190", "185");
    auto hours = std::make_shared<QXHourTradingModel>();
    hours->setTag("盘后");
    hours->setLatestPrice(dec("191"));
    hours->setPreClose(dec("190"));
    withHours.setHourTrading(hours);
    auto overnight = std::make_shared<QXHourTradingModel>();
    overnight->setLatestPrice(dec("192.5"));
    overnight->setPreClose(dec("190"));
    withHours.setOvernightTrading(overnight);
    QXStockBriefModel staleWithHours = brief(1500, "1", "1");
    staleWithHours.setHourTrading(hours);

    const Step steps[] = {
        {"fresh", brief(1000, "189.25", "185.11", "苹果"), "189.25", "+4.14", "+2.24%"},
        {"stale", brief(900, "1.00", "1.00", ""), "189.25", "+4.14", "+2.24%"},
        {"partial: no previous close", brief(2000, "190.00", nullptr), "190.00", "--", "--"},
        {"extended hours and overnight", withHours, "190.00", "+5.00", "+2.70%"},
        {"stale with extended hours", staleWithHours, "190.00", "+5.00", "+2.70%"},
    };
    int notifications = 0;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        us->updateStockBrief(step.brief);
        EXPECT_EQ(monitor->property, ++notifications); // every brief re-announces the time
        EXPECT_EQ(us->adaptor().stringLastPrice(), step.latest);
        EXPECT_EQ(us->adaptor().stringChange(), step.change);
        EXPECT_EQ(us->adaptor().stringChangeRate(), step.rate);
    }
    EXPECT_EQ(model->nameCN(), "苹果"); // never overwritten with an empty name
    EXPECT_EQ(us->timestamp(), 3000);
    EXPECT_EQ(us->adaptor().stringAdditionalLastPrice(), "191.00");
    EXPECT_EQ(us->adaptor().stringAdditionalChangeRate(), "+0.53%");
    EXPECT_EQ(us->adaptor().quotesHourTradeAftPrice(), dec("191"));
    EXPECT_FALSE(us->adaptor().quotesHourTradePrePrice());
    EXPECT_EQ(us->adaptor().stringOvernightLastPrice(), "192.50");
    EXPECT_EQ(us->adaptor().stringOvernightChange(), "+2.50");
    ASSERT_TRUE(model->postHourTrading());
    EXPECT_FALSE(model->preHourTrading());

    // The session price follows the market status.
    QXHookOverride panelState = QXMarketPanelStateHook().override([](QXMarketType) {
        return QXMarketPanelState{false, 3, true};
    });
    EXPECT_EQ(us->adaptor().quotesAllTimeValidPrice(), dec("192.5"));
    panelState = QXMarketPanelStateHook().override([](QXMarketType) {
        return QXMarketPanelState{false, 3, false};
    });
    EXPECT_EQ(us->adaptor().quotesAllTimeValidPrice(), dec("191"));
    panelState = QXMarketPanelStateHook().override([](QXMarketType) {
        return QXMarketPanelState{false, 2, true};
    });
    model->setOvernightTrading(QXHourTradingModelPtr());
    EXPECT_EQ(us->adaptor().quotesAllTimeValidPrice(), dec("190"));
    panelState.release();

    // A brief without snapshots clears them.
    us->updateStockBrief(brief(4000, "190.5", "185"));
    EXPECT_FALSE(model->hourTrading());
    EXPECT_FALSE(model->overnightTrading());
    EXPECT_EQ(us->adaptor().stringAdditionalLastPrice(), "--");
}

TEST_F(Groupings, TypedValuesAndTextsPerMarket) {
    const auto hk = record("HK", "00700", "STK");
    auto hkModel = hk->hkStockModel();
    hkModel->setLatestPrice(dec("320.2"));
    hkModel->setPreClose(dec("330"));
    hkModel->setVolume(dec("12345678"));
    hkModel->setAmount(dec("3950000000"));
    EXPECT_EQ(hk->adaptor().stringLastPrice(), "320.200");
    EXPECT_EQ(hk->adaptor().stringChange(), "-9.800");
    EXPECT_EQ(hk->adaptor().stringChangeRate(), "-2.97%");

    const auto a = record("CN", "600519", "STK");
    auto aModel = a->aStockModel();
    ASSERT_TRUE(aModel);
    aModel->setLatestPrice(dec("1800"));
    aModel->setPreClose(dec("1800"));
    aModel->setVolume(dec("12345"));
    aModel->setEpsTTM(dec("0"));
    EXPECT_EQ(a->adaptor().stringLastPrice(), "1,800.00");
    EXPECT_EQ(a->adaptor().stringChange(), "0.00"); // zero change: no sign
    EXPECT_EQ(a->adaptor().stringChangeRate(), "0.00%");
    EXPECT_EQ(a->adaptor().quotesVolume(), dec("12345"));
    EXPECT_EQ(a->adaptor().stringPeRateTTM(), "--"); // no earnings: no ratio

    const auto future = record("FUT", "CL2403", "FUT");
    auto item = std::make_shared<QXMarketFullPriceItemModel>();
    item->setQuotesLastPrice(dec("-3.5"));
    item->setQuotesPreClose(dec("0"));
    item->setVolume(1200);
    future->setPriceItem(item);
    EXPECT_TRUE(future->isDetailReady());
    EXPECT_EQ(future->adaptor().quotesLastPrice(), dec("-3.5"));
    EXPECT_EQ(future->adaptor().quotesChange(), dec("-3.5")); // negative and zero prices are real
    EXPECT_FALSE(future->adaptor().quotesChangeRate());       // no rate on a zero base
    EXPECT_EQ(future->adaptor().quotesVolume(), dec("1200"));
    EXPECT_FALSE(future->adaptor().doubleLatestPrice().valid);

    // NaN is no price, and a price must be above 1e-8.
    const auto us = record("US", "AAPL", "STK");
    EXPECT_FALSE(us->adaptor().isValidPrice(qx::Decimal::nan()));
    EXPECT_FALSE(us->adaptor().isValidPrice(qx::Decimal::fromParts(1, -8)));
    EXPECT_TRUE(us->adaptor().isValidPrice(qx::Decimal::fromParts(2, -8)));
    EXPECT_FALSE(us->adaptor().isValidPrice(qx::Value(QStringLiteral("12"))));
    us->stockModel()->setLatestPrice(qx::Decimal::nan());
    us->stockModel()->setPreClose(dec("10"));
    EXPECT_EQ(us->adaptor().stringLastPrice(), "--");
    EXPECT_FALSE(us->adaptor().quotesChange());
    EXPECT_FALSE(us->adaptor().doubleLatestPrice().valid);

    EXPECT_EQ(QXSecurityAdaptor::convertStringToNumber("-1.5%"), dec("-0.015"));
    EXPECT_EQ(QXSecurityAdaptor::convertStringToNumber("ROE 12.5"), dec("12.5"));
    EXPECT_FALSE(QXSecurityAdaptor::convertStringToNumber("n/a"));
    EXPECT_EQ(us->adaptor().formatSize(dec("10000")), "10,000");
    EXPECT_EQ(us->adaptor().formatSize(dec("10001")), "10.00K");
    EXPECT_EQ(us->adaptor().formatSize(dec("0")), "--");
    EXPECT_EQ(QXSecurity::zeroChangeTextWith(-1), "0");
    EXPECT_EQ(QXSecurity::zeroChangeTextWith(3), "0.000");
}

TEST_F(Groupings, PushesUpdateInPlaceAndFuturesSessionsAreAnnouncedOnce) {
    const auto us = record("US", "TSLA", "STK");
    Quote q;
    q.set_timestamp(5000);
    setDecimal(q.mutable_latestprice(), 25010, 2);
    setDecimal(q.mutable_preclose(), 25000, 2);
    EXPECT_TRUE(us->assignPropertiesFromProtoQuotes(q));
    us->updateTimeStamp(double(q.timestamp()));
    EXPECT_EQ(us->adaptor().stringChange(), "+0.10");
    EXPECT_EQ(us->timestamp(), 5000);

    const auto future = record("FUT", "ESmain", "FUT");
    auto monitor = std::make_shared<Counter>();
    future->addUpdateMonitor(monitor);
    Quote first;
    first.set_tradingsession("PRE");
    future->assignPropertiesFromProtoQuotes(first); // the first session: nothing to announce
    EXPECT_EQ(monitor->futSession, 0);
    Quote next;
    next.set_tradingsession("RTH");
    future->assignPropertiesFromProtoQuotes(next);
    future->assignPropertiesFromProtoQuotes(next);
    EXPECT_EQ(monitor->futSession, 1);

    // A futures notification on another record reaches nobody.
    const auto stock = record("US", "AAPL", "STK");
    stock->addUpdateMonitor(monitor);
    stock->informMonitorFutTradingSessionChanged();
    EXPECT_EQ(monitor->futSession, 1);
}

TEST(QXSecurityMonitorTest, MonitorsAreWeakAndNotifiedFromASnapshot) {
    const auto s = record("US", "AAPL", "STK");
    auto first = std::make_shared<Counter>();
    auto second = std::make_shared<Counter>();
    s->addUpdateMonitor(first);
    s->addUpdateMonitor(first); // once
    s->addUpdateMonitor(second);
    // The first monitor removes the second during the round: the round still reaches it.
    first->onProperty = [&] { s->removeUpdateMonitor(second.get()); };
    s->updateTimeStamp(1);
    EXPECT_EQ(first->property, 1);
    EXPECT_EQ(second->property, 1);
    s->updateTimeStamp(2);
    EXPECT_EQ(first->property, 2);
    EXPECT_EQ(second->property, 1);

    // A monitor whose owner is gone drops out by itself.
    std::weak_ptr<Counter> gone = first;
    first.reset();
    EXPECT_TRUE(gone.expired());
    s->updateTimeStamp(3);
    EXPECT_TRUE(s->updateMonitors().empty());

    // No time, no notification; an unchanged delay neither.
    auto third = std::make_shared<Counter>();
    s->addUpdateMonitor(third);
    s->updateTimeStamp(0);
    s->setDelay(0);
    EXPECT_EQ(third->property, 0);
    s->setDelay(15);
    EXPECT_EQ(third->property, 1);
    s->updateThumbnailTrend(nullptr);
    s->updateThumbnailTrend(std::make_shared<QXThumbnailTrendModel>());
    EXPECT_EQ(third->trend, 1); // only the trend monitor method, only for a trend
    EXPECT_EQ(third->property, 1);

    // Independent updates reach the main record's monitors with the main record.
    const auto independent = s->independentSecurity();
    auto own = std::make_shared<Counter>();
    independent->addUpdateMonitor(own);
    independent->updateIndependentTimeStamp(10);
    EXPECT_EQ(third->independent, 1);
    EXPECT_EQ(third->last, s.get());
    EXPECT_EQ(own->independent, 0);

    // The adaptor of a record that is gone answers nothing.
    auto temporary = record("US", "MSFT", "STK");
    temporary->stockModel()->setLatestPrice(dec("400"));
    QXSecurityAdaptor adaptor(temporary);
    EXPECT_EQ(adaptor.quotesLastPrice(), dec("400"));
    temporary.reset();
    EXPECT_FALSE(adaptor.quotesLastPrice());
    EXPECT_EQ(adaptor.stringLastPrice(), "--");
}

TEST(QXSecurityMonitorTest, ChangeSubscriptionsEndWithTheirScope) {
    const auto s = record("US", "AAPL", "STK");
    QStringList seen;
    {
        QXChangeSubscription names =
            s->changeNotifier().observe("nameCN", [&](const QString &k) { seen << k; });
        QXChangeSubscription all =
            s->changeNotifier().observe({}, [&](const QString &k) { seen << "*" + k; });
        s->updateNameCN("苹果");
        s->updateTimeStamp(5);
        all.cancel();
        s->updateName("Apple");
    }
    s->updateNameCN("x");
    EXPECT_EQ(seen, QStringList({"nameCN", "*nameCN", "*timestamp"}));

    // A subscription ended during a round is not called again.
    QXChangeSubscription second;
    QXChangeSubscription first =
        s->changeNotifier().observe("delay", [&](const QString &) { second.cancel(); });
    int calls = 0;
    second = s->changeNotifier().observe("delay", [&](const QString &) { ++calls; });
    s->setDelay(1);
    EXPECT_EQ(calls, 0);
}

TEST_F(Groupings, NamesSymbolsAndPrimitiveTexts) {
    auto hkStock = std::make_shared<QXStockModel>();
    hkStock->setMarket("HK");
    hkStock->setSecType("OPT");
    hkStock->setOriginSymbol("TCH 20240627 300.00 CALL");
    hkStock->manualCompile();
    const auto hkOption = QXSecurity::securityWithStock(hkStock);
    EXPECT_EQ(hkOption->adaptor().stringSymbol(), "240627 300.00");
    hkOption->updateNameCN("腾讯 240627 300.00 购");
    EXPECT_EQ(hkOption->adaptor().stringName(), "腾讯 CALL");
    hkOption->updateNameCN("腾讯 300 购");
    EXPECT_EQ(hkOption->adaptor().stringName(), "TCH CALL"); // not four parts: symbol and right

    const auto mleg = record("US", "SPY", "MLEG");
    EXPECT_EQ(mleg->adaptor().stringName(), " "); // no legs, no strategy

    const auto hk = record("HK", "00700.HK", "STK");
    hk->stockModel()->setNameCN("腾讯控股");
    EXPECT_EQ(hk->adaptor().stringName(), "腾讯控股");
    EXPECT_EQ(record("UK", "VOD.UK", "STK")->adaptor().stringSymbol(), "VOD");

    const auto us = record("US", "AAPL", "STK");
    EXPECT_EQ(us->adaptor().displayPercent(dec("-0.0123"), false), "1.23%");
    EXPECT_EQ(us->adaptor().displayPercent(dec("-0.0123"), true), "-1.23%");
    EXPECT_EQ(us->adaptor().displayPercent(std::nullopt, true), "--");
    EXPECT_EQ(QXSecurityAdaptor::dateFormatter("2024011"), QString());
    EXPECT_TRUE(QXSecurityAdaptor::dateFormatter(0, QString()).isNull());
    EXPECT_EQ(QXSecurityAdaptor::dateFormatter(1704164645000.0, QString()),
              QXSecurityAdaptor::dateFormatter(QStringLiteral("20240101"))); // New York's day of the instant

    // An option brief moves the option's prices and time without telling the monitors.
    auto monitor = std::make_shared<Counter>();
    hkOption->addUpdateMonitor(monitor);
    QXUSOptionModel brief;
    brief.setLatestPrice(dec("12.5"));
    brief.setLatestTimestamp(qx::Decimal(7000));
    hkOption->updateOptionBrief(brief);
    EXPECT_EQ(hkOption->adaptor().quotesLastPrice(), dec("12.5"));
    EXPECT_EQ(hkOption->stockModel()->timestamp(), 7000);
    EXPECT_EQ(monitor->property, 0);
}
