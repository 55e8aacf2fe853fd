#include "market/universe.h"

#include <algorithm>
#include <cmath>

namespace sandbox::market {

std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
    std::uint64_t x = a ^ (b + 0x9E3779B97F4A7C15ULL + (a << 6) + (a >> 2));
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return x;
}

std::uint64_t hashText(const std::string &text) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

double unit(std::uint64_t h) {
    return static_cast<double>(h >> 11) / static_cast<double>(1ULL << 53);
}

namespace {

constexpr std::int64_t kDayMs = 86400000;
constexpr std::int64_t kFirstDay = 18262; // 2020-01-01

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 1970-01-01 of a civil date, and back.
std::int64_t daysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int &y, unsigned &m, unsigned &d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(yoe) + static_cast<int>(era) * 400 + (m <= 2);
}

int weekday(std::int64_t day) { // 0 Sunday
    return static_cast<int>(((day % 7) + 11) % 7);
}

std::int64_t nthSunday(int year, unsigned month, int n) {
    const std::int64_t first = daysFromCivil(year, month, 1);
    const std::int64_t firstSunday = first + (7 - weekday(first)) % 7;
    return firstSunday + 7 * (n - 1);
}

bool isDst(Market::Dst rule, std::int64_t localDay) {
    int y;
    unsigned m, d;
    civilFromDays(localDay, y, m, d);
    switch (rule) {
    case Market::Dst::us:
        return localDay >= nthSunday(y, 3, 2) && localDay < nthSunday(y, 11, 1);
    case Market::Dst::au:
        return localDay >= nthSunday(y, 10, 1) || localDay < nthSunday(y, 4, 1);
    case Market::Dst::none:
        return false;
    }
    return false;
}

int offsetOnLocalDay(const Market &market, std::int64_t localDay) {
    return market.utcOffsetMinutes + (isDst(market.dst, localDay) ? 60 : 0);
}

double roundTo(double value, double tick) {
    return std::round(value / tick) * tick;
}

int periodMinutes(const std::string &period) {
    static const std::map<std::string, int> minutes = {
        {"1min", 1},    {"3min", 3},    {"5min", 5},     {"10min", 10},  {"15min", 15}, {"30min", 30},
        {"45min", 45},  {"60min", 60},  {"1hour", 60},   {"2hour", 120}, {"3hour", 180}, {"4hour", 240},
    };
    const auto it = minutes.find(period);
    return it == minutes.end() ? 0 : it->second;
}

// The calendar group of a day for week, month, quarter and year bars; -1 for other periods.
std::int64_t groupOf(const std::string &period, std::int64_t day) {
    int y;
    unsigned m, d;
    civilFromDays(day, y, m, d);
    if (period == "week") return day - (weekday(day) + 6) % 7; // Monday
    if (period == "month") return y * 12 + static_cast<int>(m);
    if (period == "quarter") return y * 4 + static_cast<int>((m - 1) / 3);
    if (period == "year") return y;
    return -1;
}

Bar merge(const Bar &a, const Bar &b) {
    return {a.time, a.open, std::max(a.high, b.high), std::min(a.low, b.low), b.close, a.volume + b.volume,
            a.amount + b.amount};
}

} // namespace

Universe &Universe::shared() {
    static Universe universe;
    return universe;
}

void Universe::setSeed(std::uint64_t seed) {
    std::lock_guard lock(m_cacheMutex);
    m_seed = seed;
    m_logCloses.clear();
}

