#include "core/utilities/JSONObjectCoercion.h"

#include "platform/json.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace json_object_coercion_test {

using JSONObject::coerceFromJSON;
using JSONObject::convertToJSON;

qx::Value dec(const char *text) {
    return qx::decimalValue(qx::Decimal::fromString(text));
}

// Switches the default locale to one with a decimal comma for one scope.
struct GermanLocale {
    QLocale saved;
    GermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanLocale() { QLocale::setDefault(saved); }
};

template <class T> struct Case {
    qx::Value input;
    std::optional<T> expected;
};

TEST(JSONObjectCoercionTest, Integers) {
    GermanLocale german; // texts are read in the C locale whatever the user's locale
    const Case<qint64> cases[] = {
        {dec("2.5"), 3},
        {dec("-2.5"), -3},
        {2.5, 3},
        {QStringLiteral("42"), 42},
        {QStringLiteral("1.5"), 2},
        {QStringLiteral(" 7 "), 7},
        {QStringLiteral("1,5"), std::nullopt},
        {QStringLiteral("x"), std::nullopt},
        {dec("7.0"), 7},
        {7.0, 7},
        {true, 1},
        {quint64(1) << 63, std::nullopt}, // beyond the range
        {1e30, std::nullopt},
        {std::nan(""), std::nullopt},
        {qx::nullValue(), std::nullopt},
        {QVariantList{qint64(1)}, std::nullopt},
        {qx::Value(), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input.toString().toStdString());
        EXPECT_EQ(coerceFromJSON<qint64>(c.input), c.expected);
    }
    EXPECT_EQ(coerceFromJSON<int>(qint64(1) << 40), std::nullopt); // narrower fields check their range
    EXPECT_EQ(coerceFromJSON<int>(qint64(-5)), -5);
}

TEST(JSONObjectCoercionTest, UnsignedIntegers) {
    const Case<quint64> cases[] = {
        {dec("-0.3"), std::nullopt},
        {dec("0.4"), 0},
        {qint64(-1), std::nullopt},
        {std::numeric_limits<quint64>::max(), std::numeric_limits<quint64>::max()},
        {QStringLiteral("18446744073709551615"), std::numeric_limits<quint64>::max()},
        {QStringLiteral("18446744073709551616"), std::nullopt},
        {2.5, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input.toString().toStdString());
        EXPECT_EQ(coerceFromJSON<quint64>(c.input), c.expected);
    }
}

TEST(JSONObjectCoercionTest, Booleans) {
    const Case<bool> cases[] = {
        {qint64(2), true},
        {qint64(0), false},
        {QStringLiteral("YES"), true},
        {QStringLiteral("No"), false},
        {QStringLiteral("true"), true},
        {QStringLiteral("1"), std::nullopt},
        {QStringLiteral("0"), std::nullopt},
        {qx::nullValue(), std::nullopt},
        {std::nan(""), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input.toString().toStdString());
        EXPECT_EQ(coerceFromJSON<bool>(c.input), c.expected);
    }
}

