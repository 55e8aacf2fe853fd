// The gateway in front of the services: signature checks of the signed services, fault
// switches every request may carry, the dead host of the failover tests, an echo endpoint
// and the answer envelopes of every service family.
//
// Fault switches (query items, checked before routing, on every path):
//   _sandbox_delay=<ms>    answer only after that many milliseconds (at most 30 s)
//   _sandbox_status=<5xx>  answer that status with a plain JSON body
//   _sandbox_drop=1        promise a body, then close the connection without sending it
//   _sandbox_badsig=1      answer the signed services' bad-signature envelope
// The signature check runs once the body is read, in the handlers that handleEverywhere()
// installs (gatewayAllows()).
#include "sandbox.h"

#include "platform/utf8.h"

#include <mbedtls/base64.h>
#include <mbedtls/md.h>
#include <mbedtls/md5.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

namespace sandbox {
namespace {

// The gateway's credentials: key id -> secret (the terminal's production and test pairs).
const std::map<std::string, std::string> &gatewayKeys() {
    static const std::map<std::string, std::string> keys = {{"QUARN_TRADE_DESKTOP", "k3Rq9ZtW2mXa7LpD"},
                                                            {"QX_TESTS", "t3st9ab"}};
    return keys;
}

constexpr std::int64_t kTimestampWindowMs = 5 * 60 * 1000;

bool startsWith(const std::string &text, const std::string &prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}


std::string keyOfPair(const std::string &pair) {
    const auto equals = pair.find('=');
    return equals == std::string::npos ? pair : pair.substr(0, equals);
}

std::string sortedPairs(const std::string &text) {
    if (text.empty()) return {};
    std::vector<std::string> pairs;
    std::size_t start = 0;
    while (true) {
        const auto amp = text.find('&', start);
        pairs.push_back(text.substr(start, amp == std::string::npos ? std::string::npos : amp - start));
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const std::string &a, const std::string &b) { return keyOfPair(a) < keyOfPair(b); });
    std::string joined;
    for (std::size_t i = 0; i < pairs.size(); ++i) joined += (i ? "&" : "") + pairs[i];
    return joined;
}

std::string md5Hex(const std::string &data) {
    unsigned char digest[16];
    mbedtls_md5_ret(reinterpret_cast<const unsigned char *>(data.data()), data.size(), digest);
    static const char *hex = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : digest) {
        text += hex[byte >> 4];
        text += hex[byte & 0xF];
    }
    return text;
}

std::string hmacBase64(const std::string &secret, const std::string &text) {
    unsigned char mac[32];
    mbedtls_md_hmac(mbedtls_md_info_from_type(MBEDTLS_MD_SHA256), reinterpret_cast<const unsigned char *>(secret.data()),
                    secret.size(), reinterpret_cast<const unsigned char *>(text.data()), text.size(), mac);
    unsigned char out[64];
    std::size_t written = 0;
    mbedtls_base64_encode(out, sizeof out, &written, mac, sizeof mac);
    return std::string(reinterpret_cast<const char *>(out), written);
}

std::string bodyDigest(const httplib::Request &req) {
    if (req.body.empty() || !qx::isStrictUtf8(req.body)) return {};
    const std::string type = req.get_header_value("Content-Type");
    if (type.find("application/json") != std::string::npos) return md5Hex(req.body);
    if (type.find("application/x-www-form-urlencoded") != std::string::npos) return sortedPairs(req.body);
    return {};
}

// Nonces seen inside the timestamp window.
std::mutex g_nonceMutex;
std::map<std::string, std::int64_t> g_nonces;

bool nonceIsFresh(const std::string &nonce, std::int64_t now) {
    std::lock_guard lock(g_nonceMutex);
    for (auto it = g_nonces.begin(); it != g_nonces.end();) {
        if (now - it->second > 2 * kTimestampWindowMs)
            it = g_nonces.erase(it);
        else
            ++it;
    }
    return g_nonces.emplace(nonce, now).second;
}

void signatureFailure(httplib::Response &res, int code, const std::string &message) {
    sendJson(res, {{"is_succ", false},
                   {"data", {{"error_code", code}, {"error", "invalid_signature"}, {"error_message", message}}}});
}

// The services whose requests the gateway signs.
bool isSignedService(const std::string &path) {
    return startsWith(path, "/oauthlist/") || startsWith(path, "/ipip/");
}

