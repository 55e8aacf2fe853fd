// The push manager every integration suite of one test process shares.
#pragma once

#include "net/push/MQTTManager.h"

#include <memory>

namespace qx::test {

// The program has one push manager for its life, and its MQTT client ids are made once per
// process: a second manager in the same process would connect under the same ids and the broker
// would drop one connection for the other, over and over. Suites therefore share this one.
inline std::shared_ptr<MQTTManager> sharedPushManager() {
    static const std::shared_ptr<MQTTManager> shared = MQTTManager::create({});
    return shared;
}

} // namespace qx::test
