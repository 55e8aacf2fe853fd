// The broker-linked trading service ("apilist"): the accounts of a broker-linked login, here
// the exchange's account 2000001 (market/exchange.h). No request names the account; the access
// token does. Every request needs a valid access token and "X-API-Version: v5"; orders that
// change something need the trade token too.
//
// Answers are whole answers with "ret" 0: lists carry their rows under "items", a placed, modified
// or cancelled order under "item" (with "orderId"), an order's detail, the next order id
// ("orderId") and assets their fields at the top level. Refusals answer HTTP 200
// {"ret": <the service's code>, "msg": <why>, "msgCn": <why>}; a missing, unknown, expired or
// revoked access token answers HTTP 401 {"ret": 401, "msg": <why>}.
//
//   POST /trade/place_order, /trade/modify_order, /trade/preview_order (JSON order bodies: the
//        omnibus order fields, "orderId" for a modification); POST /trade/cancel_order {"orderId"}
//   GET  /trade/open_order[/<symbol>], /trade/fill_order[/<symbol>], /trade/inactive_order
//        ("secType" ("ALL" or none: every type), "symbol", "limit" (-1 or none: all))
//   GET  /trade/get_order ("orderId"), /trade/get_max_order_id, /trade/fill_order_month,
//        /trade/get_contract ("symbol"), /trade/trading-markings/<day|week|month>/<symbol>
//   GET  /portfolio/asset, /portfolio/position[/<symbol>] ("secType", default STK),
//        /portfolio/available_cash ({"availableCashByCurrencies": [{"currency", "availableCash"}]}),
//        /stock_info/exchangeRate
#include "market/exchange.h"
#include "market/request_time.h"
#include "sandbox.h"

#include <algorithm>

