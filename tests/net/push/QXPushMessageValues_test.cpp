// Key-value forms and value operations of decoded push messages. Every message is built with the
// generated classes and passed through its wire form first, as the push publisher receives it.
#include "net/push/QXPushMessageValues.h"

#include "core/models/QXHKAskBidResponse.h"

#include "common.pb.h"
#include "community_push.pb.h"
#include "crypto_currency_depth.pb.h"
#include "futures_depth.pb.h"
#include "hk_grey.pb.h"
#include "hk_option_depth.pb.h"
#include "hk_quote_broker.pb.h"
#include "hk_quote_depth.pb.h"
#include "ipopush.pb.h"
#include "option_depth.pb.h"
#include "quote.pb.h"
#include "quote_depth.pb.h"

#include <google/protobuf/wrappers.pb.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace push_message_values_test {

namespace pbq = com::quarnhold::quote;
using V = QXPushMessageValues;

// The message after a trip through its wire form.
template <class M> M wire(const M &message) {
    M decoded;
    EXPECT_TRUE(decoded.ParseFromString(message.SerializeAsString()));
    return decoded;
}

// A value with its kind: "d:" exact decimal, "l:" 64-bit, "i:" 32-bit, "u:" unsigned, "f:" float,
// "s:" text, "-" nothing.
std::string show(const std::optional<qx::Value> &value) {
    if (!value) return "-";
    const qx::Value &v = *value;
    if (qx::isDecimalValue(v)) return "d:" + v.value<qx::Decimal>().toStdString();
    switch (v.typeId()) {
    case QMetaType::LongLong: return "l:" + std::to_string(v.toLongLong());
    case QMetaType::Int: return "i:" + std::to_string(v.toInt());
    case QMetaType::ULongLong: return "u:" + std::to_string(v.toULongLong());
    case QMetaType::Float: return "f:" + QString::number(v.toFloat(), 'f', 2).toStdString();
    case QMetaType::Double: return "g:" + QString::number(v.toDouble()).toStdString();
    case QMetaType::QString: return "s:" + v.toString().toStdString();
    default: return std::string("?") + v.typeName();
    }
}

std::string at(const qx::ValueMap &map, const char *key) {
    return map.contains(QString::fromLatin1(key)) ? show(map.value(QString::fromLatin1(key))) : "-";
}

qx::ValueMap mapAt(const qx::ValueList &list, int i) { return list.at(i).toMap(); }

template <class D> D offsetDecimal(std::int64_t longVal, std::int32_t offset) {
    D d;
    d.set_longval(longVal);
    d.set_offset(offset);
    return d;
}

