#include "platform/log_file.h"

#include "platform/clock.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qx::log {

namespace logfile {

constexpr qsizetype kBufferLimit = 64 * 1024;

// "yyyy-MM-dd--HH-mm-ss-SSS" (UTC) to ms since 1970; -1 when it is no such text.
qint64 parseFileStamp(const QString &s) {
    const QDate date(s.mid(0, 4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt());
    const QTime time(s.mid(12, 2).toInt(), s.mid(15, 2).toInt(), s.mid(18, 2).toInt(), s.mid(21, 3).toInt());
    if (!date.isValid() || !time.isValid()) return -1;
    return QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
}

} // namespace logfile

RollingFileLogger::RollingFileLogger(FileLoggerOptions options)
    : m_options(std::move(options)) {}

RollingFileLogger::~RollingFileLogger() {
    std::lock_guard lock(m_mutex);
    flushLocked();
    closeLocked();
}

QString RollingFileLogger::fileNameFor(qint64 msSinceEpoch) const {
    return m_options.applicationName + QLatin1Char(' ') + formatFileStamp(msSinceEpoch) +
           QLatin1String(".log");
}

void RollingFileLogger::write(const Record &, const QString &line) {
    if (line.isEmpty()) return;
    std::lock_guard lock(m_mutex);
    if (!ensureOpenLocked(Clock::current().wallMs())) return; // reported once; the line is lost
    const QByteArray bytes = line.toUtf8();
    m_buffer += bytes;
    m_size += bytes.size();
    if (!bytes.endsWith('\n')) {
        m_buffer += '\n';
        ++m_size;
    }
    if (m_size >= m_options.maximumFileSize) {
        // Full: close it now; the next line starts a new file.
        flushLocked();
        closeLocked();
    } else if (m_buffer.size() >= logfile::kBufferLimit) {
        flushLocked();
    }
}

void RollingFileLogger::flush() {
    std::lock_guard lock(m_mutex);
    flushLocked();
}

QString RollingFileLogger::currentFilePath() {
    std::lock_guard lock(m_mutex);
    if (!ensureOpenLocked(Clock::current().wallMs())) return QString();
    return m_path;
}

QStringList RollingFileLogger::sortedLogFilePaths() const {
    QStringList paths;
    for (const FileEntry &e : scan())
        paths << e.path;
    return paths;
}

std::vector<RollingFileLogger::FileEntry> RollingFileLogger::scan() const {
    static const QString stampPattern = QStringLiteral(R"(\d{4}-\d{2}-\d{2}--\d{2}-\d{2}-\d{2}-\d{3})");
    const QRegularExpression pattern(
        QLatin1Char('^') + QRegularExpression::escape(m_options.applicationName) + QStringLiteral(" (") +
        stampPattern + QStringLiteral(R"()(?: (\d{1,4}))?\.log$)"));
    std::vector<FileEntry> entries;
    const QFileInfoList infos =
        QDir(m_options.directory).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &info : infos) {
        const QRegularExpressionMatch m = pattern.match(info.fileName());
        if (!m.hasMatch()) continue;
        const qint64 created = logfile::parseFileStamp(m.captured(1));
        if (created < 0) continue;
        entries.push_back({info.absoluteFilePath(), created, m.captured(2).toInt(), info.size()});
    }
    std::sort(entries.begin(), entries.end(), [](const FileEntry &a, const FileEntry &b) {
        if (a.createdMs != b.createdMs) return a.createdMs > b.createdMs;
        if (a.number != b.number) return a.number > b.number;
        return a.path > b.path;
    });
    return entries;
}

bool RollingFileLogger::ensureOpenLocked(qint64 nowMs) {
    if (m_fd >= 0) {
        if (nowMs - m_createdMs < m_options.rollingPeriodMs && m_size < m_options.maximumFileSize)
            return true;
        flushLocked();
        closeLocked();
    }
    if (!prepareDirectory()) return false;
    if (!m_consideredReuse) {
        m_consideredReuse = true;
        if (m_options.reuseNewestFile) {
            const std::vector<FileEntry> entries = scan();
            if (!entries.empty()) {
                const FileEntry &newest = entries.front();
                const qint64 age = nowMs - newest.createdMs;
                if (newest.size < m_options.maximumFileSize && age >= 0 && age < m_options.rollingPeriodMs &&
                    openExistingLocked(newest)) {
                    deleteOldFilesLocked();
                    return true;
                }
            }
        }
    }
    if (!openNewLocked(nowMs)) return false;
    deleteOldFilesLocked();
    return true;
}

bool RollingFileLogger::prepareDirectory() {
    const QString &dir = m_options.directory;
    if (dir.isEmpty()) {
        reportFailure(QStringLiteral("no log folder"));
        return false;
    }
    if (!QDir().mkpath(dir)) {
        reportFailure(QStringLiteral("cannot create ") + dir);
        return false;
    }
    ::chmod(QFile::encodeName(dir).constData(), 0700); // logs are the user's alone
    return true;
}

bool RollingFileLogger::openNewLocked(qint64 nowMs) {
    const QString base = m_options.applicationName + QLatin1Char(' ') + formatFileStamp(nowMs);
    for (int number = 0; number < 100; ++number) {
        const QString name = number == 0
                                 ? base + QLatin1String(".log")
                                 : base + QLatin1Char(' ') + QString::number(number) + QLatin1String(".log");
        const QString path = QDir(m_options.directory).absoluteFilePath(name);
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            m_fd = fd;
            m_path = path;
            m_createdMs = nowMs;
            m_size = 0;
            return true;
        }
        if (errno != EEXIST) {
            reportFailure(QStringLiteral("cannot create ") + path + QStringLiteral(": ") +
                          QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    reportFailure(QStringLiteral("too many log files named ") + base);
    return false;
}

bool RollingFileLogger::openExistingLocked(const FileEntry &entry) {
    const int fd =
        ::open(QFile::encodeName(entry.path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = entry.path;
    m_createdMs = entry.createdMs;
    m_size = st.st_size;
    return true;
}

void RollingFileLogger::flushLocked() {
    if (m_buffer.isEmpty()) return;
    if (m_fd < 0) {
        m_buffer.clear();
        return;
    }
    const char *data = m_buffer.constData();
    qsizetype left = m_buffer.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            reportFailure(QStringLiteral("cannot write ") + m_path + QStringLiteral(": ") +
                          QString::fromLocal8Bit(std::strerror(errno)));
            break;
        }
        data += n;
        left -= n;
    }
    m_buffer.clear();
}

void RollingFileLogger::closeLocked() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

void RollingFileLogger::deleteOldFilesLocked() {
    const int maxFiles = m_options.maximumNumberOfFiles;
    const qint64 quota = m_options.diskQuota;
    // The file being written counts first and is always kept.
    int count = m_fd >= 0 ? 1 : 0;
    qint64 total = m_fd >= 0 ? m_size : 0;
    bool over = false;
    for (const FileEntry &e : scan()) {
        if (m_fd >= 0 && e.path == m_path) continue;
        ++count;
        total += e.size;
        over = over || (maxFiles > 0 && count > maxFiles) || (quota > 0 && total > quota);
        if (over) QFile::remove(e.path);
    }
}

void RollingFileLogger::reportFailure(const QString &what) {
    // Not through the log: this is the log. Once, so a full disk does not flood stderr.
    if (m_reportedFailure) return;
    m_reportedFailure = true;
    std::fprintf(stderr, "log file: %s\n", what.toLocal8Bit().constData());
}

} // namespace qx::log
