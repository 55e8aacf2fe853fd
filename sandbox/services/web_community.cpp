// The portal, community and IP location services, each in its own envelope; every endpoint
// needs the caller's access token.
//
//   portal             omnibus upgrade availability, web service tickets, the survey of the
//                      desktop client (tags, whether to show it, submission, closing); survey
//                      requests must say "type" "PC" ({"is_succ": true, "data"}; failures
//                      {"is_succ": false, "data": {"error_code", "error", "error_message"}}).
//   community-gateway  the community profile (GET / PUT "/v6/user", PUT takes its fields from the
//                      query), stock-alert messages (column 15; 45 seeded messages, "pageSize"
//                      per page), the unread counts per tab, push reports (online state, notice
//                      exposure). Profile, messages and counts answer {"code": 0, "data"} and fail
//                      with a 4xx {"status", "message", "code"}; push reports use the default
//                      envelope. Seeded unread counts: tab 10: 2, 11: 1, 13: 3, 37: 4, 40: 5.
//   ipip               the caller's location (a signed service: the gateway check runs first).
//
// Test helpers: POST "/_sandbox/web-community" {"service": "portal" | "community-gateway" |
// "ipip", "fail": true | false} makes that service answer its failure; GET
// "/_sandbox/web-community" tells the last request each service received ({"method", "path",
// "query", "body"}).
#include "sandbox.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

