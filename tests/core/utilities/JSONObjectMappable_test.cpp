#include "QXMappingTestModels.h"

#include "platform/json.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace json_object_mappable_test {

using namespace qx_mapping_test;

QVariantMap object(const char *text) {
    return qx::parseJson(QByteArray(text))->toMap();
}

TEST(JSONObjectMappableTest, EmptyDictionariesAndRefusingFactoriesBuildNothing) {
    EXPECT_FALSE(JSONObject::modelFromJSON<Leg>(QVariantMap()));
    EXPECT_TRUE(JSONObject::modelFromJSON<Leg>(object(R"({"unrelated": 1})")));
    EXPECT_FALSE(JSONObject::modelFromJSON<Checked>(object(R"({"other": 1})")));
    EXPECT_EQ(JSONObject::modelFromJSON<Checked>(object(R"({"id": 4})"))->id, 4);
    EXPECT_FALSE(JSONObject::modelFromJSONString<Leg>(QStringLiteral("[{\"symbol\": \"A\"}]")));
    EXPECT_FALSE(JSONObject::modelFromData<Leg>(QByteArray("{\"symbol\":")));
}

TEST(JSONObjectMappableTest, ModelsThatWriteNothingExportAndCopyNothing) {
    EXPECT_FALSE(Silent().toJSON());
    EXPECT_FALSE(JSONObject::copy(Silent()));

    Leg leg;
    leg.symbol = QStringLiteral("A");
    leg.ratio = 3;
    const std::shared_ptr<Leg> copied = JSONObject::copy(leg);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->symbol, u"A");
    EXPECT_EQ(copied->ratio, 3);
}

TEST(JSONObjectMappableTest, ArraysNeedObjectsOnlyAndDropFailingElements) {
    struct Case {
        const char *json;
        std::optional<qsizetype> count;
    };
    const Case cases[] = {
        {R"([1, {"symbol": "A"}])", std::nullopt}, {R"([{"symbol": "A"}, {}])", 1},       {R"([])", 0},
        {R"({"symbol": "A"})", std::nullopt},      {R"([{"symbol": "A"})", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const auto fromText = JSONObject::modelsFromJSONString<Leg>(QString::fromUtf8(c.json));
        ASSERT_EQ(fromText.has_value(), c.count.has_value());
        if (fromText) {
            EXPECT_EQ(fromText->size(), *c.count);
        }
        const auto fromObject = JSONObject::modelsFromJSONObject<Leg>(QString::fromUtf8(c.json));
        EXPECT_EQ(fromObject.has_value(), c.count.has_value());
    }
    EXPECT_FALSE(JSONObject::modelsFromJSONObject<Leg>(qint64(3)));
    EXPECT_FALSE(JSONObject::modelsFromJSONObject<Leg>(qx::Value()));
    EXPECT_EQ(JSONObject::modelsFromJSONArray<Leg>(QVariantList{qint64(1), object(R"({"ratio": 2})")}).size(),
              1);

    EXPECT_FALSE(JSONObject::toJSON(QList<std::shared_ptr<Leg>>()));
    const auto legs =
        *JSONObject::modelsFromJSONString<Leg>(QStringLiteral(R"([{"symbol": "A"}, {"symbol": "B"}])"));
    const std::optional<QVariantList> exported = JSONObject::toJSON(legs);
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->size(), 2);
}

TEST(JSONObjectMappableTest, DictionariesOfModelsKeepTheirKeys) {
    const auto legs =
        JSONObject::modelDictionaryFromJSONString<Leg>(QStringLiteral(R"({"a": {"symbol": "A"}, "b": {}})"));
    ASSERT_TRUE(legs);
    EXPECT_EQ(legs->keys(), QList<QString>{"a"});
    EXPECT_FALSE(JSONObject::modelDictionaryFromJSONString<Leg>(QStringLiteral(R"({"a": 1})")));
    EXPECT_TRUE(JSONObject::modelDictionaryFromJSONObject<Leg>(QVariantMap())->isEmpty());
    EXPECT_EQ(JSONObject::toJSON(*legs)->keys(), QList<QString>{"a"});
    EXPECT_FALSE(JSONObject::toJSON(QMap<QString, std::shared_ptr<Leg>>()));
}

