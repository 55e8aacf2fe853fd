#include "diagnostics/logging/QXLogger.h"

#include "diagnostics/logging/QXLogLevelHolder.h"
#include "platform/clock.h"
#include "platform/zip.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimeZone>

namespace qxlogger_detail {

constexpr qsizetype kFeedbackHalf = 102'400;

QString applicationName() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("QuarnTrade") : name;
}

} // namespace qxlogger_detail

QXLogger &QXLogger::shared() {
    static QXLogger *instance = new QXLogger(); // lives as long as the process, like its sinks
    return *instance;
}

QXLogger::QXLogger(Options options)
    : m_options(std::move(options)) {
    if (m_options.files.directory.isEmpty()) m_options.files.directory = defaultLogsDirectory();
    if (m_options.files.applicationName.isEmpty())
        m_options.files.applicationName = qxlogger_detail::applicationName();
    if (m_options.cacheDirectory.isEmpty()) m_options.cacheDirectory = defaultCacheDirectory();
    if (m_options.displayAppName.isEmpty()) m_options.displayAppName = qxlogger_detail::applicationName();
    if (!m_options.serverTimeMs) m_options.serverTimeMs = [] { return qx::Clock::current().wallMs(); };
    if (!m_options.archiver)
        m_options.archiver = [](const QString &archive, const QStringList &files) {
            return qx::zip::zipFiles(archive, files);
        };
    resetLogLevel(qx::log::level::Info);
}

QXLogger::~QXLogger() {
    std::lock_guard lock(m_mutex);
    if (m_osLogger) qx::log::removeSink(m_osLogger);
    if (m_fileLogger) qx::log::removeSink(m_fileLogger);
}

QString QXLogger::defaultCacheDirectory() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.cache/") + qxlogger_detail::applicationName();
    return dir;
}

QString QXLogger::defaultLogsDirectory() {
    return defaultCacheDirectory() + QStringLiteral("/Logs");
}

void QXLogger::setupLogger() {
    qx::log::addSink(osLogger());
    qx::log::addSink(fileLogger());
}

void QXLogger::resetLogLevel(qx::log::Mask level) {
    setLogLevel(level);
    QXLogLevelHolder::setupWithLogLevel(level);
}

QString QXLogger::displayLogLevel(qx::log::Mask level) {
    switch (level) {
    case qx::log::level::Error:
        return QStringLiteral("Error");
    case qx::log::level::Warning:
        return QStringLiteral("Warning");
    case qx::log::level::Info:
        return QStringLiteral("Info");
    case qx::log::level::Debug:
        return QStringLiteral("Debug");
    case qx::log::level::Verbose:
        return QStringLiteral("Verbose");
    case qx::log::level::All:
        return QStringLiteral("ALL");
    default:
        return QStringLiteral("Unknown");
    }
}

std::shared_ptr<qx::log::RollingFileLogger> QXLogger::fileLogger() {
    std::lock_guard lock(m_mutex);
    if (!m_fileLogger) m_fileLogger = std::make_shared<qx::log::RollingFileLogger>(m_options.files);
    return m_fileLogger;
}

std::shared_ptr<qx::log::SyslogLogger> QXLogger::osLogger() {
    std::lock_guard lock(m_mutex);
    if (!m_osLogger) m_osLogger = std::make_shared<qx::log::SyslogLogger>(m_options.syslogWriter);
    return m_osLogger;
}

void QXLogger::flushToDisk() {
    qx::log::flush(); // what has been logged so far is in the file
    fileLogger()->flush();
}

QString QXLogger::logFilePath() {
    return fileLogger()->currentFilePath();
}

QString QXLogger::feedbackLogs() {
    flushToDisk();
    const QString path = logFilePath();
    if (path.isEmpty() || !QFileInfo::exists(path)) return QStringLiteral("NO LOG FILE!");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("An error occurred while reading the log file : %1").arg(file.errorString());
    const QString text = QString::fromUtf8(file.readAll());
    if (text.size() <= 2 * qxlogger_detail::kFeedbackHalf) return text;
    return text.left(qxlogger_detail::kFeedbackHalf) + QStringLiteral("\n...\n") +
           text.right(qxlogger_detail::kFeedbackHalf);
}

QMap<QString, QString> QXLogger::logFilePathesOfDates(const QStringList &days) {
    const QStringList sorted = fileLogger()->sortedLogFilePaths();
    QMap<QString, QString> result;
    for (const QString &day : days) {
        if (day.size() != 10) continue;
        for (const QString &path : sorted) {
            if (QFileInfo(path).fileName().contains(day)) {
                result.insert(day, path);
                break;
            }
        }
    }
    return result;
}

void QXLogger::exportActiveLog(const SaveChooser &chooseDestination) {
    flushToDisk();
    const QStringList files = fileLogger()->sortedLogFilePaths();
    if (files.isEmpty()) return;

    // Calendar year ("yyyy"), not the week-based one.
    const QString stamp = QDateTime::fromMSecsSinceEpoch(m_options.serverTimeMs(), QTimeZone(8 * 3600))
                              .toString(QStringLiteral("yyyy-MM-dd--HH-mm-ss"));
    QString proposedName = QStringLiteral("%1_%2.zip").arg(m_options.displayAppName, stamp);
    QString offered = QDir(m_options.cacheDirectory).absoluteFilePath(proposedName);

    bool zipped = false;
    if (m_options.archiver && QDir().mkpath(m_options.cacheDirectory)) {
        QFile::remove(offered);
        zipped = m_options.archiver(offered, files) && QFileInfo::exists(offered);
        if (zipped) QFile::setPermissions(offered, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    if (!zipped) {
        offered = logFilePath();
        if (offered.isEmpty()) return;
        proposedName = QFileInfo(offered).fileName();
    }

    const QString destination = chooseDestination ? chooseDestination(offered, proposedName) : QString();
    if (destination.isEmpty()) return; // cancelled; an archive stays in the cache folder
    if (QFileInfo(destination).absoluteFilePath() == QFileInfo(offered).absoluteFilePath()) return;
    // The save panel has already asked whether to replace an existing file.
    if (QFileInfo::exists(destination)) QFile::remove(destination);
    if (zipped)
        QFile::rename(offered, destination);
    else
        QFile::copy(offered, destination);
}

void QXLogger::showFatalError(const QString &message, const char *file, const char *function, unsigned line) {
    const qx::log::Mask level = qx::log::mask();
    if ((level & qx::log::flag::Error) == 0) return;
    qx::log::Record record;
    record.message = QStringLiteral("Fatal: %1\n%2").arg(message, qx::log::callStack(1));
    record.level = level;
    record.flag = qx::log::flag::Error;
    record.file = file ? file : "";
    record.function = function ? function : "";
    record.line = line;
    record.timestampMs = qx::Clock::current().wallMs();
    qx::log::submit(std::move(record), true);
}
