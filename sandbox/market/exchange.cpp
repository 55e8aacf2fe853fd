#include "market/exchange.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sandbox::market {

namespace {

bool readNumber(const std::map<std::string, std::string> &fields, const std::string &key, double &out) {
    const auto it = fields.find(key);
    if (it == fields.end() || it->second.empty()) return false;
    char *end = nullptr;
    out = std::strtod(it->second.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

std::string text(const std::map<std::string, std::string> &fields, const std::string &key) {
    const auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// Status texts of the omnibus service: "New" (working, partly filled or not: the filled
// quantity tells), "Filled", "Canceled", "Rejected" (refused or run out of funds) and
// "Expired"; only a "New" order can still fill, be modified or be cancelled.
bool isActive(const std::string &status) {
    return status == "New";
}

// The number of decimals of a quantity (at most 8): 12.5 has 1.
int decimalsOf(double quantity) {
    for (int scale = 0; scale < 8; ++scale) {
        const double scaled = quantity * std::pow(10.0, scale);
        if (std::abs(scaled - std::round(scaled)) < 1e-6) return scale;
    }
    return 8;
}

// A quantity as the service sends it: an integer mantissa with its decimal count.
std::int64_t mantissaOf(double quantity, int scale) {
    return static_cast<std::int64_t>(std::llround(quantity * std::pow(10.0, scale)));
}

enum class QuantityField { absent, valid, invalid };

// "total_quantity" (or "quantity") with the optional "quantity_scale": the quantity is then the
// integer mantissa divided by 10 to the power of the scale (125 with scale 1 is 12.5); without
// a scale the number is taken as it is.
QuantityField readQuantity(const std::map<std::string, std::string> &fields, double &out) {
    const bool given = !text(fields, "total_quantity").empty() || !text(fields, "quantity").empty();
    const bool scaled = !text(fields, "quantity_scale").empty();
    if (!given) return scaled ? QuantityField::invalid : QuantityField::absent;
    double quantity = 0;
    if (!readNumber(fields, "total_quantity", quantity) && !readNumber(fields, "quantity", quantity))
        return QuantityField::invalid;
    if (scaled) {
        double scale = 0;
        if (!readNumber(fields, "quantity_scale", scale) || scale < 0 || scale > 8 || scale != std::floor(scale) ||
            quantity != std::floor(quantity))
            return QuantityField::invalid;
        quantity /= std::pow(10.0, scale);
    }
    out = quantity;
    return QuantityField::valid;
}

// Whole lots; fractions of a coin, and fractional shares in US market and limit orders.
bool quantityFits(const Security &security, const std::string &orderType, double quantity, TradeError &error) {
    if (quantity != std::floor(quantity)) {
        if (security.secType == "CC" || (security.market == "US" && (orderType == "MKT" || orderType == "LMT")))
            return true;
        error = {kLotSize, "fractional quantities are taken only for crypto and for US market and limit orders"};
        return false;
    }
    if (static_cast<std::int64_t>(quantity) % security.lotSize != 0) {
        error = {kLotSize, "quantity must be a multiple of the lot size " + std::to_string(security.lotSize)};
        return false;
    }
    return true;
}

double round2(double v) {
    return std::round(v * 100) / 100;
}

} // namespace

Exchange &Exchange::shared() {
    static Exchange exchange;
    return exchange;
}

Exchange::Exchange() {
    reset(42);
}

void Exchange::reset(std::uint64_t seed) {
    Universe::shared().setSeed(seed);
    std::lock_guard lock(m_mutex);
    m_accounts.clear();
    m_orders.clear();
    m_events.clear();
    m_nextOrder = 1;
    m_nextFill = 1;
    Account cash{"1000001", "CASH", "USD", 1, {{"USD", 100000}, {"HKD", 400000}, {"CNH", 300000}, {"SGD", 60000}, {"AUD", 60000}}, {}};
    cash.positions["AAPL"] = {"AAPL", 100, 150.5, 0};
    cash.positions["00700"] = {"00700", 200, 300, 0};
    cash.positions["600519"] = {"600519", 100, 1500, 0};
    Account margin{"1000002", "MARGIN", "USD", 4, {{"USD", 50000}, {"HKD", 100000}}, {}};
    margin.positions["TSLA"] = {"TSLA", 50, 210, 0};
    margin.positions["00005"] = {"00005", 800, 55, 0};
    Account hk{"1000003", "CASH", "HKD", 1, {{"HKD", 1000000}}, {}};
    // A broker-linked account and a paper account; their own services (services/broker_routed.cpp,
    // services/paper.cpp) trade them.
    Account linked{"2000001", "MARGIN", "USD", 2, {{"USD", 80000}, {"HKD", 200000}}, {}};
    linked.positions["MSFT"] = {"MSFT", 20, 300, 0};
    Account paper{"4000001", "CASH", "USD", 1, {{"USD", 1000000}}, {}};
    for (Account *a : {&cash, &margin, &hk, &linked, &paper}) m_accounts[a->id] = *a;
    // An institution (services/institution.cpp): its master account, holding an option to
    // exercise, and the member accounts 3000001…3000119 its users act on.
    Account master{"3000000", "MARGIN", "USD", 2, {{"USD", 500000}}, {}};
    master.positions["AAPL  260116C00200000"] = {"AAPL  260116C00200000", 5, 6, 0};
    m_accounts[master.id] = master;
    for (int i = 1; i < 120; ++i) {
        const std::string id = std::to_string(3000000 + i);
        m_accounts[id] = Account{id, "CASH", "USD", 1, {{"USD", 100000}}, {}};
    }
}

int Exchange::subscribe(Listener listener) {
    std::lock_guard lock(m_listenerMutex);
    const int id = m_nextListener++;
    m_listeners[id] = std::move(listener);
    return id;
}

void Exchange::unsubscribe(int id) {
    std::lock_guard lock(m_listenerMutex);
    m_listeners.erase(id);
}

std::vector<TradingEvent> Exchange::eventsSince(std::uint64_t sequence) const {
    std::lock_guard lock(m_mutex);
    std::vector<TradingEvent> result;
    for (const TradingEvent &e : m_events) {
        if (e.sequence > sequence) result.push_back(e);
    }
    return result;
}

void Exchange::recordLocked(TradingEvent::Kind kind, const std::string &accountId, json payload, Events &events) {
    TradingEvent event{kind, accountId, std::move(payload), ++m_sequence};
    m_events.push_back(event);
    if (m_events.size() > 10000) m_events.erase(m_events.begin(), m_events.begin() + 1000);
    events.push_back(std::move(event));
}

void Exchange::publish(const Events &events) {
    if (events.empty()) return;
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(m_listenerMutex);
        for (const auto &[id, listener] : m_listeners) listeners.push_back(listener);
    }
    for (const TradingEvent &event : events) {
        for (const Listener &listener : listeners) listener(event);
    }
}

double Exchange::rateToUSD(const std::string &currency) {
    static const std::map<std::string, double> rates = {
        {"USD", 1.0}, {"HKD", 0.128}, {"CNH", 0.138}, {"CNY", 0.138}, {"SGD", 0.74}, {"AUD", 0.66}};
    const auto it = rates.find(currency);
    return it == rates.end() ? 1.0 : it->second;
}

double Exchange::commissionFor(const Security &, double notional) const {
    return round2(std::max(1.0, std::abs(notional) * 0.0005));
}

bool Exchange::parseOrder(const std::map<std::string, std::string> &fields, Order &order, TradeError &error) const {
    order.accountId = text(fields, "account_id");
    if (order.accountId.empty()) order.accountId = text(fields, "account");
    if (!m_accounts.count(order.accountId)) {
        error = {kUnknownAccount, "unknown account " + order.accountId};
        return false;
    }
    order.symbol = text(fields, "symbol");
    const Security *security = Universe::shared().find(order.symbol);
    if (!security) {
        error = {kUnknownSymbol, "unknown symbol " + order.symbol};
        return false;
    }
    order.action = upper(text(fields, "action"));
    if (order.action != "BUY" && order.action != "SELL") {
        error = {kInvalidParameter, "action must be BUY or SELL"};
        return false;
    }
    order.orderType = upper(text(fields, "order_type"));
    if (order.orderType != "MKT" && order.orderType != "LMT" && order.orderType != "STP" &&
        order.orderType != "STP_LMT") {
        error = {kInvalidParameter, "unsupported order type " + order.orderType};
        return false;
    }
    if (readQuantity(fields, order.quantity) != QuantityField::valid) {
        error = {kInvalidParameter, "quantity (with quantity_scale) is missing or not a number"};
        return false;
    }
    if (order.quantity <= 0) {
        error = {kInvalidParameter, "quantity must be positive"};
        return false;
    }
    // Odd-lot orders (HK and SI) are smaller than one lot; all others are whole lots, or
    // fractions of a coin, or fractional shares in US market and limit orders.
    if (upper(text(fields, "attrs")) == "ODD_LOT") {
        if ((security->market != "HK" && security->market != "SI") || order.quantity >= security->lotSize ||
            order.quantity != std::floor(order.quantity)) {
            error = {kLotSize, "an odd-lot order is smaller than one lot of " + std::to_string(security->lotSize)};
            return false;
        }
    } else if (!quantityFits(*security, order.orderType, order.quantity, error)) {
        return false;
    }
    const bool needsLimit = order.orderType == "LMT" || order.orderType == "STP_LMT";
    const bool needsStop = order.orderType == "STP" || order.orderType == "STP_LMT";
    if (needsLimit && (!readNumber(fields, "limit_price", order.limitPrice) || order.limitPrice <= 0)) {
        error = {kInvalidParameter, "limit_price is missing or not positive"};
        return false;
    }
    if (needsStop && (!readNumber(fields, "stop_price", order.stopPrice) || order.stopPrice <= 0)) {
        error = {kInvalidParameter, "stop_price is missing or not positive"};
        return false;
    }
    order.timeInForce = upper(text(fields, "time_in_force"));
    if (order.timeInForce.empty()) order.timeInForce = "DAY";
    return readPlacementAttributes(fields, order, error);
}

// "attrs[i]" numbered from 0 without gaps, each a non-empty text, and an optional non-empty
// "request_id".
bool Exchange::readPlacementAttributes(const std::map<std::string, std::string> &fields, Order &order,
                                       TradeError &error) {
    std::map<std::size_t, std::string> attrs;
    for (const auto &[key, value] : fields) {
        if (key.rfind("attrs[", 0) != 0) continue;
        const std::string index = key.substr(6, key.size() > 7 ? key.size() - 7 : 0);
        const bool digits = !index.empty() && index.size() <= 3 && key.back() == ']' &&
                            index.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || value.empty()) {
            error = {kInvalidParameter, "an attribute is sent as attrs[<index>]=<text>, not " + key};
            return false;
        }
        attrs[std::stoul(index)] = upper(value);
    }
    std::size_t expected = 0;
    for (const auto &[index, value] : attrs) {
        if (index != expected++) {
            error = {kInvalidParameter, "attributes are numbered from attrs[0] without gaps"};
            return false;
        }
        order.attributes.push_back(value);
    }
    if (fields.count("request_id")) {
        order.requestId = text(fields, "request_id");
        if (order.requestId.empty()) {
            error = {kInvalidParameter, "request_id is empty"};
            return false;
        }
    }
    return true;
}

double Exchange::grossPositionUSD(const Account &account, std::int64_t nowMs) const {
    double gross = 0;
    for (const auto &[symbol, p] : account.positions) {
        const Security *s = Universe::shared().find(symbol);
        if (!s) continue;
        gross += std::abs(p.quantity) * Universe::shared().lastPrice(*s, nowMs) * s->multiplier *
                 rateToUSD(Universe::shared().marketOf(*s).currency);
    }
    return gross;
}

double Exchange::netLiquidationUSD(const Account &account, std::int64_t nowMs) const {
    double total = 0;
    for (const auto &[currency, amount] : account.cash) total += amount * rateToUSD(currency);
    for (const auto &[symbol, p] : account.positions) {
        const Security *s = Universe::shared().find(symbol);
        if (!s) continue;
        total += p.quantity * Universe::shared().lastPrice(*s, nowMs) * s->multiplier *
                 rateToUSD(Universe::shared().marketOf(*s).currency);
    }
    return total;
}

bool Exchange::checkFunds(const Account &account, const Order &order, const Security &security, double price,
                          TradeError &error) const {
    const std::string currency = Universe::shared().marketOf(security).currency;
    const double quantity = order.quantity - order.filled;
    const double notional = quantity * price * security.multiplier;
    const std::int64_t now = order.updatedAt;
    if (order.action == "SELL") {
        const auto it = account.positions.find(order.symbol);
        const double held = it == account.positions.end() ? 0 : it->second.quantity;
        if (account.type == "CASH" && held < quantity) {
            error = {kInsufficientPosition, "not enough shares to sell: holding " + std::to_string(held)};
            return false;
        }
        if (account.type == "MARGIN" && held < quantity) {
            const double shortUSD = (quantity - std::max(0.0, held)) * price * security.multiplier * rateToUSD(currency);
            const double power = netLiquidationUSD(account, now) * account.leverage - grossPositionUSD(account, now);
            if (shortUSD > power) {
                error = {kInsufficientFunds, "insufficient buying power to sell short"};
                return false;
            }
        }
        return true;
    }
    const double cost = notional + commissionFor(security, notional);
    if (account.type == "CASH") {
        const auto it = account.cash.find(currency);
        const double available = it == account.cash.end() ? 0 : it->second;
        if (available < cost) {
            error = {kInsufficientFunds, "insufficient " + currency + " cash: need " + std::to_string(round2(cost)) +
                                             ", available " + std::to_string(round2(available))};
            return false;
        }
        return true;
    }
    const double power = netLiquidationUSD(account, now) * account.leverage - grossPositionUSD(account, now);
    if (cost * rateToUSD(currency) > power) {
        error = {kInsufficientFunds, "insufficient buying power"};
        return false;
    }
    return true;
}

void Exchange::applyFillLocked(Order &order, const Security &security, double quantity, double price,
                               std::int64_t nowMs, Events &events) {
    Account &account = m_accounts[order.accountId];
    const std::string currency = Universe::shared().marketOf(security).currency;
    const double notional = quantity * price * security.multiplier;
    const double commission = commissionFor(security, notional);
    const double signedQuantity = order.action == "BUY" ? quantity : -quantity;
    account.cash[currency] += (order.action == "BUY" ? -notional : notional) - commission;
    Position &p = account.positions[order.symbol];
    p.symbol = order.symbol;
    if (p.quantity == 0 || (p.quantity > 0) == (signedQuantity > 0)) {
        p.averageCost = (p.averageCost * std::abs(p.quantity) + price * quantity) / (std::abs(p.quantity) + quantity);
        p.quantity += signedQuantity;
    } else {
        const double closing = std::min(quantity, std::abs(p.quantity));
        p.realizedPnl += (p.quantity > 0 ? price - p.averageCost : p.averageCost - price) * closing * security.multiplier;
        p.quantity += signedQuantity;
        if (std::abs(signedQuantity) > closing) p.averageCost = price;
    }
    order.averagePrice = (order.averagePrice * order.filled + price * quantity) / (order.filled + quantity);
    order.filled += quantity;
    if (order.quantity - order.filled < 1e-9) order.filled = order.quantity; // fractions summed in binary
    order.commission = round2(order.commission + commission);
    order.fills.push_back({std::to_string(m_nextFill++), quantity, price, nowMs});
    order.status = order.filled >= order.quantity ? "Filled" : "New";
    order.updatedAt = nowMs;
    recordLocked(TradingEvent::Kind::position, account.id, positionJson(account, p, nowMs), events);
    recordLocked(TradingEvent::Kind::asset, account.id, assetsJson(account, account.baseCurrency, nowMs), events);
}

void Exchange::matchLocked(Order &order, std::int64_t nowMs, Events &events) {
    if (!isActive(order.status)) return;
    const Security *security = Universe::shared().find(order.symbol);
    if (!security || !Universe::shared().isOpen(*security, nowMs)) return;
    const double last = Universe::shared().lastPrice(*security, nowMs);
    if ((order.orderType == "STP" || order.orderType == "STP_LMT") && !order.triggered) {
        const bool crossed = order.action == "BUY" ? last >= order.stopPrice : last <= order.stopPrice;
        if (!crossed) return;
        order.triggered = true;
    }
    const bool limited = order.orderType == "LMT" || order.orderType == "STP_LMT";
    std::vector<Level> asks, bids;
    Universe::shared().orderBook(*security, nowMs, asks, bids);
    const std::vector<Level> &book = order.action == "BUY" ? asks : bids;
    const double before = order.filled;
    double lastLevel = last;
    for (const Level &level : book) {
        const double remaining = order.quantity - order.filled;
        if (remaining <= 0) break;
        if (limited && (order.action == "BUY" ? level.price > order.limitPrice : level.price < order.limitPrice)) break;
        Account &account = m_accounts[order.accountId];
        TradeError error{};
        order.updatedAt = nowMs;
        if (!checkFunds(account, order, *security, level.price, error)) {
            if (order.filled == before) {
                order.status = "Rejected";
                order.remark = error.message;
            }
            break;
        }
        applyFillLocked(order, *security, std::min(remaining, static_cast<double>(level.volume)), level.price, nowMs,
                        events);
        lastLevel = level.price;
    }
    // A market order takes what the book lacks at its last level's price.
    if (!limited && isActive(order.status) && order.filled < order.quantity) {
        Account &account = m_accounts[order.accountId];
        TradeError error{};
        if (checkFunds(account, order, *security, lastLevel, error))
            applyFillLocked(order, *security, order.quantity - order.filled, lastLevel, nowMs, events);
    }
    if (order.filled != before || order.status == "Rejected")
        recordLocked(TradingEvent::Kind::order, order.accountId, orderJson(order), events);
}

void Exchange::evaluate(std::int64_t nowMs) {
    Events events;
    {
        std::lock_guard lock(m_mutex);
        for (auto &[id, order] : m_orders) matchLocked(order, nowMs, events);
    }
    publish(events);
}

bool Exchange::place(const std::map<std::string, std::string> &fields, std::int64_t nowMs, json &out,
                     TradeError &error) {
    Events events;
    bool ok = false;
    {
        std::lock_guard lock(m_mutex);
        for (auto &[id, resting] : m_orders) matchLocked(resting, nowMs, events);
        Order order;
        if (parseOrder(fields, order, error)) {
            const Security &security = *Universe::shared().find(order.symbol);
            if (order.orderType == "MKT" && !Universe::shared().isOpen(security, nowMs)) {
                error = {kMarketClosed, "the " + security.market + " market is closed (" +
                                            Universe::shared().marketStatus(security, nowMs) + ")"};
            } else {
                std::vector<Level> asks, bids;
                Universe::shared().orderBook(security, nowMs, asks, bids);
                double price = order.action == "BUY" || bids.empty() ? asks.front().price : bids.front().price;
                if (order.orderType == "LMT" || order.orderType == "STP_LMT") price = order.limitPrice;
                if (order.orderType == "STP") price = order.stopPrice;
                order.updatedAt = nowMs;
                if (checkFunds(m_accounts[order.accountId], order, security, price, error)) {
                    order.id = std::to_string(20000000 + m_nextOrder++);
                    order.status = "New";
                    order.createdAt = nowMs;
                    Order &stored = m_orders[order.id] = order;
                    recordLocked(TradingEvent::Kind::order, stored.accountId, orderJson(stored), events);
                    matchLocked(stored, nowMs, events);
                    out = orderJson(stored);
                    ok = true;
                }
            }
        }
    }
    publish(events);
    return ok;
}

bool Exchange::modify(const std::string &orderId, const std::map<std::string, std::string> &fields, std::int64_t nowMs,
                      json &out, TradeError &error) {
    Events events;
    bool ok = false;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_orders.find(orderId);
        const std::string account = text(fields, "account_id");
        if (it == m_orders.end() || (!account.empty() && account != it->second.accountId)) {
            error = {kOrderNotFound, "no order " + orderId};
        } else if (!isActive(it->second.status)) {
            error = {kOrderNotActive, "order " + orderId + " is " + it->second.status + " and cannot be modified"};
        } else {
            Order changed = it->second;
            double number = 0;
            const QuantityField quantity = readQuantity(fields, changed.quantity);
            if (readNumber(fields, "limit_price", number)) changed.limitPrice = number;
            if (readNumber(fields, "stop_price", number)) changed.stopPrice = number;
            const Security &security = *Universe::shared().find(changed.symbol);
            if (quantity == QuantityField::invalid || changed.quantity <= changed.filled ||
                ((changed.orderType == "LMT" || changed.orderType == "STP_LMT") && changed.limitPrice <= 0)) {
                error = {kInvalidParameter, "the new quantity or price is not valid"};
            } else if (quantity != QuantityField::valid ||
                       quantityFits(security, changed.orderType, changed.quantity, error)) {
                changed.updatedAt = nowMs;
                const double price = changed.limitPrice > 0 ? changed.limitPrice : Universe::shared().lastPrice(security, nowMs);
                if (checkFunds(m_accounts[changed.accountId], changed, security, price, error)) {
                    it->second = changed;
                    recordLocked(TradingEvent::Kind::order, changed.accountId, orderJson(it->second), events);
                    matchLocked(it->second, nowMs, events);
                    out = orderJson(it->second);
                    ok = true;
                }
            }
        }
    }
    publish(events);
    return ok;
}

