#include "net/services/QXCustomerInfoEngine.h"

#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXTextUtil.h"
#include "net/http/QXAPIManager.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXCustomerServiceProviders.h"
#include "net/services/QXServiceEngineKit.h"
#include "platform/clock.h"

#include <QDateTime>

namespace {

using CustomerPtr = QXCustomerInfoEngine::Ptr;
using CustomerMaker = QXCustomerInfoEngine::Maker;

CustomerPtr customerEndpoint(CustomerMaker maker, QXRequestHTTPMethod method, const QString &path) {
    return qx_services::endpoint<QXCustomerInfoEngine>(maker, method, path);
}

CustomerPtr customerInvalid(CustomerMaker maker, const char *selector) {
    return qx_services::invalid<QXCustomerInfoEngine>(maker, selector);
}

bool customerPresent(const qx::Value &value) {
    if (!value.isValid() || value.isNull()) return false;
    return value.typeId() != QMetaType::QString || !value.toString().isEmpty();
}

bool customerPresent(const QString &text) {
    return !text.isEmpty();
}

qx::Value currentCustomerId() {
    const std::optional<qint64> id = QXCustomerServiceProviders::currentTradeAccount()().customerId;
    return id ? qx::Value(*id) : qx::Value();
}

CustomerPtr customerCountryCodes(CustomerMaker maker, const char *selector, const QString &base,
                                 const QString &field) {
    if (!customerPresent(field)) return customerInvalid(maker, selector);
    CustomerPtr engine = customerEndpoint(maker, QXRequestHTTPMethodGET, base + qx_services::segment(field));
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) {
        return QXCustomerInfoEngine::countryGroupsOfAnswer(
            answer, QXLanguageUtil::currentLanguageAbbreviationForWeb());
    });
    return engine;
}

} // namespace

QString QXCustomerInfoEngine::baseURLString() const {
    return QXAPIManager::shared().customerInfoBase();
}

std::optional<QXHTTPHeaderMap> QXCustomerInfoEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

QXCustomerInfoEngine::Ptr QXCustomerInfoEngine::fetchUserAccountInfo(Maker maker) {
    const QXServiceTradeAccount account = QXCustomerServiceProviders::currentTradeAccount()();
    qx::ValueMap params;
    qx_services::put(params, QStringLiteral("account_type"), account.accountType);
    qx_services::put(params, QStringLiteral("account_id"), account.accountId);
    qx_services::put(params, QStringLiteral("customer_id"), currentCustomerId());
    CustomerPtr engine =
        customerEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/api/v1/individual/account/info"));
    engine->appendParams(params);
    return engine;
}

QXCustomerInfoEngine::Ptr QXCustomerInfoEngine::fetchUserAccountProcessInfo(Maker maker) {
    qx::ValueMap params;
    qx_services::put(params, QStringLiteral("customer_id"), currentCustomerId());
    CustomerPtr engine =
        customerEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/api/v1/individual/account/process"));
    engine->appendParams(params);
    return engine;
}

QXCustomerInfoEngine::Ptr
QXCustomerInfoEngine::fetchUserAccountIsUpgradeToMarginWithAccountId(const QString &accountId, Maker maker) {
    qx::ValueMap params;
    qx_services::put(params, QStringLiteral("customer_id"), currentCustomerId());
    qx_services::put(params, QStringLiteral("account_id"), accountId);
    CustomerPtr engine =
        customerEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/api/v1/account/margin"));
    engine->appendParams(params);
    return engine;
}

QXCustomerInfoEngine::Ptr QXCustomerInfoEngine::fetchPexoraCountryCodeWithParam(const QString &field,
                                                                                Maker maker) {
    return customerCountryCodes(
        maker, "fetchPexoraCountryCodeWithParam:", QStringLiteral("/api/v1/account/field/"), field);
}

QXCustomerInfoEngine::Ptr QXCustomerInfoEngine::fetchQuarnTradeCountryCodeWithParam(const QString &field,
                                                                                    Maker maker) {
    return customerCountryCodes(
        maker, "fetchQuarnTradeCountryCodeWithParam:", QStringLiteral("api/v1/account/field/"), field);
}

