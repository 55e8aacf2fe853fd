// Runs the sandbox back-end (and the broker it starts) for integration tests.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace qx::test {

// Makes the process `process` starts end (SIGTERM) when the thread that starts it ends, so a
// test that aborts or is killed leaves no helper process behind. Call before start().
void endWithParent(QProcess &process);

struct SandboxInfo {
    int httpPort = 0;
    int mqttPort = 0;     // 0 when started without a broker
    int mqttTlsPort = 0;  // the broker's TLS listener, which asks for a client certificate
    QString caFile;       // PEM of the CA of the broker's and the client's certificates
    QString certificateDirectory;      // holds the client certificate "ssl_certificate.p12"
    QString clientCertificateFile;     // that file
    QString clientCertificatePassword; // its password
    int mqttAuthPort = 0;      // a broker listener accepting only mqttAuthUser / mqttAuthPassword
    QString mqttAuthUser;
    QString mqttAuthPassword;
    QString baseUrl;      // "http://127.0.0.1:<port>"
    QString hostsFile;    // host table pointing every service at the sandbox
    QString settingsFile; // settings overlay for the terminal
    QString stateDir;     // logs and generated files
    qint64 pid = 0;       // the sandbox's process id
    qint64 brokerPid = 0; // its broker's, 0 without a broker
};

class SandboxProcess {
public:
    struct Options {
        bool broker = true;
        quint64 seed = 42;
    };

    SandboxProcess();
    explicit SandboxProcess(Options options);
    ~SandboxProcess();

    // Starts the sandbox and waits until it has written its state file.
    bool start(QString *error);
    void stop();
    bool isRunning() const;

    const SandboxInfo &info() const { return m_info; }

    // Keeps the state directory (logs) after this object dies, and prints where it is.
    void keepLogs();

private:
    Options m_options;
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    SandboxInfo m_info;
};

// A suite sharing one sandbox; logs are kept when any of its tests fails.
class SandboxTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;
    static SandboxProcess &sandbox();

private:
    static std::unique_ptr<SandboxProcess> s_sandbox;
    static bool s_failed;
};

} // namespace qx::test
