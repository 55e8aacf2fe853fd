#include "data/accounts/QXTradingContractWork.h"

#include "core/models/QXMLegStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityRecords.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/trading/QXTradeContract.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXSecType.h"
#include "data/accounts/QXAccountServices.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "data/accounts/QXAccountWork.h"
#include "platform/notification_center.h"

QXTradingContractWork::~QXTradingContractWork() {
    if (m_greyToken) qx::NotificationCenter::defaultCenter().removeObserver(m_greyToken);
}

void QXTradingContractWork::workInitialize() {
    QXBaseAccountSubWork::workInitialize();
    std::weak_ptr<QXCoreWork> weakSelf = weak_from_this();
    // Handled on main, where the contract caches live.
    m_greyToken = qx::NotificationCenter::defaultCenter().observe(
        QStringLiteral("com.iquarn.notification.greyMarketStateChangedNotification"),
        [weakSelf](const qx::Notification &notification) {
            if (auto self = std::static_pointer_cast<QXTradingContractWork>(weakSelf.lock()))
                self->greyMarketStateDidChange(notification.object);
        },
        qx::NotificationCenter::Delivery::Main);
}

void QXTradingContractWork::greyMarketStateDidChange(const qx::Value &securities) {
    if (QXCodePredicates::isIBAccountType(accountType()) || securities.typeId() != QMetaType::QVariantList)
        return;
    QXSecurityList changed;
    for (const QVariant &element : securities.toList()) {
        if (element.metaType() != QMetaType::fromType<std::shared_ptr<QXSecurity>>()) continue;
        const auto security = element.value<std::shared_ptr<QXSecurity>>();
        if (!security) continue;
        m_omniContracts.remove(security->identifier());
        changed.append(security);
    }
    if (!changed.isEmpty()) fetchBSContractsWithSecurities(changed);
}

qx::Error QXTradingContractWork::missingContractError() {
    return qx::Error{QStringLiteral("com.iquarn.customizedErrorDomain"), -1, QString(), {}};
}

std::shared_ptr<QXOminibusContractModel>
QXTradingContractWork::contractOfSecurity(const std::shared_ptr<QXSecurity> &security, bool shouldRequest) {
    return contractOfSecurity(security, shouldRequest, 0);
}

std::shared_ptr<QXOminibusContractModel>
QXTradingContractWork::contractOfSecurity(const std::shared_ptr<QXSecurity> &security, bool shouldRequest,
                                          int referenceDepth) {
    if (!security) return nullptr;
    if (QXCodePredicates::isFUTSecType(security->secType())) {
        const auto &model = security->future().contractModel();
        if (model && model->isMain()) {
            // Only one step along the reference: a main contract naming itself or another main
            // contract answers none instead of recursing.
            const QString code = security->future().referContractCode();
            if (referenceDepth > 0 || code.isEmpty()) return nullptr;
            auto referred = QXSecurity::securityWithStock(
                std::make_shared<QXStockModel>(security->market(), code, security->secType()));
            return contractOfSecurity(referred, shouldRequest, referenceDepth + 1);
        }
    }
    if (QXCodePredicates::isIBAccountType(accountType())) {
        // Broker-routed contracts are not omnibus ones: none here. When asked, a missing or
        // expired one is fetched and a held one is handed to the security's requests at once.
        if (shouldRequest && !QXCodePredicates::isFUTSecType(security->secType()))
            if (const auto held = brokerContractOfSecurity(security, true); held && !held->isExpired())
                respondBrokerContract(security->identifier(), held, std::nullopt, false);
        return nullptr;
    }
    const QString id = security->identifier();
    const auto cached = m_omniContracts.value(id);
    if (shouldRequest && (!cached || cached->isExpired())) fetchBSContractsWithSecurities({security});
    return cached;
}

void QXTradingContractWork::fetchBSContractsWithSecurities(const QXSecurityList &securities) {
    if (QXCodePredicates::isIBAccountType(accountType())) {
        // Broker-routed accounts have no batches: one fetch per security.
        for (const auto &security : securities)
            if (security && !QXCodePredicates::isFUTSecType(security->secType()))
                fetchIBContractsWithSecurity(security);
        return;
    }
    for (const auto &security : securities) {
        if (!security) continue;
        if (lacksContractTerms(*security)) {
            waitForTerms(*security);
            continue;
        }
        const QString id = security->identifier();
        if (m_requestingSymbols.contains(id)) continue;
        m_requestingSymbols.insert(id);
        m_queued.insert(id, security);
        m_queueOrder.append(id);
    }
    if (m_queued.isEmpty() || (m_flush.isValid() && !m_flush.isCancelled())) return;
    std::weak_ptr<QXCoreWork> weakSelf = weak_from_this();
    m_flush = QXAccountHooks::runAfter()(kCoalesceMs, [weakSelf] {
        if (auto self = std::static_pointer_cast<QXTradingContractWork>(weakSelf.lock())) self->flush();
    });
}

