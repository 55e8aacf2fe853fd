// The omnibus trading service's institution side ("trade"): the accounts an institution's users
// act on, allocation groups and allocation orders (one super order split into orders of the
// group's member accounts on the exchange), today's trade summaries and their file exports,
// contra trading of cash accounts, option exercise and the account analytics. Answers use the
// omnibus envelope of services/trade.cpp: {"status": "ok", "data": X}, refusals
// {"status": "error", "code", "msg"} with HTTP 200, 401 without a valid access token.
//
// Data: the institution's accounts are 3000000 (master, holding five AAPL calls to exercise)
// and 3000001…3000119 (market/exchange.cpp); groups "8000001" (1000001, 1000002) and "8000002" (3000001,
// 3000002, 3000003). Test helper: POST "/_sandbox/institution/reset" drops allocation and
// exercise orders (the exchange's own reset drops the member orders).
#include "market/exchange.h"
#include "market/request_time.h"
#include "sandbox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace sandbox {
namespace institution_routes {

using market::Exchange;
using market::TradeError;

const std::string kInstTrade = "/trade";
constexpr int kInstitutionAccounts = 120; // 3000000 … 3000119
constexpr int kNoAccess = 4011;

void instOk(httplib::Response &res, const json &data) { sendOmnibusOk(res, data); }

void instRefused(httplib::Response &res, int code, const std::string &message) {
    sendOmnibusRefused(res, code, message);
}

using InstHandler = std::function<void(const httplib::Request &, httplib::Response &)>;

// Every request needs an access token; requests that change orders need the trade token too.
InstHandler instGuarded(bool changesOrders, InstHandler handler) {
    return [changesOrders, handler = std::move(handler)](const httplib::Request &req, httplib::Response &res) {
        if (omnibusAuthorized(req, res, changesOrders)) handler(req, res);
    };
}

// The JSON object of the body; null (and answered) when the body is no object.
json instBody(const httplib::Request &req, httplib::Response &res) {
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        instRefused(res, market::kInvalidParameter, "the body is a JSON object");
        return nullptr;
    }
    return body;
}

// A body or query value as the exchange's order fields read it.
std::string fieldText(const json &value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

bool knownAccount(const std::string &account, httplib::Response &res) {
    if (account.empty() || !Exchange::shared().hasAccount(account)) {
        instRefused(res, market::kUnknownAccount, "unknown account " + account);
        return false;
    }
    return true;
}

// A whole number in [min, max] from a query text; false for anything else.
bool wholeNumber(const std::string &text, long long min, long long max, long long &out) {
    if (text.empty()) return false;
    char *end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0' && out >= min && out <= max;
}

double cents(double value) {
    return std::round(value * 100) / 100;
}

// ---- institution accounts and groups ---------------------------------------------------------

std::string institutionAccount(int index) {
    return std::to_string(3000000 + index);
}

const std::map<std::string, std::vector<std::string>> &allocationGroups() {
    static const std::map<std::string, std::vector<std::string>> groups = {
        {"8000001", {"1000001", "1000002"}}, {"8000002", {"3000001", "3000002", "3000003"}}};
    return groups;
}

const std::vector<std::string> *groupMembers(const std::string &groupId) {
    const auto it = allocationGroups().find(groupId);
    return it == allocationGroups().end() ? nullptr : &it->second;
}

// ---- allocation orders -----------------------------------------------------------------------

struct SuperOrder {
    std::string id;
    std::string groupId;
    std::vector<std::pair<std::string, std::string>> members; // account, its order id
};

struct InstitutionState {
    std::mutex mutex;
    std::map<std::string, SuperOrder> superOrders;
    std::uint64_t nextSuperOrder = 900001;
    std::vector<json> exerciseOrders;
    std::uint64_t nextExercise = 1;
};

InstitutionState &institutionState() {
    static InstitutionState state;
    return state;
}

// `total` over `count` members: equal shares, the remainder one each to the first members.
std::vector<long long> evenSplit(long long total, std::size_t count) {
    std::vector<long long> shares(count, total / static_cast<long long>(count));
    for (long long i = 0; i < total % static_cast<long long>(count); ++i)
        shares[static_cast<std::size_t>(i)] += 1;
    return shares;
}

// Each member's quantity: the body's "allocations" ([{"account_id", "quantity"}], members of
// the group summing to the total) or an even split. False with the reason otherwise.
bool allocate(const json &body, const std::vector<std::string> &members, long long total,
              std::vector<std::pair<std::string, long long>> &out, std::string &why) {
    out.clear();
    if (!body.contains("allocations")) {
        const std::vector<long long> shares = evenSplit(total, members.size());
        for (std::size_t i = 0; i < members.size(); ++i)
            if (shares[i] > 0) out.emplace_back(members[i], shares[i]);
        return true;
    }
    const json &allocations = body["allocations"];
    if (!allocations.is_array() || allocations.empty()) {
        why = "allocations is a list of {\"account_id\", \"quantity\"}";
        return false;
    }
    long long sum = 0;
    for (const json &a : allocations) {
        if (!a.is_object() || !a.contains("account_id") || !a.value("quantity", json()).is_number_integer() ||
            a["quantity"].get<long long>() <= 0) {
            why = "allocations is a list of {\"account_id\", \"quantity\"} with positive quantities";
            return false;
        }
        const std::string account = fieldText(a["account_id"]);
        if (std::find(members.begin(), members.end(), account) == members.end()) {
            why = "account " + account + " is no member of the group";
            return false;
        }
        sum += a["quantity"].get<long long>();
        out.emplace_back(account, a["quantity"].get<long long>());
    }
    if (sum != total) {
        why = "the allocations add up to " + std::to_string(sum) + ", not " + std::to_string(total);
        return false;
    }
    return true;
}

// The order fields of one member's part of an allocation order.
std::map<std::string, std::string> memberFields(const json &body, const std::string &account,
                                                long long quantity) {
    std::map<std::string, std::string> fields;
    for (const char *key : {"symbol", "action", "order_type", "limit_price", "stop_price", "time_in_force"})
        if (body.contains(key) && !body[key].is_null()) fields[key] = fieldText(body[key]);
    fields["account_id"] = account;
    fields["total_quantity"] = std::to_string(quantity);
    return fields;
}

bool readTotal(const json &body, long long &total) {
    const json value = body.value("total_quantity", json());
    if (value.is_number_integer())
        total = value.get<long long>();
    else if (!value.is_string() || !wholeNumber(value.get<std::string>(), 1, 1LL << 50, total))
        return false;
    return total > 0;
}

// The super order as one order of the group: the member orders' quantities added up; working
// while any member works, filled when any filled and none works.
json superOrderJson(const SuperOrder &super, bool withMembers) {
    json members = json::array();
    for (const auto &[account, orderId] : super.members) {
        json order;
        if (Exchange::shared().order(orderId, order)) members.push_back(order);
    }
    if (members.empty()) return nullptr;
    json result = members.front();
    long long total = 0, filled = 0;
    double notional = 0;
    bool working = false, anyFilled = false;
    for (const json &m : members) {
        total += m["totalQuantity"].get<long long>();
        filled += m["filledQuantity"].get<long long>();
        notional += m["filledQuantity"].get<long long>() * m["avgFillPrice"].get<double>();
        working = working || m["status"] == "New";
        anyFilled = anyFilled || m["filledQuantity"].get<long long>() > 0;
    }
    const long long id = std::stoll(super.id);
    result["id"] = id;
    result["orderId"] = id;
    result["superOrderId"] = id;
    result["groupId"] = super.groupId;
    result["accountId"] = super.groupId;
    result["totalQuantity"] = total;
    result["filledQuantity"] = filled;
    result["totalQuantityScale"] = 0;
    result["filledQuantityScale"] = 0;
    result["avgFillPrice"] =
        filled > 0 ? std::round(notional / static_cast<double>(filled) * 1e4) / 1e4 : 0.0;
    result["status"] = working ? "New" : anyFilled ? "Filled" : members.front()["status"].get<std::string>();
    result["canCancel"] = working;
    result["canModify"] = working;
    result.erase("requestId");
    if (withMembers) result["subOrders"] = members;
    return result;
}

bool statusMatches(const json &order, const std::string &status) {
    if (status.empty()) return true;
    const std::string s = order["status"].get<std::string>();
    if (status == "ACTIVE") return s == "New";
    if (status == "FILLED") return s == "Filled";
    return s != "New" && s != "Filled"; // INACTIVE
}

// ---- trades ----------------------------------------------------------------------------------

struct TradeRow {
    std::string accountId, orderId, symbol, market, secType, currency, action;
    double quantity, price, commission;
    std::int64_t time;
};

// Every fill of the accounts' orders, oldest first.
std::vector<TradeRow> tradesOf(const std::vector<std::string> &accounts) {
    std::vector<TradeRow> rows;
    for (const std::string &account : accounts) {
        for (const json &order : Exchange::shared().orders(account, "")) {
            const std::string orderId = std::to_string(order["id"].get<long long>());
            const json fills = Exchange::shared().fills(orderId);
            const double perFill =
                fills.empty() ? 0 : order["commission"].get<double>() / static_cast<double>(fills.size());
            for (const json &f : fills)
                rows.push_back({account, orderId, order["symbol"], order["market"], order["secType"],
                                order["currency"], order["action"], f["filledQuantity"].get<double>(),
                                f["filledPrice"].get<double>(), perFill,
                                f["transactedAt"].get<std::int64_t>()});
        }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TradeRow &a, const TradeRow &b) { return a.time < b.time; });
    return rows;
}

