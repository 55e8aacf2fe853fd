// The account services of institution logins and the account gateway's permissions, with the
// default envelope {"is_succ": true, "data": X} (refusals {"is_succ": false, "data":
// {"error_code", "error", "error_message"}} with HTTP 200; no valid access token: 401):
//
//   account:            GET /account/api/v1/accounts/scopes/user-permission ("page" from 1,
//                       "per_page"): 2050 institution accounts I0000001...; GET
//                       /account/api/v1/accounts/tr_account/infos ("accountNature"); GET
//                       /account/api/v1/account_group/members ("group_id" 1...3); GET
//                       /account/api/v1/account/info ("account_id"); GET
//                       /account/api/v1/clearing-account ("account_id", "depository_name",
//                       "clearing_account_type")
//   account-management: GET /account-management/api/v1/account-groups ("pageNum" from 1,
//                       "pageSize"): 150 groups
//   guardian:           GET /api/v1/user/info, /api/v2/user/permission
//   tesseract:          GET /api/v3/account/permission (a paper "accountType" with "accountId",
//                       or "customerId")
//   baas-trade:         the omnibus order placement, list and cancel (POST /orders, GET /orders,
//                       POST /orders/<id>/cancel) with the omnibus envelope and without a trade token
#include "market/exchange.h"
#include "market/request_time.h"
#include "sandbox.h"
#include "services/hud_notices.h"

#include <cstdio>