bool Exchange::cancel(const std::string &orderId, const std::string &accountId, std::int64_t nowMs, json &out,
                      TradeError &error) {
    Events events;
    bool ok = false;
    {
        std::lock_guard lock(m_mutex);
        for (auto &[id, resting] : m_orders) matchLocked(resting, nowMs, events);
        const auto it = m_orders.find(orderId);
        if (it == m_orders.end() || (!accountId.empty() && accountId != it->second.accountId)) {
            error = {kOrderNotFound, "no order " + orderId};
        } else if (!isActive(it->second.status)) {
            error = {kOrderNotActive, "order " + orderId + " is " + it->second.status + " and cannot be cancelled"};
        } else {
            it->second.status = "Canceled";
            it->second.updatedAt = nowMs;
            recordLocked(TradingEvent::Kind::order, it->second.accountId, orderJson(it->second), events);
            out = orderJson(it->second);
            ok = true;
        }
    }
    publish(events);
    return ok;
}

bool Exchange::preview(const std::map<std::string, std::string> &fields, std::int64_t nowMs, json &result,
                       TradeError &error) {
    std::lock_guard lock(m_mutex);
    Order order;
    if (!parseOrder(fields, order, error)) return false;
    const Security &security = *Universe::shared().find(order.symbol);
    const double price = order.limitPrice > 0 ? order.limitPrice : Universe::shared().lastPrice(security, nowMs);
    order.updatedAt = nowMs;
    const Account &account = m_accounts.at(order.accountId);
    const std::string currency = Universe::shared().marketOf(security).currency;
    const double notional = order.quantity * price * security.multiplier;
    const bool pass = checkFunds(account, order, security, price, error);
    const auto cash = account.cash.find(currency);
    result = {{"accountId", account.id},
              {"symbol", order.symbol},
              {"currency", currency},
              {"commission", commissionFor(security, notional)},
              {"orderValue", round2(notional)},
              {"cashBefore", round2(cash == account.cash.end() ? 0 : cash->second)},
              {"marketStatus", Universe::shared().marketStatus(security, nowMs)},
              {"isPass", pass},
              {"message", pass ? "" : error.message}};
    return true;
}

