#include "data/loop/QXServerTimeEngineSource.h"

#include "net/services/QXFutQuotesEngine.h"

std::optional<quint64> QXServerTimeEngineSource::timeFromAnswer(const qx::Value &payload) {
    return QXFutQuotesEngine::timeFromAnswer(payload);
}

std::shared_ptr<QXBaseRequestEngine> QXServerTimeEngineSource::systemTimeEngine() {
    return QXFutQuotesEngine::fetchSystemTime();
}

void QXServerTimeEngineSource::fetchSystemTime(std::function<void(std::optional<quint64>)> completion) {
    if (!completion) return;
    systemTimeEngine()->execute([completion](const qx::Value &result, const std::optional<qx::Error> &error) {
        if (error || qx::isNullValue(result)) return completion(std::nullopt);
        completion(result.toULongLong());
    });
}
