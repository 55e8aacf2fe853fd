#include "platform/log.h"

#include "platform/clock.h"

#include <QRegularExpression>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <execinfo.h>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace qx::log {

namespace detail {
constinit std::atomic<Mask> g_mask{level::Info};
} // namespace detail

void setMask(Mask m) noexcept {
    detail::g_mask.store(m, std::memory_order_relaxed);
}

// ---- formatting ----------------------------------------------------------------------

namespace logfmt {

constexpr qint64 kMsPerDay = 86'400'000;
constexpr qint64 kStampOffsetMs = 8 * 3'600'000; // UTC+08:00

qint64 floorDiv(qint64 a, qint64 b) {
    const qint64 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

struct CivilTime {
    qint64 year;
    int month, day, hour, minute, second, millisecond;
};

// Days since 1970-01-01 to a proleptic Gregorian date (H. Hinnant's civil_from_days).
CivilTime civilFromMs(qint64 ms) {
    const qint64 days = floorDiv(ms, kMsPerDay);
    qint64 msOfDay = ms - days * kMsPerDay;
    const qint64 z = days + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    CivilTime t{};
    t.day = int(doy - (153 * mp + 2) / 5 + 1);
    t.month = int(mp < 10 ? mp + 3 : mp - 9);
    t.year = yoe + era * 400 + (t.month <= 2 ? 1 : 0);
    t.hour = int(msOfDay / 3'600'000);
    msOfDay %= 3'600'000;
    t.minute = int(msOfDay / 60'000);
    msOfDay %= 60'000;
    t.second = int(msOfDay / 1000);
    t.millisecond = int(msOfDay % 1000);
    return t;
}

bool isIdentChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Line assembly shared by formatLine() and the writer (which caches the place text).
QString assemble(const QString &prefix, Mask f, qint64 timestampMs, const QString &place, unsigned line,
                 const QString &message) {
    const QString letter = flagLetter(f);
    const QString stamp = formatStamp(timestampMs);
    const QString lineText = QString::number(line);
    const QString text = redact(message);
    QString out;
    out.reserve(2 + prefix.size() + 3 + letter.size() + 2 + stamp.size() + 1 + place.size() + 1 +
                lineText.size() + 2 + text.size());
    out += QLatin1String(">>");
    out += prefix;
    out += QLatin1String(" [");
    out += letter;
    out += QLatin1String("] ");
    out += stamp;
    out += QLatin1Char(' ');
    out += place;
    out += QLatin1Char('[');
    out += lineText;
    out += QLatin1String("] ");
    out += text;
    return out;
}

// Whether the text names anything redact() looks for (ASCII, any case); most lines do not,
// and skip the expressions.
bool mayHoldSecret(QStringView text) {
    static constexpr std::string_view kStems[] = {"auth", "token", "sign", "pass", "pwd", "secret", "bearer"};
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c0 = text[i].unicode() | 0x20; // ASCII letters to lower case
        if (c0 != u'a' && c0 != u't' && c0 != u's' && c0 != u'p' && c0 != u'b') continue;
        for (const std::string_view stem : kStems) {
            if (char16_t(stem[0]) != c0 || n - i < qsizetype(stem.size())) continue;
            qsizetype k = 1;
            while (k < qsizetype(stem.size()) && (text[i + k].unicode() | 0x20) == char16_t(stem[k]))
                ++k;
            if (k == qsizetype(stem.size())) return true;
        }
    }
    return false;
}

} // namespace logfmt

QString flagLetter(Mask f) {
    switch (f) {
    case flag::Error:
        return QStringLiteral("E");
    case flag::Warning:
        return QStringLiteral("W");
    case flag::Info:
        return QStringLiteral("I");
    case flag::Debug:
        return QStringLiteral("D");
    case flag::Verbose:
        return QStringLiteral("V");
    default:
        return QString();
    }
}

QString formatStamp(qint64 msSinceEpoch) {
    const logfmt::CivilTime t = logfmt::civilFromMs(msSinceEpoch + logfmt::kStampOffsetMs);
    char buf[64];
    // The fourth fraction digit is a tenth of a millisecond; stamps are whole milliseconds.
    std::snprintf(buf, sizeof buf, "%04lld/%02d/%02d %02d:%02d:%02d.%03d0", static_cast<long long>(t.year),
                  t.month, t.day, t.hour, t.minute, t.second, t.millisecond);
    return QString::fromLatin1(buf);
}

QString formatFileStamp(qint64 msSinceEpoch) {
    const logfmt::CivilTime t = logfmt::civilFromMs(msSinceEpoch);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d--%02d-%02d-%02d-%03d", static_cast<long long>(t.year),
                  t.month, t.day, t.hour, t.minute, t.second, t.millisecond);
    return QString::fromLatin1(buf);
}

