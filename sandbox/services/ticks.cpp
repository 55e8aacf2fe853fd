// Trade ticks beyond the stock pages: the futures quote service's tick pages ("/fut/tick/<code>":
// ticks after "tid" or the latest "count", newest first, each merging one to three trades whose
// volumes "mergedVols" lists, prices in units of 10^-"priceOffset") and the option tick pages
// ("/option/trade_tick", "/hkoption/trade_tick": the underlying's tick times and indexes, priced
// at a twentieth of the underlying). Both follow the universe's ticks of the day, so pushed ticks
// (which continue their indexes) join them.
#include "services/ticks.h"

#include "market/request_time.h"
#include "market/universe.h"

#include <cmath>

namespace sandbox {
namespace ticks {

json minuteStats(const json &items) {
    json stats = json::array();
    for (const json &item : items) {
        const std::int64_t time = item.value("time", std::int64_t(0));
        const std::int64_t index = item.value("index", std::int64_t(0));
        const std::int64_t minute = time - time % 60000;
        if (!stats.empty() && stats.back()["timestamp"].get<std::int64_t>() == minute) {
            stats.back()["endIndex"] = index;
            continue;
        }
        stats.push_back({{"timestamp", minute}, {"beginIndex", index}, {"endIndex", index}});
    }
    return stats;
}

} // namespace ticks

namespace {

bool ticksIntParam(const httplib::Request &req, const char *name, long long &value) {
    if (!req.has_param(name)) return true;
    const std::string text = req.get_param_value(name);
    char *end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || !end || *end != '\0') return false;
    value = parsed;
    return true;
}

void ticksInvalid(httplib::Response &res, const std::string &description) {
    sendJson(res, {{"code", 40001}, {"message", "invalid_parameter"}, {"description", description}}, 400);
}

// The trades merged into a futures tick: one to three, fixed by its index.
std::vector<std::int64_t> ticksMergedVolumes(const market::Tick &tick) {
    const int parts = 1 + static_cast<int>(tick.index % 3);
    std::vector<std::int64_t> volumes;
    std::int64_t left = std::max<std::int64_t>(tick.volume, parts);
    for (int i = 0; i < parts; ++i) {
        const std::int64_t v = i == parts - 1 ? left : std::max<std::int64_t>(1, left / (parts - i) + i);
        volumes.push_back(v);
        left -= v;
    }
    return volumes;
}

void futuresTicks(const httplib::Request &req, httplib::Response &res) {
    const market::Security *s = market::Universe::shared().find(req.matches[1].str());
    if (!s || s->market != "FUT") return ticksInvalid(res, "unknown contract code");
    long long tid = -1, count = 50, direction = -1;
    if (!ticksIntParam(req, "tid", tid) || !ticksIntParam(req, "count", count) ||
        !ticksIntParam(req, "pageDirection", direction) || count <= 0 || (direction != 1 && direction != -1))
        return ticksInvalid(res, "tid, count and pageDirection (1 or -1) must be numbers");
    const std::int64_t now = market::requestNow(req);
    const std::vector<market::Tick> all = market::Universe::shared().ticks(*s, now);
    const long long total = static_cast<long long>(all.size());
    long long begin, end;
    if (direction == -1 && tid < 0) {
        end = total;
        begin = std::max(0LL, end - count);
    } else if (direction == -1) {
        begin = std::min(total, tid + 1);
        end = std::min(total, begin + count);
    } else {
        begin = std::clamp(tid, 0LL, total);
        end = std::min(total, begin + count);
    }
    json items = json::array();
    for (long long i = end - 1; i >= begin; --i) {
        const market::Tick &t = all[static_cast<std::size_t>(i)];
        const std::vector<std::int64_t> volumes = ticksMergedVolumes(t);
        std::string merged;
        for (std::size_t k = 0; k < volumes.size(); ++k)
            merged += (k ? "|" : "") + std::to_string(volumes[k]);
        items.push_back({{"id", t.index},
                         {"price", std::llround(t.price * 100)},
                         {"time", t.time},
                         {"mergedVols", merged},
                         {"mergeTimes", volumes.size()}});
    }
    sendJson(
        res,
        {{"data", {{"contractCode", s->symbol}, {"priceOffset", 2}, {"serverTime", now}, {"items", items}}}});
}

void optionTicks(const httplib::Request &req, httplib::Response &res) {
    const market::Security *s = market::Universe::shared().find(req.get_param_value("symbol"));
    if (!s || req.get_param_value("expiry").empty() || req.get_param_value("strike").empty() ||
        req.get_param_value("right").empty()) {
        sendJson(res, {{"ret", 40001},
                       {"serverTime", nowMs()},
                       {"error", "invalid_parameter"},
                       {"description", "symbol, expiry, strike and right name the option"}});
        return;
    }
    long long beginIndex = -1, endIndex = -1, limit = 50;
    if (!ticksIntParam(req, "beginIndex", beginIndex) || !ticksIntParam(req, "endIndex", endIndex) ||
        !ticksIntParam(req, "limit", limit))
        return ticksInvalid(res, "beginIndex, endIndex and limit must be numbers");
    const std::vector<market::Tick> all = market::Universe::shared().ticks(*s, market::requestNow(req));
    const long long total = static_cast<long long>(all.size());
    long long end = endIndex >= 0 ? std::min(endIndex, total) : total;
    const long long begin = beginIndex >= 0 ? beginIndex : std::max(0LL, end - std::max(1LL, limit));
    if (limit > 0) end = std::min(end, begin + limit);
    json items = json::array();
    for (long long i = std::max(0LL, begin); i < end; ++i) {
        const market::Tick &t = all[static_cast<std::size_t>(i)];
        items.push_back({{"time", t.time},
                         {"price", std::max(0.01, std::round(t.price * 5) / 100)},
                         {"volume", std::max<std::int64_t>(1, t.volume / 100)},
                         {"part", "OPRA"},
                         {"index", t.index}});
    }
    sendJson(res, {{"ret", 0},
                   {"serverTime", nowMs()},
                   {"beginIndex", std::max(0LL, begin)},
                   {"endIndex", end},
                   {"items", items}});
}

void installTicks(Context &ctx) {
    handleEverywhere(ctx, "GET", "/fut/tick/([^/]+)", futuresTicks);
    ctx.server.Get("/hqlist/option/trade_tick", optionTicks);
    ctx.server.Get("/hqlist/hkoption/trade_tick", optionTicks);
}

const RegisterRoutes registeredTicks("ticks", installTicks);

} // namespace
} // namespace sandbox
