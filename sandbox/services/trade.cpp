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

#include <cmath>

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
              const json items = Exchange::shared().positions(req.get_param_value("account_id"), market::requestNow(req));
              // The position group of the asked segment as well: its positions with their unique
              // symbols and the summary's base currency.
              const std::string segment = req.has_param("seg_type") ? req.get_param_value("seg_type") : "SEC";
              json positions = json::array();
              for (json item : items) {
                  const std::string type = item.value("secType", "");
                  const std::string of = type == "FUT" || type == "FOP" ? "FUT" : type == "CC" ? "DIGI" : type == "FUND" ? "FUND" : "SEC";
                  if (of != segment) continue;
                  item["uniqueSymbol"] = item.value("symbol", "");
                  positions.push_back(item);
              }
              const std::string base = req.has_param("base_currency") ? req.get_param_value("base_currency") : "USD";
              tradeOk(res, {{"items", items},
                            {"positions", positions},
                            {"complexPositions", json::array()},
                            {"segmentSummary", {{"baseCurrency", base}}}});
          }));
    s.Get(kTrade + "/portfolio/assets", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              if (!accountKnown(req, res)) return;
              const std::string currency = req.get_param_value("base_currency");
              if (!currency.empty() && currency != "USD" && currency != "HKD" && currency != "CNH" &&
                  currency != "SGD" && currency != "AUD")
                  return tradeRefused(res, {market::kInvalidParameter, "unsupported base_currency " + currency});
              Exchange::shared().evaluate(market::requestNow(req));
              json assets = Exchange::shared().assets(req.get_param_value("account_id"), currency, market::requestNow(req));
              // The per-segment form as well: the securities segment and the summary over all.
              if (assets.is_object()) {
                  assets["sec"] = assets;
                  assets["totalAssetSummary"] = {{"currency", assets.value("currency", "USD")},
                                                 {"netLiquidation", assets.value("netLiquidation", 0.0)},
                                                 {"cashBalance", assets.value("cashBalance", 0.0)}};
              }
              tradeOk(res, assets);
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

    // The rest of the omnibus service, answered from the same accounts.
    s.Post(kTrade + "/orders/odd", guarded(true, [](const httplib::Request &req, httplib::Response &res) {
               std::map<std::string, std::string> fields = fieldsOf(req);
               fields["attrs"] = "ODD_LOT";
               json order;
               TradeError error{};
               if (Exchange::shared().place(fields, market::requestNow(req), order, error))
                   tradeOk(res, order);
               else
                   tradeRefused(res, error);
           }));
    s.Post(kTrade + "/orders/pretrade-preview", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
               if (!accountKnown(req, res)) return;
               const json body = json::parse(req.body, nullptr, false);
               if (body.is_discarded() || !body.is_object()) return tradeRefused(res, {market::kInvalidParameter, "bad body"});
               json results = json::array();
               for (const json &entry : body.value("orderReqs", json::array())) {
                   std::map<std::string, std::string> fields;
                   if (entry.is_object())
                       for (const auto &[k, v] : entry.items()) fields[k] = v.is_string() ? v.get<std::string>() : v.dump();
                   fields["account_id"] = req.get_param_value("account_id");
                   json preview;
                   TradeError error{};
                   if (Exchange::shared().preview(fields, market::requestNow(req), preview, error))
                       results.push_back(preview);
                   else
                       results.push_back({{"isPass", false}, {"message", error.message}, {"code", error.code}});
               }
               tradeOk(res, {{"orderReqType", body.value("orderReqType", "")}, {"results", results}});
           }));
    s.Post(kTrade + "/authorities/check", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
               if (!accountKnown(req, res, "accountId")) return;
               const json body = json::parse(req.body, nullptr, false);
               json results = json::array();
               if (!body.is_discarded() && body.is_object())
                   for (const json &check : body.value("authorityCheckReqs", json::array()))
                       results.push_back({{"request", check}, {"passed", true}});
               tradeOk(res, results);
           }));
    s.Post(kTrade + "/option/user-inquiry", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
               if (!accountKnown(req, res)) return;
               tradeOk(res, {{"quotes", json::array()}, {"requestSource", "AUTO"}});
           }));
    s.Get(kTrade + "/multi-accounts/orders/recent", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              json all = json::array();
              for (const char *account : {"1000001", "1000002", "1000003"})
                  for (const json &o : Exchange::shared().orders(account, req.get_param_value("order_status_type"))) all.push_back(o);
              tradeOk(res, all);
          }));
    s.Get(kTrade + R"(/orders/(\d+)/associate)", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              json order;
              if (!Exchange::shared().order(req.matches[1].str(), order))
                  return tradeRefused(res, {market::kOrderNotFound, "no order " + req.matches[1].str()});
              tradeOk(res, json::array());
          }));
    s.Get(kTrade + R"(/orders/(\d+)/histories)", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              json order;
              if (!Exchange::shared().order(req.matches[1].str(), order))
                  return tradeRefused(res, {market::kOrderNotFound, "no order " + req.matches[1].str()});
              json history = json::array();
              for (const market::TradingEvent &e : Exchange::shared().eventsSince(0))
                  if (e.kind == market::TradingEvent::Kind::order && e.payload.value("id", 0LL) == order["id"].get<long long>())
                      history.push_back({{"status", e.payload["status"]}, {"filledQuantity", e.payload["filledQuantity"]},
                                         {"filledQuantityScale", e.payload.value("filledQuantityScale", 0)},
                                         {"time", e.payload["latestOrderStatusUpdateTime"]}});
              tradeOk(res, history);
          }));
    s.Get(kTrade + "/portfolio/positions/near_expiration", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              json near = json::array();
              for (const json &p : Exchange::shared().positions(req.get_param_value("account_id"), market::requestNow(req)))
                  if (p["secType"] == "OPT" || p["secType"] == "FUT") near.push_back(p);
              tradeOk(res, near);
          }));
    // One allocation group, "G1", of the two USD accounts.
    const auto groupAssets = [](const std::string &currency, std::int64_t now) {
        json members = json::array();
        double net = 0;
        for (const char *account : {"1000001", "1000002"}) {
            json a = Exchange::shared().assets(account, currency.empty() ? "USD" : currency, now);
            net += a["netLiquidation"].get<double>();
            members.push_back(a);
        }
        return json{{"groupId", "G1"}, {"currency", currency.empty() ? "USD" : currency},
                    {"netLiquidation", std::round(net * 100) / 100}, {"members", members}};
    };
    s.Get(kTrade + R"(/portfolio/allocation-groups/([^/]+)/aggregate-assets)",
          guarded(false, [groupAssets](const httplib::Request &req, httplib::Response &res) {
              if (req.matches[1].str() != "G1") return tradeRefused(res, {market::kUnknownAccount, "unknown group " + req.matches[1].str()});
              tradeOk(res, groupAssets(req.get_param_value("base_currency"), market::requestNow(req)));
          }));
    s.Get(kTrade + "/portfolio/allocation-groups/list-aggregate-assets",
          guarded(false, [groupAssets](const httplib::Request &req, httplib::Response &res) {
              json list = json::array();
              if (("," + req.get_param_value("group_ids") + ",").find(",G1,") != std::string::npos)
                  list.push_back(groupAssets(req.get_param_value("base_currency"), market::requestNow(req)));
              tradeOk(res, list);
          }));
    s.Get(kTrade + "/portfolio/allocation-groups/list-assets", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              json list = json::array();
              std::string ids = req.get_param_value("account_ids") + ",";
              for (std::size_t start = 0, comma; (comma = ids.find(',', start)) != std::string::npos; start = comma + 1) {
                  const std::string id = ids.substr(start, comma - start);
                  if (Exchange::shared().hasAccount(id))
                      list.push_back(Exchange::shared().assets(id, req.get_param_value("base_currency"), market::requestNow(req)));
              }
              tradeOk(res, list);
          }));
    s.Get(kTrade + R"(/portfolio/allocation-groups/([^/]+)/(aggregate-positions|aggregate-member-position))",
          guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              if (req.matches[1].str() != "G1") return tradeRefused(res, {market::kUnknownAccount, "unknown group " + req.matches[1].str()});
              json members = json::object();
              json all = json::array();
              for (const char *account : {"1000001", "1000002"}) {
                  for (const json &p : Exchange::shared().positions(account, market::requestNow(req))) {
                      members[p["symbol"].get<std::string>()].push_back(p);
                      all.push_back(p);
                  }
              }
              if (req.matches[2].str() == "aggregate-member-position")
                  tradeOk(res, {{"positionMemberMap", members}});
              else
                  tradeOk(res, {{"groupId", "G1"}, {"items", all}});
          }));
    s.Get(kTrade + "/allocation-orders/orders", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              if (req.get_param_value("group_id") != "G1") return tradeRefused(res, {market::kUnknownAccount, "unknown group"});
              tradeOk(res, json::array());
          }));
    s.Get(kTrade + R"(/allocation-orders/detail(/batch)?)", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              if (req.matches[1].matched) return tradeOk(res, json::array());
              tradeRefused(res, {market::kOrderNotFound, "no allocation order " + req.get_param_value("super_order_id")});
          }));
    s.Get(kTrade + R"(/portfolio/credit/contra(/tr/summary)?)", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              if (!accountKnown(req, res)) return;
              tradeOk(res, {{"accountId", req.get_param_value("account_id")}, {"contraAmount", 0}, {"items", json::array()}});
          }));
    s.Get(kTrade + "/portfolio/preview-expiry-assets", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              if (!accountKnown(req, res)) return;
              tradeOk(res, Exchange::shared().assets(req.get_param_value("account_id"), req.get_param_value("base_currency"),
                                                     market::requestNow(req)));
          }));
    s.Get(kTrade + "/funding/withdrawable", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              const std::string currency = req.get_param_value("currency");
              if (currency.empty()) return tradeRefused(res, {market::kInvalidParameter, "currency is required"});
              double amount = 0;
              for (const json &c : Exchange::shared().assets("1000001", "", market::requestNow(req))["currencyAssets"])
                  if (c["currency"] == currency) amount = c["cashBalance"].get<double>();
              tradeOk(res, {{"currency", currency}, {"withdrawable", std::max(0.0, amount)}});
          }));
    s.Get(kTrade + "/violations/gfv", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              if (!accountKnown(req, res)) return;
              tradeOk(res, {{"count", 0}, {"limit", 3}});
          }));
    s.Post(kTrade + "/orders/forex/check_repay", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
               if (!accountKnown(req, res)) return;
               tradeOk(res, {{"canRepay", true}, {"currency", req.get_param_value("repay_loan_currency")}});
           }));
    s.Get(kTrade + "/orders/forex/currencies", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              if (!accountKnown(req, res)) return;
              json list = json::array();
              for (const json &c : Exchange::shared().assets(req.get_param_value("account_id"), "", market::requestNow(req))["currencyAssets"])
                  list.push_back({{"currency", c["currency"]}, {"balance", c["cashBalance"]}});
              tradeOk(res, list);
          }));
    s.Post(kTrade + R"(/contracts/batch-query(/allocation)?)", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
               const json body = json::parse(req.body, nullptr, false);
               if (body.is_discarded() || !body.is_object() || !body.value("contracts", json()).is_array())
                   return tradeRefused(res, {market::kInvalidParameter, "the body needs a \"contracts\" list"});
               json items = json::array();
               json responses = json::array(); // the same contracts as the contract group names them
               for (const json &c : body["contracts"]) {
                   const market::Security *sec = market::Universe::shared().find(c.is_object() ? c.value("symbol", "") : "");
                   if (!sec) continue;
                   json contract = {{"symbol", sec->symbol}, {"market", sec->market}, {"secType", sec->secType},
                                    {"lotSize", sec->lotSize}, {"minTick", sec->tick}, {"multiplier", sec->multiplier}};
                   items.push_back(contract);
                   contract["uniqueSymbol"] = sec->symbol;
                   responses.push_back(contract);
               }
               tradeOk(res, {{"items", items}, {"responses", responses}});
           }));
    s.Get(kTrade + "/trade_markings/([a-z_]+)", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              const std::string account = req.get_param_value("account_id");
              if (!Exchange::shared().hasAccount(account)) return tradeRefused(res, {market::kUnknownAccount, "unknown account " + account});
              json points = json::array();
              for (const json &o : Exchange::shared().orders(account, "")) {
                  if (o["symbol"] != req.get_param_value("symbol")) continue;
                  for (const json &f : Exchange::shared().fills(std::to_string(o["id"].get<long long>())))
                      points.push_back({{"timestamp", f["transactedAt"]}, {"action", o["action"]},
                                        {"price", f["filledPrice"]}, {"quantity", f["filledQuantity"]}});
              }
              tradeOk(res, points);
          }));
    s.Post(kTrade + "/trade_markings/batch-query", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
               if (!accountKnown(req, res)) return;
               tradeOk(res, {{"items", json::array()}});
           }));
    s.Get(kTrade + "/ipos/ipo", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
              if (req.get_param_value("symbol").empty()) return tradeRefused(res, {market::kInvalidParameter, "symbol is required"});
              tradeOk(res, {{"symbol", req.get_param_value("symbol")}, {"status", "NONE"}});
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
