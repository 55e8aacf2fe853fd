// The tick records and the tick translations: page merges at the seam, item numbering, pushed
// stock, option and futures ticks, and fetched futures pages split per trade.
#include "core/models/QXStockModel.h"
#include "core/models/QXTradeTickBriefResponseModel.h"
#include "core/models/QXTradeTickResponse.h"
#include "core/security/QXSecurity.h"
#include "core/utilities/JSONObjectMappable.h"
#include "data/loop/QXTradeTickBriefPush.h"
#include "net/services/QXFutQuotesEngine.h"
#include "net/services/QXOptionEngine.h"
#include "platform/decimal.h"
#include "quote_tick.pb.h"

#include <gtest/gtest.h>

namespace qx_trade_tick_test {

using Tick = com::quarnhold::quote::QuoteTick;

// A page of consecutive ticks firstIndex…lastIndex, three per minute from minute 0.
std::shared_ptr<QXTradeTickResponse> page(qint64 first, qint64 last) {
    QVariantList items;
    QVariantList stats;
    for (qint64 i = first; i <= last; ++i) {
        const qint64 minute = i / 3 * 60000;
        items.append(QVariantMap{{"index", i}, {"time", minute + i % 3}, {"price", "1.5"}, {"volume", 100}});
        if (stats.isEmpty() || stats.last().toMap().value("timestamp").toLongLong() != minute)
            stats.append(QVariantMap{{"timestamp", minute}, {"beginIndex", i}, {"endIndex", i}});
        else {
            QVariantMap last = stats.takeLast().toMap();
            last["endIndex"] = i;
            stats.append(last);
        }
    }
    return JSONObject::modelFromJSON<QXTradeTickResponse>(
        QVariantMap{{"beginIndex", first}, {"endIndex", last}, {"items", items}, {"stats", stats}});
}

QList<qint64> indexes(const QXTradeTickBriefItemList &items) {
    QList<qint64> out;
    for (const auto &item : items)
        out.append(item->index());
    return out;
}

QList<qint64> range(qint64 first, qint64 last) {
    QList<qint64> out;
    for (qint64 i = first; i <= last; ++i)
        out.append(i);
    return out;
}

// Merging at either end covers the union, keeps each trade once and joins the minute at the
// seam (minute 1 holds indexes 3…5 whichever page brought which part).
TEST(QXTradeTickResponseTest, MergesJoinTheMinuteAtTheSeamAndKeepEveryTradeOnce) {
    struct Case {
        const char *name;
        qint64 cachedFirst, cachedLast, pageFirst, pageLast;
        bool toEnd;
    };
    for (const Case &c : {Case{"appended, seam inside minute 1", 0, 4, 4, 8, true},
                          Case{"appended, touching", 0, 3, 4, 8, true},
                          Case{"prepended, seam inside minute 1", 4, 8, 0, 4, false},
                          Case{"prepended, touching", 5, 8, 0, 4, false}}) {
        SCOPED_TRACE(c.name);
        auto cached = page(c.cachedFirst, c.cachedLast);
        const auto other = page(c.pageFirst, c.pageLast);
        if (c.toEnd)
            cached->mergeToEnd(*other);
        else
            cached->mergeFromHead(*other);
        EXPECT_EQ(cached->beginIndex(), 0);
        EXPECT_EQ(cached->endIndex(), 8);
        EXPECT_EQ(indexes(cached->items()), range(0, 8));
        ASSERT_EQ(cached->stats().size(), 3);
        for (int m = 0; m < 3; ++m) {
            EXPECT_EQ(cached->stats()[m]->timestamp(), m * 60000);
            EXPECT_EQ(cached->stats()[m]->beginIndex(), m * 3);
            EXPECT_EQ(cached->stats()[m]->endIndex(), m * 3 + 2);
        }
    }
}

// A merge works on its own copy: the page views already hold is not changed under them.
TEST(QXTradeTickResponseTest, CopyLeavesTheOriginalUnchanged) {
    const auto cached = page(0, 4);
    const auto merged = cached->copy();
    merged->mergeToEnd(*page(4, 8));
    EXPECT_EQ(cached->endIndex(), 4);
    EXPECT_EQ(cached->items().size(), 5);
    EXPECT_EQ(cached->stats().last()->endIndex(), 4);
    EXPECT_EQ(merged->stats()[1]->endIndex(), 5);
}

TEST(QXTradeTickBriefResponseModelTest, NumbersItemsWithoutIndexAndClosesTheRange) {
    const auto numbered = JSONObject::modelFromJSON<QXTradeTickBriefResponseModel>(
        QVariantMap{{"beginIndex", 500},
                    {"endIndex", 503},
                    {"items", QVariantList{QVariantMap{{"time", 1}}, QVariantMap{{"time", 2}},
                                           QVariantMap{{"time", 3}}}}});
    EXPECT_EQ(indexes(numbered->items()), (QList<qint64>{500, 501, 502}));
    EXPECT_EQ(numbered->endIndex(), 502);

    // Items with their own indexes keep them; an empty range stays as it is.
    const auto own = JSONObject::modelFromJSON<QXTradeTickBriefResponseModel>(QVariantMap{
        {"beginIndex", 7}, {"endIndex", 7}, {"items", QVariantList{QVariantMap{{"index", 120}}}}});
    EXPECT_EQ(indexes(own->items()), (QList<qint64>{120}));
    EXPECT_EQ(own->endIndex(), 7);
}

// --- Push translation ---

std::shared_ptr<QXSecurity> security(const QString &symbol, const QString &market, const QString &secType) {
    return std::make_shared<QXSecurity>(market, symbol, secType);
}

Tick stockMessage(qint64 sn, qint64 timestamp, QList<qint64> times, QList<qint64> prices,
                  const std::string &types) {
    Tick tick;
    tick.set_sn(sn);
    tick.set_timestamp(timestamp);
    tick.set_pricebase(1000);
    tick.set_priceoffset(2);
    for (const qint64 t : times)
        tick.add_time(t);
    for (const qint64 p : prices) {
        tick.add_price(p);
        tick.add_volume(100 + p);
        tick.add_partcode("XHKG");
    }
    tick.set_ticktype(types);
    return tick;
}

QList<QVariantMap> itemsOf(const QVariantMap &page) {
    QList<QVariantMap> out;
    for (const QVariant &item : page.value("items").toList())
        out.append(item.toMap());
    return out;
}

TEST(QXTradeTickBriefPushTest, StockTicksAreTimedRunningAndPricedExactly) {
    const auto hk = security("00700", "HK", "STK");
    const Tick late = stockMessage(503, 900, {1000}, {7}, "+");
    const Tick early = stockMessage(500, 800, {900, 15, 0}, {1, -2, 3}, "+-");
    const QVariantMap out = QXTradeTickBriefPush::translate({&late, &early}, *hk);

    // Sorted by message time: the 800 message first, its time the server time.
    EXPECT_EQ(out.value("serverTime").toLongLong(), 800);
    EXPECT_EQ(out.value("beginIndex").toLongLong(), 500);
    EXPECT_EQ(out.value("endIndex").toLongLong(), 504);
    EXPECT_EQ(out.value("ret").toInt(), 0);
    const QList<QVariantMap> items = itemsOf(out);
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].value("time").toLongLong(), 900);
    EXPECT_EQ(items[1].value("time").toLongLong(), 915);
    EXPECT_EQ(items[2].value("time").toLongLong(), 915);
    EXPECT_EQ(items[3].value("time").toLongLong(), 1000); // each message runs its own time
    EXPECT_EQ(items[1].value("price").value<qx::Decimal>(), qx::Decimal::fromString("9.98"));
    EXPECT_EQ(items[1].value("type").toString(), "-");
    EXPECT_FALSE(items[2].contains("type")); // "+-" has no third character
    EXPECT_EQ(items[0].value("part").toString(), "XHKG");
    EXPECT_FALSE(items[0].contains("index"));

    // Mapped, the items are numbered from the first index and the range closes.
    const auto model = JSONObject::modelFromJSON<QXTradeTickBriefResponseModel>(out);
    EXPECT_EQ(indexes(model->items()), (QList<qint64>{500, 501, 502, 503}));
    EXPECT_EQ(model->endIndex(), 503);
}