json tradeRowJson(const TradeRow &row) {
    return {{"accountId", row.accountId},
            {"orderId", std::stoll(row.orderId)},
            {"symbol", row.symbol},
            {"market", row.market},
            {"secType", row.secType},
            {"currency", row.currency},
            {"action", row.action},
            {"quantity", row.quantity},
            {"price", row.price},
            {"amount", cents(row.quantity * row.price)},
            {"commission", cents(row.commission)},
            {"transactedAt", row.time}};
}

// Today's summary per contract: what was bought and sold, at what average price. `contracts`
// (objects with "symbol") limits the answer to those; every traded symbol without it.
json todaySummary(const std::vector<std::string> &accounts, const json &contracts) {
    std::map<std::string, json> bySymbol;
    for (const TradeRow &row : tradesOf(accounts)) {
        json &s = bySymbol[row.symbol];
        if (s.is_null())
            s = {{"symbol", row.symbol},     {"market", row.market}, {"secType", row.secType},
                 {"currency", row.currency}, {"buyQuantity", 0.0},   {"buyAmount", 0.0},
                 {"sellQuantity", 0.0},      {"sellAmount", 0.0},    {"commission", 0.0}};
        const char *side = row.action == "BUY" ? "buy" : "sell";
        s[std::string(side) + "Quantity"] = s[std::string(side) + "Quantity"].get<double>() + row.quantity;
        s[std::string(side) + "Amount"] =
            cents(s[std::string(side) + "Amount"].get<double>() + row.quantity * row.price);
        s["commission"] = cents(s["commission"].get<double>() + row.commission);
    }
    std::vector<std::string> wanted;
    for (const json &c : contracts)
        if (c.is_object() && c.value("symbol", json()).is_string()) wanted.push_back(c["symbol"]);
    json list = json::array();
    for (auto &[symbol, s] : bySymbol) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), symbol) == wanted.end()) continue;
        for (const char *side : {"buy", "sell"}) {
            const double q = s[std::string(side) + "Quantity"].get<double>();
            s[std::string(side) + "AvgPrice"] =
                q > 0 ? std::round(s[std::string(side) + "Amount"].get<double>() / q * 1e4) / 1e4 : 0.0;
        }
        s["netQuantity"] = s["buyQuantity"].get<double>() - s["sellQuantity"].get<double>();
        list.push_back(s);
    }
    return list;
}

