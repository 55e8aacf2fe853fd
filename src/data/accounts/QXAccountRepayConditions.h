// Repay conditions and contra assets of one margin or cash account. Repay conditions are the
// currencies in which a margin loan of a segment can be repaid; contra assets are the
// outstanding contra amounts of a cash account (the user's and the trust-receipt summary).
//
// Broker-routed and paper accounts have no margin loans: they are answered at once with no
// conditions. Every fetch ends in `done` once, with the error when it failed (the cached
// conditions stay).
#pragma once

#include "data/accounts/QXAccountRequests.h"
#include "data/loop/QXBaseCore.h"
#include "platform/decimal.h"

#include <QHash>

#include <functional>
#include <vector>

class QXAccountAssetRepayConditons {
public:
    // Repayable currencies per segment name ("SEC", "FUT", ...), as the service lists them.
    QHash<QString, QVariantList> currenciesOfSegment;

    // A margin loan of the segment may be repaid with that money in that currency.
    bool allowRepayWithMoney(const qx::Decimal &money, const QString &currency, quint64 segment, bool isIbAccount,
                             qint64 masterAccountCategoryType) const;
};

struct QXContraAssetWrapModel {
    qx::Value userContra;
    qx::Value trContra;
};

class QXAccountRepayContraWork : public QXCoreWork {
public:
    using Done = std::function<void(const std::optional<qx::Error> &)>;

    void fetchRepayCondition(const std::shared_ptr<QXAccountAssetRepayRequest> &request, const QString &accountID,
                             bool isGroup, bool isIbAccount, bool isVirtual, Done done);
    void reloadRepayCondition(const QString &accountID, bool isGroup, bool isIbAccount, bool isVirtual,
                              const std::vector<std::shared_ptr<QXAccountAssetRepayRequest>> &requests, Done done);
    void reloadContraAssetWithAccountType(const QString &accountType, const QString &accountID,
                                          const QString &currency, qint64 institutionWrapType, Done done);

    const std::shared_ptr<QXAccountAssetRepayConditons> &repayContitions() const { return m_repay; }
    const std::shared_ptr<QXContraAssetWrapModel> &contraWrapAsset() const { return m_contra; }

private:
    void fetchSegments(const QString &accountID, const QStringList &segments, Done done);

    std::shared_ptr<QXAccountAssetRepayConditons> m_repay;
    std::shared_ptr<QXContraAssetWrapModel> m_contra;
};