Universe::Universe() {
    const auto add = [this](Market m) { m_markets[m.code] = std::move(m); };
    add({"US", "USD", -300, Market::Dst::us, {{570, 960}}, false, ""});
    add({"HK", "HKD", 480, Market::Dst::none, {{570, 720}, {780, 960}}, false, "/hkstock"});
    add({"SH", "CNH", 480, Market::Dst::none, {{570, 690}, {780, 900}}, false, "/astock"});
    add({"SZ", "CNH", 480, Market::Dst::none, {{570, 690}, {780, 900}}, false, "/astock"});
    add({"SI", "SGD", 480, Market::Dst::none, {{540, 720}, {780, 1020}}, false, "/sistock"});
    add({"AU", "AUD", 600, Market::Dst::au, {{600, 960}}, false, "/austock"});
    add({"FUT", "USD", -360, Market::Dst::us, {{0, 960}, {1020, 1440}}, false, ""});
    add({"VA", "USD", 0, Market::Dst::none, {{0, 1440}}, true, ""});

    // The table names only the fields that differ from a security's defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
    m_securities = {
        {"AAPL", "US", "STK", "苹果", "Apple Inc.", 190, 0.01, 1},
        {"TSLA", "US", "STK", "特斯拉", "Tesla, Inc.", 240, 0.01, 1, 1, false, 0.035},
        {"MSFT", "US", "STK", "微软", "Microsoft Corporation", 410, 0.01, 1},
        {"NVDA", "US", "STK", "英伟达", "NVIDIA Corporation", 880, 0.01, 1, 1, false, 0.03},
        {"BABA", "US", "STK", "阿里巴巴", "Alibaba Group Holding Limited", 75, 0.01, 1},
        {"SPY", "US", "STK", "标普500指数ETF", "SPDR S&P 500 ETF Trust", 510, 0.01, 1, 1, true, 0.01},
        {"QQQ", "US", "STK", "纳指100ETF", "Invesco QQQ Trust", 440, 0.01, 1, 1, true, 0.012},
        {"AAPL  260116C00200000", "US", "OPT", "苹果 260116 200.0 认购", "AAPL 260116 200.0 CALL", 8.5, 0.01, 1, 100,
         false, 0.06, "AAPL", 200, "CALL", "20260116"},
        {"AAPL  260116P00180000", "US", "OPT", "苹果 260116 180.0 认沽", "AAPL 260116 180.0 PUT", 4.2, 0.01, 1, 100,
         false, 0.06, "AAPL", 180, "PUT", "20260116"},
        {"00700", "HK", "STK", "腾讯控股", "Tencent Holdings Ltd.", 380, 0.2, 100},
        {"09988", "HK", "STK", "阿里巴巴-W", "Alibaba Group Holding Ltd. - W", 78, 0.05, 100},
        {"00005", "HK", "STK", "汇丰控股", "HSBC Holdings plc", 65, 0.05, 400},
        {"02800", "HK", "STK", "盈富基金", "Tracker Fund of Hong Kong", 18, 0.02, 500, 1, true, 0.012},
        {"13445", "HK", "WAR", "腾讯摩通六零购A", "TENCENT JPM C A", 0.25, 0.001, 10000, 1, false, 0.08, "00700", 400,
         "CALL", "20260630"},
        {"600519", "SH", "STK", "贵州茅台", "Kweichow Moutai Co., Ltd.", 1700, 0.01, 100},
        {"000001", "SZ", "STK", "平安银行", "Ping An Bank Co., Ltd.", 11, 0.01, 100},
        {"300750", "SZ", "STK", "宁德时代", "Contemporary Amperex Technology Co., Ltd.", 190, 0.01, 100},
        {"D05", "SI", "STK", "星展集团", "DBS Group Holdings Ltd", 35, 0.01, 100},
        {"Z74", "SI", "STK", "新加坡电信", "Singapore Telecommunications Ltd", 2.4, 0.01, 100},
        {"BHP", "AU", "STK", "必和必拓", "BHP Group Limited", 45, 0.01, 1},
        {"CBA", "AU", "STK", "澳洲联邦银行", "Commonwealth Bank of Australia", 115, 0.01, 1},
        {"ESmain", "FUT", "FUT", "标普500指数主连", "E-mini S&P 500 Main", 5100, 0.25, 1, 50, false, 0.01},
        {"CLmain", "FUT", "FUT", "WTI原油主连", "WTI Crude Oil Main", 78, 0.01, 1, 1000, false, 0.025},
        {"BTC", "VA", "CC", "比特币", "Bitcoin", 65000, 0.01, 1, 1, false, 0.03},
        {"ETH", "VA", "CC", "以太坊", "Ethereum", 3200, 0.01, 1, 1, false, 0.035},
    };
#pragma GCC diagnostic pop
}

const Security *Universe::find(const std::string &symbol) const {
    for (const Security &s : m_securities) {
        if (s.symbol == symbol) return &s;
    }
    return nullptr;
}

const Market &Universe::marketOf(const Security &security) const {
    return m_markets.at(security.market);
}

const Market *Universe::market(const std::string &code) const {
    const auto it = m_markets.find(code);
    return it == m_markets.end() ? nullptr : &it->second;
}

int Universe::localOffsetMinutes(const Market &market, std::int64_t utcMs) const {
    const std::int64_t standardDay = floorDiv(utcMs + market.utcOffsetMinutes * 60000LL, kDayMs);
    return offsetOnLocalDay(market, standardDay);
}

