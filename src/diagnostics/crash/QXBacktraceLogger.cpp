#include "diagnostics/crash/QXBacktraceLogger.h"

#include "core/persistence/QXFileManager.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXXApp.h"
#include "core/utilities/QXXDevice.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXUserCore.h"
#include "diagnostics/logging/QXLogger.h"
#include "net/services/QXExceptionLogEngine.h"
#include "platform/log.h"
#include "platform/plist.h"
#include "platform/user_defaults.h"
#include "platform/zip.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <memory>

namespace {

void backtraceRemoveFolderContents(const QString &path) {
    QDir dir(path);
    if (path.isEmpty() || !dir.exists()) return;
    for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

void backtraceMakePrivateFolder(const QString &path) {
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

std::shared_ptr<QXAuthInfoWork> backtraceSignedInRecord() {
    const auto core = QXApplication::sharedApplication()->userCore();
    return core ? core->userInfo() : nullptr;
}

} // namespace

QXBacktraceLogger &QXBacktraceLogger::shared() {
    static QXBacktraceLogger logger;
    return logger;
}

QXBacktraceLogger::QXBacktraceLogger()
    : QXBacktraceLogger(Options()) {}

QXBacktraceLogger::QXBacktraceLogger(Options options)
    : m_options(std::move(options)) {
    Options &o = m_options;
    if (o.reportStore.isEmpty())
        o.reportStore = QXFileManager::cachePath() + QStringLiteral("/CrashReporter");
    if (o.crashFolder.isEmpty()) o.crashFolder = QXFileManager::cachePath() + QStringLiteral("/CrashReport");
    if (o.cacheDirectory.isEmpty()) o.cacheDirectory = QXFileManager::cachePath();
    if (!o.logFiles) o.logFiles = [] { return QXLogger::shared().fileLogger()->sortedLogFilePaths(); };
    if (!o.userInfo) o.userInfo = &QXBacktraceLogger::loggerUserInfo;
    if (!o.storedUserID) {
        o.storedUserID = [] {
            return qx::UserDefaults::standard().string(
                QStringLiteral("com.iquarn.userdefaults.activeUserIDKey"));
        };
    }
    if (!o.signedInUuid) {
        o.signedInUuid = [] {
            const auto record = backtraceSignedInRecord();
            return record ? record->uuid() : QString();
        };
    }
    if (!o.now) o.now = [] { return QDateTime::currentDateTimeUtc(); };
    if (!o.uploader) {
        o.uploader = [](const QString &archivePath, std::function<void(bool)> done) {
            QXExceptionLogEngine::uploadExceptionLogFile(archivePath)
                ->execute([done = std::move(done)](const qx::Value &, const std::optional<qx::Error> &error) {
                    if (error) qx::log::warning("Exception log upload failed: %1", error->message);
                    done(!error);
                });
        };
    }
}

void QXBacktraceLogger::setup() {
    if (installReporter()) inspectLastCrash();
}

bool QXBacktraceLogger::installReporter() {
    QXCrashReporter::Configuration configuration;
    configuration.storeDirectory = m_options.reportStore;
    configuration.appVersion = m_options.appVersion.isEmpty() ? QXXApp::appVersion() : m_options.appVersion;
    configuration.appName = QCoreApplication::applicationName();
    QString error;
    if (!QXCrashReporter::install(configuration, &error)) {
        qx::log::error("Failed to install the crash reporter: %1", error);
        return false;
    }
    return true;
}

void QXBacktraceLogger::inspectLastCrash() {
    const QXCrashReportStore reports = store();
    QList<QByteArray> collected;
    QString crashedVersion;
    for (const QString &id : reports.reportIDs()) {
        const QByteArray report = reports.readReport(id);
        if (report.isEmpty()) {
            reports.deleteReport(id);
            continue;
        }
        collected.append(report);
        if (crashedVersion.isEmpty()) crashedVersion = QXCrashReporter::versionOfReport(report);
    }
    if (collected.isEmpty()) return;

    const QString folder = m_options.crashFolder;
    backtraceRemoveFolderContents(folder);
    backtraceMakePrivateFolder(folder);
    qx::plist::writeFile(QDir(folder).filePath(QStringLiteral("UserInfo.plist")), m_options.userInfo());
    savePreviouseLogsAtPath(folder);
    saveCrashReports(collected, folder, [this, folder, crashedVersion](bool ok) {
        if (ok) uploadLatestCrashAtPath(folder, crashedVersion);
    });
}

void QXBacktraceLogger::saveCrashReports(const QList<QByteArray> &reports, const QString &path,
                                         const std::function<void(bool)> &completedBlock) {
    QString error;
    const std::optional<QStringList> texts = QXCrashReporter::crashReportTexts(reports, &error);
    if (!texts) {
        qx::log::warning("Crash reports could not be converted: %1", error);
        if (completedBlock) completedBlock(false);
        return;
    }
    for (qsizetype i = 0; i < texts->size(); ++i) {
        QFile file(QDir(path).filePath(QStringLiteral("CrashLog_%1.crash").arg(i)));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(texts->at(i).toUtf8());
    }
    if (completedBlock) completedBlock(true);
}

void QXBacktraceLogger::savePreviouseLogsAtPath(const QString &path) {
    for (const QString &file : m_options.logFiles())
        QFile::copy(file, QDir(path).filePath(QFileInfo(file).fileName()));
}

void QXBacktraceLogger::uploadLatestCrashAtPath(const QString &path, const QString &crashedVersion) {
    QStringList files;
    for (const QFileInfo &entry : QDir(path).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        files.append(entry.absoluteFilePath());
    const QString archive = QDir(m_options.cacheDirectory).filePath(uploadFileNameOfVersion(crashedVersion));
    QString error;
    if (!qx::zip::zipFiles(archive, files, &error)) {
        qx::log::warning("Crash archive could not be made: %1", error);
        return;
    }
    const QXCrashReportStore reports = store();
    m_options.uploader(archive, [archive, path, reports](bool ok) {
        // The archive goes in every case: the next start makes a new one from the reports.
        QFile::remove(archive);
        if (!ok) return;
        backtraceRemoveFolderContents(path);
        QDir().rmdir(path);
        reports.deleteAllReports();
    });
}

QString QXBacktraceLogger::uploadFileNameOfVersion(const QString &version) const {
    QString userID = m_options.storedUserID();
    if (userID.isEmpty()) userID = m_options.signedInUuid();
    // The name becomes a path: only a valid id goes into it.
    if (!QXFileManager::isValidUserID(userID)) userID.clear();
    const QString platformUUID =
        m_options.platformUUID.isEmpty() ? QXXDevice::shared().platformUUID() : m_options.platformUUID;
    const QString shownVersion =
        version.isEmpty() ? (m_options.appVersion.isEmpty() ? QXXApp::appVersion() : m_options.appVersion)
                          : version;
    QStringList parts{QStringLiteral("macOS"),       shownVersion, logDate(), userID, platformUUID,
                      QStringLiteral("exceptionLog")};
    // Versions and the machine id come from files too: no separator may reach the path.
    for (QString &part : parts)
        part.replace(QLatin1Char('/'), QLatin1Char('-'));
    return parts.join(QLatin1Char('_')) + QStringLiteral(".zip");
}

QString QXBacktraceLogger::logDate() const {
    return m_options.now().toTimeZone(QTimeZone("Asia/Shanghai")).toString(QStringLiteral("MMddHHmmss"));
}

qx::ValueMap QXBacktraceLogger::loggerUserInfo() {
    qx::ValueMap info;
    const auto put = [&info](const char *key, const QString &value) {
        if (!value.isEmpty()) info.insert(QString::fromLatin1(key), value);
    };
    if (const auto record = backtraceSignedInRecord()) {
        put("userID", record->userID());
        put("uuid", record->uuid());
    }
    put("appVersion", QXXApp::appVersion());
    put("buildVersion", QXXApp::appBuildVersion());
    put("systemVersion", QXXDevice::shared().systemVersion());
    put("deviceUUID", QXXDevice::shared().platformUUID());
    put("language", QXLanguageUtil::currentLanguageAbbreviationForWeb());
    return info;
}
