// The quote endpoints of the stock service that the per-security engine does not call: the
// watch list, Australian briefs, profiles and fundamentals, US ETF depth, ETF holdings and bond
// intraday trends, plus the bond details that the global detail endpoint adds on request. Same
// envelope as the other quote endpoints ({"ret": 0, ...}; bad requests {"ret": 40001 | 40004,
// "error", "error_description"}), never a 404.
//
// Test helper: GET "/_sandbox/requests?path=<request path>" tells how many requests reached the
// HTTP server with exactly that path (every path is counted before routing), so that a test can
// tell an answer that came over HTTP from one that came through the push gateway.
#include "market/request_time.h"
#include "market/universe.h"
#include "sandbox.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>

namespace sandbox {
namespace {

using market::Universe;

const std::string kHqStock = "/hqlist";

struct Bond {
    const char *symbol;
    const char *secType; // "BOND" or "BOND_YIELD"
    const char *nameCN;
    const char *nameEN;
    double price;
    double ytm;
};

// A treasury, a corporate bond and a yield series; US market, deterministic prices.
const Bond kBonds[] = {
    {"US91282CJZ59", "BOND", "美国国债 4.25% 2034", "US Treasury 4.25% 2034", 98.75, 4.41},
    {"US037833DV96", "BOND", "苹果公司债 2.4% 2030", "Apple Inc. 2.4% 2030", 91.2, 4.32},
    {"US10Y", "BOND_YIELD", "美国10年期国债收益率", "US 10 Year Treasury Yield", 4.38, 4.38},
};

const Bond *bondOf(const std::string &symbol) {
    for (const Bond &b : kBonds)
        if (symbol == b.symbol) return &b;
    return nullptr;
}

void stockOk(httplib::Response &res, json body) {
    body["ret"] = 0;
    body["serverTime"] = nowMs();
    sendJson(res, body);
}

void stockInvalid(httplib::Response &res, const std::string &what) {
    sendJson(res, {{"ret", 40001}, {"error", "invalid_parameter"}, {"error_description", what}});
}

void stockUnknown(httplib::Response &res, const std::string &symbol) {
    sendJson(res, {{"ret", 40004}, {"error", "symbol_not_found"}, {"error_description", "unknown symbol: " + symbol}});
}

// A list of texts from the query: repeated "key" or "key[]" items, a JSON array text or a
// comma-separated text.
std::vector<std::string> listParam(const httplib::Request &req, const std::string &key) {
    std::vector<std::string> out;
    for (const std::string &name : {key, key + "[]"}) {
        const std::size_t n = req.get_param_value_count(name);
        for (std::size_t i = 0; i < n; ++i) {
            const std::string text = req.get_param_value(name, i);
            const json parsed = json::parse(text, nullptr, false);
            if (parsed.is_array()) {
                for (const json &v : parsed)
                    if (v.is_string()) out.push_back(v.get<std::string>());
                continue;
            }
            std::size_t start = 0;
            while (start <= text.size()) {
                const std::size_t comma = text.find(',', start);
                const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                if (!part.empty()) out.push_back(part);
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        }
    }
    return out;
}

bool intQuery(const httplib::Request &req, const std::string &key, long long &out) {
    if (!req.has_param(key)) return true;
    const std::string text = req.get_param_value(key);
    char *end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || !end || *end != '\0' || !std::isfinite(value)) return false;
    out = static_cast<long long>(value);
    return true;
}

bool chineseRequest(const httplib::Request &req) {
    return req.get_param_value("lang").rfind("zh", 0) == 0;
}

const market::Security *auSecurity(const std::string &symbol) {
    const market::Security *s = Universe::shared().find(symbol);
    return s && s->market == "AU" ? s : nullptr;
}

// The market of an ETF holdings path prefix.
std::string holdingMarketOf(const std::string &prefix) {
    if (prefix == "/hkstock") return "HK";
    if (prefix == "/sistock") return "SI";
    if (prefix == "/austock") return "AU";
    return "US";
}

std::uint64_t textHash(const std::string &text) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ULL;
    return h;
}

std::mutex g_hitsMutex;
std::map<std::string, std::int64_t> g_hits;

void installStockService(Context &ctx) {
    httplib::Server &s = ctx.server;
    s.Get("/_sandbox/requests", [](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(g_hitsMutex);
        const std::string path = req.get_param_value("path");
        const auto it = g_hits.find(path);
        sendJson(res, {{"path", path}, {"count", it == g_hits.end() ? 0 : it->second}});
    });

    s.Get(kHqStock + "/watchlist/get", [](const httplib::Request &req, httplib::Response &res) {
        const std::string group = req.has_param("group") ? req.get_param_value("group") : "0";
        const std::string marketCode = req.has_param("market") ? req.get_param_value("market") : "ALL";
        const bool lite = req.get_param_value("lite") == "true" || req.get_param_value("lite") == "1";
        json items = json::array();
        for (const char *symbol : {"AAPL", "TSLA", "00700", "600519", "D05", "BHP", "SPY"}) {
            const market::Security *sec = Universe::shared().find(symbol);
            if (!sec || (marketCode != "ALL" && sec->market != marketCode)) continue;
            json item = Universe::shared().brief(*sec, market::requestNow(req));
            item["name"] = chineseRequest(req) ? item["nameCN"] : item["nameEN"];
            if (lite) item = {{"symbol", item["symbol"]}, {"market", item["market"]}, {"name", item["name"]}};
            items.push_back(item);
        }
        if (req.get_param_value("supportBond") != "false") {
            for (const Bond &b : kBonds)
                if (marketCode == "ALL" || marketCode == "US")
                    items.push_back({{"symbol", b.symbol}, {"market", "US"}, {"secType", b.secType},
                                     {"name", chineseRequest(req) ? b.nameCN : b.nameEN}, {"latestPrice", b.price}});
        }
        stockOk(res, {{"group", group}, {"market", marketCode}, {"items", items}});
    });

    // Australian securities.
    s.Get(kHqStock + "/austock/stock_info/brief", [](const httplib::Request &req, httplib::Response &res) {
        const std::vector<std::string> symbols = listParam(req, "symbols");
        if (symbols.empty()) return stockInvalid(res, "symbols is required");
        json items = json::array();
        for (const std::string &symbol : symbols) {
            const market::Security *sec = auSecurity(symbol);
            if (!sec) continue;
            json item = Universe::shared().brief(*sec, market::requestNow(req));
            if (req.get_param_value("includeAskBid") == "true") {
                item["askPrice"] = item["latestPrice"].get<double>() + sec->tick;
                item["bidPrice"] = item["latestPrice"].get<double>() - sec->tick;
            }
            items.push_back(item);
        }
        stockOk(res, {{"items", items}});
    });
    s.Get(kHqStock + "/austock/stock_info/profile", [](const httplib::Request &req, httplib::Response &res) {
        const std::string symbol = req.get_param_value("symbol");
        const market::Security *sec = auSecurity(symbol);
        if (!sec) return stockUnknown(res, symbol);
        stockOk(res, {{"item",
                       {{"symbol", sec->symbol},
                        {"market", "AU"},
                        {"nameCN", sec->nameCN},
                        {"nameEN", sec->nameEN},
                        {"exchange", "ASX"},
                        {"listingDate", 946684800000LL + static_cast<std::int64_t>(textHash(symbol) % 5000) * 86400000LL},
                        {"employees", 10000 + textHash(symbol) % 90000}}}});
    });
    s.Get(kHqStock + "/austock/stock_info/fundamental", [](const httplib::Request &req, httplib::Response &res) {
        const std::string symbol = req.get_param_value("symbol");
        const market::Security *sec = auSecurity(symbol);
        if (!sec) return stockUnknown(res, symbol);
        json item = Universe::shared().fundamental(*sec);
        item["delay"] = req.get_param_value("delay") == "true";
        stockOk(res, {{"items", json::array({item})}});
    });

    // US ETF depth (the gateway's JSON answer is the same document).
    s.Get(kHqStock + "/etf/depth/([^/]+)", [](const httplib::Request &req, httplib::Response &res) {
        const std::string symbol = req.matches[1].str();
        const json answer = etfDepthAnswer(symbol);
        if (answer.is_null()) return stockUnknown(res, symbol);
        sendJson(res, answer);
    });

    // ETF holdings, by market prefix.
    s.Get(kHqStock + "(|/hkstock|/sistock|/austock)/etf/constituent/holding/([^/]+)",
          [](const httplib::Request &req, httplib::Response &res) {
              const std::string marketCode = holdingMarketOf(req.matches[1].str());
              const std::string symbol = req.matches[2].str();
              const market::Security *etf = Universe::shared().find(symbol);
              if (!etf || !etf->etf || etf->market != marketCode) return stockUnknown(res, symbol);
              long long page = 0, size = 10;
              if (!intQuery(req, "page", page) || !intQuery(req, "size", size) || page < 0 || size <= 0)
                  return stockInvalid(res, "page and size must be non-negative numbers");
              std::vector<const market::Security *> members;
              for (const market::Security &sec : Universe::shared().securities())
                  if (sec.market == etf->market && sec.secType == "STK" && !sec.etf) members.push_back(&sec);
              json items = json::array();
              double total = 0;
              for (const market::Security *m : members) total += 1 + double(textHash(symbol + m->symbol) % 100);
              for (long long i = page * size; i < std::min<long long>(members.size(), (page + 1) * size); ++i) {
                  const market::Security *m = members[static_cast<std::size_t>(i)];
                  const double weight = (1 + double(textHash(symbol + m->symbol) % 100)) / total;
                  items.push_back({{"symbol", m->symbol},
                                   {"nameCN", m->nameCN},
                                   {"nameEN", m->nameEN},
                                   {"weight", std::round(weight * 1e4) / 1e4},
                                   {"shares", 1000 + static_cast<std::int64_t>(textHash(m->symbol) % 100000)}});
              }
              stockOk(res, {{"data",
                             {{"symbol", symbol},
                              {"page", page},
                              {"size", size},
                              {"totalCount", members.size()},
                              {"items", items}}}});
          });

    // Bond intraday trends: one point a minute from 09:30 New York time of the request's day.
    s.Get(kHqStock + "/api/bond/time_trend/([^/]+)/([^/]+)", [](const httplib::Request &req, httplib::Response &res) {
        const std::string period = req.matches[1].str();
        const std::string symbol = req.matches[2].str();
        const Bond *bond = bondOf(symbol);
        if (!bond) return stockUnknown(res, symbol);
        if (period != "day" && period != "5day") return stockInvalid(res, "unknown trend period: " + period);
        const std::int64_t now = market::requestNow(req);
        const std::int64_t dayStart = now - now % 86400000LL + (13 * 60 + 30) * 60000LL;
        json items = json::array();
        std::uint64_t step = textHash(symbol);
        double price = bond->price;
        for (std::int64_t t = dayStart; t <= std::min<std::int64_t>(now, dayStart + 390 * 60000LL); t += 60000) {
            step = step * 6364136223846793005ULL + 1442695040888963407ULL;
            price = std::max(0.01, price + (double((step >> 33) % 21) - 10) / 1000);
            items.push_back({{"time", t}, {"price", std::round(price * 1000) / 1000}, {"ytm", bond->ytm}});
        }
        stockOk(res, {{"symbol", symbol}, {"period", period}, {"preClose", bond->price}, {"items", items}});
    });
}

const RegisterRoutes registeredStockService("stock_service", installStockService);

} // namespace

