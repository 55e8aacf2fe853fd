#include "net/http/QXNetworkMetrics.h"

#include "core/models/QXBaseModel.h"
#include "core/utilities/QXDataCoding.h"
#include "net/http/QXTransport.h"
#include "net/http/QXURLRequest.h"
#include "platform/log.h"
#include "platform/repeating_timer.h"
#include "platform/serial_queue.h"

#include <QLocale>

#include <cmath>

namespace {

const QString kWhiteListKey = QStringLiteral("httpOrMqttQueteDelayWhiteUuids");
const QString kGreyRatioKey = QStringLiteral("httpOrMqttQueteDelayGreyRadio");

QString metricsFloatText(double value) {
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.'))) text += QStringLiteral(".0");
    return text;
}

// The whole text as a decimal number; nothing for anything else.
std::optional<qint64> metricsDecimal(const QString &text) {
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return number;
}

QString metricsValueText(const qx::Value &value) {
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        return value.toString();
    default:
        return QString();
    }
}

std::shared_ptr<QXNetworkMetrics> &metricsOverride() {
    static std::shared_ptr<QXNetworkMetrics> metrics;
    return metrics;
}

std::mutex &metricsSharedMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

// ---- lines ----------------------------------------------------------------------------------

QString QXMetricsStatisticsProtocol::statisticsLine() const {
    const QStringList fields{
        QStringLiteral("0"),
        metricsFloatText(timestamp()),
        host(),
        path(),
        QString::number(statusCode()),
        QString::number(duration()),
        QString::number(dnsDuration()),
        QString::number(tlsDuration()),
        QString::number(connectDuration()),
        QString::number(sentBytes()),
        QString::number(receivedBytes()),
        extra(),
    };
    return fields.join(QLatin1Char('|'));
}

void QXNetworkTransactionMetrics::setRequestURL(const QUrl &url) {
    // Host and path only: the query, user information and fragment may hold credentials.
    QUrl kept;
    kept.setScheme(url.scheme());
    kept.setHost(url.host(QUrl::FullyEncoded), QUrl::StrictMode);
    kept.setPath(url.path(QUrl::FullyEncoded), QUrl::StrictMode);
    m_url = kept;
}

QString QXNetworkTransactionMetrics::path() const {
    return m_url.path(QUrl::FullyEncoded).replace(QLatin1Char('|'), QLatin1String("%7C"));
}

qint64 QXNetworkTransactionMetrics::millisecondsBetween(const std::optional<double> &start,
                                                        const std::optional<double> &end) {
    if (!start || !end) return 0;
    return static_cast<qint64>(std::fabs(*end - *start) * 1000.0);
}

QXNetworkTransactionMetrics QXNetworkTransactionMetrics::ofTransfer(const QXURLRequest &request,
                                                                    const QXTransferResult &result,
                                                                    double fetchStartSeconds,
                                                                    double responseEndSeconds) {
    QXNetworkTransactionMetrics metrics;
    metrics.setRequestURL(request.URL());
    metrics.serverTimestamp = QXServerTimestampHook()();
    metrics.responseStatusCode = result.response ? result.response->statusCode() : 0;
    metrics.fetchStart = fetchStartSeconds;
    metrics.responseEnd = responseEndSeconds;
    // The request as written on the wire: request line, header lines, blank line.
    qint64 headerBytes = request.HTTPMethod().size() + 1 + request.wireTarget().size() + 11;
    for (const auto &field : request.allHTTPHeaderFields())
        headerBytes += field.first.size() + 2 + field.second.size() + 2;
    metrics.requestHeaderBytesSent = headerBytes + 2;
    metrics.requestBodyBytesSent = request.HTTPBody().size();
    metrics.responseBodyBytesReceived = result.error ? 0 : result.data.size();
    return metrics;
}

// ---- the collector --------------------------------------------------------------------------

QXNetworkMetrics::QXNetworkMetrics()
    : m_serialQueue(std::make_unique<qx::SerialQueue>(QStringLiteral("com.iquarn.metrics.serialQueue"))) {}

QXNetworkMetrics::~QXNetworkMetrics() {
    {
        std::lock_guard lock(m_timerMutex);
        m_reportTimer.reset();
    }
    m_serialQueue.reset(); // waits for queued work, which holds this object only weakly
}

