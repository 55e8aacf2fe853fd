// Panel file types both ways, the JSON readers, and number texts read the same in every locale.
#include "core/utilities/QXUTType.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cmath>

namespace qx_uttype_test {

TEST(QXUTType, TypesAndPanelTextsBothWays) {
    const struct {
        QXUTType type;
        const char *text;
    } cases[] = {
        {QXUTType::filenameExtension("png"), "png"},
        {QXUTType::commaSeparatedText(), "public.comma-separated-values-text"},
        {QXUTType::json(), "json"},
        {QXUTType::zip(), "zip"},
        {QXUTType::log(), "log"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.type.text(), c.text);
        EXPECT_EQ(QXUTType::fromText(c.text), c.type) << c.text;
    }
    // Texts are matched exactly; anything else is an extension carrying the text.
    EXPECT_EQ(QXUTType::fromText("JSON"), QXUTType::filenameExtension("JSON"));
    EXPECT_EQ(QXUTType::fromText("csv"), QXUTType::filenameExtension("csv"));
    EXPECT_EQ(QXUTType::commaSeparatedText().fileExtension(), "csv");
    EXPECT_EQ(QXUTType::filenameExtension("tar.gz").fileExtension(), "tar.gz");
    EXPECT_NE(QXUTType::filenameExtension("png"), QXUTType::filenameExtension("jpg"));
}

TEST(QXUTType, JsonFromDataNeverFails) {
    const auto object = QXJSONSerialization::qx_jsonObject(R"({"a": [1, "x"], "b": 0.1})");
    ASSERT_TRUE(object.has_value());
    EXPECT_EQ(object->toMap().value("a").toList().value(1).toString(), "x");

    EXPECT_FALSE(QXJSONSerialization::qx_jsonObject(R"({"a": )"));
    EXPECT_FALSE(QXJSONSerialization::qx_jsonObject("not json"));
    EXPECT_FALSE(QXJSONSerialization::qx_jsonObject(QByteArray()));
    EXPECT_FALSE(QXJSONSerialization::qx_jsonObject(""));
    // A document that is a bare value needs the fragments option.
    EXPECT_FALSE(QXJSONSerialization::qx_jsonObject("12"));
    const auto fragment = QXJSONSerialization::qx_jsonObject("12", QXJSONReadingFragmentsAllowed);
    ASSERT_TRUE(fragment.has_value());
    EXPECT_EQ(fragment->toLongLong(), 12);
    EXPECT_TRUE(QXJSONSerialization::qx_jsonObject("[]", QXJSONReadingMutableContainers).has_value());
}

TEST(QXUTType, JsonFromLocalFilesOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const QString &name, const QByteArray &content) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return QUrl::fromLocalFile(file.fileName());
    };
    const QUrl good = write("good.json", R"({"rows": 3})");
    const auto value = QXJSONSerialization::qx_jsonObjectWithContentsOfFile(good);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->toMap().value("rows").toLongLong(), 3);

    const QUrl fragment = write("fragment.json", "\"text\"");
    EXPECT_FALSE(QXJSONSerialization::qx_jsonObjectWithContentsOfFile(fragment));
    EXPECT_TRUE(
        QXJSONSerialization::qx_jsonObjectWithContentsOfFile(fragment, QXJSONReadingFragmentsAllowed));

    EXPECT_FALSE(QXJSONSerialization::qx_jsonObjectWithContentsOfFile(write("broken.json", "{\"rows\"")));
    EXPECT_FALSE(
        QXJSONSerialization::qx_jsonObjectWithContentsOfFile(QUrl::fromLocalFile(dir.filePath("none"))));
    EXPECT_FALSE(QXJSONSerialization::qx_jsonObjectWithContentsOfFile(QUrl()));
    // Remote locations are never fetched.
    EXPECT_FALSE(QXJSONSerialization::qx_jsonObjectWithContentsOfFile(QUrl("http://127.0.0.1:9/a.json")));
}

struct NumberCase {
    const char *text;
    std::optional<double> number;
    std::optional<qint64> integer;
};

void expectNumbers(const NumberCase &c) {
    SCOPED_TRACE(c.text);
    const std::optional<double> number = qx_doubleValue(QString::fromUtf8(c.text));
    EXPECT_EQ(number.has_value(), c.number.has_value());
    if (number && c.number) {
        EXPECT_DOUBLE_EQ(*number, *c.number);
    }
    EXPECT_EQ(qx_integerValue(QString::fromUtf8(c.text)), c.integer);
}

const NumberCase kNumberCases[] = {
    {"1,234.5", 1234.5, 1234},
    {"12.9", 12.9, 12},
    {"-12.9", -12.9, -12},
    {"-1,234,567.25", -1234567.25, -1234567},
    {"+7", 7, 7},
    {"0", 0, 0},
    {".5", 0.5, 0},
    {"-0.5", -0.5, 0},
    {"5.", 5, 5},
    {"  42 ", 42, 42},
    {"1234567", 1234567, 1234567},
    {"9,223,372,036,854,775,807", 9223372036854775807.0, std::numeric_limits<qint64>::max()},
    {"-9223372036854775808", -9223372036854775808.0, std::numeric_limits<qint64>::min()},
    {"9223372036854775808", 9223372036854775808.0, std::nullopt},
    // Not numbers as the terminal writes them.
    {"abc", std::nullopt, std::nullopt},
    {"", std::nullopt, std::nullopt},
    {" ", std::nullopt, std::nullopt},
    {"-", std::nullopt, std::nullopt},
    {".", std::nullopt, std::nullopt},
    {"12abc", std::nullopt, std::nullopt},
    {"1.2.3", std::nullopt, std::nullopt},
    {"1,23", std::nullopt, std::nullopt},
    {"1,2345", std::nullopt, std::nullopt},
    {"1234,567", std::nullopt, std::nullopt},
    {"1,,234", std::nullopt, std::nullopt},
    {",123", std::nullopt, std::nullopt},
    {"123,", std::nullopt, std::nullopt},
    {"1.234,5", std::nullopt, std::nullopt},
    {"1.5e3", std::nullopt, std::nullopt},
    {"--1", std::nullopt, std::nullopt},
};

TEST(QXUTType, NumberTexts) {
    for (const NumberCase &c : kNumberCases)
        expectNumbers(c);
    EXPECT_FALSE(qx_doubleValue(QString()));
    EXPECT_FALSE(qx_integerValue(QString()));
}

// A locale that groups with "." and writes decimals with "," reads the terminal's texts the same.
TEST(QXUTType, NumberTextsDoNotFollowTheLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_EQ(QLocale().groupSeparator(), ".");
    for (const NumberCase &c : kNumberCases)
        expectNumbers(c);
    EXPECT_EQ(qx_doubleValue("1.5"), 1.5);
    QLocale::setDefault(saved);
}

} // namespace qx_uttype_test
