// The process-wide list of futures exchanges, fetched from the futures contract service, kept
// with a lookup by exchange identifier and treated as fresh for one hour. Offered as it is
// (exchangeWith) and as signals that fetch when the list is missing or stale.
//
// Fetching is prepared, not performed: refreshAll() makes the cold request signal, and a
// subscriber of getExchanges() or exchangeSignalWithID() sends it. Main thread.
#pragma once

#include "core/models/QXFuturesExchangeModel.h"
#include "core/utilities/QXHook.h"
#include "platform/signal.h"
#include "platform/value.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>
#include <mutex>

// The futures contract service's GET "/fut/exchange/all": a cold signal of the answered list of
// exchange dictionaries (or the failure). The network layer installs it; until then it fails.
QXHook<qx::Signal<qx::Value>()> &QXFuturesExchangesFetchHook();
// Registers a periodic action with the polling loop while `target` lives (interval in seconds).
// The data layer installs it; until then nothing repeats.
QXHook<void(std::weak_ptr<void> target, std::function<void()> action, const QString &identifier, double interval)> &
QXFUTExchangesLoopHook();

class QXFUTExchanges : public std::enable_shared_from_this<QXFUTExchanges> {
public:
    using ExchangePtr = std::shared_ptr<QXFuturesExchangeModel>;
    using ExchangeList = QList<ExchangePtr>;
    using ExchangeMap = QHash<QString, ExchangePtr>;

    static constexpr double kFreshMs = 3600000.0;    // the list is fresh for one hour
    static constexpr double kMissRefreshMs = 2000.0; // a miss prepares a fetch once the list is this old
    static inline const QString kLoopIdentifier = QStringLiteral("com.iquarn.futExchangeWork");

    // The shared instance; made on first use, when it registers its hourly refresh.
    static std::shared_ptr<QXFUTExchanges> shared();
    // A separate instance without the hourly refresh (tests).
    static std::shared_ptr<QXFUTExchanges> make();

    ExchangeList exchanges() const;
    ExchangeMap exchangeMap() const;
    double lastRequstTime() const;
    bool isRequesting() const;
    // The prepared fetch (empty before the first refreshAll()).
    qx::Signal<ExchangeList> requstSignal() const;

    // The cached list at once while it is fresh and not empty; otherwise the fetch.
    qx::Signal<ExchangeList> getExchanges();
    // The exchange at once while the list is fresh and holds it; otherwise the fetch, mapped to
    // that exchange (nullptr when the answer lacks it).
    qx::Signal<ExchangePtr> exchangeSignalWithID(const QString &exchangeId);
    // The cached exchange or nullptr. A miss prepares a fetch unless the list was stored less
    // than two seconds ago.
    ExchangePtr exchangeWith(const QString &exchangeId);
    // The known exchanges of the identifiers; unknown ones are left out.
    ExchangeMap exchangesWithIDs(const QStringList &exchangeIds) const;
    // Prepares a fetch unless one is prepared and unanswered.
    void refreshAll();

    // Records of an answered list; elements that are not dictionaries are dropped.
    static ExchangeList exchangesOfAnswer(const qx::Value &answer);

private:
    QXFUTExchanges() = default;
    bool isFresh(double now) const;
    void store(const ExchangeList &list);

    mutable std::mutex m_mutex;
    ExchangeList m_exchanges;
    ExchangeMap m_exchangeMap;
    double m_lastRequstTime = 0;
    bool m_isRequesting = false;
    qx::Signal<ExchangeList> m_requstSignal;
};
