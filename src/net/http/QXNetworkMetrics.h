// Network metrics: the timing of selected requests (total time, bytes, and the DNS, connect
// and TLS moments where the network stack gives them), one "|"-separated text line per
// request, batched and uploaded gzip-compressed to the monitoring report service.
//
// Only users that the server's rule list selects are measured: setup() fetches the rules
// after sign-in; until a rule selects the signed-in user nothing is recorded, and with
// isEnabled() off nothing is fetched or recorded at all. A line carries the request's host
// and path only: never its query, its user information or any header, so no token, key or
// signature can reach the report.
//
// Two seams reach services above the HTTP layer:
//   ruleListFetchHook(): the mobile back-end's rule list (installed with the service
//     engines; its fallback answers an error, so nobody is selected);
//   statisticsUploadHook(): hands the compressed batch to the monitoring report service
//     (installed by the diagnostics area; its fallback answers an error, and the batch is
//     dropped as any failed upload is).
// Lines are kept on the serial queue "com.iquarn.metrics.serialQueue"; uploads go out when
// `reportEachCount` lines have gathered and on the 60 s report timer (on the current clock).
#pragma once

#include "core/utilities/QXHook.h"
#include "platform/error.h"
#include "platform/value.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace qx {
class RepeatingTimer;
class SerialQueue;
} // namespace qx

class QXURLRequest;
struct QXTransferResult;

enum class MetricsSourceType { httpEngine, httpSecondLayer, mqtt };

// What one measured request reports, in line order.
class QXMetricsStatisticsProtocol {
public:
    virtual ~QXMetricsStatisticsProtocol() = default;

    virtual double timestamp() const = 0; // server-corrected milliseconds
    virtual QString host() const = 0;
    virtual QString path() const = 0;
    virtual int statusCode() const = 0;
    virtual qint64 duration() const = 0; // whole milliseconds
    virtual qint64 dnsDuration() const = 0;
    virtual qint64 tlsDuration() const = 0;
    virtual qint64 connectDuration() const = 0;
    virtual qint64 sentBytes() const = 0;
    virtual qint64 receivedBytes() const = 0;
    virtual QString extra() const { return QString(); }

    // "0|timestamp|host|path|status|duration|dns|tls|connect|sent|received|extra".
    QString statisticsLine() const;
};

// One network transaction as the HTTP layer saw it. Moments are seconds on any one clock;
// a missing moment makes its duration 0.
class QXNetworkTransactionMetrics final : public QXMetricsStatisticsProtocol {
public:
    // Keeps the scheme, host and path of `url` only (no user information, query or fragment).
    void setRequestURL(const QUrl &url);
    const QUrl &requestURL() const { return m_url; }

    double serverTimestamp = 0;
    int responseStatusCode = 0; // 0: no answer came
    std::optional<double> fetchStart, responseEnd;
    std::optional<double> domainLookupStart, domainLookupEnd;
    std::optional<double> connectStart, connectEnd;
    std::optional<double> secureConnectionStart, secureConnectionEnd;
    qint64 requestHeaderBytesSent = 0;
    qint64 requestBodyBytesSent = 0;
    qint64 responseBodyBytesReceived = 0;

    // The transaction of a finished transfer: the request's size as sent (request line,
    // header fields, body), the answer's status and body size, and the two moments given.
    // The server time comes from QXServerTimestampHook.
    static QXNetworkTransactionMetrics ofTransfer(const QXURLRequest &request, const QXTransferResult &result,
                                                  double fetchStartSeconds, double responseEndSeconds);

    // The difference of two moments in whole milliseconds; 0 when either is missing.
    static qint64 millisecondsBetween(const std::optional<double> &start, const std::optional<double> &end);

