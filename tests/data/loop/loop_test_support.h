// Stand-ins the loop works' tests run the program with: a network that is always reachable and
// an MQTT client that never connects.
#pragma once

#include "data/loop/QXNetWork.h"
#include "net/push/mqtt_client.h"

#include <functional>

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

} // namespace qx::test
