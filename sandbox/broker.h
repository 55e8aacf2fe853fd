// The mosquitto broker the sandbox publishes pushes on, started with a generated config.
#pragma once

#include <string>
#include <sys/types.h>

namespace sandbox {

class Broker {
public:
    ~Broker();
    // Starts the broker on 127.0.0.1:`port` (0: a free port) and waits until it accepts
    // connections. Logs go to `<stateDir>/mosquitto.log`.
    bool start(const std::string &executable, int port, const std::string &stateDir, std::string &error);
    void stop();
    int port() const { return m_port; }

private:
    pid_t m_pid = -1;
    int m_port = 0;
};

int freeLoopbackPort();
bool canConnect(int port);

} // namespace sandbox
