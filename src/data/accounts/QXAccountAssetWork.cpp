#include "data/accounts/QXAccountAssetWork.h"

#include "asset_and_position_snapshot.pb.h"
#include "core/utilities/QXCodePredicates.h"
#include "data/accounts/QXAccountRequests.h"
#include "data/accounts/QXAccountServices.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "platform/log.h"
#include "total_asset_summary_snapshot.pb.h"

namespace {

qx::Error assetError(const QString &message) {
    return qx::Error{QStringLiteral("QXAccountAssetWork"), -1, message, {}};
}

std::shared_ptr<QXBSSubAccountAsset> subAsset(const qx::Value &value) {
    if (value.typeId() != QMetaType::QVariantMap) return nullptr;
    return std::make_shared<QXBSSubAccountAsset>(value.toMap());
}

} // namespace

void QXAccountAssetWork::fetchAssetWithAccountType(const QString &accountType, const QString &accountID,
                                                   bool institutionGroup, const QString &currency,
                                                   bool isContra, qint64 institutionWrapType, bool isLoop,
                                                   bool revocable) {
    m_hadRequested = true;
    Call call{accountType, accountID, currency,  institutionGroup,
              isContra,    isLoop,    revocable, institutionWrapType};
    if (m_pending) {
        // Inside the window: the last arguments, the flags of the whole burst.
        call.isLoop = call.isLoop && m_pending->isLoop;
        call.revocable = call.revocable && m_pending->revocable;
        m_pending = call;
        return;
    }
    m_pending = call;
    std::weak_ptr<QXCoreWork> weakSelf = weak_from_this();
    m_throttle = QXAccountHooks::runAfter()(200, [weakSelf] {
        auto self = std::static_pointer_cast<QXAccountAssetWork>(weakSelf.lock());
        if (!self || !self->m_pending) return;
        const Call call = *self->m_pending;
        self->m_pending.reset();
        self->runFetch(call);
    });
}

void QXAccountAssetWork::runFetch(const Call &call) {
    const bool broker = QXCodePredicates::isIBAccountType(call.accountType);
    if (!broker && call.revocable && QXAccountHooks::pushConnected()() &&
        QXAccountHooks::serverTime()() - m_lastPushTime < 5000) {
        qx::log::debug(">>> Unify Assets Push: skip http request");
        if (!call.isLoop) report(std::nullopt);
        return;
    }
    const auto user = QXAccountUserInfo::current();
    if (call.institutionGroup && user && user->isInstitutionLogin())
        return fetchInstitutionAssetWithGroupId(call.accountID, call.currency);
    if (broker) return fetchIBAsset();
    fetchOminibusAsset(call);
}

void QXAccountAssetWork::fetchInstitutionAssetWithGroupId(const QString &groupId, const QString &currency) {
    bool numeric = false;
    groupId.toULongLong(&numeric);
    if (!numeric) return report(assetError(QStringLiteral("groupId is invalid")));
    m_isRequesting = true;
    std::weak_ptr<QXCoreWork> weakSelf = weak_from_this();
    QXAccountServices::shared()->fetchAllocationGroupAssets(
        {groupId}, currency,
        [weakSelf, groupId](const qx::Value &answer, const std::optional<qx::Error> &error) {
            auto self = std::static_pointer_cast<QXAccountAssetWork>(weakSelf.lock());
            if (!self) return;
            self->m_isRequesting = false;
            if (error) return self->report(error);
            if (answer.typeId() != QMetaType::QVariantList)
                return self->report(assetError(QStringLiteral("the group asset answer is not a list")));
            // The group's own element; without one the cached records stay.
            for (const QVariant &item : answer.toList()) {
                if (item.typeId() != QMetaType::QVariantMap) continue;
                const QVariantMap map = item.toMap();
                if (map.value(QStringLiteral("groupId")).toString() != groupId) continue;
                auto asset = std::make_shared<QXBSAccountAsset>(map);
                asset->sec = subAsset(map.value(QStringLiteral("sec")));
                asset->fut = subAsset(map.value(QStringLiteral("fut")));
                asset->digi = subAsset(map.value(QStringLiteral("digi")));
                asset->fund = subAsset(map.value(QStringLiteral("fund")));
                self->m_bsAsset = asset;
                const qx::Value aggregated = map.value(QStringLiteral("aggregated"));
                if (aggregated.typeId() == QMetaType::QVariantMap) {
                    self->m_aggregated = std::make_shared<QXAggregateAsset>(aggregated.toMap());
                    self->m_currency = self->m_aggregated->currency();
                }
                self->m_hasAnswered = true;
                break;
            }
            self->report(std::nullopt);
        });
}

void QXAccountAssetWork::setIbAsset(std::shared_ptr<QXIBAccountAsset> asset) {
    m_ibAsset = std::move(asset);
    if (!m_ibAsset) return;
    m_ibAsset->setAccountSubType(1);
    m_currency = m_ibAsset->currency();
}