QString fileBaseName(std::string_view path) {
    if (const auto slash = path.find_last_of('/'); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    if (const auto dot = path.find_last_of('.'); dot != std::string_view::npos && dot > 0)
        path = path.substr(0, dot);
    return QString::fromUtf8(path.data(), qsizetype(path.size()));
}

QString compactFunctionName(std::string_view s) {
    const std::string_view raw = s;
    if (const auto with = s.find(" [with "); with != std::string_view::npos) s = s.substr(0, with);

    std::string out;
    out.reserve(s.size());
    int angle = 0;            // depth inside <…>
    bool afterParams = false; // skipping qualifiers after a parameter list, up to the next "::"
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (afterParams) {
            if (c == ':' && i + 1 < s.size() && s[i + 1] == ':') {
                out += "::";
                afterParams = false;
                i += 2;
            } else {
                ++i;
            }
            continue;
        }
        if (s.compare(i, 8, "operator") == 0 && (i == 0 || !logfmt::isIdentChar(s[i - 1])) &&
            (i + 8 >= s.size() || !logfmt::isIdentChar(s[i + 8]))) {
            out += "operator";
            i += 8;
            if (s.compare(i, 2, "()") == 0) {
                out += "()";
                i += 2;
            } else if (i < s.size() && s[i] == ' ') { // operator new, operator bool …
                out += ' ';
                ++i;
                while (i < s.size() &&
                       (logfmt::isIdentChar(s[i]) || s[i] == ':' || s[i] == '*' || s[i] == '&'))
                    out += s[i++];
            } else {
                while (i < s.size() && std::strchr("<>=!+-*/%&|^~[],", s[i]) != nullptr)
                    out += s[i++];
            }
            continue;
        }
        if (c == '(') {
            int depth = 0;
            for (; i < s.size(); ++i) {
                if (s[i] == '(')
                    ++depth;
                else if (s[i] == ')' && --depth == 0)
                    break;
            }
            ++i;
            if (angle == 0) afterParams = true;
            continue;
        }
        if (c == '<')
            ++angle;
        else if (c == '>' && angle > 0)
            --angle;
        if (c == ' ' && angle == 0) {
            out.clear(); // what came before was a return type or a specifier
            ++i;
            continue;
        }
        out += c;
        ++i;
    }
    if (out.empty()) out = raw;
    return QString::fromStdString(out);
}

QString placeText(std::string_view file, std::string_view function) {
    const QString base = fileBaseName(file);
    if (function.empty()) return base;
    const QString fn = compactFunctionName(function);
    if (fn.contains(base)) return fn;
    return base + QLatin1Char('.') + fn;
}

QString redact(const QString &message) {
    if (!logfmt::mayHoldSecret(message)) return message;
    // One expression per thread: QRegularExpression objects are not shared across threads.
    // A key naming a secret, a separator (":", "=", or a comma before a quoted value), and
    // the value: quoted (escapes allowed), a "Bearer"/"Basic" credential, or a bare word.
    thread_local const QRegularExpression keyed(QStringLiteral(
        R"re((?is)(?<![\w.-])([\w.-]*(?:authorization|tradetoken|signature|password|passwd|pwd|secret|token)[\w.-]*)(["']?\s*(?:[:=]|,(?=\s*["']))\s*)(?:(["'])((?:\\.|(?!\3).)*)\3|(?:bearer|basic)\s+[^\s,;&"'<>(){}\[\]]+|[^\s,;&"'<>(){}\[\]]+))re"));
    thread_local const QRegularExpression bearer(
        QStringLiteral(R"re((?i)\b(bearer)\s+[A-Za-z0-9\-._~+/]+=*)re"));

    QString out;
    qsizetype last = 0;
    auto it = keyed.globalMatch(message);
    if (!it.hasNext()) {
        out = message;
    } else {
        out.reserve(message.size());
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            out += QStringView(message).mid(last, m.capturedStart() - last);
            out += m.capturedView(1);
            out += m.capturedView(2);
            const QStringView quote = m.capturedView(3);
            out += quote;
            out += QLatin1String("<redacted>");
            out += quote;
            last = m.capturedEnd();
        }
        out += QStringView(message).mid(last);
    }
    if (out.contains(QLatin1String("bearer"), Qt::CaseInsensitive))
        out.replace(bearer, QStringLiteral("\\1 <redacted>"));
    return out;
}

QString formatLine(const Record &record, const QString &prefix) {
    return logfmt::assemble(prefix, record.flag, record.timestampMs,
                            placeText(record.file ? record.file : "", record.function ? record.function : ""),
                            record.line, record.message);
}