TEST(JSONObjectCoercionTest, TextsAndFloatingPoint) {
    GermanLocale german;
    EXPECT_EQ(coerceFromJSON<QString>(qint64(5)), u"5");
    EXPECT_EQ(coerceFromJSON<QString>(1.5), u"1.5");
    EXPECT_EQ(coerceFromJSON<QString>(dec("1.50")), u"1.5");
    EXPECT_EQ(coerceFromJSON<QString>(true), u"1");
    EXPECT_EQ(coerceFromJSON<QString>(QVariantList{}), std::nullopt);

    EXPECT_EQ(coerceFromJSON<double>(QStringLiteral("1.5")), 1.5); // not 15
    EXPECT_EQ(coerceFromJSON<double>(dec("0.1")), 0.1);
    EXPECT_EQ(coerceFromJSON<double>(std::nan("")), std::nullopt);
    EXPECT_EQ(coerceFromJSON<double>(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
    EXPECT_EQ(coerceFromJSON<float>(qint64(2)), 2.0f);
}

TEST(JSONObjectCoercionTest, DecimalsStayExact) {
    EXPECT_EQ(coerceFromJSON<qx::Decimal>(QStringLiteral("0.1")), qx::Decimal::fromString("0.1"));
    EXPECT_EQ(coerceFromJSON<qx::Decimal>(dec("123456789.123456789")),
              qx::Decimal::fromString("123456789.123456789"));
    EXPECT_EQ(coerceFromJSON<qx::Decimal>(0.1), qx::Decimal::fromString("0.1"));
    EXPECT_EQ(coerceFromJSON<qx::Decimal>(true), qx::Decimal(1));
    EXPECT_EQ(coerceFromJSON<qx::Decimal>(QStringLiteral("abc")), std::nullopt);
    EXPECT_EQ(coerceFromJSON<qx::Decimal>(std::nan("")), std::nullopt);
    EXPECT_EQ(coerceFromJSON<qx::Number>(QStringLiteral("12")), qx::Number(12));
    EXPECT_EQ(convertToJSON(qx::Decimal::fromString("0.1")), dec("0.1"));
}

TEST(JSONObjectCoercionTest, Urls) {
    EXPECT_EQ(coerceFromJSON<QUrl>(QStringLiteral("https://example.org/a?b=1")),
              QUrl("https://example.org/a?b=1"));
    EXPECT_EQ(coerceFromJSON<QUrl>(QStringLiteral("")), std::nullopt);
    EXPECT_EQ(coerceFromJSON<QUrl>(QStringLiteral("http://exa mple.org")), std::nullopt);
    EXPECT_EQ(convertToJSON(QUrl("https://example.org/a b")), QStringLiteral("https://example.org/a%20b"));
}

TEST(JSONObjectCoercionTest, DatesFromEpochSecondsAndISO8601) {
    const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    const QDateTime sample(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC);
    const Case<QDateTime> cases[] = {
        {qint64(0), epoch},
        {dec("1.5"), epoch.addMSecs(1500)},
        {QStringLiteral("2024-01-02T03:04:05Z"), sample},
        {QStringLiteral("2024-01-02T11:04:05+08:00"), sample},
        {QStringLiteral("2024-01-02T03:04:05.123Z"), std::nullopt},
        {QStringLiteral("2024-13-02T03:04:05Z"), std::nullopt},
        {QStringLiteral("2024-01-02 03:04:05Z"), std::nullopt},
        {QStringLiteral("yesterday"), std::nullopt},
        {qint64(1) << 60, std::nullopt}, // not exactly a double
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input.toString().toStdString());
        const std::optional<QDateTime> got = coerceFromJSON<QDateTime>(c.input);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(got->toMSecsSinceEpoch(), c.expected->toMSecsSinceEpoch());
        }
    }
    EXPECT_EQ(convertToJSON(sample.toTimeZone(QTimeZone(8 * 3600))), QStringLiteral("2024-01-02T03:04:05Z"));
}

TEST(JSONObjectCoercionTest, ConvertToJSONKeepsBasicValuesAndSkipsNothing) {
    EXPECT_EQ(convertToJSON(42), qint64(42));
    EXPECT_EQ(convertToJSON(quint64(7)), quint64(7));
    EXPECT_EQ(convertToJSON(true), true);
    EXPECT_EQ(convertToJSON(QStringLiteral("a")), QStringLiteral("a"));
    EXPECT_EQ(convertToJSON(std::optional<int>()), qx::Value());
    EXPECT_EQ(convertToJSON(QDateTime()), qx::Value());
}

struct Point {
    qint64 x = 0;
    qint64 y = 0;
    static std::optional<Point> decodeJSON(const qx::Value &json) {
        const QVariantMap m = json.toMap();
        if (!m.contains("x") || !m.contains("y")) return std::nullopt;
        return Point{m.value("x").toLongLong(), m.value("y").toLongLong()};
    }
    qx::Value encodeJSON() const { return QVariantMap{{"x", x}, {"y", y}}; }
    bool operator==(const Point &) const = default;
};

TEST(JSONObjectCoercionTest, SelfCodingTypesDecodeObjectsAndBytes) {
    EXPECT_EQ(coerceFromJSON<Point>(QVariantMap{{"x", 1}, {"y", 2}}), (Point{1, 2}));
    EXPECT_EQ(coerceFromJSON<Point>(QByteArray(R"({"x": 3, "y": 4})")), (Point{3, 4}));
    EXPECT_EQ(coerceFromJSON<Point>(QByteArray("{")), std::nullopt);
    EXPECT_EQ(coerceFromJSON<Point>(QStringLiteral("x")), std::nullopt);
    EXPECT_EQ(coerceFromJSON<Point>(QVariantMap{{"x", 1}}), std::nullopt);
    EXPECT_EQ(convertToJSON(Point{5, 6}), (QVariantMap{{"x", 5}, {"y", 6}}));
}

} // namespace json_object_coercion_test
