// The quote side's smaller services, each in its own envelope, from the seeded market data:
//
//   future-contract  contracts, trading times, margins, main-contract references, next market
//                    status, hot categories ({"data": X}; failures a 4xx {"code", "message",
//                    "description"}). The exchange list is services/futures_contract.cpp.
//   grey-quote       HK grey-market detail, trend, K-lines, order book, ticks and price points of
//                    the HK securities (quote envelope {"ret": 0, ...}; an unknown symbol answers
//                    {"ret": 40004, "error", "error_description", "msg", "msgCn"}).
//   crypto-web       coin details, price points, lists and rankings, trend, K-lines, ticks, order
//                    book, thumbnails, fear and greed index, all coins (quote envelope).
//   hqlist/discovery activities of a market or of symbols ({"code": 200, "data"}).
//   hq-perm          the user's quote permissions ({"is_succ": true, "data"}).
//   theme            scene push announcements ({"is_succ": true, "data": {"list"}}).
//   news             highlight news and notices (the body as it stands; failures HTTP 500).
//
// Futures contracts: "ESmain" and "CLmain" are main contracts referring to "ES2606" and
// "CL2607"; "XX2606" names no exchange (its package fails).
//
// Test helpers: POST "/_sandbox/quote-side" {"service": one of the names above ("discovery" for
// the activities), "fail": true | false} makes every endpoint of that service answer its
// failure envelope; GET "/_sandbox/quote-side" tells the failing services and how many requests
// each service answered.
#include "market/request_time.h"
#include "market/universe.h"
#include "sandbox.h"
#include "services/ticks.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <set>