bool QXTradingContractWork::lacksContractTerms(const QXSecurity &security) {
    const QString &type = security.secType();
    if (QXCodePredicates::isMLEGSecType(type)) return !security.comboStrategy();
    if (QXCodePredicates::isIOPTSecType(type) || QXCodePredicates::isWARSecType(type))
        return security.expiry().isEmpty() || security.strike().isEmpty() || security.right().isEmpty();
    return false;
}

void QXTradingContractWork::waitForTerms(QXSecurity &security) {
    // Held weakly by the record (adding twice keeps one entry); the work lives on main, where
    // records tell their monitors.
    security.addUpdateMonitor(std::shared_ptr<QXSecurityMonitorProtocol>(
        shared_from_this(), static_cast<QXSecurityMonitorProtocol *>(this)));
}

void QXTradingContractWork::propertyUpdatedOfSecurity(QXSecurity &security) {
    if (lacksContractTerms(security)) return;
    security.removeUpdateMonitor(this);
    if (const auto shared = security.weak_from_this().lock()) fetchBSContractsWithSecurities({shared});
}

void QXTradingContractWork::flush() {
    m_flush = qx::CancelToken();
    QXSecurityList batch;
    for (const QString &id : std::exchange(m_queueOrder, {})) {
        batch.append(m_queued.value(id));
        if (batch.size() == kBatchSize) fetchBatch(std::exchange(batch, {}));
    }
    m_queued.clear();
    if (!batch.isEmpty()) fetchBatch(batch);
}

void QXTradingContractWork::fetchBatch(const QXSecurityList &batch) {
    std::weak_ptr<QXCoreWork> weakSelf = weak_from_this();
    auto completion = [weakSelf, batch](const qx::Value &answer, const std::optional<qx::Error> &error) {
        if (auto self = std::static_pointer_cast<QXTradingContractWork>(weakSelf.lock()))
            self->dispatch(answer, error, batch);
    };
    if (QXCodePredicates::isIBAccountType(accountType())) {
        // Broker-routed contracts come one security at a time (fetchIBContractsWithSecurity);
        // a batch is refused, never asked of the omnibus service.
        return completion({}, QXAccountServices::notServedError(QStringLiteral("broker-contracts")));
    }
    const auto services = QXAccountServices::shared();
    if (isVirtual())
        return services->fetchPaperContracts(batch, accountIDString(), isInstitutionGroup(),
                                             std::move(completion));
    // An institution of master category 5 trades through the baas service.
    const auto user = QXAccountUserInfo::current();
    const auto institution = user && user->isInstitutionLogin() ? user->institution() : nullptr;
    if (institution && institution->masterAccountCategoryType() == 5)
        return services->fetchBaasContracts(batch, accountIDString(), isInstitutionGroup(),
                                            std::move(completion));
    services->fetchContractInfoWithSecurities(batch, accountIDString(), isInstitutionGroup(),
                                              std::move(completion));
}

void QXTradingContractWork::dispatch(const qx::Value &answer, const std::optional<qx::Error> &error,
                                     const QXSecurityList &batch) {
    QHash<QString, std::shared_ptr<QXOminibusContractModel>> byIdentifier;
    if (!error)
        if (const auto group = JSONObject::modelFromJSON<QXOminibusContractGroup>(answer.toMap()))
            for (const auto &contract : group->responses) {
                if (!contract) continue;
                // A combination with a stock leg trades that leg's ratio per option contract.
                if (contract->qx_secType() == QXSecTypeMLEG)
                    if (const auto stockLegs = contract->legsFromSecType(QStringLiteral("STK"));
                        stockLegs && !stockLegs->isEmpty() && stockLegs->first() &&
                        stockLegs->first()->ratio())
                        contract->setOptionMultiplier(qx::Number(*stockLegs->first()->ratio()));
                if (!contract->uniqueSymbol().isEmpty())
                    byIdentifier.insert(contract->uniqueSymbol(), contract);
            }
    for (const auto &security : batch) {
        if (error) {
            callbackWithSecurity(security, nullptr, error);
            continue;
        }
        const auto contract = byIdentifier.value(security->identifier());
        callbackWithSecurity(security, contract,
                             contract ? std::nullopt : std::optional<qx::Error>(missingContractError()));
    }
}

