#include "core/utilities/QXIndexSet.h"
#include "core/utilities/QXSafeArray.h"

#include <gtest/gtest.h>

namespace QXSafeArrayTest {

using S = QXSafeArray;

TEST(QXSafeArray, AccessAndChangedCopiesNeverFail) {
    const QList<QString> list{"a", "b", "c"};
    EXPECT_EQ(S::qx_objectAtIndex(list, 2), "c");
    EXPECT_TRUE(S::qx_objectAtIndex(list, 3).isNull());
    EXPECT_TRUE(S::qx_objectAtIndex(list, -1).isNull());
    EXPECT_EQ(S::qx_objectAtIndex(QList<int>{}, 0, -1), -1);

    EXPECT_EQ(S::qx_removeObjectsFromIndex(list, 1), QList<QString>({"a"}));
    EXPECT_EQ(S::qx_removeObjectsFromIndex(list, 3), list);
    EXPECT_EQ(S::replaceObjectAtIndex(list, 1, QString("x")), QList<QString>({"a", "x", "c"}));
    EXPECT_EQ(S::replaceObjectAtIndex(list, 1, QString()), QList<QString>({"a", "c"})); // nil: removal only
    EXPECT_EQ(S::replaceObjectAtIndex(list, 3, QString("x")), QList<QString>({"a", "b", "c", "x"}));
    EXPECT_EQ(S::replaceObjectAtIndex(list, 9, QString("x")), QList<QString>({"a", "b", "c", "x"}));
    EXPECT_EQ(S::qx_replaceObjectsFromIndex(list, 1, {"y", "z"}), QList<QString>({"a", "y", "z"}));
    EXPECT_EQ(list, QList<QString>({"a", "b", "c"})); // untouched

    EXPECT_EQ(S::qx_reverse(list), QList<QString>({"c", "b", "a"}));
    EXPECT_EQ(S::qx_distinct(QList<int>{3, 1, 3, 2, 1}), QList<int>({3, 1, 2}));
}

TEST(QXSafeArray, DifferenceListsRepeatedValuesOnce) {
    const auto d = S::differenceFrom(QList<int>{1, 1, 2}, QList<int>{1, 3});
    EXPECT_EQ(d.intersection, QList<int>({1}));
    EXPECT_EQ(d.newest, QList<int>({3}));
    EXPECT_EQ(d.oldest, QList<int>({2}));

    const auto e = S::differenceFrom(QList<int>{4, 2, 2}, QList<int>{2, 5, 5, 4});
    EXPECT_EQ(e.intersection, QList<int>({2, 4}));
    EXPECT_EQ(e.newest, QList<int>({5, 5}));
    EXPECT_TRUE(e.oldest.isEmpty());
}

TEST(QXSafeArray, FunctionalHelpersDropNilResults) {
    const QList<int> numbers{1, 2, 3, 4};
    EXPECT_EQ(S::qx_map(numbers, [](int v) { return v * 10; }), QList<int>({10, 20, 30, 40}));
    EXPECT_EQ(S::qx_map(numbers, [](int v) { return v % 2 ? std::optional<int>(v) : std::nullopt; }),
              QList<int>({1, 3}));
    EXPECT_EQ(S::qx_mapI(numbers, [](int v, qsizetype i) { return v + int(i); }), QList<int>({1, 3, 5, 7}));
    EXPECT_EQ(S::qx_repeat(3, [](qsizetype i) { return i == 1 ? QString() : QString::number(i); }),
              QList<QString>({"0", "2"}));

    const QList<QString> ab{"a", "b"};
    EXPECT_EQ(S::qx_flatMap(ab, [](const QString &) { return QList<int>{1, 2}; }), QList<int>({1, 2, 1, 2}));
    EXPECT_EQ(S::qx_flatMap(ab, [](const QString &s) { return s + s; }), QList<QString>({"aa", "bb"}));

    int calls = 0;
    auto sum = [&calls](int acc, int v) {
        ++calls;
        return acc + v;
    };
    EXPECT_EQ(S::qx_reduce(QList<int>{7}, sum), 7);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(S::qx_reduce(QList<int>{}, sum).has_value());
    EXPECT_EQ(
        S::qx_reduce(QList<QString>{"a", "b", "c"}, [](QString acc, const QString &v) { return acc + v; }),
        "abc");

    EXPECT_EQ(S::qx_filter(numbers, [](int v, qsizetype i) { return v > 1 && i < 3; }), QList<int>({2, 3}));
    EXPECT_EQ(S::qx_filter(QSet<int>{5}, [](int v) { return v == 5; }), QList<int>({5}));
    EXPECT_EQ(S::qx_first(numbers, [](int v) { return v > 2; }), 3);
    EXPECT_FALSE(S::qx_exists(numbers, [](int v) { return v > 9; }).has_value());
    EXPECT_TRUE(S::qx_contains(numbers, [](int v) { return v == 4; }));
}

TEST(QXSafeArray, RemovingWhereTakesEveryEqualElement) {
    const QList<QString> xyx{"x", "y", "x"};
    EXPECT_EQ(S::arrayByRemoveObjectsWhere(xyx, [](const QString &, qsizetype i) { return i == 0; }),
              QList<QString>({"y"}));
    QList<QString> copy = xyx;
    S::removeObjectsWhere(copy, [](const QString &v) { return v == "z"; });
    EXPECT_EQ(copy, xyx);
    S::removeObjectsFromIndex(copy, 5);
    EXPECT_EQ(copy.size(), 3);
    S::replaceObjectsFromIndex(copy, 1, {"q"});
    EXPECT_EQ(copy, QList<QString>({"x", "q"}));

    QList<std::shared_ptr<int>> pointers;
    S::qx_addObject(pointers, std::shared_ptr<int>());
    S::qx_addObject(pointers, std::make_shared<int>(1));
    EXPECT_EQ(pointers.size(), 1);
}

TEST(QXSafeArray, SetsIgnoreNil) {
    EXPECT_TRUE(S::qx_setWithObject(QString()).isEmpty());
    QSet<QString> set = S::qx_setWithObject(QString("a"));
    S::qx_addObject(set, QString());
    S::qx_removeObject(set, QString());
    S::qx_addObjectsFromArray(set, {"b"});
    EXPECT_EQ(set, QSet<QString>({"a", "b"}));
    EXPECT_FALSE(S::qx_containsObject(set, QString()));
    EXPECT_TRUE(S::qx_containsObject(set, QString("b")));
}

TEST(QXIndexSet, RangesThatDoNotFitGiveNothing) {
    const qint64 nf = QXIndexSet::NotFound;
    EXPECT_FALSE(QXIndexSet::qx_indexSetWithIndexesInRangeMaxCount({0, 5}, 4).has_value());
    const auto five = QXIndexSet::qx_indexSetWithIndexesInRangeMaxCount({0, 5}, 5);
    ASSERT_TRUE(five.has_value());
    EXPECT_TRUE(five->contains(4));
    EXPECT_FALSE(five->contains(5));
    EXPECT_EQ(QXIndexSet::qx_indexSetWithLength(3), (QXIndexRange{0, 3}));
    EXPECT_FALSE(QXIndexSet::qx_indexSetWithLocation(nf, 1).has_value());
    EXPECT_FALSE(QXIndexSet::qx_indexSetWithLocation(0, nf).has_value());
    EXPECT_FALSE(QXIndexSet::qx_indexSetWithLocation(nf - 1, 2).has_value()); // would run past the marker
    EXPECT_FALSE(QXIndexSet::qx_indexSetWithLocation(-1, 2).has_value());
    EXPECT_TRUE(QXIndexSet::qx_indexSetWithLocation(nf - 2, 2).has_value());
}

} // namespace QXSafeArrayTest
