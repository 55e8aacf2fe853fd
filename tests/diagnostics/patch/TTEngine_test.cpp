// The patch script engine end to end: scripts calling facades, replacing hook points, blocks,
// script properties, teardown, the watchdog. The facades below stand for the program's classes.
#include "diagnostics/patch/QXPatchDemo.h"
#include "diagnostics/patch/QXPatchGCD.h"
#include "diagnostics/patch/TTContext.h"
#include "diagnostics/patch/TTEngine.h"
#include "diagnostics/patch/TTFacadeRegistry.h"
#include "diagnostics/patch/TTHookRegistry.h"
#include "diagnostics/patch/TTJSObject.h"
#include "diagnostics/patch/TTTypes.h"
#include "net/http/QXHTTPSessionsManager.h"
#include "net/http/fake_transport.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJSEngine>
#include <QRectF>
#include <QTemporaryDir>

#include <thread>

class TTTestAnimal : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QString name() const {
        return TTHook::call<QString>(this, "name", [] { return QStringLiteral("animal"); });
    }
    Q_INVOKABLE QString describe(bool loud, int times) const {
        return TTHook::call<QString>(
            this,
            "describe:times:", [&] { return QStringLiteral("%1x%2").arg(loud ? "LOUD" : "soft").arg(times); },
            loud, times);
    }
    Q_INVOKABLE bool isHappy() const {
        return TTHook::call<bool>(this, "isHappy", [] { return false; });
    }
    Q_INVOKABLE int add(int a, int b) const { return a + b; }
    Q_INVOKABLE bool echoFlag(bool flag) const { return flag; }
    Q_INVOKABLE QRectF frame() const { return QRectF(1, 2, 3, 4); }
    Q_INVOKABLE QString callBlock(const TTBlock &block) const {
        return block({QStringLiteral("x")}).toString();
    }
    Q_INVOKABLE void keepBlock(const TTBlock &block) { kept = block; }
    TTBlock kept;
    Q_INVOKABLE TTBlock makeBlock() const {
        return TTBlock([](const QVariantList &args) { return QVariant(args.value(0).toInt() * 2); },
                       QStringLiteral("i12@?0i8"));
    }
};

class TTTestDog : public TTTestAnimal {
    Q_OBJECT
public:
    using TTTestAnimal::TTTestAnimal;
    Q_INVOKABLE QString bark() const { return QStringLiteral("woof"); }
};

class TTTestAnimalClass : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE TTTestAnimal *make() { return &dog; }
    Q_INVOKABLE QString kind() const {
        return TTHook::callClass<QString>(TTTestAnimal::staticMetaObject, "kind",
                                          [] { return QStringLiteral("mammal"); });
    }
    TTTestDog dog;
};

namespace {

class TTEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        TTEngine::setConsoleWriter([this](bool isError, const QString &line) {
            lines.append({isError, line});
        });
        TTFacadeRegistry::registerFacade(TTTestAnimal::staticMetaObject, &animalClass);
        TTFacadeRegistry::registerFacade(TTTestDog::staticMetaObject);
        TTHookRegistry::declareHookPoint(QStringLiteral("TTTestAnimal"), QStringLiteral("name"), false);
        TTHookRegistry::declareHookPoint(QStringLiteral("TTTestAnimal"), QStringLiteral("describe:times:"),
                                         false);
        TTHookRegistry::declareHookPoint(QStringLiteral("TTTestAnimal"), QStringLiteral("isHappy"), false);
        TTHookRegistry::declareHookPoint(QStringLiteral("TTTestAnimal"), QStringLiteral("kind"), true);
        engine = TTEngine::initSDK();
        ASSERT_NE(engine->context(), nullptr);
        engine->context()->engine().globalObject().setProperty(QStringLiteral("animal"), box(&animal));
        engine->context()->engine().globalObject().setProperty(QStringLiteral("dog"), box(&dog));
    }
    void TearDown() override {
        TTEngine::deInitSDK();
        TTEngine::setScriptTimeLimit(std::chrono::milliseconds(3000));
        TTEngine::setMainScriptLocations({});
        TTFacadeRegistry::resetScriptAdditions();
        TTEngine::setConsoleWriter({});
    }

    QJSValue box(QObject *object) {
        return TTJSObject::boxNative(engine->context()->engine(), QVariant::fromValue(object), {}, true);
    }
    // The value of a script expression; an exception gives its text in `error`.
    QJSValue js(const QString &script, QString *error = nullptr) {
        QString text;
        QJSValue value = engine->context()->evaluate(script, QStringLiteral("test.js"), &text);
        if (error)
            *error = text;
        else
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
        return value;
    }
    QString jsError(const QString &script) {
        QString error;
        js(script, &error);
        return error;
    }
    QStringList keys() {
        QStringList list;
        for (const auto &node : TTHookRegistry::replaceMethodMap())
            list.append(node.key);
        return list;
    }

    struct Line {
        bool isError;
        QString text;
    };
    QList<Line> lines;
    TTEngine *engine = nullptr;
    TTTestAnimalClass animalClass;
    TTTestAnimal animal;
    TTTestDog dog;
};