std::int64_t Universe::localDay(const Market &market, std::int64_t utcMs, int *minuteOfDay) const {
    const std::int64_t local = utcMs + localOffsetMinutes(market, utcMs) * 60000LL;
    const std::int64_t day = floorDiv(local, kDayMs);
    if (minuteOfDay) *minuteOfDay = static_cast<int>((local - day * kDayMs) / 60000);
    return day;
}

bool Universe::isTradingDay(const Market &market, std::int64_t day) const {
    if (market.weekends) return true;
    const int wd = weekday(day);
    return wd != 0 && wd != 6;
}

int Universe::sessionMinutes(const Market &market) const {
    int total = 0;
    for (const Session &s : market.sessions) total += s.endMinute - s.startMinute;
    return total;
}

std::int64_t Universe::minuteTimeUtc(const Market &market, std::int64_t day, int minuteIndex) const {
    int local = market.sessions.back().endMinute;
    int remaining = minuteIndex;
    for (const Session &s : market.sessions) {
        const int length = s.endMinute - s.startMinute;
        if (remaining < length) {
            local = s.startMinute + remaining;
            break;
        }
        remaining -= length;
    }
    return (day * 1440 + local - offsetOnLocalDay(market, day)) * 60000LL;
}

std::int64_t Universe::previousTradingDay(const Market &market, std::int64_t day) const {
    std::int64_t d = day - 1;
    while (!isTradingDay(market, d)) --d;
    return d;
}

std::int64_t Universe::currentTradingDay(const Security &security, std::int64_t nowMs, int *minutesDone) const {
    const Market &m = marketOf(security);
    int minute = 0;
    const std::int64_t day = localDay(m, nowMs, &minute);
    const int total = sessionMinutes(m);
    if (isTradingDay(m, day) && minute >= m.sessions.front().startMinute) {
        int done = 0;
        for (const Session &s : m.sessions) done += std::clamp(minute - s.startMinute, 0, s.endMinute - s.startMinute);
        *minutesDone = done;
        return day;
    }
    *minutesDone = total;
    return isTradingDay(m, day) ? previousTradingDay(m, day) : previousTradingDay(m, day + 1);
}

bool Universe::isOpen(const Security &security, std::int64_t nowMs) const {
    return marketStatus(security, nowMs) == "TRADING";
}

std::string Universe::marketStatus(const Security &security, std::int64_t nowMs) const {
    const Market &m = marketOf(security);
    int minute = 0;
    const std::int64_t day = localDay(m, nowMs, &minute);
    if (!isTradingDay(m, day)) return "CLOSED";
    if (minute < m.sessions.front().startMinute) return "NOT_YET_OPEN";
    for (const Session &s : m.sessions) {
        if (minute >= s.startMinute && minute < s.endMinute) return "TRADING";
    }
    if (minute >= m.sessions.back().endMinute) return "CLOSED";
    return "MIDDLE_CLOSE";
}

double Universe::dayClose(const Security &security, std::int64_t day) const {
    if (day < kFirstDay) return security.basePrice;
    const Market &m = marketOf(security);
    std::lock_guard lock(m_cacheMutex);
    std::vector<double> &closes = m_logCloses[security.symbol];
    const double anchor = std::log(security.basePrice);
    const std::uint64_t key = mix(m_seed, hashText(security.symbol));
    while (static_cast<std::int64_t>(closes.size()) <= day - kFirstDay) {
        const std::int64_t d = kFirstDay + static_cast<std::int64_t>(closes.size());
        const double previous = closes.empty() ? anchor : closes.back();
        double step = 0;
        if (isTradingDay(m, d)) {
            step = security.volatility * (unit(mix(key, static_cast<std::uint64_t>(d))) * 2 - 1) * std::sqrt(3.0);
            step -= 0.02 * (previous - anchor); // drift back towards the base price
        }
        closes.push_back(previous + step);
    }
    return std::exp(closes[static_cast<std::size_t>(day - kFirstDay)]);
}

double Universe::dayOpen(const Security &security, std::int64_t day) const {
    const double previous = dayClose(security, previousTradingDay(marketOf(security), day));
    const std::uint64_t h = mix(mix(m_seed, hashText(security.symbol) + 1), static_cast<std::uint64_t>(day));
    return previous * std::exp(security.volatility * 0.3 * (unit(h) * 2 - 1));
}

