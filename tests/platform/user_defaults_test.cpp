#include "platform/decimal.h"
#include "platform/dispatch.h"
#include "platform/plist.h"
#include "platform/user_defaults.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <limits>
#include <thread>

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("config/UserDefaults.plist")); }
    QTemporaryDir dir;
};

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(UserDefaultsTest, ValuesOfEveryKindSurviveARestart) {
    // Whole seconds: the file keeps dates to the second.
    const QDateTime when = QDateTime::fromString(QStringLiteral("2024-05-06T07:08:09Z"), Qt::ISODate);
    const QVariantMap nested{{QStringLiteral("columns"), QVariantList{QStringLiteral("a"), qint64(3)}}};
    {
        qx::UserDefaults d(path());
        EXPECT_TRUE(d.setValue(QStringLiteral("s"), QStringLiteral("text")));
        EXPECT_TRUE(d.setValue(QStringLiteral("b"), true));
        EXPECT_TRUE(d.setValue(QStringLiteral("i"), qint64(-42)));
        EXPECT_TRUE(d.setValue(QStringLiteral("u"), std::numeric_limits<quint64>::max()));
        EXPECT_TRUE(d.setValue(QStringLiteral("r"), 2.5));
        EXPECT_TRUE(d.setValue(QStringLiteral("t"), when));
        EXPECT_TRUE(d.setValue(QStringLiteral("d"), QByteArray("\x00\x01", 2)));
        EXPECT_TRUE(d.setValue(QStringLiteral("m"), nested));
        EXPECT_TRUE(d.setValue(QStringLiteral("price"), qx::decimalValue(qx::Decimal::fromString("0.1"))));
        // no synchronize(): destruction writes what is pending
    }
    qx::UserDefaults d(path());
    EXPECT_TRUE(d.loadError().isEmpty());
    EXPECT_EQ(d.string(QStringLiteral("s")), QStringLiteral("text"));
    EXPECT_TRUE(d.boolean(QStringLiteral("b")));
    EXPECT_EQ(d.integer(QStringLiteral("i")), -42);
    EXPECT_EQ(d.uinteger(QStringLiteral("u")), std::numeric_limits<quint64>::max());
    EXPECT_EQ(d.real(QStringLiteral("r")), 2.5);
    EXPECT_EQ(d.date(QStringLiteral("t")), when);
    EXPECT_EQ(d.data(QStringLiteral("d")), QByteArray("\x00\x01", 2));
    EXPECT_EQ(d.map(QStringLiteral("m")), nested);
    EXPECT_EQ(d.real(QStringLiteral("price")), 0.1);
}

TEST_F(UserDefaultsTest, TypedReadsConvertFittingKindsAndOtherwiseGiveTheFallback) {
    qx::UserDefaults d(path());
    d.setValue(QStringLiteral("real"), 2.7);
    d.setValue(QStringLiteral("yes"), QStringLiteral("YES"));
    d.setValue(QStringLiteral("numText"), QStringLiteral(" 12 "));
    d.setValue(QStringLiteral("word"), QStringLiteral("abc"));
    d.setValue(QStringLiteral("negative"), qint64(-1));
    d.setValue(QStringLiteral("huge"), 1e30);
    d.setValue(QStringLiteral("list"), QVariantList{qint64(1)});

    EXPECT_EQ(d.integer(QStringLiteral("real")), 2); // truncated toward zero
    EXPECT_TRUE(d.boolean(QStringLiteral("real")));
    EXPECT_TRUE(d.boolean(QStringLiteral("yes")));
    EXPECT_EQ(d.integer(QStringLiteral("numText")), 12);
    EXPECT_EQ(d.real(QStringLiteral("numText")), 12.0);
    EXPECT_EQ(d.integer(QStringLiteral("word"), 7), 7);
    EXPECT_TRUE(d.boolean(QStringLiteral("word"), true));
    EXPECT_EQ(d.uinteger(QStringLiteral("negative"), 9), 0u);                            // saturated
    EXPECT_EQ(d.integer(QStringLiteral("huge"), 5), std::numeric_limits<qint64>::max()); // saturated
    EXPECT_EQ(d.string(QStringLiteral("list"), QStringLiteral("fb")), QStringLiteral("fb"));
    EXPECT_EQ(d.integer(QStringLiteral("missing"), 3), 3);
    EXPECT_TRUE(d.date(QStringLiteral("real")).isNull());
    EXPECT_EQ(d.list(QStringLiteral("list")).size(), 1);
    EXPECT_TRUE(d.map(QStringLiteral("list")).isEmpty());
}

TEST_F(UserDefaultsTest, RefusesValuesWithoutAPlistFormAndRemovesOnNull) {
    qx::UserDefaults d(path());
    QString error;
    d.setValue(QStringLiteral("k"), qint64(1));
    EXPECT_FALSE(d.setValue(QStringLiteral("k"), QVariantList{QVariant::fromValue(nullptr)}, &error));
    EXPECT_TRUE(error.contains(QLatin1String("\"k\" not stored"))) << error.toStdString();
    EXPECT_EQ(d.integer(QStringLiteral("k")), 1);
    EXPECT_TRUE(d.setValue(QStringLiteral("k"), QVariant()));
    EXPECT_FALSE(d.contains(QStringLiteral("k")));
}

