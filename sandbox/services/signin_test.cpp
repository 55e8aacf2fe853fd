// Sign-in for tests: a known user and password answer the user's id, uuid, tokens and quote
// permissions; anything else is refused. The access token is a Bearer token the sandbox's
// services accept until it expires (the config's token lifetime) or a test ends it. Users:
//   "realtime" — Hong Kong real-time, A-share level 1, Australian level 1
//   "delayed"  — delayed Hong Kong quotes, no A-share or Australian level, delayed HK options
//
// Test helpers: POST "/_sandbox/tokens/expire" and "/_sandbox/tokens/revoke" with the body
// {"token": "<access token>"} end a token; services then answer it 401 "invalid_token".
#include "sandbox.h"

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
    ctx.server.Post("/_sandbox/signin", [&ctx](const httplib::Request &req, httplib::Response &res) {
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
        const std::string access =
            issueAccessToken(user->second.userId, ctx.config.accessTokenLifetimeSeconds * 1000);
        sendJson(res, {{"is_succ", true},
                       {"data",
                        {{"userId", user->second.userId},
                         {"uuid", user->second.userId},
                         {"access_token", access},
                         {"refresh_token", "sbx-refresh-" + access.substr(std::string("sbx-access-").size())},
                         {"quotePermissions", user->second.permissions}}}});
    });

    addStandingAccessToken(ctx.config.standingAccessToken, testUsers().at("realtime").userId);
    const auto endToken = [](bool (*end)(const std::string &)) {
        return [end](const httplib::Request &req, httplib::Response &res) {
            const json body = json::parse(req.body, nullptr, false);
            const json token = body.is_object() ? body.value("token", json()) : json();
            if (!token.is_string())
                return sendJson(res, {{"ok", false}, {"error", "the body needs a \"token\" text"}}, 400);
            if (!end(token.get<std::string>()))
                return sendJson(res, {{"ok", false}, {"error", "the sandbox never issued this token"}}, 400);
            sendJson(res, {{"ok", true}});
        };
    };
    ctx.server.Post("/_sandbox/tokens/expire", endToken(&expireAccessToken));
    ctx.server.Post("/_sandbox/tokens/revoke", endToken(&revokeAccessToken));
}

const RegisterRoutes registeredSigninTest("signin_test", installSigninTest);

} // namespace
} // namespace sandbox
