#include "sandbox.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <regex>

namespace sandbox {

bool loadConfig(const std::string &path, Config &config, std::string &error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read config file " + path;
        return false;
    }
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "config file " + path + " is not a JSON object";
        return false;
    }
    try {
        config.host = doc.value("host", config.host);
        config.port = doc.value("port", config.port);
        config.seed = doc.value("seed", config.seed);
        config.stateDir = doc.value("stateDir", config.stateDir);
        config.location = doc.value("location", config.location);
        if (doc.contains("tokens")) {
            const json &t = doc["tokens"];
            config.standingAccessToken = t.value("standing", config.standingAccessToken);
            config.accessTokenLifetimeSeconds = t.value("lifetimeSeconds", config.accessTokenLifetimeSeconds);
        }
        if (doc.contains("broker")) {
            const json &b = doc["broker"];
            config.broker = b.value("enabled", config.broker);
            config.brokerPort = b.value("port", config.brokerPort);
            config.brokerExecutable = b.value("executable", config.brokerExecutable);
            config.brokerTlsPort = b.value("tlsPort", config.brokerTlsPort);
            config.opensslExecutable = b.value("openssl", config.opensslExecutable);
        }
    } catch (const json::exception &e) {
        error = "config file " + path + ": " + e.what();
        return false;
    }
    return true;
}

std::string Context::baseUrl() const { return "http://" + config.host + ":" + std::to_string(httpPort); }

std::string Context::serviceUrl(std::string_view business) const {
    return baseUrl() + "/" + std::string(business);
}

std::vector<RouteModule> &routeModules() {
    static std::vector<RouteModule> modules;
    return modules;
}

const std::vector<std::string> &businessNames() {
    static const std::vector<std::string> names = {
        "oauthlist", "oauth-global", "portal", "portal-activity", "portal-general", "hqlist",
        "watchlist", "apilist", "optionlist", "future-contract", "future-quote", "virtual-trade",
        "trade", "baas-trade", "community-gateway", "tesseract", "upgrade", "exceptionLog",
        "push", "quote-live-gateway", "crypto-push", "sensors", "depth", "guardian",
        "config_analytics", "customer", "customerSupport", "wechat", "weibo", "facebook",
        "instAccountCenter", "push2", "eps", "iap", "theme", "news", "bi-stream", "securities",
        "crypto-web", "hq-perm", "gcs-chat", "bff-mobile", "option-depth", "campaign", "ipip",
        "web-community-list", "logan", "mntReport", "account", "customerVirtual", "fa",
        "account-management", "grey-quote"};
    return names;
}

void handleEverywhere(Context &ctx, const std::string &method, const std::string &path,
                      httplib::Server::Handler handler) {
    // Business names hold letters, digits, '-' and '_' only; no escaping is needed.
    std::string pattern = "(?:/(?:";
    bool first = true;
    for (const std::string &name : businessNames()) {
        pattern += (first ? "" : "|") + name;
        first = false;
    }
    pattern += "))?" + path;
    handler = [inner = std::move(handler)](const httplib::Request &req, httplib::Response &res) {
        if (gatewayAllows(req, res)) inner(req, res);
    };
    if (method == "GET") ctx.server.Get(pattern, handler);
    else if (method == "POST") ctx.server.Post(pattern, handler);
    else if (method == "PUT") ctx.server.Put(pattern, handler);
    else if (method == "DELETE") ctx.server.Delete(pattern, handler);
}

void sendJson(httplib::Response &res, const json &body, int status) {
    res.status = status;
    res.set_content(dumpJson(body), "application/json;charset=UTF-8");
}

std::string dumpJson(const json &doc, int indent) {
    return doc.dump(indent, ' ', false, json::error_handler_t::replace);
}

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

namespace {

struct IssuedToken {
    std::string userId;
    std::int64_t expiresAtMs = 0; // 0: never
    bool revoked = false;
};

std::mutex g_tokenMutex;
std::map<std::string, IssuedToken> g_tokens;

std::string randomTokenPart() {
    static std::mutex mutex;
    static std::mt19937_64 generator{std::random_device{}()};
    std::lock_guard lock(mutex);
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) out += digits[generator() & 0xf];
    return out;
}

} // namespace

std::string TokenCheck::reason() const {
    switch (state) {
    case valid: return "valid";
    case missing: return "access token required";
    case unknown: return "unknown access token";
    case expired: return "access token expired";
    case revoked: return "access token revoked";
    }
    return {};
}