TEST_F(TTEngineTest, ScriptsCallFacadeMethodsWithConvertedValues) {
    // A class method by class name; the object box names the returned object's own class.
    EXPECT_EQ(js("MessageQueue_oc_sendMsg('TTTestAnimal', false, false, 'make', []).__className").toString(),
              "TTTestDog");
    EXPECT_EQ(js("cls('TTTestAnimal').make().bark()").toString(), "woof");
    // The argument count must match; an empty list calls with zero values.
    EXPECT_TRUE(jsError("MessageQueue_oc_sendMsg(animal, false, false, 'add_to_', [1, 2, 3])")
                    .contains(QStringLiteral("参数个数不匹配,请检查!")));
    EXPECT_EQ(js("MessageQueue_oc_sendMsg(animal, false, false, 'add_to_', [])").toInt(), 0);
    EXPECT_EQ(js("MessageQueue_oc_sendMsg(animal, false, false, 'add_to_', [2, 3])").toInt(), 5);
    // A rectangle comes back as a "react" box.
    const QJSValue rect = js("MessageQueue_oc_sendMsg(animal, false, false, 'frame', [])");
    EXPECT_EQ(rect.property("__className").toString(), "react");
    const QJSValue isa = rect.property("__isa");
    EXPECT_EQ(QList<double>({isa.property("x").toNumber(), isa.property("y").toNumber(),
                             isa.property("width").toNumber(), isa.property("height").toNumber()}),
              QList<double>({1, 2, 3, 4}));
    // Booleans come back as booleans and go in by value.
    EXPECT_TRUE(js("MessageQueue_oc_sendMsg(dog, false, false, 'isHappy', []) === false").toBool());
    EXPECT_EQ(js("[false, 0, true, 1, 2, '0', ''].map(function (v) { return sendMsg(animal, 'echoFlag_', v); "
                 "}).join()")
                  .toString(),
              "false,false,true,true,true,false,false");
}

TEST_F(TTEngineTest, OnlyRegisteredFacadeMethodsAreReachable) {
    EXPECT_TRUE(jsError("sendMsg(animal, 'deleteLater')")
                    .contains(QStringLiteral("没有找到 'TTTestAnimal' 中的 deleteLater 方法")));
    EXPECT_TRUE(
        jsError("sendMsg(animal, 'objectName')").contains(QStringLiteral("TrelixInvocationException")));
    EXPECT_TRUE(jsError("sendMsg('QCoreApplication', 'quit')")
                    .contains(QStringLiteral("没有找到 'QCoreApplication' 中的 quit 方法")));
    // The object inside a box is opaque: nothing of it can be called or forged.
    EXPECT_EQ(js("typeof animal.__isa.deleteLater").toString(), "undefined");
    EXPECT_TRUE(jsError("sendMsg({__className: 'TTTestAnimal', __isa: {}, __isInstance: true}, 'bark')")
                    .contains(QStringLiteral("没有找到")));
}

