#include "QXMappingTestModels.h"

#include "platform/json.h"
#include "support/decimal_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace json_object_map_field_test {

using namespace qx_mapping_test;

QVariantMap jsonObject(const char *text) {
    const std::optional<qx::Value> parsed = qx::parseJson(QByteArray(text));
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed ? parsed->toMap() : QVariantMap();
}

// Qt 6.4 compares empty lists of numbers through memcmp with a null pointer: compare copies.
std::vector<std::vector<double>> nested(const QList<QList<double>> &lists) {
    std::vector<std::vector<double>> out;
    for (const QList<double> &list : lists)
        out.emplace_back(list.begin(), list.end());
    return out;
}

using qx::test::dec;

TEST(JSONObjectMapFieldTest, EveryShapeReadsLooseValuesAndDropsFailingElements) {
    Shapes m;
    m.update(jsonObject(R"({
        "id": "42",
        "remark": 7,
        "fills": [1, "2", null, "x", 3.5],
        "tags": ["a", 1, {}],
        "matrix": [[1, "2.5"], [], ["x"]],
        "grid": [[1], [2, 3]],
        "fees": {"commission": "0.10", "platform": 1, "bad": "n/a"},
        "flags": {"a": "yes", "b": 0, "c": "maybe"},
        "buckets": {"x": [1, "2"], "y": []},
        "aliases": {"AAPL": ["Apple", 1]}
    })"));
    EXPECT_EQ(m.id, 42);
    EXPECT_EQ(m.remark, u"7");
    EXPECT_EQ(m.fills, (QList<qint64>{1, 2, 4}));
    EXPECT_EQ(m.tags, (QList<QString>{"a", "1"}));
    EXPECT_EQ(nested(m.matrix), (std::vector<std::vector<double>>{{1, 2.5}, {}, {}}));
    EXPECT_EQ(m.grid, (QList<QList<int>>{{1}, {2, 3}}));
    EXPECT_EQ(m.fees, (QMap<QString, qx::Decimal>{{"commission", dec("0.1")}, {"platform", qx::Decimal(1)}}));
    EXPECT_EQ(m.flags, (QMap<QString, bool>{{"a", true}, {"b", false}}));
    EXPECT_EQ(m.buckets.keys(), (QList<QString>{"x", "y"}));
    EXPECT_EQ(m.buckets.value("x"), (QList<qint64>{1, 2}));
    EXPECT_TRUE(m.buckets.value("y").isEmpty());
    EXPECT_EQ(m.aliases, (QMap<QString, QList<QString>>{{"AAPL", {"Apple", "1"}}}));
}

TEST(JSONObjectMapFieldTest, EveryShapeWritesAndReadsBack) {
    Shapes m;
    m.id = 9;
    m.remark = QStringLiteral("r");
    m.fills = {1, 2};
    m.tags = QList<QString>{};
    m.matrix = {{1.5}, {}};
    m.grid = QList<QList<int>>{{4}};
    m.fees = {{"c", dec("0.25")}};
    m.flags = QMap<QString, bool>{{"x", true}};
    m.buckets = {{"k", {}}};
    m.aliases = QMap<QString, QList<QString>>{{"A", {"a"}}};

    const std::optional<QVariantMap> json = m.toJSON();
    ASSERT_TRUE(json);
    EXPECT_EQ(
        QString::fromUtf8(qx::toJson(*json)),
        uR"({"aliases":{"A":["a"]},"buckets":{"k":[]},"fees":{"c":0.25},"fills":[1,2],"flags":{"x":true},)"
        uR"("grid":[[4]],"id":9,"matrix":[[1.5],[]],"remark":"r","tags":[]})");

    Shapes back;
    back.update(*json);
    EXPECT_EQ(back.toJSON(), json);
}