std::shared_ptr<QXNetworkMetrics> QXNetworkMetrics::create() {
    return std::shared_ptr<QXNetworkMetrics>(new QXNetworkMetrics());
}

std::shared_ptr<QXNetworkMetrics> QXNetworkMetrics::shared() {
    static const std::shared_ptr<QXNetworkMetrics> process = create();
    std::lock_guard lock(metricsSharedMutex());
    return metricsOverride() ? metricsOverride() : process;
}

void QXNetworkMetrics::setShared(std::shared_ptr<QXNetworkMetrics> metrics) {
    std::lock_guard lock(metricsSharedMutex());
    metricsOverride() = std::move(metrics);
}

QXHook<void(QXNetworkMetrics::Completion)> &QXNetworkMetrics::ruleListFetchHook() {
    static QXHook<void(Completion)> hook([](const Completion &completion) {
        if (completion)
            completion({}, qx::Error{QStringLiteral("com.iquarn.customErrorDomain"),
                                     -999,
                                     QStringLiteral("the rule list service is not available"),
                                     {}});
    });
    return hook;
}

QXHook<void(const QByteArray &, QXNetworkMetrics::Completion)> &QXNetworkMetrics::statisticsUploadHook() {
    static QXHook<void(const QByteArray &, Completion)> hook(
        [](const QByteArray &, const Completion &completion) {
            if (completion)
                completion({}, qx::Error{QStringLiteral("com.iquarn.customErrorDomain"),
                                         -999,
                                         QStringLiteral("the monitoring report service is not available"),
                                         {}});
        });
    return hook;
}

void QXNetworkMetrics::diagnostic(const QString &text) const {
    if (!logEnabled()) return;
    qx::log::info([&] { return QStringLiteral("---->NetworkMetrics: ") + text; });
}

// ---- selecting the user ---------------------------------------------------------------------

void QXNetworkMetrics::setup(const QString &uuid) {
    if (!isEnabled()) return;
    const std::weak_ptr<QXNetworkMetrics> weak = weak_from_this();
    ruleListFetchHook()([weak, uuid](const qx::Value &answer, const std::optional<qx::Error> &error) {
        if (const auto self = weak.lock()) self->applyRuleList(answer, error, uuid);
    });
}

bool QXNetworkMetrics::ruleListSelectsUser(const qx::Value &answer, const QString &uuid) {
    if (uuid.isEmpty() || answer.typeId() != QMetaType::QVariantMap) return false;
    for (const qx::Value &item : answer.toMap().value(QStringLiteral("personalizeRuleList")).toList()) {
        if (item.typeId() != QMetaType::QVariantMap) continue;
        const qx::ValueMap rule = item.toMap();
        const QString key = metricsValueText(rule.value(QStringLiteral("configItemDataKey")));
        const QString data = metricsValueText(rule.value(QStringLiteral("data")));
        if (key == kWhiteListKey) {
            if (data.split(QLatin1Char(',')).contains(uuid)) return true;
        } else if (key == kGreyRatioKey) {
            const std::optional<qint64> user = metricsDecimal(uuid.right(3));
            const std::optional<qint64> ratio = metricsDecimal(data);
            if (user && ratio && *user < *ratio) return true;
        }
    }
    return false;
}

void QXNetworkMetrics::applyRuleList(const qx::Value &answer, const std::optional<qx::Error> &error,
                                     const QString &uuid) {
    const bool empty = !answer.isValid() || answer.isNull() ||
                       (answer.typeId() == QMetaType::QVariantMap && answer.toMap().isEmpty());
    if (error || empty) {
        diagnostic(QStringLiteral("Config request error: %1, res: %2")
                       .arg(error ? error->message : QStringLiteral("(null)"), answer.toString()));
    } else if (answer.typeId() != QMetaType::QVariantMap ||
               answer.toMap().value(QStringLiteral("personalizeRuleList")).typeId() !=
                   QMetaType::QVariantList) {
        diagnostic(QStringLiteral("Config request success, but the conversion object failed! res: %1")
                       .arg(answer.toString()));
    } else if (ruleListSelectsUser(answer, uuid)) {
        m_allowed.store(true);
    }
    if (isAllowedStatistics() && isEnabled()) startReportTimer();
    diagnostic(QStringLiteral("Statistics is allowed: %1")
                   .arg(isAllowedStatistics() ? QStringLiteral("true") : QStringLiteral("false")));
}

