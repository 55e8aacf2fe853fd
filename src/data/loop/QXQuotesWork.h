// The quotes core's work that keeps the shared security records of every displayed quote
// current. A view registers a quote request (get) and withdraws it (remove); the work then
//   - fetches each newly registered request at once (registrations within 50 ms are gathered,
//     one fetch per distinct request key),
//   - polls in loops on the default loop: detail and brief (marketQuote), corporate actions
//     (marketCorporates), thumbnails (watchlistThumbnail) and unit-share detail (3 s),
//   - fetches again when the user's quote level or a market's panel status changes,
//   - keeps the push topics of the registered securities subscribed (only the difference).
//
// Each pass sorts the securities of the chosen requests into symbol sets, applying the
// user's quote permissions and the markets' panel status in loop passes (delayed users get no
// Hong Kong real-time polling, A-shares need level 1, Australia a level other than 0), and
// hands the sets to the fetchers, which cut them into groups of at most 500 symbols.
//
// Threads: loop actions, the immediate fetch and event reactions run on the main thread;
// get/remove on the caller's. `lock` serialises symbol gathering and push resubscription; the
// order is lock → request cache → a request's securities.
#pragma once

#include "core/utilities/QXSemaphoreLock.h"
#include "data/loop/QXPanelStatusWork.h"
#include "data/loop/QXQuoteDetailRequest.h"
#include "data/loop/QXQuoteFetchers.h"
#include "data/loop/QXRequestSymbolEnumerate.h"
#include "data/loop/QXRunLoopWork.h"
#include "platform/notification_center.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class MQTTManager;
class QXUserCore;

using QXQuoteRequestPtr = std::shared_ptr<QXQuoteDetailRequest>;

// Posted with the list of securities (std::shared_ptr<QXSecurity> values) whose Hong Kong grey
// market changed state.
inline const QString kQXGreyMarketStateChangedNotification =
    QStringLiteral("com.iquarn.notification.greyMarketStateChangedNotification");