TEST(JSONObjectMappableTest, FilesAreReadButOtherSchemesAreNot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("legs.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"([{"symbol": "A"}, {"symbol": "B"}])");
    file.close();
    EXPECT_EQ(JSONObject::modelsFromFilePath<Leg>(path)->size(), 2);
    EXPECT_EQ(JSONObject::modelsFromJSONObject<Leg>(QUrl::fromLocalFile(path))->size(), 2);
    EXPECT_FALSE(JSONObject::modelsFromFilePath<Leg>(dir.filePath("none.json")));
    EXPECT_FALSE(JSONObject::modelsFromURL<Leg>(QUrl("https://127.0.0.1:1/legs.json")));
    EXPECT_FALSE(JSONObject::modelFromURL<Leg>(QUrl("ftp://127.0.0.1/leg.json")));
}

TEST(JSONObjectMappableTest, SubclassRoutinesChainThroughTheBaseAndHooksRunAfterMapping) {
    const auto order = JSONObject::modelFromJSON<FilledOrder>(
        object(R"({"symbol": "AAPL", "quantity": 10, "filled": "4", "remaining": 99})"));
    ASSERT_TRUE(order);
    EXPECT_EQ(order->symbol, u"AAPL");           // the base's fields
    EXPECT_EQ(order->filled, qx::Decimal(4));    // its own
    EXPECT_EQ(order->remaining, qx::Decimal(6)); // derived in the hook, never read
    EXPECT_EQ(order->hookRuns, 1);

    const QVariantMap json = *order->toJSON();
    EXPECT_EQ(json.value("symbol"), QStringLiteral("AAPL"));
    EXPECT_EQ(json.value("remaining"), qx::decimalValue(qx::Decimal(6)));

    // A base routine through a base reference maps the whole object.
    JSONObject::Mappable &asBase = *order;
    asBase.update(object(R"({"filled": 10})"));
    EXPECT_EQ(order->remaining, qx::Decimal(0));
    EXPECT_EQ(order->hookRuns, 2);
}

TEST(JSONObjectMappableTest, UpdatesRunTheRoutineEvenOnEmptyInput) {
    Order order;
    order.venue = QStringLiteral("X");
    order.mainLeg = std::make_shared<Leg>();
    order.update(QVariantMap());
    EXPECT_EQ(order.venue, u"X");
    order.update(QVariantMap(), Mapper::MappingStrategy::nilIfMissing());
    EXPECT_EQ(order.venue, std::nullopt);
    EXPECT_FALSE(order.mainLeg);

    Order other;
    other.symbol = QStringLiteral("MSFT");
    EXPECT_TRUE(order.update(other).has_value());
    EXPECT_EQ(order.symbol, u"MSFT");
    EXPECT_FALSE(order.update(Silent()).has_value());
    EXPECT_EQ(order.symbol, u"MSFT");
}

TEST(JSONObjectMappableTest, ExportsOfCyclicGraphsStopAtTheMaximumDepth) {
    const int savedDepth = Mapper::maximumDepth();
    QList<int> reported;
    Mapper::setMaximumDepth(5);
    Mapper::setDepthExceededHandler([&](const QString &type, int depth) {
        EXPECT_TRUE(type.endsWith(u"Node"));
        reported.append(depth);
    });

    auto node = std::make_shared<Node>();
    node->name = QStringLiteral("loop");
    node->next = node; // a cycle
    const std::optional<QVariantMap> json = node->toJSON();
    node->next.reset();

    Mapper::setDepthExceededHandler({});
    Mapper::setMaximumDepth(savedDepth);

    ASSERT_TRUE(json);
    int levels = 0;
    QVariantMap level = *json;
    while (level.contains("next")) {
        level = level.value("next").toMap();
        ++levels;
    }
    EXPECT_EQ(levels, 4); // depths 0 to 4 are written
    EXPECT_EQ(reported, QList<int>{5});
}

} // namespace json_object_mappable_test
