// The paper-trading service ("virtual-trade"): the omnibus requests for the user's paper
// account, here the exchange's account 4000001 (market/exchange.h). Every request carries the
// paper account's code in the query item "__v_account__"; a request without it, or whose
// "account_id" names another account, is refused. Answers use the omnibus envelope
// {"status": "ok", "data": X}; refusals {"status": "error", "code", "msg"} with HTTP 200; a
// missing, unknown, expired or revoked access token answers 401.
//
//   POST /orders (form: the order dictionary in the query), /orders/check,
//        /orders/<id>/modify, /orders/<id>/cancel
//   GET  /orders ("order_status_type"), /orders/<id>, /portfolio/positions,
//        /portfolio/positions/allmode, /portfolio/assets ("base_currency")
#include "market/exchange.h"
#include "market/request_time.h"
#include "sandbox.h"

namespace sandbox {
namespace {

using market::Exchange;
using market::TradeError;

const std::string kPaperPrefix = "/virtual-trade";
const std::string kPaperAccount = "4000001";

void paperOk(httplib::Response &res, const json &data) { sendOmnibusOk(res, data); }

void paperRefused(httplib::Response &res, const TradeError &error) {
    sendOmnibusRefused(res, error.code, error.message);
}

// The access token, the trade token for changes, and the paper account of "__v_account__".
bool paperAuthorized(const httplib::Request &req, httplib::Response &res, bool changesOrders) {
    if (!omnibusAuthorized(req, res, changesOrders)) return false;
    const std::string code = req.get_param_value("__v_account__");
    if (code != kPaperAccount) {
        paperRefused(res, {market::kUnknownAccount, code.empty() ? std::string("__v_account__ is required")
                                                                 : "unknown paper account " + code});
        return false;
    }
    if (req.has_param("account_id") && req.get_param_value("account_id") != kPaperAccount) {
        paperRefused(res, {market::kUnknownAccount, "unknown account " + req.get_param_value("account_id")});
        return false;
    }
    return true;
}

using PaperHandler = std::function<void(const httplib::Request &, httplib::Response &)>;

PaperHandler paperGuarded(bool changesOrders, PaperHandler handler) {
    return [changesOrders, handler = std::move(handler)](const httplib::Request &req, httplib::Response &res) {
        if (paperAuthorized(req, res, changesOrders)) handler(req, res);
    };
}

std::map<std::string, std::string> paperFields(const httplib::Request &req) {
    std::map<std::string, std::string> fields;
    for (const auto &[key, value] : req.params)
        if (key != "__v_account__") fields[key] = value;
    fields["account_id"] = kPaperAccount;
    return fields;
}

void installPaper(Context &ctx) {
    httplib::Server &s = ctx.server;
    const std::string p = kPaperPrefix;

    s.Post(p + "/orders", paperGuarded(true, [](const httplib::Request &req, httplib::Response &res) {
               json order;
               TradeError error{};
               if (Exchange::shared().place(paperFields(req), market::requestNow(req), order, error))
                   paperOk(res, order);
               else
                   paperRefused(res, error);
           }));
    s.Post(p + "/orders/check", paperGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
               json result;
               TradeError error{};
               if (Exchange::shared().preview(paperFields(req), market::requestNow(req), result, error))
                   paperOk(res, result);
               else
                   paperRefused(res, error);
           }));
    s.Post(p + R"(/orders/(\d+)/modify)", paperGuarded(true, [](const httplib::Request &req, httplib::Response &res) {
               json current;
               if (!Exchange::shared().order(req.matches[1].str(), current) || current.value("accountId", "") != kPaperAccount)
                   return paperRefused(res, {market::kOrderNotFound, "no order " + req.matches[1].str()});
               json order;
               TradeError error{};
               if (Exchange::shared().modify(req.matches[1].str(), paperFields(req), market::requestNow(req), order, error))
                   paperOk(res, order);
               else
                   paperRefused(res, error);
           }));
    s.Post(p + R"(/orders/(\d+)/cancel)", paperGuarded(true, [](const httplib::Request &req, httplib::Response &res) {
               json order;
               TradeError error{};
               if (Exchange::shared().cancel(req.matches[1].str(), kPaperAccount, market::requestNow(req), order, error))
                   paperOk(res, order);
               else
                   paperRefused(res, error);
           }));
    s.Get(p + "/orders", paperGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              const std::string status = req.get_param_value("order_status_type");
              if (!status.empty() && status != "ACTIVE" && status != "INACTIVE" && status != "FILLED")
                  return paperRefused(res, {market::kInvalidParameter, "unknown order_status_type " + status});
              Exchange::shared().evaluate(market::requestNow(req));
              paperOk(res, Exchange::shared().orders(kPaperAccount, status));
          }));
    s.Get(p + R"(/orders/(\d+))", paperGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              json order;
              if (!Exchange::shared().order(req.matches[1].str(), order) || order.value("accountId", "") != kPaperAccount)
                  return paperRefused(res, {market::kOrderNotFound, "no order " + req.matches[1].str()});
              paperOk(res, order);
          }));
    s.Get(p + "/portfolio/positions", paperGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              Exchange::shared().evaluate(market::requestNow(req));
              paperOk(res, Exchange::shared().positions(kPaperAccount, market::requestNow(req)));
          }));
    s.Get(p + "/portfolio/positions/allmode", paperGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              Exchange::shared().evaluate(market::requestNow(req));
              const json items = Exchange::shared().positions(kPaperAccount, market::requestNow(req));
              // The position group of the asked segment, as the omnibus service answers it.
              const std::string segment = req.has_param("seg_type") ? req.get_param_value("seg_type") : "SEC";
              json positions = json::array();
              for (json item : items) {
                  const std::string type = item.value("secType", "");
                  const std::string of = type == "FUT" || type == "FOP" ? "FUT"
                                         : type == "CC"                 ? "DIGI"
                                         : type == "FUND"               ? "FUND"
                                                                        : "SEC";
                  if (of != segment) continue;
                  item["uniqueSymbol"] = item.value("symbol", "");
                  positions.push_back(item);
              }
              paperOk(res, {{"items", items},
                            {"positions", positions},
                            {"complexPositions", json::array()},
                            {"segmentSummary", {{"baseCurrency", "USD"}}}});
          }));
    s.Get(p + "/portfolio/assets", paperGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              Exchange::shared().evaluate(market::requestNow(req));
              const std::string currency = req.has_param("base_currency") ? req.get_param_value("base_currency") : "USD";
              json assets = Exchange::shared().assets(kPaperAccount, currency, market::requestNow(req));
              // The per-segment form of the omnibus service: the securities segment and the summary.
              if (assets.is_object()) {
                  assets["sec"] = assets;
                  assets["totalAssetSummary"] = {{"currency", assets.value("currency", "USD")},
                                                 {"netLiquidation", assets.value("netLiquidation", 0.0)},
                                                 {"cashBalance", assets.value("cashBalance", 0.0)}};
              }
              paperOk(res, assets);
          }));
}

const RegisterRoutes registeredPaper("paper", installPaper);

} // namespace
} // namespace sandbox
