// The request engine of the message stream service ("bi-stream"): the pop-up materials shown
// after sign-in, the materials the user declined to see again, and the release pack of this
// client. Signed with the user's authorisation header; judged by the default inspector (the
// answer's "data").
#pragma once

#include "net/http/QXBaseRequestEngine.h"

#include <QStringList>

#include <memory>

class QXMessageServiceEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXMessageServiceEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXMessageServiceEngine>(); }

    QString className() const override { return QStringLiteral("QXMessageServiceEngine"); }
    QString businessName() const override { return QStringLiteral("bi-stream"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;

    // POST "/stream/public/v2/popup" {"uuid", "groupTypeList"}; a non-empty list of group types.
    static Ptr fetchStreamPublicPopupWithGorupTypeList(const QStringList &groupTypes,
                                                       Maker maker = &QXMessageServiceEngine::make);
    // POST "/stream/public/popup/forbidden" {"uuid", "materialIdList"}; non-empty ids.
    static Ptr setupStreamPopupForbiddenOfMaterialIDList(const QStringList &materialIds,
                                                         Maker maker = &QXMessageServiceEngine::make);
    // GET "/stream/public/popup_pack" {"userType": "Individual" | "Institution"}.
    static Ptr fetchClientUpdatePack(bool institution, Maker maker = &QXMessageServiceEngine::make);
};
