// The sandbox under bad input and hard stops: request paths and queries that are not UTF-8,
// the modes of the files that hold its passwords, and a test process killed while it runs a
// sandbox (the sandbox and its broker end with it).
#include "support/sandbox_fixture.h"
#include "support/wait.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

using nlohmann::json;
using qx::test::SandboxTest;
using qx::test::waitUntil;

namespace {

using namespace std::chrono_literals;

constexpr const char *kChildEnv = "QX_TEST_SANDBOX_CHILD";

class SandboxLifetimeTest : public SandboxTest {
protected:
    httplib::Client client() const {
        httplib::Client c("127.0.0.1", sandbox().info().httpPort);
        c.set_connection_timeout(5);
        c.set_read_timeout(5);
        return c;
    }
};

mode_t modeOf(const QString &path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 07777;
    return st.st_mode & 07777;
}

// Gone, or a zombie nobody reaps yet: either way it no longer runs.
bool processEnded(qint64 pid) {
    if (pid <= 0) return true;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && text.size() > close + 2 && text.at(close + 2) == 'Z';
}

TEST_F(SandboxLifetimeTest, PathsAndQueriesThatAreNotUtf8AreAnsweredAndLogged) {
    struct Case {
        const char *target;
        int status;
    };
    const Case cases[] = {
        {"/%ff", 501},                        // no such endpoint: the 501 answer names the path
        {"/hqlist/%C0%AF/x", 501},            // an overlong encoding
        {"/time?q=%ff%fe&name=%ED%A0%80", 200}, // bytes in the query reach the request log
        {"/hqlist/_echo?q=%ff", 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        auto res = client().Get(c.target);
        ASSERT_TRUE(res) << "the sandbox did not answer";
        EXPECT_EQ(res->status, c.status);
        EXPECT_FALSE(json::parse(res->body, nullptr, false).is_discarded()) << res->body;
    }
    // Still serving, and the log has a line for the query it could not write as it came.
    auto after = client().Get("/time");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
    EXPECT_TRUE(waitUntil([&] {
        QFile log(sandbox().info().stateDir + QStringLiteral("/sandbox-requests.log"));
        return log.open(QIODevice::ReadOnly) && log.readAll().contains("\"q\":\"\xEF\xBF\xBD"); // U+FFFD
    }));
}

TEST_F(SandboxLifetimeTest, FilesHoldingPasswordsAreTheOwnersAlone) {
    const auto &info = sandbox().info();
    ASSERT_FALSE(info.clientCertificatePassword.isEmpty());
    for (const QString &path :
         {info.stateDir + QStringLiteral("/sandbox-state.json"), info.settingsFile, info.hostsFile,
          info.clientCertificateFile, info.certificateDirectory + QStringLiteral("/client.key"),
          info.stateDir + QStringLiteral("/mosquitto.passwd"), info.stateDir + QStringLiteral("/sandbox-requests.log")}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(modeOf(path) & 077, 0u) << std::oct << modeOf(path);
    }
    // No password is left on a command line where other users could read it.
    QFile log(info.stateDir + QStringLiteral("/openssl.log"));
    if (log.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(log.readAll().contains(info.clientCertificatePassword.toUtf8()));
    }
}

// A state folder the sandbox makes itself is private.
TEST(SandboxStateFolder, IsMadePrivate) {
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const QString stateDir = parent.filePath(QStringLiteral("new/run"));
    QProcess sandbox;
    qx::test::endWithParent(sandbox);
    sandbox.start(QStringLiteral(QX_SANDBOX_EXE),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--no-broker"),
                   QStringLiteral("--state-dir"), stateDir});
    ASSERT_TRUE(sandbox.waitForStarted(10000));
    const QString stateFile = stateDir + QStringLiteral("/sandbox-state.json");
    const bool ready = waitUntil(
        [&] { return QFile::exists(stateFile) || sandbox.state() == QProcess::NotRunning; }, 30s);
    sandbox.terminate();
    sandbox.waitForFinished(10000);
    ASSERT_TRUE(ready && QFile::exists(stateFile)) << sandbox.readAllStandardError().toStdString();
    EXPECT_EQ(modeOf(stateDir), 0700u) << std::oct << modeOf(stateDir);
    EXPECT_EQ(modeOf(stateFile), 0600u) << std::oct << modeOf(stateFile);
}

// Run only as the child of the next test: starts a sandbox through the fixture, says where
// its state is, and waits to be killed.
TEST(SandboxFixtureChild, HoldsASandboxUntilKilled) {
    if (!std::getenv(kChildEnv)) GTEST_SKIP() << "runs as the child process of SandboxFixture.KilledTestLeavesNoSandbox";
    qx::test::SandboxProcess sandbox;
    QString error;
    ASSERT_TRUE(sandbox.start(&error)) << error.toStdString();
    sandbox.keepLogs(); // the parent reads the state file, then removes the folder
    std::cout << "state " << sandbox.info().stateDir.toStdString() << std::endl;
    char byte;
    while (::read(STDIN_FILENO, &byte, 1) != 0) {
    }
}

TEST(SandboxFixture, KilledTestLeavesNoSandbox) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildEnv), QStringLiteral("1"));
    // The child runs its one test whatever this run was told (no report file of its own, no shard).
    for (const char *name : {"GTEST_OUTPUT", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        env.remove(QString::fromLatin1(name));
    child.setProcessEnvironment(env);
    qx::test::endWithParent(child);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SandboxFixtureChild.HoldsASandboxUntilKilled")});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray out;
    ASSERT_TRUE(waitUntil(
        [&] {
            out += child.readAllStandardOutput();
            return out.contains("\nstate ") || out.startsWith("state ") || child.state() == QProcess::NotRunning;
        },
        90s));
    const qsizetype at = out.indexOf("state ");
    ASSERT_GE(at, 0) << out.toStdString();
    const QString stateDir = QString::fromUtf8(out.mid(at + 6, out.indexOf('\n', at) - at - 6)).trimmed();
    QFile stateFile(stateDir + QStringLiteral("/sandbox-state.json"));
    ASSERT_TRUE(stateFile.open(QIODevice::ReadOnly)) << stateDir.toStdString();
    const json state = json::parse(stateFile.readAll().toStdString());
    const qint64 sandboxPid = state.value("pid", 0LL);
    const qint64 brokerPid = state.value("brokerPid", 0LL);
    ASSERT_GT(sandboxPid, 0);
    ASSERT_GT(brokerPid, 0);
    ASSERT_FALSE(processEnded(sandboxPid));
    ASSERT_FALSE(processEnded(brokerPid));

    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    child.waitForFinished(10000);
    const bool ended = waitUntil([&] { return processEnded(sandboxPid) && processEnded(brokerPid); }, 20s);
    EXPECT_TRUE(ended) << "sandbox " << sandboxPid << (processEnded(sandboxPid) ? " ended" : " still runs")
                       << ", broker " << brokerPid << (processEnded(brokerPid) ? " ended" : " still runs");
    if (!ended) {
        // Do not leave them to the next run.
        ::kill(static_cast<pid_t>(sandboxPid), SIGKILL);
        ::kill(static_cast<pid_t>(brokerPid), SIGKILL);
    }
    if (stateDir.startsWith(QDir::tempPath())) QDir(stateDir).removeRecursively();
}

} // namespace