// A CSV field: quoted when it holds a comma, quote or line break.
std::string csvField(const std::string &text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

void sendCsv(httplib::Response &res, const std::string &fileName, const std::vector<TradeRow> &rows,
             bool fees) {
    std::string csv = fees ? "time,account,order,symbol,action,quantity,price,commission\n"
                           : "time,account,order,symbol,action,quantity,price,amount\n";
    for (const TradeRow &row : rows) {
        const json j = tradeRowJson(row);
        csv += std::to_string(row.time) + "," + csvField(row.accountId) + "," + row.orderId + "," +
               csvField(row.symbol) + "," + row.action + "," + j["quantity"].dump() + "," +
               j["price"].dump() + "," + (fees ? j["commission"].dump() : j["amount"].dump()) + "\n";
    }
    res.set_header("Content-Disposition", "attachment; filename=\"" + fileName + "\"");
    res.set_content(csv, "text/csv; charset=utf-8");
}

// ---- option exercise -------------------------------------------------------------------------

// The account's option positions with what may still be exercised (less pending exercises).
json exercisablePositions(const std::string &account, std::int64_t now, const std::vector<json> &exercises) {
    json items = json::array();
    for (const json &p : Exchange::shared().positions(account, now)) {
        if (p["secType"] != "OPT") continue;
        const market::Security *s = market::Universe::shared().find(p["symbol"]);
        if (!s) continue;
        long long pending = 0;
        for (const json &e : exercises)
            if (e["accountId"] == account && e["symbol"] == p["symbol"] && e["status"] == "PENDING")
                pending += e["quantity"].get<long long>();
        const long long held = p["position"].get<long long>();
        items.push_back({{"accountId", account},
                         {"symbol", s->symbol},
                         {"underlying", s->underlying},
                         {"expiry", s->expiry},
                         {"strike", s->strike},
                         {"right", s->right},
                         {"multiplier", s->multiplier},
                         {"position", held},
                         {"pendingQuantity", pending},
                         {"exercisableQuantity", std::max(0LL, held - pending)},
                         {"latestPrice", p["latestPrice"]}});
    }
    return items;
}

const json *findPosition(const json &items, const std::string &symbol) {
    for (const json &item : items)
        if (item["symbol"] == symbol) return &item;
    return nullptr;
}

// "symbol" of an option the account holds and a positive whole "quantity" it may exercise.
bool exerciseTarget(const json &body, const json &positions, const json *&position, long long &quantity,
                    httplib::Response &res) {
    const std::string symbol =
        body.value("symbol", json()).is_string() ? body["symbol"].get<std::string>() : "";
    position = findPosition(positions, symbol);
    if (!position) {
        instRefused(res, market::kInsufficientPosition, "no option position " + symbol);
        return false;
    }
    const json q = body.value("quantity", json());
    quantity = q.is_number_integer() ? q.get<long long>()
               : q.is_string()       ? std::atoll(q.get<std::string>().c_str())
                                     : 0;
    if (quantity <= 0) {
        instRefused(res, market::kInvalidParameter, "quantity is a positive whole number of contracts");
        return false;
    }
    return true;
}

// ---- analytics -------------------------------------------------------------------------------

int periodDays(const std::string &period) {
    static const std::map<std::string, int> days = {
        {"TODAY", 1},       {"FIVE_DAYS", 5},  {"ONE_MONTH", 30},  {"THREE_MONTH", 90},
        {"SIX_MONTH", 180}, {"ONE_YEAR", 365}, {"THIS_YEAR", 365}, {"ALL", 730}};
    const auto it = days.find(period);
    return it == days.end() ? 0 : it->second;
}

// "yyyy-mm-dd" as days since 1970 (UTC); false for other texts.
bool dayNumber(const std::string &text, long long &day) {
    int y = 0, m = 0, d = 0;
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3 || m < 1 || m > 12 ||
        d < 1 || d > 31)
        return false;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    day = static_cast<long long>(timegm(&tm)) / 86400;
    return true;
}

