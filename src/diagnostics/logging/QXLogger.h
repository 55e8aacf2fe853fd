// The logging facade: owns the level, sets up the file and system-log sinks of the logging
// core, and offers the services built on the log files (export, feedback tail, files of
// given days for the upload).
#pragma once

#include "platform/log.h"
#include "platform/log_file.h"
#include "platform/log_syslog.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

class QXLogger {
public:
    // Zips `files` (at the archive's top level) into `archivePath`; false on failure.
    using Archiver = std::function<bool(const QString &archivePath, const QStringList &files)>;
    // Asks the user where to save `offeredFile` (a save panel proposing `proposedName` and
    // offering the types "zip" and "log"); the destination path, or empty for cancel.
    using SaveChooser = std::function<QString(const QString &offeredFile, const QString &proposedName)>;

    struct Options {
        // Folder, file-name prefix and rolling settings of the log files. An empty folder
        // is a private "Logs" folder in the user's cache location; an empty name is the
        // application name.
        qx::log::FileLoggerOptions files;
        // Where export archives are made; empty: the user's cache location.
        QString cacheDirectory;
        // The name export archives start with; empty: the application name.
        QString displayAppName;
        // Server time in ms since 1970 for the export stamp; none: the wall clock.
        std::function<qint64()> serverTimeMs;
        // Zips the files of an export; none: the export offers the current file alone.
        Archiver archiver;
        // Where system-log lines go; none: syslog.
        qx::log::SyslogLogger::Writer syslogWriter;
    };

    // The process-wide facade with the default options, created on first use.
    static QXLogger &shared();

    explicit QXLogger(Options options = {});
    // Removes its sinks from the logging core.
    ~QXLogger();
    QXLogger(const QXLogger &) = delete;
    QXLogger &operator=(const QXLogger &) = delete;

    // Adds the system-log sink, then the file sink, to the logging core. Until then lines
    // that pass the level reach no sink.
    void setupLogger();

    // Sets the level and the level holder's level (both families of log calls use one).
    void resetLogLevel(qx::log::Mask level);
    qx::log::Mask logLevel() const { return qx::log::mask(); }
    // Sets the level alone; the level holder keeps its own.
    void setLogLevel(qx::log::Mask level) { qx::log::setMask(level); }
    // "Error", "Warning", "Info", "Debug", "Verbose", "ALL" or "Unknown".
    QString displayLogLevel() const { return displayLogLevel(logLevel()); }
    static QString displayLogLevel(qx::log::Mask level);

    void startOnlineDebugging() { resetLogLevel(qx::log::level::Debug); }
    void stopOnlineDebugging() { resetLogLevel(qx::log::level::Info); }

    // Lets the user save the log files: all of them zipped into the cache folder as
    // "<display name>_<yyyy-MM-dd--HH-mm-ss>.zip" (server time, UTC+08:00), or the current
    // file alone when zipping fails, then moved (copied, for the current file) to the place
    // the chooser answers. Main thread (the chooser shows a modal panel). No files: nothing.
    void exportActiveLog(const SaveChooser &chooseDestination);

    // The sinks, made on first use.
    std::shared_ptr<qx::log::RollingFileLogger> fileLogger();
    std::shared_ptr<qx::log::SyslogLogger> osLogger();

    // The current log file for the feedback page: whole when shorter than 204,801 UTF-16
    // units, otherwise its first and last 102,400 joined by "\n...\n".
    QString feedbackLogs();
    // The current log file.
    QString logFilePath();
    // For each 10-character day text ("yyyy-MM-dd", the UTC day in the file names), the
    // newest file of that day; texts of another length and days without a file are left out.
    QMap<QString, QString> logFilePathesOfDates(const QStringList &days);

    // Logs "Fatal: " with the message and the current call stack as one error line at the
    // given place, when errors pass the level. `file` and `function` must be static texts.
    static void showFatalError(const QString &message, const char *file, const char *function, unsigned line);

    static QString defaultLogsDirectory();
    static QString defaultCacheDirectory();

private:
    void flushToDisk();

    Options m_options;
    std::mutex m_mutex;
    std::shared_ptr<qx::log::RollingFileLogger> m_fileLogger;
    std::shared_ptr<qx::log::SyslogLogger> m_osLogger;
};
