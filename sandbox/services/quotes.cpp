// The quote service ("hqlist"): briefs, details, fundamentals, K-lines of every period with
// paging, intraday trends, ticks, order books, price points, corporate actions, search
// suggestions and market lists, all from the seeded market data. Answers use the quote
// service's envelope: {"ret": 0, ...} on success, {"ret": code, "error", "error_description"}
// for bad requests (unknown symbol 40004, malformed parameters 40001), never a 404.
#include "market/request_time.h"
#include "market/universe.h"
#include "sandbox.h"
#include "services/orderbook.h"
#include "services/ticks.h"

#include <algorithm>
#include <cstdlib>

namespace sandbox {
namespace {

using market::Universe;

const std::string kService = "/hqlist";
// The market path prefixes of the quote paths.
const std::string kPrefix = "(?:/hkstock|/astock|/sistock|/austock|/ukstock|/nzstock|/api/forex|/api/bond)?";

void quoteOk(httplib::Response &res, json body) {
    body["ret"] = 0;
    body["serverTime"] = nowMs();
    sendJson(res, body);
}

void quoteError(httplib::Response &res, int ret, const std::string &error, const std::string &description) {
    sendJson(res, {{"ret", ret}, {"error", error}, {"error_description", description}});
}

void unknownSymbol(httplib::Response &res, const std::string &symbol) {
    quoteError(res, 40004, "symbol_not_found", "unknown symbol: " + symbol);
}

void invalid(httplib::Response &res, const std::string &what) {
    quoteError(res, 40001, "invalid_parameter", what);
}

bool chinese(const httplib::Request &req) {
    return req.get_param_value("lang").rfind("zh", 0) == 0;
}

json named(json item, const httplib::Request &req) {
    item["name"] = chinese(req) ? item["nameCN"] : item["nameEN"];
    return item;
}

// Optional integer query item; false when present but not a number.
bool intParam(const httplib::Request &req, const std::string &key, long long &out) {
    if (!req.has_param(key)) return true;
    const std::string text = req.get_param_value(key);
    char *end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || !end || *end != '\0') return false;
    out = static_cast<long long>(value);
    return true;
}

// {"items": [{"symbol": ...}, ...]} of a POST body; false (and answered) when malformed.
bool symbolsOfBody(const httplib::Request &req, httplib::Response &res, std::vector<std::string> &symbols) {
    const json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object() || !body.contains("items") || !body["items"].is_array()) {
        invalid(res, "the body needs an \"items\" list");
        return false;
    }
    for (const json &item : body["items"]) {
        if (item.is_object() && item.contains("symbol") && item["symbol"].is_string())
            symbols.push_back(item["symbol"].get<std::string>());
        else if (item.is_string())
            symbols.push_back(item.get<std::string>());
    }
    if (symbols.empty()) {
        invalid(res, "no symbols given");
        return false;
    }
    return true;
}

// Briefs, details or fundamentals of the known symbols of the body, in its order.
void perSymbolList(const httplib::Request &req, httplib::Response &res,
                   json (*make)(const market::Security &, const httplib::Request &)) {
    std::vector<std::string> symbols;
    if (!symbolsOfBody(req, res, symbols)) return;
    json items = json::array();
    for (const std::string &symbol : symbols) {
        if (const market::Security *s = Universe::shared().find(symbol)) items.push_back(make(*s, req));
    }
    quoteOk(res, {{"items", items}});
}

json briefOf(const market::Security &s, const httplib::Request &req) {
    return named(Universe::shared().brief(s, market::requestNow(req)), req);
}
json detailOf(const market::Security &s, const httplib::Request &req) {
    return named(Universe::shared().detail(s, market::requestNow(req)), req);
}
json fundamentalOf(const market::Security &s, const httplib::Request &) {
    return Universe::shared().fundamental(s);
}

json barJson(const market::Bar &b) {
    return {{"time", b.time},   {"open", b.open},     {"high", b.high},    {"low", b.low},
            {"close", b.close}, {"volume", b.volume}, {"amount", std::round(b.amount)}};
}

