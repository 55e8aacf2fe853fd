// The running application: when it started, its version strings, and the version that ran
// the last time the shell recorded it.
#pragma once

#include <QDateTime>
#include <QString>

// A start-up moment split into calendar units of the local time zone.
struct QXXDateComponents {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0; // 1 Sunday ... 7 Saturday
};

class QXXApp {
public:
    // User-defaults key of the version recorded by cacheCurrentAppVersion().
    static const QString &previousStartupAppVersionKey();

    // The one instance, made on first use; its creation is the start-up moment.
    static QXXApp &shared();
    // Takes the start-up moment (utilitiesInit() calls it first thing in main()).
    static void load();

    QDateTime startupDate() const { return m_startupDate; }
    // The start-up moment in milliseconds since 1970.
    double startupTimeInterval() const { return m_startupTimeInterval; }
    QXXDateComponents startupDateComponents() const;
    // The version recorded during an earlier run; null when none was recorded.
    QString previousStartupVersion() const { return m_previousStartupVersion; }

    // From the build (the application's version and name). An empty value is looked up
    // again on the next call.
    static QString appVersion();
    static QString appBuildVersion();
    static QString appBundleName();

    // Records appVersion() for the next run (previousStartupVersion() of this run is
    // unchanged); does nothing without a version.
    static void cacheCurrentAppVersion();

    // A fresh instance reading the current defaults (tests).
    static QXXApp makeForTesting() { return QXXApp(); }

private:
    QXXApp();

    QDateTime m_startupDate;
    double m_startupTimeInterval = 0;
    QString m_previousStartupVersion;
};
