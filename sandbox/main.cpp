// quarntrade-sandbox [--config file] [--port N] [--seed N] [--state-dir dir] [--location key]
//                    [--no-broker] [--broker-port N]
//
// Starts the local back-end, writes into the state directory the host table and settings
// overlay that point the terminal at it, then the state file "sandbox-state.json" (last, so
// its presence means ready), and serves until SIGINT or SIGTERM.
#include "broker.h"
#include "push.h"
#include "sandbox.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using sandbox::json;

thread_local std::int64_t t_requestStart = 0;

// Written whole under a temporary name, then renamed; readable by the owner only (the state
// file and the settings overlay carry the broker's and the client certificate's passwords).
bool writeJsonFile(const std::string &path, const json &doc) {
    const std::string tmp = path + ".tmp";
    ::unlink(tmp.c_str());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string text = sandbox::dumpJson(doc, 2) + '\n';
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    const bool ok = written == text.size() && ::fchmod(fd, 0600) == 0;
    if (::close(fd) != 0 || !ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

// Creates `path` (0600) unless it exists, so a stream appending to it never makes it wider.
void createPrivateFile(const std::string &path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

int usage(const char *message) {
    std::fprintf(stderr, "quarntrade-sandbox: %s\n", message);
    std::fprintf(stderr, "usage: quarntrade-sandbox [--config file] [--port N] [--seed N] [--state-dir dir]"
                         " [--location key] [--no-broker] [--broker-port N]\n");
    return 2;
}

bool parseInt(const char *text, long long &out) {
    char *end = nullptr;
    errno = 0;
    out = std::strtoll(text, &end, 10);
    return errno == 0 && end && *end == '\0' && end != text;
}

} // namespace

int main(int argc, char **argv) {
    sandbox::Context ctx;
    sandbox::Config &config = ctx.config;

    // The config file first, so command-line options override it.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--config") == 0) {
            std::string error;
            if (!sandbox::loadConfig(argv[i + 1], config, error)) return usage(error.c_str());
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        long long n = 0;
        if (arg == "--config" && hasValue) {
            ++i;
        } else if (arg == "--port" && hasValue && parseInt(argv[i + 1], n) && n >= 0 && n < 65536) {
            config.port = static_cast<int>(n);
            ++i;
        } else if (arg == "--broker-port" && hasValue && parseInt(argv[i + 1], n) && n >= 0 && n < 65536) {
            config.brokerPort = static_cast<int>(n);
            ++i;
        } else if (arg == "--seed" && hasValue && parseInt(argv[i + 1], n) && n >= 0) {
            config.seed = static_cast<std::uint64_t>(n);
            ++i;
        } else if (arg == "--state-dir" && hasValue) {
            config.stateDir = argv[++i];
        } else if (arg == "--location" && hasValue) {
            config.location = argv[++i];
        } else if (arg == "--no-broker") {
            config.broker = false;
        } else {
            return usage(("bad argument: " + arg).c_str());
        }
    }

    // The state directory holds passwords and keys: a folder made here is private (0700); one
    // that already exists keeps its mode, with a warning when others may look into it.
    std::error_code ec;
    const bool existed = std::filesystem::exists(config.stateDir, ec);
    std::filesystem::create_directories(config.stateDir, ec);
    if (ec) return usage(("cannot create state directory " + config.stateDir).c_str());
    config.stateDir = std::filesystem::absolute(config.stateDir).string();
    if (!existed) {
        ::chmod(config.stateDir.c_str(), 0700);
    } else if (struct stat st{}; ::stat(config.stateDir.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
        std::fprintf(stderr, "quarntrade-sandbox: warning: the state directory %s is open to other users\n",
                     config.stateDir.c_str());
    }
    // Everything the sandbox and its commands write there is the owner's alone.
    ::umask(077);

    // Signals are taken by one waiting thread; every other thread keeps them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // One JSON line per request.
    std::mutex logMutex;
    createPrivateFile(config.stateDir + "/sandbox-requests.log");
    std::ofstream requestLog(config.stateDir + "/sandbox-requests.log", std::ios::app);
    ctx.server.set_pre_routing_handler([](const httplib::Request &req, httplib::Response &res) {
        t_requestStart = sandbox::nowMs();
        // Fault switches, the dead host and the gateway's signature check.
        return sandbox::preRoute(req, res);
    });
    ctx.server.set_logger([&](const httplib::Request &req, const httplib::Response &res) {
        json line = {{"ts", sandbox::nowMs()}, {"method", req.method}, {"path", req.path},
                     {"status", res.status}, {"ms", sandbox::nowMs() - t_requestStart},
                     {"bytesIn", req.body.size()}, {"bytesOut", res.body.size()}};
        if (!req.params.empty()) {
            json query = json::object();
            for (const auto &[k, v] : req.params) query[k] = v;
            line["query"] = query;
        }
        std::lock_guard lock(logMutex);
        requestLog << sandbox::dumpJson(line) << '\n';
        requestLog.flush();
    });
    // The terminal treats 404 as a dead host, so a path without an endpoint answers 501.
    ctx.server.set_error_handler([](const httplib::Request &req, httplib::Response &res) {
        if (res.status == 404 && !res.has_header("X-Sandbox-Dead-Host")) {
            sandbox::sendJson(res,
                              {{"is_succ", false},
                               {"data",
                                {{"error_code", 501},
                                 {"error", "not_implemented"},
                                 {"error_message", "the sandbox has no endpoint " + req.method + " " + req.path}}}},
                              501);
        }
    });

    for (const sandbox::RouteModule &module : sandbox::routeModules()) module.install(ctx);

    if (config.port == 0) {
        ctx.httpPort = ctx.server.bind_to_any_port(config.host);
    } else if (ctx.server.bind_to_port(config.host, config.port)) {
        ctx.httpPort = config.port;
    }
    if (ctx.httpPort <= 0) {
        std::fprintf(stderr, "quarntrade-sandbox: cannot listen on %s:%d\n", config.host.c_str(), config.port);
        return 1;
    }

    sandbox::Broker broker;
    if (config.broker) {
        std::string error;
        if (!broker.start(config.brokerExecutable, config.brokerPort, config.stateDir, error, config.brokerTlsPort,
                          config.opensslExecutable)) {
            std::fprintf(stderr, "quarntrade-sandbox: %s\n", error.c_str());
            return 1;
        }
        ctx.mqttPort = broker.port();
        ctx.mqttTlsPort = broker.tlsPort();
        // The gateway responder and the push publisher, on the broker's plain listener.
        if (!sandbox::push::start(ctx, broker.logPath(), error)) {
            std::fprintf(stderr, "quarntrade-sandbox: %s\n", error.c_str());
            return 1;
        }
        // Tests restart the broker to see clients reconnect. The broker is tied to the thread
        // that starts it (it gets SIGTERM when that thread ends); the server's worker threads
        // live until the server stops.
        ctx.server.Post("/_sandbox/broker/restart", [&broker](const httplib::Request &, httplib::Response &res) {
            std::string error;
            if (broker.restart(error))
                sandbox::sendJson(res, {{"ok", true}, {"mqttPort", broker.port()}, {"mqttTlsPort", broker.tlsPort()}});
            else
                sandbox::sendJson(res, {{"ok", false}, {"error", error}}, 500);
        });
    }

    const std::string hostsFile = config.stateDir + "/config_hosts.json";
    const std::string settingsFile = config.stateDir + "/settings.json";
    json settings = {{"network.hostTableFile", hostsFile},
                     {"network.configHostPrimary", ctx.baseUrl()},
                     {"network.configHostBackup", ctx.baseUrl()},
                     {"push.brokerHost", config.host},
                     {"push.brokerPort", ctx.mqttPort},
                     {"updates.packagePublicKey", sandbox::upgradePublicKeyPem()},
                     {"hotfix.scriptPublicKey", sandbox::hotPatchPublicKeyPem()}};
    json state = {{"pid", ::getpid()},          {"httpPort", ctx.httpPort}, {"mqttPort", ctx.mqttPort},
                  {"baseUrl", ctx.baseUrl()},   {"seed", config.seed},      {"hostsFile", hostsFile},
                  {"settingsFile", settingsFile}, {"stateDir", config.stateDir}};
    if (config.broker) {
        // The TLS listener wants a client certificate made by the broker's test CA.
        settings["push.brokerTlsPort"] = ctx.mqttTlsPort;
        settings["push.caFile"] = broker.caFile();
        settings["push.certificateDirectory"] = broker.certificateDirectory();
        settings["push.clientCertificatePassword"] = broker.clientCertificatePassword();
        // The terminal's three push clients: the crypto one presents the client certificate.
        const std::string serverTls = "ssl://" + config.host + ":" + std::to_string(broker.serverTlsPort());
        settings["push.brokerAddress.gateway"] = serverTls;
        settings["push.brokerAddress.push"] = serverTls;
        settings["push.brokerAddress.cryptoPush"] = "ssl://" + config.host + ":" + std::to_string(ctx.mqttTlsPort);
        state["mqttServerTlsPort"] = broker.serverTlsPort();
        state["mqttTlsPort"] = ctx.mqttTlsPort;
        state["caFile"] = broker.caFile();
        state["certificateDirectory"] = broker.certificateDirectory();
        state["clientCertificateFile"] = broker.clientCertificateFile();
        state["clientCertificatePassword"] = broker.clientCertificatePassword();
        // A listener that refuses every user but one, for clients' handling of refused CONNACKs.
        state["mqttAuthPort"] = broker.authPort();
        state["mqttAuthUser"] = broker.authUser();
        state["mqttAuthPassword"] = broker.authPassword();
        state["brokerPid"] = broker.pid();
    }
    if (!writeJsonFile(hostsFile, sandbox::hostTable(ctx)) || !writeJsonFile(settingsFile, settings) ||
        !writeJsonFile(config.stateDir + "/sandbox-state.json", state)) {
        std::fprintf(stderr, "quarntrade-sandbox: cannot write into %s\n", config.stateDir.c_str());
        return 1;
    }

    std::thread listener([&] { ctx.server.listen_after_bind(); });
    std::printf("quarntrade-sandbox listening on %s (broker port %d, seed %llu)\n", ctx.baseUrl().c_str(),
                ctx.mqttPort, static_cast<unsigned long long>(config.seed));
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    ctx.server.stop();
    listener.join();
    sandbox::push::stop();
    broker.stop();
    std::printf("quarntrade-sandbox stopped (signal %d)\n", signal);
    return 0;
}