std::string issueAccessToken(const std::string &userId, std::int64_t lifetimeMs) {
    const std::string token = "sbx-access-" + userId + "-" + randomTokenPart();
    std::lock_guard lock(g_tokenMutex);
    g_tokens[token] = IssuedToken{userId, nowMs() + std::max<std::int64_t>(lifetimeMs, 1), false};
    return token;
}

void addStandingAccessToken(const std::string &token, const std::string &userId) {
    if (token.empty()) return;
    std::lock_guard lock(g_tokenMutex);
    g_tokens[token] = IssuedToken{userId, 0, false};
}

TokenCheck checkAccessToken(const httplib::Request &req) {
    const std::string authorization = req.get_header_value("Authorization");
    if (authorization.rfind("Bearer ", 0) != 0 || authorization.size() <= 7) return {TokenCheck::missing, {}};
    std::lock_guard lock(g_tokenMutex);
    const auto found = g_tokens.find(authorization.substr(7));
    if (found == g_tokens.end()) return {TokenCheck::unknown, {}};
    if (found->second.revoked) return {TokenCheck::revoked, {}};
    if (found->second.expiresAtMs != 0 && nowMs() >= found->second.expiresAtMs) return {TokenCheck::expired, {}};
    return {TokenCheck::valid, found->second.userId};
}

void sendOmnibusOk(httplib::Response &res, const json &data) {
    sendJson(res, {{"status", "ok"}, {"data", data}});
}

void sendOmnibusRefused(httplib::Response &res, int code, const std::string &message) {
    sendJson(res, {{"status", "error"}, {"code", code}, {"msg", message}});
}

bool omnibusAuthorized(const httplib::Request &req, httplib::Response &res, bool changesOrders) {
    const TokenCheck token = checkAccessToken(req);
    if (!token.ok()) {
        const char *status = token.state == TokenCheck::missing ? "unauthorized" : "invalid_token";
        sendJson(res, {{"status", status}, {"code", 401}, {"msg", token.reason()}}, 401);
        return false;
    }
    if (changesOrders && req.get_header_value("TradeToken").empty()) {
        sendOmnibusRefused(res, 4010, "trade token required");
        return false;
    }
    return true;
}

void sendDefaultOk(httplib::Response &res, const json &data) {
    sendJson(res, {{"is_succ", true}, {"data", data}});
}

void sendDefaultRefused(httplib::Response &res, int code, const std::string &message) {
    sendJson(res, {{"is_succ", false},
                   {"data", {{"error_code", code}, {"error", "bad_request"}, {"error_message", message}}}});
}

bool defaultAuthorized(const httplib::Request &req, httplib::Response &res) {
    const TokenCheck token = checkAccessToken(req);
    if (token.ok()) return true;
    const char *error = token.state == TokenCheck::missing ? "unauthorized" : "invalid_token";
    sendJson(res,
             {{"is_succ", false},
              {"data", {{"error_code", 401}, {"error", error}, {"error_message", token.reason()}}}},
             401);
    return false;
}

bool expireAccessToken(const std::string &token) {
    std::lock_guard lock(g_tokenMutex);
    const auto found = g_tokens.find(token);
    if (found == g_tokens.end()) return false;
    found->second.expiresAtMs = nowMs();
    return true;
}

bool revokeAccessToken(const std::string &token) {
    std::lock_guard lock(g_tokenMutex);
    const auto found = g_tokens.find(token);
    if (found == g_tokens.end()) return false;
    found->second.revoked = true;
    return true;
}

json configItems(const Context &ctx) {
    json items = json::array();
    for (const std::string &name : businessNames()) {
        json hosts = json::array({ctx.serviceUrl(name)});
        // One service starts on a dead host (it answers 404), so clients must fail over.
        if (name == "gcs-chat") hosts = json::array({ctx.baseUrl() + "/dead/" + name, ctx.serviceUrl(name)});
        json entry = {{"businessName", name}, {"dimension", "location"},
                      {"domainConfigs", {{"COMMON", hosts}}}};
        if (name == "oauth-global") entry["domainConfigs"]["GLOBAL"] = hosts;
        items.push_back(entry);
    }
    return items;
}

json hostTable(const Context &ctx) {
    json sets = json::array();
    for (const char *environment : {"prod", "prod-uat-qxhk"}) {
        sets.push_back({{"appName", "quarntrade"}, {"environment", environment},
                        {"location", ctx.config.location}, {"items", configItems(ctx)}});
    }
    return {{"serverTime", nowMs()}, {"data", {{"items", sets}}}};
}

} // namespace sandbox