QString callStack(int skip) {
    void *frames[128];
    const int count = ::backtrace(frames, 128);
    char **symbols = ::backtrace_symbols(frames, count);
    QStringList lines;
    for (int i = 1 + std::max(skip, 0); i < count; ++i) {
        QString text;
        if (symbols != nullptr) {
            // "module(mangled+0x12) [0x…]": demangle the name where there is one.
            const std::string_view sym = symbols[i];
            const auto open = sym.find('(');
            const auto plus = sym.find('+', open == std::string_view::npos ? 0 : open);
            if (open != std::string_view::npos && plus != std::string_view::npos && plus > open + 1) {
                const std::string mangled(sym.substr(open + 1, plus - open - 1));
                int status = 0;
                char *demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
                if (status == 0 && demangled != nullptr) {
                    text = QString::fromUtf8(sym.substr(0, open + 1).data(), qsizetype(open + 1)) +
                           QString::fromUtf8(demangled) +
                           QString::fromUtf8(sym.substr(plus).data(), qsizetype(sym.size() - plus));
                }
                std::free(demangled);
            }
            if (text.isEmpty()) text = QString::fromUtf8(symbols[i]);
        } else {
            text = QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(frames[i]), 16);
        }
        lines << QString::number(i - 1 - std::max(skip, 0)) + QLatin1Char(' ') + text;
    }
    std::free(symbols);
    return lines.join(QLatin1Char('\n'));
}

namespace detail {

QString pointerText(const void *p) {
    return QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(p), 16);
}

QString joined(const QStringList &list) {
    return list.join(QLatin1String(", "));
}

} // namespace detail

// ---- the writer ----------------------------------------------------------------------

namespace logwriter {

// Set while this thread hands lines to sinks (always on the writer thread): a sink that
// logs only queues, and never waits for the writer or takes the sink lock again.
thread_local bool t_insideSinks = false;

struct InsideSinks {
    InsideSinks() { t_insideSinks = true; }
    ~InsideSinks() { t_insideSinks = false; }
    InsideSinks(const InsideSinks &) = delete;
    InsideSinks &operator=(const InsideSinks &) = delete;
};

// Beyond this many queued records, callers of queued lines wait for the writer.
constexpr std::size_t kQueueLimit = std::size_t(1) << 16;

class Writer {
public:
    static Writer &instance() {
        static Writer *writer = new Writer; // outlives every static that may still log
        return *writer;
    }

    void submit(Record &&record, bool synchronous) {
        std::unique_lock lock(m_mutex);
        if (t_insideSinks) {
            if (m_stopped) return; // no writer left to take it
            m_queue.push_back(std::move(record));
            ++m_submitted;
            if (m_writerIdle) m_wakeCv.notify_one();
            return;
        }
        startLocked();
        if (!synchronous && !m_stopped)
            m_spaceCv.wait(lock, [&] { return m_queue.size() < kQueueLimit || m_stopped; });
        if (m_stopped) {
            lock.unlock();
            std::lock_guard sinks(m_sinkMutex);
            writeDirectLocked(record);
            return;
        }
        if (synchronous && m_writerIdle && m_queue.empty()) {
            // Everything submitted before is written and the writer sleeps: write it here
            // instead of handing it over and waiting. Only try the sink lock: its holder may
            // be a sink that logs and waits for m_mutex.
            std::unique_lock sinks(m_sinkMutex, std::try_to_lock);
            if (sinks.owns_lock()) {
                lock.unlock();
                writeDirectLocked(record);
                return;
            }
        }
        m_queue.push_back(std::move(record));
        const std::uint64_t seq = ++m_submitted;
        if (m_writerIdle) m_wakeCv.notify_one();
        if (synchronous) m_doneCv.wait(lock, [&] { return m_written >= seq; });
    }

    void flush() {
        if (t_insideSinks) return;
        std::unique_lock lock(m_mutex);
        if (!m_stopped && m_started) {
            const std::uint64_t seq = m_submitted;
            m_doneCv.wait(lock, [&] { return m_written >= seq; });
            lock.unlock();
            std::lock_guard sinks(m_sinkMutex); // and any error being written by its caller
            return;
        }
        lock.unlock();
        std::lock_guard sinks(m_sinkMutex);
        for (const auto &sink : m_sinks)
            sink->flush();
    }

    void shutdown() {
        std::unique_lock lock(m_mutex);
        if (!m_started) {
            m_started = true; // never start one now
            m_stopped = true;
            return;
        }
        if (m_stopping) return;
        m_stopping = true;
        m_wakeCv.notify_one();
        lock.unlock();
        if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
    }

