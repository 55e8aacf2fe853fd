// Order books per market and the option depth ladders of the quote service ("hqlist"):
//   GET /hqlist/option/depth/<underlying>    US options
//   GET /hqlist/hkoption/depth/<underlying>  Hong Kong options
// with "market", "strike", "right" (CALL or PUT) and "expiry" (milliseconds). The ladder is ten
// levels a side around the option's price (its intrinsic value plus a time value), moving with the
// underlying's price. The quote service's envelope; an unknown underlying answers 40004, a bad
// parameter 40001.
#include "services/orderbook.h"

#include "market/request_time.h"

#include <algorithm>
#include <cmath>

namespace sandbox::orderbook {
namespace {

using market::Universe;

const std::string kBookService = "/hqlist";

std::string bookMarketOfPath(const std::string &path) {
    for (const char *prefix : {"/sistock/", "/austock/", "/hkstock/", "/ukstock/", "/nzstock/", "/astock/"})
        if (path.find(prefix) != std::string::npos) return std::string(prefix).substr(1, 2);
    return {};
}

json bookLevel(double price, std::int64_t volume, int count) {
    return {{"price", std::round(price * 10000) / 10000}, {"volume", volume}, {"count", count}};
}

void bookOk(httplib::Response &res, json body) {
    body["ret"] = 0;
    body["serverTime"] = nowMs();
    sendJson(res, body);
}

void bookFail(httplib::Response &res, int ret, const std::string &error, const std::string &description) {
    sendJson(res, {{"ret", ret}, {"error", error}, {"error_description", description}});
}

bool bookNumber(const std::string &text, double &out) {
    if (text.empty()) return false;
    char *end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

void optionDepth(const httplib::Request &req, httplib::Response &res, const std::string &market) {
    const std::string underlying = req.matches[1].str();
    const market::Security *sec = Universe::shared().find(underlying);
    if (!sec) return bookFail(res, 40004, "symbol_not_found", "unknown underlying: " + underlying);
    double strike = 0, expiry = 0;
    const std::string right = req.get_param_value("right");
    if (!bookNumber(req.get_param_value("strike"), strike) || strike <= 0)
        return bookFail(res, 40001, "invalid_parameter", "strike must be a positive number");
    if (!bookNumber(req.get_param_value("expiry"), expiry))
        return bookFail(res, 40001, "invalid_parameter", "expiry must be milliseconds");
    if (right != "CALL" && right != "PUT")
        return bookFail(res, 40001, "invalid_parameter", "right must be CALL or PUT");
    if (!req.get_param_value("market").empty() && req.get_param_value("market") != market)
        return bookFail(res, 40001, "invalid_parameter", "market must be " + market);
    const std::int64_t now = market::requestNow(req);
    const double last = Universe::shared().lastPrice(*sec, now);
    const double intrinsic = std::max(0.0, right == "CALL" ? last - strike : strike - last);
    const double days = std::max(1.0, (expiry - double(now)) / 86400000.0);
    const double mid = std::max(0.05, intrinsic + last * 0.01 * std::sqrt(days / 30.0));
    const double tick = market == "HK" ? 0.01 : 0.05;
    json asks = json::array(), bids = json::array();
    const std::int64_t minute = now / 60000;
    for (int i = 0; i < 10; ++i) {
        const std::int64_t size = 1 + (minute + i * 7 + static_cast<std::int64_t>(strike)) % 40;
        asks.push_back(bookLevel(mid + tick * (i + 1), size, 1 + i % 3));
        const double bid = mid - tick * (i + 1);
        bids.push_back(bid > 0 ? bookLevel(bid, size + 2, 1 + i % 3) : json::object());
    }
    bookOk(res, {{"data", {{"ask", asks}, {"bid", bids}, {"timestamp", now}}}});
}

void installOrderBooks(Context &ctx) {
    httplib::Server &s = ctx.server;
    s.Get(kBookService + "/option/depth/([^/]+)",
          [](const httplib::Request &req, httplib::Response &res) { optionDepth(req, res, "US"); });
    s.Get(kBookService + "/hkoption/depth/([^/]+)",
          [](const httplib::Request &req, httplib::Response &res) { optionDepth(req, res, "HK"); });
}

const RegisterRoutes registeredOrderBooks("orderbook", installOrderBooks);

} // namespace

json marketBookFields(const market::Security &security, const httplib::Request &req, std::int64_t nowMs,
                      std::string &error) {
    const std::string market = bookMarketOfPath(req.path);
    const int depth = market == "si" ? 20 : market == "au" ? 50 : 10;
    const bool merged = req.get_param_value("isMergePrice") == "true";
    const std::string type = req.get_param_value("type");
    if (!type.empty() && type != "ODD_LOT") {
        error = "type must be ODD_LOT";
        return {};
    }
    const bool oddLot = type == "ODD_LOT";
    std::vector<market::Level> asks, bids;
    Universe::shared().orderBook(security, nowMs, asks, bids);
    if (asks.empty()) return {};
    // Deeper books continue the ten seeded levels a tick (merged: two ticks) at a time.
    const double step = security.tick * (merged ? 2 : 1);
    const double bestAsk = asks.front().price;
    const double bestBid = bids.empty() ? bestAsk - security.tick : bids.front().price;
    const auto side = [&](const std::vector<market::Level> &seeded, double best, double direction) {
        json list = json::array();
        for (int i = 0; i < depth; ++i) {
            const double price = best + direction * step * i;
            if (price <= 0) break;
            std::int64_t volume = i < int(seeded.size())
                                      ? seeded[i].volume
                                      : security.lotSize * 10 * (1 + (i * 7 + nowMs / 60000) % 40);
            const int count = i < int(seeded.size()) ? seeded[i].orders : 1 + i % 9;
            if (merged) volume *= 2;
            if (oddLot) volume = 1 + volume % std::max(1, security.lotSize - 1);
            list.push_back(bookLevel(Universe::shared().roundToTick(security, price), volume, count));
        }
        return list;
    };
    const json ask = side(asks, bestAsk, 1), bid = side(bids, bestBid, -1);
    json fields = {{"ask", ask}, {"bid", bid}, {"askBidDepth", {{"ask", ask}, {"bid", bid}}}};
    if (market == "si")
        fields["type"] =
            std::string(oddLot ? "quote-odd-depth-si" : "quote-depth-si") + (merged ? "-merge" : "");
    return fields;
}

} // namespace sandbox::orderbook
