#include "core/persistence/QXPersistence.h"

#include "QXPersistenceTestSupport.h"
#include "platform/plist.h"
#include "platform/serial_queue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <QSize>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

class PersistenceStore : public qx::test::TempLocations {
protected:
    void SetUp() override {
        TempLocations::SetUp();
        QXPersistence::setupDefaultPersistencePath(userDir());
        ASSERT_EQ(QXPersistence::defaultPersistencePath(), userDir());
    }
    void TearDown() override {
        QXPersistence::waitForPendingWrites();
        QXPersistence::clearDefaultPersistencePath();
        TempLocations::TearDown();
    }

    QString userDir() const { return path("Documents/User"); }
    QString file(const QString &relative) const { return userDir() + '/' + relative; }

    static qx::ValueMap readPlist(const QString &filePath) {
        qx::Value root;
        QString error;
        EXPECT_TRUE(qx::plist::readFile(filePath, &root, &error)) << error.toStdString();
        return root.toMap();
    }
    static void writeRaw(const QString &filePath, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(filePath).path());
        QFile out(filePath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
};

TEST_F(PersistenceStore, WritesOneFilePerStoreAndReadsItBack) {
    // Property lists keep dates to the whole second.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    {
        QXPersistence store(QStringLiteral("Default"));
        store.setObjectForKey(QStringLiteral("value"), "text");
        store.setBoolValueForKey(true, "flag");
        store.setIntegerValueForKeyInGroup(-42, "int", "com.iquarn.window.sizeGroupNameKey");
        store.setUIntegerValueForKeyInGroup(18446744073709551615ull, "uint", "g");
        store.setDoubleValueForKeyInGroup(0.1, "double", "g");
        store.setObjectForKeyInGroup(when, "date", "g");
        store.setObjectForKeyInGroup(QByteArray("\x00\x01", 2), "data", "g");
        store.setObjectForKeyInGroup(qx::ValueList{1, QStringLiteral("two"), qx::ValueMap{{"three", 3.5}}},
                                     "list", "g");
        store.synchronize();
    }
    EXPECT_TRUE(QFileInfo::exists(file("Default.plist")));
    const qx::ValueMap root = readPlist(file("Default.plist"));
    EXPECT_EQ(root.keys(), (QStringList{"Default", "com.iquarn.window.sizeGroupNameKey", "g"}));

    QXPersistence reloaded(QStringLiteral("Default"));
    EXPECT_EQ(reloaded.objectForKey("text").toString(), "value");
    EXPECT_TRUE(reloaded.boolForKey("flag"));
    EXPECT_EQ(reloaded.integerForKeyInGroup("int", "com.iquarn.window.sizeGroupNameKey"), -42);
    EXPECT_EQ(reloaded.uintegerForKeyInGroup("uint", "g"), 18446744073709551615ull);
    EXPECT_EQ(reloaded.doubleForKeyInGroup("double", "g"), 0.1);
    EXPECT_EQ(reloaded.dateForKeyInGroup("date", "g"), when);
    EXPECT_EQ(reloaded.objectForKeyInGroup("data", "g").toByteArray(), QByteArray("\x00\x01", 2));
    EXPECT_EQ(reloaded.objectForKeyInGroup("list", "g").toList().at(2).toMap().value("three").toDouble(),
              3.5);
    EXPECT_FALSE(reloaded.dateForKeyInGroup("int", "com.iquarn.window.sizeGroupNameKey").isValid());
}

TEST_F(PersistenceStore, UserStoresLiveInTheirOwnFolder) {
    QXPersistence store;
    store.registerWithUserIdentifierRelatedPath("10086", "10086");
    store.setObjectForKey(1, "k");
    store.synchronize();
    QXPersistence::waitForPendingWrites();
    EXPECT_EQ(store.persistencePath(), file("10086/10086.plist"));
    EXPECT_TRUE(QFileInfo::exists(file("10086/10086.plist")));
}

