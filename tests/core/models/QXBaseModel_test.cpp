#include "core/models/QXBaseModel.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using JSONObject::mapField;

class SampleQuote : public QXBaseModel {
public:
    using QXBaseModel::QXBaseModel;
    QString symbol;
    std::optional<double> ratio;
    std::optional<qx::Decimal> price;
    qx::Value extra;
    std::shared_ptr<SampleQuote> next;

    void mapFields(JSONObject::Mapper &mapper) override {
        QXBaseModel::mapFields(mapper);
        mapField(symbol, mapper[QStringLiteral("symbol")]);
        mapField(ratio, mapper[QStringLiteral("ratio")]);
        mapField(price, mapper[QStringLiteral("price")]);
        mapField(extra, mapper[QStringLiteral("extra")]);
        mapField(next, mapper[QStringLiteral("next")]);
    }
};

class CachingQuote : public SampleQuote {
public:
    bool needKeyValuesCache() const override { return true; }
};

struct ServerTime : testing::Test {
    const QXHookOverride serverTime = QXServerTimestampHook().override([] { return 1704164645123.9; });
};

} // namespace

TEST_F(ServerTime, OnlyThePlainConstructorStampsTheServerTime) {
    EXPECT_EQ(SampleQuote().latestRequestTime(), 1704164645123u);
    EXPECT_EQ(JSONObject::modelFromJSON<SampleQuote>({{"symbol", "AAPL"}})->latestRequestTime(), 1704164645123u);
    EXPECT_EQ(SampleQuote(QXBaseModel::fromMessage).latestRequestTime(), 0u);
    EXPECT_EQ(SampleQuote(QXBaseModel::keyValues, QVariantMap{{"a", 1}}).latestRequestTime(), 0u);
}

TEST_F(ServerTime, KeyValuesConstructionCachesOnlyNonEmptyDictionaries) {
    QVariantMap source{{"symbol", "AAPL"}};
    SampleQuote quote(QXBaseModel::keyValues, source);
    source.insert("symbol", "MSFT");
    ASSERT_TRUE(quote.cachedOriginalKeyValues());
    EXPECT_EQ(quote.cachedOriginalKeyValues()->value("symbol"), "AAPL"); // a copy
    EXPECT_TRUE(quote.symbol.isNull());                                  // nothing mapped

    EXPECT_FALSE(SampleQuote(QXBaseModel::keyValues, QVariantMap()).cachedOriginalKeyValues());
    EXPECT_FALSE(SampleQuote(QXBaseModel::keyValues, qx::Value()).cachedOriginalKeyValues());
    EXPECT_FALSE(SampleQuote(QXBaseModel::keyValues, qx::Value(QStringLiteral("x"))).cachedOriginalKeyValues());
}

TEST_F(ServerTime, MappingCachesTheDictionaryOnlyWhenTheClassAsks) {
    const QVariantMap source{{"symbol", "AAPL"}, {"unknown", 3}};
    EXPECT_FALSE(JSONObject::modelFromJSON<SampleQuote>(source)->cachedOriginalKeyValues());
    const auto cached = JSONObject::modelFromJSON<CachingQuote>(source);
    ASSERT_TRUE(cached->cachedOriginalKeyValues());
    EXPECT_EQ(*cached->cachedOriginalKeyValues(), source);
    // The cache never appears in an export.
    EXPECT_FALSE(cached->toJSON()->contains("cachedOriginalKeyValues"));
    EXPECT_EQ(cached->toJSON()->value("latestRequestTime").toULongLong(), 1704164645123u);
}

TEST(QXBaseModelTest, KeyValueReadsGiveNothingForNullsAndNonFiniteNumbers) {
    SampleQuote quote;
    quote.extra = qx::nullValue();
    EXPECT_FALSE(quote.valueForKey("extra").isValid());
    EXPECT_FALSE(quote.valueForKey("noSuchKey").isValid());
    for (double bad :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        quote.ratio = bad;
        EXPECT_FALSE(quote.valueForKey("ratio").isValid()) << bad;
    }
    quote.price = qx::Decimal::nan();
    EXPECT_FALSE(quote.valueForKey("price").isValid());
    quote.ratio = 0.0;
    EXPECT_EQ(quote.valueForKey("ratio").toDouble(), 0.0);
    quote.ratio = 1.5;
    EXPECT_EQ(quote.valueForKey("ratio").toDouble(), 1.5);

    quote.setValueForKey("symbol", QStringLiteral("TSLA"));
    quote.setValueForKey("undeclared", 12); // ignored
    EXPECT_EQ(quote.symbol, "TSLA");
    quote.setValueForKey("price", QStringLiteral("12.50"));
    EXPECT_EQ(quote.price, qx::Decimal::fromString("12.5"));
    quote.next = std::make_shared<SampleQuote>();
    quote.next->symbol = QStringLiteral("NEXT");
    EXPECT_EQ(quote.valueForKey("next.symbol").toString(), "NEXT");
}

TEST(QXBaseModelTest, DeepExportsAreCutAtDepthFive) {
    const int saved = JSONObject::Mapper::maximumDepth();
    QXBaseModel::configureMapping();
    auto root = std::make_shared<SampleQuote>();
    root->symbol = QStringLiteral("0");
    root->next = root;
    const std::optional<QVariantMap> json = root->toJSON();
    root->next.reset();
    JSONObject::Mapper::setMaximumDepth(saved);
    JSONObject::Mapper::setDepthExceededHandler({});
    ASSERT_TRUE(json);
    int levels = 0;
    QVariantMap level = *json;
    while (level.contains("next")) {
        level = level.value("next").toMap();
        ++levels;
    }
    EXPECT_EQ(levels, 4);
}
