#include "data/accounts/QXOrderWorks.h"

#include "core/models/QXStockBriefModel.h"
#include "core/security/QXSecurity.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/trading/QXOrderModel.h"
#include "core/trading/QXOrderRecords.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXSecType.h"
#include "data/accounts/QXAccountServices.h"
#include "data/accounts/QXAccountUserInfo.h"

namespace {

// Copies the fields `fresh` has into `held`, keeping the price fields quote pushes maintain.
void assignOrderProperties(QXOrderModel &held, const QXOrderModel &fresh) {
    std::optional<QVariantMap> json = fresh.toJSON();
    if (!json) return;
    for (const char *kept : {"latestPrice", "place", "totalMoney"})
        json->remove(QString::fromLatin1(kept));
    JSONObject::Mapper mapper(*json);
    held.mapFields(mapper);
    held.didMapFields(mapper);
}

} // namespace

quint64 QXBaseOrderWork::segmentOfOrder(const QXOrderModel &order) {
    if (QXCodePredicates::isFutureSecType(order.secType())) return QXAccountSegmentFUT;
    if (order.qx_secType() == QXSecTypeCC) return QXAccountSegmentDIGI;
    if (order.qx_secType() == QXSecTypeFUND) return QXAccountSegmentFUND;
    return QXAccountSegmentSEC;
}

namespace {

template <class Work>
std::shared_ptr<QXBaseOrderWork>
orderWorkOfKind(const std::shared_ptr<QXBaseCore> &core, const std::shared_ptr<QXCoreWork> &parentWork,
                const std::shared_ptr<QXAccountCoreWorkBasicInfo> &basicInfo) {
    return QXBaseAccountSubWork::workWithCore<Work>(core, parentWork, basicInfo);
}

bool isBrokerRoutedInfo(const std::shared_ptr<QXAccountCoreWorkBasicInfo> &basicInfo) {
    return basicInfo && QXCodePredicates::isIBAccountType(basicInfo->accountType);
}

// The futures records of merged orders that still lack their contract: futures orders and the
// futures contract records of their conditions.
QList<std::shared_ptr<QXOrderModel>> ordersLackingFuturesContract(const QXOrderList &orders) {
    QList<std::shared_ptr<QXOrderModel>> lacking;
    for (const auto &order : orders) {
        if (!order) continue;
        if (QXCodePredicates::isFutureSecType(order->secType()) && !order->contractModel())
            lacking.append(order);
        for (const auto &condition : order->conditions()) {
            const auto info = condition ? condition->contractInfo() : nullptr;
            if (info && QXCodePredicates::isFutureSecType(info->secType()) && !info->contractModel())
                lacking.append(info);
        }
    }
    return lacking;
}

// Fills the latest prices of pending US stock orders from their briefs and the contracts of
// futures records, then calls `done` once (a failed step leaves its values out).
void enrichFetchedOrders(const QXOrderList &orders, bool pending, std::function<void()> done) {
    QStringList usSymbols;
    if (pending)
        for (const auto &order : orders)
            if (order && QXCodePredicates::isUSMarketType(order->market()) &&
                QXCodePredicates::isSTKSecType(order->secType()) && !usSymbols.contains(order->symbol()))
                usSymbols.append(order->symbol());
    const auto lacking = ordersLackingFuturesContract(orders);
    QStringList codes;
    for (const auto &record : lacking)
        if (!record->symbol().isEmpty() && !codes.contains(record->symbol())) codes.append(record->symbol());
    auto remaining = std::make_shared<int>(int(!usSymbols.isEmpty()) + int(!codes.isEmpty()));
    if (*remaining == 0) return done();
    const auto stepDone = [remaining, done] {
        if (--*remaining == 0) done();
    };
    if (!usSymbols.isEmpty())
        QXAccountServices::shared()->fetchUSBriefs(
            usSymbols, [orders, stepDone](const qx::Value &answer, const std::optional<qx::Error> &error) {
                if (!error) {
                    QHash<QString, std::optional<qx::Decimal>> prices;
                    for (const QVariant &entry : answer.toList())
                        if (const auto brief = JSONObject::modelFromJSON<QXStockBriefModel>(entry.toMap()))
                            if (brief->latestPrice()) prices.insert(brief->symbol(), brief->latestPrice());
                    for (const auto &order : orders)
                        if (order && QXCodePredicates::isUSMarketType(order->market()) &&
                            QXCodePredicates::isSTKSecType(order->secType()) && prices.value(order->symbol()))
                            order->setLatestPrice(prices.value(order->symbol()));
                }
                stepDone();
            });
    if (!codes.isEmpty())
        QXAccountServices::shared()->fetchFuturesContracts(
            codes, [lacking, stepDone](const qx::Value &answer, const std::optional<qx::Error> &error) {
                if (!error) {
                    QHash<QString, std::shared_ptr<QXFuturesContractModel>> byCode;
                    for (const QVariant &entry : answer.toList())
                        if (auto contract = JSONObject::modelFromJSON<QXFuturesContractModel>(entry.toMap()))
                            byCode.insert(contract->contractCode(), contract);
                    for (const auto &record : lacking)
                        if (const auto contract = byCode.value(record->symbol()))
                            record->setContractModel(contract);
                }
                stepDone();
            });
}

} // namespace