TEST_F(PersistenceStore, UntouchedStoreStillWritesAnEmptyFile) {
    QXPersistence store(QStringLiteral("u1"));
    store.synchronize();
    QXPersistence::waitForPendingWrites();
    EXPECT_TRUE(QFileInfo::exists(file("u1.plist")));
    EXPECT_TRUE(readPlist(file("u1.plist")).isEmpty());
}

TEST_F(PersistenceStore, GroupEdgeCases) {
    QXPersistence store(QStringLiteral("edge"));
    // Removing from a missing group leaves that group, empty, in the model and the file.
    store.removeObjectForKeyInGroup("k", "made");
    EXPECT_TRUE(store.allObjects().contains("made"));
    store.synchronize();
    QXPersistence::waitForPendingWrites();
    EXPECT_TRUE(readPlist(file("edge.plist")).value("made").toMap().isEmpty());
    // An empty group reads as absent.
    EXPECT_TRUE(store.boolForKeyInGroupDefault("k", "made", true));
    EXPECT_FALSE(store.objectForKeyInGroup("k", "made").isValid());

    // No value changes nothing; it does not remove the key.
    store.setObjectForKey(QStringLiteral("kept"), "k");
    EXPECT_FALSE(store.setObjectForKey(qx::Value(), "k"));
    EXPECT_FALSE(store.setObjectForKey(qx::nullValue(), "k"));
    EXPECT_EQ(store.objectForKey("k").toString(), "kept");

    // Whole groups: replace, merge, remove; snapshots are copies.
    store.setObjectsInGroup({{"a", 1}, {"b", 2}}, "grp");
    store.updateObjectsInGroup({{"b", 3}, {"c", 4}}, "grp");
    qx::ValueMap snapshot = store.objectsInGroup("grp");
    EXPECT_EQ(snapshot, (qx::ValueMap{{"a", 1}, {"b", 3}, {"c", 4}}));
    snapshot.insert("d", 5);
    EXPECT_FALSE(store.objectsInGroup("grp").contains("d"));
    store.removeAllObjectsInGroup("grp");
    EXPECT_TRUE(store.objectsInGroup("grp").isEmpty());
    store.removeAllObjects();
    EXPECT_TRUE(store.allObjects().isEmpty());

    // Invalid names are ignored; the empty text is a valid name.
    EXPECT_FALSE(store.setObjectForKeyInGroup(1, QString(), "g"));
    EXPECT_FALSE(store.setObjectForKeyInGroup(1, "k", QString()));
    EXPECT_TRUE(store.setObjectForKeyInGroup(1, "", ""));
    EXPECT_EQ(store.integerForKeyInGroup("", ""), 1);
}

TEST_F(PersistenceStore, TypedReadersConvertNumbersOnly) {
    QXPersistence store(QStringLiteral("typed"));
    store.setObjectForKey(QStringLiteral("true"), "text");
    store.setObjectForKey(2.7, "real");
    store.setObjectForKey(-2.7, "negative");
    store.setObjectForKey(true, "bool");
    store.setObjectForKey(qx::Value::fromValue(qint64(-1)), "minusOne");
    store.setObjectForKey(qx::decimalValue(qx::Decimal::fromString("12.5")), "decimal");
    store.setFloatValueForKey(1.5f, "float");

    EXPECT_TRUE(store.boolForKeyDefault("text", true));
    EXPECT_FALSE(store.boolForKeyDefault("text", false));
    EXPECT_EQ(store.integerForKeyDefault("text", 9), 9);
    EXPECT_EQ(store.integerForKey("real"), 2);
    EXPECT_EQ(store.integerForKey("negative"), -2);
    EXPECT_TRUE(store.boolForKey("real"));
    EXPECT_EQ(store.integerForKey("bool"), 1);
    EXPECT_EQ(store.uintegerForKey("minusOne"), 18446744073709551615ull);
    EXPECT_EQ(store.integerForKey("decimal"), 12);
    EXPECT_DOUBLE_EQ(store.CGFloatForKey("decimal"), 12.5);
    EXPECT_EQ(store.floatForKey("float"), 1.5f);
    EXPECT_EQ(store.doubleForKey("float"), 1.5);
    EXPECT_EQ(store.doubleForKeyDefault("missing", 4.25), 4.25);
    EXPECT_EQ(store.CGFloatForKeyInGroupDefault("missing", "g", 3.0), 3.0);
    store.setObjectForKey(std::nan(""), "nan");
    EXPECT_EQ(store.integerForKey("nan"), 0);
}