TEST_F(TTEngineTest, ReplacingRoutesCallsToTheScriptAndSuperReachesTheOriginal) {
    js("defineClass('TTTestAnimal', {"
       "  name: function () { return 'patched ' + self.qtname() + ' ' + self.super().name(); },"
       "  describe_times_: function (loud, times) { return loud + ':' + times; },"
       "  isHappy: function () { return true; }"
       "}, { kind: function () { return 'replaced kind'; } })");
    EXPECT_EQ(animal.name(), "patched animal animal");
    // Booleans reach the script in their place and come back as booleans.
    EXPECT_EQ(animal.describe(true, 3), "true:3");
    EXPECT_EQ(animal.describe(false, 0), "false:0");
    EXPECT_TRUE(animal.isHappy());
    EXPECT_EQ(animalClass.kind(), "replaced kind");
    EXPECT_EQ(keys(), QStringList({"TTTestAnimal-name-", "TTTestAnimal-describe:times:-",
                                   "TTTestAnimal-isHappy-", "TTTestAnimal-kind+"}));

    // Replacing again keeps one entry per method.
    js("defineClass('TTTestAnimal', { name: function () { return 'again'; } }, {})");
    EXPECT_EQ(keys().count("TTTestAnimal-name-"), 1);
    EXPECT_EQ(animal.name(), "again");

    // A method without parameters hands over the receiver as its one argument.
    js("defineClass('TTTestAnimal', { name: function () { return arguments.length + ' ' + "
       "arguments[0].__className; } }, {})");
    EXPECT_EQ(dog.name(), "1 TTTestDog");
}

TEST_F(TTEngineTest, RefusedReplacementsChangeNothing) {
    struct Case {
        const char *script;
        const char *error;
    } cases[] = {
        {"MessageQueue_oc_replaceMethod('TTTestAnimal', '', 'release', true, [])",
         "Selector release is blacklisted."},
        {"MessageQueue_oc_replaceMethod('TTTestAnimal', '', 'forwardInvocation_', true, [])",
         "Selector forwardInvocation: is blacklisted."},
        {"MessageQueue_oc_replaceMethod('NoSuchClass', '', 'name', true, [])",
         "Invalid parameter not satisfying: klass"},
        {"MessageQueue_oc_replaceMethod('TTTestAnimal', '', 'add_to_', true, [])",
         "Invalid parameter not satisfying: selector"},
        {"MessageQueue_oc_replaceMethod('TTTestAnimal', '', 'name', false, [])",
         "Invalid parameter not satisfying: selector"},
        {"MessageQueue_oc_replaceDynamicMethod('TTTestAnimal', '', 'fly', true, [], 'void,int')",
         "Invalid parameter not satisfying: selector"},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(jsError(QString::fromUtf8(c.script)).contains(QString::fromUtf8(c.error))) << c.script;
    }
    EXPECT_TRUE(keys().isEmpty());
    EXPECT_EQ(animal.name(), "animal");
}

TEST_F(TTEngineTest, SubclassReceiverGoesToTheNearestClassReplacingThatSelector) {
    js("var seen = [];"
       "var realSend = js_msgSend;"
       "js_msgSend = function (s, c, m, i) { seen.push(c + '.' + m); return realSend.apply(this, arguments); "
       "};"
       "defineClass('TTTestAnimal', { describe_times_: function (l, t) { return 'animal ' + t; } }, {});"
       "defineClass('TTTestDog', { name: function () { return 'dog name'; } }, {});");
    // Dog's replacement of another selector must not capture this call.
    EXPECT_EQ(dog.describe(true, 2), "animal 2");
    EXPECT_EQ(dog.name(), "dog name");
    // The superclass's own instances keep the original where only the subclass replaced.
    EXPECT_EQ(animal.name(), "animal");
    EXPECT_EQ(js("seen.join()").toString(), "TTTestAnimal.describe_times_,TTTestDog.name");
}