void QXAccountAssetWork::fetchIBAsset() {
    m_isRequesting = true;
    struct Pair {
        int answered = 0;
        std::optional<qx::Error> error;
    };
    auto pair = std::make_shared<Pair>();
    std::weak_ptr<QXCoreWork> weakSelf = weak_from_this();
    // Both calls answer before the report; the first failure is the one reported.
    const auto done = [weakSelf, pair](const std::optional<qx::Error> &error) {
        if (error && !pair->error) pair->error = error;
        if (++pair->answered < 2) return;
        auto self = std::static_pointer_cast<QXAccountAssetWork>(weakSelf.lock());
        if (!self) return;
        self->m_isRequesting = false;
        if (!pair->error) self->m_hasAnswered = true;
        self->report(pair->error);
    };
    QXAccountServices::shared()->fetchBrokerMaxCash(
        [weakSelf, done](const qx::Value &answer, const std::optional<qx::Error> &error) {
            auto self = std::static_pointer_cast<QXAccountAssetWork>(weakSelf.lock());
            if (!self) return;
            if (error) return done(error);
            if (answer.typeId() != QMetaType::QVariantMap)
                return done(assetError(QStringLiteral("the available cash answer is not a dictionary")));
            const qx::Value list = answer.toMap().value(QStringLiteral("availableCashByCurrencies"));
            if (list.typeId() == QMetaType::QVariantList) {
                QList<std::shared_ptr<QXMaxAvailableCash>> cashs;
                for (const QVariant &item : list.toList())
                    if (item.typeId() == QMetaType::QVariantMap)
                        cashs.append(QXMaxAvailableCash::parseJson(item.toMap()));
                self->m_ibAvailableCashs = cashs;
            }
            done(std::nullopt);
        });
    QXAccountServices::shared()->fetchBrokerPortfolioAsset(
        [weakSelf, done](const qx::Value &answer, const std::optional<qx::Error> &error) {
            auto self = std::static_pointer_cast<QXAccountAssetWork>(weakSelf.lock());
            if (!self) return;
            if (error) return done(error);
            if (answer.typeId() != QMetaType::QVariantMap)
                return done(assetError(QStringLiteral("the asset answer is not a dictionary")));
            const QVariantMap map = answer.toMap();
            const qx::Value items = map.value(QStringLiteral("items"));
            if (items.typeId() == QMetaType::QVariantList) {
                // The first item is the account's record; none leaves the cached one.
                const QVariantList list = items.toList();
                if (!list.isEmpty() && list.first().typeId() == QMetaType::QVariantMap)
                    self->setIbAsset(QXIBAccountAsset::fromServiceItem(list.first().toMap()));
            } else {
                // The record's fields at the top level of the answer.
                QVariantMap item = map;
                item.remove(QStringLiteral("ret"));
                self->setIbAsset(QXIBAccountAsset::fromServiceItem(item));
            }
            done(std::nullopt);
        });
}

void QXAccountAssetWork::fetchOminibusAsset(const Call &call) {
    m_isRequesting = true;
    std::weak_ptr<QXCoreWork> weakSelf = weak_from_this();
    const bool paper = QXCodePredicates::isVirtualAccountType(call.accountType);
    auto completion = [weakSelf](const qx::Value &answer, const std::optional<qx::Error> &error) {
        auto self = std::static_pointer_cast<QXAccountAssetWork>(weakSelf.lock());
        if (!self) return;
        self->m_isRequesting = false;
        if (error) return self->report(error);
        if (answer.typeId() != QMetaType::QVariantMap)
            return self->report(assetError(QStringLiteral("the asset answer is not a dictionary")));
        QVariantMap map = answer.toMap();
        const qx::Value total = map.value(QStringLiteral("totalAssetSummary"));
        auto asset = std::make_shared<QXBSAccountAsset>(map);
        asset->sec = subAsset(map.value(QStringLiteral("sec")));
        asset->fut = subAsset(map.value(QStringLiteral("fut")));
        asset->digi = subAsset(map.value(QStringLiteral("digi")));
        asset->fund = subAsset(map.value(QStringLiteral("fund")));
        self->m_bsAsset = asset;
        self->m_hasAnswered = true;
        if (total.typeId() == QMetaType::QVariantMap) {
            self->m_aggregated = std::make_shared<QXAggregateAsset>(total.toMap());
            self->m_currency = self->m_aggregated->currency();
        }
        self->report(std::nullopt);
    };
    if (paper)
        QXAccountServices::shared()->fetchPaperAssets(call.accountID, call.currency, std::move(completion));
    else
        QXAccountServices::shared()->fetchProtfolioAssets(call.accountID, call.currency,
                                                          std::move(completion));
}

void QXAccountAssetWork::updateAssetsWithSnapshots(
    const QXAssetSnapshots &snapshots,
    const std::shared_ptr<const com::quarnhold::alpha::asset::TotalAssetSummarySnapshot> &total) {
    if (snapshots.isEmpty()) return;
    const double now = QXAccountHooks::serverTime()();
    const double cutoff = now - 2000;
    // Segments not in this push, or stale in it, keep their last record.
    auto merged =
        m_bsAsset ? std::make_shared<QXBSAccountAsset>(*m_bsAsset) : std::make_shared<QXBSAccountAsset>();
    bool placed = false;
    for (auto it = snapshots.constBegin(); it != snapshots.constEnd(); ++it) {
        if (!QXAccountSupportedSegments().contains(it.key()) || !it.value()) continue;
        const auto &snapshot = *it.value();
        if (double(snapshot.timestamp()) < cutoff) continue;
        if (!snapshot.has_assetsnapshot()) {
            qx::log::error("资产长链接数据转换异常，缺少长链接数据assetSnapshot");
            continue;
        }
        merged->setOfSegment(
            QXAccountSegmentFromName(it.key()),
            std::make_shared<QXBSSubAccountAsset>(QXAssetValues::valuesOfMessage(snapshot.assetsnapshot())));
        placed = true;
    }
    if (!placed) return;
    m_bsAsset = merged;
    m_lastPushTime = now;
    if (total) {
        m_aggregated = std::make_shared<QXAggregateAsset>(QXAssetValues::valuesOfMessage(*total));
        m_currency = m_aggregated->currency();
    }
    report(std::nullopt);
}

void QXAccountAssetWork::report(const std::optional<qx::Error> &error) {
    if (auto parent = std::dynamic_pointer_cast<QXAccountAssetWorkDelegate>(parentWork()))
        parent->assetWorkRequestError(*this, error);
}