const market::Security *securityOf(const httplib::Request &req, httplib::Response &res, std::size_t match) {
    const std::string symbol = req.matches[match].str();
    const market::Security *s = Universe::shared().find(symbol);
    if (!s) unknownSymbol(res, symbol);
    return s;
}

void candles(const httplib::Request &req, httplib::Response &res) {
    const std::string period = req.matches[1].str();
    const market::Security *s = securityOf(req, res, 2);
    if (!s) return;
    long long limit = 251, begin = -1, end = -1;
    if (!intParam(req, "limit", limit) || !intParam(req, "beginTime", begin) || !intParam(req, "endTime", end))
        return invalid(res, "limit, beginTime and endTime must be numbers");
    const std::int64_t now = market::requestNow(req);
    const std::int64_t endMs = end > 0 ? std::min<std::int64_t>(end, now) : now;
    const auto bars = Universe::shared().bars(*s, period, begin, endMs, static_cast<int>(limit));
    if (!bars) return invalid(res, "unknown period: " + period);
    json items = json::array();
    for (const market::Bar &b : *bars) items.push_back(barJson(b));
    // The next page ends just before the oldest bar of this one.
    quoteOk(res, {{"symbol", s->symbol},
                  {"period", period},
                  {"preClose", Universe::shared().previousClose(*s, now)},
                  {"items", items},
                  {"nextEndTime", bars->empty() ? json() : json(bars->front().time - 1)}});
}

void trend(const httplib::Request &req, httplib::Response &res, const std::string &period, std::size_t match) {
    const market::Security *s = securityOf(req, res, match);
    if (!s) return;
    const int days = period == "5day" ? 5 : 1;
    if (period != "day" && period != "5day") return invalid(res, "unknown trend period: " + period);
    const std::int64_t now = market::requestNow(req);
    json items = json::array();
    double volume = 0, amount = 0;
    for (const market::Bar &b : Universe::shared().intraday(*s, now, days)) {
        volume += static_cast<double>(b.volume);
        amount += b.amount;
        items.push_back({{"time", b.time},
                         {"price", b.close},
                         {"avgPrice", volume > 0 ? std::round(amount / volume / s->multiplier * 1e4) / 1e4 : b.close},
                         {"volume", b.volume}});
    }
    quoteOk(res, {{"symbol", s->symbol},
                  {"period", period},
                  {"preClose", Universe::shared().previousClose(*s, now)},
                  {"marketStatus", Universe::shared().marketStatus(*s, now)},
                  {"items", items}});
}

void tradeTicks(const httplib::Request &req, httplib::Response &res) {
    const market::Security *s = securityOf(req, res, 1);
    if (!s) return;
    long long beginIndex = -1, endIndex = -1, limit = 200;
    if (!intParam(req, "beginIndex", beginIndex) || !intParam(req, "endIndex", endIndex) ||
        !intParam(req, "limit", limit))
        return invalid(res, "beginIndex, endIndex and limit must be numbers");
    const std::vector<market::Tick> ticks = Universe::shared().ticks(*s, market::requestNow(req));
    const long long total = static_cast<long long>(ticks.size());
    long long end = endIndex >= 0 ? std::min(endIndex, total) : total;
    long long begin = beginIndex >= 0 ? beginIndex : std::max(0LL, end - std::max(1LL, limit));
    if (limit > 0) end = std::min(end, begin + limit);
    json items = json::array();
    for (long long i = std::max(0LL, begin); i < end; ++i) {
        const market::Tick &t = ticks[static_cast<std::size_t>(i)];
        items.push_back({{"time", t.time}, {"price", t.price}, {"volume", t.volume}, {"type", t.type}, {"index", t.index}});
    }
    quoteOk(res, {{"symbol", s->symbol}, {"beginIndex", std::max(0LL, begin)}, {"endIndex", end}, {"total", total},
                  {"stats", ticks::minuteStats(items)}, {"items", items}});
}

