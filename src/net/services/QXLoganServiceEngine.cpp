#include "net/services/QXLoganServiceEngine.h"

#include "core/persistence/QXMultTarget.h"
#include "core/utilities/QXXApp.h"
#include "net/http/QXAPIManager.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXMultipartFormData.h"
#include "net/http/QXRequestHeader.h"
#include "net/http/QXRequestParam.h"
#include "net/services/QXExceptionLogEngine.h"
#include "net/services/QXServiceEngineKit.h"

#include <QFile>
#include <QFileInfo>

QString QXLoganServiceEngine::baseURLString() const {
    return QXAPIManager::shared().loganBase();
}

std::optional<QXHTTPHeaderMap> QXLoganServiceEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

const QXInspectorProxy *QXLoganServiceEngine::defaultInspectorProxy() const {
    return &QXLoganServiceInspectorProxy::shared();
}

QXLoganServiceEngine::Ptr QXLoganServiceEngine::uploadLoganFile(const QString &path, const QString &fileDate,
                                                                Maker maker) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return qx_services::invalid<QXLoganServiceEngine>(maker, "uploadLoganFile:fileDate:");
    const QByteArray content = file.readAll();
    auto engine = qx_services::endpoint<QXLoganServiceEngine>(maker, QXRequestHTTPMethodPOST,
                                                              QStringLiteral("/logan/upload.json"));
    engine->setDataType(QXRequestDataType::uploadFile);
    qx::ValueMap params = QXRequestParam::defaultParams();
    const auto put = [&params](const char *key, const QString &value) {
        if (!value.isEmpty()) params.insert(QString::fromLatin1(key), value);
    };
    const auto user = QXHTTPProviders::userInfo();
    put("appId", QXMultTarget::requestAPPName());
    put("appVersion", QXXApp::appVersion());
    put("buildVersion", QXXApp::appBuildVersion());
    put("fileDate", fileDate);
    put("uuid", user ? user->uuid() : QString());
    engine->setParams(params);
    engine->setConstructingBodyBlock(
        [content, fileName = QFileInfo(path).fileName()](QXMultipartFormData &form) {
            form.appendPartWithFileData(content, QStringLiteral("file"), fileName,
                                        QStringLiteral("binary/octet-stream"));
        });
    engine->setHeaderInspectorBlock(qx_services::keepMultipartContentType(engine->header()));
    return engine;
}
