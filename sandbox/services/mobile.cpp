// The mobile back-end, customer, configuration and customer support services, each in its own
// envelope; every endpoint needs the caller's access token and keeps what it stores per user
// (the token's user id), in memory, so a fresh sandbox starts from the same seeded state.
//
//   bff-mobile        cloud configuration (scene and personal rules) per user, the
//                     personalised rules (position mode, assistant authorisation), the
//                     portfolio cost algorithm, localisation, chart drawings and chart data.
//                     Answers as they stand (no envelope); failures are HTTP 4xx {"code",
//                     "message"}. Each user starts from the seeded set: the scene
//                     "PcQuoteDetailTab_SOE" with three modules (Prices, Finance, Analysis; the
//                     analysis module not removable) and the personal rules "LoginCheckPassword"
//                     true, "PcNpsSwitch" true, "NpsCalendarDayLimit" 30 and "portfolioMode" "1".
//                     Writes replace rules by key; a restore drops the user's writes of the keys.
//   customer          account information, opening progress, margin, country codes, trade
//                     preconditions, documents and agreement signing, verification, authority
//                     applications, IPO status ({"is_succ": true, "data"}; failures
//                     {"is_succ": false, "data": {"error_code", "error", "error_message"}}).
//   config_analytics  the regional configuration (no envelope); the log-collection check and
//                     handle are services/diagnostics.cpp.
//   customerSupport   the user's stock strategies and the extended agreements (default envelope).
//
// Test helpers: POST "/_sandbox/mobile" {"service": "bff-mobile" | "customer" |
// "config_analytics" | "customerSupport", "fail": true | false} makes that service's endpoints
// answer its failure; GET "/_sandbox/mobile" tells the last request each service received
// ({"method", "path", "query", "body"}).
#include "sandbox.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

