// The market-data core of one signed-in user.
//
// 1. The registry of live security records: one shared QXSecurity per unique symbol, made on
//    first request and kept while the core lives, so quote answers and pushes update every view
//    of that security in place.
// 2. The entry to the market-data works: each kind of work is made on first use, by the factory
//    its subsystem registers at start-up (the works live in other subsystems, above or beside
//    this one), and kept for the core's life. Withdrawals are routed by the request's kind
//    through routes those subsystems register, in order; the first that matches decides, and an
//    unmatched request is forgotten by the base core.
// 3. Quote pushes (categories 1 quote detail, 11 simple quote, 20 grey market) update the
//    registered securities (never registering new ones) and are relayed once to the trend and
//    candle works.
//
// Sign-out: teardown() ends every work made here (they remove their loop works), so the next
// user's works start afresh.
#pragma once

#include "core/security/QXSecurity.h"
#include "core/utilities/QXSemaphoreLock.h"
#include "data/loop/QXBaseCore.h"
#include "platform/notification_center.h"

#include <QHash>
#include <QList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

enum class QXQuotesWorkKind {
    quotesWork,
    kchartWork,
    trendChartWork,
    corporateActionWork,
    marketRankingWork,
    askBidWork,
    topicsWork,
    optionChainWork,
    CYQWork,
    pricePointWork,
    tradeTickWork,
    tradeTickBriefWork,
    warStatWork,
    marketBoardWork,
    stockAlert,
    greeksWork,
    optionAnalysisWork,
    optionExpiryListWork,
    optionRollWork,
    mlegDetailWork,
    delayQuotesWork,
    financialMetricWork,
    participateAskBidWork,
    ipoStatusFetchWork,
    marketIndustryWork,
};

// Pushed quotes: security identifier → the pushed message (a protobuf quote message, or a
// grey-market message for category 20), as the push layer posts them.
using QXQuotePushMap = QVariantMap;

// The trend and candle works take pushed quotes through this.
class QXQuotesChartRelay {
public:
    virtual ~QXQuotesChartRelay() = default;
    virtual void quotesDetailUpdate(const QXQuotePushMap &quotes) = 0;
};

// How a pushed message is written into a security record. The standard one
// (QXSecurityQuotePushApplier) takes the push manager's decoded quote messages; tests install
// their own.
class QXQuotePushApplier {
public:
    virtual ~QXQuotePushApplier() = default;
    // Writes a quote message into the record; answers the message's timestamp when it has one.
    virtual std::optional<double> assignQuote(QXSecurity &security, const QVariant &message) = 0;
    // Whether the message is a grey-market message.
    virtual bool isGreyQuote(const QVariant &message) const = 0;
    virtual std::optional<double> assignGreyQuote(QXSecurity &security, const QVariant &message) = 0;
    // The grey-market message as a quote message, for the chart works.
    virtual QVariant convertToQuoteMessage(const QVariant &greyMessage) const = 0;
    virtual void updateTimeStamp(QXSecurity &security, double timestamp) = 0;
};

class QXQuotesWork;
class QXQuoteDetailRequest;
class MQTTManager;

class QXQuotesCore : public QXBaseCore, public QXUserCoreInnerDelegate {
public:
    using WorkFactory = std::function<std::shared_ptr<QXCoreWork>(const std::shared_ptr<QXQuotesCore> &core)>;
    // Answers whether it took the request (the route matched).
    using RemovalRoute = std::function<bool(
        QXQuotesCore &core, const std::shared_ptr<QXCoreRequestModel> &request, const QVariantMap &userInfo)>;

    ~QXQuotesCore() override;

    // --- Process-wide registration (start-up, tests) ---