TEST_F(TTEngineTest, TeardownRestoresEveryReplacedMethod) {
    int greetingChanged = 0;
    const QMetaObject::Connection counting = QObject::connect(
        &QXPatchDemo::shared(), &QXPatchDemo::greetingMayHaveChanged, [&] { ++greetingChanged; });
    const QString plain = QXPatchDemo::shared().greeting();
    js("defineClass('TTTestAnimal', { name: function () { return 'x'; } }, { kind: function () { return 'y'; "
       "} });"
       "defineClass('QXPatchDemo', { greeting: function () { return self.qtgreeting() + ' (patched)'; } }, "
       "{});");
    EXPECT_EQ(QXPatchDemo::shared().greeting(), plain + " (patched)");
    EXPECT_EQ(animal.name(), "x");
    TTEngine::deInitSDK();
    EXPECT_EQ(engine->context(), nullptr);
    EXPECT_TRUE(keys().isEmpty());
    EXPECT_EQ(animal.name(), "animal");
    EXPECT_EQ(animalClass.kind(), "mammal");
    EXPECT_EQ(QXPatchDemo::shared().greeting(), plain);
    EXPECT_GE(greetingChanged, 2);
    QObject::disconnect(counting);
    QString error;
    EXPECT_FALSE(engine->evaluateScript(QStringLiteral("1"), {}, &error));
    // A fresh context works again.
    TTEngine::initSDK();
    EXPECT_TRUE(engine->evaluateScript(
        QStringLiteral("defineClass('TTTestAnimal', {name: function () { return 'z'; }}, {})")));
    EXPECT_EQ(animal.name(), "z");
}

TEST_F(TTEngineTest, ScriptPropertiesArePerObject) {
    TTTestDog second;
    engine->context()->engine().globalObject().setProperty(QStringLiteral("second"), box(&second));
    js("addProperties('TTTestAnimal', 'NSObject', ['nickname']);"
       "sendMsg(dog, 'setNickname_', 'Rex'); sendMsg(second, 'setNickname_', 'Fido');");
    EXPECT_EQ(js("sendMsg(dog, 'nickname')").toString(), "Rex");
    EXPECT_EQ(js("sendMsg(second, 'nickname')").toString(), "Fido");
    EXPECT_TRUE(js("sendMsg(animal, 'nickname')").isNull());
    // An existing method keeps answering; a name no class has becomes a script-only record.
    js("addProperties('TTTestAnimal', '', ['bark']); addProperties('ScriptOnly', 'NSObject', ['title'])");
    EXPECT_EQ(js("sendMsg(dog, 'bark')").toString(), "woof");
    EXPECT_TRUE(TTFacadeRegistry::isScriptOnlyClass("ScriptOnly"));
    EXPECT_EQ(TTFacadeRegistry::scriptOnlySuperclass("ScriptOnly"), "NSObject");
    EXPECT_FALSE(TTFacadeRegistry::isRegistered("ScriptOnly"));
}

TEST_F(TTEngineTest, DefineTextGivesNamesAndProtocols) {
    const QJSValue names = js("MessageQueue_oc_define('MyView:NSView<ProtoA,ProtoB>')");
    EXPECT_EQ(names.property("self").toString(), "MyView");
    EXPECT_EQ(names.property("super").toString(), "NSView");
    EXPECT_EQ(TTFacadeRegistry::protocols("MyView"), QStringList({"ProtoA", "ProtoB"}));
    const QJSValue plain = js("MessageQueue_oc_define('Solo')");
    EXPECT_EQ(plain.property("self").toString(), "Solo");
    EXPECT_EQ(plain.property("super").toString(), "Solo");
}

