// The mosquitto broker the sandbox publishes pushes on, started with a generated config: a
// plain listener, a TLS listener that asks for a client certificate, and a plain listener that
// accepts only one user name and password (clients see refused CONNACKs there). The test CA, the
// server certificate and the client certificate (also as a PKCS#12 file) are made at start
// with the openssl command into `<stateDir>/tls`.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <sys/types.h>

namespace sandbox {

class Broker {
public:
    ~Broker();
    // Makes the certificates (once), then starts the broker on 127.0.0.1:`port` and
    // 127.0.0.1:`tlsPort` (0: free ports) and waits until both accept connections. Logs go to
    // `<stateDir>/mosquitto.log`.
    bool start(const std::string &executable, int port, const std::string &stateDir, std::string &error,
               int tlsPort = 0, const std::string &openssl = "openssl");
    void stop();
    // Stops the broker and starts it again on the same ports with the same certificates.
    bool restart(std::string &error);

    int port() const { return m_port; }
    // The running broker's process id; -1 when none runs.
    pid_t pid() const { return m_pid; }
    // Where the broker writes its log (subscriptions included).
    std::string logPath() const { return m_stateDir + "/mosquitto.log"; }
    int tlsPort() const { return m_tlsPort; }
    // A TLS listener with the same server certificate that asks for no client certificate.
    int serverTlsPort() const { return m_serverTlsPort; }
    // The listener that refuses every user but `authUser()` with `authPassword()`; 0 when the
    // password file could not be made.
    int authPort() const { return m_authPort; }
    const std::string &authUser() const { return m_authUser; }
    const std::string &authPassword() const { return m_authPassword; }
    const std::string &caFile() const { return m_caFile; }
    // The client certificate as "ssl_certificate.p12" in this folder, and its password.
    const std::string &certificateDirectory() const { return m_tlsDir; }
    std::string clientCertificateFile() const { return m_tlsDir + "/ssl_certificate.p12"; }
    const std::string &clientCertificatePassword() const { return m_p12Password; }

private:
    bool makeCertificates(const std::string &openssl, std::string &error);
    bool makePasswordFile(const std::string &executable);
    bool launch(std::string &error);
    // Whether the broker's log, from byte `from` on, tells of a port already in use.
    bool logSaysAddressInUse(std::uintmax_t from) const;

    std::recursive_mutex m_mutex;
    pid_t m_pid = -1;
    int m_port = 0;
    int m_tlsPort = 0;
    int m_authPort = 0;
    int m_serverTlsPort = 0;
    std::string m_authUser = "sandbox-push-user";
    std::string m_authPassword;
    std::string m_passwordFile;
    std::string m_executable;
    std::string m_stateDir;
    std::string m_tlsDir;
    std::string m_caFile;
    std::string m_p12Password;
};

int freeLoopbackPort();
bool canConnect(int port);

} // namespace sandbox
