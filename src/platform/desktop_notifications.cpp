#include "platform/desktop_notifications.h"

#include "platform/log.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMetaObject>
#include <QThread>

namespace qx {

DesktopNotifications::DesktopNotifications(QObject *parent)
    : DesktopNotifications(QDBusConnection::sessionBus(), parent) {}

DesktopNotifications::DesktopNotifications(const QDBusConnection &connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection) {
    connectSignals();
}

DesktopNotifications::~DesktopNotifications() = default;

DesktopNotifications &DesktopNotifications::shared() {
    static DesktopNotifications *instance = [] {
        auto *made = new DesktopNotifications(); // lives for the process
        if (QCoreApplication *app = QCoreApplication::instance(); app && made->thread() != app->thread())
            made->moveToThread(app->thread());
        return made;
    }();
    return *instance;
}

bool DesktopNotifications::isAvailable() const {
    return m_connection.isConnected();
}

void DesktopNotifications::connectSignals() {
    if (m_listening || !m_connection.isConnected()) return;
    // Naming the service makes the bus library hear only its current owner.
    const bool actions = m_connection.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"),
                                              this, SLOT(onActionInvoked(uint, QString)));
    const bool closings =
        m_connection.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                             SLOT(onNotificationClosed(uint, uint)));
    m_listening = actions && closings;
}

bool DesktopNotifications::send(const DesktopNotification &notification) {
    const QString identifier = notification.identifier;
    if (identifier.isEmpty()) return false;
    if (!m_connection.isConnected()) {
        QMetaObject::invokeMethod(
            this, [this, identifier] { emit shown(identifier, false); }, Qt::QueuedConnection);
        return false;
    }
    connectSignals();
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    call << notification.appName << uint(0) << notification.appIcon << notification.summary
         << notification.body << notification.actions << notification.hints
         << qint32(notification.expireTimeout);
    auto *watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, identifier](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                const QDBusPendingReply<uint> reply = *w;
                if (reply.isError()) {
                    qx::log::warning("Desktop notification %1 not shown: %2", identifier,
                                     reply.error().message());
                    emit shown(identifier, false);
                    return;
                }
                m_identifiers.insert(reply.value(), identifier);
                emit shown(identifier, true);
            });
    return true;
}

bool DesktopNotifications::close(const QString &identifier) {
    const uint id = m_identifiers.key(identifier, 0);
    if (id == 0 || !m_connection.isConnected()) return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    call << id;
    m_connection.asyncCall(call); // the server answers with NotificationClosed
    return true;
}

QStringList DesktopNotifications::liveIdentifiers() const {
    return m_identifiers.values();
}

void DesktopNotifications::onActionInvoked(uint id, const QString &actionKey) {
    const auto it = m_identifiers.constFind(id);
    if (it == m_identifiers.cend()) return; // another client's notification
    emit actionInvoked(*it, actionKey);
}

void DesktopNotifications::onNotificationClosed(uint id, uint reason) {
    const QString identifier = m_identifiers.take(id);
    if (identifier.isEmpty()) return;
    emit closed(identifier, reason);
}

} // namespace qx
