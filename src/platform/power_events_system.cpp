#include "platform/power_events_system.h"

#include <QDBusConnection>
#include <QObject>

namespace qx {
namespace {

class PowerSignalReceiver : public QObject {
    Q_OBJECT
public:
    explicit PowerSignalReceiver(PowerEvents &events)
        : m_events(events) {}

public slots:
    void screenSaverActiveChanged(bool active) {
        m_events.notify(active ? PowerEvents::Event::ScreensSleep : PowerEvents::Event::ScreensWake);
    }
    void prepareForSleep(bool start) {
        m_events.notify(start ? PowerEvents::Event::ScreensSleep : PowerEvents::Event::ScreensWake);
    }

private:
    PowerEvents &m_events;
};

} // namespace

bool startSystemPowerEvents(PowerEvents &events) {
    static PowerSignalReceiver *receiver = nullptr;
    static bool connected = false;
    if (receiver) return connected;
    receiver = new PowerSignalReceiver(events); // lives for the process
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected())
        connected |= session.connect(QString(), QStringLiteral("/org/freedesktop/ScreenSaver"),
                                     QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"),
                                     receiver, SLOT(screenSaverActiveChanged(bool)));
    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected())
        connected |= system.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                    QStringLiteral("org.freedesktop.login1.Manager"),
                                    QStringLiteral("PrepareForSleep"), receiver, SLOT(prepareForSleep(bool)));
    return connected;
}

} // namespace qx

#include "power_events_system.moc"
