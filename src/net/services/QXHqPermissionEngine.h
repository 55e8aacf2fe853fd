// The request engine of the user's quote permissions ("hq-perm"), judged by the default
// inspector; answers as they stand.
#pragma once

#include "core/utilities/QXMarketType.h"
#include "net/http/QXBaseRequestEngine.h"

#include <QStringList>

#include <memory>

class QXHqPermissionEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXHqPermissionEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXHqPermissionEngine>(); }

    QString className() const override { return QStringLiteral("QXHqPermissionEngine"); }
    QString businessName() const override { return QStringLiteral("hq-perm"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;

    // GET "/api/v1/permission" and "/api/v1/permission/remain".
    static Ptr fetchUserHqPermission(Maker maker = &QXHqPermissionEngine::make);
    static Ptr fetchUserHqPermissionRemain(Maker maker = &QXHqPermissionEngine::make);
};
