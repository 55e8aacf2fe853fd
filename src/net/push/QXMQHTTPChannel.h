// The request channel to the quote gateway over MQTT 5: each request is one PUBLISH to a
// gateway topic with the API path as Response Topic, the request id as Correlation Data and
// the channel's user properties; the answer comes on a topic below the channel's response
// prefix with the same correlation data. Requests wait at most `requestTimeoutInterval`
// seconds. The gateway's status is polled after the response topics are subscribed and then
// every `nextRequestInterval` seconds; ordinary requests are refused at once while the channel
// is not ready or the gateway is disabled, so that callers fall back to HTTP without waiting.
#pragma once

#include "net/push/GCDTimer.h"
#include "net/push/QXMQClient.h"
#include "net/push/QXMQTTGateway.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QVariantMap>

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

struct QXMQ::ChannelError {
    enum class Kind { paramsError, publishFailed, channelNotReady, timeout };
    Kind kind = Kind::timeout;
    // paramsError: the writer's error text; publishFailed: the broker's reason string, if any.
    std::optional<QString> detail;

    // "Params error: …", "Publish failed: …", "Channel not ready", "Request timeout".
    QString description() const;
    bool operator==(const ChannelError &) const = default;
};

// The answer bytes, or the failure.
struct QXMQTTChannelResult {
    std::optional<QByteArray> data;
    std::optional<QXMQ::ChannelError> error;

    static QXMQTTChannelResult success(QByteArray bytes) { return {std::move(bytes), std::nullopt}; }
    static QXMQTTChannelResult failure(QXMQ::ChannelError e) { return {std::nullopt, std::move(e)}; }
    bool ok() const { return data.has_value(); }
};

// What the program holds the request channel by.
class QXMQTTChannel : public virtual QXMQTTProtocol {
public:
    using Completion = std::function<void(const QXMQTTChannelResult &)>;

    // Any thread. The completion runs once, on `responseQueue` when one is set.
    virtual void request(QXMQTTGateway gateway, const QVariantMap &params, QXMQTTDataType dataType,
                         const std::optional<QVariantMap> &userProperties, Completion response) = 0;
    virtual bool isReadyForRequest() const = 0;
    virtual double requestTimeoutInterval() const = 0;
    virtual void setRequestTimeoutInterval(double seconds) = 0;

    void request(QXMQTTGateway gateway, const QVariantMap &params, const std::optional<QVariantMap> &userProperties,
                 Completion response) {
        request(gateway, params, QXMQTTDataType::pb, userProperties, std::move(response));
    }
    void request(QXMQTTGateway gateway, const QVariantMap &params, QXMQTTDataType dataType, Completion response) {
        request(gateway, params, dataType, std::nullopt, std::move(response));
    }
    void request(QXMQTTGateway gateway, const QVariantMap &params, Completion response) {
        request(gateway, params, QXMQTTDataType::pb, std::nullopt, std::move(response));
    }
    // The awaitable form. Never wait on it on the thread of `responseQueue`.
    std::future<QXMQTTChannelResult> request(QXMQTTGateway gateway, const QVariantMap &params,
                                             QXMQTTDataType dataType = QXMQTTDataType::pb,
                                             const std::optional<QVariantMap> &userProperties = std::nullopt) {
        auto promise = std::make_shared<std::promise<QXMQTTChannelResult>>();
        auto future = promise->get_future();
        request(gateway, params, dataType, userProperties,
                [promise](const QXMQTTChannelResult &result) { promise->set_value(result); });
        return future;
    }
};

