// Decoding, grouping and reducing of push batches by category.
#include "net/push/QXMQTTPublisher.h"

#include "quote.pb.h"
#include "quote_tick.pb.h"

#include <gtest/gtest.h>

namespace push_publisher_test {

using C = QXMQTTTopicCategory;
using com::quarnhold::quote::Quote;
using com::quarnhold::quote::QuoteTick;

QXMQTTMessagePtr message(const QString &topic, const QByteArray &payload, double timestamp, C category) {
    return std::make_shared<const QXMQTTMessage>(topic, payload, timestamp, category, QXMQTTDataOption::realtime);
}

QByteArray quote(const std::string &symbol, qint64 latestPrice) {
    Quote q;
    q.set_symbol(symbol);
    q.mutable_latestprice()->set_longval(latestPrice);
    q.mutable_latestprice()->set_offset(2);
    return QByteArray::fromStdString(q.SerializeAsString());
}

QByteArray tick(const std::string &symbol, qint64 sn) {
    QuoteTick t;
    t.set_symbol(symbol);
    t.set_sn(sn);
    return QByteArray::fromStdString(t.SerializeAsString());
}

struct Posted {
    QMap<int, qx::Value> objects;
    QXMQTTPublisher::Poster poster() {
        return [this](C category, const qx::Value &object) { objects.insert(int(category), object); };
    }
};

TEST(QXMQTTPublisher, QuotesKeepTheLatestPerSymbolAndTicksTheDistinctBatches) {
    Posted posted;
    QXMQTTPublisher::publishResponses(
        {message("quote/AAPL/detail/?lang=en_US&format=pb", quote("AAPL", 300), 3, C::quoteDetail),
         message("quote/AAPL/detail/?lang=en_US&format=pb", quote("AAPL", 100), 1, C::quoteDetail),
         message("quote/AAPL/detail/?lang=en_US&format=pb", quote("AAPL", 200), 2, C::quoteDetail),
         message("quote/A_B_C_D/detail/?lang=en_US&format=pb", quote("A_B_C_D", 5), 4, C::quoteDetail),
         message("quote/AAPL/tick-v2/?format=pb&lang=en_US", tick("AAPL", 7), 5, C::tradeTick),
         message("quote/AAPL/tick-v2/?format=pb&lang=en_US", tick("AAPL", 7), 6, C::tradeTick),
         message("quote/AAPL/tick-v2/?format=pb&lang=en_US", tick("AAPL", 8), 7, C::tradeTick),
         message("whatever", "{}", 8, C::unknown),
         message("quote/MSFT/simple/?format=pb&lang=en_US", "not protobuf \xff\xff\xff", 9, C::simpleQuote)},
        false, posted.poster());

    ASSERT_EQ(posted.objects.keys(), (QList<int>{int(C::quoteDetail), int(C::tradeTick)}));
    const QVariantMap quotes = posted.objects[int(C::quoteDetail)].toMap();
    EXPECT_EQ(quotes.keys(), (QStringList{"A B C D", "AAPL"}));
    const auto *latest = QXMQTTProtoAs<Quote>(quotes["AAPL"]);
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->latestprice().longval(), 300);

    const QVariantList ticks = posted.objects[int(C::tradeTick)].toMap()["AAPL"].toList();
    ASSERT_EQ(ticks.size(), 2);
    EXPECT_EQ(QXMQTTProtoAs<QuoteTick>(ticks[0])->sn(), 7);
    EXPECT_EQ(QXMQTTProtoAs<QuoteTick>(ticks[1])->sn(), 8);
}

TEST(QXMQTTPublisher, JsonCategories) {
    Posted posted;
    QXMQTTPublisher::publishResponses(
        {message("orderstatus/1", R"([{"id": 1}])", 1, C::orderStatus),
         message("position/1", R"({"sy": "AAPL", "lp": 1.5})", 2, C::position),
         message("asset", R"({"cash": 1})", 3, C::asset), message("asset", R"({"cash": 2})", 4, C::asset),
         message("api/quote/market/ALL/indices/?format=json&lang=en_US",
                 R"([{"market": "US", "v": 1}, {"market": "HK", "v": 2}, {"v": 3}, 5])", 5, C::stockIndice)},
        false, posted.poster());
    EXPECT_FALSE(posted.objects.contains(int(C::orderStatus))); // a list is no order-status object
    const QVariantList positions = posted.objects[int(C::position)].toList();
    ASSERT_EQ(positions.size(), 1);
    EXPECT_EQ(positions[0].toMap()["symbol"], "AAPL");
    EXPECT_EQ(posted.objects[int(C::asset)].toMap()["cash"].toLongLong(), 2); // the last one
    const QVariantMap indices = posted.objects[int(C::stockIndice)].toMap();
    EXPECT_EQ(indices.keys(), (QStringList{"HK", "US"}));

    const QVariantMap expanded = QXMQTTPublisher::convertMQObject(
        {{"sy", "AAPL"}, {"lp", 1.5}, {"htlp", 1.6}, {"mi", QVariantMap{{"t", 1}, {"p", 1.4}}}, {"other", 9}});
    EXPECT_EQ(expanded, (QVariantMap{{"symbol", "AAPL"},
                                     {"latestPrice", 1.5},
                                     {"hourTrading", QVariantMap{{"latestPrice", 1.6}}},
                                     {"minute", QVariantMap{{"time", 1}, {"price", 1.4}}},
                                     {"other", 9}}));
}

TEST(QXMQTTPublisher, DepthTypeComesFromTheTrimmedTopic) {
    const std::pair<QString, std::optional<QString>> cases[] = {
        {"quote/00700/quote-depth-hk/?lang=en_US&format=pb", "HkQuoteDepth"},
        {"realtime/quote/00700/quote-depth-hk/?lang=en_US&format=pb", "HkQuoteDepth"},
        {"delayed/quote/AAPL/quote-lv2-merge/?lang=en_US&format=pb", "QuoteDepth"},
        {"quote/BTC.USD/quote-cc-lv2/?lang=en_US&format=pb", "CryptoCurrencyDepth"},
        {"quote/CL2403/quote-fut-lv2/?lang=en_US&format=pb", "FuturesDepth"},
        {"quote/AAPL 240119C00190000/option-depth/?lang=en_US&format=pb", "OptionDepth"},
        {"quote/TCH240130C400/option-depth-hk/?lang=en_US&format=pb", "HkOptionDepth"},
        {"depth/00700/quote-depth-hk", std::nullopt},
    };
    for (const auto &[topic, name] : cases) EXPECT_EQ(QXMQTTPublisher::depthMessageNameForTopic(topic), name) << qPrintable(topic);
}

} // namespace push_publisher_test