std::vector<double> Universe::minutePath(const Security &security, std::int64_t day) const {
    const int n = sessionMinutes(marketOf(security));
    const double open = std::log(dayOpen(security, day));
    const double close = std::log(dayClose(security, day));
    const std::uint64_t key = mix(mix(m_seed, hashText(security.symbol) + 2), static_cast<std::uint64_t>(day));
    std::vector<double> walk(n + 1, 0.0);
    for (int i = 1; i <= n; ++i) walk[i] = walk[i - 1] + (unit(mix(key, i)) * 2 - 1);
    const double sigma = security.volatility * 0.6 / std::sqrt(static_cast<double>(n));
    std::vector<double> path(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        path[i] = std::exp(open + (close - open) * t + sigma * (walk[i] - t * walk[n]));
    }
    return path;
}

std::int64_t Universe::dayVolume(const Security &security, std::int64_t day) const {
    const double base = 2e6 / std::max(1.0, std::sqrt(security.basePrice));
    const std::uint64_t h = mix(mix(m_seed, hashText(security.symbol) + 3), static_cast<std::uint64_t>(day));
    const std::int64_t lots = static_cast<std::int64_t>(base * (0.6 + unit(h)) / security.lotSize) + 1;
    return lots * security.lotSize;
}

std::vector<Bar> Universe::minuteBars(const Security &security, std::int64_t day, int minutesDone) const {
    const Market &m = marketOf(security);
    const std::vector<double> path = minutePath(security, day);
    const int n = static_cast<int>(path.size()) - 1;
    const std::int64_t volume = dayVolume(security, day);
    const std::uint64_t key = mix(mix(m_seed, hashText(security.symbol) + 4), static_cast<std::uint64_t>(day));
    std::vector<Bar> bars;
    bars.reserve(minutesDone);
    for (int i = 0; i < std::min(minutesDone, n); ++i) {
        const double o = roundToTick(security, path[i]);
        const double c = roundToTick(security, path[i + 1]);
        const double wiggle = security.volatility * 0.05 * unit(mix(key, i));
        const double h = roundToTick(security, std::max(o, c) * (1 + wiggle));
        const double l = roundToTick(security, std::min(o, c) * (1 - wiggle));
        std::int64_t v = static_cast<std::int64_t>(volume / n * (0.4 + 1.2 * unit(mix(key, i + 100000))));
        v = std::max<std::int64_t>(security.lotSize, v / security.lotSize * security.lotSize);
        bars.push_back({minuteTimeUtc(m, day, i), o, h, l, c, v, v * (o + c) / 2 * security.multiplier});
    }
    return bars;
}

Bar Universe::dayBar(const Security &security, std::int64_t day, int minutesDone) const {
    const std::vector<Bar> minutes = minuteBars(security, day, minutesDone);
    const Market &m = marketOf(security);
    const std::int64_t start = minuteTimeUtc(m, day, 0);
    if (minutes.empty()) {
        const double open = roundToTick(security, dayOpen(security, day));
        return {start, open, open, open, open, 0, 0};
    }
    Bar bar = minutes.front();
    for (std::size_t i = 1; i < minutes.size(); ++i) bar = merge(bar, minutes[i]);
    bar.time = start;
    return bar;
}

double Universe::roundToTick(const Security &security, double price) const {
    const double rounded = roundTo(price, security.tick);
    // Keep the digits of the tick only (no binary tails in the JSON).
    const int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(security.tick) - 1e-9)));
    const double scale = std::pow(10.0, decimals);
    return std::max(security.tick, std::round(rounded * scale) / scale);
}

double Universe::lastPrice(const Security &security, std::int64_t nowMs) const {
    return todayBar(security, nowMs).close;
}

double Universe::previousClose(const Security &security, std::int64_t nowMs) const {
    int done = 0;
    const std::int64_t day = currentTradingDay(security, nowMs, &done);
    return roundToTick(security, dayClose(security, previousTradingDay(marketOf(security), day)));
}

Bar Universe::todayBar(const Security &security, std::int64_t nowMs) const {
    int done = 0;
    const std::int64_t day = currentTradingDay(security, nowMs, &done);
    return dayBar(security, day, done);
}

