#include "broker.h"

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace sandbox {
namespace {

void pause(int ms) {
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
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

Broker::~Broker() { stop(); }

bool Broker::start(const std::string &executable, int port, const std::string &stateDir, std::string &error) {
    m_port = port > 0 ? port : freeLoopbackPort();
    if (m_port <= 0) {
        error = "no free loopback port for the broker";
        return false;
    }
    const std::string confPath = stateDir + "/mosquitto.conf";
    {
        std::ofstream conf(confPath, std::ios::trunc);
        conf << "listener " << m_port << " 127.0.0.1\n"
             << "allow_anonymous true\n"
             << "persistence false\n"
             << "log_dest stderr\n"
             << "log_type error\nlog_type warning\nlog_type notice\nlog_type information\n";
        if (!conf) {
            error = "cannot write " + confPath;
            return false;
        }
    }
    const std::string logPath = stateDir + "/mosquitto.log";
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = "fork failed";
        return false;
    }
    if (pid == 0) {
        // The broker must not outlive the sandbox, even when the sandbox is killed.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) {
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
            ::close(log);
        }
        ::execlp(executable.c_str(), executable.c_str(), "-c", confPath.c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    m_pid = pid;
    for (int waited = 0; waited < 10000; waited += 20) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            error = "broker '" + executable + "' exited at start (see " + logPath + ")";
            return false;
        }
        if (canConnect(m_port)) return true;
        pause(20);
    }
    stop();
    error = "broker did not accept connections on port " + std::to_string(m_port);
    return false;
}

void Broker::stop() {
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
