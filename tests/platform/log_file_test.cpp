// The rolling log file and the system-log sink, on a manual clock in a temporary folder.
#include "platform/clock.h"
#include "platform/log_file.h"
#include "platform/log_syslog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <syslog.h>

namespace {

using qx::log::FileLoggerOptions;
using qx::log::RollingFileLogger;

constexpr qint64 kDayMs = 86'400'000;

class LogFileTest : public ::testing::Test {
protected:
    FileLoggerOptions options() const {
        FileLoggerOptions o;
        o.directory = m_tmp.path() + "/Logs";
        o.applicationName = QStringLiteral("QuarnTrade");
        return o;
    }

    static void write(RollingFileLogger &logger, const QString &line) {
        logger.write(qx::log::Record{}, line);
    }

    QStringList names(const RollingFileLogger &logger) const {
        QStringList out;
        for (const QString &p : logger.sortedLogFilePaths())
            out << QFileInfo(p).fileName();
        return out;
    }

    static QByteArray contents(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    // Leaves a log file of `bytes` bytes created at `createdMs`, as an earlier run would.
    void leaveFile(qint64 createdMs, qint64 bytes) {
        QDir().mkpath(options().directory);
        QFile f(options().directory + "/QuarnTrade " + qx::log::formatFileStamp(createdMs) + ".log");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'x'));
    }

    QTemporaryDir m_tmp;
    qx::ManualClock m_clock; // 2024-01-02T03:04:05Z
    qx::ScopedClock m_scoped{m_clock};
};

TEST_F(LogFileTest, DefaultsAreTheKeptSettings) {
    const FileLoggerOptions d;
    EXPECT_EQ(d.rollingPeriodMs, 86'400'000);
    EXPECT_EQ(d.maximumFileSize, 10'485'760);
    EXPECT_TRUE(d.reuseNewestFile);
    EXPECT_EQ(d.maximumNumberOfFiles, 30);
    EXPECT_EQ(d.diskQuota, 314'572'800);
}

