// Stand-ins the loop works' tests run the program with: a network that is always reachable, an
// MQTT client that never connects, a push manager made of such clients, and a fixture holding
// the program's loop on a manual clock.
#pragma once

#include "data/loop/QXApplication.h"
#include "data/loop/QXLoop.h"
#include "data/loop/QXNetWork.h"
#include "data/loop/QXUserCore.h"
#include "net/push/MQTTManager.h"
#include "net/push/mqtt_client.h"
#include "platform/clock.h"
#include "platform/power_events.h"

#include <gtest/gtest.h>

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

// The program on a loop driven by a manual clock (also the process's clock) and an always
// reachable network. A suite starts and stops it in its own SetUp and TearDown, around its own
// steps, and keeps its user there.
class LoopApplicationTest : public ::testing::Test {
protected:
    void startApplication() {
        QXLoop::setShared(&loop);
        application = QXApplication::create(std::make_unique<QuietReachability>(), power, loop);
        QXApplication::setSharedApplication(application);
    }
    void stopApplication() {
        QXApplication::setSharedApplication(nullptr);
        application.reset();
        QXLoop::setShared(nullptr);
    }

    qx::ManualClock clock;
    qx::ScopedClock scoped{clock};
    QXLoop loop{qx::mainExecutor(), clock};
    qx::PowerEvents power;
    std::shared_ptr<QXApplication> application;
    std::shared_ptr<QXUserCore> user;
};

} // namespace qx::test