TEST_F(PersistenceStore, ValuesWithoutAPropertyListFormAreRefused) {
    QXPersistence store(QStringLiteral("refuse"));
    store.setObjectForKey(QStringLiteral("good"), "good");
    EXPECT_FALSE(store.setObjectForKey(qx::ValueList{1, qx::nullValue()}, "bad"));
    EXPECT_FALSE(store.updateObjects({{"bad", qx::nullValue()}}));
    EXPECT_FALSE(store.setObjectsInGroup({{"bad", QVariant::fromValue(QSize(1, 2))}}, "g"));
    store.synchronize();
    QXPersistence::waitForPendingWrites();
    EXPECT_TRUE(store.writeError().isEmpty());
    EXPECT_EQ(readPlist(file("refuse.plist")).value("Default").toMap().keys(), QStringList{"good"});
}

TEST_F(PersistenceStore, InertAndMemoryOnlyStores) {
    QXPersistence inert;
    EXPECT_FALSE(inert.setObjectForKey(1, "k"));
    inert.setBoolValueForKey(true, "b");
    EXPECT_FALSE(inert.boolForKey("b"));
    EXPECT_FALSE(inert.objectForKey("k").isValid());
    EXPECT_TRUE(inert.persistencePath().isEmpty());
    inert.synchronize();

    // An identifier that cannot name a file keeps the store in memory.
    QXPersistence unsafe(QStringLiteral("../escape"));
    EXPECT_TRUE(unsafe.setObjectForKey(1, "k"));
    EXPECT_EQ(unsafe.integerForKey("k"), 1);
    EXPECT_TRUE(unsafe.persistencePath().isEmpty());
    unsafe.synchronize();

    QXPersistence::clearDefaultPersistencePath();
    {
        QXPersistence memory(QStringLiteral("memory"));
        memory.setObjectForKey(QStringLiteral("v"), "k");
        EXPECT_EQ(memory.objectForKey("k").toString(), "v");
        memory.synchronize();
    }
    QXPersistence::waitForPendingWrites();
    QXPersistence::setupDefaultPersistencePath(userDir());
    QXPersistence again(QStringLiteral("memory"));
    EXPECT_FALSE(again.objectForKey("k").isValid());
    EXPECT_EQ(QDir(root()).entryList({"*.plist"}, QDir::Files).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(path("Documents/escape.plist")));
    EXPECT_FALSE(QFileInfo::exists(file("memory.plist")));
}

