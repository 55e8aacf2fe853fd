// The account gateway's switch of the current trade account ("tesseract"): POST
// "/api/v2/account/switch" (query "account_type", "account_id", "customer_id") makes one of
// the trading service's accounts the current one; GET "/api/v4/account/status" answers the
// current account and the user's accounts. Both need a valid access token (401 otherwise).
//
// Test helper: POST "/_sandbox/accounts/reset" makes the cash account current again.
#include "market/exchange.h"
#include "sandbox.h"
#include "services/hud_notices.h"

#include <mutex>

namespace sandbox {
namespace {

struct SandboxAccount {
    const char *id;
    const char *type;
};

// The trading service's accounts under the terminal's account types.
const SandboxAccount kAccounts[] = {
    {"1000001", "bs_cash"}, {"1000002", "bs_margin"}, {"1000003", "bs_cash"}};
constexpr std::int64_t kCustomerId = 100;

std::mutex g_accountMutex;
std::string g_current = "1000001";

const SandboxAccount *findAccount(const std::string &id) {
    for (const auto &a : kAccounts)
        if (id == a.id) return &a;
    return nullptr;
}

json accountJson(const SandboxAccount &a) {
    return {{"accountType", a.type}, {"accountId", a.id}, {"customerId", kCustomerId}, {"status", "FUNDED"}};
}

void ok(httplib::Response &res, const json &data) { sendDefaultOk(res, data); }

void refused(httplib::Response &res, int code, const std::string &message) {
    sendDefaultRefused(res, code, message);
}

bool authorized(const httplib::Request &req, httplib::Response &res) { return defaultAuthorized(req, res); }

void installAccounts(Context &ctx) {
    handleEverywhere(
        ctx, "POST", "/api/v2/account/switch", [](const httplib::Request &req, httplib::Response &res) {
            if (!authorized(req, res)) return;
            const SandboxAccount *account = findAccount(req.get_param_value("account_id"));
            if (!account || req.get_param_value("account_type") != account->type)
                return refused(res, 2001, "unknown account " + req.get_param_value("account_id"));
            if (req.has_param("customer_id") &&
                req.get_param_value("customer_id") != std::to_string(kCustomerId))
                return refused(res, 2002, "unknown customer " + req.get_param_value("customer_id"));
            std::lock_guard lock(g_accountMutex);
            g_current = account->id;
            ok(res, {{"accountId", account->id}});
        });
    handleEverywhere(ctx, "GET", "/api/v4/account/status",
                     [](const httplib::Request &req, httplib::Response &res) {
                         if (!authorized(req, res)) return;
                         if (answerAccountStatusFault(res)) return;
                         json accounts = json::array();
                         for (const auto &a : kAccounts)
                             accounts.push_back(accountJson(a));
                         std::lock_guard lock(g_accountMutex);
                         ok(res, {{"accountOpenType", 1},
                                  {"currentAccount", accountJson(*findAccount(g_current))},
                                  {"accounts", accounts}});
                     });
    ctx.server.Post("/_sandbox/accounts/reset", [](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(g_accountMutex);
        g_current = kAccounts[0].id;
        sendJson(res, {{"ok", true}});
    });
}

const RegisterRoutes registeredAccounts("accounts", installAccounts);

} // namespace
} // namespace sandbox