    static void registerWorkFactory(QXQuotesWorkKind kind, WorkFactory factory);
    static void unregisterWorkFactory(QXQuotesWorkKind kind);
    // Routes are tried in the order they were added.
    static void addRemovalRoute(RemovalRoute route);
    // A route for one request class (and its subclasses) to a handler.
    template <class Request>
    static void addRemovalRoute(
        std::function<void(QXQuotesCore &, const std::shared_ptr<Request> &, const QVariantMap &)> handler) {
        addRemovalRoute([handler](QXQuotesCore &core, const std::shared_ptr<QXCoreRequestModel> &request,
                                  const QVariantMap &userInfo) {
            const auto typed = std::dynamic_pointer_cast<Request>(request);
            if (!typed) return false;
            handler(core, typed, userInfo);
            return true;
        });
    }
    static void clearRemovalRoutes();
    static void setQuotePushApplier(std::shared_ptr<QXQuotePushApplier> applier);
    // The push manager whose categories the cores observe and whose connections take the quote
    // topics: the shared one unless a test installs another (nullptr restores it). A core keeps
    // the manager it was made with.
    static void setPushManager(std::shared_ptr<MQTTManager> manager);
    static std::shared_ptr<MQTTManager> installedPushManager();
    static MQTTManager &pushManager();
    static std::shared_ptr<QXQuotePushApplier> quotePushApplier();

    // --- Security registry ---

    // The shared record of the stock, made and registered when missing; nothing without a
    // unique symbol.
    std::shared_ptr<QXSecurity> securityWithStock(const std::shared_ptr<QXStockModel> &stock);
    std::shared_ptr<QXSecurity> securityWithIdentifier(const QString &identifier);
    QList<std::shared_ptr<QXSecurity>>
    securitiesWithStocks(const QList<std::shared_ptr<QXStockModel>> &stocks);
    QList<std::shared_ptr<QXSecurity>> securitiesWithIdentifiers(const QStringList &identifiers);
    std::shared_ptr<QXSecurity> securityWithStockParams(const std::optional<QVariantMap> &params);

    // --- Works ---

    // The work of the kind, made on first use; nothing when no factory is registered for it.
    std::shared_ptr<QXCoreWork> work(QXQuotesWorkKind kind);
    template <class W> std::shared_ptr<W> workAs(QXQuotesWorkKind kind) {
        return std::dynamic_pointer_cast<W>(work(kind));
    }
    // The work if it was made already.
    std::shared_ptr<QXCoreWork> existingWork(QXQuotesWorkKind kind) const;
    // The quote work (built in: made here unless a factory is registered for it).
    std::shared_ptr<QXQuotesWork> quotesWork();

    // --- Quote requests ---

    // Registers a view's quote request with the quote work: fetched at once, then polled, its
    // securities' push topics subscribed; remove() withdraws it.
    void get(const std::shared_ptr<QXQuoteDetailRequest> &request);

    // --- Withdrawal ---

    using QXBaseCore::remove;
    void remove(const std::shared_ptr<QXCoreRequestModel> &request, const QVariantMap &userInfo) override;
    // The base core's removal, for routes that end there.
    void baseRemove(const std::shared_ptr<QXCoreRequestModel> &request, const QVariantMap &userInfo) {
        QXBaseCore::remove(request, userInfo);
    }

    // --- Network and quote levels ---

    void applicationNetworkStatusChanged(QXApplication &application, quint64 status) override;
    void quotesLevelChangedOfActiveUser() override {}

    // --- Pushes ---

    void updateWithMQTTQuotesResponse(const std::optional<QXQuotePushMap> &quotes);
    void updateWithGreyQuotesResponse(const std::optional<QXQuotePushMap> &quotes);
    // Simple quotes update the records and reach each chart work once.
    void transmitSimpleQuotesToWorks(const std::optional<QXQuotePushMap> &quotes);

    // Ends every work made here and forgets the requests; the records stay for the core's life.
    void teardown() override;

protected:
    // Observes the three push categories on the push manager's notification centre.
    void coreInitialize() override;

private:
    void relayToCharts(const QXQuotePushMap &quotes);

    QXSemaphoreLock m_lock; // guards the security cache
    QHash<QString, std::shared_ptr<QXSecurity>> m_securityCache;
    mutable std::recursive_mutex m_worksMutex;
    QHash<int, std::shared_ptr<QXCoreWork>> m_works;
    QList<qx::NotificationCenter::Token> m_pushTokens;
    std::shared_ptr<MQTTManager> m_pushManagerHold; // an installed manager, kept while observed
    MQTTManager *m_pushManager = nullptr;
};
