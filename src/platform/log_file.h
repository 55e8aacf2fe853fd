// The rolling log file sink.
//
// Files are named "<application name> yyyy-MM-dd--HH-mm-ss-SSS.log" after their creation
// time in UTC (a second file of the same millisecond gets " 1", " 2" … before ".log"). A
// new file is started when the current one is older than the rolling period or has reached
// the maximum size; at start the newest file is continued when it may still be written.
// After every new file the oldest files are deleted until at most the maximum number remain
// and their sizes fit the quota; the file being written is always kept. Only files named
// like ours are ever touched. The folder is created private (0700), the files 0600.
//
// Time is qx::Clock::current()'s wall time when a line is written.
#pragma once

#include "platform/log.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <mutex>
#include <vector>

namespace qx::log {

struct FileLoggerOptions {
    QString directory;
    QString applicationName;
    qint64 rollingPeriodMs = 86'400'000; // a new file at least every 24 hours
    qint64 maximumFileSize = 10'485'760; // 10 MiB
    bool reuseNewestFile = true;         // a launch continues the current file
    int maximumNumberOfFiles = 30;       // 0: no limit
    qint64 diskQuota = 314'572'800;      // 300 MiB; 0: no limit
};

class RollingFileLogger final : public Sink {
public:
    explicit RollingFileLogger(FileLoggerOptions options);
    ~RollingFileLogger() override;
    RollingFileLogger(const RollingFileLogger &) = delete;
    RollingFileLogger &operator=(const RollingFileLogger &) = delete;

    // Appends the line (UTF-8, with a line break); an empty line is dropped.
    void write(const Record &record, const QString &line) override;
    void flush() override;

    const FileLoggerOptions &options() const { return m_options; }

    // The file lines go to now, opened or created when none is open (so it exists on
    // disk); empty when the folder cannot be written.
    QString currentFilePath();
    // Our log files in the folder, newest first.
    QStringList sortedLogFilePaths() const;

    // The name a file created at `msSinceEpoch` gets (without a collision number).
    QString fileNameFor(qint64 msSinceEpoch) const;

private:
    struct FileEntry {
        QString path;
        qint64 createdMs = 0;
        int number = 0; // collision number
        qint64 size = 0;
    };

    std::vector<FileEntry> scan() const; // newest first
    bool ensureOpenLocked(qint64 nowMs);
    bool openNewLocked(qint64 nowMs);
    bool openExistingLocked(const FileEntry &entry);
    void flushLocked();
    void closeLocked();
    void deleteOldFilesLocked();
    bool prepareDirectory();
    void reportFailure(const QString &what);

    const FileLoggerOptions m_options;
    mutable std::mutex m_mutex;
    int m_fd = -1;
    QString m_path;
    qint64 m_createdMs = 0;
    qint64 m_size = 0; // including the buffer
    QByteArray m_buffer;
    bool m_consideredReuse = false;
    bool m_reportedFailure = false;
};

} // namespace qx::log