namespace sandbox {
namespace {

using Req = const httplib::Request &;
using Res = httplib::Response &;

std::mutex g_mobileMutex;
std::set<std::string> g_mobileFailing;
std::map<std::string, json> g_mobileLast;

struct MobileUser {
    std::map<std::string, json> scenes;   // scene -> record written by the user
    std::map<std::string, json> personal; // key -> record written by the user
    json costAlgo = "AVERAGE";
    std::map<std::string, json> graphs; // symbol -> drawings
    json chartData = json::array();
    std::map<long long, json> strategies; // id -> strategy
    long long nextStrategyId = 1;
    std::vector<json> applications;
};
std::map<std::string, MobileUser> g_mobileUsers;

json mobileParams(Req req) {
    json params = json::object();
    for (const auto &[key, value] : req.params)
        params[key] = value;
    return params;
}

json mobileBody(Req req) {
    if (req.body.empty()) return json::object();
    json body = json::parse(req.body, nullptr, false);
    return body.is_discarded() ? json::object() : body;
}

// Records the request; false when the service is switched to fail.
bool mobileServes(const std::string &service, Req req) {
    std::lock_guard lock(g_mobileMutex);
    g_mobileLast[service] = {
        {"method", req.method}, {"path", req.path}, {"query", mobileParams(req)}, {"body", mobileBody(req)}};
    return g_mobileFailing.count(service) == 0;
}

// ---- envelopes ---------------------------------------------------------------------------

void mobileDefaultOk(Res res, json data) {
    sendJson(res, {{"is_succ", true}, {"data", std::move(data)}});
}
void mobileDefaultFail(Res res, int code, const std::string &error, const std::string &message) {
    sendJson(res, {{"is_succ", false},
                   {"data", {{"error_code", code}, {"error", error}, {"error_message", message}}}});
}
void mobileRawFail(Res res, int status, int code, const std::string &message) {
    sendJson(res, {{"code", code}, {"message", message}}, status);
}

// The caller's user id, or empty after answering the refusal in the service's envelope.
std::string mobileUser(Req req, Res res, bool rawEnvelope) {
    const TokenCheck token = checkAccessToken(req);
    if (token.ok()) return token.userId;
    if (rawEnvelope)
        mobileRawFail(res, 401, 401, token.reason());
    else
        sendJson(
            res,
            {{"is_succ", false},
             {"data", {{"error_code", 401}, {"error", "invalid_token"}, {"error_message", token.reason()}}}},
            401);
    return {};
}

std::string mobileParam(Req req, const char *key) {
    return req.has_param(key) ? req.get_param_value(key) : std::string();
}

std::vector<std::string> mobileSplit(const std::string &text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!part.empty()) parts.push_back(part);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

// ---- bff-mobile: cloud configuration -------------------------------------------------------

json mobileModule(const char *name, bool removable, int order) {
    return {{"moduleName", name},
            {"active", true},
            {"visible", true},
            {"sortable", true},
            {"removable", removable},
            {"addition", json::array({{{"configItemDataKey", "PcQuoteDetailOrder"},
                                       {"configItemDataType", 1},
                                       {"data", std::to_string(order)}}})},
            {"subModuleRules", json::array()}};
}

const std::map<std::string, json> &mobileSeedScenes() {
    static const std::map<std::string, json> scenes = {
        {"PcQuoteDetailTab_SOE",
         {{"scene", "PcQuoteDetailTab_SOE"},
          {"moduleRules", json::array({mobileModule("Prices", false, 0), mobileModule("Finance", true, 1),
                                       mobileModule("Analysis", false, 2)})}}}};
    return scenes;
}

json mobileRule(const char *key, int type, json data) {
    return {{"configItemDataKey", key}, {"configItemDataType", type}, {"data", std::move(data)}};
}

const std::map<std::string, json> &mobileSeedPersonal() {
    static const std::map<std::string, json> rules = {
        {"LoginCheckPassword", mobileRule("LoginCheckPassword", 2, true)},
        {"PcNpsSwitch", mobileRule("PcNpsSwitch", 2, true)},
        {"NpsCalendarDayLimit", mobileRule("NpsCalendarDayLimit", 1, 30)},
        {"portfolioMode", mobileRule("portfolioMode", 4, "1")}};
    return rules;
}

// The user's effective records: the seeds with the user's writes over them.
std::map<std::string, json> mobileScenes(const MobileUser &user) {
    std::map<std::string, json> scenes = mobileSeedScenes();
    for (const auto &[key, value] : user.scenes)
        scenes[key] = value;
    return scenes;
}
std::map<std::string, json> mobilePersonal(const MobileUser &user) {
    std::map<std::string, json> rules = mobileSeedPersonal();
    for (const auto &[key, value] : user.personal)
        rules[key] = value;
    return rules;
}

// {"moduleRuleList", "personalizeRuleList"} of the keys (all keys when `keys` is null).
json mobileConfigs(const MobileUser &user, const std::vector<std::string> *keys) {
    const auto wanted = [keys](const std::string &key) {
        return !keys || std::find(keys->begin(), keys->end(), key) != keys->end();
    };
    json modules = json::array();
    for (const auto &[key, value] : mobileScenes(user))
        if (wanted(key)) modules.push_back(value);
    json personal = json::array();
    for (const auto &[key, value] : mobilePersonal(user))
        if (wanted(key)) personal.push_back(value);
    return {{"moduleRuleList", modules}, {"personalizeRuleList", personal}};
}

// Stores the rules of a write; false when something is no record.
bool mobileStoreRules(MobileUser &user, const json &body) {
    if (body.contains("moduleRuleList")) {
        const json &list = body["moduleRuleList"];
        if (!list.is_array()) return false;
        for (const json &scene : list) {
            if (!scene.is_object() || !scene.contains("scene") || !scene["scene"].is_string()) return false;
        }
        for (const json &scene : list)
            user.scenes[scene["scene"].get<std::string>()] = scene;
    }
    if (body.contains("personalizeRuleList")) {
        const json &list = body["personalizeRuleList"];
        if (!list.is_array()) return false;
        for (const json &rule : list) {
            if (!rule.is_object() || !rule.contains("configItemDataKey") ||
                !rule["configItemDataKey"].is_string())
                return false;
        }
        for (const json &rule : list)
            user.personal[rule["configItemDataKey"].get<std::string>()] = rule;
    }
    return true;
}

void installBffMobile(Context &ctx) {
    // Runs `fn(user, res)` for a served, signed-in caller.
    const auto serve = [](auto fn) {
        return [fn](Req req, Res res) {
            const std::string id = mobileUser(req, res, true);
            if (id.empty()) return;
            if (!mobileServes("bff-mobile", req)) {
                mobileRawFail(res, 500, 50000, "failure requested");
                return;
            }
            std::lock_guard lock(g_mobileMutex);
            fn(req, res, g_mobileUsers[id]);
        };
    };

    handleEverywhere(ctx, "GET", "/personalization/v3/configs/all", serve([](Req, Res res, MobileUser &user) {
                         sendJson(res, mobileConfigs(user, nullptr));
                     }));
    handleEverywhere(ctx, "GET", "/personalization/v3/config/module_type",
                     serve([](Req req, Res res, MobileUser &user) {
                         const std::string type = mobileParam(req, "module_type");
                         json rules = json::array();
                         const auto personal = mobilePersonal(user);
                         if (type == "personalizeRuleList") {
                             for (const auto &[key, value] : personal)
                                 rules.push_back(value);
                         } else if (personal.count(type)) {
                             rules.push_back(personal.at(type));
                         } else if (type == "quarnGpt") {
                             rules.push_back(mobileRule("quarnGpt", 2, false));
                         }
                         json answer = {{"module_type", type}, {"personalizeRuleList", rules}};
                         // The assistant's configuration: its page and the desktop entry shown.
                         if (type == "quarnGpt") {
                             answer["quarnGptLink"] = "https://gpt.sandbox.invalid/pc";
                             answer["quarnGpt"] = json::array({{{"name", "pcPage"}, {"visible", true}}});
                         }
                         sendJson(res, answer);
                     }));
    handleEverywhere(ctx, "POST", "/personalization/v3/config/personalizeRuleList",
                     serve([](Req req, Res res, MobileUser &user) {
                         if (!mobileStoreRules(user, mobileBody(req)))
                             return mobileRawFail(res, 400, 40001, "personalizeRuleList holds no rules");
                         sendJson(res, {{"code", 0}, {"message", "ok"}});
                     }));
    handleEverywhere(ctx, "POST", R"(/personalization/v3/config/restore/([^/]+))",
                     serve([](Req req, Res res, MobileUser &user) {
                         for (const std::string &key : mobileSplit(req.matches[1])) {
                             user.scenes.erase(key);
                             user.personal.erase(key);
                         }
                         const std::vector<std::string> keys = mobileSplit(req.matches[1]);
                         sendJson(res, mobileConfigs(user, &keys));
                     }));
    handleEverywhere(ctx, "GET", R"(/personalization/v3/config/([^/]+))",
                     serve([](Req req, Res res, MobileUser &user) {
                         const std::vector<std::string> keys = mobileSplit(req.matches[1]);
                         sendJson(res, mobileConfigs(user, &keys));
                     }));
    handleEverywhere(
        ctx, "POST", R"(/personalization/v3/config/([^/]+))", serve([](Req req, Res res, MobileUser &user) {
            // The path names the lists the body carries.
            const json body = mobileBody(req);
            for (const std::string &name : mobileSplit(req.matches[1])) {
                if ((name != "moduleRuleList" && name != "personalizeRuleList") || !body.contains(name))
                    return mobileRawFail(res, 400, 40001,
                                         "the path names a list the body does not carry: " + name);
            }
            if (!mobileStoreRules(user, body)) return mobileRawFail(res, 400, 40001, "malformed rules");
            sendJson(res, {{"code", 0}, {"message", "ok"}});
        }));

    handleEverywhere(ctx, "GET", "/personalization/v1/config/portfolioCostAlgo",
                     serve([](Req, Res res, MobileUser &user) {
                         sendJson(res, {{"portfolioCostAlgo", user.costAlgo}});
                     }));
    handleEverywhere(ctx, "POST", "/personalization/v1/config/portfolioCostAlgo",
                     serve([](Req req, Res res, MobileUser &user) {
                         const json body = mobileBody(req);
                         if (!body.contains("portfolioCostAlgo"))
                             return mobileRawFail(res, 400, 40001, "portfolioCostAlgo required");
                         user.costAlgo = body["portfolioCostAlgo"];
                         sendJson(res, {{"portfolioCostAlgo", user.costAlgo}});
                     }));
    handleEverywhere(ctx, "GET", "/v1/mobile/localization", serve([](Req, Res res, MobileUser &) {
                         sendJson(res, {{"language", "zh_CN"},
                                        {"contentLang", "zh_CN"},
                                        {"region", "HK"},
                                        {"timeZone", "Asia/Hong_Kong"}});
                     }));

    // Chart drawings: stored per symbol as the update sends them.
    handleEverywhere(
        ctx, "POST", "/v1/mobile/graph/query/multiple_symbol", serve([](Req req, Res res, MobileUser &user) {
            json answer = json::array();
            const json body = mobileBody(req);
            for (const json &item : body.value("symbolInfo", json::array())) {
                const std::string symbol = item.is_object() ? item.value("symbol", "") : "";
                const auto found = user.graphs.find(symbol);
                answer.push_back({{"symbol", symbol},
                                  {"graphs", found == user.graphs.end() ? json::array() : found->second}});
            }
            sendJson(res, answer);
        }));
    handleEverywhere(
        ctx, "POST", R"(/v1/mobile/graph/query/([^/]+))", serve([](Req req, Res res, MobileUser &user) {
            const auto found = user.graphs.find(req.matches[1]);
            sendJson(res, {{"symbol", req.matches[1]},
                           {"syncTimestamp", mobileParam(req, "syncTimestamp")},
                           {"graphs", found == user.graphs.end() ? json::array() : found->second}});
        }));
    handleEverywhere(ctx, "POST", "/v1/mobile/graph/update/userId",
                     serve([](Req req, Res res, MobileUser &user) {
                         const json body = mobileBody(req);
                         if (!body.contains("data") || !body["data"].is_array())
                             return mobileRawFail(res, 400, 40001, "data required");
                         for (const json &change : body["data"])
                             user.chartData.push_back(change);
                         sendJson(res, {{"uuid", body.value("uuid", "")}, {"syncTimestamp", nowMs()}});
                     }));
    handleEverywhere(
        ctx, "POST", R"(/v1/mobile/graph/update/([^/]+))", serve([](Req req, Res res, MobileUser &user) {
            const json body = mobileBody(req);
            json &graphs = user.graphs[req.matches[1]];
            if (!graphs.is_array()) graphs = json::array();
            for (const json &graph : body.value("insertGraphInfo", json::array()))
                graphs.push_back(graph);
            sendJson(res, {{"symbol", req.matches[1]}, {"count", graphs.size()}, {"syncTimestamp", nowMs()}});
        }));
    handleEverywhere(ctx, "GET", "/v1/mobile/graph/query/incremental/page",
                     serve([](Req req, Res res, MobileUser &user) {
                         const std::string type = mobileParam(req, "dataType");
                         json items = json::array();
                         for (const json &change : user.chartData)
                             if (change.value("dataType", "") == type) items.push_back(change);
                         sendJson(res, {{"dataType", type},
                                        {"page", mobileParam(req, "page")},
                                        {"size", mobileParam(req, "size")},
                                        {"items", items}});
                     }));
}

// ---- customer --------------------------------------------------------------------------------

void installCustomer(Context &ctx) {
    const auto serve = [](auto fn) {
        return [fn](Req req, Res res) {
            const std::string id = mobileUser(req, res, false);
            if (id.empty()) return;
            if (!mobileServes("customer", req))
                return mobileDefaultFail(res, 50000, "service_unavailable", "failure requested");
            std::lock_guard lock(g_mobileMutex);
            fn(req, res, g_mobileUsers[id]);
        };
    };
    handleEverywhere(ctx, "GET", "/api/v1/individual/account/info", serve([](Req req, Res res, MobileUser &) {
                         mobileDefaultOk(res, {{"account_type", mobileParam(req, "account_type")},
                                               {"account_id", mobileParam(req, "account_id")},
                                               {"customer_id", mobileParam(req, "customer_id")},
                                               {"status", "OPENED"}});
                     }));
    handleEverywhere(
        ctx, "GET", "/api/v1/individual/account/process", serve([](Req req, Res res, MobileUser &) {
            mobileDefaultOk(res, {{"customer_id", mobileParam(req, "customer_id")}, {"step", "COMPLETED"}});
        }));
    handleEverywhere(
        ctx, "GET", "/api/v1/account/margin", serve([](Req req, Res res, MobileUser &) {
            mobileDefaultOk(res, {{"account_id", mobileParam(req, "account_id")}, {"is_margin", true}});
        }));
    handleEverywhere(
        ctx, "GET", R"(/api/v1/account/field/([^/]+))", serve([](Req req, Res res, MobileUser &) {
            if (req.matches[1] != "country_code" && req.matches[1] != "nationality")
                return mobileDefaultFail(res, 40004, "unknown_field",
                                         "unknown field " + std::string(req.matches[1]));
            mobileDefaultOk(
                res,
                json::array(
                    {{{"title", "C"}, {"items", json::array({{{"country", "中国"}, {"code", "+86"}}})}},
                     {{"title", "H"}, {"items", json::array({{{"country", "中国香港"}, {"code", "+852"}}})}},
                     {{"title", "S"},
                      {"items", json::array({{{"country", "Singapore"}, {"code", "+65"}}})}}}));
        }));
    handleEverywhere(ctx, "GET", "/api/v1/customer/trade/preconditions",
                     serve([](Req req, Res res, MobileUser &) {
                         const bool options = mobileParam(req, "product") == "OPTION";
                         json preconditions = json::array();
                         if (options)
                             preconditions.push_back({{"type", "OPTION_KNOWLEDGE"}, {"passed", false}});
                         mobileDefaultOk(res, {{"passed", !options}, {"preconditions", preconditions}});
                     }));
    handleEverywhere(
        ctx, "GET", "/report/api/v1/user/account/docs", serve([](Req req, Res res, MobileUser &) {
            mobileDefaultOk(
                res,
                {{"customer_id", mobileParam(req, "customer_id")},
                 {"docs", json::array({{{"link_code", mobileParam(req, "link_code")}, {"signed", true}}})}});
        }));
    handleEverywhere(
        ctx, "POST", "/report/api/v1/agreement/sign", serve([](Req req, Res res, MobileUser &) {
            const json body = mobileBody(req);
            if (!body.contains("link_codes") || !body["link_codes"].is_array() || body["link_codes"].empty())
                return mobileDefaultFail(res, 40001, "invalid_params", "link_codes required");
            mobileDefaultOk(res,
                            {{"signed", body["link_codes"]}, {"signed_at", body.value("signed_at", "")}});
        }));
    handleEverywhere(ctx, "GET", "/api/v1/verification/status", serve([](Req, Res res, MobileUser &) {
                         mobileDefaultOk(res, {{"status", "VERIFIED"}});
                     }));
    handleEverywhere(ctx, "POST", "/api/v1/account/authority/application",
                     serve([](Req req, Res res, MobileUser &user) {
                         const json body = mobileBody(req);
                         json application = {{"customer_id", body.value("customer_id", json())},
                                             {"account_id", body.value("account_id", json())},
                                             {"account_attr", body.value("account_attr", "")},
                                             {"action", body.value("action", "")},
                                             {"status", "SUCCESS"}};
                         user.applications.push_back(application);
                         mobileDefaultOk(res, application);
                     }));
    handleEverywhere(ctx, "GET", "/api/v1/account/authority/applications",
                     serve([](Req req, Res res, MobileUser &user) {
                         const std::string attr = mobileParam(req, "account_attr");
                         json applications = json::array();
                         if (attr == "OPTION")
                             applications = json::array({{{"status", "PENDING"}}, {{"status", "SUCCESS"}}});
                         for (const json &application : user.applications)
                             if (application.value("account_attr", "") == attr)
                                 applications.push_back(application);
                         mobileDefaultOk(res, {{"applications", applications}});
                     }));
    handleEverywhere(ctx, "GET", "/ipo/api/v1/ipo/ipo", serve([](Req req, Res res, MobileUser &) {
                         mobileDefaultOk(res, {{"symbol", mobileParam(req, "symbol")}, {"status", "LISTED"}});
                     }));
}

// ---- config_analytics and customerSupport ----------------------------------------------------

void installConfigAndSupport(Context &ctx) {
    const auto config = [](auto fn) {
        return [fn](Req req, Res res) {
            if (mobileUser(req, res, true).empty()) return;
            if (!mobileServes("config_analytics", req))
                return mobileRawFail(res, 500, 50000, "failure requested");
            fn(req, res);
        };
    };
    handleEverywhere(
        ctx, "GET", "/config/i18n", config([](Req, Res res) {
            sendJson(
                res,
                {{"is_succ", true},
                 {"data",
                  {{"region", "HK"}, {"license", "SFC"}, {"items", {{"i18n_pc_calendar_ipo", false}}}}}});
        }));
    // "/app/log/check" and "/app/log/handle" belong to the log collection (services/diagnostics.cpp).

    const auto support = [](auto fn) {
        return [fn](Req req, Res res) {
            const std::string id = mobileUser(req, res, false);
            if (id.empty()) return;
            if (!mobileServes("customerSupport", req))
                return mobileDefaultFail(res, 50000, "service_unavailable", "failure requested");
            std::lock_guard lock(g_mobileMutex);
            fn(req, res, g_mobileUsers[id]);
        };
    };
    handleEverywhere(ctx, "GET", "/api/v1/stock/strategy", support([](Req req, Res res, MobileUser &user) {
                         json items = json::array();
                         for (const auto &[id, strategy] : user.strategies)
                             items.push_back(strategy);
                         mobileDefaultOk(res, {{"page", mobileParam(req, "page")},
                                               {"per_page", mobileParam(req, "per_page")},
                                               {"items", items}});
                     }));
    handleEverywhere(
        ctx, "POST", "/api/v1/stock/strategy", support([](Req req, Res res, MobileUser &user) {
            const json body = mobileBody(req);
            if (!body.contains("name") || !body.contains("strategy") || !body["strategy"].is_object())
                return mobileDefaultFail(res, 40001, "invalid_params", "name and strategy required");
            const long long id = user.nextStrategyId++;
            user.strategies[id] = {{"id", id}, {"name", body["name"]}, {"strategy", body["strategy"]}};
            mobileDefaultOk(res, user.strategies[id]);
        }));
    handleEverywhere(ctx, "PUT", "/api/v1/stock/strategy", support([](Req req, Res res, MobileUser &user) {
                         const json body = mobileBody(req);
                         const long long id = body.contains("id") && body["id"].is_string()
                                                  ? std::atoll(body["id"].get<std::string>().c_str())
                                                  : body.value("id", 0LL);
                         if (!user.strategies.count(id))
                             return mobileDefaultFail(res, 40004, "not_found", "no such strategy");
                         user.strategies[id]["name"] = body.value("name", json());
                         user.strategies[id]["strategy"] = body.value("strategy", json::object());
                         mobileDefaultOk(res, user.strategies[id]);
                     }));
    handleEverywhere(ctx, "DELETE", "/api/v1/stock/strategy", support([](Req req, Res res, MobileUser &user) {
                         const long long id = std::atoll(mobileParam(req, "id").c_str());
                         if (!user.strategies.erase(id))
                             return mobileDefaultFail(res, 40004, "not_found", "no such strategy");
                         mobileDefaultOk(res, {{"id", id}});
                     }));
    handleEverywhere(ctx, "GET", "/api/v1/forapp/agreements", support([](Req, Res res, MobileUser &) {
                         mobileDefaultOk(
                             res, json::array({{{"code", "OPTION_RISK"}, {"title", "Option risk disclosure"}},
                                               {{"code", "MARGIN"}, {"title", "Margin agreement"}}}));
                     }));
}

void installMobile(Context &ctx) {
    installBffMobile(ctx);
    installCustomer(ctx);
    installConfigAndSupport(ctx);

    ctx.server.Post("/_sandbox/mobile", [](Req req, Res res) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.contains("service") ||
            !body["service"].is_string())
            return sendJson(res, {{"error", "expected {\"service\", \"fail\"}"}}, 400);
        std::lock_guard lock(g_mobileMutex);
        if (body.value("fail", false))
            g_mobileFailing.insert(body["service"].get<std::string>());
        else
            g_mobileFailing.erase(body["service"].get<std::string>());
        sendJson(res, {{"failing", g_mobileFailing}});
    });
    ctx.server.Get("/_sandbox/mobile", [](Req, Res res) {
        std::lock_guard lock(g_mobileMutex);
        sendJson(res, {{"failing", g_mobileFailing}, {"last", g_mobileLast}});
    });
}

const RegisterRoutes registeredMobile("mobile", installMobile);

} // namespace
} // namespace sandbox