// Checks the gateway signature; answers and returns false when it is not good.
bool verifySignature(const httplib::Request &req, httplib::Response &res) {
    const std::string key = req.get_header_value("x-ca-key");
    const std::string nonce = req.get_header_value("x-ca-nonce");
    const std::string timestamp = req.get_header_value("x-ca-timestamp");
    const std::string signature = req.get_header_value("x-ca-signature");
    if (key.empty() || nonce.empty() || timestamp.empty() || signature.empty()) {
        signatureFailure(res, 40100, "missing signature headers");
        return false;
    }
    const auto secret = gatewayKeys().find(key);
    if (secret == gatewayKeys().end()) {
        signatureFailure(res, 40100, "unknown key " + key);
        return false;
    }
    char *end = nullptr;
    const long long stamp = std::strtoll(timestamp.c_str(), &end, 10);
    const std::int64_t now = nowMs();
    if (!end || *end != '\0' || std::llabs(now - stamp) > kTimestampWindowMs) {
        signatureFailure(res, 40102, "timestamp outside the window");
        return false;
    }
    const std::string &target = req.target;
    const auto question = target.find('?');
    const std::string path = target.substr(0, question);
    const std::string query = question == std::string::npos ? std::string() : target.substr(question + 1);
    const std::string text = req.method + "\n" + path + "\n" + sortedPairs(query) + "\n" + bodyDigest(req) + "\n" +
                             "x-ca-key:" + key + "\nx-ca-nonce:" + nonce + "\nx-ca-timestamp:" + timestamp;
    if (hmacBase64(secret->second, text) != signature) {
        if (std::getenv("QX_SANDBOX_DEBUG_SIGNATURE")) std::fprintf(stderr, "signed text:\n%s\n--\n", text.c_str());
        signatureFailure(res, 40101, "signature mismatch");
        return false;
    }
    if (!nonceIsFresh(nonce, now)) {
        signatureFailure(res, 40103, "nonce replayed");
        return false;
    }
    return true;
}

void dropConnection(httplib::Response &res) {
    // A promised body that never comes: the client sees the connection close mid-answer.
    res.status = 200;
    res.set_content_provider(
        1024, "application/json", [](std::size_t, std::size_t, httplib::DataSink &) { return false; });
}

json envelope(const std::string &kind, bool ok, const std::string &error, int &status) {
    status = 200;
    const json payload = {{"value", "ok"}, {"kind", kind}};
    if (kind == "quote" || kind == "crypto") {
        if (ok) return {{"ret", 0}, {"items", json::array({payload})}, {"item", payload}, {"data", payload}};
        return {{"ret", 1002}, {"error", error.empty() ? "bad_request" : error}, {"error_description", "quote failure"}};
    }
    if (kind == "discovery") {
        if (ok) return {{"code", 200}, {"data", payload}};
        return {{"code", 1003}, {"message", "discovery failure"}};
    }
    if (kind == "watchlist") {
        if (ok) return {{"ret", 0}, {"data", payload}};
        return {{"ret", 1004}, {"msg", "watchlist failure"}, {"msgCn", "自选失败"}};
    }
    if (kind == "omnibus") {
        if (ok) return {{"status", "ok"}, {"data", payload}};
        return {{"status", "error"}, {"code", 4001}, {"msg", "omnibus failure"}};
    }
    if (kind == "omnibus-code") return {{"code", 200}, {"data", payload}};
    if (kind == "apilist") {
        if (ok) return {{"ret", 0}, {"items", json::array({payload})}};
        return {{"ret", 2001}, {"msg", "trade failure"}, {"msgCn", "交易失败"}};
    }
    if (kind == "futures") {
        if (ok) return {{"data", payload}};
        status = 400;
        return {{"code", 3001}, {"message", "futures_failure"}, {"description", "futures failure"}};
    }
    if (kind == "eps" || kind == "push2") {
        if (ok) return {{"ret", 0}, {"data", payload}};
        return {{"ret", 403}, {"error", "forbidden"}, {"msg", "eps failure"}};
    }
    if (kind == "message") {
        if (ok) return {{"data", payload}};
        status = 400;
        return {{"error", "bad_request"}, {"error_description", "message failure"}};
    }
    if (kind == "community") {
        if (ok) return {{"data", payload}};
        status = 400;
        return {{"status", "BAD_REQUEST"}, {"message", "community failure"}, {"code", 5002}};
    }
    if (kind == "payment") {
        if (ok) return {{"code", 200}, {"data", payload}};
        return {{"code", "5001"}, {"message", "payment failure"}};
    }
    if (kind == "fa") {
        if (ok) return {{"status", "ok"}, {"data", payload}};
        return {{"status", "fail"}, {"msg", "fa failure"}};
    }
    if (kind == "theme" || kind == "web") {
        if (ok) return {{"is_succ", true}, {"data", payload}};
        return {{"is_succ", false}, {"error_msg", "theme failure"}};
    }
    // The default envelope.
    if (ok) return {{"is_succ", true}, {"data", payload}};
    return {{"is_succ", false},
            {"data", {{"error_code", 1001}, {"error", error.empty() ? "bad" : error}, {"error_message", "failure"}}}};
}