std::string dayText(long long day) {
    const std::time_t t = static_cast<std::time_t>(day * 86400);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

bool knownSegment(const std::string &segment) {
    return segment.empty() || segment == "SEC" || segment == "FUT" || segment == "DIGI" ||
           segment == "FUND" || segment == "ALL";
}

bool knownRorType(const std::string &type) {
    return type.empty() || type == "TWR" || type == "MWR";
}

// The days of an analytics request: its period, or for CUSTOM (or none) its dates. False, and
// answered, when they are unusable.
bool analyticsDays(const httplib::Request &req, httplib::Response &res, bool periodRequired, long long &from,
                   long long &to) {
    const std::string period = req.get_param_value("period");
    const long long today = market::requestNow(req) / 86400000;
    if (period.empty() && periodRequired)
        return instRefused(res, market::kInvalidParameter, "period is required"), false;
    if (!period.empty() && period != "CUSTOM") {
        const int days = periodDays(period);
        if (days == 0) return instRefused(res, market::kInvalidParameter, "unknown period " + period), false;
        from = today - days + 1;
        to = today;
        return true;
    }
    if (!dayNumber(req.get_param_value("since_date"), from) ||
        !dayNumber(req.get_param_value("to_date"), to) || from > to)
        return instRefused(res, market::kInvalidParameter,
                           "since_date and to_date are dates (yyyy-MM-dd), in order"),
               false;
    if (to - from > 3650) return instRefused(res, market::kInvalidParameter, "at most ten years"), false;
    return true;
}

// A deterministic daily series around the account's net liquidation: the asset (or P&L)
// curve and its rate of return.
json analyticsSeries(const std::string &account, long long from, long long to, std::int64_t now, bool pnl) {
    const json assets = Exchange::shared().assets(account, "USD", now);
    const double base = assets.value("netLiquidation", 0.0);
    json points = json::array();
    double cumulative = 0;
    for (long long day = from; day <= to; ++day) {
        const double step = std::sin(static_cast<double>(day) * 0.37) * 0.004 +
                            std::cos(static_cast<double>(day) * 0.11) * 0.002;
        cumulative += step;
        const double value = pnl ? cents(base * step) : cents(base * (1 + cumulative));
        points.push_back({{"date", dayText(day)},
                          {pnl ? "pnl" : "netLiquidation", value},
                          {"ror", std::round(cumulative * 1e6) / 1e6}});
    }
    return points;
}

std::string analyticsAccount(const httplib::Request &req) {
    const std::string account = req.get_param_value("account_id");
    return account.empty() ? "1000001"
                           : account; // the user's accounts together: the first one stands for them
}

void installInstitutionRoutes(Context &ctx) {
    httplib::Server &s = ctx.server;

    // ---- institution accounts ----
    s.Get(kInstTrade + "/accounts/scopes/user-permission",
          instGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              // Only the caller's own scopes: another user's are refused.
              const std::string user = req.get_param_value("user_id");
              if (!user.empty() && user != checkAccessToken(req).userId)
                  return instRefused(res, kNoAccess, "no access to the scopes of user " + user);
              const std::string permission = req.get_param_value("permission");
              if (permission != "trade:view" && permission != "trade:trade")
                  return instRefused(res, market::kInvalidParameter, "unknown permission " + permission);
              long long start = 0, limit = 0;
              if (!wholeNumber(req.get_param_value("start"), 0, 1 << 20, start) ||
                  !wholeNumber(req.get_param_value("limit"), 1, 500, limit))
                  return instRefused(res, market::kInvalidParameter, "start is 0 or more, limit 1 to 500");
              json items = json::array();
              for (long long i = start; i < std::min<long long>(start + limit, kInstitutionAccounts); ++i) {
                  const std::string id = institutionAccount(static_cast<int>(i));
                  items.push_back(
                      {{"accountId", id},
                       {"accountName", i == 0 ? "Institution master" : "Member " + std::to_string(i)},
                       {"accountType", i == 0 ? "bs_margin" : "bs_cash"},
                       {"currency", "USD"},
                       {"isMaster", i == 0},
                       {"masterAccountId", institutionAccount(0)},
                       {"permission", permission}});
              }
              instOk(res, {{"items", items},
                           {"total", kInstitutionAccounts},
                           {"start", start},
                           {"limit", limit},
                           {"pageCount", (kInstitutionAccounts + limit - 1) / limit}});
          }));

    // ---- allocation orders ----
    const auto previewMembers = [](const httplib::Request &req, httplib::Response &res, bool pretrade) {
        const json body = instBody(req, res);
        if (body.is_null()) return;
        const std::vector<std::string> *members = groupMembers(fieldText(body.value("group_id", json(""))));
        if (!members)
            return instRefused(res, market::kUnknownAccount,
                               "unknown group " + fieldText(body.value("group_id", json(""))));
        long long total = 0;
        if (!readTotal(body, total))
            return instRefused(res, market::kInvalidParameter, "total_quantity is a positive whole number");
        std::vector<std::pair<std::string, long long>> shares;
        std::string why;
        if (!allocate(body, *members, total, shares, why))
            return instRefused(res, market::kInvalidParameter, why);
        json rows = json::array();
        for (const auto &[account, quantity] : shares) {
            json preview;
            TradeError error{};
            const bool ok = Exchange::shared().preview(memberFields(body, account, quantity),
                                                       market::requestNow(req), preview, error);
            json row = {{"accountId", account}, {"quantity", quantity}, {"isPass", ok}};
            if (ok && !pretrade) row["preview"] = preview;
            if (!ok) row["message"] = error.message;
            rows.push_back(row);
        }
        instOk(res, rows);
    };
    s.Post(kInstTrade + "/allocation-orders/preview",
           instGuarded(false, [previewMembers](const httplib::Request &req, httplib::Response &res) {
               previewMembers(req, res, false);
           }));
    s.Post(kInstTrade + "/allocation-orders/pretrade-preview",
           instGuarded(false, [previewMembers](const httplib::Request &req, httplib::Response &res) {
               previewMembers(req, res, true);
           }));
    s.Post(kInstTrade + "/allocation-orders/place",
           instGuarded(true, [](const httplib::Request &req, httplib::Response &res) {
               const json body = instBody(req, res);
               if (body.is_null()) return;
               const std::string groupId = fieldText(body.value("group_id", json("")));
               const std::vector<std::string> *members = groupMembers(groupId);
               if (!members) return instRefused(res, market::kUnknownAccount, "unknown group " + groupId);
               long long total = 0;
               if (!readTotal(body, total))
                   return instRefused(res, market::kInvalidParameter,
                                      "total_quantity is a positive whole number");
               std::vector<std::pair<std::string, long long>> shares;
               std::string why;
               if (!allocate(body, *members, total, shares, why))
                   return instRefused(res, market::kInvalidParameter, why);
               // All members' orders or none: a refusal cancels those already placed.
               SuperOrder super;
               super.groupId = groupId;
               const std::int64_t now = market::requestNow(req);
               for (const auto &[account, quantity] : shares) {
                   json order;
                   TradeError error{};
                   if (!Exchange::shared().place(memberFields(body, account, quantity), now, order, error)) {
                       for (const auto &[placedAccount, placedId] : super.members) {
                           json ignored;
                           TradeError ignoredError{};
                           Exchange::shared().cancel(placedId, placedAccount, now, ignored, ignoredError);
                       }
                       return instRefused(res, error.code, account + ": " + error.message);
                   }
                   super.members.emplace_back(account, std::to_string(order["id"].get<long long>()));
               }
               InstitutionState &state = institutionState();
               {
                   std::lock_guard lock(state.mutex);
                   super.id = std::to_string(state.nextSuperOrder++);
                   state.superOrders[super.id] = super;
               }
               instOk(res, superOrderJson(super, true));
           }));
    s.Post(kInstTrade + R"(/allocation-orders/(\d+)/modify)",
           instGuarded(true, [](const httplib::Request &req, httplib::Response &res) {
               const json body = instBody(req, res);
               if (body.is_null()) return;
               SuperOrder super;
               {
                   InstitutionState &state = institutionState();
                   std::lock_guard lock(state.mutex);
                   const auto it = state.superOrders.find(req.matches[1].str());
                   if (it == state.superOrders.end())
                       return instRefused(res, market::kOrderNotFound,
                                          "no allocation order " + req.matches[1].str());
                   super = it->second;
               }
               std::vector<long long> shares(super.members.size(), 0);
               const bool requantify = body.contains("total_quantity");
               long long total = 0;
               if (requantify) {
                   if (!readTotal(body, total))
                       return instRefused(res, market::kInvalidParameter,
                                          "total_quantity is a positive whole number");
                   shares = evenSplit(total, super.members.size());
               }
               const std::int64_t now = market::requestNow(req);
               for (std::size_t i = 0; i < super.members.size(); ++i) {
                   json order;
                   if (!Exchange::shared().order(super.members[i].second, order) || order["status"] != "New")
                       continue;
                   std::map<std::string, std::string> fields;
                   for (const char *key : {"limit_price", "stop_price"})
                       if (body.contains(key) && !body[key].is_null()) fields[key] = fieldText(body[key]);
                   if (requantify) fields["total_quantity"] = std::to_string(shares[i]);
                   fields["account_id"] = super.members[i].first;
                   TradeError error{};
                   if (!Exchange::shared().modify(super.members[i].second, fields, now, order, error))
                       return instRefused(res, error.code, super.members[i].first + ": " + error.message);
               }
               const json answer = superOrderJson(super, true);
               if (answer.is_null())
                   return instRefused(res, market::kOrderNotFound, "no allocation order " + super.id);
               instOk(res, answer);
           }));
    s.Post(kInstTrade + "/allocation-orders/cancel",
           instGuarded(true, [](const httplib::Request &req, httplib::Response &res) {
               const std::string id = req.get_param_value("super_order_id");
               SuperOrder super;
               {
                   InstitutionState &state = institutionState();
                   std::lock_guard lock(state.mutex);
                   const auto it = state.superOrders.find(id);
                   if (it == state.superOrders.end())
                       return instRefused(res, market::kOrderNotFound, "no allocation order " + id);
                   super = it->second;
               }
               bool any = false;
               for (const auto &[account, orderId] : super.members) {
                   json order;
                   TradeError error{};
                   any = Exchange::shared().cancel(orderId, account, market::requestNow(req), order, error) ||
                         any;
               }
               if (!any)
                   return instRefused(res, market::kOrderNotActive,
                                      "allocation order " + id + " has nothing left to cancel");
               instOk(res, superOrderJson(super, true));
           }));
    s.Get(kInstTrade + "/allocation-orders/orders",
          instGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              const std::string groupId = req.get_param_value("group_id");
              if (!groupMembers(groupId))
                  return instRefused(res, market::kUnknownAccount, "unknown group " + groupId);
              const std::string status = req.get_param_value("order_status_type");
              if (!status.empty() && status != "ACTIVE" && status != "INACTIVE" && status != "FILLED")
                  return instRefused(res, market::kInvalidParameter, "unknown order_status_type " + status);
              Exchange::shared().evaluate(market::requestNow(req));
              std::vector<SuperOrder> supers;
              {
                  InstitutionState &state = institutionState();
                  std::lock_guard lock(state.mutex);
                  for (auto it = state.superOrders.rbegin(); it != state.superOrders.rend(); ++it)
                      if (it->second.groupId == groupId) supers.push_back(it->second);
              }
              json list = json::array();
              for (const SuperOrder &super : supers) {
                  const json order = superOrderJson(super, false);
                  if (!order.is_null() && statusMatches(order, status)) list.push_back(order);
              }
              instOk(res, list);
          }));
    s.Get(kInstTrade + R"(/allocation-orders/detail(/batch)?)",
          instGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              const bool batch = req.matches[1].matched;
              std::vector<std::string> ids;
              std::string text = req.get_param_value(batch ? "super_order_ids" : "super_order_id") + ",";
              for (std::size_t start = 0, comma; (comma = text.find(',', start)) != std::string::npos;
                   start = comma + 1)
                  if (comma > start) ids.push_back(text.substr(start, comma - start));
              if (ids.empty())
                  return instRefused(res, market::kInvalidParameter, "name the allocation orders");
              Exchange::shared().evaluate(market::requestNow(req));
              json list = json::array();
              for (const std::string &id : ids) {
                  SuperOrder super;
                  {
                      InstitutionState &state = institutionState();
                      std::lock_guard lock(state.mutex);
                      const auto it = state.superOrders.find(id);
                      if (it == state.superOrders.end()) continue;
                      super = it->second;
                  }
                  const json order = superOrderJson(super, true);
                  if (!order.is_null()) list.push_back(order);
              }
              if (batch) return instOk(res, list);
              if (list.empty())
                  return instRefused(res, market::kOrderNotFound, "no allocation order " + ids.front());
              instOk(res, list.front());
          }));

    // ---- trade summaries and exports ----
    s.Post(kInstTrade + "/trades/today-summary",
           instGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
               const std::string account = req.get_param_value("account_id");
               if (!knownAccount(account, res)) return;
               const json body = instBody(req, res);
               if (body.is_null()) return;
               Exchange::shared().evaluate(market::requestNow(req));
               instOk(res, {{"accountId", account},
                            {"todaySummaryData",
                             todaySummary({account}, body.value("contracts", json::array()))}});
           }));
    s.Post(kInstTrade + R"(/allocation-trades/([^/]+)/today-summary)",
           instGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
               const std::vector<std::string> *members = groupMembers(req.matches[1].str());
               if (!members)
                   return instRefused(res, market::kUnknownAccount, "unknown group " + req.matches[1].str());
               const json body = instBody(req, res);
               if (body.is_null()) return;
               Exchange::shared().evaluate(market::requestNow(req));
               instOk(res,
                      {{"groupId", req.matches[1].str()},
                       {"todaySummaryData", todaySummary(*members, body.value("contracts", json::array()))}});
           }));
    // Trades of an account, optionally of one symbol and within [since, to] (milliseconds).
    const auto filteredTrades = [](const httplib::Request &req) {
        std::vector<TradeRow> rows = tradesOf({req.get_param_value("account_id")});
        const std::string symbol = req.get_param_value("symbol");
        long long since = 0, to = 0;
        const bool hasSince = wholeNumber(req.get_param_value("since"), 0, 1LL << 62, since);
        const bool hasTo = wholeNumber(req.get_param_value("to"), 0, 1LL << 62, to);
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [&](const TradeRow &r) {
                                      return (!symbol.empty() && r.symbol != symbol) ||
                                             (hasSince && r.time < since) || (hasTo && r.time > to);
                                  }),
                   rows.end());
        return rows;
    };
    s.Get(kInstTrade + "/trades/summary/query",
          instGuarded(false, [filteredTrades](const httplib::Request &req, httplib::Response &res) {
              if (!knownAccount(req.get_param_value("account_id"), res)) return;
              json items = json::array();
              for (const TradeRow &row : filteredTrades(req))
                  items.push_back(tradeRowJson(row));
              instOk(res, {{"items", items}, {"total", items.size()}});
          }));
    s.Get(kInstTrade + "/analytics/trades/fee_details",
          instGuarded(false, [filteredTrades](const httplib::Request &req, httplib::Response &res) {
              if (!knownAccount(req.get_param_value("account_id"), res)) return;
              json items = json::array();
              double fees = 0;
              for (const TradeRow &row : filteredTrades(req)) {
                  items.push_back(tradeRowJson(row));
                  fees += row.commission;
              }
              instOk(res, {{"items", items}, {"totalFee", cents(fees)}, {"currency", "USD"}});
          }));
    s.Post(kInstTrade + "/trades/summary/export",
           instGuarded(false, [filteredTrades](const httplib::Request &req, httplib::Response &res) {
               if (!knownAccount(req.get_param_value("account_id"), res)) return;
               if (instBody(req, res).is_null()) return;
               sendCsv(res, "trade_summary_" + req.get_param_value("account_id") + ".csv",
                       filteredTrades(req), false);
           }));
    s.Get(kInstTrade + "/analytics/trades/fee_details/export",
          instGuarded(false, [filteredTrades](const httplib::Request &req, httplib::Response &res) {
              if (!knownAccount(req.get_param_value("account_id"), res)) return;
              sendCsv(res, "fee_details_" + req.get_param_value("account_id") + ".csv", filteredTrades(req),
                      true);
          }));

    // ---- contra trading of cash accounts: buys not yet paid for are outstanding ----
    s.Get(kInstTrade + "/analytics/contra/outstanding",
          instGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              const std::string account = req.get_param_value("account_id");
              if (!knownAccount(account, res)) return;
              json items = json::array();
              for (const TradeRow &row : tradesOf({account}))
                  if (row.action == "BUY")
                      items.push_back({{"contractId", "C" + row.orderId + "-" + std::to_string(row.time)},
                                       {"symbol", row.symbol},
                                       {"market", row.market},
                                       {"quantity", row.quantity},
                                       {"price", row.price},
                                       {"amount", cents(row.quantity * row.price)},
                                       {"tradeDate", dayText(row.time / 86400000)},
                                       {"dueDate", dayText(row.time / 86400000 + 2)},
                                       {"status", "OUTSTANDING"}});
              instOk(res, items);
          }));
    s.Get(kInstTrade + "/analytics/contra/settled",
          instGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              const std::string account = req.get_param_value("account_id");
              if (!knownAccount(account, res)) return;
              const long long today = market::requestNow(req) / 86400000;
              json items = json::array();
              for (int i = 1; i <= 2; ++i)
                  items.push_back({{"contractId", "S" + account + "-" + std::to_string(i)},
                                   {"symbol", i == 1 ? "00700" : "00005"},
                                   {"market", "HK"},
                                   {"quantity", 100 * i},
                                   {"realizedPnl", i == 1 ? 120.5 : -42.0},
                                   {"settleDate", dayText(today - 7 * i)},
                                   {"status", "SETTLED"}});
              instOk(res, {{"items", items}, {"total", 2}, {"realizedPnl", 78.5}, {"currency", "HKD"}});
          }));
    s.Get(kInstTrade + "/orders/cdp",
          instGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              const std::string account = req.get_param_value("account_id");
              if (!knownAccount(account, res)) return;
              json list = json::array();
              for (const json &order : Exchange::shared().orders(account, ""))
                  if (std::find(order["attrList"].begin(), order["attrList"].end(), "CDP") !=
                      order["attrList"].end())
                      list.push_back(order);
              instOk(res, list);
          }));
    s.Get(kInstTrade + "/analytics/contra/records",
          instGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              const std::string account = req.get_param_value("account_id");
              if (!knownAccount(account, res)) return;
              const std::string contract = req.get_param_value("contract_id");
              if (contract.empty())
                  return instRefused(res, market::kInvalidParameter, "contract_id is required");
              json records = json::array();
              for (const TradeRow &row : tradesOf({account}))
                  if ("C" + row.orderId + "-" + std::to_string(row.time) == contract)
                      records.push_back(tradeRowJson(row));
              instOk(res, {{"contractId", contract}, {"accountId", account}, {"records", records}});
          }));

    // ---- option exercise ----
    const std::string exercise = kInstTrade + "/user/clearing/options/advance";
    s.Get(exercise + "/position", instGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              const std::string account = req.get_param_value("account_id");
              if (!knownAccount(account, res)) return;
              InstitutionState &state = institutionState();
              std::lock_guard lock(state.mutex);
              const json items = exercisablePositions(account, market::requestNow(req), state.exerciseOrders);
              instOk(res, {{"items", items}, {"total", items.size()}});
          }));
    s.Get(exercise + "/page", instGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              const std::string account = req.get_param_value("account_id");
              if (!knownAccount(account, res)) return;
              long long page = 1, size = 20;
              if ((!req.get_param_value("page_num").empty() &&
                   !wholeNumber(req.get_param_value("page_num"), 1, 1 << 20, page)) ||
                  (!req.get_param_value("page_size").empty() &&
                   !wholeNumber(req.get_param_value("page_size"), 1, 200, size)))
                  return instRefused(res, market::kInvalidParameter,
                                     "page_num is 1 or more, page_size 1 to 200");
              const std::string status = req.get_param_value("status");
              InstitutionState &state = institutionState();
              std::lock_guard lock(state.mutex);
              json mine = json::array();
              for (auto it = state.exerciseOrders.rbegin(); it != state.exerciseOrders.rend(); ++it)
                  if ((*it)["accountId"] == account && (status.empty() || (*it)["status"] == status))
                      mine.push_back(*it);
              json items = json::array();
              for (std::size_t i = static_cast<std::size_t>((page - 1) * size);
                   i < mine.size() && items.size() < static_cast<std::size_t>(size); ++i)
                  items.push_back(mine[i]);
              instOk(res, {{"items", items}, {"total", mine.size()}, {"pageNum", page}, {"pageSize", size}});
          }));
    s.Post(exercise + "/add", instGuarded(true, [](const httplib::Request &req, httplib::Response &res) {
               const std::string account = req.get_param_value("account_id");
               if (!knownAccount(account, res)) return;
               const json body = instBody(req, res);
               if (body.is_null()) return;
               const std::string type = body.value("exercise_type", json("EXERCISE")).is_string()
                                            ? body.value("exercise_type", std::string("EXERCISE"))
                                            : "";
               if (type != "EXERCISE" && type != "ABANDON")
                   return instRefused(res, market::kInvalidParameter, "exercise_type is EXERCISE or ABANDON");
               InstitutionState &state = institutionState();
               std::lock_guard lock(state.mutex);
               const json positions =
                   exercisablePositions(account, market::requestNow(req), state.exerciseOrders);
               const json *position = nullptr;
               long long quantity = 0;
               if (!exerciseTarget(body, positions, position, quantity, res)) return;
               if (quantity > (*position)["exercisableQuantity"].get<long long>())
                   return instRefused(res, market::kInsufficientPosition,
                                      "only " + (*position)["exercisableQuantity"].dump() +
                                          " contracts may be exercised");
               json order = {{"id", state.nextExercise++},
                             {"accountId", account},
                             {"symbol", (*position)["symbol"]},
                             {"underlying", (*position)["underlying"]},
                             {"quantity", quantity},
                             {"exerciseType", type},
                             {"status", "PENDING"},
                             {"createdAt", market::requestNow(req)}};
               state.exerciseOrders.push_back(order);
               instOk(res, order);
           }));
    s.Post(exercise + "/cancel", instGuarded(true, [](const httplib::Request &req, httplib::Response &res) {
               const std::string account = req.get_param_value("account_id");
               if (!knownAccount(account, res)) return;
               const json body = instBody(req, res);
               if (body.is_null()) return;
               const std::string id = body.contains("id") ? fieldText(body["id"]) : "";
               InstitutionState &state = institutionState();
               std::lock_guard lock(state.mutex);
               for (json &order : state.exerciseOrders) {
                   if (order["id"].dump() != id || order["accountId"] != account) continue;
                   if (order["status"] != "PENDING")
                       return instRefused(res, market::kOrderNotActive,
                                          "exercise " + id + " is " + order["status"].get<std::string>());
                   order["status"] = "CANCELLED";
                   return instOk(res, order);
               }
               instRefused(res, market::kOrderNotFound, "no exercise " + id);
           }));
    s.Post(exercise + "/stkChanges",
           instGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
               const std::string account = req.get_param_value("account_id");
               if (!knownAccount(account, res)) return;
               const json body = instBody(req, res);
               if (body.is_null()) return;
               InstitutionState &state = institutionState();
               std::lock_guard lock(state.mutex);
               const json positions =
                   exercisablePositions(account, market::requestNow(req), state.exerciseOrders);
               const json *position = nullptr;
               long long quantity = 0;
               if (!exerciseTarget(body, positions, position, quantity, res)) return;
               const double shares = static_cast<double>(quantity) * (*position)["multiplier"].get<double>();
               const bool call = (*position)["right"] == "CALL" || (*position)["right"] == "call";
               const double cash = shares * (*position)["strike"].get<double>();
               instOk(res, {{"underlying", (*position)["underlying"]},
                            {"stockChange", call ? shares : -shares},
                            {"cashChange", cents(call ? -cash : cash)}});
           }));
    s.Get(exercise + "/rates", instGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              if (!knownAccount(req.get_param_value("account_id"), res)) return;
              instOk(res, {{"items", json::array({{{"currency", "USD"}, {"rate", 1.0}},
                                                  {{"currency", "HKD"}, {"rate", 0.1282}}})},
                           {"exerciseFeePerContract", 1.0}});
          }));
    s.Get(exercise + "/maxLoss", instGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              const std::string account = req.get_param_value("account_id");
              if (!knownAccount(account, res)) return;
              InstitutionState &state = institutionState();
              std::lock_guard lock(state.mutex);
              const json positions =
                  exercisablePositions(account, market::requestNow(req), state.exerciseOrders);
              const json *position = findPosition(positions, req.get_param_value("symbol"));
              if (!position)
                  return instRefused(res, market::kInsufficientPosition,
                                     "no option position " + req.get_param_value("symbol"));
              long long quantity = 0;
              if (!wholeNumber(req.get_param_value("quantity"), 1, 1 << 30, quantity))
                  return instRefused(res, market::kInvalidParameter,
                                     "quantity is a positive whole number of contracts");
              // Exercising gives up the option's remaining value.
              const double loss = (*position)["latestPrice"].get<double>() * static_cast<double>(quantity) *
                                  (*position)["multiplier"].get<double>();
              instOk(res, {{"symbol", (*position)["symbol"]}, {"maxLoss", cents(loss)}, {"currency", "USD"}});
          }));

    // ---- account analytics ----
    const auto assetCurve = [](bool periodRequired, bool pnl) {
        return instGuarded(false, [periodRequired, pnl](const httplib::Request &req, httplib::Response &res) {
            if (!knownSegment(req.get_param_value("seg_type")))
                return instRefused(res, market::kInvalidParameter,
                                   "unknown seg_type " + req.get_param_value("seg_type"));
            if (!knownRorType(req.get_param_value("ror_type")))
                return instRefused(res, market::kInvalidParameter,
                                   "unknown ror_type " + req.get_param_value("ror_type"));
            const std::string account = analyticsAccount(req);
            if (!knownAccount(account, res)) return;
            long long from = 0, to = 0;
            if (!analyticsDays(req, res, periodRequired, from, to)) return;
            const json points = analyticsSeries(account, from, to, market::requestNow(req), pnl);
            json answer = {{"accountId", account},
                           {"sinceDate", dayText(from)},
                           {"toDate", dayText(to)},
                           {"baseCurrency",
                            req.has_param("base_currency") ? req.get_param_value("base_currency") : "USD"},
                           {"items", points}};
            if (req.has_param("period")) answer["period"] = req.get_param_value("period");
            if (pnl && req.has_param("quote_type")) answer["quoteType"] = req.get_param_value("quote_type");
            instOk(res, answer);
        });
    };
    s.Get(kInstTrade + "/analytics/asset/v2", assetCurve(true, false));
    s.Get(kInstTrade + "/analytics/asset", assetCurve(false, false));
    s.Get(kInstTrade + "/analytics/pnl/v2", assetCurve(true, true));
    s.Get(kInstTrade + "/analytics/pnl", assetCurve(false, true));
    s.Get(kInstTrade + "/analytics/trade/list",
          instGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              const std::string segment = req.get_param_value("seg_type");
              const std::string cost = req.get_param_value("position_cost_type");
              if (segment.empty() || !knownSegment(segment))
                  return instRefused(res, market::kInvalidParameter, "seg_type is required");
              if (!cost.empty() && cost != "AVERAGE" && cost != "FIFO" && cost != "DIMINISH")
                  return instRefused(res, market::kInvalidParameter, "unknown position_cost_type " + cost);
              const std::string account = req.get_param_value("account_id");
              if (!knownAccount(account, res)) return;
              json rows = json::array();
              for (const TradeRow &row : tradesOf({account}))
                  rows.push_back(tradeRowJson(row));
              instOk(res, rows);
          }));
    s.Get(
        kInstTrade + "/analytics/accumulative_pnl",
        instGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
            long long start = 0, limit = 0;
            if (req.get_param_value("seg_type") != "FUND" ||
                !wholeNumber(req.get_param_value("start"), 0, 1 << 20, start) ||
                !wholeNumber(req.get_param_value("limit"), 1, 500, limit))
                return instRefused(res, market::kInvalidParameter,
                                   "seg_type FUND, start 0 or more and limit 1 to 500");
            const std::string account = analyticsAccount(req);
            if (!knownAccount(account, res)) return;
            // The sandbox's accounts hold no funds.
            json summary = json::array();
            for (const char *category : {"MONEY_MARKET", "BOND", "EQUITY"})
                summary.push_back({{"category", category},
                                   {"marketValue", 0},
                                   {"realizedPnl", 0},
                                   {"unrealizedPnl", 0},
                                   {"totalPnl", 0}});
            instOk(
                res,
                {{"total", 0},
                 {"currency", req.get_param_value("currency")},
                 {"pageInfo",
                  {{"pageNum", start / limit + 1}, {"pageSize", limit}, {"itemCount", 0}, {"pageCount", 0}}},
                 {"items", json::array()},
                 {"summary", summary}});
        }));
    s.Get(kInstTrade + "/analytics/asset/latestDate",
          instGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              if (!knownAccount(req.get_param_value("account_id"), res)) return;
              if (!knownSegment(req.get_param_value("seg_type")))
                  return instRefused(res, market::kInvalidParameter,
                                     "unknown seg_type " + req.get_param_value("seg_type"));
              // Analytics run up to yesterday; the first day is a year before.
              const long long yesterday = market::requestNow(req) / 86400000 - 1;
              json answer = {{"latestDate", yesterday * 86400000}};
              const std::string need = req.get_param_value("need_first_date");
              if (need == "1" || need == "true") answer["firstDate"] = (yesterday - 365) * 86400000;
              instOk(res, answer);
          }));
    s.Get(kInstTrade + "/analytics/trades/fee_details/period_options",
          instGuarded(false, [](const httplib::Request &req, httplib::Response &res) {
              if (!knownAccount(req.get_param_value("account_id"), res)) return;
              json options = json::array();
              for (const auto &[type, days] : std::vector<std::pair<const char *, int>>{
                       {"ONE_MONTH", 30}, {"THREE_MONTH", 90}, {"SIX_MONTH", 180}, {"ONE_YEAR", 365}})
                  options.push_back({{"option_type", type}, {"option_range_days", days}});
              instOk(res, {{"period_options", options}, {"max_range_days", 365}});
          }));
    s.Get(kInstTrade + "/analytics/common/rate_of_return_type",
          instGuarded(false, [](const httplib::Request &, httplib::Response &res) {
              instOk(res, json::array({{{"label", "Time-weighted"},
                                        {"value", "TWR"},
                                        {"desc", "Return of the holdings, cash flows left out"}},
                                       {{"label", "Money-weighted"},
                                        {"value", "MWR"},
                                        {"desc", "Return on the money put in, cash flows weighed"}}}));
          }));

    s.Post("/_sandbox/institution/reset", [](const httplib::Request &, httplib::Response &res) {
        InstitutionState &state = institutionState();
        std::lock_guard lock(state.mutex);
        state.superOrders.clear();
        state.exerciseOrders.clear();
        state.nextSuperOrder = 900001;
        state.nextExercise = 1;
        sendJson(res, {{"ok", true}});
    });
}

const RegisterRoutes registeredInstitution("institution", installInstitutionRoutes);

} // namespace institution_routes
} // namespace sandbox