std::shared_ptr<QXBaseOrderWork>
QXBaseOrderWork::pendingWorkForAccount(const std::shared_ptr<QXBaseCore> &core,
                                       const std::shared_ptr<QXCoreWork> &parentWork,
                                       const std::shared_ptr<QXAccountCoreWorkBasicInfo> &basicInfo) {
    return isBrokerRoutedInfo(basicInfo)
               ? orderWorkOfKind<QXIBPendingOrderWork>(core, parentWork, basicInfo)
               : orderWorkOfKind<QXOmniPendingOrderWork>(core, parentWork, basicInfo);
}

std::shared_ptr<QXBaseOrderWork>
QXBaseOrderWork::cancelledWorkForAccount(const std::shared_ptr<QXBaseCore> &core,
                                         const std::shared_ptr<QXCoreWork> &parentWork,
                                         const std::shared_ptr<QXAccountCoreWorkBasicInfo> &basicInfo) {
    return isBrokerRoutedInfo(basicInfo)
               ? orderWorkOfKind<QXIBCancelledOrdersWork>(core, parentWork, basicInfo)
               : orderWorkOfKind<QXBSCancelledOrdersWork>(core, parentWork, basicInfo);
}

std::shared_ptr<QXBaseOrderWork>
QXBaseOrderWork::completedWorkForAccount(const std::shared_ptr<QXBaseCore> &core,
                                         const std::shared_ptr<QXCoreWork> &parentWork,
                                         const std::shared_ptr<QXAccountCoreWorkBasicInfo> &basicInfo) {
    return isBrokerRoutedInfo(basicInfo)
               ? orderWorkOfKind<QXIBCompletedOrdersWork>(core, parentWork, basicInfo)
               : orderWorkOfKind<QXBSCompletedOrdersWork>(core, parentWork, basicInfo);
}

void QXBaseOrderWork::fetchOrders(QXAccountServices::Completion completion) {
    const auto services = QXAccountServices::shared();
    if (isVirtual())
        return services->fetchPaperOrders(accountIDString(), orderStatus(), std::move(completion));
    const auto user = QXAccountUserInfo::current();
    // The pending orders of an allocation group are the group's allocation orders as its
    // institution's master account sees them.
    if (kind() == Kind::pending && isInstitutionGroup()) {
        const QString master =
            user && user->institution() ? user->institution()->masterAccountId() : QString();
        if (master.isEmpty())
            return completion({}, qx::Error{QStringLiteral("QXBaseOrderWork"),
                                            -1,
                                            QStringLiteral("the institution names no master account"),
                                            {}});
        return services->fetchAllocationOrders(accountIDString(), master, orderStatus(),
                                               std::move(completion));
    }
    // The pending orders of an institution of master category 5 come from the baas service;
    // its master sees its clients' orders.
    const auto institution = user && user->isInstitutionLogin() ? user->institution() : nullptr;
    if (kind() == Kind::pending && !isInstitutionGroup() && institution &&
        institution->masterAccountCategoryType() == 5)
        return institution->isMOMaster()
                   ? services->fetchMOClientsOrders(accountIDString(), orderStatus(), std::move(completion))
                   : services->fetchBaasOrders(accountIDString(), orderStatus(), std::move(completion));
    services->fetchUserOrders(accountIDString(), orderStatus(), std::move(completion));
}

void QXIBPendingOrderWork::fetchOrders(QXAccountServices::Completion completion) {
    QXAccountServices::shared()->fetchBrokerOrders(orderStatus(), std::move(completion));
}

void QXIBCancelledOrdersWork::fetchOrders(QXAccountServices::Completion completion) {
    QXAccountServices::shared()->fetchBrokerOrders(orderStatus(), std::move(completion));
}

void QXIBCompletedOrdersWork::fetchOrders(QXAccountServices::Completion completion) {
    QXAccountServices::shared()->fetchBrokerOrders(orderStatus(), std::move(completion));
}

