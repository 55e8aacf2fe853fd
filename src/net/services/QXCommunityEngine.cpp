#include "net/services/QXCommunityEngine.h"

#include "core/utilities/QXI18nIDKey.h"
#include "core/utilities/QXLanguageUtil.h"
#include "net/http/QXAPIManager.h"
#include "net/http/QXBusinessName.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXCustomerServiceProviders.h"
#include "net/services/QXServiceEngineKit.h"

namespace {

QString communityGatewayName() {
    return QXBusinessNameRawValue(QXBusinessName::community);
}

// The "data" of an answer map; null for any other answer.
void communityDataAnswer(const QXCommunityEngine::Ptr &engine) {
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) {
        return qx_services::isMap(answer) ? qx_services::at(answer, {"data"}) : qx::Value();
    });
}

// Whether the regional switch of `key` hides its area: its Boolean (or 0/1) value; false
// without switches or for a value of another kind.
bool communityI18nHidden(const QString &key) {
    const std::optional<QVariantMap> items = QXI18nItemsHook()();
    if (!items) return false;
    const QVariant value = items->value(key);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong() != 0;
    default:
        return false;
    }
}

// An integer of a number or numeric text; nothing otherwise.
std::optional<qint64> communityInteger(const qx::Value &value) {
    bool ok = false;
    qint64 number = 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        number = value.toLongLong(&ok);
        break;
    case QMetaType::QString:
        number = value.toString().trimmed().toLongLong(&ok);
        break;
    default:
        number = value.toString().toLongLong(&ok); // decimals print their digits
        break;
    }
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

} // namespace

// ---- QXCommunityEngine ------------------------------------------------------------------------

QString QXCommunityEngine::businessName() const {
    return communityGatewayName();
}

QString QXCommunityEngine::baseURLString() const {
    return QXAPIManager::shared().frontendCommunityBase();
}

std::optional<QXHTTPHeaderMap> QXCommunityEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

const QXInspectorProxy *QXCommunityEngine::defaultInspectorProxy() const {
    return &QXCommunityEngineInspectorProxy::shared();
}

QXCommunityEngine::Ptr QXCommunityEngine::getUserInfo(Maker maker) {
    auto engine =
        qx_services::endpoint<QXCommunityEngine>(maker, QXRequestHTTPMethodGET, QStringLiteral("/v6/user"));
    communityDataAnswer(engine);
    return engine;
}

QXCommunityEngine::Ptr QXCommunityEngine::updateUserInfoWithParams(const qx::ValueMap &params, Maker maker) {
    if (params.isEmpty()) return qx_services::invalid<QXCommunityEngine>(maker, "updateUserInfoWithParams:");
    auto engine =
        qx_services::endpoint<QXCommunityEngine>(maker, QXRequestHTTPMethodPUT, QStringLiteral("/v6/user"));
    engine->appendQuery(params);
    communityDataAnswer(engine);
    return engine;
}

QXCommunityEngine::Ptr QXCommunityEngine::fetchStockAlertUserMessagesWithPage(quint64 pageCount,
                                                                              Maker maker) {
    auto engine = qx_services::endpoint<QXCommunityEngine>(maker, QXRequestHTTPMethodGET,
                                                           QStringLiteral("/v11/user/messages"));
    qx::ValueMap params{{QStringLiteral("columnId"), 15},
                        {QStringLiteral("pageCount"), pageCount},
                        {QStringLiteral("pageSize"), 20}};
    qx_services::put(params, QStringLiteral("lang"), QXLanguageUtil::currentLanguageAbbreviationForWeb());
    engine->appendParams(params);
    communityDataAnswer(engine);
    return engine;
}

// ---- QXCommunityServiceService ----------------------------------------------------------------

QString QXCommunityServiceService::businessName() const {
    return communityGatewayName();
}

QString QXCommunityServiceService::baseURLString() const {
    return QXAPIManager::shared().communityServiceBase();
}

std::optional<QXHTTPHeaderMap> QXCommunityServiceService::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

const QXInspectorProxy *QXCommunityServiceService::defaultInspectorProxy() const {
    return &QXCommunityEngineInspectorProxy::shared();
}

QList<qint64> QXCommunityServiceService::countedTabIds(bool institutionLogin, bool ipoTabHidden) {
    QList<qint64> ids =
        institutionLogin ? QList<qint64>{11, 12, 19, 21} : QList<qint64>{10, 11, 12, 13, 19, 21};
    if (!ipoTabHidden) ids.append(37);
    return ids;
}

qint64 QXCommunityServiceService::unreadCountOfAnswer(const qx::Value &answer, bool institutionLogin,
                                                      bool ipoTabHidden) {
    const qx::Value tabs =
        qx_services::at(qx_services::mapOrNull(qx_services::at(answer, {"data"})), {"tabList"});
    if (!qx_services::isList(tabs)) return 0;
    const QList<qint64> counted = countedTabIds(institutionLogin, ipoTabHidden);
    qint64 sum = 0;
    for (const qx::Value &tab : tabs.toList()) {
        const std::optional<qint64> id = communityInteger(qx_services::at(tab, {"tabId"}));
        if (!id || !counted.contains(*id)) continue;
        sum += communityInteger(qx_services::at(tab, {"unreadSize"})).value_or(0);
    }
    return sum;
}

QXCommunityServiceService::Ptr QXCommunityServiceService::fetchUserMessageUnmark(Maker maker) {
    auto engine = qx_services::endpoint<QXCommunityServiceService>(
        maker, QXRequestHTTPMethodPOST, QStringLiteral("/v7/message/unread/count"));
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) {
        const bool institution = QXCustomerServiceProviders::isInstitutionLogin()();
        const bool hidden =
            communityI18nHidden(institution ? QXI18nIDKey::ipoFullyTab() : QXI18nIDKey::ipoTab());
        return qx::Value(unreadCountOfAnswer(answer, institution, hidden));
    });
    return engine;
}

// ---- QXCommunityPushEngine --------------------------------------------------------------------

QString QXCommunityPushEngine::businessName() const {
    return communityGatewayName();
}

QString QXCommunityPushEngine::baseURLString() const {
    return QXAPIManager::shared().communityPushBase();
}

std::optional<QXHTTPHeaderMap> QXCommunityPushEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

QXCommunityPushEngine::Ptr QXCommunityPushEngine::reportUserWithType(const qx::Value &onlineType,
                                                                     Maker maker) {
    if (!onlineType.isValid() || onlineType.isNull())
        return qx_services::invalid<QXCommunityPushEngine>(maker, "reportUserWithType:");
    auto engine = qx_services::endpoint<QXCommunityPushEngine>(maker, QXRequestHTTPMethodPOST,
                                                               QStringLiteral("/v4/app/push/online/notify"));
    engine->appendParams({{QStringLiteral("onlineType"), onlineType}});
    return engine;
}

QXCommunityPushEngine::Ptr QXCommunityPushEngine::reportExposedNoticeWithParams(const qx::ValueMap &params,
                                                                                Maker maker) {
    if (!params.contains(QStringLiteral("linkType")) || !params.contains(QStringLiteral("pushId")))
        return qx_services::invalid<QXCommunityPushEngine>(maker, "reportExposedNoticeWithParams:");
    auto engine = qx_services::endpoint<QXCommunityPushEngine>(
        maker, QXRequestHTTPMethodPOST, QStringLiteral("/v4/app/push/exposure/notify"));
    engine->appendParams(params);
    return engine;
}
