// The message stream service ("bi-stream"): the pop-up materials the terminal asks for after
// sign-in, the materials a user declined to see again, and the release pack of the client.
//
//   POST "/stream/public/v2/popup" {"uuid", "groupTypeList": ["appLoadedPopup", "pcPopup"]}
//        answers {"groupTypeList": [...]} in the default envelope with the groups of the seeded
//        scenario that were asked for: "appLoadedPopup" holds the compliance notice
//        {"materialInfo": {"materialType": "compliancePopup", "text" (HTML), "materialId"}},
//        "pcPopup" the advertisement materials with "popupSettings": {"region": "US"}. A
//        compliance material the caller forbade is left out (its group too when it empties).
//   POST "/stream/public/popup/forbidden" {"uuid", "materialIdList": [ids]} records the ids for
//        the signed-in user; an empty or missing list is refused (40001).
//   GET  "/stream/public/popup_pack" ?userType=Individual|Institution answers the release pack
//        {"popPackId", "version", "userType", "title"}; another user type is refused (40001).
// All need a valid access token.
//
// Scenarios of the pop-up answer: "none" (the default: no groups), "compliance", "advertisement",
// "both".
// Test helpers: POST "/_sandbox/popups" {"scenario": name, "packId": text}; GET "/_sandbox/popups"
// answers {"scenario", "packId", "popupRequests", "forbidden": {user: [ids]}}; POST
// "/_sandbox/popups/reset" puts back the defaults and clears the forbidden sets and the count.
#include "sandbox.h"

#include <map>
#include <mutex>
#include <set>

