// Desktop notifications through the session bus (org.freedesktop.Notifications).
//
// A notification is sent under an identifier of the caller's; the server's numeric id is
// remembered for it until the server says the notification is closed. What the server reports
// comes back by our identifier, on the thread that owns this object (the main thread for the
// shared one): whether the notification was shown, which action the user invoked ("default"
// for the body, otherwise the action's key), and that it was closed.
//
// Where no session bus can be reached nothing is sent: send() returns false and the
// notification is reported as not shown. Only signals from the current owner of the
// service's name are heard.
#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace qx {

struct DesktopNotification {
    QString identifier; // ours; travels back with every report
    QString appName;
    QString appIcon;
    QString summary;
    QString body;
    QStringList actions;    // pairs of key and shown title; the key "default" is the body itself
    QVariantMap hints;      // e.g. "sound-name", "urgency"
    int expireTimeout = -1; // milliseconds; -1: the server decides, 0: never
};

class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    static inline const QString kService = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
    // The action key of a click on the notification's body.
    static inline const QString kDefaultAction = QStringLiteral("default");

    // On the session bus.
    explicit DesktopNotifications(QObject *parent = nullptr);
    // On a given connection (tests pass a private bus).
    explicit DesktopNotifications(const QDBusConnection &connection, QObject *parent = nullptr);
    ~DesktopNotifications() override;

    // The process's client on the session bus, made on first use on the main thread's side.
    static DesktopNotifications &shared();

    bool isAvailable() const;

    // Sends without waiting; the outcome comes as shown(). False when nothing could be sent
    // (no bus, or an empty identifier); shown(identifier, false) still follows (queued) for a
    // non-empty identifier.
    bool send(const DesktopNotification &notification);
    // Asks the server to withdraw a notification it still shows; false when none is known.
    bool close(const QString &identifier);

    // Identifiers the server still shows.
    QStringList liveIdentifiers() const;

signals:
    void shown(const QString &identifier, bool shown);
    void actionInvoked(const QString &identifier, const QString &actionKey);
    // Reasons as the server gives them: 1 expired, 2 dismissed, 3 closed by a call, 4 other.
    void closed(const QString &identifier, uint reason);

private slots:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    void connectSignals();

    QDBusConnection m_connection;
    bool m_listening = false;
    QHash<uint, QString> m_identifiers; // server id → our identifier
};

} // namespace qx
