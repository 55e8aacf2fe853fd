// The assets of one account: fetched through a 0.2 s throttle, merged from pushed snapshots
// segment by segment, and reported to the parent account work after every fetch, with the
// error when it failed (the cached records stay).
//
// Calls within 0.2 s become one fetch with the last call's account arguments; the loop and
// revocable flags of the burst are combined, so a forced reload is never swallowed by a loop
// tick that follows it.
//
// Broker-routed accounts fetch their asset record and their available cash from the
// broker-linked service side by side; paper accounts fetch from the paper service. A failure
// of either broker-linked call, or an answer that is not a dictionary, is reported as that
// error (what the other call brought is still kept).
//
// An institution login's allocation group (numbered like the accounts) fetches the group's
// aggregated assets; a group id that is not a number is refused without a call.
#pragma once

#include "data/accounts/QXAccountAssets.h"
#include "data/loop/QXBaseCore.h"
#include "platform/error.h"
#include "platform/executor.h"

#include <QList>
#include <QMap>

#include <memory>
#include <optional>

namespace com::quarnhold::alpha::asset {
class AssetAndPositionSnapshot;
class TotalAssetSummarySnapshot;
} // namespace com::quarnhold::alpha::asset
class QXAccountAssetWork;

class QXAccountAssetWorkDelegate {
public:
    virtual ~QXAccountAssetWorkDelegate() = default;
    virtual void assetWorkRequestError(QXAccountAssetWork &work, const std::optional<qx::Error> &error) = 0;
};

using QXAssetSnapshots =
    QMap<QString, std::shared_ptr<const com::quarnhold::alpha::asset::AssetAndPositionSnapshot>>;

class QXAccountAssetWork : public QXCoreWork {
public:
    void fetchAssetWithAccountType(const QString &accountType, const QString &accountID,
                                   bool institutionGroup, const QString &currency, bool isContra,
                                   qint64 institutionWrapType, bool isLoop, bool revocable);
    void updateAssetsWithSnapshots(
        const QXAssetSnapshots &snapshots,
        const std::shared_ptr<const com::quarnhold::alpha::asset::TotalAssetSummarySnapshot> &total);

    bool hadRequested() const { return m_hadRequested; }
    bool isRequesting() const { return m_isRequesting; }
    // A fetch has answered successfully at least once.
    bool hasAnswered() const { return m_hasAnswered; }
    double lastPushTime() const { return m_lastPushTime; }
    const std::shared_ptr<QXBSAccountAsset> &bsAsset() const { return m_bsAsset; }
    const std::shared_ptr<QXAggregateAsset> &aggregated() const { return m_aggregated; }
    const QString &currency() const { return m_currency; }
    const std::shared_ptr<QXIBAccountAsset> &ibAsset() const { return m_ibAsset; }
    const QList<std::shared_ptr<QXMaxAvailableCash>> &ibAvailableCashs() const { return m_ibAvailableCashs; }

    // Reports to the parent work (the asset request step of the account work).
    void report(const std::optional<qx::Error> &error);

private:
    struct Call {
        QString accountType, accountID, currency;
        bool institutionGroup = false, isContra = false, isLoop = true, revocable = true;
        qint64 wrapType = 0;
    };
    void runFetch(const Call &call);
    void fetchOminibusAsset(const Call &call);
    void fetchIBAsset();
    void fetchInstitutionAssetWithGroupId(const QString &groupId, const QString &currency);
    void setIbAsset(std::shared_ptr<QXIBAccountAsset> asset);

    bool m_hadRequested = false;
    bool m_isRequesting = false;
    bool m_hasAnswered = false;
    double m_lastPushTime = 0;
    std::shared_ptr<QXBSAccountAsset> m_bsAsset;
    std::shared_ptr<QXAggregateAsset> m_aggregated;
    std::shared_ptr<QXIBAccountAsset> m_ibAsset;
    QList<std::shared_ptr<QXMaxAvailableCash>> m_ibAvailableCashs;
    QString m_currency;
    std::optional<Call> m_pending;
    qx::CancelToken m_throttle;
};