void minuteTicks(const httplib::Request &req, httplib::Response &res) {
    const market::Security *s = securityOf(req, res, 1);
    if (!s) return;
    long long minute = 0, limit = 200;
    if (!intParam(req, "minute", minute) || !intParam(req, "limit", limit))
        return invalid(res, "minute and limit must be numbers");
    // The minute's ticks as a page: its index range and the minute's statistics.
    json items = json::array();
    for (const market::Tick &t : Universe::shared().ticks(*s, market::requestNow(req))) {
        if (t.time < minute || t.time >= minute + 60000) continue;
        if (limit > 0 && static_cast<long long>(items.size()) >= limit) break;
        items.push_back({{"time", t.time}, {"price", t.price}, {"volume", t.volume}, {"type", t.type}, {"index", t.index}});
    }
    json page = {{"symbol", s->symbol}, {"minute", minute}, {"stats", ticks::minuteStats(items)}, {"items", items}};
    if (!items.empty()) {
        page["beginIndex"] = items.front()["index"];
        page["endIndex"] = items.back()["index"].get<std::int64_t>() + 1;
    }
    quoteOk(res, page);
}

void askBid(const httplib::Request &req, httplib::Response &res, bool brokers) {
    const market::Security *s = securityOf(req, res, 1);
    if (!s) return;
    std::vector<market::Level> asks, bids;
    Universe::shared().orderBook(*s, market::requestNow(req), asks, bids);
    long long limit = 10;
    if (!intParam(req, "limit", limit)) return invalid(res, "limit must be a number");
    const auto side = [&](const std::vector<market::Level> &levels) {
        json list = json::array();
        for (std::size_t i = 0; i < levels.size() && static_cast<long long>(i) < std::max(1LL, limit); ++i) {
            json level = {{"price", levels[i].price}, {"volume", levels[i].volume}, {"count", levels[i].orders}};
            if (brokers) level["brokers"] = json::array({{{"id", std::to_string(1000 + i)}, {"name", "Broker " + std::to_string(i + 1)}}});
            list.push_back(level);
        }
        return list;
    };
    json body = {{"symbol", s->symbol},
                 {"item", {{"symbol", s->symbol}, {"asks", side(asks)}, {"bids", side(bids)}}},
                 {"asks", side(asks)},
                 {"bids", side(bids)}};
    if (!brokers) {
        // The market's own depth and shape beside the plain ten levels.
        std::string error;
        const json book = orderbook::marketBookFields(*s, req, market::requestNow(req), error);
        if (!error.empty()) return invalid(res, error);
        body.update(book);
    }
    quoteOk(res, body);
}

void pricePoints(const httplib::Request &req, httplib::Response &res) {
    const market::Security *s = securityOf(req, res, 1);
    if (!s) return;
    std::map<double, std::pair<std::int64_t, std::int64_t>> byPrice;
    for (const market::Tick &t : Universe::shared().ticks(*s, market::requestNow(req))) {
        auto &entry = byPrice[t.price];
        (t.type == "+" ? entry.first : entry.second) += t.volume;
    }
    json items = json::array();
    for (auto it = byPrice.rbegin(); it != byPrice.rend(); ++it) {
        items.push_back({{"price", it->first},
                         {"volume", it->second.first + it->second.second},
                         {"buyVolume", it->second.first},
                         {"sellVolume", it->second.second}});
    }
    quoteOk(res, {{"item", {{"symbol", s->symbol}, {"items", items}}}});
}

