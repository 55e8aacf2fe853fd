// Stand-ins the loop works' tests run the program with: a network that is always reachable, an
// MQTT client that never connects, and a push manager made of such clients.
#pragma once

#include "data/loop/QXNetWork.h"
#include "net/push/MQTTManager.h"
#include "net/push/mqtt_client.h"

#include <functional>
#include <memory>

namespace qx::test {

class QuietReachability : public QXReachabilitySource {
public:
    void start(std::function<void(qint64)> changed) override { changed(2); }
    qint64 currentStatus() const override { return 2; }
};

class SilentMqttClient final : public qx::mqtt::Client {
public:
    using Client::Client;
    qx::mqtt::State state() const override { return qx::mqtt::State::disconnected; }
    void connect() override {}
    void disconnect() override {}
    void subscribe(const QList<qx::mqtt::TopicFilter> &) override {}
    void unsubscribe(const QStringList &) override {}
    int publish(const QString &, const QByteArray &, int, bool,
                const qx::mqtt::PublishProperties &) override {
        return 1;
    }
};

// A push manager whose clients never connect, on a made-up broker.
inline std::shared_ptr<MQTTManager> silentPushManager() {
    MQTTManager::Options options;
    options.makeClient = [](const QString &id) { return std::make_unique<SilentMqttClient>(id); };
    options.brokerAddress = [](MQTTManager::Broker) { return QStringLiteral("push.test:8883"); };
    return MQTTManager::create(options);
}

} // namespace qx::test
