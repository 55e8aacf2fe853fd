// The request engine of the customer service ("customer"): account information and opening
// progress, margin upgrade, country-code lists, trade preconditions, signed documents and
// agreement signing, verification status, account-attribute (authority) applications and the
// IPO status of a symbol. Judged by the default inspector, so answers are the envelope's
// "data"; most arrive as they stand.
//
// Every builder returns a new, unexecuted engine made by `maker`, or the parameter-failure
// engine (-999, nothing sent) for unusable arguments. Customer ids may be numbers or texts;
// "present" means neither null nor an empty text.
#pragma once

#include "net/http/QXBaseRequestEngine.h"

#include <QStringList>

#include <memory>

class QXCustomerInfoEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXCustomerInfoEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXCustomerInfoEngine>(); }

    QString className() const override { return QStringLiteral("QXCustomerInfoEngine"); }
    QString businessName() const override { return QStringLiteral("customer"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;

    // GET "/api/v1/individual/account/info" of the current trade account.
    static Ptr fetchUserAccountInfo(Maker maker = &QXCustomerInfoEngine::make);
    // GET "/api/v1/individual/account/process" {"customer_id"} of the current customer.
    static Ptr fetchUserAccountProcessInfo(Maker maker = &QXCustomerInfoEngine::make);
    // GET "/api/v1/account/margin" {"customer_id" (current), "account_id"}.
    static Ptr fetchUserAccountIsUpgradeToMarginWithAccountId(const QString &accountId,
                                                              Maker maker = &QXCustomerInfoEngine::make);
    // GET "/api/v1/account/field/<field>": country groups (see countryGroupsOfAnswer()).
    static Ptr fetchPexoraCountryCodeWithParam(const QString &field,
                                               Maker maker = &QXCustomerInfoEngine::make);
    static Ptr fetchQuarnTradeCountryCodeWithParam(const QString &field,
                                                   Maker maker = &QXCustomerInfoEngine::make);
    // GET "/api/v1/individual/account/info"; an account id or a customer id.
    static Ptr fetchAccountInfoWithAccountType(const QString &accountType, const QString &accountId,
                                               const qx::Value &customerId,
                                               Maker maker = &QXCustomerInfoEngine::make);
    // GET "/api/v1/customer/trade/preconditions": {"data": answer, "is_succ": true} for a map
    // answer, else {"is_succ": false}.
    static Ptr fetchTradePreconditionsWithCustomerId(const qx::Value &customerId, const QString &product,
                                                     const QString &action,
                                                     Maker maker = &QXCustomerInfoEngine::make);
    // GET "/report/api/v1/user/account/docs" {"customer_id", "link_code"}.
    static Ptr fetchSignedAccountDocWithCustomerId(const qx::Value &customerId, const QString &linkCode,
                                                   Maker maker = &QXCustomerInfoEngine::make);
    // POST "/report/api/v1/agreement/sign" {"customer_id", "link_codes", "lang", "signed_at"}.
    static Ptr signAccountAgreementWithCustomerId(const qx::Value &customerId, const QStringList &linkCodes,
                                                  Maker maker = &QXCustomerInfoEngine::make);
    static Ptr fetchVerificationStatus(Maker maker = &QXCustomerInfoEngine::make);
    // POST "/api/v1/account/authority/application" (metrics on).
    static Ptr applyAccountAttrWithCustomerId(const qx::Value &customerId, const QString &accountId,
                                              const QString &accountAttr, const QString &action,
                                              Maker maker = &QXCustomerInfoEngine::make);
    // GET "/api/v1/account/authority/applications": true when one application succeeded.
    static Ptr fetchHasAuthorityApplicationWithCustomerId(const qx::Value &customerId,
                                                          const QString &accountId,
                                                          const QString &accountAttr,
                                                          Maker maker = &QXCustomerInfoEngine::make);
    // GET "/ipo/api/v1/ipo/ipo" {"symbol"}: the answer when it is a map, else null.
    static Ptr fetchSymbolIpoStatus(const QString &symbol, Maker maker = &QXCustomerInfoEngine::make);

    // The answers' mappings, open for tests.
    // Country groups: each item's "country_name" and "name" become its "country"; with the web
    // language "zh_CN" a named item gets "pinyin" (toneless Latin letters). A list of groups;
    // empty for an answer that is no list.
    static qx::Value countryGroupsOfAnswer(const qx::Value &answer, const QString &webLanguage);
    static qx::Value preconditionsOfAnswer(const qx::Value &answer);
    static bool hasSucceededApplication(const qx::Value &answer);
};
