// The request engine of the institution's account management ("account-management"): the
// account groups, page by page or all at once. Judged by the default inspector.
#pragma once

#include "net/http/QXBaseRequestEngine.h"
#include "platform/signal.h"

#include <memory>

class QXAccountManagementEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXAccountManagementEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXAccountManagementEngine>(); }

    QString className() const override { return QStringLiteral("QXAccountManagementEngine"); }
    QString businessName() const override { return QStringLiteral("account-management"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;

    // One page (from 1) of groups: {"pageCount", "items", ...}; nothing for another answer.
    static Ptr fetchGroupWithPageNum(qint64 pageNum, qint64 pageSize,
                                     Maker maker = &QXAccountManagementEngine::make);
    // Every page, 100 groups per page, sent as one list.
    static qx::Signal<qx::Value> fetchGroupsSignal(Maker maker = &QXAccountManagementEngine::make);
};