TEST_F(TTEngineTest, BlocksCrossInBothDirections) {
    EXPECT_EQ(
        js("sendMsg(animal, 'callBlock_', block('id,id', function (x) { return x + '!'; }))").toString(),
        "x!");
    EXPECT_EQ(js("sendMsg(animal, 'makeBlock')(21)").toInt(), 42);
    EXPECT_TRUE(jsError("MessageQueue_oc_block(null, [], null)")
                    .contains(QStringLiteral("block 结构体中无法获取 signature")));
    // A script block called on another thread runs later on the engine's thread.
    js("var calls = []; sendMsg(animal, 'keepBlock_', block('void,int', function (n) { calls.push(n); }))");
    QVariant fromWorker = QStringLiteral("unset");
    std::thread([&] { fromWorker = animal.kept({7}); }).join();
    EXPECT_FALSE(fromWorker.isValid());
    EXPECT_EQ(js("calls.length").toInt(), 0);
    ASSERT_TRUE(qx::test::waitUntil([&] { return js("calls.join()").toString() == "7"; }));
}

TEST_F(TTEngineTest, BridgeActionsOfTheEngine) {
    struct Case {
        int level;
        bool written;
        bool isError;
    } cases[] = {{1, false, false}, {2, true, false}, {3, true, true}, {4, false, false}};
    for (const auto &c : cases) {
        lines.clear();
        js(QStringLiteral("Utils_Log(%1, 'hello')").arg(c.level));
        ASSERT_EQ(lines.size(), c.written ? 1 : 0) << c.level;
        if (c.written) {
            EXPECT_EQ(lines[0].isError, c.isError);
            EXPECT_TRUE(lines[0].text.endsWith(c.isError ? "][error] hello" : "] hello"))
                << lines[0].text.toStdString();
            EXPECT_TRUE(lines[0].text.startsWith("[TTBridge.cpp:"));
        }
    }
    TTConfigModel quiet;
    quiet.isOpenLog = false;
    engine->projectConfig(quiet);
    lines.clear();
    js("Utils_Log(3, 'x'); Utils_Log(2, 'y')");
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_FALSE(js("APP_IsDebug()").toBool());
    EXPECT_TRUE(js("MessageQueue_oc_setBlock(1)").isUndefined());
    EXPECT_FALSE(js("ProjectConfig_IS_USE_NATIVE_DATA()").toBool());
}

TEST_F(TTEngineTest, EvaluationRefusalsAndExceptions) {
    QString error;
    EXPECT_FALSE(engine->evaluateScript(QString(), {}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("][error] 执行脚本为空,请检查")));
    lines.clear();
    EXPECT_FALSE(
        engine->evaluateScript(QStringLiteral("throw new Error('boom')"), QStringLiteral("p.js"), &error));
    EXPECT_TRUE(error.contains("boom"));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().text.startsWith("JS Exception: ")) << lines.last().text.toStdString();
    QStringList handled;
    engine->setExceptionHandler([&](const QString &text) { handled.append(text); });
    EXPECT_FALSE(engine->evaluateScript(QStringLiteral("nosuch()")));
    EXPECT_EQ(handled.size(), 1);
    engine->setExceptionHandler({});
    // Off the engine's thread nothing is evaluated.
    bool offThread = true;
    std::thread([&] { offThread = engine->evaluateScript(QStringLiteral("1")); }).join();
    EXPECT_FALSE(offThread);
}

TEST_F(TTEngineTest, RunawayScriptsAreInterrupted) {
    TTEngine::setScriptTimeLimit(std::chrono::milliseconds(50));
    QString error;
    EXPECT_FALSE(engine->evaluateScript(QStringLiteral("while (true) {}"), {}, &error));
    EXPECT_TRUE(error.contains("Interrupted")) << error.toStdString();
    // A replaced method that never returns gives its caller the zero value.
    js("defineClass('TTTestAnimal', { name: function () { for (;;) {} } }, {})");
    EXPECT_EQ(animal.name(), QString());
    // The engine takes scripts again.
    EXPECT_TRUE(engine->evaluateScript(QStringLiteral("var ok = 1 + 1;")));
}

