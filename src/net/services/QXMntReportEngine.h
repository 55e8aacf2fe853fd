// The monitoring report service ("mntReport"): one request that delivers a batch of client
// monitoring data, the caller's gzip-compressed text, as the whole body of POST "/report".
#pragma once

#include "net/http/QXBaseRequestEngine.h"

#include <QByteArray>

#include <memory>

class QXMntReportEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXMntReportEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXMntReportEngine>(); }

    QString className() const override { return QStringLiteral("QXMntReportEngine"); }
    QString businessName() const override { return QStringLiteral("mntReport"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override {
        return &QXMntReportInspectorProxy::shared();
    }

    // POST "/report" with the query "format" 1, "compress" 1, "encrypt" 0, "signMethod" 0,
    // "timestamp" (server milliseconds), "nonce" (a new UUID), "sign" "" and "permVersion" (the
    // user's, or ""), sent as an upload whose headers are the authorisation set plus
    // "Content-Type: application/octet-stream" and whose body is exactly `body`. Built, not run.
    static Ptr uploadStatistics(const QByteArray &body, Maker maker = &QXMntReportEngine::make);
};