QXCustomerInfoEngine::Ptr QXCustomerInfoEngine::fetchAccountInfoWithAccountType(const QString &accountType,
                                                                                const QString &accountId,
                                                                                const qx::Value &customerId,
                                                                                Maker maker) {
    if (!customerPresent(accountId) && !customerPresent(customerId))
        return customerInvalid(maker, "fetchAccountInfoWithAccountType:accountId:customerId:");
    qx::ValueMap params;
    qx_services::put(params, QStringLiteral("account_type"), accountType);
    qx_services::put(params, QStringLiteral("account_id"), accountId);
    qx_services::put(params, QStringLiteral("customer_id"), customerId);
    CustomerPtr engine =
        customerEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/api/v1/individual/account/info"));
    engine->appendParams(params);
    return engine;
}

qx::Value QXCustomerInfoEngine::preconditionsOfAnswer(const qx::Value &answer) {
    if (!qx_services::isMap(answer)) return qx::ValueMap{{QStringLiteral("is_succ"), false}};
    return qx::ValueMap{{QStringLiteral("data"), answer}, {QStringLiteral("is_succ"), true}};
}

QXCustomerInfoEngine::Ptr QXCustomerInfoEngine::fetchTradePreconditionsWithCustomerId(
    const qx::Value &customerId, const QString &product, const QString &action, Maker maker) {
    if (!customerPresent(customerId) || !customerPresent(product))
        return customerInvalid(maker, "fetchTradePreconditionsWithCustomerId:product:action:");
    qx::ValueMap params{{QStringLiteral("customer_id"), customerId}, {QStringLiteral("product"), product}};
    qx_services::put(params, QStringLiteral("action"), action);
    CustomerPtr engine = customerEndpoint(maker, QXRequestHTTPMethodGET,
                                          QStringLiteral("/api/v1/customer/trade/preconditions"));
    engine->appendParams(params);
    engine->successed(
        [](const QXURLResponsePtr &, const qx::Value &answer) { return preconditionsOfAnswer(answer); });
    return engine;
}

QXCustomerInfoEngine::Ptr
QXCustomerInfoEngine::fetchSignedAccountDocWithCustomerId(const qx::Value &customerId,
                                                          const QString &linkCode, Maker maker) {
    if (!customerPresent(customerId) || !customerPresent(linkCode))
        return customerInvalid(maker, "fetchSignedAccountDocWithCustomerId:linkCode:");
    CustomerPtr engine =
        customerEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/report/api/v1/user/account/docs"));
    engine->appendParams(
        {{QStringLiteral("customer_id"), customerId}, {QStringLiteral("link_code"), linkCode}});
    return engine;
}

QXCustomerInfoEngine::Ptr
QXCustomerInfoEngine::signAccountAgreementWithCustomerId(const qx::Value &customerId,
                                                         const QStringList &linkCodes, Maker maker) {
    if (!customerPresent(customerId) || linkCodes.isEmpty())
        return customerInvalid(maker, "signAccountAgreementWithCustomerId:linkCodes:");
    CustomerPtr engine =
        customerEndpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/report/api/v1/agreement/sign"));
    qx::ValueMap params{
        {QStringLiteral("customer_id"), customerId},
        {QStringLiteral("link_codes"), QVariant(linkCodes)},
        {QStringLiteral("signed_at"), QDateTime::fromMSecsSinceEpoch(qx::Clock::current().wallMs())
                                          .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}};
    qx_services::put(params, QStringLiteral("lang"), QXLanguageUtil::currentLanguageAbbreviationForWeb());
    engine->appendParams(params);
    return engine;
}

QXCustomerInfoEngine::Ptr QXCustomerInfoEngine::fetchVerificationStatus(Maker maker) {
    return customerEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/api/v1/verification/status"));
}

