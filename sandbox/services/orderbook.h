// Order books of the quote service beyond the plain ten-level book: each market's depth and
// shape, Singapore's merged prices and odd lots.
#pragma once

#include "market/universe.h"
#include "sandbox.h"

namespace sandbox::orderbook {

// The fields a market's order-book answer adds for the security at `nowMs`: "ask" and "bid" and
// the same lists under "askBidDepth", each level {"price", "volume", "count"}, as deep as the
// market's book (Singapore 20 levels, Australia 50, others 10; the market is the path's prefix).
// Singapore takes "isMergePrice" (levels two ticks apart, "type" "merge") and "type" "ODD_LOT"
// (quantities below one board lot). Fills `error` and answers nothing for a bad parameter.
json marketBookFields(const market::Security &security, const httplib::Request &req, std::int64_t nowMs,
                      std::string &error);

} // namespace sandbox::orderbook