TEST(QXTradeTickBriefPushTest, OnlyUsStocksShiftByTheFirstMessagesOffset) {
    Tick tick = stockMessage(500, 1, {1}, {0}, "+");
    tick.set_snoffset(7);
    const QVariantMap us = QXTradeTickBriefPush::translate({&tick}, *security("AAPL", "US", "STK"));
    EXPECT_EQ(us.value("beginIndex").toLongLong(), 507);
    EXPECT_EQ(us.value("endIndex").toLongLong(), 508);
    const QVariantMap hk = QXTradeTickBriefPush::translate({&tick}, *security("00700", "HK", "STK"));
    EXPECT_EQ(hk.value("beginIndex").toLongLong(), 500);
    const QVariantMap option = QXTradeTickBriefPush::translate({&tick}, *security("AAPL", "US", "OPT"));
    EXPECT_EQ(option.value("beginIndex").toLongLong(), 500);
    EXPECT_FALSE(itemsOf(option).first().contains("type"));
}

Tick futuresMessage(qint64 sn, QList<int> mergeTimes) {
    Tick tick;
    tick.set_sn(sn);
    tick.set_timestamp(5);
    tick.set_pricebase(12345);
    tick.set_priceoffset(2);
    for (int i = 0; i < mergeTimes.size(); ++i) {
        tick.add_price(i);
        tick.add_time(i == 0 ? 1000 : 10);
        auto *merged = tick.add_mergedvols();
        merged->set_mergetimes(mergeTimes[i]);
        for (int k = 0; k < mergeTimes[i]; ++k)
            merged->add_vol(k + 1);
    }
    return tick;
}

