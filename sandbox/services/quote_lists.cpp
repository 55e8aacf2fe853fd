// The quote service's market-wide and reference endpoints: indices, boards and rankings,
// explore lists, connect tops, related securities, activities, HK warrant statistics, the
// option screener with saved strategies, stock notes, usage tracking, thumbnails, chip
// distribution, the broker list and reference data. Same envelope as the per-security
// endpoints ({"ret": 0, ...}; activities use the discovery envelope {"code": 200, "data"}).
#include "market/request_time.h"
#include "market/universe.h"
#include "sandbox.h"
#include "services/hud_notices.h"
#include "services/status_bar.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

namespace sandbox {
namespace {

using market::Universe;

const std::string kHq = "/hqlist";
const std::string kMarketPrefix = "(?:/hkstock|/astock|/sistock|/austock|/ukstock|/nzstock)?";

void listOk(httplib::Response &res, json body) {
    body["ret"] = 0;
    body["serverTime"] = nowMs();
    sendJson(res, body);
}

void listInvalid(httplib::Response &res, const std::string &what) {
    sendJson(res, {{"ret", 40001}, {"error", "invalid_parameter"}, {"error_description", what}});
}

std::string marketCodesOf(const std::string &path) {
    if (path.find("/hkstock/") != std::string::npos) return "HK";
    if (path.find("/astock/") != std::string::npos) return "SH,SZ";
    if (path.find("/sistock/") != std::string::npos) return "SI";
    if (path.find("/austock/") != std::string::npos) return "AU";
    if (path.find("/crypto/") != std::string::npos) return "VA";
    return "US";
}

std::vector<const market::Security *> securitiesOf(const std::string &codes, const std::string &secType = "") {
    std::vector<const market::Security *> list;
    for (const market::Security &s : Universe::shared().securities()) {
        if (("," + codes + ",").find("," + s.market + ",") == std::string::npos) continue;
        if (!secType.empty() && s.secType != secType) continue;
        list.push_back(&s);
    }
    return list;
}

json briefsOf(const std::vector<const market::Security *> &list, const httplib::Request &req) {
    json items = json::array();
    for (const market::Security *s : list) {
        json b = Universe::shared().brief(*s, market::requestNow(req));
        b["name"] = req.get_param_value("lang").rfind("zh", 0) == 0 ? b["nameCN"] : b["nameEN"];
        items.push_back(b);
    }
    return items;
}

// [symbol, name, price, changeRate, market] rows.
json rowsOf(const std::vector<const market::Security *> &list, const httplib::Request &req, bool withMarket) {
    json rows = json::array();
    for (const json &b : briefsOf(list, req)) {
        json row = json::array({b["symbol"], b["name"], b["latestPrice"], b["changeRate"]});
        if (withMarket) row.push_back(b["market"]);
        rows.push_back(row);
    }
    return rows;
}

const std::vector<std::pair<std::string, std::string>> &boards() {
    static const std::vector<std::pair<std::string, std::string>> list = {
        {"tech", "Technology"}, {"finance", "Financials"}, {"energy", "Energy"}, {"consumer", "Consumer"}};
    return list;
}

json boardItems(const std::string &kind) {
    json items = json::array();
    for (const auto &[id, name] : boards())
        items.push_back({{"id", kind + "_" + id}, {"packageId", kind + "_" + id}, {"name", name}, {"type", kind}});
    return items;
}

// Stock notes are each user's own: user id -> note symbol -> record.
std::mutex g_notesMutex;
std::map<std::string, std::map<std::string, json>> g_notes;
std::int64_t g_nextNoteId = 1;

// The note owner: the access token's user. False when it has answered 401.
bool notesUser(const httplib::Request &req, httplib::Response &res, std::string &user) {
    const TokenCheck token = checkAccessToken(req);
    if (!token.ok()) {
        sendJson(res,
                 {{"ret", 401},
                  {"error", token.state == TokenCheck::missing ? "unauthorized" : "invalid_token"},
                  {"error_description", token.reason()}},
                 401);
        return false;
    }
    user = token.userId;
    return true;
}
std::mutex g_strategiesMutex;
std::map<std::string, json> g_strategies;
int g_nextStrategy = 1;

void installQuoteLists(Context &ctx) {
    httplib::Server &s = ctx.server;
    using Req = const httplib::Request &;
    using Res = httplib::Response &;

    // Indices and reference data.
    s.Get(kHq + "/market/(?:v1/)?([^/]+)/indices", [](Req req, Res res) {
        const std::string code = req.matches[1].str();
        // The status bar's market statuses (every market at once under "ALL").
        if ((code == "ALL" || req.has_param("configIndices")) && answerStatusBarIndices(req, res, code)) return;
        if (!Universe::shared().market(code)) return listInvalid(res, "unknown market " + code);
        listOk(res, {{"items", briefsOf(securitiesOf(code), req)}});
    });
    s.Get(kHq + "/api/global/tick-size", [](Req, Res res) {
        json data = json::object();
        for (const market::Security &sec : Universe::shared().securities()) data[sec.symbol] = sec.tick;
        listOk(res, {{"data", data}});
    });
    s.Get(kHq + "/api/common/symbol_pool", [](Req, Res res) {
        // The two pools the client keeps: symbols with related ETFs, and underlyings whose
        // options also trade in the extended hours.
        listOk(res, {{"data",
                      {{"relatedEtfSymbols", json::array({"SPY", "QQQ", "02800"})},
                       {"optionGthUlSymbols", json::array({"AAPL", "TSLA"})}}}});
    });
    s.Get(kHq + "/api/common/config", [](Req, Res res) {
        listOk(res, {{"data", {{"exchanges", {{"US", "NASDAQ"}, {"HK", "HKEX"}, {"SH", "SSE"}, {"SZ", "SZSE"}}}}}});
    });
    s.Post(kHq + "/stock_info/thumbnail/all", [](Req req, Res res) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.value("items", json()).is_array())
            return listInvalid(res, "the body needs an \"items\" list");
        json items = json::array();
        for (const json &item : body["items"]) {
            const std::string symbol = item.is_object() ? item.value("symbol", "") : (item.is_string() ? item.get<std::string>() : "");
            const market::Security *sec = Universe::shared().find(symbol);
            if (!sec) continue;
            json points = json::array();
            for (const market::Bar &b : Universe::shared().intraday(*sec, market::requestNow(req))) points.push_back(b.close);
            items.push_back({{"symbol", symbol}, {"market", sec->market}, {"preClose", Universe::shared().previousClose(*sec, market::requestNow(req))},
                             {"points", points}});
        }
        listOk(res, {{"items", items}});
    });
    // Symbol validation: {"items": [{"symbol", "market", "secType", ...}]} answers the known
    // entries (a market or type given must match) with the service's own symbol. Futures come
    // back with an empty market, options in the option symbol text ("AAPL 20260116 200 CALL").
    // An item with the symbol "_sandbox_fail" makes the service fail.
    s.Post(kHq + "/api/global/symbol/validation", [](Req req, Res res) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.value("items", json()).is_array())
            return listInvalid(res, "the body needs an \"items\" list");
        const auto sameCode = [](const std::string &asked, const std::string &known) {
            return asked.empty() || std::equal(asked.begin(), asked.end(), known.begin(), known.end(),
                                               [](char a, char b) { return std::toupper(a) == std::toupper(b); });
        };
        json items = json::array();
        for (const json &item : body["items"]) {
            if (!item.is_object()) continue;
            const std::string symbol = item.value("symbol", "");
            if (symbol == "_sandbox_fail") return listInvalid(res, "validation failure requested");
            const market::Security *sec = Universe::shared().find(symbol);
            if (!sec || !sameCode(item.value("market", ""), sec->market) || !sameCode(item.value("secType", ""), sec->secType))
                continue;
            std::string answered = sec->symbol;
            if (sec->secType == "OPT") {
                char strike[32];
                std::snprintf(strike, sizeof strike, "%g", sec->strike);
                answered = sec->underlying + " " + sec->expiry + " " + strike + " " + sec->right;
            }
            items.push_back({{"symbol", answered},
                             {"market", sec->secType == "FUT" ? "" : sec->market},
                             {"secType", sec->secType},
                             {"quarnSymbol", "Q." + sec->market + "." + sec->symbol}});
        }
        listOk(res, {{"data", {{"items", items}}}});
    });
    s.Post(kHq + "/stock_info/position/all", [](Req req, Res res) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.value("items", json()).is_array())
            return listInvalid(res, "the body needs \"items\" and \"itemFields\"");
        json items = json::array();
        for (const json &item : body["items"]) {
            const market::Security *sec = Universe::shared().find(item.is_object() ? item.value("symbol", "") : "");
            if (sec) items.push_back(Universe::shared().detail(*sec, market::requestNow(req)));
        }
        listOk(res, {{"data", {{"items", items}}}});
    });
    s.Get(kHq + "/risk/status/([^/]+)", [](Req req, Res res) {
        if (!Universe::shared().find(req.matches[1].str()))
            return sendJson(res, {{"ret", 40004}, {"error", "symbol_not_found"}, {"error_description", "unknown symbol"}});
        listOk(res, {{"item", {{"symbol", req.matches[1].str()}, {"status", isRiskySymbol(req.matches[1].str())}}}});
    });
    s.Get(kHq + "(?:/hkstock)?/stock_info/cyq/([^/]+)", [](Req req, Res res) {
        const market::Security *sec = Universe::shared().find(req.matches[1].str());
        if (!sec) return sendJson(res, {{"ret", 40004}, {"error", "symbol_not_found"}, {"error_description", "unknown symbol"}});
        const double last = Universe::shared().lastPrice(*sec, market::requestNow(req));
        json distribution = json::array();
        for (int i = -5; i <= 5; ++i)
            distribution.push_back({{"price", Universe::shared().roundToTick(*sec, last * (1 + i * 0.01))},
                                    {"ratio", (6 - std::abs(i)) / 36.0}});
        listOk(res, {{"item", {{"symbol", sec->symbol}, {"distribution", distribution}}}});
    });
    s.Post(kHq + "/sistock/stock_info/detail/unit_share", [](Req req, Res res) {
        const json body = json::parse(req.body, nullptr, false);
        json items = json::array();
        if (!body.is_discarded() && body.is_object()) {
            for (const json &item : body.value("items", json::array())) {
                const market::Security *sec = Universe::shared().find(item.is_object() ? item.value("symbol", "") : "");
                if (sec && sec->market == "SI") items.push_back(Universe::shared().detail(*sec, market::requestNow(req)));
            }
        }
        listOk(res, {{"items", items}});
    });
    s.Get(kHq + "/hkstock/stock_info/broker_list", [](Req req, Res res) {
        const long long page = std::atoll(req.get_param_value("page").c_str());
        long long size = std::atoll(req.get_param_value("size").c_str());
        if (size <= 0) size = 20;
        const int total = 25;
        json items = json::array();
        for (long long i = page * size; i < std::min<long long>(total, (page + 1) * size); ++i)
            items.push_back({{"id", std::to_string(1000 + i)}, {"name", "Broker " + std::to_string(i + 1)}});
        listOk(res, {{"items", items}, {"page", page}, {"totalPage", (total + size - 1) / size}});
    });
    s.Get(kHq + "/stock_info/ask_bid_ipo/([^/]+)", [](Req req, Res res) {
        listOk(res, {{"item", {{"symbol", req.matches[1].str()}, {"asks", json::array()}, {"bids", json::array()}}}});
    });

    // Boards and rankings.
    s.Get(kHq + kMarketPrefix + "/(?:v1/)?board/concept", [](Req, Res res) { listOk(res, {{"items", boardItems("concept")}}); });
    s.Get(kHq + kMarketPrefix + "/market/all/plate", [](Req req, Res res) {
        const std::string type = req.get_param_value("type");
        json items = json::array();
        if (type.empty() || type.find("industry") != std::string::npos)
            for (const json &b : boardItems("industry")) items.push_back(b);
        if (type.empty() || type.find("concept") != std::string::npos)
            for (const json &b : boardItems("concept")) items.push_back(b);
        listOk(res, {{"items", items}});
    });
    s.Get(kHq + kMarketPrefix + "/ranking/([^/]+)", [](Req req, Res res) {
        json items = briefsOf(securitiesOf(marketCodesOf(req.path), "STK"), req);
        const std::string compare = req.get_param_value("compare") == "latestPrice" ? "latestPrice" : "changeRate";
        const bool desc = req.get_param_value("order") != "asc";
        std::stable_sort(items.begin(), items.end(), [&](const json &a, const json &b) {
            return desc ? a[compare].get<double>() > b[compare].get<double>() : a[compare].get<double>() < b[compare].get<double>();
        });
        listOk(res, {{"packageId", req.matches[1].str()}, {"items", items}});
    });
    s.Get(kHq + "/market/([^/]+)/quote/([^/]+)", [](Req req, Res res) {
        if (!Universe::shared().market(req.matches[1].str())) return listInvalid(res, "unknown market " + req.matches[1].str());
        listOk(res, {{"items", json::array({{{"topicId", req.matches[2].str()},
                                              {"items", briefsOf(securitiesOf(req.matches[1].str()), req)}}})}});
    });
    s.Get(kHq + "(?:/hkstock/market/index/contribution|" + kMarketPrefix + "/market/index)/([^/]*)", [](Req req, Res res) {
        const bool withMarket = req.matches[1].str() == "package_indices_QNETCN";
        listOk(res, {{"topics", json::array({{{"packageName", req.matches[1].str()},
                                               {"data", rowsOf(securitiesOf(marketCodesOf(req.path), "STK"), req, withMarket)}}})}});
    });
    s.Get(kHq + "(?:/hkstock)?/value_analysis/industry/rank/all", [](Req, Res res) {
        json items = json::array();
        for (const auto &[id, name] : boards()) items.push_back({{"industryId", id}, {"name", name}, {"changeRate", 0.0}});
        listOk(res, {{"item", {{"items", items}}}});
    });
    s.Post(kHq + "(?:" + kMarketPrefix + "/explore/ranks|/crypto/rank/stock)", [](Req req, Res res) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.value("items", json()).is_array())
            return listInvalid(res, "the body needs an \"items\" list");
        json ranks = json::array();
        for (const json &rank : body["items"])
            ranks.push_back({{"rank", rank}, {"items", briefsOf(securitiesOf(marketCodesOf(req.path)), req)}});
        listOk(res, {{"items", ranks}});
    });

    // HK connect tops.
    s.Get(kHq + "/hkstock/market/connect/(turnover_top|cross_volume)/([^/]+)", [](Req req, Res res) {
        listOk(res, {{"item", {{"id", req.matches[2].str()}, {"items", briefsOf(securitiesOf("HK", "STK"), req)}}}});
    });
    s.Get(kHq + "/hkstock/market/market_wide/([^/]+)", [](Req req, Res res) {
        listOk(res, {{"constituents", {{"id", req.matches[1].str()}, {"data", rowsOf(securitiesOf("HK", "STK"), req, false)}}}});
    });
    s.Get(kHq + "/stock_info/company_contracts", [](Req req, Res res) {
        const market::Security *sec = Universe::shared().find(req.get_param_value("symbol"));
        json items = json::array();
        if (sec) {
            for (const market::Security &other : Universe::shared().securities())
                if (other.underlying == sec->symbol) items.push_back({{"symbol", other.symbol}, {"secType", other.secType}});
        }
        listOk(res, {{"items", items}});
    });
    s.Post(kHq + "/api/global/related-etf", [](Req req, Res res) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || body.value("symbol", "").empty())
            return listInvalid(res, "symbol is required");
        json items = json::array();
        for (const market::Security &sec : Universe::shared().securities())
            if (sec.etf) items.push_back(Universe::shared().brief(sec, market::requestNow(req)));
        listOk(res, {{"data", {{"symbol", body["symbol"]}, {"items", items}}}});
    });
    s.Get(kHq + "/discovery/api/v1/activities(/latest)?", [](Req req, Res res) {
        if (req.has_param("packageName")) return answerPackageActivities(req, res);
        sendJson(res, {{"code", 200}, {"data", {{"items", briefsOf(securitiesOf("US", "STK"), req)}}}});
    });

    // HK warrants.
    s.Get(kHq + "/hkstock/warrant/os/uls", [](Req req, Res res) {
        listOk(res, {{"items", briefsOf(securitiesOf("HK", "STK"), req)}});
    });
    s.Get(kHq + "/hkstock/warrant/filter/([^/]+)", [](Req req, Res res) {
        json items = json::array();
        for (const market::Security *sec : securitiesOf("HK", "WAR"))
            if (sec->underlying == req.matches[1].str()) items.push_back(Universe::shared().brief(*sec, market::requestNow(req)));
        listOk(res, {{"items", items}, {"page", std::atoll(req.get_param_value("page").c_str())}});
    });
    s.Get(kHq + "/hkstock/warrant/stat/(os|amount|stocks)", [](Req req, Res res) {
        listOk(res, {{"items", briefsOf(securitiesOf("HK", "WAR"), req)}});
    });
    s.Get(kHq + "/hkstock/warrant/stat/(brief|ratio)", [](Req req, Res res) {
        listOk(res, {{"item", {{"kind", req.matches[1].str()}, {"callRatio", 0.55}, {"putRatio", 0.45}}}});
    });

    // Option screener.
    s.Get(kHq + "/v1/screener/indicators", [](Req req, Res res) {
        if (req.get_param_value("market").empty() || req.get_param_value("screenerType").empty())
            return listInvalid(res, "market and screenerType are required");
        listOk(res, {{"items", json::array({{{"field", "impliedVol"}}, {{"field", "delta"}}, {{"field", "openInterest"}}})}});
    });
    s.Post(kHq + "/v1/screener/strategy", [](Req req, Res res) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || req.get_param_value("type").empty())
            return listInvalid(res, "type and a strategy object are required");
        std::lock_guard lock(g_strategiesMutex);
        const std::string id = std::to_string(g_nextStrategy++);
        json strategy = body;
        strategy["id"] = id;
        strategy["type"] = req.get_param_value("type");
        g_strategies[id] = strategy;
        listOk(res, {{"item", strategy}});
    });
    s.Put(kHq + "/v1/screener/strategy", [](Req req, Res res) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.contains("id")) return listInvalid(res, "the strategy needs its id");
        std::lock_guard lock(g_strategiesMutex);
        const std::string id = body["id"].is_string() ? body["id"].get<std::string>() : body["id"].dump();
        if (!g_strategies.count(id)) return sendJson(res, {{"ret", 40404}, {"error", "not_found"}, {"error_description", "no strategy " + id}});
        g_strategies[id] = body;
        listOk(res, {{"item", body}});
    });
    s.Delete(kHq + "/v1/screener/strategy", [](Req req, Res res) {
        std::lock_guard lock(g_strategiesMutex);
        if (!g_strategies.erase(req.get_param_value("id")))
            return sendJson(res, {{"ret", 40404}, {"error", "not_found"}, {"error_description", "no strategy " + req.get_param_value("id")}});
        listOk(res, json::object());
    });
    s.Get(kHq + "/v1/screener/strategy/desk", [](Req, Res res) {
        std::lock_guard lock(g_strategiesMutex);
        json items = json::array();
        for (const auto &[id, strategy] : g_strategies) items.push_back(strategy);
        listOk(res, {{"items", items}});
    });
    s.Post(kHq + "/v1/screener/filter", [](Req req, Res res) {
        json items = json::array();
        for (const market::Security *sec : securitiesOf("US", "OPT")) items.push_back(Universe::shared().brief(*sec, market::requestNow(req)));
        listOk(res, {{"items", items}});
    });
    s.Get(kHq + "/option/all_diff_symbol_options", [](Req, Res res) {
        listOk(res, {{"items", json::array({"AAPL"})}});
    });

    // Stock notes and usage tracking.
    s.Get(kHq + "/api/symbol/remark", [](Req req, Res res) {
        std::string user;
        if (!notesUser(req, res, user)) return;
        std::lock_guard lock(g_notesMutex);
        json items = json::array();
        for (const auto &[symbol, note] : g_notes[user]) items.push_back(note);
        listOk(res, {{"data", {{"items", items}}}});
    });
    s.Post(kHq + "/api/symbol/remark", [](Req req, Res res) {
        std::string user;
        if (!notesUser(req, res, user)) return;
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.value("name", json()).is_string() ||
            body["name"].get<std::string>().empty())
            return listInvalid(res, "name is required");
        const auto text = [&body](const char *key) {
            return body.value(key, json()).is_string() ? body[key].get<std::string>() : std::string();
        };
        std::lock_guard lock(g_notesMutex);
        const std::string name = body["name"];
        json &note = g_notes[user][name];
        const json id = note.is_object() ? note["id"] : json(g_nextNoteId++);
        note = {{"id", id}, {"name", name}, {"alias_name", text("alias_name")}, {"store", text("store")}};
        listOk(res, {{"item", note}});
    });
    s.Delete(kHq + "/api/symbol/remark", [](Req req, Res res) {
        std::string user;
        if (!notesUser(req, res, user)) return;
        std::lock_guard lock(g_notesMutex);
        g_notes[user].erase(req.get_param_value("name"));
        listOk(res, json::object());
    });
    s.Post(kHq + "/log", [](Req req, Res res) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.value("items", json()).is_array())
            return listInvalid(res, "the body needs an \"items\" list");
        listOk(res, {{"accepted", body["items"].size()}});
    });
}

const RegisterRoutes registeredQuoteLists("quote lists", installQuoteLists);

} // namespace
} // namespace sandbox
