// The analytics server ("sensors"): batches of analytics records, POST "/events" with the
// JSON body {"items": [record, ...]}. The server answers {"accepted": n}; the request carries
// the plain header (no access token) and the answer is handed on as it came.
#pragma once

#include "net/http/QXBaseRequestEngine.h"

#include <memory>

class QXSensorsEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXSensorsEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXSensorsEngine>(); }

    QString className() const override { return QStringLiteral("QXSensorsEngine"); }
    QString businessName() const override { return QStringLiteral("sensors"); }
    // The analytics server address of the host selection, unless the engine was given a host.
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override { return &QXRawInspectorProxy::shared(); }

    // POST "/events" {"items": items}; an empty list yields the parameter failure.
    static Ptr trackBatch(const qx::ValueList &items, Maker maker = &QXSensorsEngine::make);
    // True for the answer of a batch the server took: an object with a numeric "accepted".
    static bool isAcceptedAnswer(const qx::Value &result, const std::optional<qx::Error> &error);
};