TEST(JSONObjectMapFieldTest, MissingOrUnconvertibleValuesLeaveRequiredFieldsAndEmptyOptionalsOnlyOnRequest) {
    for (const char *text : {R"({})", R"({"id": null, "remark": null, "fills": 3, "matrix": [[1], 2],
                                      "fees": [], "buckets": {"a": [1], "b": 2}, "tags": "a"})"}) {
        SCOPED_TRACE(text);
        Shapes m;
        m.id = 5;
        m.remark = QStringLiteral("kept");
        m.fills = {8};
        m.tags = QList<QString>{"t"};
        m.matrix = {{9}};
        m.fees = {{"f", qx::Decimal(1)}};
        m.buckets = {{"z", {1}}};

        m.update(jsonObject(text));
        EXPECT_EQ(m.id, 5);
        EXPECT_EQ(m.remark, u"kept");
        EXPECT_EQ(m.fills, QList<qint64>{8});
        EXPECT_EQ(m.tags, QList<QString>{"t"});
        EXPECT_EQ(m.matrix, QList<QList<double>>{{9}}); // an array holding a number is no array of arrays
        EXPECT_EQ(m.fees.size(), 1);
        EXPECT_EQ(m.buckets.size(), 1);

        m.update(jsonObject(text), Mapper::MappingStrategy::nilIfMissing());
        EXPECT_EQ(m.id, 5);
        EXPECT_EQ(m.remark, std::nullopt);
        EXPECT_EQ(m.tags, std::nullopt);
        EXPECT_EQ(m.fills, QList<qint64>{8});
    }
}

TEST(JSONObjectMapFieldTest, OptionalFieldsHoldingNothingWriteNothing) {
    Shapes m;
    const QVariantMap json = *m.toJSON();
    EXPECT_FALSE(json.contains("remark"));
    EXPECT_FALSE(json.contains("grid"));
    EXPECT_EQ(json.value("fills"), QVariantList()); // an empty array is still written
    EXPECT_EQ(json.value("fees"), QVariantMap());
}

constexpr const char *kOrderJson = R"({
    "symbol": "AAPL", "quantity": "100", "outsideRth": "yes", "action": "SELL", "orderType": "MKT",
    "fallbackType": 2, "createTime": 1700000000123,
    "quote": {"price": 189.25, "venue": "NASDAQ"},
    "acct": "U1", "account": "ignored",
    "mainLeg": {"symbol": "M", "ratio": 1},
    "fixedLeg": {"symbol": "F", "ratio": "2"},
    "legs": [{"symbol": "A", "ratio": 1}, {}, 5, {"symbol": "B"}],
    "legsByName": {"a": {"symbol": "A"}, "empty": {}, "num": 3},
    "sides": ["BUY", "buy", "SELL", 1]
})";

TEST(JSONObjectMapFieldTest, OrderReadsModelsRawValuesTransformsAndKeyPaths) {
    SegmentContext context;
    context.segment = QStringLiteral("S");
    const std::shared_ptr<Order> order = JSONObject::modelFromJSON<Order>(jsonObject(kOrderJson), &context);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->symbol, u"AAPL");
    EXPECT_EQ(order->quantity, qx::Decimal(100));
    EXPECT_TRUE(order->outsideRth);
    EXPECT_EQ(order->side, Side::sell);
    EXPECT_EQ(order->kind, Kind::market);
    EXPECT_EQ(order->fallbackKind, Kind::market);
    EXPECT_EQ(order->created.toMSecsSinceEpoch(), 1700000000123);
    EXPECT_EQ(order->price, dec("189.25"));
    EXPECT_EQ(order->venue, u"NASDAQ");
    EXPECT_EQ(order->account, u"U1"); // read from the key, not from `to`
    ASSERT_TRUE(order->mainLeg);
    EXPECT_EQ(order->mainLeg->symbol, u"M");
    EXPECT_EQ(order->mainLeg->segment, u"S"); // the context reaches nested models
    EXPECT_EQ(order->fixedLeg.ratio, 2);
    ASSERT_EQ(order->legs.size(), 2);
    EXPECT_EQ(order->legs[1]->symbol, u"B");
    EXPECT_EQ(order->legsByName.keys(), QList<QString>{"a"});
    EXPECT_EQ(order->sides, (QList<Side>{Side::buy, Side::sell}));
}

