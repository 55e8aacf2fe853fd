// Helpers of the push tests against the sandbox's broker.
#pragma once

#include "net/push/QXMQClient.h"
#include "platform/serial_queue.h"

#include <QDateTime>
#include <QStringList>

#include <mutex>

namespace push_test {

// The push manager's part: one broker for every client, and one serial callback queue.
class BrokerSupport final : public QXMQTTSupport {
public:
    BrokerSupport(QString host, int port)
        : m_broker(std::move(host), quint16(port)) {}
    double getCurrentTimestamp() override { return double(QDateTime::currentMSecsSinceEpoch()); }
    QXMQTTLanguage getAppLanguage() override { return QXMQTTLanguage::english; }
    std::optional<QXMQTTHostAndPort> getHostAndPortWithClientID(const QString &) override { return m_broker; }
    std::shared_ptr<qx::Executor> getMQTTDelegateQueueWithClientID(const QString &) override {
        return m_queue;
    }

private:
    QXMQTTHostAndPort m_broker;
    std::shared_ptr<qx::SerialQueue> m_queue =
        std::make_shared<qx::SerialQueue>("com.iquarn.mqtt.delegateQueue.test");
};

class PushLog final : public QXMQTTLoggerDelegate {
public:
    void log(const QXMQ::LogInfo &info) override {
        std::lock_guard lock(m_mutex);
        m_lines.append(info.message);
    }
    int count(const QString &prefix) const {
        std::lock_guard lock(m_mutex);
        int n = 0;
        for (const QString &line : m_lines)
            n += line.startsWith(prefix) ? 1 : 0;
        return n;
    }
    QString all() const {
        std::lock_guard lock(m_mutex);
        return m_lines.join('\n');
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_lines;
};

} // namespace push_test
