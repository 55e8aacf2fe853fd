// The sandbox's side of the push broker: a gateway responder that answers the request topics
// ("gateway/quote-realtime", "gateway/quote-history", "status") on the requester's response
// prefix with the same correlation data, and the publisher of pushes. Both talk MQTT 5 to the
// broker's plain listener through one client.
//
// Control (JSON bodies):
//   POST /_sandbox/push/gateway  {"mode": "normal"|"late"|"twice"|"never", "delayMs": 1500,
//                                 "enable": true, "nextRequestInterval": 30}
//        answers the resulting state and the number of requests seen so far
//   GET  /_sandbox/push/gateway  the same state
//   POST /_sandbox/push/quotes   {"ratePerSecond": 5}: pushes per second for each subscribed
//                                quote topic (0 stops them); answers the rate and the topics
//   GET  /_sandbox/push/quotes   the same
//   POST /_sandbox/push/burst    {"topics": [...], "count": n}: n quote pushes round-robin over the
//                                topics as fast as possible, each stamped with its send time
//                                in microseconds (benchmarks)
//
// Account pushes: every change the matching engine makes goes out as JSON on
// "orderstatus/<account>", "position/<account>" or "asset", and an asset change also as the
// account's protobuf snapshot on each subscribed portfolio topic naming that account.
//
// Quote pushes: for every quote topic some client has subscribed (the broker logs each
// SUBSCRIBE and UNSUBSCRIBE), protobuf messages of the topic's kind (quote, tick, depth,
// simple quote, grey-market quote with its order book, futures depth) with a deterministic
// random walk of the price, at the configured rate.
#pragma once

#include "sandbox.h"

namespace sandbox::push {

// Connects to the broker on 127.0.0.1:`mqttPort`, starts answering and follows the quote
// subscriptions in the broker's log at `brokerLog`; false with a reason.
bool start(Context &ctx, const std::string &brokerLog, std::string &error);
void stop();

} // namespace sandbox::push
