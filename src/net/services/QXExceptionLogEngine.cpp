#include "net/services/QXExceptionLogEngine.h"

#include "net/http/QXAPIManager.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXMultipartFormData.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"
#include "platform/settings.h"

#include <QFile>
#include <QFileInfo>

QString QXExceptionLogEngine::baseURLString() const {
    return QXAPIManager::shared().exceptionLogFileUploadBase();
}

std::optional<QXHTTPHeaderMap> QXExceptionLogEngine::defaultHeader() const {
    return QXRequestHeader::baseHeader();
}

const QXInspectorProxy *QXExceptionLogEngine::defaultInspectorProxy() const {
    return &QXExceptionLogEngineInspectorProxy::shared();
}

QXBaseRequestEngine::HeaderInspectorBlock
qx_services::keepMultipartContentType(std::optional<QXHTTPHeaderMap> header) {
    return [header = std::move(header)](const QXHTTPHeaderMap &fields) {
        QXHTTPHeaderMap merged = fields;
        if (!header) return merged;
        for (auto it = header->constBegin(); it != header->constEnd(); ++it) {
            if (it.key().compare(QStringLiteral("Content-Type"), Qt::CaseInsensitive) == 0) continue;
            merged.insert(it.key(), it.value());
        }
        return merged;
    };
}

QXExceptionLogEngine::Ptr QXExceptionLogEngine::uploadExceptionLogFile(const QString &archivePath,
                                                                       Maker maker) {
    QFile file(archivePath);
    if (archivePath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return qx_services::invalid<QXExceptionLogEngine>(maker, "uploadExceptionLogFile:");
    const QByteArray content = file.readAll();
    const QFileInfo info(archivePath);
    auto engine = qx_services::endpoint<QXExceptionLogEngine>(maker, QXRequestHTTPMethodPOST,
                                                              QStringLiteral("/upload"));
    engine->setDataType(QXRequestDataType::uploadFile);
    // The parameters carry the secret: no request description in the log.
    engine->setDebugLogDescriptionEnable(false);
    engine->setParams(qx::ValueMap{
        {QStringLiteral("secret"), qx::Settings::shared().string(kSecretSetting)},
        {QStringLiteral("rename"), QStringLiteral("false")},
    });
    engine->setConstructingBodyBlock(
        [content, fileName = info.fileName(), type = info.suffix()](QXMultipartFormData &form) {
            form.appendPartWithFileData(content, QStringLiteral("files"), fileName, type);
        });
    engine->setHeaderInspectorBlock(qx_services::keepMultipartContentType(engine->header()));
    return engine;
}