void QXTradingContractWork::callbackWithSecurity(const std::shared_ptr<QXSecurity> &security,
                                                 const std::shared_ptr<QXOminibusContractModel> &contract,
                                                 const std::optional<qx::Error> &error) {
    const QString id = security->identifier();
    m_requestingSymbols.remove(id);
    std::shared_ptr<QXOminibusContractModel> passed = contract;
    bool changed = false;
    if (error || !contract) {
        passed = m_omniContracts.value(id);
    } else {
        const auto held = m_omniContracts.value(id);
        changed = !held || held->toJSON() != contract->toJSON();
        m_omniContracts.insert(id, contract);
    }
    if (auto parent = std::dynamic_pointer_cast<QXContractWorkResponse>(parentWork()))
        parent->contractWorkResponse(*this, passed, error, security, changed);
}

// ---- broker-routed accounts --------------------------------------------------------------------

bool QXTradingContractWork::isIBAccountAndNotSupportSecurity(const QXSecurity &security) const {
    return QXCodePredicates::isIBAccountType(accountType()) && !security.isServerSideTradable();
}

std::shared_ptr<QXIBContractModel>
QXTradingContractWork::brokerContractOfSecurity(const std::shared_ptr<QXSecurity> &security,
                                                bool shouldRequest) {
    if (!security || QXCodePredicates::isFUTSecType(security->secType())) return nullptr;
    const auto cached = m_ibContracts.value(security->identifier());
    if (shouldRequest && (!cached || cached->isExpired())) fetchIBContractsWithSecurity(security);
    return cached;
}

void QXTradingContractWork::fetchIBContractsWithSecurity(const std::shared_ptr<QXSecurity> &security) {
    if (!security) return;
    const QString id = security->identifier();
    if (isIBAccountAndNotSupportSecurity(*security)) {
        // Never fetched: its requests get the cached contract (normally none) without error.
        return respondBrokerContract(id, m_ibContracts.value(id), std::nullopt, false);
    }
    if (m_requestingSymbols.contains(id)) return;
    m_requestingSymbols.insert(id);
    std::weak_ptr<QXCoreWork> weakSelf = weak_from_this();
    QXAccountServices::shared()->fetchBrokerContract(
        security, [weakSelf, security](const qx::Value &answer, const std::optional<qx::Error> &error) {
            if (auto self = std::static_pointer_cast<QXTradingContractWork>(weakSelf.lock()))
                self->callbackWithBrokerContract(security, answer, error);
        });
}

void QXTradingContractWork::callbackWithBrokerContract(const std::shared_ptr<QXSecurity> &security,
                                                       const qx::Value &answer,
                                                       const std::optional<qx::Error> &failure) {
    const QString id = security->identifier();
    m_requestingSymbols.remove(id);
    std::optional<qx::Error> error = failure;
    std::shared_ptr<QXIBContractModel> contract;
    if (!error) {
        if (answer.typeId() == QMetaType::QVariantMap)
            contract = QXIBContractModel::contractWithKeyValues(answer.toMap());
        if (!contract)
            error = qx::Error{QStringLiteral("QXTradingContractWork"),
                              -1,
                              QStringLiteral("the contract answer is not a dictionary"),
                              {}};
    }
    bool changed = false;
    std::shared_ptr<QXIBContractModel> passed = m_ibContracts.value(id);
    if (!error) {
        changed = !passed || passed->toJSON() != contract->toJSON();
        m_ibContracts.insert(id, contract);
        passed = contract;
    }
    respondBrokerContract(id, passed, error, changed);
}

void QXTradingContractWork::respondBrokerContract(const QString &id,
                                                  const std::shared_ptr<QXIBContractModel> &contract,
                                                  const std::optional<qx::Error> &error, bool changed) {
    // The account work's contract answers carry omnibus contracts; broker-routed ones go to
    // the requests of the security directly.
    const auto account = accountWork();
    if (!account) return;
    for (const auto &context : account->accountContexts())
        for (const auto &request : context->contractRequests.allObjects())
            if (request->security() && request->security()->identifier() == id)
                request->respond(contract, error, changed);
}
