#include "diagnostics/patch/QXPatchGCD.h"

#include "platform/dispatch.h"

#include <cmath>
#include <mutex>

QXPatchGCD &QXPatchGCD::shared() {
    static QXPatchGCD *instance = new QXPatchGCD();
    return *instance;
}

void QXPatchGCD::dispatchOnce(const TTBlock &block) {
    static std::once_flag token;
    if (!block) return;
    std::call_once(token, [&block] { block(); });
}

void QXPatchGCD::dispatchAsyncGlobalQueue(const TTBlock &block) {
    if (!block) return;
    qx::dispatch::postToMain([block] { block(); });
}

void QXPatchGCD::dispatchAsyncMainQueue(const TTBlock &block) {
    if (!block) return;
    qx::dispatch::postToMain([block] { block(); });
}

void QXPatchGCD::dispatchMainQueueAfter(double seconds, const TTBlock &block) {
    if (!block) return;
    const qint64 delayMs = std::isfinite(seconds) && seconds > 0 ? qint64(std::llround(seconds * 1000.0)) : 0;
    qx::dispatch::runOnMainAfter(delayMs, [block] { block(); });
}
