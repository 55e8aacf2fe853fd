// The futures quote service's market prices: "/fut/marketprice" answers each known futures
// contract of "contractCodeList" with the universe's current quote, in the futures envelope
// with the answer's server time; "/fut/marketpricebrief" the same entries with "delay" and no
// server time. Unknown codes are left out; a body without the list fails.
#include "market/request_time.h"
#include "market/universe.h"
#include "sandbox.h"

namespace sandbox {
namespace {

void futuresQuotesPrices(const httplib::Request &req, httplib::Response &res, bool brief) {
    const json body = json::parse(req.body, nullptr, false);
    if (!body.is_object() || !body.contains("contractCodeList") || !body["contractCodeList"].is_array()) {
        sendJson(res,
                 {{"code", 40001},
                  {"message", "invalid_parameter"},
                  {"description", "the body needs a \"contractCodeList\" list"}},
                 400);
        return;
    }
    const std::int64_t now = market::requestNow(req);
    json items = json::array();
    for (const json &code : body["contractCodeList"]) {
        if (!code.is_string()) continue;
        const market::Security *security = market::Universe::shared().find(code.get<std::string>());
        if (!security || security->market != "FUT") continue;
        const json quote = market::Universe::shared().detail(*security, now);
        items.push_back({{"contractCode", code},
                         {"quotesLastPrice", quote.value("latestPrice", json())},
                         {"quotesPreClose", quote.value("preClose", json())},
                         {"quotesOpen", quote.value("open", json())},
                         {"quotesHigh", quote.value("high", json())},
                         {"quotesLow", quote.value("low", json())},
                         {"volume", quote.value("volume", json())},
                         {"time", now}});
        if (brief) items.back()["delay"] = 0;
    }
    json data = {{"items", items}};
    if (!brief) data["serverTime"] = now;
    sendJson(res, {{"data", data}});
}

void installFuturesQuotes(Context &ctx) {
    handleEverywhere(
        ctx, "POST", "/fut/marketprice",
        [](const httplib::Request &req, httplib::Response &res) { futuresQuotesPrices(req, res, false); });
    handleEverywhere(
        ctx, "POST", "/fut/marketpricebrief",
        [](const httplib::Request &req, httplib::Response &res) { futuresQuotesPrices(req, res, true); });
}

const RegisterRoutes registeredFuturesQuotes("futures-quotes", installFuturesQuotes);

} // namespace
} // namespace sandbox
