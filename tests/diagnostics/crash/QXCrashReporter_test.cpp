// The crash reporter's handlers in a child process (the test binary re-executed): each kind
// of crash leaves one report with the crashed version, the cause and a backtrace, and the
// process still dies of the signal it would have died of.
#include "diagnostics/crash/QXCrashReporter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <stdexcept>

namespace {

// The child re-runs the test from its start: the store folder travels in the environment.
QString crashTestStore(const char *name) {
    static QTemporaryDir *root = nullptr;
    QByteArray base = qgetenv("QX_CRASH_TEST_STORE");
    if (base.isEmpty()) {
        root = new QTemporaryDir();
        base = QFile::encodeName(root->path());
        qputenv("QX_CRASH_TEST_STORE", base);
    }
    return QFile::decodeName(base) + QLatin1Char('/') + QLatin1String(name);
}

[[noreturn]] void crashInstallAndRun(const QString &store, void (*crash)()) {
    QXCrashReporter::Configuration configuration;
    configuration.storeDirectory = store;
    configuration.appVersion = QStringLiteral("9.3.2");
    configuration.appName = QStringLiteral("QuarnTrade");
    if (!QXCrashReporter::install(configuration)) std::_Exit(3);
    crash();
    std::_Exit(4); // not reached
}

volatile bool g_crashStopRecursion = false;

int crashRecurse(int depth) {
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    if (g_crashStopRecursion) return frame[0];
    return crashRecurse(depth + 1) + frame[0];
}

void crashThrow() {
    throw std::runtime_error("boom at the order desk");
}
void (*volatile g_crashThrower)() = crashThrow;

void crashThrowThroughNoexcept() noexcept {
    g_crashThrower();
}

struct CrashCase {
    const char *name;
    void (*crash)();
    int signal;
    QStringList expected;
};

TEST(QXCrashReporterTest, eachFatalCauseLeavesOneReportAndStillEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const CrashCase cases[] = {
        {"segv",
         [] { *static_cast<volatile int *>(nullptr) = 1; },
         SIGSEGV,
         {"Kind: signal", "Signal: 11 (SIGSEGV)", "Address: 0x0"}},
        {"fpe", [] { std::raise(SIGFPE); }, SIGFPE, {"Signal: 8 (SIGFPE)"}},
        {"bus", [] { std::raise(SIGBUS); }, SIGBUS, {"Signal: 7 (SIGBUS)"}},
        {"ill", [] { std::raise(SIGILL); }, SIGILL, {"Signal: 4 (SIGILL)"}},
        {"abort", [] { std::abort(); }, SIGABRT, {"Signal: 6 (SIGABRT)"}},
        // The handler runs on its own stack.
        {"stack overflow", [] { crashRecurse(0); }, SIGSEGV, {"Signal: 11 (SIGSEGV)"}},
        // Uncaught: one report from the terminate handler, none again from the abort after it.
        {"exception",
         [] { crashThrowThroughNoexcept(); },
         SIGABRT,
         {"Kind: uncaught exception", "Exception: St13runtime_error", "Reason: boom at the order desk"}},
    };
    for (const CrashCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString store = crashTestStore(c.name);
        EXPECT_EXIT(crashInstallAndRun(store, c.crash), ::testing::KilledBySignal(c.signal), "");

        const QXCrashReportStore reports(store);
        const QStringList ids = reports.reportIDs();
        ASSERT_EQ(ids.size(), 1);
        const QByteArray report = reports.readReport(ids.first());
        EXPECT_EQ(QXCrashReporter::versionOfReport(report), QStringLiteral("9.3.2"));
        const QString text = QString::fromUtf8(report);
        for (const QString &line : c.expected)
            EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Backtrace:\n")));
        EXPECT_GE(text.section(QStringLiteral("Backtrace:\n"), 1).count(QLatin1Char('\n')), 3) << "frames";

        // The crash-log text drops the version line and keeps the rest.
        const auto texts = QXCrashReporter::crashReportTexts({report});
        ASSERT_TRUE(texts.has_value());
        ASSERT_EQ(texts->size(), 1);
        EXPECT_FALSE(texts->first().contains(QStringLiteral("CFBundleShortVersionString")));
        EXPECT_TRUE(texts->first().contains(c.expected.first()));
    }
}

TEST(QXCrashReporterTest, aReportThatIsNotOursFailsTheConversion) {
    QString error;
    EXPECT_FALSE(QXCrashReporter::crashReportTexts({QByteArray("garbage\nmore")}, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QXCrashReporter::versionOfReport("no json").isEmpty());
}

} // namespace
