// The sandbox back-end: one HTTP server on loopback serving every service under a path prefix
// named after its business name, plus the broker it starts for pushes.
#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

using json = nlohmann::json;

struct Config {
    std::string host = "127.0.0.1";
    int port = 0;          // 0: any free port
    std::uint64_t seed = 42;
    bool broker = true;    // start a mosquitto broker for pushes
    int brokerPort = 0;    // 0: any free port
    int brokerTlsPort = 0; // the TLS listener; 0: any free port
    std::string brokerExecutable = "mosquitto";
    std::string opensslExecutable = "openssl"; // makes the broker's test certificates
    std::string stateDir = "."; // logs, generated host table, settings overlay, state file
    std::string location = "common";
    // An access token valid from the start (user "10001"), for tests that need a signed-in
    // caller without going through the sign-in; empty: none.
    std::string standingAccessToken = "sandbox-access";
    // How long an access token from the sign-in stays valid.
    std::int64_t accessTokenLifetimeSeconds = 7200;
};

// Reads a JSON config file over the defaults; false with a reason when it is unusable.
bool loadConfig(const std::string &path, Config &config, std::string &error);

struct Context {
    Config config;
    httplib::Server server;
    int httpPort = 0;
    int mqttPort = 0;
    int mqttTlsPort = 0;

    std::string baseUrl() const;
    // Base URL of one service: the sandbox itself with the business name as path prefix.
    std::string serviceUrl(std::string_view business) const;
};

// Route modules register themselves here; each installs its endpoints on the server.
using RouteInstaller = void (*)(Context &);
struct RouteModule {
    const char *name;
    RouteInstaller install;
};
std::vector<RouteModule> &routeModules();
struct RegisterRoutes {
    RegisterRoutes(const char *name, RouteInstaller install) { routeModules().push_back({name, install}); }
};

// Every business name the terminal's host table knows, as the configuration carries them.
const std::vector<std::string> &businessNames();

// Registers `handler` for `path` at the root and under every service prefix.
void handleEverywhere(Context &ctx, const std::string &method, const std::string &path,
                      httplib::Server::Handler handler);

void sendJson(httplib::Response &res, const json &body, int status = 200);
// The JSON text of `doc`. Texts taken from a request (path, query, headers) may hold bytes
// that are not UTF-8; they are written as U+FFFD instead of failing the answer.
std::string dumpJson(const json &doc, int indent = -1);
std::int64_t nowMs();

// ---- access tokens -------------------------------------------------------------------------
// The services that need a signed-in caller accept only access tokens the sandbox issued
// (the sign-in, or the standing token of the config) that have neither expired nor been
// revoked. Tests expire and revoke tokens through "/_sandbox/tokens/...".
struct TokenCheck {
    enum State { valid, missing, unknown, expired, revoked };
    State state = missing;
    std::string userId; // the token's user when valid
    bool ok() const { return state == valid; }
    // Why the token is refused: "access token required", "unknown access token", ...
    std::string reason() const;
};
std::string issueAccessToken(const std::string &userId, std::int64_t lifetimeMs);
// A token that never expires by itself (it may still be expired or revoked by a test).
void addStandingAccessToken(const std::string &token, const std::string &userId);
// Checks the "Authorization: Bearer <token>" header.
TokenCheck checkAccessToken(const httplib::Request &req);
// False for a token the sandbox never issued.
bool expireAccessToken(const std::string &token);
bool revokeAccessToken(const std::string &token);

// ---- the omnibus trading envelope ----------------------------------------------------------
// The omnibus, paper, baas and institution services answer {"status": "ok", "data": X}, refuse
// with {"status": "error", "code", "msg"} (HTTP 200), and answer a missing or refused access
// token with HTTP 401 ({"status": "unauthorized" | "invalid_token", "code": 401, "msg"}).
void sendOmnibusOk(httplib::Response &res, const json &data);
void sendOmnibusRefused(httplib::Response &res, int code, const std::string &message);
// The access token; for requests that change orders also the "TradeToken" header (refused with
// 4010). False when the request was answered.
bool omnibusAuthorized(const httplib::Request &req, httplib::Response &res, bool changesOrders);

// ---- the default envelope -------------------------------------------------------------------
// {"is_succ": true, "data": X}; refusals {"is_succ": false, "data": {"error_code", "error":
// "bad_request", "error_message"}}; a missing or refused access token answers HTTP 401 with
// "unauthorized" or "invalid_token". False when the request was answered.
void sendDefaultOk(httplib::Response &res, const json &data);
void sendDefaultRefused(httplib::Response &res, int code, const std::string &message);
bool defaultAuthorized(const httplib::Request &req, httplib::Response &res);

// The configuration document served by "/tenant/config" and the built-in host table the
// terminal is started with.
json configItems(const Context &ctx);

// Runs before routing on every request: the fault switches ("_sandbox_delay", "_sandbox_status",
// "_sandbox_drop") and the dead host "/dead/..." (404 with "X-Sandbox-Dead-Host"). Handled
// when it has answered.
httplib::Server::HandlerResponse preRoute(const httplib::Request &req, httplib::Response &res);

// The gateway's signature check of the signed services ("oauthlist", "ipip"): timestamp
// window, nonce replay and the HMAC over the raw request target and body; "_sandbox_badsig"
// forces a failure. False when it has answered with the bad-signature envelope. Handlers
// installed by handleEverywhere() run it first (the body is read by then).
bool gatewayAllows(const httplib::Request &req, httplib::Response &res);
json hostTable(const Context &ctx);

// ---- the stock service (services/stock_service.cpp) ---------------------------------------
// Counts one request that reached the server with `path` (before routing).
void countRequestPath(const std::string &path);
// The detail of one of the sandbox's bonds or bond yields; null for any other symbol.
json bondDetail(const std::string &symbol);
// The quote envelope of a US ETF's depth, as HTTP and the push gateway answer it; null when the
// symbol is no US ETF.
json etfDepthAnswer(const std::string &symbol);

// ---- the upgrade service (services/upgrades.cpp) ------------------------------------------
// The PEM public key of the pair the sandbox signs its installer packages with (made at start,
// never written to disk); empty when the pair could not be made.
std::string upgradePublicKeyPem();

// ---- hot patches (services/hotpatch.cpp) ---------------------------------------------------
// The PEM public key the script patches are signed with (made at start, never written to disk).
std::string hotPatchPublicKeyPem();
// The package address of a hot-check scenario that names a script patch ("patchSigned", ...);
// empty for any other scenario.
std::string hotPatchPackageUrl(const Context &ctx, const std::string &scenario);

} // namespace sandbox
