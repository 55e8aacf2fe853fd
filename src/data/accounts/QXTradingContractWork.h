// The trading contracts of one omnibus account per security: fetched in batches of at most
// 20 securities after 50 ms of coalescing, one fetch in flight per security, cached and still
// served when older than ten minutes (the next asking caller fetches again).
//
// A main continuous futures contract answers with the contract of the contract it refers to;
// that reference is followed once, so a contract that refers to itself or to another main
// contract cannot recurse without end.
//
// Broker-routed accounts fetch the contract of one security at a time from the broker-linked
// service (never futures, never a security that is not tradable there) and hand each answer to
// the contract requests of that security in the account's contexts; their batches are refused.
//
// A warrant still missing its expiry, strike or right, or a combination still missing its
// strategy, is not fetched: the work watches the security record and fetches once its terms
// have arrived.
#pragma once

#include "core/security/QXSecurity.h"
#include "data/accounts/QXAccountCoreWorkBasicInfo.h"
#include "data/accounts/QXAccountRequests.h"
#include "platform/executor.h"

#include <QHash>
#include <QMap>
#include <QSet>

class QXIBContractModel;
class QXOminibusContractModel;
class QXTradingContractWork;

class QXContractWorkResponse {
public:
    virtual ~QXContractWorkResponse() = default;
    virtual void contractWorkResponse(QXTradingContractWork &work,
                                      const std::shared_ptr<QXOminibusContractModel> &contract,
                                      const std::optional<qx::Error> &error,
                                      const std::shared_ptr<QXSecurity> &security, bool isChanged) = 0;
};

class QXTradingContractWork : public QXBaseAccountSubWork, public QXSecurityMonitorProtocol {
public:
    ~QXTradingContractWork() override;
    // Observes grey-market state changes: the omnibus contracts of the named securities are
    // dropped and fetched again.
    void workInitialize() override;
    void greyMarketStateDidChange(const qx::Value &securities);

    static constexpr int kBatchSize = 20;
    static constexpr qint64 kCoalesceMs = 50;
    // The error of a security that a batch answer holds no contract for.
    static qx::Error missingContractError();

    std::shared_ptr<QXOminibusContractModel> contractOfSecurity(const std::shared_ptr<QXSecurity> &security,
                                                                bool shouldRequest = true);
    void fetchBSContractsWithSecurities(const QXSecurityList &securities);
    bool isRequesting(const QString &identifier) const { return m_requestingSymbols.contains(identifier); }
    // A security whose terms a contract fetch needs are not all known yet.
    static bool lacksContractTerms(const QXSecurity &security);
    // The watched record changed: fetched once its terms are complete.
    void propertyUpdatedOfSecurity(QXSecurity &security) override;

    // Broker-routed accounts: the cached contract of the security (also an expired one); when
    // asked, a missing or expired one is fetched.
    std::shared_ptr<QXIBContractModel> brokerContractOfSecurity(const std::shared_ptr<QXSecurity> &security,
                                                                bool shouldRequest = true);
    void fetchIBContractsWithSecurity(const std::shared_ptr<QXSecurity> &security);
    // A broker-routed account's security that is not tradable through its service.
    bool isIBAccountAndNotSupportSecurity(const QXSecurity &security) const;

private:
    void waitForTerms(QXSecurity &security);
    std::shared_ptr<QXOminibusContractModel> contractOfSecurity(const std::shared_ptr<QXSecurity> &security,
                                                                bool shouldRequest, int referenceDepth);
    void flush();
    void fetchBatch(const QXSecurityList &batch);
    void dispatch(const qx::Value &answer, const std::optional<qx::Error> &error,
                  const QXSecurityList &batch);
    void callbackWithSecurity(const std::shared_ptr<QXSecurity> &security,
                              const std::shared_ptr<QXOminibusContractModel> &contract,
                              const std::optional<qx::Error> &error);

    void respondBrokerContract(const QString &identifier, const std::shared_ptr<QXIBContractModel> &contract,
                               const std::optional<qx::Error> &error, bool changed);
    void callbackWithBrokerContract(const std::shared_ptr<QXSecurity> &security, const qx::Value &answer,
                                    const std::optional<qx::Error> &error);

    QHash<QString, std::shared_ptr<QXOminibusContractModel>> m_omniContracts;
    QHash<QString, std::shared_ptr<QXIBContractModel>> m_ibContracts;
    QSet<QString> m_requestingSymbols;
    QMap<QString, std::shared_ptr<QXSecurity>> m_queued;
    QStringList m_queueOrder;
    qx::CancelToken m_flush;
    quint64 m_greyToken = 0;
};