class QXMQ::HTTPChannel final : public QXMQ::Client,
                                public QXMQTTChannel,
                                public qx::mqtt::ClientDelegate,
                                public GCDTimerDelegate {
public:
    // `mqttClient`: the transport (tests pass a fake); none: the library's client.
    // `timeoutQueue`: where time-outs run (the main thread by default); `statusQueue`: where
    // the status timer ticks (the global default-priority queue by default). Both must outlive
    // the channel.
    static std::shared_ptr<HTTPChannel> create(const QString &clientID, const QString &resTopic,
                                               std::weak_ptr<QXMQTTSupport> delegate,
                                               std::unique_ptr<qx::mqtt::Client> mqttClient = nullptr,
                                               qx::Executor *timeoutQueue = nullptr,
                                               qx::Executor *statusQueue = nullptr,
                                               qx::Clock &clock = qx::Clock::current());
    ~HTTPChannel() override;

    QXMQ::ClientCategory category() const override { return QXMQ::ClientCategory::gateway; }
    const QString &resTopic() const { return m_resTopic; }

    using QXMQTTChannel::request;
    void request(QXMQTTGateway gateway, const QVariantMap &params, QXMQTTDataType dataType,
                 const std::optional<QVariantMap> &userProperties, Completion response) override;
    bool isReadyForRequest() const override;
    double requestTimeoutInterval() const override { return m_requestTimeoutInterval.load(); }
    void setRequestTimeoutInterval(double seconds) override { m_requestTimeoutInterval = seconds; }

    GatewayStatus gatewayStatus() const;
    // Pending requests (tests and diagnostics).
    int pendingRequestCount() const;

    // Asks the gateway for its status (when ready); the answer schedules the next ask.
    void requestConnectionState();
    void prepareNextRequest();
    void timerDidFire() override { requestConnectionState(); }

    // ---- MQTT client callbacks ----------------------------------------------------------
    void mqttDidConnectAck(int reasonCode) override;
    void mqttDidReceiveMessage(const qx::mqtt::Message &message) override;
    void mqttDidSubscribe(const QStringList &accepted, const QStringList &failed) override;
    void mqttDidUnsubscribe(const QStringList &topics) override;
    void mqttDidPublish(int messageToken, int reasonCode, const QString &reasonString) override;
    void mqttDidReceiveDisconnectReasonCode(int reasonCode) override;
    void mqttDidReceiveAuthReasonCode(int reasonCode) override;
    void mqttDidDisconnect(const std::optional<QString> &error) override;

    // The interval after which the status is asked for again: the reported one, or the default
    // 30 s when the gateway reports none above zero (a zero interval would poll without pause).
    static double statusPollInterval(const GatewayStatus &status);

private:
    struct Request {
        QXMQTTGateway gateway;
        QXMQTTDataType dataType;
        QXMQTTLanguage language;
        QVariantMap params;
        std::optional<QVariantMap> userProperties;
        Completion response;
        QDateTime date;
        QString requestID;
    };

    HTTPChannel(const QString &clientID, const QString &resTopic, std::weak_ptr<QXMQTTSupport> delegate,
                std::unique_ptr<qx::mqtt::Client> mqttClient, qx::Executor &timeoutQueue, qx::Executor &statusQueue,
                qx::Clock &clock);

    bool canRequest(QXMQTTGateway gateway) const;
    void doRequest(const Request &request);
    void complete(const Completion &response, const QXMQTTChannelResult &result);
    void timeoutOf(const QString &requestID);
    void failAllRequests();
    void subscribeResponseTopics();

    const QString m_resTopic;
    qx::Executor &m_timeoutQueue;
    qx::Executor &m_statusQueue;
    qx::Clock &m_clock;
    std::atomic<double> m_requestTimeoutInterval{1.0};

    mutable std::mutex m_lock; // every field below
    QHash<QString, Request> m_requests;
    bool m_isReadyForRequest = false;
    QHash<int, QString> m_publishedTokenMap;
    GatewayStatus m_gatewayStatus;
    std::unique_ptr<GCDTimer> m_timer;
    // The scheduled time-out of each pending request, cancelled when it ends or the channel goes
    // (the time-out queue may not outlive the channel).
    QHash<QString, qx::CancelToken> m_timeoutTokens;
};
