// The sandbox's market data: a fixed universe of securities in several markets, each
// market's trading hours in its own time zone, and prices that follow a random walk seeded
// from the sandbox seed. Everything is a pure function of (seed, security, time): the same
// seed answers the same prices at the same moment, whichever process asks.
//
// Day closes walk from the security's base price; within a trading day the minute path is a
// bridge from the day's open to its close. Outside trading hours the price stays at the last
// close. Bars of every period are built from the minute path (intraday) or the day bars.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sandbox::market {

using json = nlohmann::json;

struct Session {
    int startMinute; // local minutes after midnight
    int endMinute;
};

struct Market {
    std::string code;      // "US", "HK", "SH", "SZ", "SI", "AU", "FUT", "VA"
    std::string currency;  // of its securities
    int utcOffsetMinutes;  // standard time
    enum class Dst { none, us, au } dst = Dst::none;
    std::vector<Session> sessions;
    bool weekends = false; // trades on Saturdays and Sundays too
    std::string prefix;    // quote path prefix ("", "/hkstock", "/astock", ...)
};

struct Security {
    std::string symbol;
    std::string market; // market code
    std::string secType; // "STK", "OPT", "WAR", "FUT", "CC"
    std::string nameCN;
    std::string nameEN;
    double basePrice;
    double tick;
    int lotSize;
    double multiplier = 1;
    bool etf = false;
    double volatility = 0.02; // daily
    // Options and warrants
    std::string underlying;
    double strike = 0;
    std::string right; // "CALL" / "PUT"
    std::string expiry; // "yyyymmdd"
};

struct Bar {
    std::int64_t time; // ms, start of the bar
    double open, high, low, close;
    std::int64_t volume;
    double amount;
};

struct Tick {
    std::int64_t time;
    double price;
    std::int64_t volume;
    std::string type; // "+" bought at the ask, "-" sold at the bid
    std::int64_t index;
};

struct Level {
    double price;
    std::int64_t volume;
    int orders;
};

class Universe {
public:
    static Universe &shared();
    void setSeed(std::uint64_t seed);
    std::uint64_t seed() const { return m_seed; }

    const std::vector<Security> &securities() const { return m_securities; }
    const Security *find(const std::string &symbol) const;
    const Market &marketOf(const Security &security) const;
    const Market *market(const std::string &code) const;

    // Trading-hours state at `nowMs`.
    bool isOpen(const Security &security, std::int64_t nowMs) const;
    // "TRADING", "CLOSED", "MIDDLE_CLOSE" (lunch break), "NOT_YET_OPEN".
    std::string marketStatus(const Security &security, std::int64_t nowMs) const;

    // The price now (last trade), the previous close and the day's open, high and low so far.
    double lastPrice(const Security &security, std::int64_t nowMs) const;
    double previousClose(const Security &security, std::int64_t nowMs) const;
    Bar todayBar(const Security &security, std::int64_t nowMs) const;

    // Bars of a period ("1min" ... "60min", "2hour", "3hour", "4hour", "day", "week", "month",
    // "quarter", "year") ending at or before `endMs`, oldest first, at most `limit`; bars
    // starting before `beginMs` are left out. Nothing for an unknown period.
    std::optional<std::vector<Bar>> bars(const Security &security, const std::string &period, std::int64_t beginMs,
                                         std::int64_t endMs, int limit) const;
    // The minute trend of the trading day that contains (or last ended before) `nowMs`.
    std::vector<Bar> intraday(const Security &security, std::int64_t nowMs, int days = 1) const;
    // The trades of the current trading day so far, oldest first.
    std::vector<Tick> ticks(const Security &security, std::int64_t nowMs) const;
    // Ten levels each side around the last price.
    void orderBook(const Security &security, std::int64_t nowMs, std::vector<Level> &asks,
                   std::vector<Level> &bids) const;

    double roundToTick(const Security &security, double price) const;

    // The security as the quote service describes it in briefs.
    json brief(const Security &security, std::int64_t nowMs) const;
    json detail(const Security &security, std::int64_t nowMs) const;
    json fundamental(const Security &security) const;
    json corporateActions(const Security &security) const;

private:
    Universe();

    struct DayInfo {
        std::int64_t day; // days since 1970 in market-local dates
        bool trading;
    };
    int localOffsetMinutes(const Market &market, std::int64_t utcMs) const;
    std::int64_t localDay(const Market &market, std::int64_t utcMs, int *minuteOfDay) const;
    bool isTradingDay(const Market &market, std::int64_t day) const;
    std::int64_t sessionStartUtc(const Market &market, std::int64_t day, const Session &session) const;
    int sessionMinutes(const Market &market) const;
    // The trading day in progress at `nowMs`, else the last one that ended before it, and how
    // many of its minutes have passed.
    std::int64_t currentTradingDay(const Security &security, std::int64_t nowMs, int *minutesDone) const;
    std::int64_t previousTradingDay(const Market &market, std::int64_t day) const;
    double dayClose(const Security &security, std::int64_t day) const;
    double dayOpen(const Security &security, std::int64_t day) const;
    // Minute path of a trading day: sessionMinutes + 1 prices from the open to the close.
    std::vector<double> minutePath(const Security &security, std::int64_t day) const;
    std::vector<Bar> minuteBars(const Security &security, std::int64_t day, int minutesDone) const;
    Bar dayBar(const Security &security, std::int64_t day, int minutesDone) const;
    std::int64_t minuteTimeUtc(const Market &market, std::int64_t day, int minuteIndex) const;
    std::int64_t dayVolume(const Security &security, std::int64_t day) const;

    std::uint64_t m_seed = 42;
    std::vector<Security> m_securities;
    std::map<std::string, Market> m_markets;
    mutable std::mutex m_cacheMutex;
    mutable std::map<std::string, std::vector<double>> m_logCloses; // by symbol, from day 0
};

// Deterministic pseudo-random numbers.
std::uint64_t mix(std::uint64_t a, std::uint64_t b);
std::uint64_t hashText(const std::string &text);
// Uniform in [0, 1).
double unit(std::uint64_t h);

} // namespace sandbox::market
