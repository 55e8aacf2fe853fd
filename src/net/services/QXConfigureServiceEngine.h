// The request engine of the configuration service ("config_analytics"): the regional
// configuration and the remote log-collection check. Its inspector hands over the answer and
// the error as they came.
#pragma once

#include "net/http/QXBaseRequestEngine.h"

#include <memory>

class QXConfigureServiceEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXConfigureServiceEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXConfigureServiceEngine>(); }

    QString className() const override { return QStringLiteral("QXConfigureServiceEngine"); }
    QString businessName() const override { return QStringLiteral("config_analytics"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override;

    // GET "/config/i18n".
    static Ptr getConfigI18nInfo(Maker maker = &QXConfigureServiceEngine::make);
    // GET "/app/log/check" and "/app/log/handle" with query {"uuid"} (empty text without a user).
    static Ptr fetchLogCheckInfo(Maker maker = &QXConfigureServiceEngine::make);
    static Ptr updateLogHandleResult(Maker maker = &QXConfigureServiceEngine::make);
};