bool Exchange::hasAccount(const std::string &accountId) const {
    std::lock_guard lock(m_mutex);
    return m_accounts.count(accountId) != 0;
}

// Quantities go out as integer mantissas with their decimal counts ("totalQuantity" 15 with
// "totalQuantityScale" 1 is 1.5 shares); times are milliseconds since 1970.
json Exchange::orderJson(const Order &order) const {
    const Security *s = Universe::shared().find(order.symbol);
    const int scale = std::max(decimalsOf(order.quantity), decimalsOf(order.filled));
    json j = {{"id", std::stoll(order.id)},
              {"orderId", std::stoll(order.id)},
              {"accountId", order.accountId},
              {"symbol", order.symbol},
              {"market", s ? s->market : ""},
              {"secType", s ? s->secType : ""},
              {"currency", s ? Universe::shared().marketOf(*s).currency : ""},
              {"nameCN", s ? s->nameCN : ""},
              {"nameEN", s ? s->nameEN : ""},
              {"action", order.action},
              {"orderType", order.orderType},
              {"timeInForce", order.timeInForce},
              {"totalQuantity", mantissaOf(order.quantity, scale)},
              {"totalQuantityScale", scale},
              {"filledQuantity", mantissaOf(order.filled, scale)},
              {"filledQuantityScale", scale},
              {"avgFillPrice", round2(order.averagePrice * 1e4) / 1e4},
              {"commission", order.commission},
              {"status", order.status},
              {"orderRemark", order.remark},
              {"canCancel", isActive(order.status)},
              {"canModify", isActive(order.status)},
              {"orderPlaceTime", order.createdAt},
              {"latestOrderStatusUpdateTime", order.updatedAt}};
    if (order.limitPrice > 0) j["limitPrice"] = order.limitPrice;
    if (order.stopPrice > 0) j["stopPrice"] = order.stopPrice;
    j["attrList"] = order.attributes;
    if (!order.requestId.empty()) j["requestId"] = order.requestId;
    return j;
}