namespace sandbox {
namespace {

using Req = const httplib::Request &;
using Res = httplib::Response &;

std::mutex g_webMutex;
std::set<std::string> g_webFailing;
std::map<std::string, json> g_webLast;
std::map<std::string, json> g_webProfiles; // user id -> profile
std::map<std::string, json> g_webOnline;   // user id -> last online type

json webParams(Req req) {
    json params = json::object();
    for (const auto &[key, value] : req.params)
        params[key] = value;
    return params;
}

json webBody(Req req) {
    if (req.body.empty()) return json::object();
    json body = json::parse(req.body, nullptr, false);
    return body.is_discarded() ? json::object() : body;
}

std::string webParam(Req req, const char *key) {
    return req.has_param(key) ? req.get_param_value(key) : std::string();
}

void webDefaultOk(Res res, json data) {
    sendJson(res, {{"is_succ", true}, {"data", std::move(data)}});
}
void webDefaultFail(Res res, int code, const std::string &error, const std::string &message,
                    int status = 200) {
    sendJson(
        res,
        {{"is_succ", false}, {"data", {{"error_code", code}, {"error", error}, {"error_message", message}}}},
        status);
}
void webCommunityOk(Res res, json data) {
    sendJson(res, {{"code", 0}, {"data", std::move(data)}});
}
void webCommunityFail(Res res, int status, int code, const std::string &message) {
    sendJson(res, {{"status", "error"}, {"message", message}, {"code", code}}, status);
}

// The caller's user id after the token and fault checks; empty when answered already.
// `community` picks the community envelope for the refusals.
std::string webServe(const char *service, Req req, Res res, bool community) {
    const TokenCheck token = checkAccessToken(req);
    if (!token.ok()) {
        if (community)
            webCommunityFail(res, 401, 401, token.reason());
        else
            webDefaultFail(res, 401, "invalid_token", token.reason(), 401);
        return {};
    }
    std::lock_guard lock(g_webMutex);
    g_webLast[service] = {
        {"method", req.method}, {"path", req.path}, {"query", webParams(req)}, {"body", webBody(req)}};
    if (g_webFailing.count(service)) {
        if (community)
            webCommunityFail(res, 500, 50000, "failure requested");
        else
            webDefaultFail(res, 50000, "service_unavailable", "failure requested");
        return {};
    }
    return token.userId;
}

json webProfile(const std::string &user) {
    const auto found = g_webProfiles.find(user);
    if (found != g_webProfiles.end()) return found->second;
    return {{"uuid", user}, {"nickname", "user" + user}, {"signature", ""}, {"followers", 12}};
}

void installPortal(Context &ctx) {
    const auto portal = [](auto fn) {
        return [fn](Req req, Res res) {
            if (webServe("portal", req, res, false).empty()) return;
            fn(req, res);
        };
    };
    // Survey requests must name the desktop client.
    const auto survey = [portal](auto fn) {
        return portal([fn](Req req, Res res) {
            const std::string type =
                req.method == "GET" ? webParam(req, "type") : webBody(req).value("type", "");
            if (type != "PC") return webDefaultFail(res, 40001, "invalid_params", "type must be PC");
            fn(req, res);
        });
    };
    handleEverywhere(ctx, "GET", "/api/v1/omnibus/upgrade/available", portal([](Req, Res res) {
                         webDefaultOk(res, {{"available", true}});
                     }));
    handleEverywhere(ctx, "GET", "/xapi/auth/ticket", portal([](Req req, Res res) {
                         const std::string service = webParam(req, "service");
                         if (service.empty())
                             return webDefaultFail(res, 40001, "invalid_params", "service required");
                         webDefaultOk(res, {{"service", service}, {"ticket", "ticket-" + service}});
                     }));
    handleEverywhere(ctx, "GET", "/xapi/nps-v2/tags", survey([](Req, Res res) {
                         webDefaultOk(res, {{"tags", json::array({"Quotes", "Trading", "Charts", "Speed"})}});
                     }));
    handleEverywhere(ctx, "GET", "/xapi/nps-v2/check", survey([](Req, Res res) {
                         webDefaultOk(res, {{"show", true}});
                     }));
    handleEverywhere(ctx, "POST", "/xapi/nps-v2/submit", survey([](Req req, Res res) {
                         webDefaultOk(res, {{"received", webBody(req)}});
                     }));
    handleEverywhere(ctx, "POST", "/xapi/nps-v2/close", survey([](Req, Res res) {
                         webDefaultOk(res, {{"closed", true}});
                     }));
}

void installCommunity(Context &ctx) {
    handleEverywhere(ctx, "GET", "/v6/user", [](Req req, Res res) {
        const std::string user = webServe("community-gateway", req, res, true);
        if (user.empty()) return;
        std::lock_guard lock(g_webMutex);
        webCommunityOk(res, webProfile(user));
    });
    handleEverywhere(ctx, "PUT", "/v6/user", [](Req req, Res res) {
        const std::string user = webServe("community-gateway", req, res, true);
        if (user.empty()) return;
        std::lock_guard lock(g_webMutex);
        json profile = webProfile(user);
        for (const char *field : {"nickname", "signature"})
            if (req.has_param(field)) profile[field] = req.get_param_value(field);
        g_webProfiles[user] = profile;
        webCommunityOk(res, profile);
    });
    handleEverywhere(ctx, "GET", "/v11/user/messages", [](Req req, Res res) {
        if (webServe("community-gateway", req, res, true).empty()) return;
        if (webParam(req, "columnId") != "15") return webCommunityFail(res, 400, 40001, "unknown column");
        const long long size = std::max(1LL, std::atoll(webParam(req, "pageSize").c_str()));
        const long long page = std::max(1LL, std::atoll(webParam(req, "pageCount").c_str()));
        const long long total = 45;
        json items = json::array();
        for (long long i = (page - 1) * size; i < std::min(total, page * size); ++i)
            items.push_back({{"id", i + 1},
                             {"title", "Price alert " + std::to_string(i + 1)},
                             {"lang", webParam(req, "lang")}});
        webCommunityOk(res, {{"items", items}, {"pageCount", page}, {"pageSize", size}, {"total", total}});
    });
    handleEverywhere(ctx, "POST", "/v7/message/unread/count", [](Req req, Res res) {
        if (webServe("community-gateway", req, res, true).empty()) return;
        json tabs = json::array();
        for (const auto &[tab, unread] :
             std::vector<std::pair<int, int>>{{10, 2}, {11, 1}, {13, 3}, {37, 4}, {40, 5}})
            tabs.push_back({{"tabId", tab}, {"unreadSize", unread}});
        webCommunityOk(res, {{"tabList", tabs}});
    });
    handleEverywhere(ctx, "POST", "/v4/app/push/online/notify", [](Req req, Res res) {
        const std::string user = webServe("community-gateway", req, res, false);
        if (user.empty()) return;
        const json body = webBody(req);
        if (!body.contains("onlineType"))
            return webDefaultFail(res, 40001, "invalid_params", "onlineType required");
        std::lock_guard lock(g_webMutex);
        g_webOnline[user] = body["onlineType"];
        webDefaultOk(res, {{"onlineType", body["onlineType"]}});
    });
    handleEverywhere(ctx, "POST", "/v4/app/push/exposure/notify", [](Req req, Res res) {
        if (webServe("community-gateway", req, res, false).empty()) return;
        const json body = webBody(req);
        if (!body.contains("linkType") || !body.contains("pushId"))
            return webDefaultFail(res, 40001, "invalid_params", "linkType and pushId required");
        webDefaultOk(res, {{"pushId", body["pushId"]}, {"recorded", true}});
    });
}

void installIpLocation(Context &ctx) {
    handleEverywhere(ctx, "GET", "/api/v1/ip/location", [](Req req, Res res) {
        if (webServe("ipip", req, res, false).empty()) return;
        webDefaultOk(res, {{"ip", req.remote_addr},
                           {"country", "CN"},
                           {"region", "HK"},
                           {"city", "Hong Kong"},
                           {"location", "HK"}});
    });
}

void installWebCommunity(Context &ctx) {
    installPortal(ctx);
    installCommunity(ctx);
    installIpLocation(ctx);

    ctx.server.Post("/_sandbox/web-community", [](Req req, Res res) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.contains("service") ||
            !body["service"].is_string())
            return sendJson(res, {{"error", "expected {\"service\", \"fail\"}"}}, 400);
        std::lock_guard lock(g_webMutex);
        if (body.value("fail", false))
            g_webFailing.insert(body["service"].get<std::string>());
        else
            g_webFailing.erase(body["service"].get<std::string>());
        sendJson(res, {{"failing", g_webFailing}});
    });
    ctx.server.Get("/_sandbox/web-community", [](Req, Res res) {
        std::lock_guard lock(g_webMutex);
        sendJson(res, {{"failing", g_webFailing}, {"last", g_webLast}, {"online", g_webOnline}});
    });
}

const RegisterRoutes registeredWebCommunity("web_community", installWebCommunity);

} // namespace
} // namespace sandbox
