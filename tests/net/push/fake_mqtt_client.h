// A scripted MQTT client: records what the push layer asks of it and plays the broker's side
// on request, calling the delegate on the test's thread.
#pragma once

#include "net/push/QXMQClient.h"
#include "net/push/mqtt_client.h"
#include "platform/dispatch.h"

#include <QList>
#include <QStringList>

#include <atomic>
#include <memory>

namespace qx::test {

class FakeMqttClient final : public qx::mqtt::Client {
public:
    explicit FakeMqttClient(QString clientID = QStringLiteral("fake-client"))
        : Client(std::move(clientID)) {}

    qx::mqtt::State state() const override { return m_state.load(); }
    void connect() override {
        ++connects;
        if (m_state == qx::mqtt::State::disconnected) m_state = qx::mqtt::State::connecting;
    }
    void disconnect() override {
        ++disconnects;
        const bool wasOpen = m_state != qx::mqtt::State::disconnected;
        m_state = qx::mqtt::State::disconnected;
        if (wasOpen) {
            if (auto d = delegate()) d->mqttDidDisconnect(std::nullopt);
        }
    }
    // Every call is recorded, connected or not, so tests see what the push layer sends.
    void subscribe(const QList<qx::mqtt::TopicFilter> &filters) override { subscribes.append(filters); }
    void unsubscribe(const QStringList &topics) override { unsubscribes.append(topics); }
    int publish(const QString &topic, const QByteArray &payload, int qos, bool retain,
                const qx::mqtt::PublishProperties &properties) override {
        if (refusePublish) return 0;
        published.append(topic);
        publishedMessages.append({topic, payload, qos, retain, properties});
        return int(published.size());
    }

    // ---- the broker's side --------------------------------------------------------------
    void setState(qx::mqtt::State state) { m_state = state; }
    // CONNACK; a refusal closes the connection as a broker does.
    void ackConnect(int reasonCode) {
        m_state = reasonCode == 0 ? qx::mqtt::State::connected : qx::mqtt::State::disconnected;
        if (auto d = delegate()) {
            d->mqttDidConnectAck(reasonCode);
            if (reasonCode != 0) d->mqttDidDisconnect(QStringLiteral("connection refused"));
        }
    }
    void receive(const QString &topic, const QByteArray &payload = QByteArrayLiteral("{}")) {
        qx::mqtt::Message message;
        message.topic = topic;
        message.payload = payload;
        message.qos = 1;
        if (auto d = delegate()) d->mqttDidReceiveMessage(message);
    }
    void drop(const QString &error = QStringLiteral("connection lost")) {
        m_state = qx::mqtt::State::disconnected;
        if (auto d = delegate()) d->mqttDidDisconnect(error);
    }

    // Every topic of every SUBSCRIBE, in order.
    QStringList subscribedTexts() const {
        QStringList texts;
        for (const auto &batch : subscribes)
            for (const auto &f : batch)
                texts.append(f.topic);
        return texts;
    }

    int connects = 0;
    int disconnects = 0;
    QList<QList<qx::mqtt::TopicFilter>> subscribes;
    QList<QStringList> unsubscribes;
    QStringList published;
    QList<qx::mqtt::Message> publishedMessages; // the message and its properties, by token - 1
    bool refusePublish = false;                 // publish() answers 0: nothing sent

private:
    std::atomic<qx::mqtt::State> m_state{qx::mqtt::State::disconnected};
};

// The push manager's part, for tests: a fixed broker, language and time, and a manual
// callback queue.
class TestMQTTSupport final : public QXMQTTSupport {
public:
    double getCurrentTimestamp() override { return timestamp; }
    QXMQTTLanguage getAppLanguage() override { return language; }
    std::optional<QXMQTTHostAndPort> getHostAndPortWithClientID(const QString &) override { return broker; }
    std::shared_ptr<qx::Executor> getMQTTDelegateQueueWithClientID(const QString &) override { return queue; }

    double timestamp = 1704164645000.0;
    QXMQTTLanguage language = QXMQTTLanguage::english;
    std::optional<QXMQTTHostAndPort> broker = QXMQTTHostAndPort(QStringLiteral("broker.test"), 8883);
    std::shared_ptr<qx::ManualExecutor> queue = std::make_shared<qx::ManualExecutor>();
};

// Collects the push module's log records.
class CapturingMQTTLogger final : public QXMQTTLoggerDelegate {
public:
    void log(const QXMQ::LogInfo &info) override {
        std::lock_guard lock(mutex);
        records.append(info);
    }
    QStringList messages(QXMQTTLogLevel level) const {
        std::lock_guard lock(mutex);
        QStringList out;
        for (const auto &r : records)
            if (r.level == level) out.append(r.message);
        return out;
    }
    QStringList messagesStartingWith(const QString &prefix) const {
        std::lock_guard lock(mutex);
        QStringList out;
        for (const auto &r : records)
            if (r.message.startsWith(prefix)) out.append(r.message);
        return out;
    }
    void clear() {
        std::lock_guard lock(mutex);
        records.clear();
    }

    mutable std::mutex mutex;
    QList<QXMQ::LogInfo> records;
};

// Installs a capturing logger at a module level for one scope.
class ScopedMQTTLog {
public:
    explicit ScopedMQTTLog(QXMQTTLogLevel level = QXMQTTLogLevel::debug)
        : logger(std::make_shared<CapturingMQTTLogger>()) {
        QXMQ::shared().setLogLevel(level);
        QXMQ::shared().setLogger(logger);
    }
    ~ScopedMQTTLog() {
        QXMQ::shared().setLogger({});
        QXMQ::shared().setLogLevel(QXMQTTLogLevel::info);
    }
    std::shared_ptr<CapturingMQTTLogger> logger;
};

} // namespace qx::test
