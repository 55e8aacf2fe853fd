// The request engine of the institution guardian service ("guardian"): the guardian's user
// information and permissions, judged by the default inspector.
#pragma once

#include "net/http/QXBaseRequestEngine.h"

#include <memory>

class QXInstitutionGuardianEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXInstitutionGuardianEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXInstitutionGuardianEngine>(); }

    QString className() const override { return QStringLiteral("QXInstitutionGuardianEngine"); }
    QString businessName() const override { return QStringLiteral("guardian"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;

    // GET "/api/v1/user/info": the guardian's user (a dictionary; nothing for another answer).
    static Ptr fetchInstitutionGuardianInfo(Maker maker = &QXInstitutionGuardianEngine::make);
    // GET "/api/v2/user/permission", as answered.
    static Ptr fetchInstPermissionInfo(Maker maker = &QXInstitutionGuardianEngine::make);
};
