// The request engine of the portal service ("portal"): availability of the omnibus-account
// upgrade, authentication tickets for web services, and the net-promoter-score survey of the
// desktop client. Answers arrive as they stand (the portal inspector takes "is_succ" or
// "status" "ok" as success). Every builder returns a new, unexecuted engine made by `maker`,
// or the parameter-failure engine (-999, nothing sent) for unusable arguments.
#pragma once

#include "net/http/QXBaseRequestEngine.h"

#include <memory>

class QXStockWebEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXStockWebEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXStockWebEngine>(); }

    QString className() const override { return QStringLiteral("QXStockWebEngine"); }
    QString businessName() const override { return QStringLiteral("portal"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override;

    // The client type every survey request carries under "type".
    static QString clientType() { return QStringLiteral("PC"); }

    // GET "/api/v1/omnibus/upgrade/available".
    static Ptr fetchOmnibusUpgradeAvailable(Maker maker = &QXStockWebEngine::make);
    // GET "/xapi/auth/ticket" {"service"}.
    static Ptr fetchAuthTicketWithService(const QString &service, Maker maker = &QXStockWebEngine::make);
    // GET "/xapi/nps-v2/tags" and "/xapi/nps-v2/check" {"type": "PC"}.
    static Ptr fetchNPSTagsPath(Maker maker = &QXStockWebEngine::make);
    static Ptr checkNPSRateStatus(Maker maker = &QXStockWebEngine::make);
    // POST "/xapi/nps-v2/submit": the survey answers with "type" set to "PC".
    static Ptr sendNPSRateWithContent(const qx::ValueMap &content, Maker maker = &QXStockWebEngine::make);
    // POST "/xapi/nps-v2/close" {"type": "PC"}.
    static Ptr closeNPSRateWindowRequest(Maker maker = &QXStockWebEngine::make);
};