void countRequestPath(const std::string &path) {
    std::lock_guard lock(g_hitsMutex);
    ++g_hits[path];
}

json bondDetail(const std::string &symbol) {
    const Bond *b = bondOf(symbol);
    if (!b) return nullptr;
    return {{"symbol", b->symbol}, {"market", "US"},         {"secType", b->secType},
            {"nameCN", b->nameCN}, {"nameEN", b->nameEN},    {"latestPrice", b->price},
            {"preClose", b->price}, {"ytm", b->ytm},         {"currency", "USD"},
            {"bondType", std::string(b->secType) == "BOND" ? "TREASURY" : ""}};
}

json etfDepthAnswer(const std::string &symbol) {
    const market::Security *etf = Universe::shared().find(symbol);
    if (!etf || !etf->etf || etf->market != "US") return nullptr;
    const double mid = Universe::shared().brief(*etf, nowMs())["latestPrice"].get<double>();
    json asks = json::array(), bids = json::array();
    for (int i = 0; i < 5; ++i) {
        asks.push_back({{"price", std::round((mid + etf->tick * (i + 1)) * 100) / 100}, {"volume", 100 * (i + 1)}});
        bids.push_back({{"price", std::round((mid - etf->tick * (i + 1)) * 100) / 100}, {"volume", 100 * (i + 2)}});
    }
    return {{"ret", 0}, {"serverTime", nowMs()}, {"data", {{"symbol", symbol}, {"asks", asks}, {"bids", bids}}}};
}

} // namespace sandbox