TEST_F(TTEngineTest, HookCallsOffTheEngineThreadRunTheOriginal) {
    js("defineClass('TTTestAnimal', { name: function () { return 'script'; } }, {})");
    QString fromWorker;
    std::thread([&] { fromWorker = animal.name(); }).join();
    EXPECT_EQ(fromWorker, "animal");
    EXPECT_EQ(animal.name(), "script");
}

TEST_F(TTEngineTest, ScriptCallbacksRunLaterOnTheMainThread) {
    js("var ran = []; var gcd = cls('QXPatchGCD');"
       "gcd.dispatchAsyncMainQueue_(block('void', function () { ran.push('main'); }));"
       "gcd.dispatchAsyncGlobalQueue_(block('void', function () { ran.push('global'); }));"
       "gcd.dispatchMainQueueAfter_callback_(0.01, block('void', function () { ran.push('later'); }));");
    EXPECT_EQ(js("ran.length").toInt(), 0);
    ASSERT_TRUE(qx::test::waitUntil([&] { return js("ran.length").toInt() == 3; }));
    EXPECT_EQ(js("ran.join()").toString(), "main,global,later");
}

TEST_F(TTEngineTest, ScriptDataRequestsGoThroughTheTransport) {
    auto transport = std::make_shared<qx::test::FakeTransport>();
    QXHTTPSessionsManager::sharedManager().setTransportFactory([transport] { return transport; });
    js("var got = null; var session = cls('TTURLSession').sharedSession();"
       "var task = session.trelix__dataTaskWithRequest_completionHandler_("
       "    {url: 'http://127.0.0.1:1/x', method: 'POST', body: 'hi'},"
       "    block('void,id,id,id', function (text, response, error) {"
       "        got = text + ' ' + response.statusCode + ' ' + error; }));");
    EXPECT_FALSE(js("cls('TTURLSession').sharedSession().__isa === session.__isa").toBool());
    EXPECT_EQ(transport->count(), 0u); // made, not started
    js("task.resume()");
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->request(0).HTTPMethod(), "POST");
    transport->answer(0, 200, "{\"ok\":1}");
    ASSERT_TRUE(qx::test::waitUntil([&] { return !js("got").isNull(); }));
    EXPECT_EQ(js("got").toString(), "{\"ok\":1} 200 null");
    QXHTTPSessionsManager::sharedManager().setTransportFactory({});
}

TEST(TTEngineLoading, MainScriptOnceAndAMissingBundleLeavesNoContext) {
    QStringList lines;
    TTEngine::setConsoleWriter([&](bool, const QString &line) { lines.append(line); });
    QTemporaryDir dir;
    const QString bundle = dir.filePath("QXPatch_Trelix.bundle");
    ASSERT_TRUE(QDir().mkpath(bundle));
    QFile main(bundle + "/Trelix.js");
    ASSERT_TRUE(main.open(QIODevice::WriteOnly));
    main.write("Utils_Log(2, 'main script loaded');");
    main.close();
    TTEngine::setMainScriptLocations({bundle});
    TTEngine::initSDK();
    TTEngine::initSDK();
    EXPECT_EQ(lines.filter(QStringLiteral("] main script loaded")).size(), 1)
        << lines.join('\n').toStdString();
    TTEngine::deInitSDK();

    lines.clear();
    TTEngine::setMainScriptLocations({dir.filePath("missing")});
    TTEngine *engine = TTEngine::initSDK();
    EXPECT_EQ(engine->context(), nullptr);
    EXPECT_TRUE(lines.contains(QStringLiteral("unable to find bundle named QXPatch_Trelix")));
    QString error;
    EXPECT_FALSE(engine->evaluateScript(QStringLiteral("1"), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    TTEngine::setMainScriptLocations({});
    TTEngine::deInitSDK();
    TTEngine::setConsoleWriter({});
}

} // namespace

#include "TTEngine_test.moc"