QXCustomerInfoEngine::Ptr QXCustomerInfoEngine::applyAccountAttrWithCustomerId(const qx::Value &customerId,
                                                                               const QString &accountId,
                                                                               const QString &accountAttr,
                                                                               const QString &action,
                                                                               Maker maker) {
    if (!customerPresent(customerId) || !qx_services::usable(accountAttr) || !qx_services::usable(action))
        return customerInvalid(maker, "applyAccountAttrWithCustomerId:accountId:accountAttr:action:");
    qx::ValueMap params{{QStringLiteral("customer_id"), customerId},
                        {QStringLiteral("account_attr"), accountAttr},
                        {QStringLiteral("action"), action}};
    qx_services::put(params, QStringLiteral("account_id"), accountId);
    CustomerPtr engine = customerEndpoint(maker, QXRequestHTTPMethodPOST,
                                          QStringLiteral("/api/v1/account/authority/application"));
    engine->appendParams(params);
    engine->appendMetrics(true);
    return engine;
}

bool QXCustomerInfoEngine::hasSucceededApplication(const qx::Value &answer) {
    const qx::Value applications = qx_services::at(answer, {"applications"});
    if (!qx_services::isList(applications)) return false;
    for (const qx::Value &application : applications.toList()) {
        if (qx_services::isMap(application) &&
            qx_services::at(application, {"status"}).toString() == QLatin1String("SUCCESS"))
            return true;
    }
    return false;
}

QXCustomerInfoEngine::Ptr QXCustomerInfoEngine::fetchHasAuthorityApplicationWithCustomerId(
    const qx::Value &customerId, const QString &accountId, const QString &accountAttr, Maker maker) {
    if (!customerPresent(customerId) || !qx_services::usable(accountAttr))
        return customerInvalid(maker, "fetchHasAuthorityApplicationWithCustomerId:accountId:accountAttr:");
    qx::ValueMap query{{QStringLiteral("customer_id"), customerId},
                       {QStringLiteral("account_attr"), accountAttr}};
    qx_services::put(query, QStringLiteral("account_id"), accountId);
    CustomerPtr engine = customerEndpoint(maker, QXRequestHTTPMethodGET,
                                          QStringLiteral("/api/v1/account/authority/applications"));
    engine->appendQuery(query);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) {
        return qx::Value(hasSucceededApplication(answer));
    });
    return engine;
}

QXCustomerInfoEngine::Ptr QXCustomerInfoEngine::fetchSymbolIpoStatus(const QString &symbol, Maker maker) {
    if (!customerPresent(symbol)) return customerInvalid(maker, "fetchSymbolIpoStatus:");
    CustomerPtr engine =
        customerEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/ipo/api/v1/ipo/ipo"));
    engine->appendParams({{QStringLiteral("symbol"), symbol}});
    engine->successed(
        [](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    return engine;
}

qx::Value QXCustomerInfoEngine::countryGroupsOfAnswer(const qx::Value &answer, const QString &webLanguage) {
    qx::ValueList groups;
    if (!qx_services::isList(answer)) return groups;
    const bool pinyin = webLanguage == QLatin1String("zh_CN");
    for (const qx::Value &groupValue : answer.toList()) {
        if (!qx_services::isMap(groupValue)) continue;
        qx::ValueMap group = groupValue.toMap();
        qx::ValueList items;
        for (const qx::Value &itemValue : group.value(QStringLiteral("items")).toList()) {
            if (!qx_services::isMap(itemValue)) continue;
            qx::ValueMap item = itemValue.toMap();
            const qx::Value country = item.value(QStringLiteral("country"));
            item.remove(QStringLiteral("country_name"));
            item.remove(QStringLiteral("name"));
            qx_services::put(item, QStringLiteral("country_name"), country);
            qx_services::put(item, QStringLiteral("name"), country);
            const QString name = country.typeId() == QMetaType::QString ? country.toString() : QString();
            if (pinyin && !name.isEmpty())
                item.insert(QStringLiteral("pinyin"), QXTextUtil::latinTransliterated(name));
            items.append(item);
        }
        group.insert(QStringLiteral("items"), items);
        groups.append(group);
    }
    return groups;
}
