// The analytics sink: what the analytics facade (QXTracking) hands its calls to. It keeps
// the records in order, stamps each with the wall time, the distinct id (the login id after
// login(), a random id of this process before) and the super properties, and posts them in
// JSON batches to the analytics server: every flush interval, and as soon as a full batch is
// waiting. Records a failed batch held go back to the front of the queue and wait for the next
// tick; what is still unsent is kept in a file, so the next start sends it.
//
// The setting "analytics.enabled" (default true) turns analytics off: nothing is recorded
// or sent, and the pending records and their file are dropped.
//
// Any thread. Ticks of the flush timer run on the sink's executor (the main thread by default).
#pragma once

#include "platform/clock.h"
#include "platform/executor.h"
#include "platform/repeating_timer.h"
#include "platform/value.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace qx {

// The calls the facade makes on its analytics service.
class AnalyticsSDK {
public:
    virtual ~AnalyticsSDK() = default;
    virtual void start(const QString &serverURL) = 0;
    virtual void registerSuperProperties(const ValueMap &properties) = 0;
    virtual void enableLog(bool enabled) = 0;
    virtual void track(const QString &event, const ValueMap &properties) = 0;
    virtual void login(const QString &loginID) = 0;
    virtual void logout() = 0;
    virtual void set(const QString &profile, const Value &content) = 0;
    virtual void set(const ValueMap &profiles) = 0;
};

class AnalyticsSink final : public AnalyticsSDK {
public:
    // Posts one batch to the server; `done(true)` once the server has taken it. `done` may be
    // called on any thread, once.
    using Sender =
        std::function<void(const QString &serverURL, const ValueList &items, std::function<void(bool)> done)>;

    struct Options {
        std::chrono::milliseconds flushInterval = std::chrono::seconds(15);
        int batchSize = 50;
        // At most this many records are kept; the oldest go first.
        int maxPending = 10000;
        // Where unsent records are kept; empty: "Analytics/pending.json" in the caches folder of
        // the moment.
        QString storeFile;
        Clock *clock = nullptr;       // the current clock when null
        Executor *executor = nullptr; // the main thread when null
        Sender sender;                // the request engine of the analytics server when empty
    };

    explicit AnalyticsSink(Options options);
    ~AnalyticsSink() override;

    // The process's sink, with the default options.
    static AnalyticsSink &shared();

    static bool isEnabled();

    // Reads the records a previous run left unsent and starts the flush timer. A second call
    // only changes the server address.
    void start(const QString &serverURL) override;
    void registerSuperProperties(const ValueMap &properties) override;
    void enableLog(bool enabled) override;
    void track(const QString &event, const ValueMap &properties) override;
    void login(const QString &loginID) override;
    void logout() override;
    void set(const QString &profile, const Value &content) override;
    void set(const ValueMap &profiles) override;

    // Sends the oldest batch now (nothing while a batch is on its way or before start()).
    void flush();
    // Writes the unsent records to the store file (removes it when there are none).
    void persist();

    bool isStarted() const;
    // A batch is on its way (flush() does nothing until its answer has come).
    bool isSending() const;
    int pendingCount() const;
    ValueMap superProperties() const;
    QString distinctID() const;

private:
    void append(ValueMap record);
    void sent(const ValueList &items, bool ok);
    void writeStoreLocked();
    QString storeFileLocked();
    void dropAllLocked();

    Options m_options;
    mutable std::mutex m_mutex;
    std::deque<ValueMap> m_pending;
    ValueMap m_superProperties;
    QString m_anonymousID;
    QString m_loginID;
    QString m_serverURL;
    bool m_started = false;
    bool m_sending = false;
    bool m_backingOff = false;
    bool m_logEnabled = false;
    std::unique_ptr<RepeatingTimer> m_timer;
    // Answers and the quit notice that come after the sink is gone find this expired.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::unique_ptr<QObject> m_quitContext;
};

} // namespace qx
