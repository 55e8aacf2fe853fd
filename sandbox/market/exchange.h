// The sandbox's broker: omnibus accounts (cash and margin, several currencies) with assets
// and positions, orders, and a matching engine that fills marketable orders against the
// simulated order book of the market data (market/universe.h).
//
// Matching: a buy fills when its limit reaches the best ask (a market order always does, while
// the market trades), walking the ten ask levels at their prices; a sell likewise against the
// bids. What the book cannot fill, and every order that is not marketable, rests and is
// matched again whenever the exchange is touched (any trading request, or evaluate()) against
// the price of that moment. Stop orders wait for the last price to cross their stop.
// Market orders are refused while the market is closed; limit orders then rest.
//
// Observing changes (for the push publisher): subscribe() a listener; it is called after
// every change, outside the exchange's lock, on the thread that made the change, with one
// event per changed order, position or account's assets:
//
//     auto id = sandbox::market::Exchange::shared().subscribe([](const TradingEvent &e) {
//         // e.kind: order / position / asset; e.accountId; e.payload: the same JSON the
//         // HTTP answers carry for that order, position or asset summary; e.sequence grows by 1
//     });
//     sandbox::market::Exchange::shared().unsubscribe(id);
//
// Every event is also kept (the last 10,000) for eventsSince(sequence).
#pragma once

#include "market/universe.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace sandbox::market {

struct TradingEvent {
    enum class Kind { order, position, asset };
    Kind kind;
    std::string accountId;
    json payload;
    std::uint64_t sequence = 0;
};

// A refusal: the omnibus service's own code and message.
struct TradeError {
    int code;
    std::string message;
};

// Codes of refusals.
enum TradeErrorCode {
    kInvalidParameter = 4001,
    kUnknownSymbol = 4002,
    kInsufficientFunds = 4003,
    kMarketClosed = 4004,
    kUnknownAccount = 4005,
    kOrderNotFound = 4006,
    kOrderNotActive = 4007,
    kLotSize = 4008,
    kInsufficientPosition = 4009,
};

class Exchange {
public:
    using Listener = std::function<void(const TradingEvent &)>;

    static Exchange &shared();
    // Accounts, cash and opening positions from the seed (drops orders and events).
    void reset(std::uint64_t seed);

    int subscribe(Listener listener);
    void unsubscribe(int id);
    std::vector<TradingEvent> eventsSince(std::uint64_t sequence) const;

    // Matches resting orders against the prices of `nowMs`.
    void evaluate(std::int64_t nowMs);

    // The order fields of the omnibus order form: "account_id", "symbol", "action" ("BUY" or
    // "SELL"), "order_type" ("MKT", "LMT", "STP", "STP_LMT"), "total_quantity" (or
    // "quantity"; an integer mantissa when "quantity_scale" gives its decimal count, 15 with
    // scale 1 being 1.5 shares; fractions only for crypto and US market and limit orders),
    // "limit_price", "stop_price", "time_in_force". The answer is the order.
    bool place(const std::map<std::string, std::string> &fields, std::int64_t nowMs, json &order, TradeError &error);
    bool modify(const std::string &orderId, const std::map<std::string, std::string> &fields, std::int64_t nowMs,
                json &order, TradeError &error);
    bool cancel(const std::string &orderId, const std::string &accountId, std::int64_t nowMs, json &order,
                TradeError &error);
    // What placing would cost and leave: commission, cash after, buying power.
    bool preview(const std::map<std::string, std::string> &fields, std::int64_t nowMs, json &result, TradeError &error);

    bool hasAccount(const std::string &accountId) const;
    // status: "" (all), "ACTIVE" ("New"), "INACTIVE" (canceled, rejected or expired), "FILLED".
    json orders(const std::string &accountId, const std::string &status) const;
    bool order(const std::string &orderId, json &out) const;
    json fills(const std::string &orderId) const;
    json positions(const std::string &accountId, std::int64_t nowMs) const;
    json assets(const std::string &accountId, const std::string &baseCurrency, std::int64_t nowMs) const;
    // Quantities an order could have: by cash, by margin, by position.
    bool estimate(const std::map<std::string, std::string> &fields, std::int64_t nowMs, json &result,
                  TradeError &error) const;

private:
    Exchange();

    struct Position {
        std::string symbol;
        double quantity = 0;
        double averageCost = 0;
        double realizedPnl = 0;
    };
    struct Account {
        std::string id;
        std::string type; // "CASH" or "MARGIN"
        std::string baseCurrency;
        double leverage = 1;
        std::map<std::string, double> cash; // by currency
        std::map<std::string, Position> positions;
    };
    struct Fill {
        std::string id;
        double quantity;
        double price;
        std::int64_t time;
    };
    struct Order {
        std::string id;
        std::string accountId;
        std::string symbol;
        std::string action;
        std::string orderType;
        std::string timeInForce;
        double quantity = 0;
        double filled = 0;
        double limitPrice = 0;
        double stopPrice = 0;
        double averagePrice = 0;
        double commission = 0;
        // "New" (working, partly filled or not), "Filled", "Canceled", "Rejected", "Expired"
        std::string status;
        std::string remark;
        std::vector<std::string> attributes; // "attrs[0]", "attrs[1]", ... of the placement ("CDP")
        std::string requestId;               // the client's "request_id"
        bool triggered = false;
        std::int64_t createdAt = 0;
        std::int64_t updatedAt = 0;
        std::vector<Fill> fills;
    };

    using Events = std::vector<TradingEvent>;

    static double rateToUSD(const std::string &currency);
    double commissionFor(const Security &security, double notional) const;
    bool parseOrder(const std::map<std::string, std::string> &fields, Order &order, TradeError &error) const;
    static bool readPlacementAttributes(const std::map<std::string, std::string> &fields, Order &order,
                                        TradeError &error);
    bool checkFunds(const Account &account, const Order &order, const Security &security, double price,
                    TradeError &error) const;
    double netLiquidationUSD(const Account &account, std::int64_t nowMs) const;
    double grossPositionUSD(const Account &account, std::int64_t nowMs) const;
    void matchLocked(Order &order, std::int64_t nowMs, Events &events);
    void applyFillLocked(Order &order, const Security &security, double quantity, double price, std::int64_t nowMs,
                         Events &events);
    json orderJson(const Order &order) const;
    json positionJson(const Account &account, const Position &position, std::int64_t nowMs) const;
    json assetsJson(const Account &account, const std::string &baseCurrency, std::int64_t nowMs) const;
    void recordLocked(TradingEvent::Kind kind, const std::string &accountId, json payload, Events &events);
    void publish(const Events &events);

    mutable std::mutex m_mutex;
    std::map<std::string, Account> m_accounts;
    std::map<std::string, Order> m_orders;
    std::uint64_t m_nextOrder = 1;
    std::uint64_t m_nextFill = 1;
    std::vector<TradingEvent> m_events;
    std::uint64_t m_sequence = 0;

    mutable std::mutex m_listenerMutex;
    std::map<int, Listener> m_listeners;
    int m_nextListener = 1;
};

} // namespace sandbox::market
