// The crash reporter: handlers for fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and
// for uncaught C++ exceptions (std::set_terminate) that leave one report file per crash in the
// report store; the next start reads the store (QXBacktraceLogger).
//
// The handlers use async-signal-safe calls only: the report's path and its first lines are
// built at install time, the report is opened with open(2), written with write(2) and
// backtrace_symbols_fd(3), and the signal is raised again with its default action, so the
// process still ends as it would have (exit status, core dump). They run on an alternate
// stack, so a stack overflow is reported too.
//
// A report is text: a first line of JSON {"system": {"CFBundleShortVersionString": version}}
// (the crashed version), then "Key: value" lines and the backtrace.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The reports of one folder, oldest first. Report ids are the file names.
class QXCrashReportStore {
public:
    explicit QXCrashReportStore(QString directory)
        : m_directory(std::move(directory)) {}

    const QString &directory() const { return m_directory; }
    QStringList reportIDs() const;
    // The report's bytes; empty when it is missing or has no content.
    QByteArray readReport(const QString &reportID) const;
    void deleteReport(const QString &reportID) const;
    void deleteAllReports() const;
    // The path a report of this process would get; the id never matches an older report.
    QString pathForNewReport() const;

    static constexpr const char *kSuffix = ".crashreport";

private:
    QString m_directory;
};

class QXCrashReporter {
public:
    // What is watched: the bits of the monitor mask that this platform has.
    static constexpr int kMonitorSignals = 2;
    static constexpr int kMonitorCppExceptions = 4;

    struct Configuration {
        QString storeDirectory; // created private (0700) when missing
        QString appVersion;     // stored as the report's crashed version
        QString appName;        // a line of the report
        int monitorMask = 47;
    };

    // Installs the handlers once per process; a later call changes nothing and answers true.
    // False with a reason when the store cannot be made.
    static bool install(const Configuration &configuration, QString *error = nullptr);
    static bool isInstalled();
    // The store of the installed reporter (an empty folder name before install).
    static QXCrashReportStore store();

    // The crash-log text of each report, in order: the report without its first line, with
    // C++ symbols of the backtrace demangled beside their raw addresses. A report that is not
    // ours fails the whole conversion (an error and nothing).
    static std::optional<QStringList> crashReportTexts(const QList<QByteArray> &reports,
                                                       QString *error = nullptr);
    // The crashed version stored in the report; empty when it has none.
    static QString versionOfReport(const QByteArray &report);
};
