// The machine: a stable identifier used as the device id in requests, logs and web pages,
// and the operating-system version.
//
// The identifier is derived from the machine id (/etc/machine-id) by an HMAC keyed with it
// over this application's own id, so every application sees a different value and the raw
// machine id never leaves the machine. Without a readable machine id, a UUID is generated
// once and kept in the user defaults.
#pragma once

#include "core/utilities/QXSemaphoreLock.h"

#include <QString>
#include <QStringList>

class QXXDevice {
public:
    // User-defaults key of the fallback identifier.
    static const QString &defaultUUIDKey();
    // Where the machine id is looked for, in order.
    static QStringList defaultMachineIdPaths();

    static QXXDevice &shared();
    // An instance reading the machine id from `machineIdPaths` (tests).
    explicit QXXDevice(QStringList machineIdPaths);

    QXXDevice(const QXXDevice &) = delete;
    QXXDevice &operator=(const QXXDevice &) = delete;

    // Reads the identifier anew (under the lock).
    void getIOPlatformExpertDevice();
    // The identifier: upper-case UUID form.
    QString platformUUID() const;
    // Major, minor and patch version of the running system kernel; "0.0.0" when unknown.
    QString systemVersion() const;

    // The identifier for a machine id of 32 hex digits, or a null QString when the text is
    // not one.
    static QString applicationSpecificId(const QString &machineId);

    // Operating-system feature checks kept for their callers: every feature they guard is
    // available on the systems this terminal runs on.
    static bool isSystemAvailableOSX10_12() { return true; }
    static bool isSystemAvailableOSX10_13() { return true; }
    static bool isSystemAvailableOSX10_14() { return true; }
    static bool isSystemAvailableOSX10_15() { return true; }
    static bool isSystemAvailableOSX11() { return true; }

private:
    QStringList m_machineIdPaths;
    mutable QXSemaphoreLock m_lock;
    QString m_platformUUID;
};
