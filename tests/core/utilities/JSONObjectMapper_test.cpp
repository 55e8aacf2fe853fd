#include "core/utilities/JSONObjectMapper.h"

#include "platform/json.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace json_object_mapper_test {

using JSONObject::Mapper;

QVariantMap jsonObject(const char *text) {
    return qx::parseJson(QByteArray(text))->toMap();
}

// Turns the shared key-checking switch on for one scope.
struct SharedKeyChecking {
    SharedKeyChecking() { JSONObject::MapperLogger::shared().setCheckUnusedKeys(true); }
    ~SharedKeyChecking() { JSONObject::MapperLogger::shared().setCheckUnusedKeys(false); }
};

TEST(JSONObjectMapperTest, DirectionRawValuesRoundTripAndRejectOtherTexts) {
    EXPECT_EQ(Mapper::rawValue(Mapper::Direction::fromJSON), u"fromJSON");
    EXPECT_EQ(Mapper::directionFromRawValue(u"toJSON"), Mapper::Direction::toJSON);
    EXPECT_FALSE(Mapper::directionFromRawValue(u"ToJSON").has_value());
    EXPECT_EQ(Mapper().direction(), Mapper::Direction::toJSON);
    EXPECT_EQ(Mapper(QVariantMap()).direction(), Mapper::Direction::fromJSON);
}

TEST(JSONObjectMapperTest, NestedLookupFollowsObjectsOnly) {
    const QVariantMap d = jsonObject(R"({"a": {"b": 1, "list": [{"c": 2}], "n": 5}, "x::y": 3})");
    const QVariantMap a = d.value("a").toMap();
    struct Case {
        const char *key;
        const char *delimiter;
        qx::Value expected; // invalid for nothing
    };
    const Case cases[] = {
        {"a.b", ".", qint64(1)},
        {"a..b", ".", a},      // stops at the empty segment: the object under "a"
        {"", ".", d},          // the whole dictionary
        {"a.list.c", ".", {}}, // arrays are never entered
        {"a.list.0", ".", {}},
        {"a.n.x", ".", {}}, // a number in the middle
        {"q.b", ".", {}},
        {"a::b", "::", qint64(1)},
        {"x::y", "", qint64(3)}, // an empty delimiter does not split
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(JSONObject::nestedValue(d, c.key, true, c.delimiter), c.expected);
    }
    EXPECT_EQ(JSONObject::nestedValue(d, "a.b", false, "."), qx::Value());
}

TEST(JSONObjectMapperTest, NestedStoreCreatesKeepsAndReplacesIntermediateObjects) {
    QVariantMap d;
    JSONObject::setNestedValue(d, "profitRank.items", true, ".", qint64(7));
    EXPECT_EQ(d, jsonObject(R"({"profitRank": {"items": 7}})"));

    d = jsonObject(R"({"profitRank": {"total": 1}, "other": 2})");
    JSONObject::setNestedValue(d, "profitRank.items", true, ".", qint64(7));
    EXPECT_EQ(d, jsonObject(R"({"profitRank": {"total": 1, "items": 7}, "other": 2})"));

    d = jsonObject(R"({"profitRank": [1, 2]})");
    JSONObject::setNestedValue(d, "profitRank.items", true, ".", qint64(7));
    EXPECT_EQ(d, jsonObject(R"({"profitRank": {"items": 7}})"));

    JSONObject::setNestedValue(d, "profitRank.items", true, ".", qx::Value());
    EXPECT_EQ(d, jsonObject(R"({"profitRank": {}})"));

    const QVariantMap before = d;
    JSONObject::setNestedValue(d, ".items", true, ".", qint64(1));
    EXPECT_EQ(d, before);

    JSONObject::modifyNestedValue(d, "profitRank.count", true, ".",
                                  [](qx::Value &v) { v = qint64(v.toLongLong() + 1); });
    EXPECT_EQ(d.value("profitRank").toMap().value("count"), qint64(1));
}

