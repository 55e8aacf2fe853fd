// The bridge's type language and value conversions as tables.
#include "diagnostics/patch/TTContext.h"
#include "diagnostics/patch/TTJSObject.h"
#include "diagnostics/patch/TTTypeEncoding.h"
#include "diagnostics/patch/TTTypes.h"

#include <gtest/gtest.h>

#include <QJSEngine>
#include <QMetaMethod>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace {

TEST(TTTypeEncoding, SignatureTexts) {
    struct Case {
        const char *text;
        bool isBlock;
        const char *encoding;
    } cases[] = {
        {"void,int,id", false, "v28@0:8i16@20"},
        {"id,CGRect", true, "@40@?0{CGRect={CGPoint=dd}{CGSize=dd}}8"},
        {" void , BOOL , double ", false, "v25@0:8c16d17"},
        // One name is the return type of a call without parameters.
        {"int", false, "i16@0:8"},
        {"BOOL", true, "c8@?0"},
        // A name missing from the table: the encoding of void, the size of id.
        {"id,Whatever,int", false, "@28@0:8v16i24"},
        {"NSRange,SEL,Class,void*", false, "{_NSRange=QQ}40@0:8:16#24^v32"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TTTypeEncoding::convertSignature(QString::fromLatin1(c.text), c.isBlock),
                  QString::fromLatin1(c.encoding))
            << c.text;
    }
    EXPECT_EQ(TTTypeEncoding::typeTable().size(), 29u);
}

TEST(TTTypeEncoding, SplittingEncodings) {
    EXPECT_EQ(TTTypeEncoding::splitEncoding("v28@0:8i16@20"), QStringList({"v", "@", ":", "i", "@"}));
    EXPECT_EQ(TTTypeEncoding::splitEncoding("@40@?0{CGRect={CGPoint=dd}{CGSize=dd}}8"),
              QStringList({"@", "@?", "{CGRect={CGPoint=dd}{CGSize=dd}}"}));
    EXPECT_EQ(TTTypeEncoding::splitEncoding("r*16@0:8^{Foo=i}16r@24"),
              QStringList({"r*", "@", ":", "^{Foo=i}", "r@"}));
    EXPECT_EQ(TTTypeEncoding::stripQualifier("r@"), "@");
}

TEST(TTTypeEncoding, ScriptAndSelectorNames) {
    struct Case {
        const char *script;
        const char *selector;
    } cases[] = {
        {"setValue_forKey_", "setValue:forKey:"},
        {"init__with_", "init_with:"},
        {"my__name", "my_name"},
        {"greeting", "greeting"},
        {"describe_times_", "describe:times:"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TTHookUtils::selectorNameFromScriptName(c.script), QString::fromLatin1(c.selector))
            << c.script;
        EXPECT_EQ(TTHookUtils::scriptNameFromSelectorName(c.selector), QString::fromLatin1(c.script))
            << c.selector;
    }
    EXPECT_EQ(TTHookUtils::firstKeyword("setValue:forKey:"), "setValue");
    EXPECT_EQ(TTHookUtils::selectorArity("setValue:forKey:"), 2);
    EXPECT_EQ(TTHookUtils::selectorArity("greeting"), 0);
}

TEST(TTTypeEncoding, QtTypesInTheTypeLanguage) {
    EXPECT_EQ(TTTypeEncoding::methodEncoding(QMetaType::fromType<QString>(),
                                             {QMetaType::fromType<bool>(), QMetaType::fromType<int>()}),
              "@21@0:8B16i17");
    EXPECT_EQ(TTTypeEncoding::methodEncoding(QMetaType::fromType<void>(),
                                             {QMetaType::fromType<QRectF>(), QMetaType::fromType<TTBlock>(),
                                              QMetaType::fromType<TTSelector>(),
                                              QMetaType::fromType<TTClassName>()}),
              "v72@0:8{CGRect={CGPoint=dd}{CGSize=dd}}16@?48:56#64");
    EXPECT_EQ(
        TTTypeEncoding::blockEncoding(QMetaType::fromType<double>(), {QMetaType::fromType<QObject *>()}),
        "d16@?0@8");
}

class TTConversionTest : public ::testing::Test {
protected:
    TTContext context;
    QJSEngine &engine = context.engine();
};