void search(const httplib::Request &req, httplib::Response &res) {
    const std::string keyword = req.get_param_value("keyword");
    if (keyword.empty()) return invalid(res, "keyword is required");
    const std::string marketsParam = req.get_param_value("market");
    long long limit = 50;
    if (!intParam(req, "limit", limit)) return invalid(res, "limit must be a number");
    const auto lower = [](std::string t) {
        std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
        return t;
    };
    const std::string needle = lower(keyword);
    json items = json::array();
    for (const market::Security &s : Universe::shared().securities()) {
        if (!marketsParam.empty() && s.market != "FUT" && s.market != "VA" &&
            ("," + marketsParam + ",").find("," + s.market + ",") == std::string::npos)
            continue;
        if (s.market == "VA" && req.get_param_value("withCryptoCurrency") != "1" &&
            req.get_param_value("withCryptoCurrency") != "true")
            continue;
        const bool match = lower(s.symbol).rfind(needle, 0) == 0 || lower(s.nameEN).find(needle) != std::string::npos ||
                           s.nameCN.find(keyword) != std::string::npos;
        if (!match) continue;
        items.push_back(named({{"symbol", s.symbol},
                               {"market", s.market},
                               {"secType", s.secType},
                               {"nameCN", s.nameCN},
                               {"nameEN", s.nameEN}},
                              req));
        if (static_cast<long long>(items.size()) >= limit) break;
    }
    quoteOk(res, {{"keyword", keyword}, {"items", items}});
}

// The securities of one market code list ("US", "HK", "SH,SZ", ...), as briefs.
json marketBriefs(const std::string &codes, const httplib::Request &req) {
    json items = json::array();
    for (const market::Security &s : Universe::shared().securities()) {
        if (("," + codes + ",").find("," + s.market + ",") == std::string::npos) continue;
        items.push_back(briefOf(s, req));
    }
    return items;
}

std::string marketOfPath(const std::string &path) {
    if (path.find("/hkstock/") != std::string::npos) return "HK";
    if (path.find("/astock/") != std::string::npos) return "SH,SZ";
    if (path.find("/sistock/") != std::string::npos) return "SI";
    if (path.find("/austock/") != std::string::npos) return "AU";
    return "US";
}

void marketQuote(const httplib::Request &req, httplib::Response &res) {
    json items = marketBriefs(marketOfPath(req.path), req);
    const std::string compare = req.has_param("compare") ? req.get_param_value("compare") : "changeRate";
    const bool desc = req.get_param_value("order") != "asc";
    for (const json &item : items) {
        if (!item.contains(compare) || !item[compare].is_number()) return invalid(res, "cannot sort by " + compare);
    }
    std::stable_sort(items.begin(), items.end(), [&](const json &a, const json &b) {
        return desc ? a[compare].get<double>() > b[compare].get<double>() : a[compare].get<double>() < b[compare].get<double>();
    });
    long long page = 0, size = 20;
    if (!intParam(req, "page", page) || !intParam(req, "size", size) || page < 0 || size <= 0)
        return invalid(res, "page and size must be non-negative numbers");
    json pageItems = json::array();
    for (long long i = page * size; i < std::min<long long>(items.size(), (page + 1) * size); ++i)
        pageItems.push_back(items[static_cast<std::size_t>(i)]);
    quoteOk(res, {{"topicId", req.matches.size() > 1 ? req.matches[1].str() : ""},
                  {"page", page},
                  {"totalPage", (static_cast<long long>(items.size()) + size - 1) / size},
                  {"totalCount", items.size()},
                  {"items", pageItems}});
}