TEST_F(PersistenceStore, SwitchingUsersWritesThePreviousUsersFile) {
    QXPersistence store;
    int switches = 0;
    const auto token = store.observeIdentifierChange([&] { ++switches; });
    store.registerWithUserIdentifierRelatedPath("1001", "1001");
    store.setObjectForKey(QStringLiteral("first"), "who");
    store.registerWithUserIdentifierRelatedPath("1002", "1002");
    EXPECT_FALSE(store.objectForKey("who").isValid());
    store.setObjectForKey(QStringLiteral("second"), "who");
    QXPersistence::waitForPendingWrites();
    EXPECT_EQ(readPlist(file("1001/1001.plist")).value("Default").toMap().value("who").toString(), "first");

    // The same identifier again changes nothing, not even the related path.
    store.registerWithUserIdentifier("1002");
    EXPECT_EQ(store.relatedPath(), "1002");
    EXPECT_EQ(store.objectForKey("who").toString(), "second");

    store.registerWithUserIdentifierRelatedPath("1001", "1001");
    EXPECT_EQ(store.objectForKey("who").toString(), "first");
    QXPersistence::waitForPendingWrites();
    EXPECT_EQ(readPlist(file("1002/1002.plist")).value("Default").toMap().value("who").toString(), "second");

    // Sign-out leaves an inert store; the user's file keeps its values.
    store.unregisterUser();
    EXPECT_FALSE(store.objectForKey("who").isValid());
    EXPECT_FALSE(store.setObjectForKey(1, "x"));
    EXPECT_EQ(switches, 4);
    store.removeIdentifierObserver(token);
    store.registerWithUserIdentifier("1003");
    EXPECT_EQ(switches, 4);

    // The default store never switches.
    QXPersistence &fixed = QXPersistence::defaultPersistence();
    fixed.registerWithUserIdentifier("1001");
    EXPECT_EQ(fixed.userIdentifier(), "Default");
    EXPECT_TRUE(fixed.isIdentifierFixed());
}

TEST_F(PersistenceStore, RegistryGivesOneStorePerIdentifier) {
    QXPersistence *a = QXPersistence::sharedPersistenceWithUserIdentifier("reg-a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, QXPersistence::sharedPersistenceWithUserIdentifier("reg-a"));
    EXPECT_NE(a, QXPersistence::sharedPersistenceWithUserIdentifier("reg-b"));
    EXPECT_EQ(QXPersistence::sharedPersistenceWithUserIdentifier(QString()), nullptr);
    EXPECT_EQ(a->userIdentifier(), "reg-a");
    EXPECT_TRUE(QXPersistence::sharedPersistence().userIdentifier().isNull() ||
                !QXPersistence::sharedPersistence().isIdentifierFixed());
}

TEST_F(PersistenceStore, ConcurrentWritersLoseNothing) {
    QXPersistence store(QStringLiteral("concurrent"));
    constexpr int kThreads = 4;
    constexpr int kKeys = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&store, t] {
            const QString group = QStringLiteral("g%1").arg(t % 2);
            for (int i = 0; i < kKeys; ++i) {
                store.setIntegerValueForKeyInGroup(i, QStringLiteral("t%1-%2").arg(t).arg(i), group);
                (void)store.integerForKeyInGroup(QStringLiteral("t%1-%2").arg(t).arg(i / 2), group);
                if (i % 25 == 0) store.synchronize();
            }
        });
    }
    for (auto &writer : writers)
        writer.join();
    store.synchronize();
    QXPersistence::waitForPendingWrites();
    const qx::ValueMap root = readPlist(file("concurrent.plist"));
    EXPECT_EQ(root.value("g0").toMap().size() + root.value("g1").toMap().size(), kThreads * kKeys);
    EXPECT_EQ(root.value("g1").toMap().value("t3-199").toInt(), 199);
}

TEST_F(PersistenceStore, WritersRacingUserSwitchesLoseNothing) {
    // Every value lands in the model of whichever user is current when it is written, and
    // that model reaches that user's file: at the end each key is in exactly one file.
    QXPersistence store;
    store.registerWithUserIdentifierRelatedPath("2001", "2001");
    constexpr int kThreads = 3;
    constexpr int kKeys = 300;
    std::atomic<bool> writing{true};
    std::thread switcher([&] {
        for (int i = 0; writing; ++i) {
            const QString user = i % 2 ? "2001" : "2002";
            store.registerWithUserIdentifierRelatedPath(user, user);
        }
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&store, t] {
            for (int i = 0; i < kKeys; ++i)
                store.setIntegerValueForKey(i, QStringLiteral("t%1-%2").arg(t).arg(i));
        });
    for (auto &writer : writers)
        writer.join();
    writing = false;
    switcher.join();
    store.synchronize();
    QXPersistence::waitForPendingWrites();

    // A user that was never current while a value was written may have no file at all.
    auto storedValues = [this](const QString &relative) {
        return QFileInfo::exists(file(relative)) ? readPlist(file(relative)).value("Default").toMap()
                                                 : qx::ValueMap();
    };
    const qx::ValueMap first = storedValues("2001/2001.plist");
    const qx::ValueMap second = storedValues("2002/2002.plist");
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kKeys; ++i) {
            const QString key = QStringLiteral("t%1-%2").arg(t).arg(i);
            EXPECT_NE(first.contains(key), second.contains(key)) << key.toStdString();
        }
}