    void addSink(std::shared_ptr<Sink> sink) {
        if (!sink) return;
        std::lock_guard lock(m_sinkMutex);
        if (std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end())
            m_sinks.push_back(std::move(sink));
    }

    void removeSink(const std::shared_ptr<Sink> &sink) {
        std::lock_guard lock(m_sinkMutex);
        m_sinks.erase(std::remove(m_sinks.begin(), m_sinks.end(), sink), m_sinks.end());
    }

private:
    Writer() = default;

    void startLocked() {
        if (m_started) return;
        m_started = true;
        try {
            m_thread = std::thread([this] { run(); });
            std::atexit([] { Writer::instance().shutdown(); });
        } catch (const std::system_error &) {
            m_stopped = true; // no thread: every record is written by its caller
        }
    }

    void run() {
        t_insideSinks = true;
        std::vector<Record> batch;
        std::unique_lock lock(m_mutex);
        for (;;) {
            while (m_queue.empty() && !m_stopping) {
                m_writerIdle = true;
                m_wakeCv.wait(lock);
                m_writerIdle = false;
            }
            if (m_queue.empty()) break; // stopping, and everything is written
            batch.swap(m_queue);
            const std::uint64_t end = m_submitted;
            m_spaceCv.notify_all();
            lock.unlock();
            writeBatch(batch);
            batch.clear();
            lock.lock();
            m_written = end;
            m_doneCv.notify_all();
        }
        m_stopped = true;
        m_spaceCv.notify_all();
        m_doneCv.notify_all();
    }

    void writeBatch(const std::vector<Record> &batch) {
        std::lock_guard lock(m_sinkMutex);
        if (m_sinks.empty()) return; // nothing set up yet: the lines are lost
        for (const Record &record : batch) {
            const QString line = lineFor(record);
            for (const auto &sink : m_sinks)
                sink->write(record, line);
        }
        for (const auto &sink : m_sinks)
            sink->flush();
    }

    // Under m_sinkMutex, on the thread that made the record.
    void writeDirectLocked(const Record &record) {
        if (m_sinks.empty()) return;
        InsideSinks inside;
        const QString line = lineFor(record);
        for (const auto &sink : m_sinks) {
            sink->write(record, line);
            sink->flush();
        }
    }

    // Under m_sinkMutex. Place texts are cached by the static strings of the call site.
    QString lineFor(const Record &record) {
        const PlaceKey key{record.file, record.function};
        auto it = m_places.find(key);
        if (it == m_places.end()) {
            if (m_places.size() > 8192) m_places.clear();
            it = m_places
                     .emplace(key, placeText(record.file ? record.file : "",
                                             record.function ? record.function : ""))
                     .first;
        }
        return logfmt::assemble(QString(), record.flag, record.timestampMs, it->second, record.line,
                                record.message);
    }

    struct PlaceKey {
        const char *file;
        const char *function;
        bool operator==(const PlaceKey &) const = default;
    };
    struct PlaceKeyHash {
        std::size_t operator()(const PlaceKey &k) const noexcept {
            return std::hash<const void *>()(k.file) * 31 ^ std::hash<const void *>()(k.function);
        }
    };

    std::mutex m_mutex; // queue state
    std::condition_variable m_wakeCv, m_doneCv, m_spaceCv;
    std::vector<Record> m_queue;
    std::uint64_t m_submitted = 0;
    std::uint64_t m_written = 0;
    bool m_started = false;
    bool m_stopping = false;
    bool m_stopped = false;
    bool m_writerIdle = false;
    std::thread m_thread;

    std::mutex m_sinkMutex; // sinks and formatting state
    std::vector<std::shared_ptr<Sink>> m_sinks;
    std::unordered_map<PlaceKey, QString, PlaceKeyHash> m_places;
};

} // namespace logwriter

void addSink(std::shared_ptr<Sink> sink) {
    logwriter::Writer::instance().addSink(std::move(sink));
}

void removeSink(const std::shared_ptr<Sink> &sink) {
    logwriter::Writer::instance().removeSink(sink);
}

void submit(Record record, bool synchronous) {
    logwriter::Writer::instance().submit(std::move(record), synchronous);
}

void flush() {
    logwriter::Writer::instance().flush();
}

void shutdown() {
    logwriter::Writer::instance().shutdown();
}

namespace detail {

void post(Mask f, Mask level, QString message, const std::source_location &where, int context) {
    Record record;
    record.message = std::move(message);
    record.level = level;
    record.flag = f;
    record.context = context;
    record.file = where.file_name();
    record.function = where.function_name();
    record.line = where.line();
    record.timestampMs = Clock::current().wallMs();
    submit(std::move(record), f == flag::Error);
}

} // namespace detail

} // namespace qx::log
