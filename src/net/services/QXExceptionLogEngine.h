// The exception-log service ("exceptionLog"): the crash archive upload. Without the access
// token (the upload runs at start, before sign-in); the service checks an upload secret, a
// deployment setting ("exceptionLog.uploadSecret") that is never logged.
#pragma once

#include "net/http/QXBaseRequestEngine.h"

#include <memory>

class QXExceptionLogEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXExceptionLogEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXExceptionLogEngine>(); }

    QString className() const override { return QStringLiteral("QXExceptionLogEngine"); }
    QString businessName() const override { return QStringLiteral("exceptionLog"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override;

    // POST "/upload", a streamed multipart upload: "secret", "rename" = "false" and the archive
    // as the file part "files" (its file name, the extension as type), read when the request is
    // built. A path that names no readable file gives the parameter failure.
    static Ptr uploadExceptionLogFile(const QString &archivePath, Maker maker = &QXExceptionLogEngine::make);

    static inline const QString kSecretSetting = QStringLiteral("exceptionLog.uploadSecret");
};

namespace qx_services {
// Upload-file requests set their headers through the header inspector: this one adds the
// engine's header fields but keeps the multipart Content-Type the request was built with.
QXBaseRequestEngine::HeaderInspectorBlock keepMultipartContentType(std::optional<QXHTTPHeaderMap> header);
} // namespace qx_services