json Exchange::orders(const std::string &accountId, const std::string &status) const {
    std::lock_guard lock(m_mutex);
    json list = json::array();
    for (auto it = m_orders.rbegin(); it != m_orders.rend(); ++it) {
        const Order &o = it->second;
        if (!accountId.empty() && o.accountId != accountId) continue;
        if (status == "ACTIVE" && !isActive(o.status)) continue;
        if (status == "FILLED" && o.status != "Filled") continue;
        if (status == "INACTIVE" && o.status != "Canceled" && o.status != "Rejected" && o.status != "Expired")
            continue;
        list.push_back(orderJson(o));
    }
    return list;
}

bool Exchange::order(const std::string &orderId, json &out) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_orders.find(orderId);
    if (it == m_orders.end()) return false;
    out = orderJson(it->second);
    return true;
}

json Exchange::fills(const std::string &orderId) const {
    std::lock_guard lock(m_mutex);
    json list = json::array();
    const auto it = m_orders.find(orderId);
    if (it == m_orders.end()) return list;
    for (const Fill &f : it->second.fills) {
        list.push_back({{"id", f.id}, {"orderId", std::stoll(orderId)}, {"symbol", it->second.symbol},
                        {"action", it->second.action}, {"filledQuantity", f.quantity}, {"filledPrice", f.price},
                        {"transactedAt", f.time}});
    }
    return list;
}