TEST(PushMessageValues, ScaledDecimalsAndWrappers) {
    struct Case {
        std::int64_t longVal;
        std::int32_t offset;
        std::string expected;
    };
    const Case cases[] = {
        {12345, 2, "d:123.45"}, {12345, 0, "l:12345"},  {12345, -2, "l:12345"}, {-5, 1, "d:-0.5"},
        {7, 38, "d:0.00000000000000000000000000000000000007"},
        // An offset wider than any decimal is no value, not a wrong one.
        {1, 39, "-"},           {1, 2147483647, "-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.longVal);
        SCOPED_TRACE(c.offset);
        const auto quote = wire(offsetDecimal<pbq::Quote_OffsetDecimal>(c.longVal, c.offset));
        const auto grey = wire(offsetDecimal<pbq::HkGrey_OffsetDecimal>(c.longVal, c.offset));
        EXPECT_EQ(show(V::numberValue(quote)), c.expected);
        EXPECT_EQ(show(V::numberValue(grey)), c.expected);
        EXPECT_EQ(show(V::numberValue(static_cast<const google::protobuf::Message &>(quote))), c.expected);
    }
    google::protobuf::DoubleValue d;
    d.set_value(1.5);
    google::protobuf::Int32Value i32;
    i32.set_value(-7);
    google::protobuf::Int64Value i64;
    i64.set_value(std::int64_t(1) << 40);
    EXPECT_EQ(show(V::numberValue(d)), "g:1.5");
    EXPECT_EQ(show(V::numberValue(i32)), "i:-7");
    EXPECT_EQ(show(V::numberValue(i64)), "l:1099511627776");
    EXPECT_EQ(V::decimalNumberValue(d), qx::Decimal::fromString("1.5"));
    EXPECT_EQ(V::decimalNumberValue(offsetDecimal<pbq::Quote_OffsetDecimal>(12345, 2)),
              qx::Decimal::fromString("123.45"));
    EXPECT_EQ(V::decimalNumberValue(offsetDecimal<pbq::Quote_OffsetDecimal>(12345, 0)), qx::Decimal(12345));
    EXPECT_FALSE(V::numberValue(pbq::Quote()).has_value()) << "a message that is no number";

    com::quarnhold::common::LongArrayPB longs;
    EXPECT_TRUE(V::numbersArray(longs).isEmpty());
    longs.add_list(3);
    longs.add_list(-1);
    EXPECT_EQ(V::numbersArray(wire(longs)), (qx::ValueList{qint64(3), qint64(-1)}));
}

TEST(PushMessageValues, QuoteCarriesItsJsonKeysOnlyWhenPresent) {
    pbq::Quote bare;
    bare.set_symbol("AAPL");
    bare.set_type("STK");
    const qx::ValueMap minimal = *V::keyValues(wire(bare));
    EXPECT_EQ(minimal.keys(), (QStringList{"askPartCode", "bidPartCode", "symbol", "timestamp", "type"}));
    EXPECT_EQ(at(minimal, "timestamp"), "l:0");
    EXPECT_EQ(at(minimal, "askPartCode"), "s:");

    pbq::Quote q = bare;
    q.set_timestamp(1700000000123);
    *q.mutable_latestprice() = offsetDecimal<pbq::Quote_OffsetDecimal>(18923, 2);
    *q.mutable_volume() = offsetDecimal<pbq::Quote_OffsetDecimal>(5000, 0);
    *q.mutable_presettlement() = offsetDecimal<pbq::Quote_OffsetDecimal>(1, 1);
    q.mutable_marketstatus()->set_value("trading");
    q.mutable_hourtradingtag()->set_value("pre");
    *q.mutable_hourtradinglatestprice() = offsetDecimal<pbq::Quote_OffsetDecimal>(19001, 2);
    q.mutable_hourtradinglatesttime()->set_value("04:00");
    q.set_askpartcode("NSDQ");
    q.mutable_minutebar()->mutable_timestamp()->set_value(1700000000000);
    *q.mutable_minutebar()->mutable_amount() = offsetDecimal<pbq::Quote_OffsetDecimal>(1, 0);
    q.mutable_oddlot(); // present but empty: no key
    *q.mutable_cumvolume() = offsetDecimal<pbq::Quote_OffsetDecimal>(9, 0); // not carried
    const qx::ValueMap d = *V::keyValues(wire(q));
    EXPECT_EQ(at(d, "latestPrice"), "d:189.23");
    EXPECT_EQ(at(d, "volume"), "l:5000");
    EXPECT_EQ(at(d, "preSettlement"), "d:0.1");
    EXPECT_EQ(at(d, "marketStatus"), "s:trading");
    EXPECT_EQ(at(d, "askPartCode"), "s:NSDQ");
    EXPECT_EQ(at(d, "timestamp"), "l:1700000000123");
    EXPECT_FALSE(d.contains("oddLot"));
    EXPECT_FALSE(d.contains("cumVolume"));
    EXPECT_FALSE(d.contains("askPrice"));
    const qx::ValueMap bar = d.value("minuteBar").toMap();
    EXPECT_EQ(bar.keys(), QStringList{"timestamp"}) << "the amount is not carried";
    const qx::ValueMap hour = d.value("hourTrading").toMap();
    EXPECT_EQ(at(hour, "tag"), "s:pre");
    EXPECT_EQ(at(hour, "latestPrice"), "d:190.01");
    EXPECT_EQ(at(hour, "latestTime"), "s:04:00");
    EXPECT_FALSE(hour.contains("volume"));

    q.mutable_oddlot()->set_bidpartcode("ARCA");
    *q.mutable_oddlot()->mutable_asksize() = offsetDecimal<pbq::Quote_OffsetDecimal>(30, 0);
    const qx::ValueMap odd = V::keyValues(wire(q))->value("oddLot").toMap();
    EXPECT_EQ(odd.keys(), (QStringList{"askSize", "bidPartCode"}));
}

TEST(PushMessageValues, LatestPriceBySession) {
    pbq::Quote q;
    EXPECT_FALSE(V::presentLatestPrice(q).has_value());
    *q.mutable_latestprice() = offsetDecimal<pbq::Quote_OffsetDecimal>(100, 1);
    EXPECT_EQ(show(V::presentLatestPrice(q)), "d:10");
    *q.mutable_hourtradinglatestprice() = offsetDecimal<pbq::Quote_OffsetDecimal>(101, 1);
    EXPECT_EQ(show(V::presentLatestPrice(q)), "d:10.1");
    EXPECT_EQ(show(V::latestPriceFromPositionCalculateMode(q, 2)), "d:10.1") << "no overnight price";
    *q.mutable_overnightlatestprice() = offsetDecimal<pbq::Quote_OffsetDecimal>(99, 1);
    EXPECT_EQ(show(V::latestPriceFromPositionCalculateMode(q, 2)), "d:9.9");
    EXPECT_EQ(show(V::latestPriceFromPositionCalculateMode(q, 1)), "d:10.1");
    // Without a signed-in user's choice the mode is 2: the overnight price counts.
    EXPECT_EQ(show(V::tradablePresentLatestPrice(q)), "d:9.9");
}

TEST(PushMessageValues, QuoteDepthLevels) {
    struct Case {
        int bidPrices, bidVolumes, askPrices;
        std::int64_t base;
        std::int32_t offset;
        std::string firstBidPrice;
    };
    const Case cases[] = {
        {5, 5, 3, 1000, 2, "d:10.01"},
        {0, 0, 4, 0, 0, "-"},
        {3, 2, 0, 0, 3, "d:0.001"},
        {1, 1, 1, -2, 0, "d:-1"},
        // The base and the price overflow 64 bits together: no price instead of a wrapped one.
        {1, 1, 1, std::numeric_limits<std::int64_t>::max(), 0, "-"},
        {1, 1, 1, 0, 400, "-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.base);
        pbq::QuoteDepth m;
        m.set_symbol("00700");
        m.set_timestamp(42);
        m.set_offset(c.offset);
        m.set_biddepthpricebase(c.base);
        m.set_askdepthpricebase(c.base);
        for (int i = 0; i < c.bidPrices; ++i) m.add_biddepthprice(i + 1);
        for (int i = 0; i < c.bidVolumes; ++i) m.add_biddepthvolume(100 * (i + 1));
        for (int i = 0; i < c.askPrices; ++i) m.add_askdepthprice(i + 1);
        m.add_biddepthsubvolume(); // level 0 with no values
        m.add_biddepthsubvolume()->add_val(7);
        const qx::ValueMap d = *V::keyValues(wire(m));
        EXPECT_EQ(at(d, "symbol"), "s:00700");
        EXPECT_EQ(at(d, "timestamp"), "l:42");
        const qx::ValueMap book = d.value("askBidDepth").toMap();
        const qx::ValueList bids = book.value("bid").toList();
        ASSERT_EQ(bids.size(), c.bidPrices);
        EXPECT_EQ(book.value("ask").toList().size(), c.askPrices);
        if (c.bidPrices == 0) continue;
        const qx::ValueMap first = mapAt(bids, 0);
        EXPECT_EQ(at(first, "price"), c.firstBidPrice);
        EXPECT_EQ(at(first, "volume"), "i:100");
        EXPECT_FALSE(first.contains("count"));
        EXPECT_EQ(first.value("subVolume").toList(), qx::ValueList{});
        if (c.bidPrices > 1) {
            EXPECT_EQ(mapAt(bids, 1).value("subVolume").toList(), qx::ValueList{7});
        }
        if (c.bidPrices > c.bidVolumes) {
            EXPECT_FALSE(mapAt(bids, c.bidPrices - 1).contains("volume"));
        }
    }
}

TEST(PushMessageValues, OptionDepthSortsExchangesByPrice) {
    pbq::OptionDepth m;
    m.set_symbol("AAPL 240119C00150000");
    m.set_timestamp(7);
    m.set_offset(2);
    for (const std::int64_t p : {0, 120, 110}) m.add_askdepthprice(p);
    for (const int s : {5, 1, 2}) m.add_askdepthsize(s);
    for (const std::int64_t p : {100, 105, 105}) m.add_biddepthprice(p);
    for (const int s : {1, 2, 3}) m.add_biddepthsize(s);
    for (const std::int64_t t : {1, 2, 3}) m.add_time(t);
    const qx::ValueMap d = *V::keyValues(wire(m));
    EXPECT_EQ(at(d, "serverTime"), "l:7");
    EXPECT_EQ(at(d, "ret"), "i:0");
    const qx::ValueList asks = d.value("data").toMap().value("ask").toList();
    const qx::ValueList bids = d.value("data").toMap().value("bid").toList();
    ASSERT_EQ(asks.size(), 17);
    ASSERT_EQ(bids.size(), 17);
    EXPECT_EQ(at(mapAt(asks, 0), "price"), "d:1.1");
    EXPECT_EQ(at(mapAt(asks, 0), "code"), "s:CBOE");
    EXPECT_EQ(at(mapAt(asks, 1), "price"), "d:1.2");
    EXPECT_EQ(at(mapAt(asks, 2), "price"), "d:0");
    EXPECT_EQ(at(mapAt(asks, 2), "code"), "s:AMEX") << "a zero offer sorts after every priced one";
    EXPECT_FALSE(mapAt(asks, 3).contains("price"));
    EXPECT_EQ(at(mapAt(asks, 0), "volume"), "i:2");
    // Equal bids: the larger size first.
    EXPECT_EQ(at(mapAt(bids, 0), "code"), "s:CBOE");
    EXPECT_EQ(at(mapAt(bids, 1), "code"), "s:BOX");
    EXPECT_EQ(at(mapAt(bids, 2), "price"), "d:1");
    EXPECT_EQ(at(mapAt(bids, 2), "timestamp"), "l:1");
}

TEST(PushMessageValues, FuturesDepthUnscaledSidesWhenBasePresent) {
    pbq::FuturesDepth m;
    m.set_symbol("CL2312");
    m.set_offset(2);
    m.mutable_biddepthpricebase()->set_value(7000);
    m.add_biddepthprice(0);
    m.add_biddepthprice(-1);
    m.add_biddepthsize(3);
    m.add_biddepthsize(4);
    m.add_askdepthprice(5); // no ask base: no ask side
    const qx::ValueMap d = *V::keyValues(wire(m));
    EXPECT_EQ(at(d, "offset"), "i:2");
    EXPECT_FALSE(d.contains("askDepth"));
    EXPECT_EQ(d.value("bidDepth").toList(),
              (qx::ValueList{qx::ValueList{qint64(7000), qint64(6999)}, qx::ValueList{3, 4}}));
    EXPECT_EQ(V::keyValues(pbq::FuturesDepth())->keys(), (QStringList{"offset", "symbol", "timestamp", "type"}));
}

TEST(PushMessageValues, HkQuoteDepthExpandsCompactPrices) {
    pbq::HkQuoteDepth m;
    m.set_timestamp(9);
    m.add_askprice(10.0f);
    m.add_askprice(0.02f);
    m.add_bidprice(9.98f);
    m.add_bidprice(0.02f);
    m.add_askvolume(500);
    m.add_bidcount(3);
    const qx::ValueMap d = *V::keyValues(wire(m));
    const qx::ValueList asks = d.value("ask").toList();
    const qx::ValueList bids = d.value("bid").toList();
    ASSERT_EQ(asks.size(), 10);
    ASSERT_EQ(bids.size(), 10);
    EXPECT_EQ(at(mapAt(asks, 0), "price"), "f:10.00");
    EXPECT_EQ(at(mapAt(asks, 9), "price"), "f:10.18");
    EXPECT_EQ(at(mapAt(bids, 1), "price"), "f:9.96");
    EXPECT_EQ(at(mapAt(bids, 9), "price"), "f:9.80");
    EXPECT_EQ(at(mapAt(asks, 0), "volume"), "l:500");
    EXPECT_EQ(at(mapAt(asks, 1), "volume"), "l:0");
    EXPECT_EQ(at(mapAt(bids, 0), "count"), "l:3");
    EXPECT_EQ(at(d, "serverTime"), "l:9");
    EXPECT_EQ(at(d, "ret"), "i:0");

    m.add_askprice(10.2f); // three prices are taken as they are
    EXPECT_EQ(V::keyValues(wire(m))->value("ask").toList().size(), 3);
}

TEST(PushMessageValues, HkOptionDepthStepsFromTheBestPrice) {
    pbq::HkOptionDepth m;
    m.set_bidprice(5);
    m.set_askprice(6);
    m.set_offset(2);
    m.set_mintick("0.01");
    for (int k = 0; k < 10; ++k) {
        m.add_biddepthvolume(10 + k);
        m.add_biddepthcount(1);
    }
    for (int k = 0; k < 3; ++k) m.add_askdepthvolume(1);
    for (int k = 0; k < 2; ++k) m.add_askdepthcount(1);
    const qx::ValueMap data = V::keyValues(wire(m))->value("data").toMap();
    const qx::ValueList bids = data.value("bid").toList();
    const qx::ValueList asks = data.value("ask").toList();
    ASSERT_EQ(bids.size(), 10);
    const char *expected[] = {"d:0.05", "d:0.04", "d:0.03", "d:0.02", "d:0.01", "i:0", "i:0", "i:0", "i:0", "i:0"};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(at(mapAt(bids, k), "price"), expected[k]) << k;
    ASSERT_EQ(asks.size(), 10);
    EXPECT_EQ(at(mapAt(asks, 1), "price"), "d:0.07");
    EXPECT_EQ(mapAt(asks, 2).keys(), QStringList{"volume"});
    EXPECT_TRUE(mapAt(asks, 3).isEmpty()) << "padded to ten levels";

    EXPECT_FALSE(V::keyValues(pbq::HkOptionDepth()).has_value());
}

TEST(PushMessageValues, CryptoDepthScalesPricesAndVolumes) {
    pbq::CryptoCurrencyDepth m;
    m.set_offset(2);
    m.set_volumeoffset(8);
    m.set_biddepthpricebase(3000000);
    m.add_biddepthprice(-1);
    m.add_biddepthvolume(150000000);
    m.add_askdepthprice(3000001);
    const qx::ValueMap book = V::keyValues(wire(m))->value("askBidDepth").toMap();
    const qx::ValueMap bid = mapAt(book.value("bid").toList(), 0);
    EXPECT_EQ(at(bid, "price"), "d:29999.99");
    EXPECT_EQ(at(bid, "volume"), "d:1.5");
    EXPECT_EQ(mapAt(book.value("ask").toList(), 0).keys(), QStringList{"price"});
}

TEST(PushMessageValues, BrokerQueueIdentifiers) {
    pbq::HkQuoteBroker m;
    m.set_timestamp(11);
    for (const int step : {1234, 1, 10}) m.add_compactbrokerids(step);
    for (int i = 0; i < 5; ++i) m.add_brokernames("name" + std::to_string(i));
    m.add_participantids("P0");
    auto *level = m.add_askbrokers();
    level->set_level(1);
    level->set_price(10.5f);
    level->set_volume(300);
    for (const int x : {0, -1, 7}) level->add_indices(x);
    const qx::ValueMap d = *V::keyValues(wire(m));
    EXPECT_EQ(at(d, "serverTime"), "l:11");
    const qx::ValueMap ask = mapAt(d.value("askBroker").toList(), 0);
    EXPECT_EQ(at(ask, "brokerCount"), "u:3");
    EXPECT_EQ(at(ask, "price"), "f:10.50");
    const qx::ValueList brokers = ask.value("broker").toList();
    ASSERT_EQ(brokers.size(), 2);
    EXPECT_EQ(at(mapAt(brokers, 0), "id"), "s:1234");
    EXPECT_EQ(at(mapAt(brokers, 0), "participantId"), "s:P0");
    EXPECT_TRUE(mapAt(brokers, 1).isEmpty()) << "index 7 is past every list";
    EXPECT_TRUE(d.value("bidBroker").toList().isEmpty());

    struct Case {
        std::vector<int> steps;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {{1234, 1, 10}, {"1234", "1235", "1245"}},
        {{5}, {"0005"}},
        // Steps past the 32-bit range keep counting instead of wrapping.
        {{2147483647, 1}, {"2147483647", "2147483648"}},
    };
    for (const Case &c : cases) {
        pbq::HkQuoteBroker b;
        for (const int s : c.steps) b.add_compactbrokerids(s);
        const std::size_t n = c.ids.size();
        auto *entry = b.add_bidbrokers();
        for (std::size_t i = 0; i < n; ++i) entry->add_indices(int(i));
        const qx::ValueList got = mapAt(V::keyValues(wire(b))->value("bidBroker").toList(), 0).value("broker").toList();
        ASSERT_EQ(std::size_t(got.size()), n);
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(at(mapAt(got, int(i)), "id"), "s:" + c.ids[i]);
    }
    pbq::HkQuoteBroker textual;
    textual.add_brokerids("0001");
    textual.add_compactbrokerids(5); // text identifiers win
    textual.add_askbrokers()->add_indices(0);
    const qx::ValueList got =
        mapAt(V::keyValues(wire(textual))->value("askBroker").toList(), 0).value("broker").toList();
    EXPECT_EQ(at(mapAt(got, 0), "id"), "s:0001");
}

TEST(PushMessageValues, GreyMarketAsQuoteAndOrderBook) {
    pbq::HkGrey g;
    g.set_symbol("09999");
    g.set_type("STK");
    g.set_timestamp(1700000000000);
    *g.mutable_latestprice() = offsetDecimal<pbq::HkGrey_OffsetDecimal>(1234, 2);
    *g.mutable_preclose() = offsetDecimal<pbq::HkGrey_OffsetDecimal>(1200, 2);
    g.mutable_latesttime()->set_value("16:15");
    *g.mutable_minutebar()->mutable_price() = offsetDecimal<pbq::HkGrey_OffsetDecimal>(5, 1);
    const pbq::Quote q = V::convertToQuoteMessage(wire(g));
    EXPECT_EQ(q.timestamp(), 1700000000000);
    EXPECT_EQ(q.latestprice().longval(), 1234);
    EXPECT_EQ(q.latestprice().offset(), 2);
    EXPECT_EQ(q.latesttime().value(), "16:15");
    EXPECT_FALSE(q.has_preclose());
    EXPECT_TRUE(q.symbol().empty()) << "only the timestamp, time, price and bar are carried";
    ASSERT_TRUE(q.has_minutebar());
    EXPECT_TRUE(q.minutebar().has_timestamp()) << "the bar's time is always set";
    EXPECT_EQ(q.minutebar().timestamp().value(), 0);
    EXPECT_EQ(q.minutebar().price().longval(), 5);
    EXPECT_FALSE(q.minutebar().has_volume());

    EXPECT_FALSE(V::convertToAskBidKeyValues(g).has_value());
    g.set_offset(1);
    g.set_biddepthpricebase(100);
    g.add_biddepthprice(0);
    g.add_biddepthvolume(8);
    g.add_biddepthcount(2);
    EXPECT_FALSE(V::convertToAskBidKeyValues(wire(g)).has_value()) << "no ask side";
    g.set_askdepthpricebase(100);
    g.add_askdepthprice(1);
    const qx::ValueMap book = *V::convertToAskBidKeyValues(wire(g));
    EXPECT_EQ(at(book, "ret"), "i:0");
    EXPECT_EQ(at(book, "serverTime"), "l:1700000000000");
    const qx::ValueMap bid = mapAt(book.value("bid").toList(), 0);
    EXPECT_EQ(at(bid, "price"), "d:10");
    EXPECT_EQ(at(bid, "volume"), "i:8");
    EXPECT_EQ(at(bid, "count"), "i:2");
    EXPECT_EQ(mapAt(book.value("ask").toList(), 0).keys(), QStringList{"price"});
    EXPECT_FALSE(V::keyValues(g).has_value()) << "a grey message has no plain key-value form";

    const auto response = V::convertToHKAskBidResponse(wire(g));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->ret(), qx::Decimal(0));
    EXPECT_EQ(response->serverTime(), qx::Decimal(1700000000000));
    ASSERT_EQ(response->bid().size(), 1);
    EXPECT_EQ(response->bid().first()->volume(), qx::Decimal(8));
    EXPECT_EQ(response->ask().size(), 1);
    EXPECT_FALSE(V::convertToHKAskBidResponse(pbq::HkGrey()));
}

TEST(PushMessageValues, NotificationPushesKeepTheReceiversKeys) {
    PcPushMsg news;
    news.set_title("t");
    news.set_pushid("p1");
    const qx::ValueMap n = *V::keyValues(wire(news));
    EXPECT_EQ(n.keys(), (QStringList{"linkAddr", "linkType", "pushId", "summary", "title"}));
    EXPECT_EQ(at(n, "pushId"), "s:p1");

    EpsPcPushProtoBuf ipo;
    ipo.set_titletw("tw");
    ipo.set_contenttw("ctw");
    const qx::ValueMap i = *V::keyValues(wire(ipo));
    EXPECT_EQ(at(i, "titleTw"), "s:tw");
    EXPECT_EQ(at(i, "contentTW"), "s:ctw");
    EXPECT_EQ(i.size(), 10);

    EXPECT_FALSE(V::keyValues(com::quarnhold::common::LongArrayPB()).has_value());
}

} // namespace push_message_values_test
