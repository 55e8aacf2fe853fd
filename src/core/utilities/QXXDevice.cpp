#include "core/utilities/QXXDevice.h"

#include "core/utilities/QXXTools.h"
#include "platform/user_defaults.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUuid>

#include <mutex>

namespace QXXDeviceDetail {
// This application's id: the message of the machine-id HMAC.
constexpr unsigned char kApplicationId[16] = {0xe4, 0x2e, 0xcc, 0xf2, 0xd4, 0x99, 0x43, 0x80,
                                              0x8d, 0x1e, 0xd0, 0x54, 0x32, 0x4a, 0xbc, 0x5e};

QString readMachineId(const QStringList &paths) {
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString id = QString::fromLatin1(file.read(64)).trimmed();
        if (!QXXDevice::applicationSpecificId(id).isNull()) return id;
    }
    return {};
}
} // namespace QXXDeviceDetail

const QString &QXXDevice::defaultUUIDKey() {
    static const QString key = QStringLiteral("com.iquarn.defaultUUIDKey");
    return key;
}

QStringList QXXDevice::defaultMachineIdPaths() {
    return {QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id")};
}

QXXDevice &QXXDevice::shared() {
    static QXXDevice device(defaultMachineIdPaths());
    return device;
}

QXXDevice::QXXDevice(QStringList machineIdPaths)
    : m_machineIdPaths(std::move(machineIdPaths)) {
    getIOPlatformExpertDevice();
}

void QXXDevice::getIOPlatformExpertDevice() {
    std::lock_guard lock(m_lock);
    const QString machineId = QXXDeviceDetail::readMachineId(m_machineIdPaths);
    if (!machineId.isNull()) {
        m_platformUUID = applicationSpecificId(machineId);
        return;
    }
    qx::UserDefaults &defaults = qx::UserDefaults::standard();
    QString stored = defaults.string(defaultUUIDKey());
    if (stored.isEmpty()) {
        stored = QXXTools::genUUID();
        defaults.setValue(defaultUUIDKey(), stored);
        defaults.synchronize();
    }
    m_platformUUID = stored;
}

QString QXXDevice::platformUUID() const {
    std::lock_guard lock(m_lock);
    return m_platformUUID;
}

QString QXXDevice::systemVersion() const {
    static const QString version = [] {
        static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
        const QRegularExpressionMatch m = numbers.match(QSysInfo::kernelVersion());
        if (!m.hasMatch()) return QStringLiteral("0.0.0");
        auto part = [&m](int i) { return m.captured(i).isEmpty() ? QStringLiteral("0") : m.captured(i); };
        return part(1) + u'.' + part(2) + u'.' + part(3);
    }();
    return version;
}

QString QXXDevice::applicationSpecificId(const QString &machineId) {
    static const QRegularExpression hex32(QStringLiteral("^[0-9a-fA-F]{32}$"));
    if (!hex32.match(machineId).hasMatch()) return {};
    const QByteArray key = QByteArray::fromHex(machineId.toLatin1());
    QByteArray digest = QMessageAuthenticationCode::hash(
        QByteArray(reinterpret_cast<const char *>(QXXDeviceDetail::kApplicationId),
                   sizeof QXXDeviceDetail::kApplicationId),
        key, QCryptographicHash::Sha256);
    digest.truncate(16);
    // Marked as a random (version 4) UUID, as an id derived this way is by convention.
    digest[6] = static_cast<char>((digest[6] & 0x0F) | 0x40);
    digest[8] = static_cast<char>((digest[8] & 0x3F) | 0x80);
    return QUuid::fromRfc4122(digest).toString(QUuid::WithoutBraces).toUpper();
}
