// The notices' back-end: the penny-stock warning record and the account-status faults.
//
// oauthlist (signed): GET "/api/v1/stock/alert/<symbol>" answers {"is_succ": true, "data":
// {"symbol", "has_alerted"}} for the signed-in user; POST the same path records that the user
// was warned for the symbol. Each user has a warned set of their own; a valid access token is
// needed (401 otherwise).
// oauthlist (signed): POST "/api/v2/device/switch" (a form body) gives the user's advanced quotes
// to the calling computer: {"is_succ": true, "data": {}}; the switches are counted.
// guardian: "/api/v2/user/permission" lists "quote:subscribe" among the institution's
// permissions unless a test took it away (account_service.cpp asks hudQuoteSubscribePermitted).
// hqlist: "/risk/status/<symbol>" answers "status" true for a risky symbol (priced below 1,
// the warrant 13445) and false for the others (AAPL), see quote_lists.cpp.
//
// Test helpers:
//   POST "/_sandbox/hud" {"alertFail": bool} makes the warning record refuse (error 50001);
//        {"quoteSubscribe": bool} gives or takes the guardian's "quote:subscribe";
//        {"accountStatusError": {"error_code": n, "error_description": text} | null} makes
//        GET "/api/v4/account/status" refuse with that code until cleared;
//   GET "/_sandbox/hud" answers {"accountStatusFaults": n, "deviceSwitches": n}, the faults
//        answered and device switches received so far;
//   POST "/_sandbox/hud/reset" clears the warned sets, the faults, the counts and gives the
//        permission back.
#include "services/hud_notices.h"

#include "market/universe.h"

#include <map>
#include <mutex>
#include <set>

namespace sandbox {
namespace {

std::mutex g_hudMutex;
std::map<std::string, std::set<std::string>> g_warned; // user id -> warned symbols
bool g_alertFail = false;
json g_accountStatusError; // null when the account status answers normally
int g_accountStatusFaults = 0; // faults answered since the last reset
int g_deviceSwitches = 0;
bool g_quoteSubscribe = true;

void hudStockAlert(const httplib::Request &req, httplib::Response &res, bool record) {
    const TokenCheck token = checkAccessToken(req);
    if (!token.ok()) {
        defaultAuthorized(req, res);
        return;
    }
    const std::string symbol = req.matches[1].str();
    std::lock_guard lock(g_hudMutex);
    if (g_alertFail) return sendDefaultRefused(res, 50001, "the warning record is unavailable");
    if (symbol.empty()) return sendDefaultRefused(res, 40001, "a symbol is needed");
    std::set<std::string> &warned = g_warned[token.userId];
    if (record) warned.insert(symbol);
    sendDefaultOk(res, {{"symbol", symbol}, {"has_alerted", warned.count(symbol) > 0}});
}

void installHudNotices(Context &ctx) {
    handleEverywhere(ctx, "GET", "/api/v1/stock/alert/([^/]+)",
                     [](const httplib::Request &req, httplib::Response &res) { hudStockAlert(req, res, false); });
    handleEverywhere(ctx, "POST", "/api/v1/stock/alert/([^/]+)",
                     [](const httplib::Request &req, httplib::Response &res) { hudStockAlert(req, res, true); });
    handleEverywhere(ctx, "POST", "/api/v2/device/switch", [](const httplib::Request &req, httplib::Response &res) {
        if (!checkAccessToken(req).ok()) {
            defaultAuthorized(req, res);
            return;
        }
        {
            std::lock_guard lock(g_hudMutex);
            ++g_deviceSwitches;
        }
        sendDefaultOk(res, json::object());
    });
    ctx.server.Post("/_sandbox/hud", [](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object())
            return sendJson(res, {{"ok", false}, {"error", "a JSON object is needed"}}, 400);
        std::lock_guard lock(g_hudMutex);
        if (body.contains("alertFail")) g_alertFail = body.value("alertFail", false);
        if (body.contains("quoteSubscribe")) g_quoteSubscribe = body.value("quoteSubscribe", true);
        if (body.contains("accountStatusError")) g_accountStatusError = body["accountStatusError"];
        sendJson(res, {{"ok", true}});
    });
    ctx.server.Get("/_sandbox/hud", [](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(g_hudMutex);
        sendJson(res, {{"accountStatusFaults", g_accountStatusFaults}, {"deviceSwitches", g_deviceSwitches}});
    });
    ctx.server.Post("/_sandbox/hud/reset", [](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(g_hudMutex);
        g_warned.clear();
        g_alertFail = false;
        g_accountStatusError = nullptr;
        g_accountStatusFaults = 0;
        g_deviceSwitches = 0;
        g_quoteSubscribe = true;
        sendJson(res, {{"ok", true}});
    });
}

const RegisterRoutes registeredHudNotices("hud-notices", installHudNotices);

} // namespace

bool isRiskySymbol(const std::string &symbol) {
    const market::Security *security = market::Universe::shared().find(symbol);
    return security && security->basePrice < 1;
}

bool hudQuoteSubscribePermitted() {
    std::lock_guard lock(g_hudMutex);
    return g_quoteSubscribe;
}

bool answerAccountStatusFault(httplib::Response &res) {
    std::lock_guard lock(g_hudMutex);
    if (!g_accountStatusError.is_object()) return false;
    json data = {{"error_code", g_accountStatusError.value("error_code", 0)}, {"error", "account_status"}};
    if (g_accountStatusError.contains("error_description"))
        data["error_description"] = g_accountStatusError["error_description"];
    sendJson(res, {{"is_succ", false}, {"data", data}});
    ++g_accountStatusFaults;
    return true;
}

} // namespace sandbox