    double timestamp() const override { return serverTimestamp; }
    QString host() const override { return m_url.host(); }
    // Escaped as on the wire, "|" too, so that no path can add a field to the line.
    QString path() const override;
    int statusCode() const override { return responseStatusCode; }
    qint64 duration() const override { return millisecondsBetween(fetchStart, responseEnd); }
    qint64 dnsDuration() const override { return millisecondsBetween(domainLookupStart, domainLookupEnd); }
    qint64 tlsDuration() const override {
        return millisecondsBetween(secureConnectionStart, secureConnectionEnd);
    }
    qint64 connectDuration() const override { return millisecondsBetween(connectStart, connectEnd); }
    qint64 sentBytes() const override { return requestHeaderBytesSent + requestBodyBytesSent; }
    qint64 receivedBytes() const override { return responseBodyBytesReceived; }

private:
    QUrl m_url;
};

class QXNetworkMetrics : public std::enable_shared_from_this<QXNetworkMetrics> {
public:
    using Completion = std::function<void(const qx::Value &answer, const std::optional<qx::Error> &error)>;
    static constexpr int kReportIntervalSeconds = 60;

    // The process's collector (tests may put another in its place with setShared()).
    static std::shared_ptr<QXNetworkMetrics> shared();
    // Null restores the process's own.
    static void setShared(std::shared_ptr<QXNetworkMetrics> metrics);
    static std::shared_ptr<QXNetworkMetrics> create();
    ~QXNetworkMetrics();

    // GET the personalised rule list of the mobile back-end ("personalizeRuleList").
    static QXHook<void(Completion)> &ruleListFetchHook();
    // POST one compressed batch to the monitoring report service; the answer map's "ret"
    // says how it went (0 success, 2 threshold limit).
    static QXHook<void(const QByteArray &gzippedLines, Completion)> &statisticsUploadHook();

    bool isEnabled() const { return m_enabled.load(); }
    void setEnabled(bool enabled) { m_enabled.store(enabled); }
    bool isAllowedStatistics() const { return m_allowed.load(); }
    bool isInterfaceValid() const { return m_interfaceValid.load(); }
    int reportEachCount() const { return m_reportEachCount.load(); }
    void setReportEachCount(int count) { m_reportEachCount.store(count); }
    bool logEnabled() const { return m_logEnabled.load(); }
    void setLogEnabled(bool enabled) { m_logEnabled.store(enabled); }

    // Fetches the rule list and, when a rule selects `uuid`, allows recording and starts the
    // report timer (its first tick at once). Sign-in readiness calls it.
    void setup(const QString &uuid);
    // Whether the rule list (the fetched answer) selects the user: an exact member of the
    // white list "httpOrMqttQueteDelayWhiteUuids", or a grey rule
    // "httpOrMqttQueteDelayGreyRadio" above the number of the identifier's last 3 characters.
    static bool ruleListSelectsUser(const qx::Value &answer, const QString &uuid);

    // Queues the line of `statistics` (nothing unless enabled, allowed and the report service
    // still accepts).
    void record(const QXMetricsStatisticsProtocol *statistics, MetricsSourceType sourceType);
    // The report timer's work: uploads what is queued.
    void reportTimerAction();

    // The lines waiting for upload (after every record() queued so far).
    QStringList statisticsInfos() const;
    // Whether the report timer runs, and how often its action has finished its pass.
    bool isReportTimerRunning() const;
    int reportTimerActions() const { return m_reportTimerActions.load(); }

private:
    QXNetworkMetrics();
    void diagnostic(const QString &text) const;
    void applyRuleList(const qx::Value &answer, const std::optional<qx::Error> &error, const QString &uuid);
    void startReportTimer();
    // On the serial queue: takes the lines and hands them to the report service.
    void uploadQueued();
    void uploadFinished(const qx::Value &answer, const std::optional<qx::Error> &error);

    std::atomic<bool> m_enabled{true};
    std::atomic<bool> m_allowed{false};
    std::atomic<bool> m_interfaceValid{true};
    std::atomic<bool> m_logEnabled{false};
    std::atomic<int> m_reportEachCount{100};
    std::atomic<int> m_reportTimerActions{0};
    std::unique_ptr<qx::SerialQueue> m_serialQueue;
    QStringList m_statisticsInfos; // on the serial queue only
    mutable std::mutex m_timerMutex;
    std::unique_ptr<qx::RepeatingTimer> m_reportTimer;
};
