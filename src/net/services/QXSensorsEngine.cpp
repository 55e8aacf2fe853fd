#include "net/services/QXSensorsEngine.h"

#include "net/http/QXAPIManager.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"

QString QXSensorsEngine::baseURLString() const {
    return QXAPIManager::shared().sensorsURLString();
}

std::optional<QXHTTPHeaderMap> QXSensorsEngine::defaultHeader() const {
    return QXRequestHeader::baseHeader();
}

QXSensorsEngine::Ptr QXSensorsEngine::trackBatch(const qx::ValueList &items, Maker maker) {
    if (items.isEmpty()) return qx_services::invalid<QXSensorsEngine>(maker, "trackBatch:");
    auto engine =
        qx_services::endpoint<QXSensorsEngine>(maker, QXRequestHTTPMethodPOST, QStringLiteral("/events"));
    engine->setParams(qx::ValueMap{{QStringLiteral("items"), items}});
    engine->setRequestSerializerType(QXSerializerType::json);
    return engine;
}

bool QXSensorsEngine::isAcceptedAnswer(const qx::Value &result, const std::optional<qx::Error> &error) {
    if (error || !qx_services::isMap(result)) return false;
    const qx::Value accepted = result.toMap().value(QStringLiteral("accepted"));
    return accepted.isValid() && !accepted.isNull() && accepted.canConvert<qint64>() &&
           accepted.typeId() != QMetaType::QString;
}
