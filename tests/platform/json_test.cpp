#include "platform/json.h"

#include "platform/number.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <string>

using qx::Decimal;
using qx::Value;

namespace {

Value parseOk(const char *text) {
    qx::JsonError error;
    const std::optional<Value> v = qx::parseJson(QByteArrayView(text), &error);
    EXPECT_TRUE(v) << text << ": " << error.message.toStdString();
    return v.value_or(Value());
}

} // namespace

TEST(JsonTest, KeepsNumbersExact) {
    const Value v = parseOk(R"({"a":0.1,"b":1e-7,"c":12345678901234567890,"d":-12345678901234567890,
        "e":-9223372036854775808,"f":9223372036854775807,"g":1.50,"h":123456789012345678901234567890123456.78,
        "i":0,"j":-0.0,"k":1E+2})");
    const qx::ValueMap m = v.toMap();
    EXPECT_EQ(m["a"].value<Decimal>().toString(), QStringLiteral("0.1"));
    EXPECT_EQ(m["b"].value<Decimal>().toString(), QStringLiteral("0.0000001"));
    EXPECT_EQ(m["c"].typeId(), QMetaType::ULongLong);
    EXPECT_EQ(m["c"].toULongLong(), 12345678901234567890ull);
    EXPECT_EQ(m["d"].value<Decimal>().toString(), QStringLiteral("-12345678901234567890"));
    EXPECT_EQ(m["e"].typeId(), QMetaType::LongLong);
    EXPECT_EQ(m["e"].toLongLong(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(m["f"].typeId(), QMetaType::LongLong);
    EXPECT_EQ(m["g"].value<Decimal>(), Decimal::fromString("1.5"));
    EXPECT_EQ(m["h"].value<Decimal>().toString(), QStringLiteral("123456789012345678901234567890123456.78"));
    EXPECT_EQ(m["i"].typeId(), QMetaType::LongLong);
    EXPECT_TRUE(m["j"].value<Decimal>().isZero());
    EXPECT_EQ(m["k"].value<Decimal>(), Decimal(100));

    // Written back exactly and read again to the same values.
    const QByteArray text = qx::toJson(v);
    EXPECT_TRUE(text.contains(R"("a":0.1,"b":0.0000001,"c":12345678901234567890,"d":-12345678901234567890)"))
        << text.constData();
    const qx::ValueMap again = parseOk(text.constData()).toMap();
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        EXPECT_EQ(qx::Number::fromValue(again[it.key()]), qx::Number::fromValue(it.value()))
            << it.key().toStdString();
}

// Numbers at the top of the decimal range keep every digit through reading, writing and reading
// again; more than 38 significant digits round to 38, halves away from zero.
TEST(JsonTest, NumbersAtTheDecimalLimitsRoundTrip) {
    struct Case {
        const char *text;
        const char *digits; // the expected value: these digits ...
        int exponent;       // ... times 10^exponent, written out below
    };
    const Case cases[] = {
        {"99999999999999999999999999999999999999e127", "99999999999999999999999999999999999999", 127},
        {"18446744073709551616e127", "18446744073709551616", 127},
        {"1180591620717411303424e126", "1180591620717411303424", 126},
        {"-1e164", "-1", 164},
        {"1e-128", "1", -128},
        {"12345678901234567890123456789012345678.5", "12345678901234567890123456789012345679", 0},
        {"-0.123456789012345678901234567890123456785", "-12345678901234567890123456789012345679", -38},
    };
    for (const Case &c : cases) {
        std::string expected = c.digits;
        if (c.exponent >= 0) {
            expected.append(static_cast<std::size_t>(c.exponent), '0');
        } else {
            const bool negative = expected.front() == '-';
            std::string digits = negative ? expected.substr(1) : expected;
            const int shift = -c.exponent;
            if (static_cast<int>(digits.size()) <= shift)
                digits.insert(0, static_cast<std::size_t>(shift - static_cast<int>(digits.size()) + 1), '0');
            digits.insert(digits.size() - static_cast<std::size_t>(shift), ".");
            expected = (negative ? "-" : "") + digits;
        }
        const QByteArray text = QByteArray("[") + c.text + "]";
        const Decimal read = parseOk(text.constData()).toList().value(0).value<Decimal>();
        EXPECT_EQ(read.toStdString(), expected) << c.text;
        const QByteArray written = qx::toJson(parseOk(text.constData()));
        EXPECT_EQ(written.toStdString(), "[" + expected + "]") << c.text;
        const Decimal again = parseOk(written.constData()).toList().value(0).value<Decimal>();
        EXPECT_EQ(again, read) << c.text;
    }
}

TEST(JsonTest, ReadsTheWholeTree) {
    const Value v =
        parseOk(R"( {"list":[1,"two",true,false,null,{"x":[]},{}],"text":"a\"b\\c\u00e9\ud83d\ude00\n",
        "dup":1,"dup":2} )");
    const qx::ValueMap m = v.toMap();
    const qx::ValueList list = m["list"].toList();
    ASSERT_EQ(list.size(), 7);
    EXPECT_EQ(list[0], Value(qint64(1)));
    EXPECT_EQ(list[1], Value(QStringLiteral("two")));
    EXPECT_EQ(list[2], Value(true));
    EXPECT_TRUE(qx::isNullValue(list[4]));
    EXPECT_TRUE(list[4].isValid());
    EXPECT_EQ(list[5].toMap()["x"].toList().size(), 0);
    EXPECT_EQ(list[6].typeId(), QMetaType::QVariantMap);
    EXPECT_EQ(m["text"].toString(), QString::fromUtf8("a\"b\\c\u00e9\U0001F600\n"));
    EXPECT_EQ(m["dup"], Value(qint64(2)));
    EXPECT_EQ(parseOk("\"plain\""), Value(QStringLiteral("plain")));
    EXPECT_EQ(parseOk("42"), Value(qint64(42)));
}

