#include "core/utilities/QXSafeDictionary.h"

#include <gtest/gtest.h>

namespace qx_safe_dictionary_test {

using D = QXSafeDictionary;

TEST(QXSafeDictionaryTest, ReadersNeverConvertBetweenKinds) {
    const QVariantMap d{{"text", QStringLiteral("12")}, {"number", qint64(12)}, {"null", qx::nullValue()}};

    EXPECT_EQ(D::qx_integerForKey(d, "text"), 0);
    EXPECT_EQ(D::qx_stringForKey(d, "text"), u"12");
    EXPECT_FALSE(D::qx_numberForKey(d, "text"));

    EXPECT_EQ(D::qx_stringForKey(d, "number", "x"), u"x");
    EXPECT_EQ(D::qx_objectForKeyKind(d, "number", QXValueKind::String, qint64(5)), qx::Value());
    EXPECT_EQ(D::qx_objectForKeyKind(d, "number", QXValueKind::String, QStringLiteral("x")),
              QStringLiteral("x"));
    EXPECT_EQ(D::qx_integerForKey(d, "number"), 12);

    EXPECT_TRUE(qx::isNullValue(D::qx_objectForKey(d, "null")));
    EXPECT_TRUE(D::qx_objectForKey(d, "null").isValid()); // the null marker itself
    EXPECT_TRUE(D::qx_boolForKey(d, "null", true));
    EXPECT_EQ(D::qx_objectForKey(d, "absent", QStringLiteral("dflt")), QStringLiteral("dflt"));
    EXPECT_FALSE(D::qx_objectForKey(d, QString(), QStringLiteral("dflt")).isValid()); // a null key
    EXPECT_FALSE(D::qx_arrayForKey(d, "number"));
    EXPECT_EQ(D::qx_arrayForKey(d, "number", QVariantList{1}), QVariantList{1});
}

TEST(QXSafeDictionaryTest, ScalarReadersKeepSixtyFourBits) {
    const QVariantMap d{{"big", qint64(4294967297)},
                        {"huge", std::numeric_limits<quint64>::max()},
                        {"neg", qint64(-3)},
                        {"half", 2.5},
                        {"dec", qx::decimalValue(qx::Decimal::fromString("7.9"))},
                        {"flag", true}};
    EXPECT_EQ(D::qx_uintegerForKey(d, "big"), 4294967297u);
    EXPECT_EQ(D::qx_uintegerForKey(d, "huge"), std::numeric_limits<quint64>::max());
    EXPECT_EQ(D::qx_uintegerForKey(d, "neg"), 0u);
    EXPECT_EQ(D::qx_integerForKey(d, "big"), 4294967297);
    EXPECT_EQ(D::qx_integerForKey(d, "half"), 2);
    EXPECT_EQ(D::qx_integerForKey(d, "dec"), 7);
    EXPECT_EQ(D::qx_doubleForKey(d, "dec"), 7.9);
    EXPECT_EQ(D::qx_floatForKey(d, "half"), 2.5);
    EXPECT_TRUE(D::qx_boolForKey(d, "half"));
    EXPECT_EQ(D::qx_integerForKey(d, "flag"), 1);
    EXPECT_EQ(D::qx_integerForKey(d, "absent", 9), 9);
}

TEST(QXSafeDictionaryTest, WritersSkipNullKeysAndUnusableValues) {
    QVariantMap d{{"keep", qint64(1)}};
    D::qx_setObject(d, qx::nullValue(), "a", QStringLiteral("dflt"));
    D::qx_setObject(d, qx::Value(), "keep", qx::nullValue()); // both unusable: the entry stays
    D::qx_setObject(d, qint64(2), QString());
    EXPECT_EQ(d, (QVariantMap{{"keep", qint64(1)}, {"a", QStringLiteral("dflt")}}));

    QVariantMap v;
    D::qx_setValidObject(v, QStringLiteral("  "), "blank");
    D::qx_setValidObject(v, QStringLiteral("\t\u3000"), "wide");
    D::qx_setValidObject(v, qint64(3), "number");
    D::qx_setValidObject(v, QStringLiteral(" a "), "text");
    D::qx_setValidObject(v, QStringLiteral("\n"), "newline"); // line breaks are not trimmed
    EXPECT_EQ(v, (QVariantMap{{"text", QStringLiteral(" a ")}, {"newline", QStringLiteral("\n")}}));

    D::qx_setBool(v, true, "b");
    D::qx_setInteger(v, 5, "i");
    D::qx_setDouble(v, 1.5, QString());
    EXPECT_EQ(v.value("b"), true);
    EXPECT_EQ(v.value("i"), qint64(5));
    EXPECT_EQ(D::qx_removeObjectForKey(v, "i"), qint64(5));
    EXPECT_FALSE(D::qx_removeObjectForKey(v, "i").isValid());
}

TEST(QXSafeDictionaryTest, MergingAndRenaming) {
    QVariantMap d{{"a", qint64(1)}, {"n", qx::nullValue()}};
    D::complementFrom(d, {{"a", qint64(9)}, {"b", qint64(2)}, {"c", qx::nullValue()}});
    EXPECT_EQ(d, (QVariantMap{{"a", qint64(1)}, {"b", qint64(2)}, {"n", qx::nullValue()}}));

    D::mergeValuesFrom(d, {{"a", qint64(7)}, {"b", qx::nullValue()}});
    EXPECT_EQ(d.value("a"), qint64(7));
    EXPECT_EQ(d.value("b"), qint64(2));

    D::mergeValuesFromWithKeys(d, {{"a", qint64(8)}, {"z", qint64(26)}}, {"z", "missing"});
    EXPECT_EQ(d.value("a"), qint64(7));
    EXPECT_EQ(d.value("z"), qint64(26));
    EXPECT_FALSE(d.contains("missing"));

    // Two sources to one target: the later source in key order wins.
    QVariantMap m;
    D::mergeValuesFromWithKeyMaps(m, {{"x", qint64(1)}, {"y", qint64(2)}}, {{"x", "t"}, {"y", "t"}});
    EXPECT_EQ(m, (QVariantMap{{"t", qint64(2)}}));

    D::renameKey(d, "n", "m"); // a null value: the old key goes, nothing is added
    EXPECT_FALSE(d.contains("n"));
    EXPECT_FALSE(d.contains("m"));
    D::renameKey(d, "a", "alpha");
    EXPECT_EQ(d.value("alpha"), qint64(7));
    D::renameKey(d, "alpha", "alpha");
    EXPECT_EQ(d.value("alpha"), qint64(7));

    EXPECT_EQ(D::dictionaryFrom({{"a", qint64(1)}, {"b", qint64(2)}}, {"b"}),
              (QVariantMap{{"b", qint64(2)}}));
}

TEST(QXSafeDictionaryTest, AddingCopiesConstantDictionariesAndChangesMutableOnes) {
    QVariantMap mutableOne{{"a", qint64(1)}};
    QVariantMap &same = D::dictionaryByAddingObject(mutableOne, qint64(2), "b");
    EXPECT_EQ(&same, &mutableOne);
    EXPECT_EQ(mutableOne.size(), 2);

    const QVariantMap constantOne{{"a", qint64(1)}};
    const QVariantMap copy = D::dictionaryByAddingObject(constantOne, qx::nullValue(), "b");
    EXPECT_EQ(copy, constantOne);
    const QVariantMap added =
        D::dictionaryByAddingKeyValues(constantOne, {{"a", qx::nullValue()}, {"c", qint64(3)}});
    EXPECT_TRUE(qx::isNullValue(added.value("a"))); // null markers of the argument are kept
    EXPECT_EQ(constantOne.size(), 1);
}

} // namespace qx_safe_dictionary_test