// One entry per merged trade, numbered within the tick; a tick without trades gives nothing but
// still moves the running time. A tick merging more than ten trades keeps every one of them and
// stays clear of the next tick's indexes.
TEST(QXTradeTickBriefPushTest, FuturesTicksGiveOneEntryPerMergedTrade) {
    const Tick tick = futuresMessage(12, {0, 3, 12, 1});
    const QVariantMap out = QXTradeTickBriefPush::translate({&tick}, *security("CL2412", "FUT", "FUT"));
    const QList<QVariantMap> items = itemsOf(out);
    ASSERT_EQ(items.size(), 16);
    const qint64 width = QXTradeTickBriefPush::kFutIndexSlots;
    EXPECT_EQ(items[0].value("index").toLongLong(), 13 * width);
    EXPECT_EQ(items[2].value("index").toLongLong(), 13 * width + 2);
    EXPECT_EQ(items[0].value("time").toLongLong(), 1010);
    EXPECT_EQ(items[3].value("time").toLongLong(), 1020);
    EXPECT_EQ(items[2].value("volume").toLongLong(), 3);
    EXPECT_EQ(items[1].value("price").value<qx::Decimal>(), qx::Decimal::fromString("123.46"));
    EXPECT_EQ(out.value("priceOffset").toInt(), 2);

    const auto model = JSONObject::modelFromJSON<QXTradeTickBriefResponseModel>(out);
    const QList<qint64> all = indexes(model->items());
    EXPECT_EQ(QSet<qint64>(all.begin(), all.end()).size(), 16);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    EXPECT_EQ(QXTradeTickBriefPush::futTickId(all[14]), 14); // the 12-trade tick's last trade
    EXPECT_EQ(QXTradeTickBriefPush::futTickId(all[15]), 15);
}

