// QXArrayExtension, missingElements, QXGroupEnumerate and QXDictionaryExtension.
#include "core/utilities/QXArrayExtension.h"
#include "core/utilities/QXDictionaryExtension.h"
#include "core/utilities/QXGroupEnumerate.h"

#include "platform/log_capture.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace qx_collection_extensions_test {

using A = QXArrayExtension;

QList<QString> letters(const char *text) {
    QList<QString> out;
    for (const char *c = text; *c; ++c)
        out.append(QString(QChar::fromLatin1(*c)));
    return out;
}

TEST(QXArrayExtensionTest, IndexedAccessRemovalAndMoves) {
    const QList<QString> abc = letters("abc");
    EXPECT_EQ(A::safe(abc, -1), std::nullopt);
    EXPECT_EQ(A::safe(abc, 3), std::nullopt);
    EXPECT_EQ(A::safe(abc, 2), u"c");

    struct RemoveCase {
        QList<qsizetype> indices;
        const char *left;
    };
    for (const RemoveCase &c :
         {RemoveCase{{1, 3}, "ace"}, RemoveCase{{3, 1}, "acd"}, RemoveCase{{9, -1, 0}, "bcde"}}) {
        QList<QString> list = letters("abcde");
        A::remove(list, c.indices);
        EXPECT_EQ(list, letters(c.left));
    }

    QList<QString> moved = abc;
    A::move(moved, 0, 2);
    EXPECT_EQ(moved, letters("bca"));
    A::move(moved, 0, 3);
    A::move(moved, -1, 0);
    EXPECT_EQ(moved, letters("bca"));
}

TEST(QXArrayExtensionTest, DuplicatesAndSetLikeMerges) {
    EXPECT_EQ(A::removingDuplicates(QList<int>{3, 1, 3, 2, 1}), (QList<int>{3, 1, 2}));

    QList<QString> front = letters("ab");
    A::prependMissing(front, letters("xb"));
    EXPECT_EQ(front, letters("xab"));
    QList<QString> back = letters("a");
    A::appendMissing(back, letters("xx"));
    EXPECT_EQ(back, letters("axx"));
    A::insertAtFrontIfAbsent(back, QStringLiteral("a"));
    A::insertAtFrontIfAbsent(back, QStringLiteral("z"));
    EXPECT_EQ(back, letters("zaxx"));
    EXPECT_EQ(A::removing(letters("abca"), letters("a")), letters("bc"));

    EXPECT_EQ(missingElements(std::optional(letters("ab")), letters("bcc")), letters("cc"));
    EXPECT_EQ(missingElements(std::optional(letters("ab")), letters("b")), std::nullopt);
    EXPECT_EQ(missingElements(std::optional(QList<QString>()), letters("b")), std::nullopt);
    EXPECT_EQ(missingElements(std::optional<QList<QString>>(), letters("b")), std::nullopt);
}

TEST(QXArrayExtensionTest, BinarySearchesByADerivedKey) {
    const QList<int> keys{1, 3, 5, 7};
    const auto self = [](int v) { return v; };
    EXPECT_EQ(A::binarySearch(keys, 5, self), 2);
    EXPECT_EQ(A::binarySearch(keys, 4, self), std::nullopt);
    EXPECT_EQ(A::binarySearch(QList<int>(), 4, self), std::nullopt);

    using P = std::pair<qsizetype, qsizetype>;
    EXPECT_EQ(A::bracketingIndices(keys, 4, self), P(1, 2));
    EXPECT_EQ(A::bracketingIndices(keys, 0, self), P(0, 0));
    EXPECT_EQ(A::bracketingIndices(keys, 9, self), P(3, 3));
    EXPECT_EQ(A::bracketingIndices(keys, 5, self), P(2, 2));
    EXPECT_EQ(A::bracketingIndices(QList<int>(), 5, self), std::nullopt);

    struct Bar {
        qint64 time;
    };
    const QList<Bar> bars{{100}, {200}, {300}};
    EXPECT_EQ(A::binarySearch(bars, qint64(200), [](const Bar &b) { return b.time; }), 1);
}