namespace sandbox {
namespace {

using market::Exchange;
using market::TradeError;

constexpr long long kInstitutionAccounts = 2050;
constexpr long long kAccountGroups = 150;

void accountOk(httplib::Response &res, const json &data) { sendDefaultOk(res, data); }

void accountRefused(httplib::Response &res, int code, const std::string &message) {
    sendDefaultRefused(res, code, message);
}

bool accountAuthorized(const httplib::Request &req, httplib::Response &res) { return defaultAuthorized(req, res); }

using AccountHandler = std::function<void(const httplib::Request &, httplib::Response &)>;

AccountHandler accountGuarded(AccountHandler handler) {
    return [handler = std::move(handler)](const httplib::Request &req, httplib::Response &res) {
        if (accountAuthorized(req, res)) handler(req, res);
    };
}

// A positive integer parameter, or `fallback` when absent; false when present but malformed.
bool positiveParam(const httplib::Request &req, const char *key, long long fallback, long long &out) {
    if (!req.has_param(key)) {
        out = fallback;
        return true;
    }
    const std::string text = req.get_param_value(key);
    char *end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && out > 0;
}

std::string numbered(const char *prefix, long long n) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%07lld", prefix, n);
    return text;
}

// One page of `total` rows made by `row`: {"pageNum", "pageSize", "pageCount", "total", "items"}.
json accountPage(long long page, long long size, long long total, const std::function<json(long long)> &row) {
    json items = json::array();
    for (long long n = (page - 1) * size + 1; n <= std::min(total, page * size); ++n) items.push_back(row(n));
    return {{"pageNum", page}, {"pageSize", size}, {"pageCount", (total + size - 1) / size}, {"total", total},
            {"itemCount", items.size()}, {"items", items}};
}

json institutionAccount(long long n) {
    return {{"accountId", numbered("I", n)}, {"accountName", "Institution account " + std::to_string(n)},
            {"accountNature", n % 2 ? "TRADING" : "CUSTODY"}, {"currency", "USD"}};
}

void installAccountServices(Context &ctx) {
    httplib::Server &s = ctx.server;

    s.Get("/account/account/api/v1/accounts/scopes/user-permission",
          accountGuarded([](const httplib::Request &req, httplib::Response &res) {
              long long page = 0, size = 0;
              if (!positiveParam(req, "page", 1, page) || !positiveParam(req, "per_page", 50, size))
                  return accountRefused(res, 4001, "page and per_page are positive integers");
              if (req.get_param_value("permission").empty())
                  return accountRefused(res, 4001, "permission is required");
              accountOk(res, accountPage(page, size, kInstitutionAccounts, institutionAccount));
          }));
    s.Get("/account/account/api/v1/accounts/tr_account/infos",
          accountGuarded([](const httplib::Request &req, httplib::Response &res) {
              json list = json::array();
              const std::string nature = req.get_param_value("accountNature");
              for (long long n : {7LL, 42LL})
                  if (nature.empty() || nature == institutionAccount(n)["accountNature"])
                      list.push_back({{"accountId", numbered("I", n)}, {"accountNature", institutionAccount(n)["accountNature"]},
                                      {"reason", "settlement instruction missing"}});
              accountOk(res, list);
          }));
    s.Get("/account/account/api/v1/account_group/members",
          accountGuarded([](const httplib::Request &req, httplib::Response &res) {
              long long group = 0;
              if (!positiveParam(req, "group_id", 0, group)) return accountRefused(res, 4001, "group_id is a number");
              if (group > 3) return accountRefused(res, 4005, "unknown group " + req.get_param_value("group_id"));
              json members = json::array();
              for (long long n = group; n <= group + 2; ++n) members.push_back(institutionAccount(n));
              accountOk(res, {{"groupId", group}, {"groupName", "Group " + std::to_string(group)}, {"members", members}});
          }));
    s.Get("/account/account/api/v1/account/info", accountGuarded([](const httplib::Request &req, httplib::Response &res) {
              const std::string account = req.get_param_value("account_id");
              if (!Exchange::shared().hasAccount(account)) return accountRefused(res, 4005, "unknown account " + account);
              accountOk(res, {{"accountId", account}, {"status", "FUNDED"}, {"baseCurrency", "USD"},
                              {"settlementModeTypes", json::array({1, 2})}});
          }));
    s.Get("/account/account/api/v1/clearing-account", accountGuarded([](const httplib::Request &req, httplib::Response &res) {
              const std::string account = req.get_param_value("account_id");
              if (!Exchange::shared().hasAccount(account)) return accountRefused(res, 4005, "unknown account " + account);
              if (req.get_param_value("depository_name").empty())
                  return accountRefused(res, 4001, "depository_name is required");
              const std::string type = req.get_param_value("clearing_account_type");
              accountOk(res, {{"accountId", account}, {"clearingAccountType", type},
                              {"supported", type.empty() || type == "SECURITY_ACCOUNT_CDP"}});
          }));

    s.Get("/account-management/account-management/api/v1/account-groups",
          accountGuarded([](const httplib::Request &req, httplib::Response &res) {
              long long page = 0, size = 0;
              if (!positiveParam(req, "pageNum", 1, page) || !positiveParam(req, "pageSize", 20, size))
                  return accountRefused(res, 4001, "pageNum and pageSize are positive integers");
              json answer = accountPage(page, size, kAccountGroups, [](long long n) {
                  return json{{"groupId", n}, {"groupName", "Group " + std::to_string(n)}, {"memberCount", 3}};
              });
              answer["hideItemCount"] = false;
              accountOk(res, answer);
          }));

    s.Get("/guardian/api/v1/user/info", accountGuarded([](const httplib::Request &req, httplib::Response &res) {
              accountOk(res, {{"userId", checkAccessToken(req).userId}, {"name", "Guardian"}, {"role", "ADMIN"}});
          }));
    s.Get("/guardian/api/v2/user/permission", accountGuarded([](const httplib::Request &, httplib::Response &res) {
              // "permission": the coded list the quote level window reads.
              json coded = json::array({json{{"permissionCode", "trade:view"}}, json{{"permissionCode", "account:view"}}});
              if (hudQuoteSubscribePermitted()) coded.push_back(json{{"permissionCode", "quote:subscribe"}});
              accountOk(res, {{"permissions", json::array({"trade:view", "trade:place", "account:view"})},
                              {"permission", coded}});
          }));

    s.Get("/tesseract/api/v3/account/permission", accountGuarded([](const httplib::Request &req, httplib::Response &res) {
              const std::string type = req.get_param_value("accountType");
              std::string lowered = type;
              for (char &c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
              if (lowered == "virtual") {
                  if (req.get_param_value("accountId").empty()) return accountRefused(res, 4001, "accountId is required");
                  return accountOk(res, {{"accountType", type}, {"accountId", req.get_param_value("accountId")},
                                         {"permissions", json::array({"STK", "OPT"})}});
              }
              if (req.get_param_value("customerId").empty()) return accountRefused(res, 4001, "customerId is required");
              accountOk(res, {{"accountType", type}, {"customerId", req.get_param_value("customerId")},
                              {"permissions", json::array({"STK", "OPT", "FUT"})}});
          }));

    // The baas trading service: the omnibus envelope over the omnibus accounts.
    const auto baasOk = [](httplib::Response &res, const json &data) { sendOmnibusOk(res, data); };
    const auto baasRefused = [](httplib::Response &res, const TradeError &error) {
        sendOmnibusRefused(res, error.code, error.message);
    };
    const auto baasGuarded = [](AccountHandler handler) -> AccountHandler {
        return [handler = std::move(handler)](const httplib::Request &req, httplib::Response &res) {
            if (omnibusAuthorized(req, res, false)) handler(req, res);
        };
    };
    s.Post("/baas-trade/orders", baasGuarded([baasOk, baasRefused](const httplib::Request &req, httplib::Response &res) {
               std::map<std::string, std::string> fields;
               for (const auto &[key, value] : req.params) fields[key] = value;
               json order;
               TradeError error{};
               if (Exchange::shared().place(fields, market::requestNow(req), order, error))
                   baasOk(res, order);
               else
                   baasRefused(res, error);
           }));
    s.Get("/baas-trade/orders", baasGuarded([baasOk, baasRefused](const httplib::Request &req, httplib::Response &res) {
              const std::string account = req.get_param_value("account_id");
              if (!Exchange::shared().hasAccount(account))
                  return baasRefused(res, {market::kUnknownAccount, "unknown account " + account});
              Exchange::shared().evaluate(market::requestNow(req));
              baasOk(res, Exchange::shared().orders(account, req.get_param_value("order_status_type")));
          }));
    s.Post(R"(/baas-trade/orders/(\d+)/cancel)",
           baasGuarded([baasOk, baasRefused](const httplib::Request &req, httplib::Response &res) {
               json order;
               TradeError error{};
               if (Exchange::shared().cancel(req.matches[1].str(), req.get_param_value("account_id"),
                                             market::requestNow(req), order, error))
                   baasOk(res, order);
               else
                   baasRefused(res, error);
           }));
}

const RegisterRoutes registeredAccountServices("account-services", installAccountServices);

} // namespace
} // namespace sandbox
