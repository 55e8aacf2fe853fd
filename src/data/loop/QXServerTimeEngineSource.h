// The server time over HTTP: GET "/time" of the futures quote service, with the authorisation
// headers of that service. The answer comes in the service's envelope, {"data": {"time": ms}},
// which the futures inspector unwraps: the futures quote engine's system-time request.
#pragma once

#include "data/loop/QXTimeManager.h"
#include "net/http/QXBaseRequestEngine.h"
#include "platform/value.h"

class QXServerTimeEngineSource : public QXServerTimeSource {
public:
    // The completion runs on the main thread; nothing when the request failed or the answer has
    // no usable "time".
    void fetchSystemTime(std::function<void(std::optional<quint64> serverMs)> completion) override;
    // The unexecuted request: its success value is the payload's "time" (milliseconds) or null.
    static std::shared_ptr<QXBaseRequestEngine> systemTimeEngine();
    // "time" of the payload (the envelope's "data") as a non-negative whole number of
    // milliseconds (numbers or number texts).
    static std::optional<quint64> timeFromAnswer(const qx::Value &payload);
};