class QXQuotesWork : public QXCoreWork,
                     public QXPanelStatusMonitor,
                     public QXRunLoopWorkDelegate<QXQuoteRequestPtr, QString> {
public:
    using RunLoopWork = QXRunLoopWork<QXQuoteRequestPtr, QString>;

    static inline const QString kDetailLoopIdentifier =
        QStringLiteral("com.iquarn.quotesDetailLoopWorkIdentifier");
    static inline const QString kBriefLoopIdentifier =
        QStringLiteral("com.iquarn.quotesBriefLoopWorkIdentifier");
    static inline const QString kCorporatesLoopIdentifier =
        QStringLiteral("com.iquarn.corporatesLoopWorkIdentifier");
    static inline const QString kThumbnailLoopIdentifier =
        QStringLiteral("com.iquarn.thumbnailTrendLoopWorkIdentifier");
    static inline const QString kIndependentLoopIdentifier =
        QStringLiteral("com.iquarn.quotesIndependentDetailLoopWorkIdentifier");

    ~QXQuotesWork() override;

    void workInitialize() override;
    void workTeardown() override;

    // --- Registration ---

    void get(const QXQuoteRequestPtr &request);
    using QXCoreWork::remove;
    void remove(const std::shared_ptr<QXCoreRequestModel> &model, const QVariantMap &userInfo) override;

    std::shared_ptr<QXQuoteDetailWork> detailWork();
    std::shared_ptr<QXQuotesBriefWork> briefWork();
    std::shared_ptr<QXQuotesFUTWork> futWork();
    std::shared_ptr<RunLoopWork> runLoopWork();

    // Every registered request (a snapshot).
    QList<QXQuoteRequestPtr> allRequests();
    QList<QXQuoteRequestPtr> validRequestsWithBehavior(quint64 behavior);

    // --- Passes (nothing: every registered request) ---

    void fetchDetailWithRequests(const std::optional<QList<QXQuoteRequestPtr>> &requests, bool isLoop);
    void fetchBriefWithRequests(const std::optional<QList<QXQuoteRequestPtr>> &requests, bool isLoop);
    void fetchCorporatesWithRequests(const std::optional<QList<QXQuoteRequestPtr>> &requests, bool isLoop);
    void fetchThumbnailTrendWithRequests(const std::optional<QList<QXQuoteRequestPtr>> &requests,
                                         bool isLoop);
    void fetchIndependentDetailWithRequests(const std::optional<QList<QXQuoteRequestPtr>> &requests,
                                            bool isLoop);

    void quotesLoopAction();
    void quoteBriefAction();
    void corporatesLoopAction();
    void thumbnailTrendLoopAction();
    void independentQuotesLoopAction();

    // The immediate fetch of one request, by its behaviour code.
    void HTTPRequestWithRequst(const QXQuoteRequestPtr &request);
    void performExecutionOfRunLoopWork(RunLoopWork &work) override;

    // --- Event reactions ---

    void quotesLevelChanged();
    // A list of securities: one second later, on main, each fetches its grey-market detail on
    // its own, then the grey-market topics follow. Any other object is ignored.
    void greyMarketStateDidChange(const qx::Notification &notification);
    // A trading session changed state or its list needs refreshing: the US options of every
    // registered request, of any code, fetch their details and briefs at once (thumbnail trends
    // are left to the chart widgets).
    void tradingSessionStateDidChange();
    void userUpdatePanelStatus(QXUserCore *user, const QString &market, qint64 marketChangeType) override;

    // --- Symbol gathering and permissions ---

    std::optional<QXRequestSymbolEnumerate> symbolsFromRequests(const QList<QXQuoteRequestPtr> &requests,
                                                                bool isLoop);
    std::optional<QXRequestSymbolEnumerate> symbolsFromBriefRequests(const QList<QXQuoteRequestPtr> &requests,
                                                                     bool isLoop);
    std::optional<QXFundamentalSymbols>
    fundamentalSymbolsFromRequests(const QList<QXQuoteRequestPtr> &requests, bool isLoop);
    bool requestEnableOfMarket(const QString &market);
    bool requestEnableOfSecurity(const QXSecurity &security);
    bool requestEnableOfFUTSecurity(const QXSecurity &security);

    // --- Push subscriptions ---

    void resubscribeAlltopics();
    void resubscribeWithIsDIGIAccount(bool isDigi);
    void resubscribeGreyMarketTopics();
    // The topics subscribed now, per kind (none while nothing is).
    std::optional<QStringList> otherDetailArr() const;
    std::optional<QStringList> otherSimpleArr() const;
    std::optional<QStringList> digiDetailArr() const;
    std::optional<QStringList> digiSimpleArr() const;
    std::optional<QStringList> greyDetailArr() const;

private:
    std::shared_ptr<QXUserCore> userCore() const;
    QXUserQuotePermissions permissions() const;
    QXPanelStatusModel panelOfMarket(const QString &market) const;
    QXPanelStatusModel panelOfSecurity(const QXSecurity &security) const;
    QList<QXQuoteRequestPtr> chosen(const std::optional<QList<QXQuoteRequestPtr>> &requests);
    template <class Result, class Rule>
    std::optional<Result> gather(const QList<QXQuoteRequestPtr> &requests, Rule rule);

    QXSemaphoreLock m_lock;
    std::mutex m_membersMutex;
    std::shared_ptr<QXQuoteDetailWork> m_detailWork;
    std::shared_ptr<QXQuotesBriefWork> m_briefWork;
    std::shared_ptr<QXQuotesFUTWork> m_futWork;
    std::shared_ptr<RunLoopWork> m_runLoopWork;
    mutable std::mutex m_topicsMutex;
    std::optional<QStringList> m_digiDetailArr, m_otherDetailArr, m_digiSimpleArr, m_otherSimpleArr,
        m_greyDetailArr;
    QList<qx::NotificationCenter::Token> m_tokens;
};
