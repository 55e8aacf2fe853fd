#include "core/utilities/QXURLHelper.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace QXURLHelperTest {

using Params = QMap<QString, QString>;

const QString kReserved = QStringLiteral("x&y=z#w+v%u");
const QString kReservedEncoded = QStringLiteral("x%26y%3Dz%23w%2Bv%25u");

TEST(QXURLHelper, QueryStringEncodesNamesAndValues) {
    EXPECT_EQ(QXURLHelper::URLQueryString({{"b", 2}, {"a", "x y"}}), QStringLiteral("a=x%20y&b=2"));
    EXPECT_EQ(QXURLHelper::URLQueryString({{"k", kReserved}}), "k=" + kReservedEncoded);
    EXPECT_EQ(QXURLHelper::URLQueryString({{"a&b=c", "v"}}), QStringLiteral("a%26b%3Dc=v"));
    EXPECT_EQ(QXURLHelper::URLQueryString({{"t", true}, {"d", 1.5}, {"n", qx::nullValue()}, {"u", "价"}}),
              QStringLiteral("d=1.5&n=&t=1&u=%E4%BB%B7"));
    EXPECT_EQ(QXURLHelper::URLQueryString({}), QString());
}

TEST(QXURLHelper, ParameterTextOfEachKindOfValue) {
    const std::pair<qx::Value, QString> cases[] = {
        {qx::Value(0.1f), "0.1"}, // float precision, not the double widening
        {qx::Value(0.1), "0.1"},
        {qx::Value(qint64(1) << 60), "1152921504606846976"},
        {qx::Value(quint64(18446744073709551615ULL)), "18446744073709551615"},
        {qx::Value(QStringList{"a", "b"}), R"(["a","b"])"},
        {qx::Value(QVariantList{1, "x"}), R"([1,"x"])"},
        {QVariant::fromValue(qx::Decimal::fromString("12.500")), qx::Decimal::fromString("12.500").toString()},
        {qx::Value(false), "0"},
        {qx::nullValue(), ""},
    };
    for (const auto &[value, text] : cases) EXPECT_EQ(QXURLHelper::parameterText(value), text) << text.toStdString();
}

TEST(QXURLHelper, ValuesCannotAddParametersOrCutTheUrl) {
    const QUrl page(QStringLiteral("https://h.example/p?a=1#old"));
    const QUrl appended = *QXURLHelper::appendQueryItemsFromDictionary(page, {{"a", "2"}, {"q", kReserved}});
    EXPECT_EQ(appended.query(QUrl::FullyEncoded), "a=1&a=2&q=" + kReservedEncoded);
    EXPECT_EQ(appended.fragment(), QStringLiteral("old"));
    EXPECT_EQ(*QXURLHelper::queryParams(appended), (Params{{"a", "2"}, {"q", kReservedEncoded}}));
    EXPECT_EQ(QUrl::fromPercentEncoding(QXURLHelper::queryParams(appended)->value("q").toUtf8()), kReserved);

    const QUrl reset = *QXURLHelper::resetFragmentWithDictionary(page, {{"code", kReserved}, {"lang", "en"}});
    EXPECT_EQ(reset.query(QUrl::FullyEncoded), QStringLiteral("a=1"));
    EXPECT_EQ(*QXURLHelper::fragmentParams(reset), (Params{{"code", kReservedEncoded}, {"lang", "en"}}));
    EXPECT_EQ(reset.toString(QUrl::FullyEncoded),
              "https://h.example/p?a=1#code=" + kReservedEncoded + "&lang=en");

    EXPECT_EQ(*QXURLHelper::appendQueryItemsFromDictionary(page, {}), page);
    EXPECT_EQ(*QXURLHelper::resetFragmentWithDictionary(page, {}), page);
    EXPECT_EQ(*QXURLHelper::resetRandomURLAndFragmentWithDictionary(page, {}), page);
}

TEST(QXURLHelper, RandomItemIsRenewedAndLast) {
    struct Case {
        QString query;
        QString kept; // the items before the new random one
    };
    const Case cases[] = {
        {QStringLiteral("random=5&x=1"), QStringLiteral("x=1&")},
        {QStringLiteral("random=5&random=6"), QStringLiteral("random=6&")},
        {QStringLiteral("x=1&random=5&y=2&random=5"), QStringLiteral("x=1&y=2&")},
        {QString(), QString()},
    };
    const QRegularExpression pattern(QStringLiteral("^(.*)random=(\\d+)$"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        QUrl url(QStringLiteral("https://h.example/p"));
        if (!c.query.isNull()) url.setQuery(c.query);
        const QUrl renewed = *QXURLHelper::resetRandomQueryItem(url);
        const auto match = pattern.match(renewed.query(QUrl::FullyEncoded));
        ASSERT_TRUE(match.hasMatch()) << renewed.toString().toStdString();
        EXPECT_EQ(match.captured(1), c.kept);
        EXPECT_LE(match.captured(2).toULongLong(), 0xFFFFFFFFull);
    }
    const QUrl both = *QXURLHelper::resetRandomURLAndFragmentWithDictionary(
        QUrl(QStringLiteral("https://h.example/p?random=1")), {{"a", "b"}});
    EXPECT_EQ(both.fragment(QUrl::FullyEncoded), QStringLiteral("a=b"));
    EXPECT_TRUE(both.query().startsWith(QStringLiteral("random=")));
}

TEST(QXURLHelper, ParamsFromUrlContent) {
    EXPECT_EQ(*QXURLHelper::getParamsFromUrlContent(QStringLiteral("a=1&b&c=2=3")), (Params{{"a", "1"}}));
    EXPECT_EQ(*QXURLHelper::getParamsFromUrlContent(QStringLiteral("a=1&a=2&e=")),
              (Params{{"a", "2"}, {"e", ""}}));
    EXPECT_FALSE(QXURLHelper::getParamsFromUrlContent(QString()));
    EXPECT_FALSE(QXURLHelper::getParamsFromUrlContent(QStringLiteral("")));
    EXPECT_FALSE(QXURLHelper::queryParams(QUrl(QStringLiteral("https://h.example/p"))));
}

TEST(QXURLHelper, HostAndPath) {
    EXPECT_EQ(QXURLHelper::hostAndPath(QUrl(QStringLiteral("https://h/p"))), QStringLiteral("h/p"));
    EXPECT_EQ(QXURLHelper::hostAndPath(QUrl(QStringLiteral("https://h"))), QStringLiteral("h"));
    EXPECT_EQ(QXURLHelper::hostAndPath(QUrl(QStringLiteral("p/q"))), QStringLiteral("p/q"));
    EXPECT_TRUE(QXURLHelper::hostAndPath(QUrl()).isNull());
}

TEST(QXURLHelper, HeaderFieldsReplaceTheirNamesake) {
    QXURLHelper::HeaderFields fields{{"Content-Type", "text/plain"}, {"Accept", "*/*"}};
    QXURLHelper::appendHeaderFields(fields, {{"content-type", "application/json"}, {"X-API-Version", "v5"}});
    EXPECT_EQ(fields, (QXURLHelper::HeaderFields{
                          {"Accept", "*/*"}, {"X-API-Version", "v5"}, {"content-type", "application/json"}}));
    QXURLHelper::appendHeaderFields(fields, {});
    EXPECT_EQ(fields.size(), 3);
}

} // namespace QXURLHelperTest
