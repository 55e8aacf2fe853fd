// The analytics server ("/sensors/...") and the monitoring report service ("/mntReport/...").
//
//   POST /sensors/events  {"items": [record, ...]}: answers {"accepted": n}; a body without an
//                         "items" list answers 400 {"error"}. Every accepted record is kept.
//   POST /mntReport/report?format=1&compress=1&encrypt=0&signMethod=0&timestamp&nonce&sign=&permVersion
//                         a gzip octet-stream body of text lines, from a signed-in caller; answers
//                         {"ret": 0}. A missing token answers 401, a wrong query or a body that
//                         is not gzip 400.
//
// Test helpers: GET "/_sandbox/analytics" tells the records received ("events"), the reports
// ("reports": {"query", "lines"}) and the refused requests ("refused"); POST
// "/_sandbox/analytics/reset" forgets them; POST "/_sandbox/analytics/fail" {"fail": bool} makes
// the analytics server answer 503 (nothing is kept then).
#include "sandbox.h"

#include <zlib.h>

#include <atomic>
#include <mutex>
#include <optional>

namespace sandbox {
namespace {

std::mutex g_analyticsMutex;
json g_analyticsEvents = json::array();
json g_analyticsReports = json::array();
long long g_analyticsRefused = 0;
std::atomic<bool> g_analyticsEventsFail{false};

std::optional<std::string> analyticsGunzip(const std::string &body) {
    if (body.empty()) return std::nullopt;
    z_stream stream{};
    if (inflateInit2(&stream, 31) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.data()));
    stream.avail_in = static_cast<uInt>(body.size());
    std::string out;
    char buffer[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

void analyticsRefuse(httplib::Response &res, int status, const std::string &reason) {
    {
        std::lock_guard lock(g_analyticsMutex);
        ++g_analyticsRefused;
    }
    sendJson(res, {{"error", reason}}, status);
}

void installAnalytics(Context &ctx) {
    auto &s = ctx.server;
    s.Post("/sensors/events", [](const httplib::Request &req, httplib::Response &res) {
        if (g_analyticsEventsFail.load()) return analyticsRefuse(res, 503, "analytics server unavailable");
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.value("items", json()).is_array())
            return analyticsRefuse(res, 400, "the body needs an \"items\" list");
        std::lock_guard lock(g_analyticsMutex);
        for (const json &item : body["items"])
            g_analyticsEvents.push_back(item);
        sendJson(res, {{"accepted", body["items"].size()}});
    });
    s.Post("/mntReport/report", [](const httplib::Request &req, httplib::Response &res) {
        const TokenCheck token = checkAccessToken(req);
        if (!token.ok()) return analyticsRefuse(res, 401, token.reason());
        const auto param = [&req](const char *key) { return req.get_param_value(key); };
        for (const char *key :
             {"format", "compress", "encrypt", "signMethod", "timestamp", "nonce", "sign", "permVersion"})
            if (!req.has_param(key))
                return analyticsRefuse(res, 400, std::string("missing query parameter ") + key);
        if (param("format") != "1" || param("compress") != "1" || param("encrypt") != "0" ||
            param("signMethod") != "0" || !param("sign").empty())
            return analyticsRefuse(res, 400, "unexpected report format");
        if (req.get_header_value("Content-Type") != "application/octet-stream")
            return analyticsRefuse(res, 400, "the body must be application/octet-stream");
        const std::optional<std::string> text = analyticsGunzip(req.body);
        if (!text) return analyticsRefuse(res, 400, "the body is not gzip");
        json lines = json::array();
        std::size_t start = 0;
        while (start <= text->size()) {
            const std::size_t end = text->find('\n', start);
            lines.push_back(text->substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        json query = json::object();
        for (const auto &[key, value] : req.params)
            query[key] = value;
        std::lock_guard lock(g_analyticsMutex);
        g_analyticsReports.push_back({{"query", query}, {"lines", lines}, {"user", token.userId}});
        sendJson(res, {{"ret", 0}});
    });
    s.Get("/_sandbox/analytics", [](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(g_analyticsMutex);
        sendJson(res, {{"events", g_analyticsEvents},
                       {"reports", g_analyticsReports},
                       {"refused", g_analyticsRefused}});
    });
    s.Post("/_sandbox/analytics/reset", [](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(g_analyticsMutex);
        g_analyticsEvents = json::array();
        g_analyticsReports = json::array();
        g_analyticsRefused = 0;
        g_analyticsEventsFail.store(false);
        sendJson(res, {{"ok", true}});
    });
    s.Post("/_sandbox/analytics/fail", [](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.value("fail", json()).is_boolean())
            return sendJson(res, {{"error", "the body needs {\"fail\": bool}"}}, 400);
        g_analyticsEventsFail.store(body["fail"].get<bool>());
        sendJson(res, {{"fail", g_analyticsEventsFail.load()}});
    });
}

const RegisterRoutes registeredAnalytics("analytics", installAnalytics);

} // namespace
} // namespace sandbox
