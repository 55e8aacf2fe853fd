#include "data/loop/QXServerTimeEngineSource.h"

#include "net/http/QXAPIManager.h"
#include "net/http/QXBusinessName.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXRequestHeader.h"

namespace {

class ServerTimeEngine : public QXBaseRequestEngine {
public:
    QString className() const override { return QStringLiteral("QXServerTimeEngine"); }
    QString businessName() const override { return QXBusinessNameRawValue(QXBusinessName::futQuote); }
    QString baseURLString() const override { return QXAPIManager::shared().futQuotesBase(); }
    // The futures quote service: signed-in users' bearer token, the service's envelope.
    std::optional<QXHTTPHeaderMap> defaultHeader() const override { return QXRequestHeader::authorizationHeader(); }
    const QXInspectorProxy *defaultInspectorProxy() const override {
        return &QXFuturesEngineInspectorProxy::shared();
    }
};

} // namespace

std::optional<quint64> QXServerTimeEngineSource::timeFromAnswer(const qx::Value &payload) {
    if (payload.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariant time = payload.toMap().value(QStringLiteral("time"));
    bool ok = false;
    const double ms = time.typeId() == QMetaType::QString ? time.toString().toDouble(&ok) : time.toDouble(&ok);
    if (!ok || !(ms >= 0)) return std::nullopt;
    return quint64(ms);
}

std::shared_ptr<QXBaseRequestEngine> QXServerTimeEngineSource::systemTimeEngine() {
    auto engine = QXBaseRequestEngine::GET<ServerTimeEngine>(QStringLiteral("/time"));
    engine->setupDebugLogDescriptionEnable(false);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &payload) -> qx::Value {
        const std::optional<quint64> ms = timeFromAnswer(payload);
        return ms ? qx::Value(*ms) : qx::Value();
    });
    return engine;
}

void QXServerTimeEngineSource::fetchSystemTime(std::function<void(std::optional<quint64>)> completion) {
    if (!completion) return;
    systemTimeEngine()->execute([completion](const qx::Value &result, const std::optional<qx::Error> &error) {
        if (error || qx::isNullValue(result)) return completion(std::nullopt);
        completion(result.toULongLong());
    });
}