json Exchange::positionJson(const Account &account, const Position &p, std::int64_t nowMs) const {
    const Security *s = Universe::shared().find(p.symbol);
    const double last = s ? Universe::shared().lastPrice(*s, nowMs) : 0;
    const double multiplier = s ? s->multiplier : 1;
    const double cost = p.averageCost * p.quantity * multiplier;
    const double value = last * p.quantity * multiplier;
    const int positionScale = decimalsOf(p.quantity);
    return {{"accountId", account.id},
            {"symbol", p.symbol},
            {"market", s ? s->market : ""},
            {"secType", s ? s->secType : ""},
            {"currency", s ? Universe::shared().marketOf(*s).currency : ""},
            {"nameCN", s ? s->nameCN : ""},
            {"nameEN", s ? s->nameEN : ""},
            {"position", mantissaOf(p.quantity, positionScale)},
            {"positionScale", positionScale},
            {"averageCost", std::round(p.averageCost * 1e4) / 1e4},
            {"latestPrice", last},
            {"marketValue", round2(value)},
            {"unrealPnl", round2(value - cost)},
            {"unrealPnlPercent", cost != 0 ? std::round((value - cost) / std::abs(cost) * 1e4) / 1e4 : 0},
            {"realizedPnl", round2(p.realizedPnl)},
            {"multiplier", multiplier}};
}