namespace sandbox {
namespace {

using market::Universe;
using Req = const httplib::Request &;
using Res = httplib::Response &;

std::mutex g_sideMutex;
std::set<std::string> g_sideFailing;
std::map<std::string, long long> g_sideRequests;

// Counts the request; true when the service is switched to fail.
bool sideFails(const std::string &service) {
    std::lock_guard lock(g_sideMutex);
    ++g_sideRequests[service];
    return g_sideFailing.count(service) > 0;
}

const std::set<std::string> &sideServices() {
    static const std::set<std::string> names = {"future-contract", "grey-quote", "crypto-web", "discovery",
                                                "hq-perm",         "theme",      "news"};
    return names;
}

// ---- envelopes ---------------------------------------------------------------------------

void sideFutOk(Res res, json data) {
    sendJson(res, {{"data", std::move(data)}});
}
void sideFutFail(Res res, int status, int code, const std::string &message, const std::string &description) {
    sendJson(res, {{"code", code}, {"message", message}, {"description", description}}, status);
}

void sideQuoteOk(Res res, json body) {
    body["ret"] = 0;
    body["serverTime"] = nowMs();
    sendJson(res, body);
}
void sideQuoteFail(Res res, int ret, const std::string &error, const std::string &description) {
    sendJson(res, {{"ret", ret},
                   {"error", error},
                   {"error_description", description},
                   {"msg", description},
                   {"msgCn", ret == 40004 ? "未知的代码" : "服务暂不可用"}});
}
void sideServiceDown(Res res) {
    sideQuoteFail(res, 50000, "service_unavailable", "failure requested");
}

void sideDefaultOk(Res res, json data) {
    sendJson(res, {{"is_succ", true}, {"data", std::move(data)}});
}
void sideDefaultFail(Res res) {
    sendJson(res, {{"is_succ", false},
                   {"data",
                    {{"error_code", 50000},
                     {"error", "service_unavailable"},
                     {"error_message", "failure requested"}}}});
}

// ---- market data helpers ------------------------------------------------------------------

json sideBar(const market::Bar &b) {
    return {{"time", b.time},
            {"open", b.open},
            {"high", b.high},
            {"low", b.low},
            {"close", b.close},
            {"volume", b.volume},
            {"amount", std::round(b.amount)}};
}

long long sideInt(Req req, const std::string &key, long long fallback) {
    if (!req.has_param(key)) return fallback;
    char *end = nullptr;
    const std::string text = req.get_param_value(key);
    const double value = std::strtod(text.c_str(), &end);
    return text.empty() || !end || *end != '\0' ? fallback : static_cast<long long>(value);
}

const market::Security *sideSecurity(const std::string &symbol, const char *market) {
    const market::Security *s = Universe::shared().find(symbol);
    return s && s->market == market ? s : nullptr;
}

json sideTicks(const market::Security &s, std::int64_t now, long long beginIndex, long long endIndex,
               long long limit) {
    const std::vector<market::Tick> ticks = Universe::shared().ticks(s, now);
    const long long total = static_cast<long long>(ticks.size());
    long long end = endIndex >= 0 ? std::min(endIndex, total) : total;
    const long long begin = beginIndex >= 0 ? beginIndex : std::max(0LL, end - std::max(1LL, limit));
    if (limit > 0) end = std::min(end, begin + limit);
    json items = json::array();
    for (long long i = std::max(0LL, begin); i < end; ++i) {
        const market::Tick &t = ticks[static_cast<std::size_t>(i)];
        items.push_back({{"time", t.time},
                         {"price", t.price},
                         {"volume", t.volume},
                         {"type", t.type},
                         {"index", t.index}});
    }
    return {{"symbol", s.symbol},
            {"beginIndex", std::max(0LL, begin)},
            {"endIndex", end},
            {"total", total},
            {"stats", ticks::minuteStats(items)},
            {"items", items}};
}

json sideBook(const market::Security &s, std::int64_t now) {
    std::vector<market::Level> asks, bids;
    Universe::shared().orderBook(s, now, asks, bids);
    const auto side = [](const std::vector<market::Level> &levels) {
        json list = json::array();
        for (const market::Level &l : levels)
            list.push_back({{"price", l.price}, {"volume", l.volume}, {"count", l.orders}});
        return list;
    };
    return {{"symbol", s.symbol}, {"asks", side(asks)}, {"bids", side(bids)}};
}

json sidePricePoints(const market::Security &s, std::int64_t now) {
    std::map<double, std::pair<std::int64_t, std::int64_t>> byPrice;
    for (const market::Tick &t : Universe::shared().ticks(s, now)) {
        auto &entry = byPrice[t.price];
        (t.type == "+" ? entry.first : entry.second) += t.volume;
    }
    json items = json::array();
    for (auto it = byPrice.rbegin(); it != byPrice.rend(); ++it)
        items.push_back({{"price", it->first},
                         {"volume", it->second.first + it->second.second},
                         {"buyVolume", it->second.first},
                         {"sellVolume", it->second.second}});
    return {{"symbol", s.symbol}, {"items", items}};
}

json sideTrend(const market::Security &s, std::int64_t now, const std::string &period) {
    json items = json::array();
    for (const market::Bar &b : Universe::shared().intraday(s, now, period == "5day" ? 5 : 1))
        items.push_back({{"time", b.time}, {"price", b.close}, {"volume", b.volume}});
    return {{"symbol", s.symbol},
            {"period", period},
            {"preClose", Universe::shared().previousClose(s, now)},
            {"marketStatus", Universe::shared().marketStatus(s, now)},
            {"items", items}};
}

// Bars of the request's period and symbol; null for an unknown period.
json sideBars(Req req, const market::Security &s, const std::string &period, std::int64_t now) {
    const long long limit = sideInt(req, "limit", 251);
    const long long begin = sideInt(req, "beginTime", -1);
    const long long end = sideInt(req, "endTime", -1);
    const auto bars = Universe::shared().bars(
        s, period, begin, end > 0 ? std::min<std::int64_t>(end, now) : now, static_cast<int>(limit));
    if (!bars) return nullptr;
    json items = json::array();
    for (const market::Bar &b : *bars)
        items.push_back(sideBar(b));
    return {{"symbol", s.symbol},
            {"period", period},
            {"preClose", Universe::shared().previousClose(s, now)},
            {"items", items}};
}

std::vector<const market::Security *> sideSecuritiesOf(const char *market) {
    std::vector<const market::Security *> out;
    for (const market::Security &s : Universe::shared().securities())
        if (s.market == market) out.push_back(&s);
    return out;
}

// ---- futures contracts -------------------------------------------------------------------

struct SideContract {
    const char *code, *symbol, *exchangeId, *exchangeCode, *name;
    bool isMain;
    const char *refer; // the contract a main contract refers to
    const char *categoryId;
    double multiplier;
};

const std::vector<SideContract> &sideContracts() {
    static const std::vector<SideContract> contracts = {
        {"ESmain", "ES", "1", "CME", "E-mini S&P 500 Main", true, "ES2606", "index", 50},
        {"ES2606", "ES", "1", "CME", "E-mini S&P 500 2606", false, "", "index", 50},
        {"CLmain", "CL", "2", "NYMEX", "WTI Crude Oil Main", true, "CL2607", "energy", 1000},
        {"CL2607", "CL", "2", "NYMEX", "WTI Crude Oil 2607", false, "", "energy", 1000},
        {"XX2606", "XX", "", "", "Contract without exchange", false, "", "other", 1},
    };
    return contracts;
}

const SideContract *sideContract(const std::string &code) {
    for (const SideContract &c : sideContracts())
        if (code == c.code) return &c;
    return nullptr;
}

json sideContractJson(const SideContract &c) {
    json out = {{"contractCode", c.code},
                {"contractId", std::string("C-") + c.code},
                {"symbol", c.symbol},
                {"symbolId", c.symbol},
                {"name", c.name},
                {"symbolName", c.name},
                {"securityType", "FUT"},
                {"isMain", c.isMain},
                {"currency", "USD"},
                {"multiplier", c.multiplier},
                {"displayMultiplier", 1},
                {"categoryId", c.categoryId},
                {"maxScale", 2},
                {"firstNoticeDate", "20260520"},
                {"lastTradingDate", "20260619"}};
    if (*c.exchangeId) {
        out["exchangeId"] = c.exchangeId;
        out["exchangeCode"] = c.exchangeCode;
    }
    return out;
}

// The day's sessions of the futures market around now: trading 00:00-16:00 and 17:00-24:00
// market time (UTC-6), bidding the 15 minutes before each.
json sideTradingTimeJson(const SideContract &c, std::int64_t now) {
    const std::int64_t day = 86400000, offset = -6 * 3600000LL;
    const std::int64_t localMidnight = (now + offset) / day * day - offset;
    const auto span = [](std::int64_t a, std::int64_t b) { return json::array({a, b}); };
    return {{"contractCode", c.code},
            {"currentTradingTime", json::array({span(localMidnight, localMidnight + 16 * 3600000LL),
                                                span(localMidnight + 17 * 3600000LL, localMidnight + day)})},
            {"currentBiddingTime", json::array({span(localMidnight + 16 * 3600000LL + 45 * 60000,
                                                     localMidnight + 17 * 3600000LL)})},
            {"holidayBeginTime", 0},
            {"holidayEndTime", 0}};
}

json sideMarketStatusJson(const SideContract &c, std::int64_t now) {
    const market::Security *s = Universe::shared().find(std::string(c.symbol) + "main");
    const std::string status = s ? Universe::shared().marketStatus(*s, now) : "CLOSED";
    return {{"contractCode", c.code},
            {"marketStatus", status == "TRADING" ? "CLOSED" : "TRADING"},
            {"beginTime", now + 3600000}};
}

json sideReferJson(const SideContract &c) {
    const SideContract *target = *c.refer ? sideContract(c.refer) : nullptr;
    return {{"contractCode", c.code},
            {"contract", target ? sideContractJson(*target) : json()},
            {"start", target ? 1767225600000LL : 0},
            {"end", target ? 1781654400000LL : 0}};
}

// The contract codes of a POST body; false (and answered) when malformed.
bool sideContractCodesOf(Req req, Res res, std::vector<std::string> &codes) {
    const json body = json::parse(req.body, nullptr, false);
    if (!body.is_object() || !body.contains("contractCodes") || !body["contractCodes"].is_array()) {
        sideFutFail(res, 400, 40001, "invalid_parameter", "the body needs a \"contractCodes\" list");
        return false;
    }
    for (const json &code : body["contractCodes"])
        if (code.is_string()) codes.push_back(code.get<std::string>());
    return true;
}

// GET handler of one contract by "contractCode": make(contract, now), or the failure.
template <class Make> httplib::Server::Handler sidePerContract(Make make) {
    return [make](Req req, Res res) {
        if (sideFails("future-contract"))
            return sideFutFail(res, 500, 50000, "futures_failure", "failure requested");
        const SideContract *c = sideContract(req.get_param_value("contractCode"));
        if (!c)
            return sideFutFail(res, 400, 40004, "contract_not_found",
                               "unknown contract: " + req.get_param_value("contractCode"));
        sideFutOk(res, make(*c, market::requestNow(req)));
    };
}

template <class Make> httplib::Server::Handler sidePerContracts(Make make) {
    return [make](Req req, Res res) {
        if (sideFails("future-contract"))
            return sideFutFail(res, 500, 50000, "futures_failure", "failure requested");
        std::vector<std::string> codes;
        if (!sideContractCodesOf(req, res, codes)) return;
        json items = json::array();
        for (const std::string &code : codes)
            if (const SideContract *c = sideContract(code))
                items.push_back(make(*c, market::requestNow(req)));
        sideFutOk(res, {{"items", items}});
    };
}

void sideInstallFutureContracts(httplib::Server &s) {
    const std::string p = "/future-contract";
    s.Get(p + "/fut/exchange/id", [](Req req, Res res) {
        if (sideFails("future-contract"))
            return sideFutFail(res, 500, 50000, "futures_failure", "failure requested");
        const std::string id = req.get_param_value("exchangeId");
        for (const SideContract &c : sideContracts())
            if (*c.exchangeId && id == c.exchangeId)
                return sideFutOk(res, {{"exchangeId", c.exchangeId},
                                       {"exchangeCode", c.exchangeCode},
                                       {"code", c.exchangeCode}});
        sideFutFail(res, 400, 40004, "exchange_not_found", "unknown exchange: " + id);
    });
    const auto hots = [](bool detail) {
        return [detail](Req, Res res) {
            if (sideFails("future-contract"))
                return sideFutFail(res, 500, 50000, "futures_failure", "failure requested");
            json list = json::array();
            for (const char *category : {"index", "energy"}) {
                json entry = {{"categoryId", category}, {"name", category}};
                if (detail) {
                    json contracts = json::array();
                    for (const SideContract &c : sideContracts())
                        if (std::string(c.categoryId) == category && c.isMain)
                            contracts.push_back(sideContractJson(c));
                    entry["contracts"] = contracts;
                }
                list.push_back(entry);
            }
            sideFutOk(res, list);
        };
    };
    s.Get(p + "/fut/category/hot/simple", hots(false));
    s.Get(p + "/fut/category/hot/detail", hots(true));
    s.Get(p + "/fut/contract/category/detail", [](Req req, Res res) {
        if (sideFails("future-contract"))
            return sideFutFail(res, 500, 50000, "futures_failure", "failure requested");
        json list = json::array();
        for (const SideContract &c : sideContracts())
            if (req.get_param_value("categoryId") == c.categoryId) list.push_back(sideContractJson(c));
        sideFutOk(res, list);
    });
    s.Get(p + "/fut/contract/code",
          sidePerContract([](const SideContract &c, std::int64_t) { return sideContractJson(c); }));
    s.Post(p + "/fut/contract/codes", [](Req req, Res res) {
        if (sideFails("future-contract"))
            return sideFutFail(res, 500, 50000, "futures_failure", "failure requested");
        std::vector<std::string> codes;
        if (!sideContractCodesOf(req, res, codes)) return;
        json list = json::array();
        for (const std::string &code : codes)
            if (const SideContract *c = sideContract(code)) list.push_back(sideContractJson(*c));
        sideFutOk(res, list);
    });
    s.Get(p + "/fut/contract/tradingtime", sidePerContract(sideTradingTimeJson));
    s.Post(p + "/fut/contract/tradingtime/multi", sidePerContracts(sideTradingTimeJson));
    s.Get(p + "/fut/contract/margin", sidePerContract([](const SideContract &c, std::int64_t) {
              return json{{"contractCode", c.code},
                          {"initialMargin", c.multiplier * 250},
                          {"maintenanceMargin", c.multiplier * 200},
                          {"currency", "USD"}};
          }));
    s.Get(p + "/fut/contract/refer",
          sidePerContract([](const SideContract &c, std::int64_t) { return sideReferJson(c); }));
    s.Post(p + "/fut/contract/refer/multi",
           sidePerContracts([](const SideContract &c, std::int64_t) { return sideReferJson(c); }));
    s.Get(p + "/fut/symbol/contract", [](Req req, Res res) {
        if (sideFails("future-contract"))
            return sideFutFail(res, 500, 50000, "futures_failure", "failure requested");
        json list = json::array();
        for (const SideContract &c : sideContracts())
            if (req.get_param_value("symbolId") == c.symbol) list.push_back(sideContractJson(c));
        sideFutOk(res, list);
    });
    s.Get(p + "/fut/market_status/next", sidePerContract(sideMarketStatusJson));
    s.Post(p + "/fut/market_status/next/multi", sidePerContracts(sideMarketStatusJson));
    s.Get(p + "/fut/exchange/contract/main/all", [](Req, Res res) {
        if (sideFails("future-contract"))
            return sideFutFail(res, 500, 50000, "futures_failure", "failure requested");
        json byExchange = json::object();
        for (const SideContract &c : sideContracts())
            if (c.isMain) byExchange[c.exchangeId].push_back(sideContractJson(c));
        sideFutOk(res, byExchange);
    });
}

// ---- grey market -------------------------------------------------------------------------

// The HK security of the path's symbol (match 1 or `match`); null when answered.
const market::Security *sideGreySecurity(Req req, Res res, std::size_t match) {
    if (sideFails("grey-quote")) {
        sideServiceDown(res);
        return nullptr;
    }
    const std::string symbol = req.matches[match].str();
    const market::Security *s = sideSecurity(symbol, "HK");
    if (!s) sideQuoteFail(res, 40004, "symbol_not_found", "unknown grey-market symbol: " + symbol);
    return s;
}

void sideInstallGrey(httplib::Server &s) {
    const std::string p = "/grey-quote/hkstock/stock_info";
    s.Get(p + "/detail/grey_market/([^/]+)", [](Req req, Res res) {
        if (sideFails("grey-quote")) return sideServiceDown(res);
        const market::Security *sec = sideSecurity(req.matches[1].str(), "HK");
        json items = json::array();
        if (sec) {
            const std::int64_t now = market::requestNow(req);
            json detail = Universe::shared().detail(*sec, now);
            detail["greyMarket"] = true;
            if (req.get_param_value("includeAskBid") == "1" || req.get_param_value("includeAskBid") == "true")
                detail["askBid"] = sideBook(*sec, now);
            items.push_back(detail);
        }
        sideQuoteOk(res, {{"items", items}});
    });
    s.Get(p + "/time_trend/grey_market/([^/]+)/([^/]+)", [](Req req, Res res) {
        const market::Security *sec = sideGreySecurity(req, res, 2);
        if (sec) sideQuoteOk(res, sideTrend(*sec, market::requestNow(req), req.matches[1].str()));
    });
    s.Get(p + "/candle_stick/grey_market/([^/]+)/([^/]+)", [](Req req, Res res) {
        const market::Security *sec = sideGreySecurity(req, res, 2);
        if (!sec) return;
        const json bars = sideBars(req, *sec, req.matches[1].str(), market::requestNow(req));
        if (bars.is_null())
            return sideQuoteFail(res, 40001, "invalid_parameter", "unknown period: " + req.matches[1].str());
        sideQuoteOk(res, bars);
    });
    s.Get(p + "/ask_bid/grey_market/([^/]+)", [](Req req, Res res) {
        const market::Security *sec = sideGreySecurity(req, res, 1);
        if (sec) sideQuoteOk(res, sideBook(*sec, market::requestNow(req)));
    });
    s.Get(p + "/trade_tick/grey_market/([^/]+)", [](Req req, Res res) {
        const market::Security *sec = sideGreySecurity(req, res, 1);
        if (sec)
            sideQuoteOk(res, sideTicks(*sec, market::requestNow(req), sideInt(req, "beginIndex", -1),
                                       sideInt(req, "endIndex", -1), sideInt(req, "limit", 200)));
    });
    s.Get(p + "/trade_price_list/grey_market/([^/]+)", [](Req req, Res res) {
        const market::Security *sec = sideGreySecurity(req, res, 1);
        if (sec) sideQuoteOk(res, {{"item", sidePricePoints(*sec, market::requestNow(req))}});
    });
}

// ---- crypto ------------------------------------------------------------------------------

const market::Security *sideCryptoOf(const std::string &symbol, Res res) {
    const market::Security *s = sideSecurity(symbol, "VA");
    if (!s) sideQuoteFail(res, 40004, "symbol_not_found", "unknown coin: " + symbol);
    return s;
}

// The "symbols" list of a POST body; false (and answered) when malformed or empty.
bool sideCryptoSymbolsOf(Req req, Res res, std::vector<std::string> &symbols) {
    const json body = json::parse(req.body, nullptr, false);
    if (body.is_object() && body.contains("symbols") && body["symbols"].is_array())
        for (const json &symbol : body["symbols"])
            if (symbol.is_string()) symbols.push_back(symbol.get<std::string>());
    if (symbols.empty())
        sideQuoteFail(res, 40001, "invalid_parameter", "the body needs a non-empty \"symbols\" list");
    return !symbols.empty();
}

json sideCryptoRanking(Req req) {
    const json body = json::parse(req.body, nullptr, false);
    const std::string order = body.is_object() ? body.value("order", "desc") : "desc";
    const std::int64_t now = market::requestNow(req);
    std::vector<const market::Security *> coins = sideSecuritiesOf("VA");
    const auto change = [now](const market::Security *s) {
        return Universe::shared().lastPrice(*s, now) / Universe::shared().previousClose(*s, now) - 1;
    };
    std::sort(coins.begin(), coins.end(), [&](const market::Security *a, const market::Security *b) {
        return order == "asc" ? change(a) < change(b) : change(a) > change(b);
    });
    json items = json::array();
    for (const market::Security *s : coins)
        items.push_back(Universe::shared().brief(*s, now));
    return {{"topicId", body.is_object() ? body.value("topicId", "") : ""},
            {"page", body.is_object() ? body.value("page", 0) : 0},
            {"items", items}};
}

void sideInstallCrypto(httplib::Server &s) {
    const std::string p = "/crypto-web";
    // Every crypto handler runs behind the failure switch.
    const auto guarded = [](httplib::Server::Handler inner) {
        return [inner = std::move(inner)](Req req, Res res) {
            if (sideFails("crypto-web")) return sideServiceDown(res);
            inner(req, res);
        };
    };
    s.Post(p + "/api/crypto/detail", guarded([](Req req, Res res) {
               std::vector<std::string> symbols;
               if (!sideCryptoSymbolsOf(req, res, symbols)) return;
               json items = json::array();
               for (const std::string &symbol : symbols)
                   if (const market::Security *c = sideSecurity(symbol, "VA"))
                       items.push_back(Universe::shared().detail(*c, market::requestNow(req)));
               sideQuoteOk(res, {{"data", {{"items", items}}}});
           }));
    s.Get(p + "/crypto/trade_price_list/([^/]+)", guarded([](Req req, Res res) {
              if (const market::Security *c = sideCryptoOf(req.matches[1].str(), res))
                  sideQuoteOk(res, sidePricePoints(*c, market::requestNow(req)));
          }));
    s.Get(p + "/market/quote/([^/]+)", guarded([](Req req, Res res) {
              json items = json::array();
              for (const market::Security *c : sideSecuritiesOf("VA"))
                  items.push_back(Universe::shared().brief(*c, market::requestNow(req)));
              sideQuoteOk(res, {{"topicId", req.get_param_value("topicId")}, {"items", items}});
          }));
    for (const char *kind : {"list", "exploreMore", "stock"})
        s.Post(p + "/api/crypto/rank/" + kind, guarded([](Req req, Res res) {
                   sideQuoteOk(res, {{"data", sideCryptoRanking(req)}});
               }));
    s.Get(p + "/api/crypto/time_trend/([^/]+)", guarded([](Req req, Res res) {
              if (const market::Security *c = sideCryptoOf(req.get_param_value("symbol"), res))
                  sideQuoteOk(res, {{"data", sideTrend(*c, market::requestNow(req), req.matches[1].str())}});
          }));
    s.Get(p + "/api/crypto/kline", guarded([](Req req, Res res) {
              const market::Security *c = sideCryptoOf(req.get_param_value("symbol"), res);
              if (!c) return;
              const json bars = sideBars(req, *c, req.get_param_value("period"), market::requestNow(req));
              if (bars.is_null()) return sideQuoteFail(res, 40001, "invalid_parameter", "unknown period");
              sideQuoteOk(res, {{"data", bars}, {"symbol", c->symbol}});
          }));
    s.Post(p + "/api/crypto/kline/batch", guarded([](Req req, Res res) {
               const json body = json::parse(req.body, nullptr, false);
               const std::string period = body.is_object() ? body.value("period", "day") : "day";
               json items = json::array();
               if (body.is_object() && body.contains("symbols") && body["symbols"].is_array())
                   for (const json &symbol : body["symbols"])
                       if (const market::Security *c =
                               symbol.is_string() ? sideSecurity(symbol.get<std::string>(), "VA") : nullptr) {
                           const json bars = sideBars(req, *c, period, market::requestNow(req));
                           if (!bars.is_null()) items.push_back(bars);
                       }
               sideQuoteOk(res, {{"data", {{"items", items}}}});
           }));
    s.Get(p + "/crypto/trade_tick/([^/]+)", guarded([](Req req, Res res) {
              if (const market::Security *c = sideCryptoOf(req.matches[1].str(), res))
                  sideQuoteOk(res, sideTicks(*c, market::requestNow(req), sideInt(req, "beginIndex", -1),
                                             sideInt(req, "endIndex", -1), sideInt(req, "limit", 200)));
          }));
    s.Post(p + "/api/crypto/thumbnail", guarded([](Req req, Res res) {
               std::vector<std::string> symbols;
               if (!sideCryptoSymbolsOf(req, res, symbols)) return;
               const std::int64_t now = market::requestNow(req);
               json items = json::array();
               for (const std::string &symbol : symbols) {
                   const market::Security *c = sideSecurity(symbol, "VA");
                   if (!c) continue;
                   json prices = json::array();
                   for (const market::Bar &b : Universe::shared().intraday(*c, now))
                       prices.push_back(b.close);
                   items.push_back({{"symbol", c->symbol},
                                    {"prices", prices},
                                    {"preClose", Universe::shared().previousClose(*c, now)},
                                    {"timestamp", now}});
               }
               sideQuoteOk(res, {{"data", {{"items", items}}}});
           }));
    s.Get(p + "/crypto/ask_bid/([^/]+)", guarded([](Req req, Res res) {
              if (const market::Security *c = sideCryptoOf(req.matches[1].str(), res))
                  sideQuoteOk(res, sideBook(*c, market::requestNow(req)));
          }));
    s.Get(p + "/api/crypto/analysis/fear_greed_index", guarded([](Req req, Res res) {
              const market::Security *c = sideCryptoOf(req.get_param_value("symbol"), res);
              if (!c) return;
              const std::int64_t now = market::requestNow(req);
              const double change =
                  Universe::shared().lastPrice(*c, now) / Universe::shared().previousClose(*c, now) - 1;
              const int value = std::clamp(static_cast<int>(std::lround(50 + change * 1000)), 0, 100);
              sideQuoteOk(res, {{"data",
                                 {{"symbol", c->symbol},
                                  {"period", req.has_param("period") ? req.get_param_value("period") : "day"},
                                  {"value", value},
                                  {"level", value < 25   ? "EXTREME_FEAR"
                                            : value < 50 ? "FEAR"
                                            : value < 75 ? "GREED"
                                                         : "EXTREME_GREED"}}}});
          }));
    s.Get(
        p + "/api/crypto/all", guarded([](Req, Res res) {
            json items = json::array();
            for (const market::Security *c : sideSecuritiesOf("VA"))
                items.push_back(
                    {{"symbol", c->symbol}, {"nameCN", c->nameCN}, {"nameEN", c->nameEN}, {"secType", "CC"}});
            sideQuoteOk(res, {{"items", items}});
        }));
}

// ---- discovery, permissions, themes, news ------------------------------------------------

json sideActivitiesOf(const std::vector<const market::Security *> &securities, std::int64_t now) {
    json list = json::array();
    for (const market::Security *s : securities) {
        const double last = Universe::shared().lastPrice(*s, now),
                     close = Universe::shared().previousClose(*s, now);
        list.push_back({{"id", "act-" + s->symbol},
                        {"symbol", s->symbol},
                        {"market", s->market},
                        {"secType", s->secType},
                        {"name", s->nameEN},
                        {"latestPrice", last},
                        {"changeRate", close > 0 ? last / close - 1 : 0},
                        {"brief", s->nameEN + " in the news"},
                        {"image", "https://img.sandbox.invalid/" + s->symbol + ".png"},
                        {"time", now - 60000}});
    }
    return {{"items", list}, {"pageSize", 50}, {"hasMore", false}};
}

std::vector<std::string> sideSplitSymbols(const std::string &text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!part.empty()) out.push_back(part);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

void sideInstallPortals(httplib::Server &s) {
    const std::string d = "/hqlist/discovery/api/v2/activities";
    s.Get(d + "/market/list", [](Req req, Res res) {
        if (sideFails("discovery")) return sendJson(res, {{"code", 50000}, {"message", "failure requested"}});
        const std::string market = req.get_param_value("market");
        if (market != "US" && market != "HK")
            return sendJson(res, {{"code", 40001}, {"message", "market must be US or HK"}});
        sendJson(res,
                 {{"code", 200},
                  {"data", sideActivitiesOf(sideSecuritiesOf(market.c_str()), market::requestNow(req))}});
    });
    s.Get(d + "/symbols/list", [](Req req, Res res) {
        if (sideFails("discovery")) return sendJson(res, {{"code", 50000}, {"message", "failure requested"}});
        std::vector<const market::Security *> securities;
        for (const auto &[key, market] :
             {std::pair<const char *, const char *>{"usSymbols", "US"}, {"hkSymbols", "HK"}})
            for (const std::string &symbol : sideSplitSymbols(req.get_param_value(key)))
                if (const market::Security *sec = sideSecurity(symbol, market)) securities.push_back(sec);
        sendJson(res, {{"code", 200}, {"data", sideActivitiesOf(securities, market::requestNow(req))}});
    });

    s.Get("/hq-perm/api/v1/permission", [](Req, Res res) {
        if (sideFails("hq-perm")) return sideDefaultFail(res);
        sideDefaultOk(res, {{"permissions",
                             json::array({{{"name", "usQuoteBasic"}, {"expireAt", -1}},
                                          {{"name", "hkStockQuoteLv2"}, {"expireAt", 1798761600000LL}}})}});
    });
    s.Get("/hq-perm/api/v1/permission/remain", [](Req, Res res) {
        if (sideFails("hq-perm")) return sideDefaultFail(res);
        sideDefaultOk(res, {{"items", json::array({{{"name", "hkStockQuoteLv2"}, {"remainDays", 180}}})}});
    });

    s.Get("/theme/api/v1/scene/push/list", [](Req req, Res res) {
        if (sideFails("theme")) return sideDefaultFail(res);
        const bool english = req.get_param_value("lang") == "en_US";
        const std::string license = req.get_param_value("license");
        json list = json::array();
        list.push_back(
            {{"id", "scene-1"},
             {"title", english ? "Market opens soon" : "即将开盘"},
             {"content", english ? "The US market opens in 30 minutes." : "美股将于30分钟后开盘。"},
             {"license", license},
             {"startTime", nowMs() - 3600000},
             {"endTime", nowMs() + 3600000}});
        sideDefaultOk(res, {{"list", list}});
    });

    s.Get("/news/v2/highlight/list", [](Req req, Res res) {
        if (sideFails("news"))
            return sendJson(res, {{"error", "service_unavailable"}, {"message", "failure requested"}}, 500);
        const std::string market = req.get_param_value("market");
        const long long pageCount = sideInt(req, "pageCount", 1);
        json items = json::array();
        for (const market::Security &sec : Universe::shared().securities()) {
            const bool matches = market == "ALL" || (market == "us" && sec.market == "US") ||
                                 (market == "hk" && sec.market == "HK") ||
                                 (market == "fut" && sec.market == "FUT");
            if (!matches || sec.secType == "OPT") continue;
            items.push_back({{"id", "news-" + sec.symbol},
                             {"title", sec.nameEN + " highlight"},
                             {"symbols", json::array({sec.symbol})},
                             {"translated", req.get_param_value("is_translate") == "1"},
                             {"lang", req.get_param_value("lang_content")},
                             {"time", nowMs() - 600000}});
            if (static_cast<long long>(items.size()) >= 10) break;
        }
        sendJson(res, {{"items", items}, {"pageCount", pageCount}, {"market", market}});
    });
    s.Get("/news/notice", [](Req req, Res res) {
        if (sideFails("news"))
            return sendJson(res, {{"error", "service_unavailable"}, {"message", "failure requested"}}, 500);
        const std::string id = req.get_param_value("id");
        if (id.empty())
            return sendJson(res, {{"error", "invalid_parameter"}, {"message", "id required"}}, 400);
        sendJson(res, {{"id", id},
                       {"title", "Notice " + id},
                       {"content", "Scheduled maintenance notice."},
                       {"time", nowMs()}});
    });
}

void installQuoteSide(Context &ctx) {
    httplib::Server &s = ctx.server;
    sideInstallFutureContracts(s);
    sideInstallGrey(s);
    sideInstallCrypto(s);
    sideInstallPortals(s);
    s.Post("/_sandbox/quote-side", [](Req req, Res res) {
        const json body = json::parse(req.body, nullptr, false);
        const std::string service = body.is_object() ? body.value("service", "") : "";
        if (!sideServices().count(service) || !body.contains("fail") || !body["fail"].is_boolean())
            return sendJson(res, {{"error", "service must be a quote-side service and fail a boolean"}}, 400);
        std::lock_guard lock(g_sideMutex);
        if (body["fail"].get<bool>())
            g_sideFailing.insert(service);
        else
            g_sideFailing.erase(service);
        sendJson(res, {{"service", service}, {"fail", body["fail"]}});
    });
    s.Get("/_sandbox/quote-side", [](Req, Res res) {
        std::lock_guard lock(g_sideMutex);
        sendJson(res, {{"failing", g_sideFailing}, {"requests", g_sideRequests}});
    });
}

const RegisterRoutes registeredQuoteSide("quote-side", installQuoteSide);

} // namespace
} // namespace sandbox
