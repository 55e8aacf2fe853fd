#include "broker.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <netinet/in.h>
#include <random>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace sandbox {
namespace {

void pause(int ms) {
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

// In a forked child of `parent`: it ends with the sandbox (even a killed one), has no blocked
// signals, and appends its output to `logPath`.
void prepareChild(const std::string &logPath, pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(127); // the sandbox died before the line above
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (log >= 0) {
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::close(log);
    }
}

// Runs a command (no shell) with its output appended to `logPath`; true when it exits with 0.
// `env` entries ("NAME=value") are added to the child's environment only; `input` is its
// standard input (secrets go there or into the environment, never on a command line).
bool runCommand(const std::vector<std::string> &argv, const std::string &logPath,
                const std::vector<std::string> &env = {}, const std::string &input = {}) {
    int in[2] = {-1, -1};
    if (::pipe2(in, O_CLOEXEC) != 0) return false;
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    if (pid == 0) {
        prepareChild(logPath, parent);
        ::dup2(in[0], STDIN_FILENO);
        for (const std::string &entry : env)
            ::putenv(const_cast<char *>(entry.c_str()));
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(in[0]);
    // A write to a child that has already exited must not raise SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
    for (std::size_t written = 0; written < input.size();) {
        const ssize_t n = ::write(in[1], input.data() + written, input.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    ::close(in[1]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string randomHex(int bytes) {
    std::random_device device;
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        const unsigned v = device() & 0xffu;
        out += digits[v >> 4];
        out += digits[v & 0xfu];
    }
    return out;
}

} // namespace

int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

bool canConnect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

Broker::~Broker() {
    stop();
}

bool Broker::makeCertificates(const std::string &openssl, std::string &error) {
    m_tlsDir = m_stateDir + "/tls";
    std::error_code ec;
    std::filesystem::create_directories(m_tlsDir, ec);
    std::filesystem::permissions(m_tlsDir, std::filesystem::perms::owner_all, ec);
    const std::string dir = m_tlsDir + "/";
    const std::string cnf = dir + "openssl.cnf";
    {
        std::ofstream out(cnf, std::ios::trunc);
        out << "[req]\ndistinguished_name = dn\nprompt = no\n[dn]\nCN = sandbox\n"
               "[ca_ext]\nbasicConstraints = critical, CA:TRUE\nkeyUsage = critical, keyCertSign, cRLSign\n"
               "subjectKeyIdentifier = hash\n"
               "[server_ext]\nbasicConstraints = critical, CA:FALSE\n"
               "keyUsage = critical, digitalSignature, keyEncipherment\nextendedKeyUsage = serverAuth\n"
               "subjectAltName = DNS:localhost, IP:127.0.0.1\nauthorityKeyIdentifier = keyid\n"
               "[client_ext]\nbasicConstraints = critical, CA:FALSE\nkeyUsage = critical, digitalSignature\n"
               "extendedKeyUsage = clientAuth\nauthorityKeyIdentifier = keyid\n";
        if (!out) {
            error = "cannot write " + cnf;
            return false;
        }
    }
    const std::string log = m_stateDir + "/openssl.log";
    const std::vector<std::string> ec256 = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                            "-nodes"};
    auto req = [&](const std::string &name, const std::string &subject, bool selfSigned) {
        std::vector<std::string> argv = {openssl, "req", "-new"};
        if (selfSigned) argv.insert(argv.end(), {"-x509", "-days", "3650", "-extensions", "ca_ext"});
        argv.insert(argv.end(), ec256.begin(), ec256.end());
        argv.insert(argv.end(),
                    {"-keyout", dir + name + ".key", "-out", dir + name + (selfSigned ? ".crt" : ".csr"),
                     "-subj", subject, "-config", cnf});
        return runCommand(argv, log);
    };
    auto sign = [&](const std::string &name, const std::string &extensions, const std::string &serial) {
        return runCommand({openssl, "x509", "-req", "-in", dir + name + ".csr", "-CA", dir + "ca.crt",
                           "-CAkey", dir + "ca.key", "-set_serial", serial, "-days", "3650", "-out",
                           dir + name + ".crt", "-extfile", cnf, "-extensions", extensions},
                          log);
    };
    m_p12Password = randomHex(12);
    const std::string passEnv = "QX_SANDBOX_P12_PASSWORD=" + m_p12Password;
    const bool ok = req("ca", "/CN=QuarnTrade Sandbox CA", true) && req("server", "/CN=127.0.0.1", false) &&
                    sign("server", "server_ext", "2") && req("client", "/CN=quarntrade-client", false) &&
                    sign("client", "client_ext", "3") &&
                    runCommand({openssl, "pkcs12", "-export", "-in", dir + "client.crt", "-inkey",
                                dir + "client.key", "-name", "quarntrade-client", "-out",
                                dir + "ssl_certificate.p12", "-passout", "env:QX_SANDBOX_P12_PASSWORD"},
                               log, {passEnv});
    if (!ok) {
        error = "cannot make the broker's test certificates with '" + openssl + "' (see " + log + ")";
        return false;
    }
    m_caFile = dir + "ca.crt";
    return true;
}

// The password file of the authenticating listener, made with the broker's own tool (the
// broker reads hashed passwords only).
bool Broker::makePasswordFile(const std::string &executable) {
    const auto slash = executable.rfind('/');
    const std::string tool = slash == std::string::npos
                                 ? std::string("mosquitto_passwd")
                                 : executable.substr(0, slash + 1) + "mosquitto_passwd";
    m_authPassword = randomHex(12);
    m_passwordFile = m_stateDir + "/mosquitto.passwd";
    std::error_code ec;
    std::filesystem::remove(m_passwordFile, ec);
    const std::string log = m_stateDir + "/mosquitto.log";
    for (const std::string &candidate : {tool, std::string("mosquitto_passwd")}) {
        // The tool asks for the password twice on its standard input.
        if (runCommand({candidate, "-c", m_passwordFile, m_authUser}, log, {},
                       m_authPassword + "\n" + m_authPassword + "\n")) {
            std::filesystem::permissions(m_passwordFile, std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write, ec);
            return true;
        }
    }
    m_passwordFile.clear();
    return false;
}

bool Broker::start(const std::string &executable, int port, const std::string &stateDir, std::string &error,
                   int tlsPort, const std::string &openssl) {
    std::lock_guard lock(m_mutex);
    m_executable = executable;
    m_stateDir = stateDir;
    if (m_caFile.empty() && !makeCertificates(openssl, error)) return false;
    const bool withPassword = !m_passwordFile.empty() || makePasswordFile(executable);
    // Ports found free are only free until the broker binds them: another process may take one
    // first, and the broker then exits at start. New ports are chosen and it is tried again.
    for (int attempt = 1;; ++attempt) {
        m_port = port > 0 ? port : freeLoopbackPort();
        m_tlsPort = tlsPort > 0 ? tlsPort : freeLoopbackPort();
        for (int tries = 0; m_tlsPort == m_port && tries < 10; ++tries)
            m_tlsPort = freeLoopbackPort();
        if (m_port <= 0 || m_tlsPort <= 0 || m_port == m_tlsPort) {
            error = "no free loopback ports for the broker";
            return false;
        }
        m_serverTlsPort = freeLoopbackPort();
        for (int tries = 0; (m_serverTlsPort == m_port || m_serverTlsPort == m_tlsPort) && tries < 10; ++tries)
            m_serverTlsPort = freeLoopbackPort();
        if (m_serverTlsPort == m_port || m_serverTlsPort == m_tlsPort) m_serverTlsPort = 0;
        m_authPort = 0;
        if (withPassword) {
            m_authPort = freeLoopbackPort();
            const auto taken = [this](int p) { return p == m_port || p == m_tlsPort || p == m_serverTlsPort; };
            for (int tries = 0; taken(m_authPort) && tries < 10; ++tries)
                m_authPort = freeLoopbackPort();
            if (taken(m_authPort)) m_authPort = 0;
        }
        std::error_code ec;
        const auto logged = std::filesystem::file_size(logPath(), ec);
        if (launch(error)) return true;
        if (attempt >= 5 || !logSaysAddressInUse(ec ? 0 : logged)) return false;
        std::cerr << "quarntrade-sandbox: a broker port was taken meanwhile; trying other ports\n";
    }
}

bool Broker::logSaysAddressInUse(std::uintmax_t from) const {
    std::ifstream log(logPath());
    log.seekg(std::streamoff(from));
    std::string line;
    while (std::getline(log, line))
        if (line.find("Address already in use") != std::string::npos) return true;
    return false;
}

bool Broker::launch(std::string &error) {
    const std::string confPath = m_stateDir + "/mosquitto.conf";
    const std::string tls = m_tlsDir + "/";
    {
        std::ofstream conf(confPath, std::ios::trunc);
        // As root the broker would otherwise drop to a user that cannot read the state folder.
        if (::geteuid() == 0) conf << "user root\n";
        conf << "per_listener_settings true\n"
             << "persistence false\n"
             << "log_dest stderr\n"
             << "log_type error\nlog_type warning\nlog_type notice\nlog_type information\n"
             // The push publisher follows the quote subscriptions in the log.
             << "log_type subscribe\nlog_type unsubscribe\n"
             << "listener " << m_port << " 127.0.0.1\n"
             << "allow_anonymous true\n"
             << "listener " << m_tlsPort << " 127.0.0.1\n"
             << "allow_anonymous true\n"
             << "cafile " << tls << "ca.crt\n"
             << "certfile " << tls << "server.crt\n"
             << "keyfile " << tls << "server.key\n"
             << "require_certificate true\n";
        if (m_serverTlsPort > 0)
            conf << "listener " << m_serverTlsPort << " 127.0.0.1\n"
                 << "allow_anonymous true\n"
                 << "certfile " << tls << "server.crt\n"
                 << "keyfile " << tls << "server.key\n";
        if (m_authPort > 0)
            conf << "listener " << m_authPort << " 127.0.0.1\n"
                 << "allow_anonymous false\n"
                 << "password_file " << m_passwordFile << "\n";
        if (!conf) {
            error = "cannot write " + confPath;
            return false;
        }
    }
    const std::string logPath = m_stateDir + "/mosquitto.log";
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = "fork failed";
        return false;
    }
    if (pid == 0) {
        // The broker must not outlive the sandbox, even when the sandbox is killed. The signal
        // comes when the forking thread ends: the main thread, or a server worker (restart),
        // which lives until the server stops.
        prepareChild(logPath, parent);
        ::execlp(m_executable.c_str(), m_executable.c_str(), "-c", confPath.c_str(),
                 static_cast<char *>(nullptr));
        ::_exit(127);
    }
    m_pid = pid;
    for (int waited = 0; waited < 10000; waited += 20) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            error = "broker '" + m_executable + "' exited at start (see " + logPath + ")";
            return false;
        }
        if (canConnect(m_port) && canConnect(m_tlsPort) && (m_authPort <= 0 || canConnect(m_authPort)) &&
            (m_serverTlsPort <= 0 || canConnect(m_serverTlsPort)))
            return true;
        pause(20);
    }
    stop();
    error = "broker did not accept connections on ports " + std::to_string(m_port) + " and " +
            std::to_string(m_tlsPort);
    return false;
}

bool Broker::restart(std::string &error) {
    std::lock_guard lock(m_mutex);
    if (m_executable.empty()) {
        error = "the broker was never started";
        return false;
    }
    stop();
    return launch(error);
}

void Broker::stop() {
    std::lock_guard lock(m_mutex);
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    for (int waited = 0; waited < 5000; waited += 20) {
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        pause(20);
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

} // namespace sandbox