std::optional<std::vector<Bar>> Universe::bars(const Security &security, const std::string &period,
                                               std::int64_t beginMs, std::int64_t endMs, int limit) const {
    const int minutes = periodMinutes(period);
    const bool calendar = period == "week" || period == "month" || period == "quarter" || period == "year";
    if (!minutes && period != "day" && !calendar) return std::nullopt;
    limit = limit <= 0 ? 300 : std::min(limit, 1000);
    const Market &m = marketOf(security);
    int done = 0;
    std::int64_t day = currentTradingDay(security, endMs, &done);
    std::vector<Bar> newestFirst;
    std::int64_t currentGroup = 0;
    bool haveGroup = false;
    Bar groupBar{};
    for (int scanned = 0; scanned < 2600 && static_cast<int>(newestFirst.size()) < limit; ++scanned) {
        if (minutes) {
            const std::vector<Bar> dayMinutes = minuteBars(security, day, done);
            std::vector<Bar> chunks;
            for (std::size_t i = 0; i < dayMinutes.size(); ++i) {
                if (i % minutes == 0)
                    chunks.push_back(dayMinutes[i]);
                else
                    chunks.back() = merge(chunks.back(), dayMinutes[i]);
            }
            for (auto it = chunks.rbegin(); it != chunks.rend() && static_cast<int>(newestFirst.size()) < limit; ++it) {
                if (it->time <= endMs) newestFirst.push_back(*it);
            }
        } else {
            const Bar bar = dayBar(security, day, done);
            if (!calendar) {
                if (bar.time <= endMs) newestFirst.push_back(bar);
            } else {
                const std::int64_t group = groupOf(period, day);
                if (haveGroup && group != currentGroup) {
                    newestFirst.push_back(groupBar);
                    haveGroup = false;
                }
                if (!haveGroup) {
                    groupBar = bar;
                    currentGroup = group;
                    haveGroup = true;
                } else {
                    // Scanning backwards: this day comes before the group's days so far.
                    groupBar = {bar.time,
                                bar.open,
                                std::max(bar.high, groupBar.high),
                                std::min(bar.low, groupBar.low),
                                groupBar.close,
                                bar.volume + groupBar.volume,
                                bar.amount + groupBar.amount};
                }
            }
        }
        if (!newestFirst.empty() && beginMs > 0 && newestFirst.back().time < beginMs) break;
        day = previousTradingDay(m, day);
        done = sessionMinutes(m);
        if (day < kFirstDay) break;
    }
    if (calendar && haveGroup && static_cast<int>(newestFirst.size()) < limit) newestFirst.push_back(groupBar);
    std::vector<Bar> result;
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) {
        if (beginMs <= 0 || it->time >= beginMs) result.push_back(*it);
    }
    return result;
}

std::vector<Bar> Universe::intraday(const Security &security, std::int64_t nowMs, int days) const {
    int done = 0;
    std::int64_t day = currentTradingDay(security, nowMs, &done);
    std::vector<std::vector<Bar>> perDay;
    for (int i = 0; i < std::max(1, std::min(days, 5)); ++i) {
        perDay.push_back(minuteBars(security, day, done));
        day = previousTradingDay(marketOf(security), day);
        done = sessionMinutes(marketOf(security));
    }
    std::vector<Bar> all;
    for (auto it = perDay.rbegin(); it != perDay.rend(); ++it) all.insert(all.end(), it->begin(), it->end());
    return all;
}

std::vector<Tick> Universe::ticks(const Security &security, std::int64_t nowMs) const {
    const std::vector<Bar> minutes = intraday(security, nowMs, 1);
    std::vector<Tick> ticks;
    std::int64_t index = 0;
    double previous = minutes.empty() ? 0 : minutes.front().open;
    for (const Bar &bar : minutes) {
        const std::uint64_t key = mix(m_seed, static_cast<std::uint64_t>(bar.time) ^ hashText(security.symbol));
        const int count = 1 + static_cast<int>(unit(key) * 3);
        for (int k = 0; k < count; ++k) {
            const double t = (k + 1.0) / count;
            const double price = roundToTick(security, bar.open + (bar.close - bar.open) * t);
            std::int64_t volume = bar.volume / count / security.lotSize * security.lotSize;
            volume = std::max<std::int64_t>(security.lotSize, volume);
            ticks.push_back({bar.time + static_cast<std::int64_t>(60000 * t) - 1, price, volume,
                             price >= previous ? "+" : "-", index++});
            previous = price;
        }
    }
    return ticks;
}

void Universe::orderBook(const Security &security, std::int64_t nowMs, std::vector<Level> &asks,
                         std::vector<Level> &bids) const {
    const double last = lastPrice(security, nowMs);
    const std::uint64_t key = mix(mix(m_seed, hashText(security.symbol) + 5), static_cast<std::uint64_t>(nowMs / 60000));
    asks.clear();
    bids.clear();
    for (int i = 0; i < 10; ++i) {
        const double ask = roundToTick(security, last + security.tick * (i + 1));
        const double bid = last - security.tick * (i + 1);
        const std::int64_t askLots = 1 + static_cast<std::int64_t>(unit(mix(key, 2 * i)) * 40);
        const std::int64_t bidLots = 1 + static_cast<std::int64_t>(unit(mix(key, 2 * i + 1)) * 40);
        asks.push_back({ask, askLots * security.lotSize * 10, 1 + static_cast<int>(askLots % 9)});
        if (bid > 0) bids.push_back({roundToTick(security, bid), bidLots * security.lotSize * 10, 1 + static_cast<int>(bidLots % 9)});
    }
}