// Echoes carry what the client sent; bytes that are not UTF-8 (in a query or a header) are
// written as replacement characters instead of failing the answer.
void sendEcho(httplib::Response &res, const json &body) {
    res.status = 200;
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json;charset=UTF-8");
}

void installGateway(Context &ctx) {
    // Small answers go out at once: without it, header and body writes wait on delayed ACKs.
    ctx.server.set_tcp_nodelay(true);
    handleEverywhere(ctx, "GET", "/_echo", [](const httplib::Request &req, httplib::Response &res) {
        json query = json::object();
        for (const auto &[k, v] : req.params) query[k] = v;
        sendEcho(res, {{"is_succ", true},
                       {"data",
                        {{"method", req.method},
                         {"target", req.target},
                         {"query", query},
                         {"contentType", req.get_header_value("Content-Type")},
                         {"userAgent", req.get_header_value("User-Agent")},
                         {"authorization", req.has_header("Authorization")}}}});
    });
    // The body comes back as text when it is UTF-8; other bytes come back as hexadecimal digits
    // under "bodyHex" (never a failed answer).
    handleEverywhere(ctx, "POST", "/_echo", [](const httplib::Request &req, httplib::Response &res) {
        json data = {{"method", req.method},
                     {"target", req.target},
                     {"contentType", req.get_header_value("Content-Type")},
                     {"bodyIsUtf8", qx::isStrictUtf8(req.body)}};
        if (qx::isStrictUtf8(req.body)) {
            data["body"] = req.body;
        } else {
            static const char *hex = "0123456789abcdef";
            std::string digits;
            for (unsigned char byte : req.body) {
                digits += hex[byte >> 4];
                digits += hex[byte & 0xF];
            }
            data["bodyHex"] = digits;
        }
        sendEcho(res, {{"is_succ", true}, {"data", data}});
    });
    // A file whose proposed name tries to leave the download folder.
    handleEverywhere(ctx, "GET", "/_download", [](const httplib::Request &req, httplib::Response &res) {
        const std::string name = req.has_param("name") ? req.get_param_value("name") : "../../report.csv";
        res.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
        res.set_content("symbol,price\nAAPL,1\n", "text/csv");
    });
    handleEverywhere(ctx, "GET", "/_envelope", [](const httplib::Request &req, httplib::Response &res) {
        int status = 200;
        const json body = envelope(req.get_param_value("kind"), req.get_param_value("ok") != "0",
                                   req.get_param_value("error"), status);
        sendJson(res, body, status);
    });
}

const RegisterRoutes registeredGateway("gateway", installGateway);

} // namespace

httplib::Server::HandlerResponse preRoute(const httplib::Request &req, httplib::Response &res) {
    countRequestPath(req.path);
    // The dead host of the failover tests: every path under it is not found.
    if (startsWith(req.path, "/dead/")) {
        res.set_header("X-Sandbox-Dead-Host", "1");
        sendJson(res, {{"error", "dead host"}}, 404);
        return httplib::Server::HandlerResponse::Handled;
    }
    if (req.has_param("_sandbox_delay")) {
        const long long ms = std::clamp(std::atoll(req.get_param_value("_sandbox_delay").c_str()), 0LL, 30000LL);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    if (req.has_param("_sandbox_drop")) {
        dropConnection(res);
        return httplib::Server::HandlerResponse::Handled;
    }
    if (req.has_param("_sandbox_status")) {
        const int status = std::atoi(req.get_param_value("_sandbox_status").c_str());
        if (status >= 500 && status <= 599) {
            sendJson(res, {{"error", "server_error"}, {"status", status}}, status);
            return httplib::Server::HandlerResponse::Handled;
        }
    }
    return httplib::Server::HandlerResponse::Unhandled;
}

bool gatewayAllows(const httplib::Request &req, httplib::Response &res) {
    if (!isSignedService(req.path)) return true;
    if (req.has_param("_sandbox_badsig")) {
        signatureFailure(res, 40101, "signature mismatch");
        return false;
    }
    return verifySignature(req, res);
}

} // namespace sandbox
