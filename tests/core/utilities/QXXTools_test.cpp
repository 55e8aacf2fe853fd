#include "core/utilities/QXXApp.h"
#include "core/utilities/QXXDevice.h"
#include "core/utilities/QXXTools.h"
#include "platform/number.h"

#include "QXUtilitiesTestDefaults.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace QXXToolsTest {

using namespace std::chrono_literals;

const QRegularExpression &upperUuid() {
    static const QRegularExpression rx("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    return rx;
}

TEST(QXXTools, UsableStringTable) {
    const struct {
        QVariant value;
        bool legal;
    } cases[] = {
        {QVariant(), false},
        {QVariant(7), false},
        {QVariant(QString()), false},
        {QVariant(QString("")), false},
        {QVariant(QString("  \t")), false},
        {QVariant(QString("\n")), true},
        {QVariant(QString(" x ")), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(QXXIsLegalString(c.value), c.legal);
    }
    EXPECT_FALSE(QXXIsLegalString(QString()));
    EXPECT_TRUE(QXXIsLegalString(QString("\n")));
}

TEST(QXXTools, DecimalPlacesOfNumbersAndTexts) {
    const struct {
        QVariant value;
        unsigned decimals;
    } cases[] = {
        {QString("1.500"), 3},
        {QString("12"), 0},
        {QString("1.2.34"), 2},
        {QVariant(), 0},
        {QDateTime::currentDateTimeUtc(), 0},
        {1.50, 1},
        {1e-7, 7},
        {QVariant::fromValue(qx::Decimal::fromString("12.3400")), 2},
        {QVariant::fromValue(qx::Number(0.25)), 2},
        {qint64(5), 0},
        {100.0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(QXXTools::decimalsCountOfNumber(c.value), c.decimals);
    }
}

TEST(QXXTools, IntervalsFollowTheirClock) {
    EXPECT_DOUBLE_EQ(QXXTools::intervalWithMachTick(5'000'000), 5.0);

    qx::ManualClock clock;
    qx::ScopedClock scoped(clock);
    const std::uint64_t absolute = QXXTools::absoluteTick();
    const std::uint64_t continuous = QXXTools::continuousTick();
    clock.advance(1500ms);
    clock.suspend(2s); // the machine sleeps: only the continuous clock counts it
    EXPECT_DOUBLE_EQ(QXXTools::intervalFromAbsoluteBegining(absolute), 1500.0);
    EXPECT_DOUBLE_EQ(QXXTools::intervalFromMachBegining(absolute), 1500.0);
    EXPECT_DOUBLE_EQ(QXXTools::intervalFromContinuousBegining(continuous), 3500.0);
    // A begin tick from the future wraps to a huge interval rather than a negative one.
    EXPECT_GT(QXXTools::intervalFromAbsoluteBegining(QXXTools::absoluteTick() + 1), 1e12);

    const QString uuid = QXXTools::genUUID();
    EXPECT_TRUE(upperUuid().match(uuid).hasMatch()) << uuid.toStdString();
    EXPECT_NE(uuid, QXXTools::genUUID());
}

TEST(QXXApp, StartupMomentAndPreviousVersion) {
    qx::UserDefaults &defaults = QXUtilitiesTestDefaults({QXXApp::previousStartupAppVersionKey()});
    // Sunday 2024-01-07 12:34:56 UTC.
    qx::ManualClock clock(QDateTime(QDate(2024, 1, 7), QTime(12, 34, 56), Qt::UTC).toMSecsSinceEpoch());
    qx::ScopedClock scoped(clock);
    QCoreApplication::setApplicationVersion("3.2.1");

    const QXXApp first = QXXApp::makeForTesting();
    EXPECT_TRUE(first.previousStartupVersion().isNull());
    EXPECT_DOUBLE_EQ(first.startupTimeInterval(), double(clock.wallMs()));
    const QXXDateComponents c = first.startupDateComponents();
    const QDateTime local = first.startupDate().toLocalTime();
    EXPECT_EQ(c.year, local.date().year());
    EXPECT_EQ(c.hour, local.time().hour());
    EXPECT_EQ(c.second, 56);
    if (local.date() == QDate(2024, 1, 7)) {
        EXPECT_EQ(c.weekday, 1); // Sunday counts 1
    }

    QXXApp::cacheCurrentAppVersion();
    EXPECT_FALSE(QXXApp::appVersion().isEmpty());
    EXPECT_EQ(qx::UserDefaults(defaults.filePath()).string(QXXApp::previousStartupAppVersionKey()),
              QXXApp::appVersion());                      // written at once
    EXPECT_TRUE(first.previousStartupVersion().isNull()); // this run keeps what it read
    EXPECT_EQ(QXXApp::makeForTesting().previousStartupVersion(),
              QXXApp::appVersion()); // the next run sees it
}

TEST(QXXDevice, IdentifierIsAnAppSpecificHashOfTheMachineId) {
    qx::UserDefaults &defaults = QXUtilitiesTestDefaults({QXXDevice::defaultUUIDKey()});
    QTemporaryDir dir;
    const QString rawId = "0123456789abcdef0123456789abcdef";
    const QString path = dir.filePath("machine-id");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(rawId.toLatin1() + "\n");
    file.close();

    QXXDevice device({dir.filePath("missing"), path});
    const QString id = device.platformUUID();
    EXPECT_TRUE(upperUuid().match(id).hasMatch()) << id.toStdString();
    EXPECT_FALSE(QString(id).remove('-').contains(rawId, Qt::CaseInsensitive));
    EXPECT_EQ(QXXDevice({path}).platformUUID(), device.platformUUID());
    EXPECT_NE(QXXDevice::applicationSpecificId("fedcba9876543210fedcba9876543210"), device.platformUUID());
    EXPECT_EQ(device.platformUUID().at(14), QChar('4'));
    EXPECT_FALSE(defaults.contains(QXXDevice::defaultUUIDKey()));

    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(device.systemVersion()).hasMatch());
}

TEST(QXXDevice, WithoutMachineIdAGeneratedIdentifierIsKept) {
    qx::UserDefaults &defaults = QXUtilitiesTestDefaults({QXXDevice::defaultUUIDKey()});
    QTemporaryDir dir;
    QFile junk(dir.filePath("machine-id"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a machine id\n");
    junk.close();

    const QString first = QXXDevice({dir.filePath("missing"), junk.fileName()}).platformUUID();
    EXPECT_TRUE(upperUuid().match(first).hasMatch());
    EXPECT_EQ(qx::UserDefaults(defaults.filePath()).string(QXXDevice::defaultUUIDKey()), first);
    EXPECT_EQ(QXXDevice({dir.filePath("missing")}).platformUUID(), first); // a later run: the same
}

} // namespace QXXToolsTest