json Universe::brief(const Security &security, std::int64_t nowMs) const {
    const Bar today = todayBar(security, nowMs);
    const double preClose = previousClose(security, nowMs);
    const double change = today.close - preClose;
    json item = {{"symbol", security.symbol},
                 {"market", security.market},
                 {"secType", security.secType},
                 {"nameCN", security.nameCN},
                 {"nameEN", security.nameEN},
                 {"currency", marketOf(security).currency},
                 {"latestPrice", today.close},
                 {"preClose", preClose},
                 {"open", today.open},
                 {"high", today.high},
                 {"low", today.low},
                 {"volume", today.volume},
                 {"amount", std::round(today.amount * 100) / 100},
                 {"change", roundToTick(security, std::abs(change)) * (change < 0 ? -1 : 1)},
                 {"changeRate", preClose > 0 ? std::round(change / preClose * 1e6) / 1e6 : 0},
                 {"latestTime", nowMs},
                 {"timestamp", nowMs},
                 {"marketStatus", marketStatus(security, nowMs)},
                 {"lotSize", security.lotSize},
                 {"minTick", security.tick},
                 {"multiplier", security.multiplier},
                 {"isEtf", security.etf}};
    if (!security.underlying.empty()) {
        item["underlyingSymbol"] = security.underlying;
        item["strike"] = security.strike;
        item["right"] = security.right;
        item["expiry"] = security.expiry;
    }
    return item;
}

json Universe::detail(const Security &security, std::int64_t nowMs) const {
    json item = brief(security, nowMs);
    const double shares = 1e9 * (1 + unit(mix(m_seed, hashText(security.symbol) + 6)) * 15);
    const double last = item["latestPrice"].get<double>();
    item["shares"] = std::round(shares);
    item["marketCap"] = std::round(shares * last);
    item["pe"] = std::round((10 + 40 * unit(mix(m_seed, hashText(security.symbol) + 7))) * 100) / 100;
    item["week52High"] = roundToTick(security, last * 1.25);
    item["week52Low"] = roundToTick(security, last * 0.72);
    item["turnoverRate"] = std::round(item["volume"].get<double>() / shares * 1e6) / 1e6;
    return item;
}

json Universe::fundamental(const Security &security) const {
    const std::uint64_t key = mix(m_seed, hashText(security.symbol) + 8);
    return {{"symbol", security.symbol},
            {"market", security.market},
            {"eps", std::round(unit(mix(key, 1)) * 1000) / 100},
            {"pb", std::round((1 + unit(mix(key, 2)) * 9) * 100) / 100},
            {"dividendYield", std::round(unit(mix(key, 3)) * 500) / 10000},
            {"roe", std::round(unit(mix(key, 4)) * 4000) / 10000},
            {"revenue", std::round(unit(mix(key, 5)) * 4e11)},
            {"netIncome", std::round(unit(mix(key, 6)) * 9e10)}};
}

json Universe::corporateActions(const Security &security) const {
    const std::uint64_t key = mix(m_seed, hashText(security.symbol) + 9);
    json items = json::array();
    for (int year = 2022; year <= 2025; ++year) {
        const unsigned month = 3 + static_cast<unsigned>(unit(mix(key, year)) * 8);
        const std::int64_t day = daysFromCivil(year, month, 15);
        items.push_back({{"symbol", security.symbol},
                         {"market", security.market},
                         {"actionType", "DIVIDEND"},
                         {"executeDate", day * kDayMs},
                         {"amount", std::round(unit(mix(key, year + 10)) * 300) / 100},
                         {"currency", marketOf(security).currency}});
    }
    if (security.symbol == "NVDA" || security.symbol == "00700") {
        items.push_back({{"symbol", security.symbol},
                         {"market", security.market},
                         {"actionType", "SPLIT"},
                         {"executeDate", daysFromCivil(2024, 6, 10) * kDayMs},
                         {"fromFactor", 1},
                         {"toFactor", 10}});
    }
    return items;
}

} // namespace sandbox::market