void QXNetworkMetrics::startReportTimer() {
    const std::weak_ptr<QXNetworkMetrics> weak = weak_from_this();
    auto timer = std::make_unique<qx::RepeatingTimer>(std::chrono::seconds(kReportIntervalSeconds),
                                                      *m_serialQueue, [weak] {
                                                          if (const auto self = weak.lock())
                                                              self->reportTimerAction();
                                                      });
    std::unique_ptr<qx::RepeatingTimer> previous;
    {
        std::lock_guard lock(m_timerMutex);
        previous = std::exchange(m_reportTimer, std::move(timer));
        m_reportTimer->start();
        m_reportTimer->fireAfter(qx::Clock::Duration::zero());
    }
}

bool QXNetworkMetrics::isReportTimerRunning() const {
    std::lock_guard lock(m_timerMutex);
    return m_reportTimer && m_reportTimer->isRunning();
}

// ---- recording and uploading ----------------------------------------------------------------

void QXNetworkMetrics::record(const QXMetricsStatisticsProtocol *statistics, MetricsSourceType) {
    if (!statistics || !isEnabled() || !isAllowedStatistics() || !isInterfaceValid()) return;
    const QString line = statistics->statisticsLine();
    const std::weak_ptr<QXNetworkMetrics> weak = weak_from_this();
    m_serialQueue->post([weak, line] {
        const auto self = weak.lock();
        if (!self) return;
        self->m_statisticsInfos.append(line);
        if (self->m_statisticsInfos.size() >= self->reportEachCount() && self->isInterfaceValid())
            self->uploadQueued();
    });
}

void QXNetworkMetrics::reportTimerAction() {
    diagnostic(QStringLiteral("Timer action invoke"));
    const std::weak_ptr<QXNetworkMetrics> weak = weak_from_this();
    m_serialQueue->post([weak] {
        const auto self = weak.lock();
        if (!self) return;
        if (self->isInterfaceValid()) self->uploadQueued();
        ++self->m_reportTimerActions;
    });
}

void QXNetworkMetrics::uploadQueued() {
    if (m_statisticsInfos.isEmpty()) return;
    diagnostic(QStringLiteral("Will upload, count: %1").arg(m_statisticsInfos.size()));
    // The batch leaves the queue now, whatever becomes of the upload: lines are not retried.
    const QStringList lines = std::exchange(m_statisticsInfos, QStringList());
    const std::optional<QByteArray> gzipped = QXDataCoding::gzip(lines.join(QLatin1Char('\n')).toUtf8());
    if (!gzipped || gzipped->isEmpty()) return;
    const std::weak_ptr<QXNetworkMetrics> weak = weak_from_this();
    statisticsUploadHook()(*gzipped, [weak](const qx::Value &answer, const std::optional<qx::Error> &error) {
        if (const auto self = weak.lock()) self->uploadFinished(answer, error);
    });
}

void QXNetworkMetrics::uploadFinished(const qx::Value &answer, const std::optional<qx::Error> &error) {
    if (error) return;
    const qint64 ret = answer.toMap().value(QStringLiteral("ret")).toLongLong();
    switch (ret) {
    case 0:
        diagnostic(QStringLiteral("Upload success"));
        break;
    case 1:
        diagnostic(QStringLiteral("Upload server unknown rrror"));
        break;
    case 2: {
        m_interfaceValid.store(false);
        std::lock_guard lock(m_timerMutex);
        if (m_reportTimer) m_reportTimer->pause();
        diagnostic(QStringLiteral("Upload threshold limit"));
        break;
    }
    case 400:
        diagnostic(QStringLiteral("Upload params error"));
        break;
    default:
        diagnostic(QStringLiteral("Upload unknown error"));
        break;
    }
}

QStringList QXNetworkMetrics::statisticsInfos() const {
    QStringList lines;
    m_serialQueue->sync([&] { lines = m_statisticsInfos; });
    return lines;
}
