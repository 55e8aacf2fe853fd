#include "data/loop/QXNetWork.h"

#include "core/utilities/QXLanguageUtil.h"
#include "data/loop/QXApplication.h"
#include "platform/dispatch.h"

#include <QNetworkInformation>
#include <QObject>

namespace {

class NetworkInformationSource final : public QXReachabilitySource {
public:
    void start(std::function<void(qint64)> changed) override {
        if (!QNetworkInformation::instance() && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
            // No backend on this machine: reachability stays undetermined.
            return;
        }
        auto *information = QNetworkInformation::instance();
        auto report = [this, changed] { changed(currentStatus()); };
        m_connections.append(QObject::connect(information, &QNetworkInformation::reachabilityChanged, report));
        m_connections.append(QObject::connect(information, &QNetworkInformation::transportMediumChanged, report));
        report();
    }
    qint64 currentStatus() const override {
        const auto *information = QNetworkInformation::instance();
        if (!information) return -1;
        switch (information->reachability()) {
        case QNetworkInformation::Reachability::Unknown:
            return -1;
        case QNetworkInformation::Reachability::Disconnected:
        case QNetworkInformation::Reachability::Local:
            return 0;
        case QNetworkInformation::Reachability::Site:
        case QNetworkInformation::Reachability::Online:
            return information->transportMedium() == QNetworkInformation::TransportMedium::Cellular ? 1 : 2;
        }
        return -1;
    }
    ~NetworkInformationSource() override {
        for (const auto &connection : std::as_const(m_connections))
            QObject::disconnect(connection);
    }

private:
    QList<QMetaObject::Connection> m_connections;
};

} // namespace

std::unique_ptr<QXReachabilitySource> QXMakeNetworkInformationSource() {
    return std::make_unique<NetworkInformationSource>();
}

QXHook<void(const QString &, const QString &)> &QXNetWorkPostNotificationHook() {
    static QXHook<void(const QString &, const QString &)> hook([](const QString &, const QString &) {});
    return hook;
}

QXHook<void(const QStringList &)> &QXNetWorkRemoveNotificationsHook() {
    static QXHook<void(const QStringList &)> hook([](const QStringList &) {});
    return hook;
}

QXNetWork::~QXNetWork() {
    m_clearing.cancel();
}

void QXNetWork::setReachabilitySource(std::unique_ptr<QXReachabilitySource> source) {
    m_source = std::move(source);
}

void QXNetWork::startMonitor() {
    monitorNetworkStatus();
}

void QXNetWork::monitorNetworkStatus() {
    if (m_started) return;
    m_started = true;
    if (!m_source) m_source = QXMakeNetworkInformationSource();
    std::weak_ptr<QXCoreWork> weak = weak_from_this();
    m_source->start([weak](qint64 status) {
        if (const auto self = std::static_pointer_cast<QXNetWork>(weak.lock())) self->receiveStatus(status);
    });
}

qint64 QXNetWork::networkReachabilityStatus() const {
    return m_source ? m_source->currentStatus() : -1;
}

quint64 QXNetWork::networkStatusCode(qint64 status) {
    return status >= 0 && status <= 2 ? quint64(status + 1) : 0;
}

QString QXNetWork::disconnectedTitle() {
    return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.network.disconnectedTipTitle"), "网络连接已断开");
}

QString QXNetWork::reconnectedTitle() {
    return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.network.reconnectedTipTitle"), "网络已恢复");
}

void QXNetWork::receiveStatus(qint64 status) {
    if (status == m_lastStatus) return;
    const auto application = std::dynamic_pointer_cast<QXApplication>(core());
    // Not remembered while the screens sleep: the wake re-check reports it.
    if (status != -1 && application && application->isScreenSleeped()) return;
    m_lastStatus = status;
    updateChangedNetworkStatus(status);
}

void QXNetWork::recheckAfterWake() {
    if (m_source) receiveStatus(m_source->currentStatus());
}

void QXNetWork::updateChangedNetworkStatus(qint64 status) {
    const auto application = std::dynamic_pointer_cast<QXApplication>(core());
    if (status == -1 || (application && application->isScreenSleeped())) return;
    if (status == 0) {
        m_hadOfflineTip = true;
        QXNetWorkPostNotificationHook()(
            disconnectedTitle(),
            localizedString(QStringLiteral("desktop_mac_common_com.iquarn.network.disconnectedTipContent"),
                            "请检查网络设置，恢复连接后数据将自动刷新"));
    } else if ((status == 1 || status == 2) && m_hadOfflineTip) {
        QXNetWorkPostNotificationHook()(
            reconnectedTitle(),
            localizedString(QStringLiteral("desktop_mac_common_com.iquarn.network.reconnectedTipContent"),
                            "网络连接已恢复，数据正在刷新"));
        removeNetworkConnectNotificaitons();
    }
    const quint64 code = networkStatusCode(status);
    if (!application) return;
    for (const auto &monitor : monitors()) {
        if (auto *applicationMonitor = dynamic_cast<QXApplicationMonitor *>(monitor.get()))
            applicationMonitor->applicationNetworkStatusChanged(*application, code);
    }
    application->applicationNetworkStatusChanged(*application, code);
}

void QXNetWork::removeNetworkConnectNotificaitons() {
    m_clearing.cancel();
    m_clearing = qx::dispatch::runOnMainAfter(3000, [] {
        QXNetWorkRemoveNotificationsHook()({disconnectedTitle(), reconnectedTitle()});
    });
}
