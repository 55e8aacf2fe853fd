#include "support/sandbox_fixture.h"

#include "support/wait.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

namespace qx::test {

void endWithParent(QProcess &process) {
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(127); // the parent died before the line above
    });
}

SandboxProcess::SandboxProcess() : SandboxProcess(Options{}) {}

SandboxProcess::SandboxProcess(Options options) : m_options(options) {}

SandboxProcess::~SandboxProcess() { stop(); }

bool SandboxProcess::start(QString *error) {
    if (!m_dir.isValid()) {
        if (error) *error = QStringLiteral("cannot create a temporary directory");
        return false;
    }
    m_info = SandboxInfo{};
    m_info.stateDir = m_dir.path();
    const QString stateFile = m_dir.filePath(QStringLiteral("sandbox-state.json"));
    QFile::remove(stateFile);

    m_process = std::make_unique<QProcess>();
    m_process->setProgram(QStringLiteral(QX_SANDBOX_EXE));
    QStringList args{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--seed"),
                     QString::number(m_options.seed), QStringLiteral("--state-dir"), m_dir.path()};
    if (!m_options.broker) args << QStringLiteral("--no-broker");
    m_process->setArguments(args);
    m_process->setStandardOutputFile(m_dir.filePath(QStringLiteral("sandbox.out.log")));
    m_process->setStandardErrorFile(m_dir.filePath(QStringLiteral("sandbox.err.log")));
    // A test process that aborts or is killed takes the sandbox (and so its broker) with it.
    endWithParent(*m_process);
    m_process->start();
    if (!m_process->waitForStarted(10000)) {
        if (error) *error = QStringLiteral("sandbox did not start: %1").arg(m_process->errorString());
        return false;
    }
    const bool ready = waitUntil(
        [&] { return QFile::exists(stateFile) || m_process->state() == QProcess::NotRunning; },
        std::chrono::seconds(60));
    if (!ready || !QFile::exists(stateFile)) {
        keepLogs();
        if (error) *error = QStringLiteral("sandbox did not become ready (logs in %1)").arg(m_dir.path());
        return false;
    }
    QFile file(stateFile);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot read %1").arg(stateFile);
        return false;
    }
    const QJsonObject state = QJsonDocument::fromJson(file.readAll()).object();
    m_info.httpPort = state.value(QStringLiteral("httpPort")).toInt();
    m_info.mqttPort = state.value(QStringLiteral("mqttPort")).toInt();
    m_info.mqttTlsPort = state.value(QStringLiteral("mqttTlsPort")).toInt();
    m_info.caFile = state.value(QStringLiteral("caFile")).toString();
    m_info.certificateDirectory = state.value(QStringLiteral("certificateDirectory")).toString();
    m_info.clientCertificateFile = state.value(QStringLiteral("clientCertificateFile")).toString();
    m_info.clientCertificatePassword = state.value(QStringLiteral("clientCertificatePassword")).toString();
    m_info.mqttAuthPort = state.value(QStringLiteral("mqttAuthPort")).toInt();
    m_info.mqttAuthUser = state.value(QStringLiteral("mqttAuthUser")).toString();
    m_info.mqttAuthPassword = state.value(QStringLiteral("mqttAuthPassword")).toString();
    m_info.baseUrl = state.value(QStringLiteral("baseUrl")).toString();
    m_info.hostsFile = state.value(QStringLiteral("hostsFile")).toString();
    m_info.settingsFile = state.value(QStringLiteral("settingsFile")).toString();
    m_info.pid = state.value(QStringLiteral("pid")).toInteger();
    m_info.brokerPid = state.value(QStringLiteral("brokerPid")).toInteger();
    return m_info.httpPort > 0;
}

bool SandboxProcess::isRunning() const { return m_process && m_process->state() != QProcess::NotRunning; }

void SandboxProcess::stop() {
    if (!m_process) return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(10000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    m_process.reset();
}

void SandboxProcess::keepLogs() {
    if (!m_dir.autoRemove()) return;
    m_dir.setAutoRemove(false);
    std::fprintf(stderr, "sandbox logs kept in %s\n", qPrintable(m_dir.path()));
}

std::unique_ptr<SandboxProcess> SandboxTest::s_sandbox;
bool SandboxTest::s_failed = false;

void SandboxTest::SetUpTestSuite() {
    s_failed = false;
    s_sandbox = std::make_unique<SandboxProcess>();
    QString error;
    if (!s_sandbox->start(&error)) {
        s_sandbox->keepLogs();
        s_failed = true;
        std::fprintf(stderr, "sandbox: %s\n", qPrintable(error));
    }
}

void SandboxTest::TearDownTestSuite() {
    if (s_sandbox) {
        s_sandbox->stop();
        if (s_failed) s_sandbox->keepLogs();
    }
    s_sandbox.reset();
}

void SandboxTest::SetUp() {
    ASSERT_TRUE(s_sandbox && s_sandbox->isRunning()) << "the sandbox back-end is not running";
}

void SandboxTest::TearDown() {
    if (HasFailure()) s_failed = true;
}

SandboxProcess &SandboxTest::sandbox() { return *s_sandbox; }

} // namespace qx::test
