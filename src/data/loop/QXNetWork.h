// Network reachability for the whole process: the network work of the application core.
//
// On every real change it shows the user a notification when the network is lost and another
// when it comes back, and tells every registered network monitor and the application core,
// which passes the change down the core tree. Reachability statuses: -1 not yet determined,
// 0 not reachable, 1 reachable over a wide-area (cellular) link, 2 other reachable links; the
// code passed on is the status plus 1 (0 for anything else).
//
// Changes while the screens sleep are not passed on; when they wake the work asks the source
// again, so a change that happened during the sleep is reported then.
#pragma once

#include "core/utilities/QXHook.h"
#include "data/loop/QXBaseCore.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Where reachability comes from: QNetworkInformation in the program, a fake in tests.
class QXReachabilitySource {
public:
    virtual ~QXReachabilitySource() = default;
    // Starts reporting; `changed` is called on the main thread with each status reported.
    virtual void start(std::function<void(qint64 status)> changed) = 0;
    virtual qint64 currentStatus() const = 0;
};

// The reachability of QNetworkInformation (its reachability and transport medium).
std::unique_ptr<QXReachabilitySource> QXMakeNetworkInformationSource();

// Desktop notifications belong to the notification subsystem; it installs these at start-up.
// Until then nothing is shown.
QXHook<void(const QString &title, const QString &text)> &QXNetWorkPostNotificationHook();
// Removes the delivered notifications whose title is one of the given titles.
QXHook<void(const QStringList &titles)> &QXNetWorkRemoveNotificationsHook();

class QXNetWork : public QXCoreWork {
public:
    ~QXNetWork() override;

    // Tests give their own source before startMonitor(); otherwise QNetworkInformation is used.
    void setReachabilitySource(std::unique_ptr<QXReachabilitySource> source);
    void startMonitor();
    void monitorNetworkStatus();

    // The change filter: passes a status on when it differs from the last one seen.
    void receiveStatus(qint64 status);
    // One change.
    void updateChangedNetworkStatus(qint64 status);
    // The screens woke: ask the source again.
    void recheckAfterWake();
    // Three seconds later, on the main thread, clears both network notifications.
    void removeNetworkConnectNotificaitons();

    qint64 networkReachabilityStatus() const;
    bool hadOfflineTip() const { return m_hadOfflineTip; }
    void setHadOfflineTip(bool hadOfflineTip) { m_hadOfflineTip = hadOfflineTip; }

    static quint64 networkStatusCode(qint64 status);
    static QString disconnectedTitle();
    static QString reconnectedTitle();

private:
    std::unique_ptr<QXReachabilitySource> m_source;
    bool m_started = false;
    bool m_hadOfflineTip = false;
    qint64 m_lastStatus = -1;
    qx::CancelToken m_clearing;
};
