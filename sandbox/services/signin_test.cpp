// Sign-in for tests: a known user and password answer the user's id, uuid, tokens and quote
// permissions; anything else is refused. The tokens are Bearer tokens the sandbox's services
// accept. Users:
//   "realtime" — Hong Kong real-time, A-share level 1, Australian level 1
//   "delayed"  — delayed Hong Kong quotes, no A-share or Australian level, delayed HK options
#include "sandbox.h"

#include <atomic>
#include <map>

namespace sandbox {
namespace {

struct TestUser {
    std::string userId;
    json permissions;
};

const std::map<std::string, TestUser> &testUsers() {
    static const std::map<std::string, TestUser> users{
        {"realtime", {"10001", json::array({"hkStockQuoteLv2", "aStockQuoteLv1", "auStockQuoteLv1"})}},
        {"delayed", {"10002", json::array({"hkOptionQuoteDelay"})}},
    };
    return users;
}

const char *const kTestPassword = "sandbox-password";

void installSigninTest(Context &ctx) {
    ctx.server.Post("/_sandbox/signin", [](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.value("account", json()).is_string() ||
            !body.value("password", json()).is_string()) {
            return sendJson(res,
                            {{"is_succ", false},
                             {"data", {{"error_code", 400}, {"error", "bad_request"},
                                       {"error_message", "the body needs \"account\" and \"password\" texts"}}}},
                            400);
        }
        const auto user = testUsers().find(body["account"].get<std::string>());
        if (user == testUsers().end() || body["password"].get<std::string>() != kTestPassword) {
            return sendJson(res,
                            {{"is_succ", false},
                             {"data", {{"error_code", 401}, {"error", "unauthorized"},
                                       {"error_message", "unknown account or wrong password"}}}},
                            401);
        }
        static std::atomic<int> issued{0};
        const std::string serial = std::to_string(++issued);
        sendJson(res, {{"is_succ", true},
                       {"data",
                        {{"userId", user->second.userId},
                         {"uuid", user->second.userId},
                         {"access_token", "sbx-access-" + user->second.userId + "-" + serial},
                         {"refresh_token", "sbx-refresh-" + user->second.userId + "-" + serial},
                         {"quotePermissions", user->second.permissions}}}});
    });
}

const RegisterRoutes registeredSigninTest("signin_test", installSigninTest);

} // namespace
} // namespace sandbox
