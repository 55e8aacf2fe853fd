// Installs the crash reporter at launch and, at the start after a crash, sends the stored
// reports to the exception-log service: the reports as crash-log texts, the user information
// and the current log files, zipped into one archive and uploaded. Only a successful upload
// deletes the reports, so a failed one is tried again at the next start.
//
// The crash folder is emptied before each collection (no stale copies of an earlier attempt
// go up) and the archive is removed after every attempt (each holds every log file; they
// would fill the disk start after start). The user id of the archive's name is taken only
// when it is a valid id.
#pragma once

#include "diagnostics/crash/QXCrashReporter.h"
#include "platform/value.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QXBacktraceLogger {
public:
    // Uploads the archive; `done` gets whether the service took it (on any thread).
    using Uploader = std::function<void(const QString &archivePath, std::function<void(bool ok)> done)>;

    struct Options {
        QString reportStore;                    // empty: "CrashReporter" in the user's caches
        QString crashFolder;                    // empty: "CrashReport" in the user's caches
        QString cacheDirectory;                 // where the archive is made; empty: the user's caches
        std::function<QStringList()> logFiles;  // none: the file logger's files
        std::function<qx::ValueMap()> userInfo; // none: the logger's user information
        std::function<QString()> storedUserID;  // none: "com.iquarn.userdefaults.activeUserIDKey"
        std::function<QString()> signedInUuid;  // none: the signed-in profile's uuid
        std::function<QDateTime()> now;         // none: the wall clock
        QString appVersion;                     // empty: the application's version
        QString platformUUID;                   // empty: the machine's
        Uploader uploader;                      // none: QXExceptionLogEngine
    };

    static QXBacktraceLogger &shared();
    QXBacktraceLogger();
    explicit QXBacktraceLogger(Options options);

    // Installs the crash reporter (fatal signals and uncaught C++ exceptions) and, when that
    // worked, inspects the store. Main thread, early in launch.
    void setup();
    // The first half of setup(): the handlers alone, as early as possible; false (with an
    // error line) when they could not be installed. The launch inspects the store once the
    // service hosts are known.
    bool installReporter();
    // Collects the stored reports and, when there are any, saves and uploads them.
    void inspectLastCrash();

    // Writes "CrashLog_<n>.crash" per converted report into `path`; false when the reports
    // cannot be converted.
    void saveCrashReports(const QList<QByteArray> &reports, const QString &path,
                          const std::function<void(bool)> &completedBlock);
    // Copies the log files into `path` under their own names.
    void savePreviouseLogsAtPath(const QString &path);
    void uploadLatestCrashAtPath(const QString &path, const QString &crashedVersion);

    // "macOS_<version>_<MMddHHmmss>_<user id>_<platform UUID>_exceptionLog.zip"
    QString uploadFileNameOfVersion(const QString &version) const;
    // Now as "MMddHHmmss" in Asia/Shanghai.
    QString logDate() const;

    QXCrashReportStore store() const { return QXCrashReportStore(m_options.reportStore); }
    const QString &crashFolder() const { return m_options.crashFolder; }
    const QString &cacheDirectory() const { return m_options.cacheDirectory; }

    // The logger's user information: the signed-in user's ids and contact, the application,
    // system, device and language; absent values are left out. No secret.
    static qx::ValueMap loggerUserInfo();

private:
    Options m_options;
};
