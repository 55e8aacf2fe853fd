// A private session bus started by the test and a notification server on it that records what
// it is sent. Tests that need them skip (with the reason) where no bus daemon can start.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <mutex>
#include <vector>

namespace qx::test {

// `dbus-daemon --session` of its own, ended with the object.
class PrivateSessionBus {
public:
    PrivateSessionBus() {
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        m_daemon.setArguments(
            {QStringLiteral("--session"), QStringLiteral("--print-address"), QStringLiteral("--nofork")});
        m_daemon.start();
        if (!m_daemon.waitForStarted(5000)) {
            m_error = QStringLiteral("dbus-daemon could not start: ") + m_daemon.errorString();
            return;
        }
        for (int i = 0; i < 3 && !m_daemon.canReadLine() && m_daemon.state() == QProcess::Running; ++i)
            m_daemon.waitForReadyRead(5000);
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        if (m_address.isEmpty()) m_error = QStringLiteral("dbus-daemon printed no address");
    }
    ~PrivateSessionBus() {
        for (const QString &name : m_connections)
            QDBusConnection::disconnectFromBus(name);
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(5000)) m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    bool ready() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    // A new connection of its own name (each one is a separate bus client).
    QDBusConnection connect(const QString &name) {
        m_connections << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    QStringList m_connections;
};

// Answers Notify with increasing ids and CloseNotification with NotificationClosed (reason 3).
// Calls arrive on the bus library's thread, hence the lock.
class FakeNotificationServer final : public QDBusVirtualObject {
public:
    struct Sent {
        uint id = 0;
        QString appName;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
    };

    // Registers on `connection` under the service's name; false when the bus refused.
    bool start(QDBusConnection connection) {
        m_connection = connection;
        return connection.registerVirtualObject(path(), this) &&
               connection.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }

    static QString path() { return QStringLiteral("/org/freedesktop/Notifications"); }
    static QString interfaceName() { return QStringLiteral("org.freedesktop.Notifications"); }

    std::vector<Sent> sent() const {
        std::lock_guard lock(m_mutex);
        return m_sent;
    }
    std::vector<uint> closeCalls() const {
        std::lock_guard lock(m_mutex);
        return m_closeCalls;
    }
    void setFailing(bool failing) { m_failing = failing; }

    // What the server says when the user acts on a notification or it goes.
    void invokeAction(uint id, const QString &key) {
        m_connection.send(QDBusMessage::createSignal(path(), interfaceName(), QStringLiteral("ActionInvoked"))
                          << id << key);
    }
    void closeNotification(uint id, uint reason) {
        m_connection.send(
            QDBusMessage::createSignal(path(), interfaceName(), QStringLiteral("NotificationClosed"))
            << id << reason);
    }

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override {
        if (message.interface() != interfaceName()) return false;
        const QList<QVariant> args = message.arguments();
        if (message.member() == QLatin1String("Notify") && args.size() == 8) {
            if (m_failing) {
                connection.send(message.createErrorReply(QDBusError::Failed, QStringLiteral("refused")));
                return true;
            }
            Sent s;
            s.appName = args[0].toString();
            s.summary = args[3].toString();
            s.body = args[4].toString();
            s.actions = args[5].toStringList();
            s.hints = qdbus_cast<QVariantMap>(args[6]);
            s.expireTimeout = args[7].toInt();
            {
                std::lock_guard lock(m_mutex);
                s.id = ++m_lastId;
                m_sent.push_back(s);
            }
            connection.send(message.createReply(QVariant::fromValue(s.id)));
            return true;
        }
        if (message.member() == QLatin1String("CloseNotification") && args.size() == 1) {
            const uint id = args[0].toUInt();
            {
                std::lock_guard lock(m_mutex);
                m_closeCalls.push_back(id);
            }
            connection.send(message.createReply());
            closeNotification(id, 3);
            return true;
        }
        return false;
    }

private:
    QDBusConnection m_connection{QString()};
    mutable std::mutex m_mutex;
    std::vector<Sent> m_sent;
    std::vector<uint> m_closeCalls;
    uint m_lastId = 40;
    std::atomic<bool> m_failing{false};
};

} // namespace qx::test
