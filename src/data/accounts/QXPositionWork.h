// The positions of one account per segment, fetched over HTTP or received as push snapshots.
// Every new list is merged into the cached one so the position objects views hold stay the
// same objects; the parent account work hears whether the list changed.
//
// Runs on the main thread. A pushed snapshot newer than an HTTP fetch still in flight wins:
// each segment counts the snapshots applied, and an answer of a fetch that started before
// the last snapshot is dropped (it only ends the fetch).
//
// Each account kind has its own work (workForAccount): omnibus and institution accounts fetch
// per segment from the omnibus service, paper accounts the same from the paper service, and
// broker-routed accounts fetch every position at once from the broker-linked service and
// report them as SEC. Received securities positions take the latest prices of the US briefs,
// futures positions their contracts ("/fut/contract/codes"); a failed enrichment leaves the
// prices or contracts out and the positions are stored all the same.
#pragma once

#include "data/accounts/QXAccountCoreWorkBasicInfo.h"
#include "data/accounts/QXAccountRequests.h"

#include <QHash>
#include <QMap>
#include <QSet>

namespace com::quarnhold::alpha::asset {
class AssetAndPositionSnapshot;
}
class QXPortfolioPositionGroupModel;
class QXPositionSegmentSummary;
class QXBasePositionWork;

class QXPositionWorkResponse {
public:
    virtual ~QXPositionWorkResponse() = default;
    virtual void positionWorkResponse(QXBasePositionWork &work, const std::optional<qx::Error> &error,
                                      const QString &segmentRawValue, bool listChanged) = 0;
};

using QXPositionSnapshots =
    QMap<QString, std::shared_ptr<const com::quarnhold::alpha::asset::AssetAndPositionSnapshot>>;

class QXBasePositionWork : public QXBaseAccountSubWork {
public:
    // The position work of the account's kind.
    static std::shared_ptr<QXBasePositionWork>
    workForAccount(const std::shared_ptr<QXBaseCore> &core, const std::shared_ptr<QXCoreWork> &parentWork,
                   const std::shared_ptr<QXAccountCoreWorkBasicInfo> &basicInfo);

    // Position modes.
    static constexpr quint64 single = 1;
    static constexpr quint64 combination = 2;

    QXPositionList positionsOfSubType(quint64 segment, quint64 positionMode) const;
    bool accountSupportMlegPosition(quint64 positionMode, quint64 segment) const;
    QXPositionList allSegmentPositionsOfMode(quint64 positionMode) const;
    QXPositionList positionsOfSecurities(const QXSecurityList &securities) const;
    QXPositionList positionsOfSecurities(const QXSecurityList &securities, quint64 positionMode,
                                         bool ignoreMode = false) const;
    // The position of one security by its kind: a combination (or its legs reversed), a
    // futures option, any other security.
    std::shared_ptr<QXPortfolioPositionModel>
    fetchPositionModelForSecurity(const std::shared_ptr<QXSecurity> &security) const;
    std::shared_ptr<QXPositionSegmentSummary> segmentSummaryOfSegment(quint64 segment) const;
    QStringList symbolsOfAccountSubType(quint64 mask) const;

    // Merges `fresh` into `cached` (see the file comment); `changed` tells whether the list changed.
    static QXPositionList mappingCachedPositions(const QXPositionList &cached, const QXPositionList &fresh,
                                                 const QString &segmentName, bool &changed,
                                                 const QString &tracingFrom);

    virtual void requestWithSubTypes(const QSet<QString> &, bool) {}
    virtual void resetPortfolioUnifyPushTime() {}
    virtual void updatePositionsWithSnapshots(const QXPositionSnapshots &) {}

protected:
    struct Segment {
        QXPositionList positions;
        QXPositionList complexPositions; // SEC only
        QHash<QString, std::shared_ptr<QXPortfolioPositionModel>> map;
        QHash<QString, std::shared_ptr<QXPortfolioPositionModel>> complexMap;
        std::shared_ptr<QXPositionSegmentSummary> summary;
        bool requesting = false;
        quint64 pushGeneration = 0;
    };
    Segment &segment(quint64 segment);
    const Segment &segment(quint64 segment) const;
    void report(const std::optional<qx::Error> &error, const QString &name, bool changed);
    // Merges the fetched (or pushed) positions of a segment into its lists, stores them and
    // reports; `endsFetch` clears the segment's fetch flag.
    void storePositions(const QXPositionList &positions, const QXPositionList &complexPositions,
                        const std::optional<qx::Error> &error, bool listChanged, const QString &subType,
                        bool endsFetch);

    Segment m_sec, m_fut, m_fund, m_digi;
};

class QXOmniPositionWork : public QXBasePositionWork {
public:
    void requestWithSubTypes(const QSet<QString> &subTypes, bool revocable) override;
    void resetPortfolioUnifyPushTime() override { m_lastPushTime = 0; }
    void updatePositionsWithSnapshots(const QXPositionSnapshots &snapshots) override;

    void fillupPositionGroups(const std::shared_ptr<QXPortfolioPositionGroupModel> &group,
                              const std::optional<qx::Error> &error, const QString &subtype,
                              const QString &tracingFrom);
    bool isRequesting(const QString &subType) const {
        return segment(QXAccountSegmentFromName(subType)).requesting;
    }
    double lastPushTime() const { return m_lastPushTime; }

private:
    void fillup(const std::shared_ptr<QXPortfolioPositionGroupModel> &group,
                const std::optional<qx::Error> &error, const QString &subtype, const QString &tracingFrom,
                std::optional<quint64> fetchGeneration);
    void finishFillup(const std::shared_ptr<QXPortfolioPositionGroupModel> &group, const QString &subtype,
                      const QString &tracingFrom, std::optional<quint64> fetchGeneration);
    double m_lastPushTime = 0;
};

// Positions of a broker-routed account: one fetch of every position ("ALL") at a time, merged
// into the SEC list and reported as SEC. Pushed snapshots do not apply to these accounts.
class QXIBPositionWork : public QXBasePositionWork {
public:
    void requestWithSubTypes(const QSet<QString> &subTypes, bool revocable) override;
    bool isRequesting() const { return m_sec.requesting; }
};