void installQuotes(Context &ctx) {
    httplib::Server &s = ctx.server;
    s.Post(kService + "/stock_info/brief/all", [](const httplib::Request &req, httplib::Response &res) {
        perSymbolList(req, res, briefOf);
    });
    s.Post(kService + "/stock_info/detail/global", [](const httplib::Request &req, httplib::Response &res) {
        // With "supportBond" the bonds of the stock service are answered too.
        std::vector<std::string> symbols;
        if (!symbolsOfBody(req, res, symbols)) return;
        const bool bonds = req.get_param_value("supportBond") == "true";
        json items = json::array();
        for (const std::string &symbol : symbols) {
            if (const market::Security *sec = Universe::shared().find(symbol)) items.push_back(detailOf(*sec, req));
            else if (json bond = bonds ? bondDetail(symbol) : json(); !bond.is_null()) items.push_back(bond);
        }
        quoteOk(res, {{"items", items}});
    });
    s.Post(kService + "/stock_info/fundamental/all", [](const httplib::Request &req, httplib::Response &res) {
        perSymbolList(req, res, fundamentalOf);
    });
    s.Post(kService + "/stock_info/brief/delay", [](const httplib::Request &req, httplib::Response &res) {
        std::vector<std::string> symbols;
        if (!symbolsOfBody(req, res, symbols)) return;
        json items = json::array();
        for (const std::string &symbol : symbols) {
            // Fifteen minutes late.
            if (const market::Security *sec = Universe::shared().find(symbol))
                items.push_back(named(Universe::shared().brief(*sec, market::requestNow(req) - 15 * 60000), req));
        }
        quoteOk(res, {{"data", {{"items", items}}}});
    });
    s.Get(kService + kPrefix + "/stock_info/detail/([^/]+)", [](const httplib::Request &req, httplib::Response &res) {
        if (const market::Security *sec = securityOf(req, res, 1)) quoteOk(res, {{"items", json::array({detailOf(*sec, req)})}});
    });
    s.Get(kService + kPrefix + "/stock_info/fundamental/([^/]+)", [](const httplib::Request &req, httplib::Response &res) {
        if (const market::Security *sec = securityOf(req, res, 1))
            quoteOk(res, {{"items", json::array({Universe::shared().fundamental(*sec)})}});
    });
    s.Get(kService + "/astock/symbol/publicity_fund/([^/]+)", [](const httplib::Request &req, httplib::Response &res) {
        if (const market::Security *sec = securityOf(req, res, 1)) quoteOk(res, {{"fund", Universe::shared().fundamental(*sec)}});
    });
    s.Get(kService + kPrefix + "/stock_info/candle_stick/([^/]+)/([^/]+)", candles);
    s.Get(kService + "/api/(?:forex|bond)/candle_stick/([^/]+)/([^/]+)", candles);
    s.Post(kService + "/stock_info/candle_stick/global", [](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.value("items", json()).is_array())
            return invalid(res, "the body needs an \"items\" list of {symbol, period}");
        json groups = json::array();
        const std::int64_t now = market::requestNow(req);
        for (const json &item : body["items"]) {
            if (!item.is_object()) continue;
            const market::Security *sec = Universe::shared().find(item.value("symbol", ""));
            if (!sec) continue;
            const auto bars = Universe::shared().bars(*sec, item.value("period", "day"), -1, now, body.value("limit", 100));
            if (!bars) continue;
            json list = json::array();
            for (const market::Bar &b : *bars) list.push_back(barJson(b));
            groups.push_back({{"symbol", sec->symbol}, {"period", item.value("period", "day")}, {"items", list}});
        }
        quoteOk(res, {{"data", {{"items", groups}}}});
    });
    s.Get(kService + "/stock_info/time_trend/hour_trading_detail/([^/]+)",
          [](const httplib::Request &req, httplib::Response &res) { trend(req, res, "day", 1); });
    s.Get(kService + kPrefix + "/stock_info/time_trend/([^/]+)/([^/]+)", [](const httplib::Request &req, httplib::Response &res) {
        trend(req, res, req.matches[1].str(), 2);
    });
    s.Get(kService + kPrefix + "/stock_info/trade_tick/minute/([^/]+)", minuteTicks);
    s.Get(kService + kPrefix + "/stock_info/trade_tick/([^/]+)", tradeTicks);
    s.Get(kService + "/astock/trade_tick/([^/]+)", tradeTicks);
    s.Get(kService + kPrefix + "/stock_info/ask_bid/([^/]+)",
          [](const httplib::Request &req, httplib::Response &res) { askBid(req, res, false); });
    s.Get(kService + "/hkstock/stock_info/ask_bid_with_broker/([^/]+)",
          [](const httplib::Request &req, httplib::Response &res) { askBid(req, res, true); });
    s.Get(kService + kPrefix + "/stock_info/trade_price_list/([^/]+)", pricePoints);
    s.Post(kService + "/fundamental/corporate_actions/calendar", [](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.value("items", json()).is_array())
            return invalid(res, "the body needs an \"items\" list");
        json items = json::array();
        for (const json &code : body["items"]) {
            const std::string symbol = code.is_string() ? code.get<std::string>()
                                                        : (code.is_object() ? code.value("symbol", "") : "");
            if (const market::Security *sec = Universe::shared().find(symbol))
                items.push_back({{"symbol", symbol}, {"actions", Universe::shared().corporateActions(*sec)}});
        }
        quoteOk(res, {{"data", {{"items", items}}}});
    });
    s.Get(kService + "/fundamental/corporate_actions/details/([^/]+)", [](const httplib::Request &req, httplib::Response &res) {
        if (const market::Security *sec = securityOf(req, res, 1))
            quoteOk(res, {{"data", {{"items", Universe::shared().corporateActions(*sec)}}}});
    });
    s.Get(kService + "/suggest/v13", search);
    s.Get(kService + "/hkstock/warrant/os/suggest/([^/]+)", [](const httplib::Request &req, httplib::Response &res) {
        json items = json::array();
        for (const market::Security &sec : Universe::shared().securities()) {
            if (sec.secType == "WAR" && (sec.underlying == req.matches[1].str() || sec.symbol.rfind(req.matches[1].str(), 0) == 0))
                items.push_back(named({{"symbol", sec.symbol}, {"market", sec.market}, {"secType", sec.secType},
                                       {"nameCN", sec.nameCN}, {"nameEN", sec.nameEN}}, req));
        }
        quoteOk(res, {{"items", items}});
    });
    // Market lists.
    s.Get(kService + kPrefix + "/market/topics", [](const httplib::Request &req, httplib::Response &res) {
        quoteOk(res, {{"order", req.get_param_value("order")},
                      {"items", json::array({{{"topicId", "all"}, {"name", "全部"}}, {{"topicId", "etf"}, {"name", "ETF"}}})}});
    });
    s.Post(kService + kPrefix + "/market/quote/([^/]+)", marketQuote);
    s.Post(kService + "/market/global_indices", [](const httplib::Request &req, httplib::Response &res) {
        quoteOk(res, {{"items", marketBriefs("US", req)}});
    });
    s.Get(kService + kPrefix + "/market/today", [](const httplib::Request &req, httplib::Response &res) {
        quoteOk(res, {{"item", {{"items", marketBriefs(marketOfPath(req.path), req)}}}});
    });
    s.Get(kService + kPrefix + "/market/up_down/summary", [](const httplib::Request &req, httplib::Response &res) {
        int up = 0, down = 0, flat = 0;
        for (const json &b : marketBriefs(marketOfPath(req.path), req)) {
            const double rate = b["changeRate"].get<double>();
            (rate > 0 ? up : rate < 0 ? down : flat)++;
        }
        quoteOk(res, {{"item", {{"up", up}, {"down", down}, {"flat", flat}}}});
    });
    for (const char *kind : {"/explore/hot", "/explore/unusual"}) {
        s.Get(kService + kPrefix + kind, [](const httplib::Request &req, httplib::Response &res) {
            quoteOk(res, {{"items", marketBriefs(marketOfPath(req.path), req)}});
        });
    }
    s.Get(kService + kPrefix + "/board/industry", [](const httplib::Request &req, httplib::Response &res) {
        quoteOk(res, {{"items", json::array({{{"id", "tech"}, {"name", chinese(req) ? "科技" : "Technology"}},
                                             {{"id", "finance"}, {"name", chinese(req) ? "金融" : "Financials"}}})}});
    });
    s.Get(kService + "/market/closed/calendar", [](const httplib::Request &req, httplib::Response &res) {
        if (!Universe::shared().market(req.get_param_value("market"))) return invalid(res, "unknown market");
        quoteOk(res, {{"items", json::array()}});
    });
}

const RegisterRoutes registeredQuotes("quotes", installQuotes);

} // namespace
} // namespace sandbox