void QXBaseOrderWork::sendRequest() {
    if (m_isRequesting) return;
    m_isRequesting = true;
    const QXOrderList existing = existingOrders();
    const bool pending = kind() == Kind::pending;
    // The broker-linked service answers its items, or nothing when it has none.
    const bool noneIsEmpty = QXCodePredicates::isIBAccountType(accountType());
    std::weak_ptr<QXCoreWork> weakSelf = weak_from_this();
    fetchOrders([weakSelf, existing, pending, noneIsEmpty](const qx::Value &answer,
                                                           const std::optional<qx::Error> &error) {
        auto self = std::static_pointer_cast<QXBaseOrderWork>(weakSelf.lock());
        if (!self) return;
        if (error) return self->requestCompleteWithOrders({}, error, false);
        if (answer.typeId() != QMetaType::QVariantList && !(noneIsEmpty && qx::isNullValue(answer)))
            return self->requestCompleteWithOrders({},
                                                   qx::Error{QStringLiteral("QXBaseOrderWork"),
                                                             -1,
                                                             QStringLiteral("the order answer is not a list"),
                                                             {}},
                                                   false);
        QXOrderList fresh;
        for (const QVariant &item : answer.toList())
            if (auto order = QXOrderModel::orderWithKeyValues(item.toMap())) fresh.append(order);
        bool changed = false;
        const QXOrderList merged = mergeOrders(existing, fresh, pending, changed);
        enrichFetchedOrders(merged, pending, [weakSelf, merged, changed] {
            if (auto self = std::static_pointer_cast<QXBaseOrderWork>(weakSelf.lock()))
                self->requestCompleteWithOrders(merged, std::nullopt, changed);
        });
    });
}

QXOrderList QXBaseOrderWork::mergeOrders(const QXOrderList &existing, const QXOrderList &fresh, bool,
                                         bool &changed) {
    QHash<QString, std::shared_ptr<QXOrderModel>> index;
    for (const auto &e : existing)
        if (e) index.insert(e->orderId(), e);
    QXOrderList merged = fresh;
    changed = false;
    for (int i = 0; i < merged.size(); ++i) {
        const auto n = merged[i];
        const auto e = index.take(n->orderId());
        if (!e) {
            if (QXCodePredicates::isFutureSecType(n->secType())) changed = true;
            continue;
        }
        if (e->isChangedFrom(*n)) changed = true;
        assignOrderProperties(*e, *n);
        merged[i] = e;
    }
    if (!changed) {
        if (!index.isEmpty() && !existing.isEmpty())
            changed = true;
        else if (!existing.isEmpty() || !fresh.isEmpty())
            changed = existing.size() != fresh.size();
    }
    return merged;
}

void QXBaseOrderWork::requestCompleteWithOrders(const QXOrderList &orders,
                                                const std::optional<qx::Error> &error, bool listChanged) {
    if (!error && listChanged) {
        m_orders = orders;
        m_bySegment.clear();
        for (const auto &o : m_orders)
            m_bySegment[segmentOfOrder(*o)].append(o);
    }
    m_isRequesting = false;
    if (auto parent = std::dynamic_pointer_cast<QXOrderWorkResponse>(parentWork()))
        parent->orderWorkResponse(*this, error, listChanged);
}

QXOrderList QXBaseOrderWork::ordersOfSegment(quint64 segment) const {
    switch (segment) {
    case QXAccountSegmentSEC:
    case QXAccountSegmentFUT:
    case QXAccountSegmentDIGI:
    case QXAccountSegmentFUND:
        return m_bySegment.value(segment);
    default:
        return m_orders;
    }
}

QXOrderList QXBaseOrderWork::ordersOfSecurities(const QXSecurityList &securities) const {
    return ordersOfSecurities(securities, m_orders);
}

QXOrderList QXBaseOrderWork::ordersOfSecurities(const QXSecurityList &securities, const QXOrderList &orders) {
    QXOrderList found;
    if (securities.isEmpty() || orders.isEmpty()) return found;
    for (const auto &order : orders)
        for (const auto &security : securities)
            if (security && security->isMatchTradingObject(order.get())) {
                found.append(order);
                break;
            }
    return found;
}

QStringList QXBaseOrderWork::symbolsOfAccountSubType(quint64 mask) const {
    QStringList symbols;
    for (quint64 segment :
         {quint64(QXAccountSegmentSEC), quint64(QXAccountSegmentDIGI), quint64(QXAccountSegmentFUND)}) {
        if (!(mask & segment)) continue;
        for (const auto &o : m_bySegment.value(segment))
            if (segment == QXAccountSegmentFUND || QXCodePredicates::isUSMarketType(o->market()))
                symbols.append(o->uniqueSymbol());
    }
    return symbols;
}