json Exchange::positions(const std::string &accountId, std::int64_t nowMs) const {
    std::lock_guard lock(m_mutex);
    json list = json::array();
    const auto it = m_accounts.find(accountId);
    if (it == m_accounts.end()) return list;
    for (const auto &[symbol, p] : it->second.positions) {
        if (p.quantity != 0) list.push_back(positionJson(it->second, p, nowMs));
    }
    return list;
}

json Exchange::assetsJson(const Account &account, const std::string &baseCurrency, std::int64_t nowMs) const {
    const std::string base = baseCurrency.empty() ? account.baseCurrency : baseCurrency;
    const double toBase = 1.0 / rateToUSD(base);
    double cashUSD = 0;
    json currencies = json::array();
    for (const auto &[currency, amount] : account.cash) {
        cashUSD += amount * rateToUSD(currency);
        currencies.push_back({{"currency", currency}, {"cashBalance", round2(amount)}});
    }
    const double netUSD = netLiquidationUSD(account, nowMs);
    const double grossUSD = grossPositionUSD(account, nowMs);
    double unrealizedUSD = 0, realizedUSD = 0;
    for (const auto &[symbol, p] : account.positions) {
        const Security *s = Universe::shared().find(symbol);
        if (!s) continue;
        const double rate = rateToUSD(Universe::shared().marketOf(*s).currency);
        unrealizedUSD += (Universe::shared().lastPrice(*s, nowMs) - p.averageCost) * p.quantity * s->multiplier * rate;
        realizedUSD += p.realizedPnl * rate;
    }
    const double buyingPowerUSD =
        account.type == "CASH" ? std::max(0.0, cashUSD) : std::max(0.0, netUSD * account.leverage - grossUSD);
    return {{"accountId", account.id},
            {"accountType", account.type},
            {"currency", base},
            {"netLiquidation", round2(netUSD * toBase)},
            {"cashBalance", round2(cashUSD * toBase)},
            {"grossPositionValue", round2(grossUSD * toBase)},
            {"buyingPower", round2(buyingPowerUSD * toBase)},
            {"availableFunds", round2(std::max(0.0, cashUSD) * toBase)},
            {"unrealizedPnl", round2(unrealizedUSD * toBase)},
            {"realizedPnl", round2(realizedUSD * toBase)},
            {"segments", json::array({{{"segType", "SEC"}, {"netLiquidation", round2(netUSD * toBase)}}})},
            {"currencyAssets", currencies}};
}