TEST(QXArrayExtensionTest, ApproximateEquality) {
    EXPECT_TRUE(A::isApproximatelyEqual({1.0}, {1.009}));
    EXPECT_FALSE(A::isApproximatelyEqual({1.0}, {1.01}));
    EXPECT_FALSE(A::isApproximatelyEqual({1.0}, {1.0, 2.0}));
    EXPECT_FALSE(A::isApproximatelyEqual({std::nan("")}, {std::nan("")}));
}

TEST(QXGroupEnumerateTest, CutsIntoGroupsOfAtMostTheGroupSize) {
    QList<int> elements;
    for (int i = 0; i < 45; ++i)
        elements.append(i);
    QXGroupEnumerate<int> groups(elements, 20);
    QList<qsizetype> sizes;
    while (const std::optional<QList<int>> group = groups.next())
        sizes.append(group->size());
    EXPECT_EQ(sizes, (QList<qsizetype>{20, 20, 5}));
    EXPECT_TRUE(groups.isFinished());

    QXGroupEnumerate<int> empty({}, 20);
    EXPECT_TRUE(empty.isFinished());
    EXPECT_FALSE(empty.next());
    QXGroupEnumerate<int> zero({1, 2}, 0);
    EXPECT_FALSE(zero.next());
    EXPECT_FALSE(zero.isFinished());
}

TEST(QXDictionaryExtensionTest, StringForKeyDescribesNonTexts) {
    const QVariantMap d{{"t", QStringLiteral("x")}, {"n", 1.5}, {"b", true}, {"z", qx::nullValue()}};
    EXPECT_EQ(QXDictionaryExtension::string(d, "t"), u"x");
    EXPECT_EQ(QXDictionaryExtension::string(d, "n"), u"1.5");
    EXPECT_EQ(QXDictionaryExtension::string(d, "b"), u"1");
    EXPECT_EQ(QXDictionaryExtension::string(d, "z"), u"<null>");
    EXPECT_EQ(QXDictionaryExtension::string(d, "absent"), std::nullopt);
}

TEST(QXDictionaryExtensionTest, JSONAndBase64FormsRefuseValuesJSONCannotHold) {
    const QVariantMap ok{{"a", QVariantList{qint64(1), QStringLiteral("x")}}};
    EXPECT_EQ(QXDictionaryExtension::toJSONString(ok, false), uR"({"a":[1,"x"]})");
    EXPECT_EQ(QXDictionaryExtension::qx_toBase64String(ok, false),
              QString::fromLatin1(QByteArray(R"({"a":[1,"x"]})").toBase64()));

    qx::test::ScopedCapture capture;
    const QVariantMap withDate{{"when", QDateTime::currentDateTimeUtc()}};
    EXPECT_EQ(QXDictionaryExtension::toJSONString(withDate, true), std::nullopt);
    EXPECT_EQ(QXDictionaryExtension::qx_toBase64String({{"nan", std::nan("")}}, false), std::nullopt);
    const QStringList messages = capture.messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("---->ERROR: 不是合法的 JSON 对象！ ")));
}

TEST(QXDictionaryExtensionTest, MapConditionBindsValuesAndRefusesOddColumnNames) {
    const QVariantMap d{{"name", QStringLiteral("O'Brien'); DROP TABLE t; --")},
                        {"qty", qint64(5)},
                        {"price", qx::decimalValue(qx::Decimal::fromString("1.25"))},
                        {"active", true}};
    const std::optional<QXSQLCondition> condition = QXDictionaryExtension::mapCondition(d);
    ASSERT_TRUE(condition);
    EXPECT_EQ(condition->text, u"active = ? and name = ? and price = ? and qty = ?");
    EXPECT_EQ(condition->values,
              (QVariantList{qint64(1), QStringLiteral("O'Brien'); DROP TABLE t; --"),
                            qx::decimalValue(qx::Decimal::fromString("1.25")), qint64(5)}));

    EXPECT_EQ(QXDictionaryExtension::mapCondition({})->text, QString());
    qx::test::ScopedCapture capture;
    for (const char *key : {"a = 1 or 1", "1col", "", "name;"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(QXDictionaryExtension::mapCondition({{QString::fromUtf8(key), qint64(1)}}));
    }
}

} // namespace qx_collection_extensions_test