namespace sandbox {
namespace {

constexpr const char *kPopupComplianceId = "compliance-terms-2026";
constexpr const char *kPopupDefaultPack = "pc-release-9.3";

std::mutex g_popupMutex;
std::string g_popupScenario = "none";
std::string g_popupPackId = kPopupDefaultPack;
int g_popupRequests = 0;
std::map<std::string, std::set<std::string>> g_popupForbidden; // user id -> material ids

json popupBody(const httplib::Request &req) {
    json body = json::parse(req.body, nullptr, false);
    return body.is_object() ? body : json::object();
}

// Texts of a list of texts or numbers; false when it is no such list.
bool popupTexts(const json &list, std::vector<std::string> &out) {
    if (!list.is_array()) return false;
    for (const json &item : list) {
        if (item.is_string()) out.push_back(item.get<std::string>());
        else if (item.is_number_integer()) out.push_back(std::to_string(item.get<long long>()));
        else return false;
    }
    return true;
}

json popupComplianceGroup() {
    return {{"groupType", "appLoadedPopup"},
            {"materialList",
             json::array({{{"materialInfo",
                            {{"materialType", "compliancePopup"},
                             {"materialId", kPopupComplianceId},
                             {"text", "<p>Before you trade, please read the <a href=\"https://example.com/terms\">"
                                      "client terms</a> and the risk disclosure.</p>"
                                      "<p>请在交易前阅读客户协议与风险披露。</p>"}}}}})}};
}

json popupAdvertisementGroup() {
    return {{"groupType", "pcPopup"},
            {"materialList", json::array({{{"materialId", "pc-ad-1"},
                                           {"imageUrl", "/static/ads/pc-ad-1.png"},
                                           {"jumpUrl", "https://example.com/campaign"}}})},
            {"popupSettings", {{"region", "US"}}}};
}

void installPopups(Context &ctx) {
    handleEverywhere(ctx, "POST", "/stream/public/v2/popup", [](const httplib::Request &req, httplib::Response &res) {
        const TokenCheck token = checkAccessToken(req);
        if (!token.ok()) {
            defaultAuthorized(req, res);
            return;
        }
        std::vector<std::string> asked;
        if (!popupTexts(popupBody(req).value("groupTypeList", json()), asked) || asked.empty())
            return sendDefaultRefused(res, 40001, "groupTypeList must list group types");
        const std::set<std::string> wanted(asked.begin(), asked.end());
        std::lock_guard lock(g_popupMutex);
        ++g_popupRequests;
        json groups = json::array();
        const bool compliance = g_popupScenario == "compliance" || g_popupScenario == "both";
        const bool advertisement = g_popupScenario == "advertisement" || g_popupScenario == "both";
        if (compliance && wanted.count("appLoadedPopup") && !g_popupForbidden[token.userId].count(kPopupComplianceId))
            groups.push_back(popupComplianceGroup());
        if (advertisement && wanted.count("pcPopup")) groups.push_back(popupAdvertisementGroup());
        sendDefaultOk(res, {{"groupTypeList", groups}});
    });
    handleEverywhere(ctx, "POST", "/stream/public/popup/forbidden",
                     [](const httplib::Request &req, httplib::Response &res) {
                         const TokenCheck token = checkAccessToken(req);
                         if (!token.ok()) {
                             defaultAuthorized(req, res);
                             return;
                         }
                         std::vector<std::string> ids;
                         if (!popupTexts(popupBody(req).value("materialIdList", json()), ids) || ids.empty())
                             return sendDefaultRefused(res, 40001, "materialIdList must list material ids");
                         std::lock_guard lock(g_popupMutex);
                         g_popupForbidden[token.userId].insert(ids.begin(), ids.end());
                         sendDefaultOk(res, json::object());
                     });
    handleEverywhere(ctx, "GET", "/stream/public/popup_pack", [](const httplib::Request &req, httplib::Response &res) {
        if (!defaultAuthorized(req, res)) return;
        const std::string userType = req.get_param_value("userType");
        if (userType != "Individual" && userType != "Institution")
            return sendDefaultRefused(res, 40001, "userType must be Individual or Institution");
        std::lock_guard lock(g_popupMutex);
        sendDefaultOk(res, {{"popPackId", g_popupPackId},
                            {"version", "9.3.2"},
                            {"userType", userType},
                            {"title", "What's new"}});
    });

    ctx.server.Post("/_sandbox/popups", [](const httplib::Request &req, httplib::Response &res) {
        const json body = popupBody(req);
        std::lock_guard lock(g_popupMutex);
        if (body.contains("scenario")) {
            const json &scenario = body["scenario"];
            static const std::set<std::string> known = {"none", "compliance", "advertisement", "both"};
            if (!scenario.is_string() || !known.count(scenario.get<std::string>()))
                return sendJson(res, {{"error", "scenario must be none, compliance, advertisement or both"}}, 400);
            g_popupScenario = scenario.get<std::string>();
        }
        if (body.contains("packId")) {
            if (!body["packId"].is_string() || body["packId"].get<std::string>().empty())
                return sendJson(res, {{"error", "packId must be a non-empty text"}}, 400);
            g_popupPackId = body["packId"].get<std::string>();
        }
        sendJson(res, {{"scenario", g_popupScenario}, {"packId", g_popupPackId}});
    });
    ctx.server.Get("/_sandbox/popups", [](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(g_popupMutex);
        json forbidden = json::object();
        for (const auto &[user, ids] : g_popupForbidden)
            forbidden[user] = json(std::vector<std::string>(ids.begin(), ids.end()));
        sendJson(res, {{"scenario", g_popupScenario},
                       {"packId", g_popupPackId},
                       {"popupRequests", g_popupRequests},
                       {"forbidden", forbidden}});
    });
    ctx.server.Post("/_sandbox/popups/reset", [](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(g_popupMutex);
        g_popupScenario = "none";
        g_popupPackId = kPopupDefaultPack;
        g_popupRequests = 0;
        g_popupForbidden.clear();
        sendJson(res, {{"reset", true}});
    });
}

} // namespace

const RegisterRoutes registeredPopups("popups", installPopups);

} // namespace sandbox