TEST(JsonTest, RefusesInvalidTextWithTheOffset) {
    struct Case {
        QByteArray text;
        qsizetype offset;
    };
    const QByteArray deep = QByteArray(qx::kJsonMaxDepth + 1, '[') + QByteArray(qx::kJsonMaxDepth + 1, ']');
    const Case cases[] = {
        {"", 0},
        {"   ", 3},
        {"{", 1},
        {"[1,]", 3},
        {"{\"a\":1,}", 7},
        {"{\"a\" 1}", 5},
        {"[1 2]", 3},
        {"tru", 3},
        {"01", 1},
        {"1.", 2},
        {"\"abc", 4},
        {"\"a\x01\"", 2},
        {"\"\xff\"", 1},
        {"[1] x", 4},
        {"NaN", 0},
        {"{\"price\": 1e999}", 10},
        {"[1, -1e-500]", 4},
        {deep, qx::kJsonMaxDepth},
        // A NUL byte is no end of the input: neither after a document nor inside one.
        {QByteArray("{\"a\":1}\0garbage", 16), 7},
        {QByteArray("{\"a\":1}\0", 8), 7},
        {QByteArray("[1,\0 2]", 7), 3},
        {QByteArray("\"a\0b\"", 5), 2},
        {QByteArray("\0", 1), 0},
    };
    for (const Case &c : cases) {
        qx::JsonError error;
        EXPECT_FALSE(qx::parseJson(c.text, &error)) << c.text.left(40).constData();
        EXPECT_EQ(error.offset, c.offset)
            << c.text.left(40).constData() << ": " << error.message.toStdString();
        EXPECT_TRUE(error.message.startsWith(QStringLiteral("invalid JSON at byte %1: ").arg(c.offset)))
            << error.message.toStdString();
    }
    // Exactly at the limit is fine.
    const QByteArray limit = QByteArray(qx::kJsonMaxDepth, '[') + QByteArray(qx::kJsonMaxDepth, ']');
    EXPECT_TRUE(qx::parseJson(limit));
    // Without an error record the answer is still just nothing.
    EXPECT_FALSE(qx::parseJson("[1,"));
}

TEST(JsonTest, WritesCompactAndPretty) {
    qx::ValueMap inner{{QStringLiteral("empty"), qx::ValueList{}}, {QStringLiteral("none"), qx::ValueMap{}}};
    const qx::ValueMap root{
        {QStringLiteral("b"), qx::ValueList{1, 2.5, qx::decimalValue(Decimal::fromString("-0.0000001"))}},
        {QStringLiteral("a"), QStringLiteral("q\"\\\n\t\x01é")},
        {QStringLiteral("c"), inner},
        {QStringLiteral("d"), qx::nullValue()},
        {QStringLiteral("e"), Value()},
        {QStringLiteral("f"), std::nan("")},
        {QStringLiteral("g"), qx::decimalValue(Decimal::nan())},
        {QStringLiteral("h"), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6), QTimeZone::utc())},
        {QStringLiteral("i"), QByteArray("hi")},
        {QStringLiteral("j"), Value(std::numeric_limits<quint64>::max())},
        {QStringLiteral("k"), QStringList{QStringLiteral("x")}},
        {QStringLiteral("l"), qx::Number(qx::Decimal(5)).toValue()},
        {QStringLiteral("m"), 0.1},
    };
    EXPECT_EQ(
        qx::toJson(root).toStdString(),
        QByteArray(R"({"a":"q\"\\\n\t\u0001é","b":[1,2.5,-0.0000001],"c":{"empty":[],"none":{}},"d":null,)"
                   R"("e":null,"f":null,"g":null,"h":"2024-01-02T03:04:05.006+00:00","i":"aGk=",)"
                   R"("j":18446744073709551615,"k":["x"],"l":5,"m":0.1})")
            .toStdString());
    const qx::ValueMap small{
        {QStringLiteral("x"), qx::ValueList{1, qx::ValueMap{{QStringLiteral("y"), true}}}},
        {QStringLiteral("z"), qx::ValueList{}}};
    EXPECT_EQ(qx::toJson(small, qx::JsonFormat::Pretty), QByteArray("{\n"
                                                                    "    \"x\": [\n"
                                                                    "        1,\n"
                                                                    "        {\n"
                                                                    "            \"y\": true\n"
                                                                    "        }\n"
                                                                    "    ],\n"
                                                                    "    \"z\": []\n"
                                                                    "}\n"));
    EXPECT_EQ(parseOk(qx::toJson(small, qx::JsonFormat::Pretty).constData()), Value(small));
}
