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
#pragma once

#include "sandbox.h"

namespace sandbox::push {

// Connects to the broker on 127.0.0.1:`mqttPort` and starts answering; false with a reason.
bool start(Context &ctx, std::string &error);
void stop();

} // namespace sandbox::push