namespace sandbox {
namespace {

using market::Exchange;
using market::TradeError;

const std::string kLinkedPrefix = "/apilist";
const std::string kLinkedAccount = "2000001";

void linkedOk(httplib::Response &res, json body) {
    body["ret"] = 0;
    sendJson(res, body);
}

void linkedRefused(httplib::Response &res, const TradeError &error) {
    sendJson(res, {{"ret", error.code}, {"msg", error.message}, {"msgCn", error.message}});
}

bool linkedAuthorized(const httplib::Request &req, httplib::Response &res, bool changesOrders) {
    const TokenCheck token = checkAccessToken(req);
    if (!token.ok()) {
        sendJson(res, {{"ret", 401}, {"msg", token.reason()}}, 401);
        return false;
    }
    if (req.get_header_value("X-API-Version") != "v5") {
        linkedRefused(res, {market::kInvalidParameter, "X-API-Version v5 required"});
        return false;
    }
    if (changesOrders && req.get_header_value("TradeToken").empty()) {
        linkedRefused(res, {4010, "trade token required"});
        return false;
    }
    return true;
}

using LinkedHandler = std::function<void(const httplib::Request &, httplib::Response &)>;

LinkedHandler linkedGuarded(bool changesOrders, LinkedHandler handler) {
    return [changesOrders, handler = std::move(handler)](const httplib::Request &req, httplib::Response &res) {
        if (linkedAuthorized(req, res, changesOrders)) handler(req, res);
    };
}

// The JSON body's members as order fields (texts as they are, other values as JSON text);
// false when the body is no JSON object.
bool linkedBodyFields(const httplib::Request &req, std::map<std::string, std::string> &fields) {
    const json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) return false;
    for (const auto &[key, value] : body.items())
        if (!value.is_null()) fields[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return true;
}

std::string linkedOrderId(const std::map<std::string, std::string> &fields) {
    for (const char *key : {"orderId", "id", "order_id"}) {
        const auto found = fields.find(key);
        if (found != fields.end() && !found->second.empty()) return found->second;
    }
    return {};
}

// The account's orders of one status, filtered by the request's security type, symbol and limit.
json linkedOrders(const httplib::Request &req, const std::string &status, const std::string &pathSymbol) {
    Exchange::shared().evaluate(market::requestNow(req));
    const std::string secType = req.get_param_value("secType");
    const std::string symbol = pathSymbol.empty() ? req.get_param_value("symbol") : pathSymbol;
    const long long limit = req.has_param("limit") ? std::atoll(req.get_param_value("limit").c_str()) : -1;
    json items = json::array();
    for (const json &order : Exchange::shared().orders(kLinkedAccount, status)) {
        if (!secType.empty() && secType != "ALL" && order.value("secType", "") != secType) continue;
        if (!symbol.empty() && order.value("symbol", "") != symbol) continue;
        if (limit >= 0 && static_cast<long long>(items.size()) >= limit) break;
        items.push_back(order);
    }
    return items;
}

void installBrokerRouted(Context &ctx) {
    httplib::Server &s = ctx.server;
    const std::string p = kLinkedPrefix;

    s.Post(p + "/trade/place_order", linkedGuarded(true, [](const httplib::Request &req, httplib::Response &res) {
               std::map<std::string, std::string> fields;
               if (!linkedBodyFields(req, fields))
                   return linkedRefused(res, {market::kInvalidParameter, "the order is a JSON object"});
               fields["account_id"] = kLinkedAccount;
               json order;
               TradeError error{};
               if (!Exchange::shared().place(fields, market::requestNow(req), order, error)) return linkedRefused(res, error);
               linkedOk(res, {{"orderId", order["id"]}, {"item", order}});
           }));
    s.Post(p + "/trade/modify_order", linkedGuarded(true, [](const httplib::Request &req, httplib::Response &res) {
               std::map<std::string, std::string> fields;
               if (!linkedBodyFields(req, fields))
                   return linkedRefused(res, {market::kInvalidParameter, "the order is a JSON object"});
               const std::string id = linkedOrderId(fields);
               json current;
               if (id.empty() || !Exchange::shared().order(id, current) || current.value("accountId", "") != kLinkedAccount)
                   return linkedRefused(res, {market::kOrderNotFound, "no order " + id});
               fields["account_id"] = kLinkedAccount;
               json order;
               TradeError error{};
               if (!Exchange::shared().modify(id, fields, market::requestNow(req), order, error)) return linkedRefused(res, error);
               linkedOk(res, {{"orderId", order["id"]}, {"item", order}});
           }));
    s.Post(p + "/trade/cancel_order", linkedGuarded(true, [](const httplib::Request &req, httplib::Response &res) {
               std::map<std::string, std::string> fields;
               if (!linkedBodyFields(req, fields))
                   return linkedRefused(res, {market::kInvalidParameter, "the request is a JSON object"});
               const std::string id = linkedOrderId(fields);
               if (id.empty()) return linkedRefused(res, {market::kInvalidParameter, "orderId is required"});
               json order;
               TradeError error{};
               if (!Exchange::shared().cancel(id, kLinkedAccount, market::requestNow(req), order, error))
                   return linkedRefused(res, error);
               linkedOk(res, {{"orderId", order["id"]}, {"item", order}});
           }));
    s.Post(p + "/trade/preview_order", linkedGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
               std::map<std::string, std::string> fields;
               if (!linkedBodyFields(req, fields))
                   return linkedRefused(res, {market::kInvalidParameter, "the order is a JSON object"});
               fields["account_id"] = kLinkedAccount;
               json preview;
               TradeError error{};
               if (!Exchange::shared().preview(fields, market::requestNow(req), preview, error)) return linkedRefused(res, error);
               linkedOk(res, preview);
           }));

