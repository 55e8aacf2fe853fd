#include "data/loop/QXServerTimeEngineSource.h"

#include "net/http/QXAPIManager.h"
#include "net/http/QXBaseRequestEngine.h"
#include "net/http/QXBusinessName.h"
#include "net/http/QXInspectorProxy.h"

namespace {

class ServerTimeEngine : public QXBaseRequestEngine {
public:
    QString className() const override { return QStringLiteral("QXServerTimeEngine"); }
    QString businessName() const override { return QXBusinessNameRawValue(QXBusinessName::futQuote); }
    QString baseURLString() const override { return QXAPIManager::shared().futQuotesBase(); }
    // The answer is the document itself, without an envelope.
    const QXInspectorProxy *defaultInspectorProxy() const override { return &QXRawInspectorProxy::shared(); }
};

} // namespace

std::optional<quint64> QXServerTimeEngineSource::timeFromAnswer(const qx::Value &answer) {
    if (answer.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariant time = answer.toMap().value(QStringLiteral("time"));
    bool ok = false;
    const double ms = time.typeId() == QMetaType::QString ? time.toString().toDouble(&ok) : time.toDouble(&ok);
    if (!ok || !(ms >= 0)) return std::nullopt;
    return quint64(ms);
}

void QXServerTimeEngineSource::fetchSystemTime(std::function<void(std::optional<quint64>)> completion) {
    if (!completion) return;
    QXBaseRequestEngine::GET<ServerTimeEngine>(QStringLiteral("/time"))
        ->execute([completion](const qx::Value &result, const std::optional<qx::Error> &error) {
            completion(error ? std::nullopt : timeFromAnswer(result));
        });
}
