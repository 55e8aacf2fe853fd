#include "diagnostics/crash/QXCrashReporter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <typeinfo>
#include <unistd.h>

namespace {

// ---- state built at install time, read by the handlers ----------------------------------------

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kCrashPathCapacity = 4096;
constexpr std::size_t kCrashHeaderCapacity = 2048;
constexpr std::size_t kCrashAltStackSize = 256 * 1024;

char g_crashReportPath[kCrashPathCapacity];
char g_crashHeader[kCrashHeaderCapacity];
std::size_t g_crashHeaderLength = 0;
std::atomic<bool> g_crashHandling{false};
std::atomic<bool> g_crashInstalled{false};
std::terminate_handler g_crashPreviousTerminate = nullptr;
QString *g_crashStoreDirectory = nullptr; // set once, never freed

// ---- async-signal-safe writing ------------------------------------------------------------

void crashWriteAll(int fd, const char *data, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        data += written;
        length -= static_cast<std::size_t>(written);
    }
}

void crashWriteText(int fd, const char *text) {
    if (text) crashWriteAll(fd, text, std::strlen(text));
}

void crashWriteNumber(int fd, unsigned long long value, unsigned base = 10) {
    char digits[32];
    std::size_t n = 0;
    do {
        const unsigned d = static_cast<unsigned>(value % base);
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        value /= base;
    } while (value > 0 && n < sizeof digits);
    char out[32];
    for (std::size_t i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    crashWriteAll(fd, out, n);
}

void crashWriteSigned(int fd, long long value) {
    if (value < 0) {
        crashWriteText(fd, "-");
        crashWriteNumber(fd, 0ULL - static_cast<unsigned long long>(value));
    } else {
        crashWriteNumber(fd, static_cast<unsigned long long>(value));
    }
}

const char *crashSignalName(int signo) {
    switch (signo) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

int crashOpenReport() {
    return ::open(g_crashReportPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

// The lines every report starts with, then the caller's, then the backtrace.
void crashWriteCommon(int fd, const char *kind) {
    crashWriteAll(fd, g_crashHeader, g_crashHeaderLength);
    crashWriteText(fd, "Kind: ");
    crashWriteText(fd, kind);
    crashWriteText(fd, "\nTime: ");
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    crashWriteSigned(fd, static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000);
    crashWriteText(fd, "\nProcess: ");
    crashWriteSigned(fd, ::getpid());
    crashWriteText(fd, "\nThread: ");
    crashWriteSigned(fd, static_cast<long long>(::syscall(SYS_gettid)));
    crashWriteText(fd, "\n");
}

void crashWriteBacktrace(int fd) {
    crashWriteText(fd, "Backtrace:\n");
    void *frames[128];
    const int count = ::backtrace(frames, 128);
    ::backtrace_symbols_fd(frames, count, fd);
}

void crashRaiseWithDefault(int signo) {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signo, &action, nullptr);
    // Blocked while this handler runs; delivered with the default action when it returns (a
    // fault returns to the faulting instruction, which faults again).
    ::raise(signo);
}

void crashOnFatalSignal(int signo, siginfo_t *info, void *) {
    const int savedErrno = errno;
    if (!g_crashHandling.exchange(true)) {
        const int fd = crashOpenReport();
        if (fd >= 0) {
            crashWriteCommon(fd, "signal");
            crashWriteText(fd, "Signal: ");
            crashWriteNumber(fd, static_cast<unsigned>(signo));
            crashWriteText(fd, " (");
            crashWriteText(fd, crashSignalName(signo));
            crashWriteText(fd, ")\nCode: ");
            crashWriteSigned(fd, info ? info->si_code : 0);
            if (info && info->si_code > 0 && signo != SIGABRT) { // a fault, not a signal sent by a process
                crashWriteText(fd, "\nAddress: 0x");
                crashWriteNumber(fd, reinterpret_cast<unsigned long long>(info->si_addr), 16);
            }
            crashWriteText(fd, "\n");
            crashWriteBacktrace(fd);
            ::close(fd);
        }
    }
    errno = savedErrno;
    crashRaiseWithDefault(signo);
}

void crashOnTerminate() {
    if (!g_crashHandling.exchange(true)) {
        const int fd = crashOpenReport();
        if (fd >= 0) {
            crashWriteCommon(fd, "uncaught exception");
            const std::type_info *type = abi::__cxa_current_exception_type();
            crashWriteText(fd, "Exception: ");
            crashWriteText(fd, type ? type->name() : "none");
            crashWriteText(fd, "\n");
            if (type) {
                try {
                    throw;
                } catch (const std::exception &exception) {
                    crashWriteText(fd, "Reason: ");
                    crashWriteText(fd, exception.what());
                    crashWriteText(fd, "\n");
                } catch (...) {
                }
            }
            crashWriteBacktrace(fd);
            ::close(fd);
        }
    }
    // The previous handler prints the exception and aborts; SIGABRT then finds the report written.
    if (g_crashPreviousTerminate) g_crashPreviousTerminate();
    std::abort();
}

bool crashCopy(char *destination, std::size_t capacity, const QByteArray &text,
               std::size_t *length = nullptr) {
    if (static_cast<std::size_t>(text.size()) + 1 > capacity) return false;
    std::memcpy(destination, text.constData(), static_cast<std::size_t>(text.size()));
    destination[text.size()] = '\0';
    if (length) *length = static_cast<std::size_t>(text.size());
    return true;
}

std::mutex g_crashInstallMutex;

} // namespace

// ---- the store ----------------------------------------------------------------------------

QStringList QXCrashReportStore::reportIDs() const {
    if (m_directory.isEmpty()) return {};
    return QDir(m_directory)
        .entryList({QStringLiteral("*") + QLatin1String(kSuffix)}, QDir::Files, QDir::Name);
}

QByteArray QXCrashReportStore::readReport(const QString &reportID) const {
    if (m_directory.isEmpty() || reportID.contains(QLatin1Char('/'))) return {};
    QFile file(QDir(m_directory).filePath(reportID));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void QXCrashReportStore::deleteReport(const QString &reportID) const {
    if (m_directory.isEmpty() || reportID.contains(QLatin1Char('/'))) return;
    QFile::remove(QDir(m_directory).filePath(reportID));
}

void QXCrashReportStore::deleteAllReports() const {
    for (const QString &id : reportIDs())
        deleteReport(id);
}

QString QXCrashReportStore::pathForNewReport() const {
    // Start time first, so names sort oldest first.
    return QDir(m_directory)
        .filePath(QStringLiteral("%1-%2%3")
                      .arg(QDateTime::currentMSecsSinceEpoch(), 13, 10, QLatin1Char('0'))
                      .arg(qint64(::getpid()))
                      .arg(QLatin1String(kSuffix)));
}

// ---- the reporter -------------------------------------------------------------------------

bool QXCrashReporter::install(const Configuration &configuration, QString *error) {
    std::lock_guard lock(g_crashInstallMutex);
    if (g_crashInstalled.load()) return true;
    const QString directory = configuration.storeDirectory;
    if (directory.isEmpty() || !QDir().mkpath(directory)) {
        if (error) *error = QStringLiteral("cannot create the crash report folder \"%1\"").arg(directory);
        return false;
    }
    ::chmod(QFile::encodeName(directory).constData(), 0700);
    const QXCrashReportStore store(directory);
    const QJsonObject system{{QStringLiteral("CFBundleShortVersionString"), configuration.appVersion}};
    QByteArray header =
        QJsonDocument(QJsonObject{{QStringLiteral("system"), system}}).toJson(QJsonDocument::Compact);
    header +=
        "\nApplication: " + configuration.appName.toUtf8() + ' ' + configuration.appVersion.toUtf8() + '\n';
    if (!crashCopy(g_crashReportPath, kCrashPathCapacity, QFile::encodeName(store.pathForNewReport())) ||
        !crashCopy(g_crashHeader, kCrashHeaderCapacity, header, &g_crashHeaderLength)) {
        if (error) *error = QStringLiteral("the crash report path or header is too long");
        return false;
    }
    g_crashStoreDirectory = new QString(directory);

    // backtrace() loads its unwinder on first use (which allocates): do it now, not in a handler.
    void *frame[1];
    ::backtrace(frame, 1);

    if (configuration.monitorMask & kMonitorSignals) {
        stack_t stack = {};
        stack.ss_sp = std::malloc(kCrashAltStackSize); // kept for the life of the process
        stack.ss_size = kCrashAltStackSize;
        if (stack.ss_sp) ::sigaltstack(&stack, nullptr);
        struct sigaction action = {};
        action.sa_sigaction = crashOnFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (int signo : kCrashSignals)
            ::sigaction(signo, &action, nullptr);
    }
    if (configuration.monitorMask & kMonitorCppExceptions)
        g_crashPreviousTerminate = std::set_terminate(crashOnTerminate);
    g_crashInstalled.store(true);
    return true;
}

bool QXCrashReporter::isInstalled() {
    return g_crashInstalled.load();
}

QXCrashReportStore QXCrashReporter::store() {
    return QXCrashReportStore(g_crashStoreDirectory ? *g_crashStoreDirectory : QString());
}

QString QXCrashReporter::versionOfReport(const QByteArray &report) {
    const QByteArray first = report.left(report.indexOf('\n'));
    const QJsonDocument document = QJsonDocument::fromJson(first);
    return document.object()
        .value(QStringLiteral("system"))
        .toObject()
        .value(QStringLiteral("CFBundleShortVersionString"))
        .toString();
}

std::optional<QStringList> QXCrashReporter::crashReportTexts(const QList<QByteArray> &reports,
                                                             QString *error) {
    // "binary(_ZN3fooEv+0x12) [0x…]": the mangled name between "(" and "+".
    static const QRegularExpression mangled(QStringLiteral("\\((_Z[^+)]+)\\+"));
    QStringList texts;
    for (const QByteArray &report : reports) {
        const qsizetype lineEnd = report.indexOf('\n');
        if (lineEnd < 0 || !QJsonDocument::fromJson(report.left(lineEnd)).isObject()) {
            if (error) *error = QStringLiteral("a crash report is not in the reporter's format");
            return std::nullopt;
        }
        QStringList lines = QString::fromUtf8(report.mid(lineEnd + 1)).split(QLatin1Char('\n'));
        for (QString &line : lines) {
            const QRegularExpressionMatch match = mangled.match(line);
            if (!match.hasMatch()) continue;
            int status = 0;
            char *plain =
                abi::__cxa_demangle(match.captured(1).toUtf8().constData(), nullptr, nullptr, &status);
            if (status == 0 && plain) line += QStringLiteral("  ") + QString::fromUtf8(plain);
            std::free(plain);
        }
        texts.append(lines.join(QLatin1Char('\n')));
    }
    return texts;
}
