// The omnibus trading service ("trade"): place, modify, cancel and list orders, previews and
// quantity estimates, positions, assets and contracts, over the sandbox's exchange
// (market/exchange.h). Answers use the omnibus envelope: {"status": "ok", "data": X}, and
// refusals {"status": "error", "code": <the service's code>, "msg": <why>} with HTTP 200;
// a request without a valid access token is answered 401 (status "invalid_token" for an
// unknown, expired or revoked one).
//
// Test helpers: POST "/_sandbox/trade/reset" restores the opening accounts; GET
// "/_sandbox/trade/events?since=N" lists order, position and asset changes after N.
#include "market/exchange.h"
#include "market/request_time.h"
#include "sandbox.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace sandbox {
namespace {

using market::Exchange;
using market::TradeError;

const std::string kTrade = "/trade";

void tradeOk(httplib::Response &res, const json &data) { sendOmnibusOk(res, data); }

void tradeRefused(httplib::Response &res, const TradeError &error) {
    sendOmnibusRefused(res, error.code, error.message);
}

// Every request needs an access token; orders that change something need the trade token too.
bool tradeAuthorized(const httplib::Request &req, httplib::Response &res, bool changesOrders) {
    return omnibusAuthorized(req, res, changesOrders);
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

// ---- the batch contract query ----------------------------------------------------------------

bool carriesContractTerms(const std::string &secType) {
    // Futures options name their contract by the same terms.
    return secType == "OPT" || secType == "IOPT" || secType == "WAR" || secType == "FOPT";
}

// A text member, or empty when absent; false when present but not a text.
bool textMember(const json &entry, const char *key, std::string &out) {
    out.clear();
    if (!entry.contains(key)) return true;
    if (!entry[key].is_string()) return false;
    out = entry[key].get<std::string>();
    return true;
}

struct ContractTerms {
    std::string expiry, strike, right;
    bool any() const { return !expiry.empty() || !strike.empty() || !right.empty(); }
};

// Reads "expiry", "strike" and "right" (texts) and checks that only option-like types carry them.
bool readTerms(const json &entry, const std::string &secType, ContractTerms &terms, std::string &why) {
    if (!textMember(entry, "expiry", terms.expiry) || !textMember(entry, "strike", terms.strike) ||
        !textMember(entry, "right", terms.right)) {
        why = "expiry, strike and right are texts";
        return false;
    }
    if (terms.any() && !carriesContractTerms(secType)) {
        why = "expiry, strike and right are sent only for options and warrants, not for " +
              (secType.empty() ? std::string("an untyped security") : secType);
        return false;
    }
    return true;
}

std::string upperText(std::string text) {
    for (char &c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The security of a symbol; for options and warrants, one of that underlying with those terms
// when the symbol is the underlying's.
const market::Security *findTradedSecurity(const std::string &symbol, const std::string &secType,
                                           const ContractTerms &terms) {
    const market::Security *exact = market::Universe::shared().find(symbol);
    if (exact && (!terms.any() || exact->secType == secType)) return exact;
    if (!terms.any()) return nullptr;
    char *end = nullptr;
    const double strike = std::strtod(terms.strike.c_str(), &end);
    for (const market::Security &s : market::Universe::shared().securities()) {
        if (s.underlying != symbol || s.secType != secType) continue;
        if (!terms.expiry.empty() && s.expiry != terms.expiry) continue;
        if (!terms.right.empty() && upperText(s.right) != upperText(terms.right)) continue;
        if (!terms.strike.empty() && (end == terms.strike.c_str() || std::abs(s.strike - strike) > 1e-9)) continue;
        return &s;
    }
    return nullptr;
}

// An option as the terminal names it (its unique symbol): "symbol expiry strike RIGHT".
std::string optionName(const std::string &symbol, const ContractTerms &terms) {
    return symbol + " " + terms.expiry + " " + terms.strike + " " + upperText(terms.right);
}

json singleContract(const market::Security &sec) {
    json contract = {{"symbol", sec.symbol},         {"market", sec.market},   {"secType", sec.secType},
                     {"lotSize", sec.lotSize},       {"minTick", sec.tick},    {"multiplier", sec.multiplier},
                     {"uniqueSymbol", sec.symbol}};
    if (!sec.underlying.empty()) {
        contract["underlyingSymbol"] = sec.underlying;
        contract["expiry"] = sec.expiry;
        contract["strike"] = sec.strike;
        contract["right"] = sec.right;
    }
    return contract;
}

// One entry of the query: false with the reason when it is malformed; a null contract when it
// names nothing the service knows.
bool batchContract(const json &entry, json &contract, std::string &why) {
    contract = nullptr;
    if (!entry.is_object()) {
        why = "an entry is an object";
        return false;
    }
    std::string secType, marketCode;
    if (!textMember(entry, "sec_type", secType) || !textMember(entry, "market", marketCode)) {
        why = "sec_type and market are texts";
        return false;
    }
    secType = upperText(secType);
    if (entry.contains("contracts")) {
        // A combination: its legs and its strategy, nothing else.
        const json &legs = entry["contracts"];
        if (!legs.is_array() || legs.empty()) {
            why = "a combination lists its legs under \"contracts\"";
            return false;
        }
        std::string comboType;
        if (!textMember(entry, "combo_type", comboType) || comboType.empty()) {
            why = "a combination names its \"combo_type\"";
            return false;
        }
        json legContracts = json::array();
        std::string underlying, legText;
        bool known = true;
        for (const json &leg : legs) {
            std::string legSymbol, legType, action;
            if (!leg.is_object() || !textMember(leg, "symbol", legSymbol) || legSymbol.empty() ||
                !textMember(leg, "secType", legType) || !textMember(leg, "action", action)) {
                why = "a leg is an object with a \"symbol\" text";
                return false;
            }
            legType = upperText(legType);
            if (!action.empty() && action != "BUY" && action != "SELL") {
                why = "a leg's action is BUY or SELL";
                return false;
            }
            if (leg.contains("ratio") && (!leg["ratio"].is_number() || leg["ratio"].get<double>() <= 0)) {
                why = "a leg's ratio is a positive number";
                return false;
            }
            ContractTerms terms;
            if (!readTerms(leg, legType, terms, why)) return false;
            const market::Security *sec = findTradedSecurity(legSymbol, legType, terms);
            if (!sec) {
                known = false;
                continue;
            }
            json legContract = singleContract(*sec);
            legContract.erase("uniqueSymbol");
            if (!action.empty()) legContract["action"] = action;
            if (leg.contains("ratio")) legContract["ratio"] = leg["ratio"];
            legContracts.push_back(legContract);
            if (underlying.empty()) underlying = sec->underlying.empty() ? sec->symbol : sec->underlying;
            // The leg as the terminal names it: "symbol expiry strike RIGHT B|S ratio" for options,
            // "symbol B|S ratio" for stocks.
            const std::string side = action == "BUY" ? "B" : "S";
            const std::string ratio = leg.contains("ratio") ? leg["ratio"].dump() : "";
            legText += "|" + (terms.any() ? optionName(legSymbol, terms) : legSymbol) + " " + side + " " + ratio;
        }
        if (!known) return true;
        contract = {{"symbol", underlying},   {"market", marketCode}, {"secType", "MLEG"},
                    {"comboType", comboType}, {"legs", legContracts}, {"lotSize", 1},
                    {"minTick", 0.01},        {"uniqueSymbol", underlying + legText}};
        return true;
    }
    if (entry.contains("combo_type")) {
        why = "\"combo_type\" belongs to a combination with its \"contracts\"";
        return false;
    }
    std::string symbol;
    if (!textMember(entry, "symbol", symbol) || symbol.empty()) {
        why = "a security names its \"symbol\"";
        return false;
    }
    ContractTerms terms;
    if (!readTerms(entry, secType, terms, why)) return false;
    if (const market::Security *sec = findTradedSecurity(symbol, secType, terms)) {
        contract = singleContract(*sec);
        // An option asked for by its underlying and terms answers under the name the terminal
        // knows it by, so that the answer finds its security.
        if (sec->symbol != symbol && (sec->secType == "OPT" || sec->secType == "FOPT"))
            contract["uniqueSymbol"] = optionName(symbol, terms);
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
               // {"orderCreateReqs": [orders], "batchPlaceType": "OCA" | "ATTACHED" | ...}; the older
               // "orders" list is still read.
               const json body = json::parse(req.body, nullptr, false);
               const char *listKey = body.is_object() && body.contains("orderCreateReqs") ? "orderCreateReqs" : "orders";
               if (body.is_discarded() || !body.is_object() || !body.value(listKey, json()).is_array() ||
                   body[listKey].empty())
                   return tradeRefused(res, {market::kInvalidParameter, "the body needs an \"orderCreateReqs\" list"});
               if (body.contains("batchPlaceType") && !body["batchPlaceType"].is_string())
                   return tradeRefused(res, {market::kInvalidParameter, "batchPlaceType is a text"});
               json results = json::array();
               for (const json &entry : body[listKey]) {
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
    // Allocation groups: "8000001" of the two USD accounts, "8000002" of the institution's first
    // three member accounts (as in services/institution.cpp).
    const auto groupMembersOf = [](const std::string &groupId) -> std::vector<std::string> {
        if (groupId == "8000001") return {"1000001", "1000002"};
        if (groupId == "8000002") return {"3000001", "3000002", "3000003"};
        return {};
    };
    const auto groupAssets = [groupMembersOf](const std::string &groupId, const std::string &currency,
                                              std::int64_t now) {
        json members = json::array();
        double net = 0;
        const std::string base = currency.empty() ? "USD" : currency;
        for (const std::string &account : groupMembersOf(groupId)) {
            json a = Exchange::shared().assets(account, base, now);
            net += a["netLiquidation"].get<double>();
            members.push_back(a);
        }
        net = std::round(net * 100) / 100;
        return json{{"groupId", groupId}, {"currency", base}, {"netLiquidation", net},
                    {"aggregated", {{"currency", base}, {"netLiquidation", net}}}, {"members", members}};
    };
    s.Get(kTrade + R"(/portfolio/allocation-groups/([^/]+)/aggregate-assets)",
          guarded(false, [groupAssets, groupMembersOf](const httplib::Request &req, httplib::Response &res) {
              if (groupMembersOf(req.matches[1].str()).empty()) return tradeRefused(res, {market::kUnknownAccount, "unknown group " + req.matches[1].str()});
              tradeOk(res, groupAssets(req.matches[1].str(), req.get_param_value("base_currency"), market::requestNow(req)));
          }));
    s.Get(kTrade + "/portfolio/allocation-groups/list-aggregate-assets",
          guarded(false, [groupAssets, groupMembersOf](const httplib::Request &req, httplib::Response &res) {
              json list = json::array();
              std::string ids = req.get_param_value("group_ids") + ",";
              for (std::size_t start = 0, comma; (comma = ids.find(',', start)) != std::string::npos; start = comma + 1) {
                  const std::string id = ids.substr(start, comma - start);
                  if (!groupMembersOf(id).empty())
                      list.push_back(groupAssets(id, req.get_param_value("base_currency"), market::requestNow(req)));
              }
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
              if (req.matches[1].str() != "8000001") return tradeRefused(res, {market::kUnknownAccount, "unknown group " + req.matches[1].str()});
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
                  tradeOk(res, {{"groupId", "8000001"}, {"items", all}});
          }));
    // Allocation orders, summaries, contra, exercise and analytics: services/institution.cpp.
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
    // Entries are single securities ({"sec_type", "market", "symbol"} plus "expiry", "strike" and
    // "right" for OPT, IOPT and WAR) or combinations ({"sec_type", "market", "contracts": legs,
    // "combo_type"}). A malformed entry refuses the whole query; an unknown security is left out.
    s.Post(kTrade + R"(/contracts/batch-query(/allocation)?)", guarded(false, [](const httplib::Request &req, httplib::Response &res) {
               const json body = json::parse(req.body, nullptr, false);
               if (body.is_discarded() || !body.is_object() || !body.value("contracts", json()).is_array())
                   return tradeRefused(res, {market::kInvalidParameter, "the body needs a \"contracts\" list"});
               json items = json::array();
               json responses = json::array(); // the same contracts as the contract group names them
               std::size_t index = 0;
               for (const json &entry : body["contracts"]) {
                   std::string why;
                   json contract;
                   if (!batchContract(entry, contract, why))
                       return tradeRefused(res, {market::kInvalidParameter,
                                                 "contracts[" + std::to_string(index) + "]: " + why});
                   ++index;
                   if (contract.is_null()) continue;
                   responses.push_back(contract);
                   contract.erase("uniqueSymbol");
                   items.push_back(contract);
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
