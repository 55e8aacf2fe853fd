#include "data/accounts/QXTradeSummaryWork.h"

#include "core/security/QXSecurity.h"
#include "data/accounts/QXAccountSideServices.h"

void QXTradeSummaryWork::fetchTradeSummariesWithSecurities(const QList<std::shared_ptr<QXSecurity>> &securities) {
    QList<std::shared_ptr<QXSecurity>> batch;
    QSet<QString> identifiers;
    for (const auto &security : securities) {
        if (!security || security->symbol().trimmed().isEmpty()) continue;
        const QString id = security->identifier();
        if (m_inFlight.contains(id) || identifiers.contains(id)) continue;
        identifiers.insert(id);
        batch.append(security);
    }
    if (batch.isEmpty()) return;
    m_inFlight.unite(identifiers);
    qx::ValueList contracts;
    for (const auto &security : batch)
        contracts.append(QVariantMap{{QStringLiteral("symbol"), security->symbol()},
                                     {QStringLiteral("market"), security->market()},
                                     {QStringLiteral("secType"), security->secType()}});
    std::weak_ptr<QXTradeSummaryWork> weak = std::static_pointer_cast<QXTradeSummaryWork>(shared_from_this());
    QXAccountSideServices::shared()->fetchTradeSummaries(
        contracts, m_accountID, m_isInstitutionGroup,
        [weak, batch, identifiers](const qx::Value &answer, const std::optional<qx::Error> &error) {
            auto self = weak.lock();
            if (!self) return;
            self->m_inFlight.subtract(identifiers);
            std::optional<qx::Error> failure = error;
            if (!failure && answer.typeId() != QMetaType::QVariantList)
                failure = qx::Error{QStringLiteral("QXTradeSummaryWork"), -1,
                                    QStringLiteral("the trade summary answer is not a list"), {}};
            if (!failure) {
                // A security without a summary today has none cached any more.
                for (const auto &security : batch) {
                    self->m_summaries.remove(security->identifier());
                    for (const QVariant &item : answer.toList()) {
                        const QVariantMap map = item.toMap();
                        const QString market = map.value(QStringLiteral("market")).toString();
                        if (map.value(QStringLiteral("symbol")).toString() != security->symbol()) continue;
                        if (!market.isEmpty() && market.compare(security->market(), Qt::CaseInsensitive) != 0)
                            continue;
                        self->m_summaries.insert(security->identifier(), map);
                        break;
                    }
                }
            }
            if (auto parent = std::dynamic_pointer_cast<QXTradeSummaryWorkDelegate>(self->parentWork()))
                parent->tradeSummaryWorkRequestedSymbols(*self, identifiers, failure);
        });
}

std::optional<qx::Value> QXTradeSummaryWork::tradeSummaryOfSecuirty(const std::shared_ptr<QXSecurity> &security) const {
    if (!security) return std::nullopt;
    const auto it = m_summaries.constFind(security->identifier());
    if (it == m_summaries.constEnd()) return std::nullopt;
    return *it;
}
