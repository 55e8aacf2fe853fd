// The omnibus trading service ("trade"): place, modify, cancel and list orders, previews and
// quantity estimates, positions, assets and contracts, over the sandbox's exchange
// (market/exchange.h). Answers use the omnibus envelope: {"status": "ok", "data": X}, and
// refusals {"status": "error", "code": <the service's code>, "msg": <why>} with HTTP 200;
// a request without an access token is answered 401.
//
// Test helpers: POST "/_sandbox/trade/reset" restores the opening accounts; GET
// "/_sandbox/trade/events?since=N" lists order, position and asset changes after N.
#include "market/exchange.h"
#include "market/request_time.h"
#include "sandbox.h"

namespace sandbox {
namespace {

using market::Exchange;
using market::TradeError;

const std::string kTrade = "/trade";

void tradeOk(httplib::Response &res, const json &data) {
    sendJson(res, {{"status", "ok"}, {"data", data}});
}

void tradeRefused(httplib::Response &res, const TradeError &error) {
    sendJson(res, {{"status", "error"}, {"code", error.code}, {"msg", error.message}});
}

// Every request needs an access token; orders that change something need the trade token too.
bool tradeAuthorized(const httplib::Request &req, httplib::Response &res, bool changesOrders) {
    const std::string authorization = req.get_header_value("Authorization");
    if (authorization.rfind("Bearer ", 0) != 0 || authorization.size() <= 7) {
        sendJson(res, {{"status", "unauthorized"}, {"code", 401}, {"msg", "access token required"}}, 401);
        return false;
    }
    if (changesOrders && req.get_header_value("TradeToken").empty()) {
        tradeRefused(res, {4010, "trade token required"});
        return false;
    }
    return true;
}

std::map<std::string, std::string> fieldsOf(const httplib::Request &req) {
    std::map<std::string, std::string> fields;
    for (const auto &[key, value] : req.params) fields[key] = value;
    return fields;
}

using TradeHandler = std::function<void(const httplib::Request &, httplib::Response &)>;

TradeHandler guarded(bool changesOrders, TradeHandler handler) {
    return [changesOrders, handler = std::move(handler)](const httplib::Request &req, httplib::Response &res) {
        if (tradeAuthorized(req, res, changesOrders)) handler(req, res);
    };
}

bool accountKnown(const httplib::Request &req, httplib::Response &res, const std::string &key = "account_id") {
    const std::string account = req.get_param_value(key);
    if (account.empty() || !Exchange::shared().hasAccount(account)) {
        tradeRefused(res, {market::kUnknownAccount, "unknown account " + account});
        return false;
    }
    return true;
}

void installTrade(Context &ctx) {
    Exchange::shared().reset(ctx.config.seed);
    httplib::Server &s = ctx.server;

    s.Post(kTrade + "/orders", guarded(true, [](const httplib::Request &req, httplib::Response &res) {
               json order;
               TradeError error{};
               if (Exchange::shared().place(fieldsOf(req), market::requestNow(req), order, error))
                   tradeOk(res, order);
               else
                   tradeRefused(res, error);
           }));
    s.Post(kTrade + "/orders/multi", guarded(true, [](const httplib::Request &req, httplib::Response &res) {
               const json body = json::parse(req.body, nullptr, false);
               if (body.is_discarded() || !body.is_object() || !body.value("orders", json()).is_array())
                   return tradeRefused(res, {market::kInvalidParameter, "the body needs an \"orders\" list"});
               json results = json::array();
               for (const json &entry : body["orders"]) {
                   std::map<std::string, std::string> fields;
                   if (entry.is_object()) {
                       for (const auto &[k, v] : entry.items()) fields[k] = v.is_string() ? v.get<std::string>() : v.dump();
                   }
                   if (!fields.count("account_id")) fields["account_id"] = req.get_param_value("account_id");
                   json order;
                   TradeError error{};
                   if (Exchange::shared().place(fields, market::requestNow(req), order, error))
                       results.push_back({{"status", "ok"}, {"order", order}});
                   else
                       results.push_back({{"status", "error"}, {"code", error.code}, {"msg", error.message}});
               }
               tradeOk(res, results);
           }));
    for (const char *path : {"/orders/check", "/orders/preview"}) {
        s.Post(kTrade + path, guarded(false, [](const httplib::Request &req, httplib::Response &res) {
                   json result;
                   TradeError error{};
                   if (Exchange::shared().preview(fieldsOf(req), market::requestNow(req), result, error))
                       tradeOk(res, result);
                   else
                       tradeRefused(res, error);
               }));
    }
    s.Post(kTrade + R"(/orders/(\d+)/modify)", guarded(true, [](const httplib::Request &req, httplib::Response &res) {
               json order;
               TradeError error{};
               if (Exchange::shared().modify(req.matches[1].str(), fieldsOf(req), market::requestNow(req), order, error))
                   tradeOk(res, order);
               else
                   tradeRefused(res, error);
           }));
    s.Post(kTrade + R"(/orders/(\d+)/cancel)", guarded(true, [](const httplib::Request &req, httplib::Response &res) {
               json order;
               TradeError error{};
               if (Exchange::shared().cancel(req.matches[1].str(), req.get_param_value("account_id"),
                                             market::requestNow(req), order, error))
                   tradeOk(res, order);
               else
                   tradeRefused(res, error);
           }));
    s.Post(kTrade + "/orders/cancel", guarded(true, [](const httplib::Request &req, httplib::Response &res) {
               const json body = json::parse(req.body, nullptr, false);
               if (body.is_discarded() || !body.is_object() || !body.value("order_ids", json()).is_array())
                   return tradeRefused(res, {market::kInvalidParameter, "the body needs an \"order_ids\" list"});
               json results = json::array();
               for (const json &id : body["order_ids"]) {
                   const std::string text = id.is_string() ? id.get<std::string>() : id.dump();
                   json order;
                   TradeError error{};
                   if (Exchange::shared().cancel(text, req.get_param_value("account_id"), market::requestNow(req), order,
                                                 error))
                       results.push_back({{"id", text}, {"status", "ok"}});
                   else
                       results.push_back({{"id", text}, {"status", "error"}, {"code", error.code}, {"msg", error.message}});
               }
               tradeOk(res, results);
           }));
    s.Get(kTrade + "/orders/estimate-quantity", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              json result;
              TradeError error{};
              if (Exchange::shared().estimate(fieldsOf(req), market::requestNow(req), result, error))
                  tradeOk(res, result);
              else
                  tradeRefused(res, error);
          }));
    s.Get(kTrade + "/orders", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              if (!accountKnown(req, res)) return;
              const std::string status = req.get_param_value("order_status_type");
              if (!status.empty() && status != "ACTIVE" && status != "INACTIVE" && status != "FILLED")
                  return tradeRefused(res, {market::kInvalidParameter, "unknown order_status_type " + status});
              Exchange::shared().evaluate(market::requestNow(req));
              tradeOk(res, Exchange::shared().orders(req.get_param_value("account_id"), status));
          }));
    s.Get(kTrade + R"(/orders/(\d+))", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              Exchange::shared().evaluate(market::requestNow(req));
              json order;
              if (Exchange::shared().order(req.matches[1].str(), order))
                  tradeOk(res, order);
              else
                  tradeRefused(res, {market::kOrderNotFound, "no order " + req.matches[1].str()});
          }));
    s.Get(kTrade + R"(/orders/(\d+)/trades)", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              json order;
              if (!Exchange::shared().order(req.matches[1].str(), order))
                  return tradeRefused(res, {market::kOrderNotFound, "no order " + req.matches[1].str()});
              tradeOk(res, Exchange::shared().fills(req.matches[1].str()));
          }));
    s.Get(kTrade + "/portfolio/positions", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              if (!accountKnown(req, res)) return;
              Exchange::shared().evaluate(market::requestNow(req));
              tradeOk(res, Exchange::shared().positions(req.get_param_value("account_id"), market::requestNow(req)));
          }));
    s.Get(kTrade + "/portfolio/positions/allmode", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              if (!accountKnown(req, res)) return;
              tradeOk(res, {{"items", Exchange::shared().positions(req.get_param_value("account_id"),
                                                                   market::requestNow(req))}});
          }));
    s.Get(kTrade + "/portfolio/assets", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              if (!accountKnown(req, res)) return;
              const std::string currency = req.get_param_value("base_currency");
              if (!currency.empty() && currency != "USD" && currency != "HKD" && currency != "CNH" &&
                  currency != "SGD" && currency != "AUD")
                  return tradeRefused(res, {market::kInvalidParameter, "unsupported base_currency " + currency});
              Exchange::shared().evaluate(market::requestNow(req));
              tradeOk(res, Exchange::shared().assets(req.get_param_value("account_id"), currency, market::requestNow(req)));
          }));
    s.Get(kTrade + "/contracts", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              const market::Security *sec = market::Universe::shared().find(req.get_param_value("symbol"));
              if (!sec) return tradeRefused(res, {market::kUnknownSymbol, "unknown symbol " + req.get_param_value("symbol")});
              const std::int64_t now = market::requestNow(req);
              tradeOk(res, {{"symbol", sec->symbol},
                            {"market", sec->market},
                            {"secType", sec->secType},
                            {"currency", market::Universe::shared().marketOf(*sec).currency},
                            {"nameCN", sec->nameCN},
                            {"nameEN", sec->nameEN},
                            {"lotSize", sec->lotSize},
                            {"minTick", sec->tick},
                            {"multiplier", sec->multiplier},
                            {"tradeable", true},
                            {"shortable", sec->market == "US"},
                            {"marginable", sec->secType == "STK"},
                            {"marketStatus", market::Universe::shared().marketStatus(*sec, now)}});
          }));
    s.Get(kTrade + "/account_ability", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              if (!accountKnown(req, res)) return;
              tradeOk(res, {{"accountId", req.get_param_value("account_id")}, {"canTrade", true}, {"canShort", true}});
          }));

    s.Post("/_sandbox/trade/reset", [&ctx](const httplib::Request &, httplib::Response &res) {
        Exchange::shared().reset(ctx.config.seed);
        sendJson(res, {{"ok", true}});
    });
    s.Get("/_sandbox/trade/events", [](const httplib::Request &req, httplib::Response &res) {
        const std::uint64_t since = std::strtoull(req.get_param_value("since").c_str(), nullptr, 10);
        json events = json::array();
        for (const market::TradingEvent &e : Exchange::shared().eventsSince(since)) {
            const char *kind = e.kind == market::TradingEvent::Kind::order      ? "order"
                               : e.kind == market::TradingEvent::Kind::position ? "position"
                                                                                 : "asset";
            events.push_back({{"sequence", e.sequence}, {"kind", kind}, {"accountId", e.accountId}, {"payload", e.payload}});
        }
        sendJson(res, {{"events", events}});
    });
}

const RegisterRoutes registeredTrade("trade", installTrade);

} // namespace
} // namespace sandbox
