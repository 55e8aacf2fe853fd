// The real terminal, headless against the sandbox, told to stop by a signal as a desktop
// logout or Ctrl-C does: it quits through its event loop, so the stores are written at quit,
// and its rolling log file (started at launch) holds the launch and the quit.
#include "support/sandbox_fixture.h"
#include "support/wait.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

using qx::test::SandboxTest;
using qx::test::waitUntil;

namespace {

using namespace std::chrono_literals;

QStringList filesUnder(const QString &root, const QString &pattern) {
    QStringList found;
    QDirIterator it(root, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) found << it.next();
    return found;
}

// The user's stores under the data folder. The analytics first-day record is written at launch
// and is not one of the stores the quit writes.
QStringList storesUnder(const QString &root) {
    QStringList stores = filesUnder(root, QStringLiteral("*.plist"));
    stores.removeIf([](const QString &path) { return path.endsWith(u"com.iquarn.analytics.firstDay.plist"); });
    return stores;
}

class TerminalLifetimeTest : public SandboxTest {};

TEST_F(TerminalLifetimeTest, StopSignalsQuitCleanlyWritingStoresAndLog) {
    for (const int signo : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signo == SIGTERM ? "SIGTERM" : "SIGINT");
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        QProcess terminal;
        terminal.setProcessEnvironment(env);
        terminal.setStandardErrorFile(home.filePath(QStringLiteral("terminal.err.log")));
        qx::test::endWithParent(terminal);
        terminal.start(QStringLiteral(QX_TERMINAL_EXE),
                       {QStringLiteral("--hosts"), sandbox().info().hostsFile, QStringLiteral("--settings"),
                        sandbox().info().settingsFile});
        ASSERT_TRUE(terminal.waitForStarted(10000));
        QByteArray output;
        const bool shown = waitUntil(
            [&] {
                output += terminal.readAllStandardOutput();
                return output.contains("window shown") || terminal.state() == QProcess::NotRunning;
            },
            30s);
        ASSERT_TRUE(shown && output.contains("window shown")) << output.toStdString();
        // Nothing has written the user's stores yet.
        EXPECT_TRUE(storesUnder(home.filePath(QStringLiteral("data"))).isEmpty())
            << storesUnder(home.filePath(QStringLiteral("data"))).join(u' ').toStdString();

        ::kill(static_cast<pid_t>(terminal.processId()), signo);
        const bool finished = terminal.waitForFinished(20000);
        if (!finished) terminal.kill();
        ASSERT_TRUE(finished) << "the terminal did not quit on the signal";
        EXPECT_EQ(terminal.exitStatus(), QProcess::NormalExit) << "killed by the signal instead of quitting";
        EXPECT_EQ(terminal.exitCode(), 0);

        EXPECT_FALSE(storesUnder(home.filePath(QStringLiteral("data"))).isEmpty())
            << "the quit-time store write did not run";

        const QStringList logs = filesUnder(home.filePath(QStringLiteral("cache")), QStringLiteral("*.log"));
        ASSERT_EQ(logs.size(), 1) << logs.join(u' ').toStdString();
        EXPECT_TRUE(logs.first().contains(QStringLiteral("/Logs/"))) << logs.first().toStdString();
        QFile log(logs.first());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QByteArray lines = log.readAll();
        EXPECT_TRUE(lines.contains("] QuarnTrade ") && lines.contains(" launched (pid ")) << lines.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Received signal %1").arg(signo).toUtf8())) << lines.toStdString();
        EXPECT_TRUE(lines.contains("QuarnTrade quit (status 0)")) << lines.toStdString();
        if (HasFailure()) home.setAutoRemove(false);
    }
}

} // namespace