    const auto orderList = [](const char *status, bool symbolSegment) {
        return linkedGuarded(false, [status, symbolSegment](const httplib::Request &req, httplib::Response &res) {
            const std::string symbol = symbolSegment && req.matches.size() > 1 ? req.matches[1].str() : "";
            linkedOk(res, {{"items", linkedOrders(req, status, symbol)}});
        });
    };
    s.Get(p + "/trade/open_order", orderList("ACTIVE", false));
    s.Get(p + "/trade/open_order/([^/]+)", orderList("ACTIVE", true));
    s.Get(p + "/trade/fill_order", orderList("FILLED", false));
    s.Get(p + "/trade/fill_order/([^/]+)", orderList("FILLED", true));
    s.Get(p + "/trade/inactive_order", orderList("INACTIVE", false));
    s.Get(p + "/trade/fill_order_month", linkedGuarded(false, [](const httplib::Request &, httplib::Response &res) {
              linkedOk(res, {{"items", json::array()}});
          }));
    s.Get(p + "/trade/get_order", linkedGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              const std::string id = req.get_param_value("orderId");
              json order;
              if (id.empty() || !Exchange::shared().order(id, order) || order.value("accountId", "") != kLinkedAccount)
                  return linkedRefused(res, {market::kOrderNotFound, "no order " + id});
              linkedOk(res, order);
          }));
    s.Get(p + "/trade/get_max_order_id", linkedGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              long long highest = 0;
              for (const json &order : Exchange::shared().orders("", ""))
                  highest = std::max<long long>(highest, order.value("id", 0LL));
              json answer = {{"orderId", highest + 1}};
              if (req.has_param("symbol")) answer["symbol"] = req.get_param_value("symbol");
              linkedOk(res, answer);
          }));
    s.Get(p + "/trade/get_contract", linkedGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              const market::Security *sec = market::Universe::shared().find(req.get_param_value("symbol"));
              if (!sec) return linkedRefused(res, {market::kUnknownSymbol, "unknown symbol " + req.get_param_value("symbol")});
              linkedOk(res, {{"symbol", sec->symbol}, {"market", sec->market}, {"secType", sec->secType},
                             {"currency", market::Universe::shared().marketOf(*sec).currency},
                             {"lotSize", sec->lotSize}, {"minTick", sec->tick}, {"multiplier", sec->multiplier}});
          }));
    s.Get(p + "/trade/trading-markings/(day|week|month)/([^/]+)",
          linkedGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              json items = json::array();
              for (const json &order : Exchange::shared().orders(kLinkedAccount, "")) {
                  if (order.value("symbol", "") != req.matches[2].str()) continue;
                  for (const json &fill : Exchange::shared().fills(std::to_string(order["id"].get<long long>())))
                      items.push_back({{"timestamp", fill["transactedAt"]}, {"action", order["action"]},
                                       {"price", fill["filledPrice"]}, {"quantity", fill["filledQuantity"]}});
              }
              linkedOk(res, {{"items", items}});
          }));
    s.Get(p + "/trade/trading-markings/([^/]+)/([^/]+)", linkedGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              linkedRefused(res, {market::kInvalidParameter, "unknown period " + req.matches[1].str()});
          }));

    s.Get(p + "/portfolio/asset", linkedGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              Exchange::shared().evaluate(market::requestNow(req));
              linkedOk(res, Exchange::shared().assets(kLinkedAccount, "USD", market::requestNow(req)));
          }));
    const auto positions = [](const httplib::Request &req, httplib::Response &res) {
        Exchange::shared().evaluate(market::requestNow(req));
        const std::string secType = req.has_param("secType") ? req.get_param_value("secType") : "STK";
        const std::string symbol = req.matches.size() > 1 ? req.matches[1].str() : "";
        json items = json::array();
        for (const json &position : Exchange::shared().positions(kLinkedAccount, market::requestNow(req))) {
            if (secType != "ALL" && position.value("secType", "") != secType) continue;
            if (!symbol.empty() && position.value("symbol", "") != symbol) continue;
            json item = position;
            if (!item.contains("uniqueSymbol")) item["uniqueSymbol"] = item.value("symbol", "");
            items.push_back(item);
        }
        linkedOk(res, {{"items", items}});
    };
    s.Get(p + "/portfolio/position", linkedGuarded(false, positions));
    s.Get(p + "/portfolio/position/([^/]+)", linkedGuarded(false, positions));
    s.Get(p + "/portfolio/available_cash", linkedGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              const json assets = Exchange::shared().assets(kLinkedAccount, "USD", market::requestNow(req));
              const double cash = assets.value("cashBalance", 0.0);
              linkedOk(res, {{"currency", "USD"},
                             {"availableCash", cash},
                             {"availableCashByCurrencies", json::array({{{"currency", "USD"}, {"availableCash", cash}}})}});
          }));
    s.Get(p + "/stock_info/exchangeRate", linkedGuarded(false, [](const httplib::Request &, httplib::Response &res) {
              linkedOk(res, {{"items", json::array({{{"currency", "HKD"}, {"rate", 0.1282}},
                                                    {{"currency", "CNH"}, {"rate", 0.1389}}})}});
          }));
}

const RegisterRoutes registeredBrokerRouted("broker-routed", installBrokerRouted);

} // namespace
} // namespace sandbox
