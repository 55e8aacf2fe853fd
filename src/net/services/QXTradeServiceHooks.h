// The trading models reach the trade services of each account kind here:
//   QXTradingHooks::fetchPlaceOrderID → QXStockTradeEngine::fetchPlaceOrderIDWithSymbol (the
//     answer's "orderId");
//   QXTradingHooks::fetchOrderDetail → by account type: the broker-linked engine's order detail
//     (the answer as it stands), the paper-trading engine's or else the omnibus engine's
//     (the order dictionary).
// Called by installNetHooks(); idempotent.
#pragma once

void installTradeServiceHooks();