TEST(JSONObjectMapperTest, WritesFollowTheSelectedKey) {
    Mapper mapper;
    mapper.subscript("acct", "account").setValue(QStringLiteral("A1"));
    mapper.subscript("quote.venue", true, ".", "venue").setValue(QStringLiteral("X"));
    mapper.subscript("quote.price", true, ".").setValue(qint64(5));
    mapper["plain"].setValue(qint64(1));
    mapper["plain"].setValue(qx::Value()); // nothing writes nothing and removes nothing
    EXPECT_EQ(mapper.dictionary(),
              jsonObject(R"({"account": "A1", "venue": "X", "quote": {"price": 5}, "plain": 1})"));

    Mapper noKey;
    noKey.setValue(qint64(1));
    EXPECT_TRUE(noKey.isEmpty());
    EXPECT_FALSE(noKey.currentValue().isValid());
}

TEST(JSONObjectMapperTest, ReadsFollowTheSelectedKey) {
    Mapper mapper(jsonObject(R"({"acct": "A1", "account": "B2", "quote": {"venue": "X"}})"));
    EXPECT_EQ(mapper.subscript("acct", "account").currentValue(), QStringLiteral("A1"));
    EXPECT_EQ(mapper.subscript("quote.venue", true, ".", "venue").currentValue(), QStringLiteral("X"));
    EXPECT_EQ(mapper.subscript("quote.venue", false, ".").currentValue(), qx::Value());
    EXPECT_FALSE(Mapper(QVariantMap())["acct"].currentValue().isValid());
}

TEST(JSONObjectMapperTest, UsedKeysAreRecordedOnlyWhenCheckingReads) {
    const QVariantMap d = jsonObject(R"({"a": 1, "b": 2, "c": {"d": 3}})");

    Mapper off(d);
    off["a"];
    EXPECT_TRUE(off.usedKeys().isEmpty());

    Mapper on(d);
    on.setCheckUnusedKeys(true);
    on["a"];
    on["a"];
    on.subscript("c.d", true, ".");
    EXPECT_EQ(on.usedKeys(), (QSet<QString>{"a", "c"}));
    EXPECT_EQ(on.unusedKeys(), QSet<QString>{"b"});

    SharedKeyChecking shared;
    Mapper viaSwitch(d);
    viaSwitch.subscript("b", "renamed");
    EXPECT_EQ(viaSwitch.usedKeys(), QSet<QString>{"b"});
    Mapper writing;
    writing["a"];
    EXPECT_TRUE(writing.usedKeys().isEmpty());
}

TEST(JSONObjectMapperTest, UnreadableInputGivesAnEmptyMapper) {
    EXPECT_EQ(Mapper::fromJSONString(R"({"a": 1})").dictionary().value("a"), qint64(1));
    for (const char *text : {"[{\"a\": 1}]", "{\"a\": ", "", "12", "null"}) {
        SCOPED_TRACE(text);
        const Mapper mapper = Mapper::fromJSONString(QString::fromUtf8(text));
        EXPECT_TRUE(mapper.isEmpty());
        EXPECT_EQ(mapper.direction(), Mapper::Direction::fromJSON);
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("order.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"symbol": "AAPL"})");
    file.close();
    EXPECT_EQ(Mapper::fromFilePath(path).dictionary().value("symbol"), QStringLiteral("AAPL"));
    EXPECT_EQ(Mapper::fromURL(QUrl::fromLocalFile(path)).dictionary().value("symbol"),
              QStringLiteral("AAPL"));
    EXPECT_TRUE(Mapper::fromFilePath(dir.filePath("missing.json")).isEmpty());
    // Only local files are read.
    EXPECT_TRUE(Mapper::fromURL(QUrl("http://127.0.0.1:1/order.json")).isEmpty());
}

TEST(JSONObjectMapperTest, NilIfMissingIsAReassignableOption) {
    using Strategy = Mapper::MappingStrategy;
    EXPECT_EQ(Strategy::nilIfMissing().rawValue, 2);
    EXPECT_TRUE((Strategy{3}).contains(Strategy::nilIfMissing()));
    EXPECT_FALSE((Strategy{1}).contains(Strategy::nilIfMissing()));
    Strategy::setNilIfMissing(Strategy{4});
    EXPECT_FALSE((Strategy{3}).contains(Strategy::nilIfMissing()));
    Strategy::setNilIfMissing(Strategy{2});
}

} // namespace json_object_mapper_test
