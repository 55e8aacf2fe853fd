// Option quotes of the quote service ("hqlist"): option details by request parameters
// ("/option/details" for US options, "/hkoption/details" for Hong Kong ones) and multi-leg
// combination details ("/option/complex/detail", "/hkoption/complex/detail"), from the seeded
// market's options and their underlyings. The quote service's envelope: {"ret": 0,
// "serverTime", ...}; a body without an "items" list answers 40001.
//
// An option item {"symbol" (the underlying), "right", "expiry" (milliseconds), "strike"} names
// the seeded option of that underlying, right, strike and expiry day; any other option of a
// seeded underlying is priced from the underlying's price at the request's time (its intrinsic
// value and a time value that shrinks toward the expiry); items of unknown underlyings, or
// without a right, strike or expiry, are left out. Each answer carries a fresh hash key "h". A combination
// item answers when its "stockSymbol" is a seeded security and it has a "reqId".
#include "market/request_time.h"
#include "market/universe.h"
#include "sandbox.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace sandbox {
namespace {

using market::Universe;

const std::string kOptService = "/hqlist";

void optionOk(httplib::Response &res, json body) {
    body["ret"] = 0;
    body["serverTime"] = nowMs();
    sendJson(res, body);
}

void optionInvalid(httplib::Response &res, const std::string &what) {
    sendJson(res, {{"ret", 40001}, {"error", "invalid_parameter"}, {"error_description", what}});
}

// The body's "items" list; false (and answered) when missing.
bool optionItemsOf(const httplib::Request &req, httplib::Response &res, json &items) {
    const json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object() || !body.contains("items") || !body["items"].is_array())
        return optionInvalid(res, "the body needs an \"items\" list"), false;
    items = body["items"];
    return true;
}

double optionNumber(const json &value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return std::atof(value.get<std::string>().c_str());
    return std::nan("");
}

std::string optionUpper(std::string text) {
    for (char &c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The "yyyymmdd" day of an expiry in milliseconds, in the market's time (US four hours behind
// UTC at most, Hong Kong eight ahead), so midnight and the close fall on the same day.
std::string optionExpiryDay(std::int64_t ms, bool hk) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000 + (hk ? 8 : -4) * 3600);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &parts);
    return text;
}

const market::Security *optionOfItem(const json &item, bool hk) {
    if (!item.is_object() || !item.value("symbol", json()).is_string()) return nullptr;
    const std::string underlying = item["symbol"].get<std::string>();
    const std::string right = optionUpper(item.value("right", std::string()));
    const double strike = optionNumber(item.value("strike", json()));
    const double expiry = optionNumber(item.value("expiry", json()));
    if (std::isnan(strike) || std::isnan(expiry)) return nullptr;
    const std::string day = optionExpiryDay(static_cast<std::int64_t>(expiry), hk);
    for (const market::Security &sec : Universe::shared().securities()) {
        if (sec.secType == "OPT" && sec.underlying == underlying && optionUpper(sec.right) == right &&
            std::fabs(sec.strike - strike) < 1e-9 && sec.expiry == day && (sec.market == "HK") == hk)
            return &sec;
    }
    return nullptr;
}

json optionUnderlyingQuote(const std::string &symbol, std::int64_t now) {
    const market::Security *sec = Universe::shared().find(symbol);
    if (!sec) return nullptr;
    const json brief = Universe::shared().brief(*sec, now);
    return {{"symbol", symbol},
            {"latestPrice", brief.value("latestPrice", json())},
            {"preClose", brief.value("preClose", json())}};
}

