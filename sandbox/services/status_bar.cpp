// The status bar's answers: every stock market's status (zone, status text, trading status and
// the coming phase) with its three index quotes, fixed so that US and UK trade and the others
// are closed with a phase to come; and the intraday activities of the four packages, paged.
//
// The server time is the request's moment (market::requestNow), so tests can pin it; the
// coming phases begin at fixed distances from it.
#include "services/status_bar.h"

#include "market/request_time.h"

#include <algorithm>
#include <cstdlib>

namespace sandbox {
namespace {

struct StatusBarIndex {
    const char *symbol;
    const char *name;
    double preClose;
    double latestPrice;
};

struct StatusBarMarket {
    const char *market;
    const char *timeZone;
    const char *marketStatus;
    int tradingStatus;
    const char *nextTag; // nullptr: no coming phase
    int nextTradingStatus;
    std::int64_t nextInMs;
    StatusBarIndex indices[3];
};

const StatusBarMarket kStatusBarMarkets[] = {
    {"US", "EST", "交易中", 2, "收盘", 0, 3 * 3600 * 1000LL,
     {{".DJI", "Dow Jones", 38000.0, 38250.5}, {".IXIC", "Nasdaq", 16000.0, 15920.25}, {"SPY", "S&P 500 ETF", 500.0, 500.0}}},
    {"HK", "HKT", "已收盘", 0, "开盘", 2, 30 * 3600 * 1000LL,
     {{"HSI", "Hang Seng Index", 17000.0, 17170.0}, {"HSCEI", "HSCEI", 6000.0, 5970.0}, {"HSTECH", "HS Tech", 3700.0, 3737.0}}},
    {"CN", "CST", "已收盘", 0, "开盘", 2, 12 * 3600 * 1000LL,
     {{"000001.SH", "SSE Composite", 3000.0, 3015.0}, {"399001", "SZSE Component", 9500.0, 9452.5}, {"399006", "ChiNext", 0.0, 1850.0}}},
    {"UK", "GMT", "交易中", 2, "收盘", 0, 2 * 3600 * 1000LL,
     {{"UKX", "FTSE 100", 7600.0, 7622.8}, {"MCX", "FTSE 250", 19000.0, 18962.0}, {"ASX", "FTSE All-Share", 4100.0, 4104.1}}},
    {"SI", "SGT", "已收盘", 0, "开盘", 2, 14 * 3600 * 1000LL,
     {{"STI", "Straits Times", 3200.0, 3216.0}, {"ES3", "STI ETF", 3.2, 3.22}, {"G3B", "Nikko STI ETF", 3.2, 3.19}}},
    {"AU", "AEDT", "已收盘", 0, nullptr, 0, 0,
     {{"A200.AU", "Australia 200", 130.0, 131.3}, {"F100.AU", "FTSE 100 ETF", 11.0, 11.0}, {"SFY.AU", "ASX 50", 70.0, 69.3}}},
    {"NZ", "NZDT", "已收盘", 0, "开盘", 2, 20 * 3600 * 1000LL,
     {{"NZ50", "NZX 50", 11800.0, 11859.0}, {"FNZ", "NZ Top 50", 2.5, 2.5}, {"TNZ", "NZ Top 10", 3.1, 3.13}}},
};

const StatusBarMarket *statusBarMarket(const std::string &code) {
    for (const StatusBarMarket &market : kStatusBarMarkets)
        if (code == market.market) return &market;
    return nullptr;
}

json statusBarIndices(const StatusBarMarket &market, std::int64_t now) {
    json indices = json::array();
    for (const StatusBarIndex &index : market.indices)
        indices.push_back({{"timestamp", std::to_string(now)},
                           {"market", market.market},
                           {"symbol", index.symbol},
                           {"name", index.name},
                           {"preClose", index.preClose},
                           {"latestPrice", index.latestPrice}});
    return indices;
}

json statusBarNext(const StatusBarMarket &market, std::int64_t now) {
    if (!market.nextTag) return nullptr;
    return {{"tag", market.nextTag}, {"tradingStatus", market.nextTradingStatus}, {"beginTime", now + market.nextInMs}};
}

json statusBarStatus(const StatusBarMarket &market, std::int64_t now) {
    return {{"market", market.market},
            {"timeZone", market.timeZone},
            {"marketStatus", market.marketStatus},
            {"tradingStatus", market.tradingStatus},
            {"nextMarketStatus", statusBarNext(market, now)},
            {"indices", statusBarIndices(market, now)}};
}

struct StatusBarActivity {
    const char *symbol;
    const char *name;
    const char *activeShortName;
    double quoteChange;
    double latestPrice;
};

struct StatusBarPackage {
    const char *package;
    const char *market;
    StatusBarActivity activities[5];
};

const StatusBarPackage kStatusBarPackages[] = {
    {"package_china", "US",
     {{"BABA", "Alibaba", "快速上涨", 0.0312, 80.5}, {"PDD", "PDD Holdings", "快速下跌", -0.021, 130.2},
      {"JD", "JD.com", "大笔买入", 0.015, 28.4}, {"NIO", "NIO", "快速上涨", 0.052, 5.6},
      {"BIDU", "Baidu", "大笔卖出", -0.012, 101.3}}},
    {"package_indices_INX", "US",
     {{"AAPL", "Apple", "快速上涨", 0.011, 190.1}, {"MSFT", "Microsoft", "大笔买入", 0.008, 410.2},
      {"NVDA", "NVIDIA", "快速上涨", 0.034, 880.0}, {"TSLA", "Tesla", "快速下跌", -0.041, 170.3},
      {"AMZN", "Amazon", "大笔卖出", -0.006, 178.9}}},
    {"package_HSCEI", "HK",
     {{"00700", "Tencent", "快速上涨", 0.021, 300.2}, {"09988", "Alibaba-SW", "快速下跌", -0.018, 72.1},
      {"03690", "Meituan-W", "大笔买入", 0.026, 110.5}, {"01810", "Xiaomi-W", "快速上涨", 0.033, 15.2},
      {"00939", "CCB", "大笔卖出", -0.004, 5.1}}},
    {"package_HSCCI", "HK",
     {{"00941", "China Mobile", "快速上涨", 0.009, 70.3}, {"00883", "CNOOC", "快速下跌", -0.015, 18.2},
      {"00688", "China Overseas", "大笔买入", 0.012, 12.1}, {"00291", "China Resources Beer", "快速上涨", 0.027, 35.0},
      {"00267", "CITIC", "大笔卖出", -0.007, 8.1}}},
};

} // namespace

bool answerStatusBarIndices(const httplib::Request &req, httplib::Response &res, const std::string &code) {
    const std::int64_t now = market::requestNow(req);
    if (code == "ALL") {
        json indices = json::array();
        for (const StatusBarMarket &market : kStatusBarMarkets) indices.push_back(statusBarStatus(market, now));
        sendJson(res, {{"ret", 0}, {"serverTime", now}, {"indices", indices}});
        return true;
    }
    const StatusBarMarket *asked = statusBarMarket(code);
    if (!asked) return false;
    json body = {{"ret", 0},
                 {"serverTime", now},
                 {"market", asked->market},
                 {"timeZone", asked->timeZone},
                 {"marketStatus", asked->marketStatus},
                 {"indices", statusBarIndices(*asked, now)}};
    for (const char *suffix : {"US", "HK", "CN", "UK", "SI", "AU"}) {
        const StatusBarMarket &market = *statusBarMarket(suffix);
        body[std::string("timeZone") + suffix] = market.timeZone;
        body[std::string("marketStatus") + suffix] = market.marketStatus;
        body[std::string("tradingStatus") + suffix] = market.tradingStatus;
        body[std::string("nextMarketStatus") + suffix] = statusBarNext(market, now);
    }
    sendJson(res, body);
    return true;
}

void answerPackageActivities(const httplib::Request &req, httplib::Response &res) {
    const std::string package = req.get_param_value("packageName");
    const StatusBarPackage *found = nullptr;
    for (const StatusBarPackage &entry : kStatusBarPackages)
        if (package == entry.package) found = &entry;
    const std::int64_t now = market::requestNow(req);
    // "index" is where the page starts; no page size (or one below 1) gives the whole list.
    const long long asked = req.has_param("index") ? std::atoll(req.get_param_value("index").c_str()) : 0;
    const long long size = req.has_param("pageSize") ? std::atoll(req.get_param_value("pageSize").c_str()) : 0;
    const long long total = found ? 5 : 0;
    const long long start = std::clamp(asked, 0LL, total);
    const long long end = size > 0 ? std::min(total, start + size) : total;
    json list = json::array();
    for (long long i = start; i < end; ++i) {
        const StatusBarActivity &activity = found->activities[i];
        list.push_back({{"symbol", activity.symbol},
                        {"market", found->market},
                        {"secType", "STK"},
                        {"name", activity.name},
                        {"activeType", "sandbox"},
                        {"activeShortName", activity.activeShortName},
                        {"quoteChange", activity.quoteChange},
                        {"latestPrice", activity.latestPrice},
                        {"packageName", found->package},
                        {"timeStamp", now - (i + 1) * 60'000}});
    }
    sendJson(res, {{"code", 200}, {"data", {{"activeResultList", list}, {"index", end < total ? end : 0}}}});
}

} // namespace sandbox
