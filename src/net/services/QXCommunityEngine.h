// The request engines of the community services:
//   QXCommunityEngine          the community list service: the user's community profile and
//                              the stock-alert messages (answers: the "data" of the answer map);
//   QXCommunityServiceService  the gateway's message service: the unread count of the main
//                              window's badge;
//   QXCommunityPushEngine      the gateway's push reports: online state and notice exposure
//                              (default inspector, answers as they stand).
// The list service's base address is the community gateway's host entry, so all three report
// host failures under "community-gateway" and move to its next host together.
//
// Every builder returns a new, unexecuted engine made by `maker`, or the parameter-failure
// engine (-999, nothing sent) for unusable arguments.
#pragma once

#include "net/http/QXBaseRequestEngine.h"

#include <QList>

#include <memory>

class QXCommunityEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXCommunityEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXCommunityEngine>(); }

    QString className() const override { return QStringLiteral("QXCommunityEngine"); }
    QString businessName() const override;
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override;

    // GET / PUT "/v6/user" (the update's map goes in the query and must not be empty).
    static Ptr getUserInfo(Maker maker = &QXCommunityEngine::make);
    static Ptr updateUserInfoWithParams(const qx::ValueMap &params, Maker maker = &QXCommunityEngine::make);
    // GET "/v11/user/messages" {"columnId": 15, "lang", "pageCount", "pageSize": 20}.
    static Ptr fetchStockAlertUserMessagesWithPage(quint64 pageCount, Maker maker = &QXCommunityEngine::make);
};

class QXCommunityServiceService : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXCommunityServiceService>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXCommunityServiceService>(); }

    QString className() const override { return QStringLiteral("QXCommunityServiceService"); }
    QString businessName() const override;
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override;

    // POST "/v7/message/unread/count": the unread count of the counted tabs, an integer.
    static Ptr fetchUserMessageUnmark(Maker maker = &QXCommunityServiceService::make);

    // The counted tab ids for the kind of login and whether the IPO tab is hidden.
    static QList<qint64> countedTabIds(bool institutionLogin, bool ipoTabHidden);
    // The sum of "unreadSize" over the answer's "data" "tabList" entries of the counted tabs.
    static qint64 unreadCountOfAnswer(const qx::Value &answer, bool institutionLogin, bool ipoTabHidden);
};

class QXCommunityPushEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXCommunityPushEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXCommunityPushEngine>(); }

    QString className() const override { return QStringLiteral("QXCommunityPushEngine"); }
    QString businessName() const override;
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;

    // POST "/v4/app/push/online/notify" {"onlineType"}.
    static Ptr reportUserWithType(const qx::Value &onlineType, Maker maker = &QXCommunityPushEngine::make);
    // POST "/v4/app/push/exposure/notify" with the map as it is; it must hold "linkType" and
    // "pushId".
    static Ptr reportExposedNoticeWithParams(const qx::ValueMap &params,
                                             Maker maker = &QXCommunityPushEngine::make);
};