// An option of a seeded underlying that the market does not list, priced from the underlying.
json optionPriced(const json &item, bool hk, std::int64_t now) {
    if (!item.is_object() || !item.value("symbol", json()).is_string()) return nullptr;
    const std::string right = optionUpper(item.value("right", std::string()));
    const double strike = optionNumber(item.value("strike", json()));
    const double expiry = optionNumber(item.value("expiry", json()));
    if ((right != "CALL" && right != "PUT") || !(strike > 0) || !(expiry > 0)) return nullptr;
    const market::Security *underlying = Universe::shared().find(item["symbol"].get<std::string>());
    if (!underlying || underlying->secType != "STK" || (underlying->market == "HK") != hk) return nullptr;
    const json quote = optionUnderlyingQuote(underlying->symbol, now);
    const double spot = quote["latestPrice"].get<double>();
    const double intrinsic = std::max(0.0, right == "CALL" ? spot - strike : strike - spot);
    const double years = std::max(0.0, (expiry - static_cast<double>(now)) / (365.0 * 86400000.0));
    const double timeValue = spot * underlying->volatility * std::sqrt(years * 252) * 0.4;
    const double price = std::round((intrinsic + timeValue) * 100) / 100;
    const std::string name = underlying->symbol + " " +
                             optionExpiryDay(static_cast<std::int64_t>(expiry), hk) + " " +
                             std::to_string(strike) + " " + right;
    return {{"symbol", underlying->symbol},
            {"market", underlying->market},
            {"secType", "OPT"},
            {"right", right},
            {"strike", item["strike"]},
            {"expiry", item["expiry"]},
            {"name", name},
            {"nameCN", name},
            {"latestPrice", price},
            {"preClose", std::round((intrinsic + timeValue * 1.01) * 100) / 100},
            {"latestTime", now},
            {"underlyingQuote", quote}};
}

void optionDetails(const httplib::Request &req, httplib::Response &res, bool hk) {
    static std::atomic<long long> hashCounter{0};
    json items;
    if (!optionItemsOf(req, res, items)) return;
    const std::int64_t now = market::requestNow(req);
    json answered = json::array();
    for (const json &item : items) {
        const market::Security *sec = optionOfItem(item, hk);
        if (!sec) {
            json priced = optionPriced(item, hk, now);
            if (!priced.is_null()) answered.push_back(std::move(priced));
            continue;
        }
        json detail = Universe::shared().detail(*sec, now);
        // The option is named as it was asked for: underlying, right, strike and expiry.
        detail["symbol"] = sec->underlying;
        detail["market"] = sec->market;
        detail["secType"] = "OPT";
        detail["right"] = sec->right;
        detail["strike"] = item["strike"];
        detail["expiry"] = item["expiry"];
        detail["name"] = sec->nameEN;
        detail["nameCN"] = sec->nameCN;
        detail["underlyingQuote"] = optionUnderlyingQuote(sec->underlying, now);
        answered.push_back(detail);
    }
    optionOk(res, {{"h", "h" + std::to_string(++hashCounter)}, {"items", answered}});
}

void optionMlegDetails(const httplib::Request &req, httplib::Response &res) {
    json items;
    if (!optionItemsOf(req, res, items)) return;
    const std::int64_t now = market::requestNow(req);
    json answered = json::array();
    for (const json &item : items) {
        if (!item.is_object() || !item.value("reqId", json()).is_string()) continue;
        const json quote = optionUnderlyingQuote(item.value("stockSymbol", std::string()), now);
        if (quote.is_null()) continue;
        // A combination's price follows its underlying's: two per cent of it, to the cent.
        const double last = std::round(quote["latestPrice"].get<double>() * 2) / 100;
        answered.push_back({{"reqId", item["reqId"]},
                            {"name", item["stockSymbol"].get<std::string>() + " combination"},
                            {"nameCN", item["stockSymbol"].get<std::string>() + " 组合"},
                            {"strategy", "custom"},
                            {"isIndexOption", false},
                            {"latestPrice", last},
                            {"underlyingQuote", quote}});
    }
    optionOk(res, {{"data", {{"items", answered}}}});
}

void installOptions(Context &ctx) {
    httplib::Server &s = ctx.server;
    s.Post(kOptService + "/option/details",
           [](const httplib::Request &req, httplib::Response &res) { optionDetails(req, res, false); });
    s.Post(kOptService + "/hkoption/details",
           [](const httplib::Request &req, httplib::Response &res) { optionDetails(req, res, true); });
    s.Post(kOptService + "/option/complex/detail", optionMlegDetails);
    s.Post(kOptService + "/hkoption/complex/detail", optionMlegDetails);
}

const RegisterRoutes registeredOptions("options", installOptions);

} // namespace
} // namespace sandbox