TEST_F(PersistenceStore, CorruptFileIsReportedAndKeptNotOverwritten) {
    const QByteArray garbage = "<?xml version=\"1.0\"?><plist><dict><key>Default</key><dict>";
    writeRaw(file("Default.plist"), garbage);
    {
        QXPersistence store(QStringLiteral("Default"));
        EXPECT_FALSE(store.objectForKey("anything").isValid());
        EXPECT_FALSE(store.loadError().isEmpty());
        store.setObjectForKey(QStringLiteral("new"), "k");
        store.synchronize();
        QXPersistence::waitForPendingWrites();
        EXPECT_TRUE(store.writeError().isEmpty());
    }
    // The unreadable file is kept aside, byte for byte; the new file is whole.
    QFile kept(file("Default.plist.corrupt"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage);
    EXPECT_EQ(readPlist(file("Default.plist")).value("Default").toMap().value("k").toString(), "new");

    // A root that is not a map counts as unreadable too; a second one gets its own name.
    writeRaw(file("Default.plist"), qx::plist::toXml(qx::ValueList{1, 2}));
    {
        QXPersistence store(QStringLiteral("Default"));
        EXPECT_FALSE(store.loadError().isEmpty());
        store.synchronize();
    }
    QXPersistence::waitForPendingWrites();
    EXPECT_EQ(QDir(userDir()).entryList({"Default.plist.corrupt*"}, QDir::Files).size(), 2);
    EXPECT_TRUE(readPlist(file("Default.plist")).isEmpty());
}

TEST_F(PersistenceStore, LeftOverTemporaryFilesOfTheStoreAreRemovedWhenItFirstLoads) {
    writeRaw(file("sweep.plist"), qx::plist::toXml(qx::ValueMap{{"Default", qx::ValueMap{{"k", "v"}}}}));
    struct Case {
        const char *name;
        bool removed;
    };
    const Case cases[] = {
        {"sweep.plist.AbCdEf", true},  // a whole-file write cut short
        {"sweep.plist.x1Y2z3", true},
        {"sweep.plist.corrupt", false}, // an unreadable file kept aside
        {"sweep.plist.corrupt-1700000000000", false},
        {"sweep.plist.AbCdE", false},   // not the temporary pattern
        {"sweep.plist.AbCdEfG", false},
        {"sweep.plist.AbC-Ef", false},
        {"sweep.plistAbCdEfG", false},
        {"other.plist.AbCdEf", false},  // another store's
        {"sub/sweep.plist.AbCdEf", false}, // not beside the store
    };
    for (const Case &c : cases)
        writeRaw(file(c.name), "partial");
    QDir().mkpath(file("sweep.plist.Folder")); // a folder of that name is no temporary file

    QXPersistence store(QStringLiteral("sweep"));
    EXPECT_EQ(store.objectForKey("k").toString(), "v");
    QXPersistence::waitForPendingWrites();
    for (const Case &c : cases)
        EXPECT_NE(QFileInfo::exists(file(c.name)), c.removed) << c.name;
    EXPECT_TRUE(QFileInfo(file("sweep.plist.Folder")).isDir());
}

TEST_F(PersistenceStore, ReadersSeeWholeUpdatesWhileAWriterChangesTheGroup) {
    // One writer changes a pair of keys together while readers take single values, group
    // snapshots and whole-model snapshots, and write-backs copy the model on the queue.
    QXPersistence store(QStringLiteral("pairs"));
    constexpr int kUpdates = 3000;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<int> backwards{0};
    std::thread writer([&] {
        for (int i = 1; i <= kUpdates; ++i) {
            store.updateObjectsInGroup({{"a", i}, {"b", i}}, "pair");
            if (i % 100 == 0) store.synchronize();
        }
        done = true;
    });
    auto reader = [&](int kind) {
        qint64 last = 0;
        while (!done) {
            if (kind == 0) {
                const qint64 a = store.integerForKeyInGroup("a", "pair");
                if (a < last) ++backwards;
                last = a;
            } else {
                const qx::ValueMap group =
                    kind == 1 ? store.objectsInGroup("pair") : store.allObjects().value("pair").toMap();
                if (group.value("a") != group.value("b")) ++torn;
                const qint64 a = group.value("a").toLongLong();
                if (a < last) ++backwards;
                last = a;
            }
        }
    };
    std::vector<std::thread> readers;
    for (int kind = 0; kind < 3; ++kind)
        readers.emplace_back(reader, kind);
    writer.join();
    for (auto &r : readers)
        r.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(backwards.load(), 0);
    store.synchronize();
    QXPersistence::waitForPendingWrites();
    EXPECT_EQ(readPlist(file("pairs.plist")).value("pair").toMap().value("b").toInt(), kUpdates);
}

// ---- a writer killed in the middle of a write-back -----------------------------------------

constexpr const char *kKillDirVariable = "QX_PERSISTENCE_KILL_DIR";

// Run in a child process by the test below: writes generation after generation of a large
// model and reports each finished one on standard output, until it is killed.
TEST(PersistenceKillChild, WriteForever) {
    const QString directory = qEnvironmentVariable(kKillDirVariable);
    if (directory.isEmpty()) GTEST_SKIP() << "runs only as the child of PersistenceKill";
    QXPersistence::setupDefaultPersistencePath(directory);
    QXPersistence store(QStringLiteral("Default"));
    for (qint64 generation = 1;; ++generation) {
        qx::ValueMap group;
        for (int i = 0; i < 20000; ++i)
            group.insert(QStringLiteral("key%1").arg(i),
                         QStringLiteral("generation %1 value %2").arg(generation).arg(i));
        store.setObjectsInGroup(group, "bulk");
        store.setIntegerValueForKey(generation, "generation");
        store.synchronize();
        QXPersistence::waitForPendingWrites();
        std::printf("written %lld\n", static_cast<long long>(generation));
        std::fflush(stdout);
    }
}

TEST_F(PersistenceStore, KilledWriterLeavesTheOldOrTheNewFileNeverATornOne) {
    const QString killDir = path("kill");
    ASSERT_TRUE(QDir().mkpath(killDir));
    const QString target = killDir + "/Default.plist";
    for (int round = 0; round < 3; ++round) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kKillDirVariable, killDir);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=PersistenceKillChild.WriteForever", "--gtest_brief=1"});
        ASSERT_TRUE(child.waitForStarted());
        // Kill it while it writes its next generation (it never stops writing).
        int finished = 0;
        QByteArray output;
        while (finished < 2 + round && child.waitForReadyRead(30000)) {
            output += child.readAllStandardOutput();
            finished = output.count("written ");
        }
        ASSERT_GE(finished, 2 + round);
        child.kill();
        ASSERT_TRUE(child.waitForFinished(30000));

        // Whatever generation the file holds, it is whole and consistent.
        qx::Value root;
        QString error;
        ASSERT_TRUE(qx::plist::readFile(target, &root, &error)) << error.toStdString();
        const qx::ValueMap model = root.toMap();
        const qint64 generation = model.value("Default").toMap().value("generation").toLongLong();
        EXPECT_GE(generation, finished);
        const qx::ValueMap bulk = model.value("bulk").toMap();
        ASSERT_EQ(bulk.size(), 20000);
        EXPECT_EQ(bulk.value("key19999").toString(),
                  QStringLiteral("generation %1 value 19999").arg(generation));
    }
}

} // namespace
