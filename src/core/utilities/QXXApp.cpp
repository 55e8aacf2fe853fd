#include "core/utilities/QXXApp.h"

#include "platform/clock.h"
#include "platform/user_defaults.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <mutex>

const QString &QXXApp::previousStartupAppVersionKey() {
    static const QString key = QStringLiteral("com.iquarn.previousStartupAppVersion");
    return key;
}

QXXApp::QXXApp()
    : m_startupDate(qx::Clock::current().wallTime())
    , m_startupTimeInterval(static_cast<double>(m_startupDate.toMSecsSinceEpoch()))
    , m_previousStartupVersion(qx::UserDefaults::standard().string(previousStartupAppVersionKey())) {}

QXXApp &QXXApp::shared() {
    static QXXApp app;
    return app;
}

void QXXApp::load() {
    shared();
}

QXXDateComponents QXXApp::startupDateComponents() const {
    const QDateTime local = m_startupDate.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    QXXDateComponents c;
    c.year = date.year();
    c.month = date.month();
    c.day = date.day();
    c.hour = time.hour();
    c.minute = time.minute();
    c.second = time.second();
    c.weekday = date.dayOfWeek() % 7 + 1; // Qt counts Monday 1 ... Sunday 7
    return c;
}

namespace QXXAppDetail {
// Caches a value once it has been found; an empty value is asked for again next time.
QString cachedOnceFound(std::mutex &mutex, QString &cache, QString (*read)()) {
    std::lock_guard lock(mutex);
    if (cache.isEmpty()) cache = read();
    return cache;
}
} // namespace QXXAppDetail

QString QXXApp::appVersion() {
    static std::mutex mutex;
    static QString cache;
    return QXXAppDetail::cachedOnceFound(mutex, cache, [] { return QCoreApplication::applicationVersion(); });
}

QString QXXApp::appBuildVersion() {
    // The build has one version; it stands for the build number too.
    static std::mutex mutex;
    static QString cache;
    return QXXAppDetail::cachedOnceFound(mutex, cache, [] { return QCoreApplication::applicationVersion(); });
}

QString QXXApp::appBundleName() {
    static std::mutex mutex;
    static QString cache;
    return QXXAppDetail::cachedOnceFound(mutex, cache, [] { return QCoreApplication::applicationName(); });
}

void QXXApp::cacheCurrentAppVersion() {
    const QString version = appVersion();
    if (version.isEmpty()) return;
    qx::UserDefaults &defaults = qx::UserDefaults::standard();
    defaults.setValue(previousStartupAppVersionKey(), version);
    defaults.synchronize();
}
