// The diagnostics services: the log collection ("config_analytics" check and handle, the
// "logan" upload, which decodes the uploaded block file) and the crash archive upload of the
// "exceptionLog" service (no token; the upload secret is checked against the sandbox's copy
// of the terminal's setting "exceptionLog.uploadSecret").
//
//   GET  /app/log/check?uuid       raw {"ret": 0, "upload": bool, "dates": [day...]} (token)
//   GET  /app/log/handle?uuid      raw {"ret": 0} (token)
//   POST /logan/upload.json        multipart "file" + "fileDate", "uuid", "appId", ...; raw
//                                  {"code": 200, "msg": "ok"} (token)
//   POST /upload                   multipart "secret", "rename", file "files"; 200 {"code": 200}
//
// Test helpers: GET "/_sandbox/diagnostics" lists what arrived: "exceptionLogs" [{"fileName",
// "type", "rename", "size", "base64"}], "loganUploads" [{"fileDate", "uuid", "appId",
// "fileName", "decoded", "lines": [record texts]}], "logChecks", "logHandles". POST
// "/_sandbox/diagnostics" {"reset": true, "logCheck": {"upload", "dates"}, "loganCode": n,
// "loganAnswer": any JSON (answered as it stands), "exceptionLog": "normal" | "fail"} scripts
// the answers (the log check asks for nothing until told).
#include "sandbox.h"

#include <mbedtls/aes.h>
#include <zlib.h>

#include <cstring>
#include <mutex>
#include <optional>