TEST(JSONObjectMapFieldTest, OrderWritesWhatItReadsUnderItsOutputKeys) {
    const auto order = JSONObject::modelFromJSON<Order>(jsonObject(kOrderJson));
    ASSERT_TRUE(order);
    const QVariantMap json = *order->toJSON();
    EXPECT_EQ(
        QString::fromUtf8(qx::toJson(json)),
        uR"({"account":"U1","action":"SELL","createTime":1700000000123,"fallbackType":2,)"
        uR"("fixedLeg":{"ratio":2,"symbol":"F"},"legs":[{"ratio":1,"symbol":"A"},{"ratio":0,"symbol":"B"}],)"
        uR"("legsByName":{"a":{"ratio":0,"symbol":"A"}},"mainLeg":{"ratio":1,"symbol":"M"},)"
        uR"("orderType":"MKT","outsideRth":true,"quantity":100,"quote":{"price":189.25},)"
        uR"("sides":["BUY","SELL"],"symbol":"AAPL","venue":"NASDAQ"})");
}

TEST(JSONObjectMapFieldTest, FailedTransformsAndRawValuesActAsMissing) {
    Order order;
    order.kind = Kind::limit;
    order.fallbackKind = Kind::limit;
    order.side = Side::buy;
    // A numeric raw value sent as text is not converted; an unknown code is nothing.
    order.update(
        jsonObject(R"({"orderType": "XYZ", "fallbackType": "2", "action": "HOLD", "createTime": "soon"})"));
    EXPECT_EQ(order.kind, Kind::limit);
    EXPECT_EQ(order.fallbackKind, Kind::limit);
    EXPECT_EQ(order.side, Side::buy);
    EXPECT_FALSE(order.created.isValid());

    order.update(jsonObject(R"({"fallbackType": 3.5})"), Mapper::MappingStrategy::nilIfMissing());
    EXPECT_EQ(order.fallbackKind, std::nullopt);
}

TEST(JSONObjectMapFieldTest, RequiredModelThatWritesNothingLeavesItsKeyAbsent) {
    struct Holder : JSONObject::Mappable {
        Silent silent;
        qint64 n = 1;
        void mapFields(Mapper &mapper) override {
            mapField(silent, mapper[QStringLiteral("silent")]);
            mapField(n, mapper[QStringLiteral("n")]);
        }
    };
    EXPECT_EQ(Holder().toJSON(), (QVariantMap{{"n", qint64(1)}}));
}

TEST(JSONObjectMapFieldTest, MalformedValuesNeverCrash) {
    const char *inputs[] = {
        R"({"legs": {"a": 1}, "legsByName": [1, 2], "mainLeg": [], "fixedLeg": "x", "quote": 5, "sides": {}})",
        R"({"legs": [[[[]]]], "quote": {"price": {"deep": [1]}}, "quantity": "1e400", "createTime": 1e100})",
        R"({"symbol": {"a": [null]}, "quantity": null, "action": null, "orderType": null, "outsideRth": []})",
    };
    for (const char *text : inputs) {
        SCOPED_TRACE(text);
        Order order;
        order.symbol = QStringLiteral("keep");
        order.quantity = qx::Decimal(3);
        order.update(jsonObject(text));
        EXPECT_EQ(order.symbol, u"keep");
        EXPECT_EQ(order.quantity, qx::Decimal(3));
        EXPECT_TRUE(order.legs.isEmpty());
        EXPECT_FALSE(order.mainLeg);
        EXPECT_TRUE(order.toJSON().has_value());
    }
}

} // namespace json_object_map_field_test