json Exchange::assets(const std::string &accountId, const std::string &baseCurrency, std::int64_t nowMs) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_accounts.find(accountId);
    return it == m_accounts.end() ? json() : assetsJson(it->second, baseCurrency, nowMs);
}

bool Exchange::estimate(const std::map<std::string, std::string> &fields, std::int64_t nowMs, json &result,
                        TradeError &error) const {
    std::lock_guard lock(m_mutex);
    const std::string accountId = text(fields, "account_id");
    const auto account = m_accounts.find(accountId);
    if (account == m_accounts.end()) {
        error = {kUnknownAccount, "unknown account " + accountId};
        return false;
    }
    const Security *security = Universe::shared().find(text(fields, "symbol"));
    if (!security) {
        error = {kUnknownSymbol, "unknown symbol " + text(fields, "symbol")};
        return false;
    }
    double price = 0;
    if (!readNumber(fields, "limit_price", price) || price <= 0) price = Universe::shared().lastPrice(*security, nowMs);
    const std::string currency = Universe::shared().marketOf(*security).currency;
    const double unitCost = price * security->multiplier * (1 + 0.0005);
    const auto cash = account->second.cash.find(currency);
    const double byCash = cash == account->second.cash.end() ? 0 : std::max(0.0, cash->second) / unitCost;
    const double power = account->second.type == "MARGIN"
                             ? netLiquidationUSD(account->second, nowMs) * account->second.leverage -
                                   grossPositionUSD(account->second, nowMs)
                             : 0;
    const double byMargin = std::max(0.0, power / rateToUSD(currency)) / unitCost;
    const auto held = account->second.positions.find(security->symbol);
    const auto lots = [&](double q) {
        return static_cast<std::int64_t>(std::floor(q / security->lotSize)) * security->lotSize;
    };
    result = {{"symbol", security->symbol},
              {"cashQuantity", lots(byCash)},
              {"marginQuantity", lots(std::max(byCash, byMargin))},
              {"positionQuantity", held == account->second.positions.end() ? 0 : held->second.quantity},
              {"lotSize", security->lotSize}};
    return true;
}

} // namespace sandbox::market