TEST_F(LogFileTest, WritesUtf8LinesIntoAPrivateFileNamedAfterItsCreation) {
    RollingFileLogger logger(options());
    write(logger, QStringLiteral("first"));
    write(logger, QStringLiteral("已有换行\n"));
    write(logger, QString()); // dropped
    logger.flush();

    ASSERT_EQ(names(logger), QStringList({"QuarnTrade 2024-01-02--03-04-05-000.log"}));
    const QString path = logger.currentFilePath();
    EXPECT_EQ(contents(path), QByteArray("first\n") + QStringLiteral("已有换行\n").toUtf8());

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(options().directory).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(LogFileTest, RollsWhenTheFileReachesTheMaximumSize) {
    FileLoggerOptions o = options();
    o.maximumFileSize = 100;
    RollingFileLogger logger(o);
    const QString line(29, QLatin1Char('a')); // 30 bytes with the line break
    for (int i = 0; i < 5; ++i) {
        write(logger, line);
        m_clock.advanceMs(1);
    }
    logger.flush();
    const QStringList paths = logger.sortedLogFilePaths();
    ASSERT_EQ(paths.size(), 2);
    EXPECT_EQ(contents(paths[1]).size(), 120); // reached 100 on the fourth line
    EXPECT_EQ(contents(paths[0]).size(), 30);
    EXPECT_EQ(QFileInfo(paths[0]).fileName(), "QuarnTrade 2024-01-02--03-04-05-004.log");
}

TEST_F(LogFileTest, FilesOfTheSameMillisecondGetNumbers) {
    FileLoggerOptions o = options();
    o.maximumFileSize = 5; // every line fills a file
    RollingFileLogger logger(o);
    for (int i = 0; i < 3; ++i)
        write(logger, QStringLiteral("line%1").arg(i));
    logger.flush();
    const QString stamp = "QuarnTrade 2024-01-02--03-04-05-000";
    EXPECT_EQ(names(logger), QStringList({stamp + " 2.log", stamp + " 1.log", stamp + ".log"}));
    EXPECT_EQ(contents(logger.sortedLogFilePaths().first()), "line2\n");
}

TEST_F(LogFileTest, RollsEveryDay) {
    RollingFileLogger logger(options());
    write(logger, QStringLiteral("a"));
    m_clock.advanceMs(kDayMs - 1);
    write(logger, QStringLiteral("b"));
    EXPECT_EQ(logger.sortedLogFilePaths().size(), 1);
    m_clock.advanceMs(1);
    write(logger, QStringLiteral("c"));
    logger.flush();
    EXPECT_EQ(names(logger), QStringList({"QuarnTrade 2024-01-03--03-04-05-000.log",
                                          "QuarnTrade 2024-01-02--03-04-05-000.log"}));
    EXPECT_EQ(contents(logger.sortedLogFilePaths()[1]), "a\nb\n");
    // Asking for the current file rolls too, without a line.
    m_clock.advanceMs(kDayMs);
    EXPECT_TRUE(logger.currentFilePath().endsWith("QuarnTrade 2024-01-04--03-04-05-000.log"));
}

TEST_F(LogFileTest, StartContinuesTheNewestFileOnlyWhileItMayBeWritten) {
    struct Case {
        const char *name;
        qint64 ageMs;
        qint64 bytes;
        bool reuse;
        bool continued;
    };
    const Case cases[] = {
        {"recent and small", kDayMs - 1, 10, true, true},
        {"full", 1000, 100, true, false},
        {"a day old", kDayMs, 10, true, false},
        {"from the future", -1000, 10, true, false},
        {"reuse off", 1000, 10, false, false},
    };
    for (const Case &c : cases) {
        QDir(options().directory).removeRecursively();
        leaveFile(m_clock.wallMs() - c.ageMs, c.bytes);
        FileLoggerOptions o = options();
        o.maximumFileSize = 100;
        o.reuseNewestFile = c.reuse;
        RollingFileLogger logger(o);
        write(logger, QStringLiteral("new"));
        logger.flush();
        const QStringList paths = logger.sortedLogFilePaths();
        EXPECT_EQ(paths.size(), c.continued ? 1 : 2) << c.name;
        const QString current = logger.currentFilePath();
        EXPECT_EQ(contents(current), c.continued ? QByteArray(c.bytes, 'x') + "new\n" : QByteArray("new\n"))
            << c.name;
    }
}

TEST_F(LogFileTest, KeepsAtMostTheMaximumNumberOfFiles) {
    FileLoggerOptions o = options();
    o.maximumNumberOfFiles = 3;
    RollingFileLogger logger(o);
    QDir().mkpath(o.directory);
    QFile foreign(o.directory + "/notes.txt"); // not ours: never deleted
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.close();
    for (int day = 0; day < 5; ++day) {
        write(logger, QStringLiteral("day %1").arg(day));
        m_clock.advanceMs(kDayMs);
    }
    logger.flush();
    EXPECT_EQ(names(logger), QStringList({"QuarnTrade 2024-01-06--03-04-05-000.log",
                                          "QuarnTrade 2024-01-05--03-04-05-000.log",
                                          "QuarnTrade 2024-01-04--03-04-05-000.log"}));
    EXPECT_TRUE(QFileInfo::exists(o.directory + "/notes.txt"));
}

TEST_F(LogFileTest, KeepsTheNewestFilesThatFitTheQuota) {
    FileLoggerOptions o = options();
    o.diskQuota = 100;
    RollingFileLogger logger(o);
    const QString line(39, QLatin1Char('q')); // 40 bytes a file
    for (int day = 0; day < 4; ++day) {
        write(logger, line);
        m_clock.advanceMs(kDayMs);
    }
    logger.flush();
    // Made on the fourth day: the current file (0 bytes then), 40 + 40 fit, the first day's
    // would make 120.
    EXPECT_EQ(names(logger), QStringList({"QuarnTrade 2024-01-05--03-04-05-000.log",
                                          "QuarnTrade 2024-01-04--03-04-05-000.log",
                                          "QuarnTrade 2024-01-03--03-04-05-000.log"}));
}

TEST_F(LogFileTest, TheFileBeingWrittenIsKeptEvenOverTheQuota) {
    leaveFile(m_clock.wallMs() - kDayMs, 50); // older
    leaveFile(m_clock.wallMs() - 1000, 50);   // continued
    FileLoggerOptions o = options();
    o.diskQuota = 10;
    RollingFileLogger logger(o);
    write(logger, QStringLiteral("more"));
    logger.flush();
    ASSERT_EQ(logger.sortedLogFilePaths().size(), 1);
    EXPECT_EQ(contents(logger.currentFilePath()).size(), 55);
}

TEST(LogSyslogTest, OnlyErrorsAndWarningsReachTheSystemLog) {
    std::vector<std::pair<int, QByteArray>> got;
    qx::log::SyslogLogger sink(
        [&](int priority, const QByteArray &line) { got.emplace_back(priority, line); });
    for (const qx::log::Mask f : {1, 2, 4, 8, 16, 0}) {
        qx::log::Record r;
        r.flag = f;
        sink.write(r, QStringLiteral("line %1 é").arg(f));
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::make_pair(LOG_ERR, QStringLiteral("line 1 é").toUtf8()));
    EXPECT_EQ(got[1], std::make_pair(LOG_WARNING, QStringLiteral("line 2 é").toUtf8()));
}

} // namespace