TEST(QXTradeTickBriefPushTest, FetchedFuturesPagesSplitPerTradeOldestFirst) {
    const QVariantMap answer{
        {"priceOffset", 2},
        {"items",
         QVariantList{
             QVariantMap{{"id", 13}, {"price", 12346}, {"mergedVols", "4"}},
             QVariantMap{{"id", 12}, {"price", 12345}, {"mergedVols", "5|2|1"}, {"mergeTimes", 3}}}}};
    const auto out = QXTradeTickBriefPush::convertFromFutResponse(answer);
    ASSERT_TRUE(out);
    const QList<QVariantMap> items = itemsOf(*out);
    ASSERT_EQ(items.size(), 4);
    const qint64 width = QXTradeTickBriefPush::kFutIndexSlots;
    const QList<qint64> expected{12 * width, 12 * width + 1, 12 * width + 2, 13 * width};
    const QStringList volumes{"5", "2", "1", "4"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i].value("index").toLongLong(), expected[i]);
        EXPECT_EQ(items[i].value("volume").toString(), volumes[i]);
        EXPECT_FALSE(items[i].contains("mergedVols"));
        EXPECT_FALSE(items[i].contains("mergeTimes"));
    }
    EXPECT_EQ(items[0].value("price").value<qx::Decimal>(), qx::Decimal::fromString("123.45"));

    // Anything but a dictionary with an item list converts to nothing.
    EXPECT_FALSE(QXTradeTickBriefPush::convertFromFutResponse(QVariantList{}));
    EXPECT_FALSE(QXTradeTickBriefPush::convertFromFutResponse(QVariantMap{{"items", "x"}}));
}

// --- Tick requests of the futures and option services ---

TEST(QXTradeTickEnginesTest, TickRequestsNameTheirPageAndRefuseWhatTheyCannotAsk) {
    const auto futures =
        QXFutQuotesEngine::fetchTickDataWithContractCodeTidCountPageDirection("CLmain", 98, 50, -1);
    EXPECT_FALSE(futures->abortRequestError());
    EXPECT_EQ(futures->path(), "/fut/tick/CLmain");
    EXPECT_EQ(futures->params()->value("tid").toLongLong(), 98);
    EXPECT_EQ(futures->params()->value("pageDirection").toLongLong(), -1);

    const auto option = [](const QString &market, const QString &expiry) {
        const auto security =
            QXSecurityRegistryHook()(QXStockModel::stockWithKeyValues({{"symbol", "AAPL"},
                                                                       {"market", market},
                                                                       {"secType", "OPT"},
                                                                       {"strike", "230.0"},
                                                                       {"right", "CALL"},
                                                                       {"expiry", expiry}}));
        return QXOptionEngine::fetchOptionTradeTickWithSecurityBeginIndexEndIndexLimit(security, -1, -1, 50);
    };
    EXPECT_FALSE(option("US", "20300118")->abortRequestError());
    EXPECT_EQ(option("US", "20300118")->path(), "/option/trade_tick");
    EXPECT_EQ(option("HK", "20300118")->path(), "/hkoption/trade_tick");
    EXPECT_EQ(option("US", "20300118")->params()->value("strike").toString(), "230.0");

    for (const auto &[name, engine] :
         std::vector<std::pair<const char *, std::shared_ptr<QXBaseRequestEngine>>>{
             {"no contract",
              QXFutQuotesEngine::fetchTickDataWithContractCodeTidCountPageDirection("", -1, 50, -1)},
             {"no count",
              QXFutQuotesEngine::fetchTickDataWithContractCodeTidCountPageDirection("CLmain", -1, 0, -1)},
             {"no direction",
              QXFutQuotesEngine::fetchTickDataWithContractCodeTidCountPageDirection("CLmain", -1, 5, 0)},
             {"no option",
              QXOptionEngine::fetchOptionTradeTickWithSecurityBeginIndexEndIndexLimit(nullptr, -1, -1, 5)},
             {"an option without expiry", option("US", "")},
         }) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(engine->abortRequestError());
    }
}

} // namespace qx_trade_tick_test
