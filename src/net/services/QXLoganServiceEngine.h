// The log upload service ("logan"): one converted log file per request, with the access token.
#pragma once

#include "net/http/QXBaseRequestEngine.h"

#include <memory>

class QXLoganServiceEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXLoganServiceEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXLoganServiceEngine>(); }

    QString className() const override { return QStringLiteral("QXLoganServiceEngine"); }
    QString businessName() const override { return QStringLiteral("logan"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override;

    // POST "/logan/upload.json", a streamed multipart upload: the public parameters, "appId",
    // "appVersion", "buildVersion", "fileDate", "uuid" (each left out when empty) and the
    // converted file as the part "file" ("binary/octet-stream"), read now. A path that names no
    // readable file gives the parameter failure.
    static Ptr uploadLoganFile(const QString &path, const QString &fileDate,
                               Maker maker = &QXLoganServiceEngine::make);
};