namespace sandbox {
namespace {

// The sandbox's copies of the terminal's settings.
constexpr const char *kDiagUploadSecret = "Qx3xcLg7Up9Kd2Wm5Rt8";
constexpr const char *kDiagLoganKey = "7391158204736948";
constexpr const char *kDiagLoganIV = "7391158204736648";

std::mutex g_diagMutex;
json g_diagExceptionLogs = json::array();
json g_diagLoganUploads = json::array();
long long g_diagChecks = 0, g_diagHandles = 0;
json g_diagCheckAnswer = {{"ret", 0}, {"upload", false}, {"dates", json::array()}};
int g_diagLoganCode = 200;
std::optional<json> g_diagLoganAnswer;
bool g_diagExceptionFail = false;

std::string diagBase64(const std::string &data) {
    static const char *alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        const unsigned v =
            (unsigned char)data[i] << 16 | (unsigned char)data[i + 1] << 8 | (unsigned char)data[i + 2];
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += alphabet[v >> 6 & 63];
        out += alphabet[v & 63];
    }
    if (i < data.size()) {
        unsigned v = (unsigned char)data[i] << 16;
        if (i + 1 < data.size()) v |= (unsigned char)data[i + 1] << 8;
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += i + 1 < data.size() ? alphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::uint32_t diagBigEndian(const std::string &in, std::size_t at) {
    const auto *p = reinterpret_cast<const unsigned char *>(in.data() + at);
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

std::optional<std::string> diagDecrypt(const std::string &data) {
    if (data.empty() || data.size() % 16 != 0) return std::nullopt;
    std::string out(data.size(), '\0');
    unsigned char iv[16];
    std::memcpy(iv, kDiagLoganIV, 16);
    mbedtls_aes_context aes;
    mbedtls_aes_init(&aes);
    int rc = mbedtls_aes_setkey_dec(&aes, reinterpret_cast<const unsigned char *>(kDiagLoganKey), 128);
    if (rc == 0)
        rc = mbedtls_aes_crypt_cbc(&aes, MBEDTLS_AES_DECRYPT, data.size(), iv,
                                   reinterpret_cast<const unsigned char *>(data.data()),
                                   reinterpret_cast<unsigned char *>(out.data()));
    mbedtls_aes_free(&aes);
    if (rc != 0) return std::nullopt;
    const unsigned pad = (unsigned char)out.back();
    if (pad < 1 || pad > 16) return std::nullopt;
    for (unsigned i = 1; i <= pad; ++i)
        if ((unsigned char)out[out.size() - i] != pad) return std::nullopt;
    out.resize(out.size() - pad);
    return out;
}

std::optional<std::string> diagInflate(const std::string &data) {
    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = uInt(data.size());
    std::string out;
    char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - stream.avail_out);
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) break;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

// The record texts of an uploaded block file; none when it is not one.
std::optional<json> diagDecodeLogan(const std::string &file) {
    const std::size_t magic = 8;
    if (file.compare(0, magic, "QXLOGAN1") != 0 || file.size() < magic + 4) return std::nullopt;
    std::size_t at = magic;
    const std::uint32_t headerLength = diagBigEndian(file, at);
    at += 4;
    if (headerLength > file.size() - at ||
        !json::parse(file.substr(at, headerLength), nullptr, false).is_object())
        return std::nullopt;
    at += headerLength;
    json lines = json::array();
    while (at < file.size()) {
        if (file.size() - at < 4) return std::nullopt;
        const std::uint32_t length = diagBigEndian(file, at);
        at += 4;
        if (length > file.size() - at) return std::nullopt;
        const auto plain = diagDecrypt(file.substr(at, length));
        const auto records = plain ? diagInflate(*plain) : std::nullopt;
        if (!records) return std::nullopt;
        std::size_t start = 0;
        while (start < records->size()) {
            std::size_t end = records->find('\n', start);
            if (end == std::string::npos) end = records->size();
            const json record = json::parse(records->substr(start, end - start), nullptr, false);
            if (!record.is_object() || !record.contains("c")) return std::nullopt;
            lines.push_back(record["c"]);
            start = end + 1;
        }
        at += length;
    }
    return lines;
}

bool diagSignedIn(const httplib::Request &req, httplib::Response &res) {
    const TokenCheck check = checkAccessToken(req);
    if (check.ok()) return true;
    sendJson(res, {{"code", 401}, {"msg", check.reason()}}, 401);
    return false;
}

std::string diagField(const httplib::Request &req, const char *name) {
    if (req.has_file(name)) return req.get_file_value(name).content;
    return req.has_param(name) ? req.get_param_value(name) : std::string();
}

void installDiagnostics(Context &ctx) {
    using Req = const httplib::Request &;
    using Res = httplib::Response &;
    handleEverywhere(ctx, "GET", "/app/log/check", [](Req req, Res res) {
        if (!diagSignedIn(req, res)) return;
        std::lock_guard lock(g_diagMutex);
        ++g_diagChecks;
        sendJson(res, g_diagCheckAnswer);
    });
    handleEverywhere(ctx, "GET", "/app/log/handle", [](Req req, Res res) {
        if (!diagSignedIn(req, res)) return;
        std::lock_guard lock(g_diagMutex);
        ++g_diagHandles;
        sendJson(res, {{"ret", 0}});
    });
    handleEverywhere(ctx, "POST", "/logan/upload.json", [](Req req, Res res) {
        if (!diagSignedIn(req, res)) return;
        if (!req.has_file("file")) return sendJson(res, {{"code", 400}, {"msg", "file part missing"}}, 400);
        const auto file = req.get_file_value("file");
        const std::optional<json> lines = diagDecodeLogan(file.content);
        std::lock_guard lock(g_diagMutex);
        g_diagLoganUploads.push_back({{"fileDate", diagField(req, "fileDate")},
                                      {"uuid", diagField(req, "uuid")},
                                      {"appId", diagField(req, "appId")},
                                      {"fileName", file.filename},
                                      {"contentType", file.content_type},
                                      {"decoded", lines.has_value()},
                                      {"lines", lines.value_or(json::array())}});
        if (g_diagLoganAnswer) return sendJson(res, *g_diagLoganAnswer);
        if (!lines) return sendJson(res, {{"code", 422}, {"msg", "not a log block file"}});
        sendJson(res,
                 {{"code", g_diagLoganCode}, {"msg", g_diagLoganCode == 200 ? "ok" : "failure requested"}});
    });
    handleEverywhere(ctx, "POST", "/upload", [](Req req, Res res) {
        if (diagField(req, "secret") != kDiagUploadSecret)
            return sendJson(res, {{"code", 403}, {"msg", "bad upload secret"}}, 403);
        if (!req.has_file("files")) return sendJson(res, {{"code", 400}, {"msg", "files part missing"}}, 400);
        const auto file = req.get_file_value("files");
        std::lock_guard lock(g_diagMutex);
        if (g_diagExceptionFail) return sendJson(res, {{"code", 500}, {"msg", "failure requested"}}, 500);
        g_diagExceptionLogs.push_back({{"fileName", file.filename},
                                       {"type", file.content_type},
                                       {"rename", diagField(req, "rename")},
                                       {"size", file.content.size()},
                                       {"base64", diagBase64(file.content)}});
        sendJson(res, {{"code", 200}, {"msg", "ok"}});
    });

    ctx.server.Get("/_sandbox/diagnostics", [](Req, Res res) {
        std::lock_guard lock(g_diagMutex);
        sendJson(res, {{"exceptionLogs", g_diagExceptionLogs},
                       {"loganUploads", g_diagLoganUploads},
                       {"logChecks", g_diagChecks},
                       {"logHandles", g_diagHandles}});
    });
    ctx.server.Post("/_sandbox/diagnostics", [](Req req, Res res) {
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object()) return sendJson(res, {{"error", "a JSON object is required"}}, 400);
        std::lock_guard lock(g_diagMutex);
        if (body.value("reset", false)) {
            g_diagExceptionLogs = json::array();
            g_diagLoganUploads = json::array();
            g_diagChecks = g_diagHandles = 0;
            g_diagCheckAnswer = {{"ret", 0}, {"upload", false}, {"dates", json::array()}};
            g_diagLoganCode = 200;
            g_diagLoganAnswer.reset();
            g_diagExceptionFail = false;
        }
        if (body.contains("logCheck") && body["logCheck"].is_object()) {
            g_diagCheckAnswer = {{"ret", 0},
                                 {"upload", body["logCheck"].value("upload", false)},
                                 {"dates", body["logCheck"].value("dates", json::array())}};
        }
        if (body.contains("loganCode") && body["loganCode"].is_number_integer())
            g_diagLoganCode = body["loganCode"];
        if (body.contains("loganAnswer")) g_diagLoganAnswer = body["loganAnswer"];
        if (body.contains("exceptionLog")) g_diagExceptionFail = body["exceptionLog"] == "fail";
        sendJson(res, {{"ok", true}});
    });
}

const RegisterRoutes registeredDiagnostics("diagnostics", installDiagnostics);

} // namespace
} // namespace sandbox
