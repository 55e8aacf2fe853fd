// The moment a market-data or trading request is answered for: now, or the milliseconds
// since 1970 in the query item "_sandbox_now" (tests pin the market hours that way).
#pragma once

#include "sandbox.h"

#include <cstdlib>

namespace sandbox::market {

inline std::int64_t requestNow(const httplib::Request &req) {
    if (req.has_param("_sandbox_now")) {
        const long long pinned = std::atoll(req.get_param_value("_sandbox_now").c_str());
        if (pinned > 0) return pinned;
    }
    return nowMs();
}

} // namespace sandbox::market