TEST_F(TTConversionTest, BooleansAndNumbersGoByValue) {
    struct Case {
        QJSValue value;
        bool expected;
    };
    const QList<Case> cases{
        {QJSValue(false), false},
        {QJSValue(0), false},
        {QJSValue(true), true},
        {QJSValue(1), true},
        {QJSValue(QJSValue::NullValue), false},
        // A text keeps the char meaning: its first byte.
        {QJSValue(QStringLiteral("Y")), true},
        {QJSValue(QString()), false},
    };
    for (const QString &type : QStringList{QStringLiteral("c"), QStringLiteral("B")}) {
        for (const auto &c : cases) {
            if (type == "B" && c.value.isString()) continue;
            QString error;
            const QVariant v =
                TTJSObject::unwrapValue(context, c.value, type, QMetaType::fromType<bool>(), &error);
            EXPECT_EQ(v.toBool(), c.expected)
                << type.toStdString() << " " << c.value.toString().toStdString();
        }
    }
    QString error;
    EXPECT_EQ(
        TTJSObject::unwrapValue(context, QJSValue(true), "i", QMetaType::fromType<int>(), &error).toInt(), 1);
    EXPECT_EQ(TTJSObject::unwrapValue(context, QJSValue(QStringLiteral("42")), "q",
                                      QMetaType::fromType<qint64>(), &error)
                  .toLongLong(),
              42);
    EXPECT_DOUBLE_EQ(
        TTJSObject::unwrapValue(context, QJSValue(2.5), "f", QMetaType::fromType<float>(), &error).toFloat(),
        2.5f);
    // Results: a bool result reaches the script as a boolean.
    EXPECT_TRUE(TTJSObject::wrapValue(context, QVariant(true), "B", true, &error).toBool());
    EXPECT_TRUE(TTJSObject::wrapValue(context, QVariant(true), "c", true, &error).isBool());
}

TEST_F(TTConversionTest, StructureArgumentsAndBoxes) {
    QString error;
    auto structArg = [&](const char *className, const QJSValue &isa) {
        QJSValue v = engine.newObject();
        v.setProperty("__className", QString::fromLatin1(className));
        v.setProperty("__isa", isa);
        return v;
    };
    const QString rectType = "{CGRect={CGPoint=dd}{CGSize=dd}}";
    EXPECT_EQ(TTJSObject::unwrapValue(context, structArg("react", QJSValue("{{1, 2}, {3.5, 4}}")), rectType,
                                      QMetaType::fromType<QRectF>(), &error)
                  .toRectF(),
              QRectF(1, 2, 3.5, 4));
    EXPECT_EQ(TTJSObject::unwrapValue(context, structArg("point", QJSValue("{-1, 2e1}")), "{CGPoint=dd}",
                                      QMetaType::fromType<QPointF>(), &error)
                  .toPointF(),
              QPointF(-1, 20));
    EXPECT_EQ(TTJSObject::unwrapValue(context, structArg("size", QJSValue(QJSValue::UndefinedValue)),
                                      "{CGSize=dd}", QMetaType::fromType<QSizeF>(), &error)
                  .toSizeF(),
              QSizeF(0, 0));
    // A box received from native code goes back as it came.
    const QJSValue box = TTJSObject::structBox(engine, QRectF(5, 6, 7, 8), rectType, &error);
    EXPECT_EQ(box.property("__className").toString(), "react");
    EXPECT_EQ(
        TTJSObject::unwrapValue(context, box, rectType, QMetaType::fromType<QRectF>(), &error).toRectF(),
        QRectF(5, 6, 7, 8));
    EXPECT_TRUE(error.isEmpty());
    // Without a class name the argument cannot be read.
    QJSValue bare = engine.newObject();
    TTJSObject::unwrapValue(context, bare, rectType, QMetaType::fromType<QRectF>(), &error);
    EXPECT_EQ(
        error,
        QStringLiteral(
            "***************方法签名入参为结构体,当前JS返回params未能获取当前结构体类型,请检查************"));
    error.clear();
    TTJSObject::structBox(engine, QVariant(), "{_NSRange=QQ}", &error);
    EXPECT_EQ(error, QStringLiteral("*******{_NSRange=QQ}---当前结构体暂不支持"));
}

TEST_F(TTConversionTest, ObjectBoxClassNames) {
    struct Case {
        QJSValue value;
        const char *hint;
        const char *className;
    };
    QObject object;
    const QList<Case> cases{
        {QJSValue("text"), "Hint", "NSString"},
        {QJSValue(3), "", "NSNumber"},
        {QJSValue(true), "", "NSNumber"},
        {engine.newArray(2), "Hint", "NSArray"},
        {engine.newObject(), "", "NSDictionary"},
        {engine.newObject(), "Hint", "Hint"},
        {engine.toScriptValue(QByteArray("ab")), "", "NSData"},
        {TTJSObject::toScript(engine, QVariant::fromValue(&object)), "", "QObject"},
        {TTJSObject::toScript(engine, QVariant::fromValue(&object)), "Hint", "Hint"},
    };
    for (const auto &c : cases) {
        const QJSValue box = TTJSObject::createJSObject(engine, c.value, QString::fromLatin1(c.hint), true);
        EXPECT_EQ(box.property("__className").toString(), QString::fromLatin1(c.className)) << c.className;
        EXPECT_TRUE(box.property("__isInstance").toBool());
    }
    EXPECT_TRUE(TTJSObject::createJSObject(engine, QJSValue(), {}, false).property("__isa").isNull());
    // Unwrapping: the null marker gives nothing, a box its value, anything else itself.
    EXPECT_TRUE(TTJSObject::unwrap(QJSValue(QJSValue::NullValue)).isUndefined());
    EXPECT_EQ(TTJSObject::objectOf(TTJSObject::boxNative(engine, QVariant::fromValue(&object), {}, true)),
              &object);
    EXPECT_EQ(TTJSObject::unwrap(QJSValue(7)).toInt(), 7);
}

} // namespace
