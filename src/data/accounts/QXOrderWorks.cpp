#include "data/accounts/QXOrderWorks.h"

#include "core/security/QXSecurity.h"
#include "core/trading/QXOrderModel.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXSecType.h"
#include "data/accounts/QXAccountServices.h"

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

void QXBaseOrderWork::sendRequest() {
    if (m_isRequesting) return;
    m_isRequesting = true;
    const QXOrderList existing = m_orders;
    const bool pending = kind() == Kind::pending;
    std::weak_ptr<QXCoreWork> weakSelf = weak_from_this();
    QXAccountServices::shared()->fetchUserOrders(
        accountIDString(), orderStatus(),
        [weakSelf, existing, pending](const qx::Value &answer, const std::optional<qx::Error> &error) {
            auto self = std::static_pointer_cast<QXBaseOrderWork>(weakSelf.lock());
            if (!self) return;
            if (error) return self->requestCompleteWithOrders({}, error, false);
            if (answer.typeId() != QMetaType::QVariantList)
                return self->requestCompleteWithOrders(
                    {},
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
            self->requestCompleteWithOrders(merged, std::nullopt, changed);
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
