// The futures contract service ("/future-contract/..."), in its envelope: {"data": X} on
// success; failures answer a 4xx status with {"code", "message", "description"}.
//
// Test helpers: POST "/_sandbox/fut/exchanges" with {"mode": "normal" | "fail"} makes the
// exchange list answer or fail; GET "/_sandbox/fut/exchanges" tells the mode and how many
// exchange lists were answered or refused.
#include "sandbox.h"

#include <atomic>

namespace sandbox {
namespace {

std::atomic<bool> g_exchangesFail{false};
std::atomic<long long> g_exchangeRequests{0};

json exchangeList() {
    struct Row {
        const char *id, *code, *name, *abbreviation, *zoneId, *zone, *zoneName;
        int weight;
    };
    static const Row rows[] = {
        {"1", "CME", "Chicago Mercantile Exchange", "CME", "America/Chicago", "CST", "Central Time", 100},
        {"2", "NYMEX", "New York Mercantile Exchange", "NYMEX", "America/New_York", "EST", "Eastern Time", 90},
        {"3", "CBOT", "Chicago Board of Trade", "CBOT", "America/Chicago", "CST", "Central Time", 80},
        {"4", "HKEX", "Hong Kong Futures Exchange", "HKFE", "Asia/Hong_Kong", "HKT", "Hong Kong Time", 70},
        {"5", "SGX", "Singapore Exchange", "SGX", "Asia/Singapore", "SGT", "Singapore Time", 60},
    };
    json list = json::array();
    for (const Row &row : rows)
        list.push_back({{"exchangeId", row.id},
                        {"exchangeCode", row.code},
                        {"code", row.code},
                        {"name", row.name},
                        {"abbreviation", row.abbreviation},
                        {"zoneId", row.zoneId},
                        {"zone", row.zone},
                        {"zoneName", row.zoneName},
                        {"securityType", "FUT"},
                        {"status", "NORMAL"},
                        {"weight", row.weight}});
    return list;
}

void installFuturesContract(Context &ctx) {
    httplib::Server &s = ctx.server;
    s.Get("/future-contract/fut/exchange/all", [](const httplib::Request &, httplib::Response &res) {
        ++g_exchangeRequests;
        if (g_exchangesFail)
            return sendJson(res, {{"code", 3001}, {"message", "futures_failure"}, {"description", "exchange list failure requested"}}, 400);
        sendJson(res, {{"data", exchangeList()}});
    });
    s.Post("/_sandbox/fut/exchanges", [](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        const std::string mode = body.is_object() ? body.value("mode", "") : "";
        if (mode != "normal" && mode != "fail") return sendJson(res, {{"error", "mode must be normal or fail"}}, 400);
        g_exchangesFail = mode == "fail";
        sendJson(res, {{"mode", mode}});
    });
    s.Get("/_sandbox/fut/exchanges", [](const httplib::Request &, httplib::Response &res) {
        sendJson(res, {{"mode", g_exchangesFail ? "fail" : "normal"}, {"requests", g_exchangeRequests.load()}});
    });
}

const RegisterRoutes registeredFuturesContract("futures-contract", installFuturesContract);

} // namespace
} // namespace sandbox