TEST_F(UserDefaultsTest, ObserversHearChangesOfTheirKeyOnly) {
    qx::UserDefaults d(path());
    QVariantList heard;
    auto token = d.observe(QStringLiteral("k"), [&](const QString &key, const qx::Value &v) {
        EXPECT_EQ(key, QStringLiteral("k"));
        heard << v;
    });
    d.setValue(QStringLiteral("k"), qint64(1));
    d.setValue(QStringLiteral("k"), qint64(1)); // no change
    d.setValue(QStringLiteral("other"), qint64(5));
    d.setValue(QStringLiteral("k"), 1.0); // another kind is a change
    d.remove(QStringLiteral("k"));
    d.remove(QStringLiteral("k")); // nothing to remove
    EXPECT_EQ(heard, (QVariantList{qint64(1), 1.0, QVariant()}));
    d.removeObserver(token);
    d.setValue(QStringLiteral("k"), qint64(2));
    EXPECT_EQ(heard.size(), 3);
}

TEST_F(UserDefaultsTest, MainDeliveryFromAWorkerArrivesOnMain) {
    qx::UserDefaults d(path());
    std::atomic<int> calls{0};
    std::atomic<bool> onMain{false};
    d.observe(
        QStringLiteral("k"),
        [&](const QString &, const qx::Value &) {
            onMain = qx::dispatch::isMainThread();
            ++calls;
        },
        qx::UserDefaults::Delivery::Main);
    std::thread worker([&] { d.setValue(QStringLiteral("k"), true); });
    worker.join();
    EXPECT_TRUE(qx::test::waitUntil([&] { return calls.load() == 1; }));
    EXPECT_TRUE(onMain.load());
}

TEST_F(UserDefaultsTest, ACorruptFileIsReportedAndKeptAsideBeforeTheFirstWrite) {
    QDir().mkpath(QFileInfo(path()).absolutePath());
    const QByteArray garbage = "<plist><dict><key>lost";
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    qx::UserDefaults d(path());
    EXPECT_TRUE(d.loadError().contains(QLatin1String("malformed XML"))) << d.loadError().toStdString();
    EXPECT_TRUE(d.snapshot().isEmpty());
    EXPECT_TRUE(d.synchronize()); // nothing changed: nothing written
    EXPECT_EQ(readAll(path()), garbage);

    d.setValue(QStringLiteral("fresh"), true);
    QString error;
    ASSERT_TRUE(d.synchronize(&error)) << error.toStdString();
    EXPECT_EQ(readAll(path() + QStringLiteral(".corrupt")), garbage);
    qx::Value root;
    ASSERT_TRUE(qx::plist::readFile(path(), &root));
    EXPECT_EQ(root, qx::Value(QVariantMap{{QStringLiteral("fresh"), true}}));

    // Later writes replace the new file only.
    d.setValue(QStringLiteral("fresh"), false);
    ASSERT_TRUE(d.synchronize());
    EXPECT_EQ(readAll(path() + QStringLiteral(".corrupt")), garbage);
    EXPECT_EQ(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files).size(), 2);
}

TEST_F(UserDefaultsTest, ARootThatIsNotADictionaryCountsAsUnreadable) {
    ASSERT_TRUE(qx::plist::writeFile(path(), QVariantList{qint64(1)}));
    qx::UserDefaults d(path());
    EXPECT_TRUE(d.loadError().contains(QLatin1String("not a dictionary")));
}

TEST_F(UserDefaultsTest, AFailedWriteKeepsTheValuesAndIsReported) {
    // The file's folder is a plain file: nothing can be written below it.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    qx::UserDefaults d(blocker + QStringLiteral("/UserDefaults.plist"));
    d.setValue(QStringLiteral("k"), qint64(1));
    QString error;
    EXPECT_FALSE(d.synchronize(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(d.writeError(), error);
    EXPECT_EQ(d.integer(QStringLiteral("k")), 1);
}

TEST_F(UserDefaultsTest, SwitchingFilesWritesTheOldOneAndAnnouncesDifferences) {
    const QString other = dir.filePath(QStringLiteral("other.plist"));
    ASSERT_TRUE(qx::plist::writeFile(other, QVariantMap{{QStringLiteral("same"), qint64(1)},
                                                        {QStringLiteral("new"), QStringLiteral("n")}}));
    qx::UserDefaults d(path());
    d.setValue(QStringLiteral("same"), qint64(1));
    d.setValue(QStringLiteral("gone"), true);
    std::map<QString, qx::Value> heard;
    for (const char *key : {"same", "gone", "new"})
        d.observe(QLatin1String(key), [&](const QString &k, const qx::Value &v) { heard[k] = v; });
    d.setFilePath(other);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[QStringLiteral("new")], qx::Value(QStringLiteral("n")));
    EXPECT_FALSE(heard[QStringLiteral("gone")].isValid());
    qx::Value old;
    ASSERT_TRUE(qx::plist::readFile(path(), &old));
    EXPECT_EQ(old.toMap().value(QStringLiteral("gone")), qx::Value(true));
    EXPECT_EQ(d.filePath(), other);
}

TEST_F(UserDefaultsTest, StandardStoreFollowsItsInjectedPath) {
    qx::UserDefaults::setStandardFilePath(path());
    auto &d = qx::UserDefaults::standard();
    EXPECT_EQ(d.filePath(), path());
    d.setValue(QStringLiteral("k"), QStringLiteral("v"));
    ASSERT_TRUE(d.synchronize());
    EXPECT_TRUE(readAll(path()).contains("<string>v</string>"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.plist"));
    qx::UserDefaults::setStandardFilePath(elsewhere);
    EXPECT_EQ(d.filePath(), elsewhere);
    EXPECT_FALSE(d.contains(QStringLiteral("k")));
}

} // namespace
