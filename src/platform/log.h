// The logging core every layer writes through.
//
// A message carries one flag (error 1, warning 2, info 4, debug 8, verbose 16); the
// process-wide mask says which flags pass. A call whose flag is not in the mask costs one
// relaxed load and one test: the message is not formatted.
//
//     qx::log::info("Connecting to %1:%2", host, port);      // QString::arg placeholders
//     qx::log::debug([&] { return dumpState(); });           // built only when it passes
//
// Passing lines are stamped (wall time of qx::Clock::current()), queued, and formatted and
// handed to the sinks on one writer thread, in submission order. Errors are written before
// the call returns: they are queued behind everything submitted before them and the caller
// waits until the writer has handed them to every sink.
//
// The line: ">>" prefix " [" letter "] " yyyy/MM/dd HH:mm:ss.SSSS (UTC+08:00) " " place
// "[" line "] " message, where place is the caller's function, or its file name and the
// function joined by a full stop when the function name does not contain the file name.
// Secrets (Authorization, TradeToken, x-ca-signature, passwords, tokens) are redacted from
// the message before any sink sees it.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <concepts>
#include <cstddef>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// The filtered-out path of an entry point is a load and a test, even in lightly optimised builds.
#define QX_LOG_ALWAYS_INLINE [[gnu::always_inline]] inline

namespace qx::log {

using Mask = std::size_t;

// The flag of one message.
namespace flag {
inline constexpr Mask Error = 1;
inline constexpr Mask Warning = 2;
inline constexpr Mask Info = 4;
inline constexpr Mask Debug = 8;
inline constexpr Mask Verbose = 16;
} // namespace flag

// Named masks: the set of flags that pass.
namespace level {
inline constexpr Mask Error = 1;
inline constexpr Mask Warning = 3;
inline constexpr Mask Info = 7;
inline constexpr Mask Debug = 15;
inline constexpr Mask Verbose = 31;
inline constexpr Mask All = ~Mask{0};
} // namespace level

// One message on its way to the sinks.
struct Record {
    QString message;
    Mask level = 0; // the mask in force when the message was made
    Mask flag = 0;
    int context = 0;
    const char *file = "";     // full source path, static storage
    const char *function = ""; // compiler's function signature, static storage; may be empty
    unsigned line = 0;
    qint64 timestampMs = 0; // wall time, ms since 1970 UTC
};

// A destination of lines. All calls of one sink come from one thread at a time (the writer
// thread, or a caller writing after the writer has stopped).
class Sink {
public:
    virtual ~Sink() = default;
    // `line` is the formatted line without a line break.
    virtual void write(const Record &record, const QString &line) = 0;
    // End of a batch: hand buffered bytes to the system.
    virtual void flush() {}
};

// ---- the mask ------------------------------------------------------------------------

namespace detail {
extern std::atomic<Mask> g_mask;
}

QX_LOG_ALWAYS_INLINE Mask mask() noexcept {
    return detail::g_mask.load(std::memory_order_relaxed);
}
void setMask(Mask mask) noexcept;
inline bool enabled(Mask f) noexcept {
    return (mask() & f) != 0;
}

// ---- sinks and the writer ------------------------------------------------------------

void addSink(std::shared_ptr<Sink> sink);
// After it returns the sink is never called again.
void removeSink(const std::shared_ptr<Sink> &sink);

// Hands the record to the sinks whatever the mask says: queued, or written before the call
// returns when `synchronous`.
void submit(Record record, bool synchronous);

// Returns once every record submitted before the call has been written and the sinks
// flushed. A no-op on the writer thread itself.
void flush();

// Drains the queue and stops the writer thread (run at exit). Later records are written on
// the calling thread.
void shutdown();

// ---- formatting (pure, also used by tests) -------------------------------------------

// "E", "W", "I", "D", "V"; the empty text for any other value.
QString flagLetter(Mask flag);
// "yyyy/MM/dd HH:mm:ss.SSSS" in the fixed UTC+08:00 zone (Asia/Shanghai has kept it since 1991).
QString formatStamp(qint64 msSinceEpoch);
// "yyyy-MM-dd--HH-mm-ss-SSS" in UTC: the creation stamp in log file names.
QString formatFileStamp(qint64 msSinceEpoch);
// The source file's name without folder and extension.
QString fileBaseName(std::string_view path);
// The function signature without return type, parameter lists and template bindings:
// "void ns::QXFoo::bar(int) const" -> "ns::QXFoo::bar"; lambdas become "…::<lambda>".
QString compactFunctionName(std::string_view signature);
// The place text of a line (see the top of this file).
QString placeText(std::string_view file, std::string_view function);
// The message with secret values replaced by "<redacted>".
QString redact(const QString &message);
// The whole line without a line break.
QString formatLine(const Record &record, const QString &prefix = {});

// The current thread's call stack, one frame per line, innermost first, after `skip`
// frames of the caller's own.
QString callStack(int skip = 0);

// ---- the entry points ----------------------------------------------------------------

// The message text of an entry point; captures the caller's place as it converts.
class Format {
public:
    template <std::size_t N>
    Format(const char (&utf8)[N], std::source_location where = std::source_location::current()) noexcept
        : m_utf8(utf8)
        , m_where(where) {}
    Format(const QString &text, std::source_location where = std::source_location::current()) noexcept
        : m_text(&text)
        , m_where(where) {}

    QString text() const { return m_text ? *m_text : QString::fromUtf8(m_utf8); }
    const std::source_location &where() const noexcept { return m_where; }

private:
    const char *m_utf8 = nullptr;
    const QString *m_text = nullptr; // lives until the end of the logging statement
    std::source_location m_where;
};

namespace detail {

template <typename T>
concept HasToString = requires(const T &v) {
    { v.toString() } -> std::convertible_to<QString>;
};

QString pointerText(const void *p);
QString joined(const QStringList &list);

// The text of one argument.
template <typename T> QString text(const T &v) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        return v ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_same_v<U, QString>) {
        return v;
    } else if constexpr (std::is_same_v<U, QStringList>) {
        return joined(v);
    } else if constexpr (std::is_same_v<U, char>) {
        return QString(QChar::fromLatin1(v));
    } else if constexpr (std::is_integral_v<U>) {
        return QString::number(v);
    } else if constexpr (std::is_floating_point_v<U>) {
        return QString::number(double(v), 'g', QLocale::FloatingPointShortest);
    } else if constexpr (std::is_enum_v<U>) {
        return QString::number(static_cast<std::underlying_type_t<U>>(v));
    } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) {
        return QString::fromUtf8(v.data(), qsizetype(v.size()));
    } else if constexpr (std::is_convertible_v<const U &, QString>) {
        return QString(v); // const char *, char arrays, QByteArray, QLatin1String, QChar
    } else if constexpr (std::is_convertible_v<const U &, QStringView>) {
        return QStringView(v).toString();
    } else if constexpr (HasToString<U>) {
        return v.toString(); // QDateTime, QUrl, QVariant, QUuid, qx::Decimal …
    } else if constexpr (std::is_pointer_v<U>) {
        return pointerText(static_cast<const void *>(v));
    } else {
        static_assert(sizeof(U) == 0, "qx::log: no text for this argument type");
    }
}

template <typename... Args> QString substitute(const Format &fmt, const Args &...args) {
    if constexpr (sizeof...(Args) == 0)
        return fmt.text();
    else
        return fmt.text().arg(text(args)...);
}

// Builds the record (stamped now) and submits it; errors synchronously.
void post(Mask flag, Mask level, QString message, const std::source_location &where, int context = 0);

template <Mask F, typename... Args>
QX_LOG_ALWAYS_INLINE void logFormatted(const Format &fmt, const Args &...args) {
    const Mask m = mask();
    if ((m & F) == 0) [[likely]]
        return;
    post(F, m, substitute(fmt, args...), fmt.where());
}

template <Mask F, typename Fn>
QX_LOG_ALWAYS_INLINE void logLazy(Fn &&build, const std::source_location &where) {
    const Mask m = mask();
    if ((m & F) == 0) [[likely]]
        return;
    post(F, m, QString(std::forward<Fn>(build)()), where);
}

} // namespace detail

template <typename Fn>
concept MessageBuilder = std::invocable<Fn> && std::convertible_to<std::invoke_result_t<Fn>, QString>;

// clang-format off
template <typename... Args> QX_LOG_ALWAYS_INLINE void error(Format fmt, const Args &...args) { detail::logFormatted<flag::Error>(fmt, args...); }
template <typename... Args> QX_LOG_ALWAYS_INLINE void warning(Format fmt, const Args &...args) { detail::logFormatted<flag::Warning>(fmt, args...); }
template <typename... Args> QX_LOG_ALWAYS_INLINE void info(Format fmt, const Args &...args) { detail::logFormatted<flag::Info>(fmt, args...); }
template <typename... Args> QX_LOG_ALWAYS_INLINE void debug(Format fmt, const Args &...args) { detail::logFormatted<flag::Debug>(fmt, args...); }
template <typename... Args> QX_LOG_ALWAYS_INLINE void verbose(Format fmt, const Args &...args) { detail::logFormatted<flag::Verbose>(fmt, args...); }

template <MessageBuilder Fn> QX_LOG_ALWAYS_INLINE void error(Fn &&build, std::source_location where = std::source_location::current()) { detail::logLazy<flag::Error>(std::forward<Fn>(build), where); }
template <MessageBuilder Fn> QX_LOG_ALWAYS_INLINE void warning(Fn &&build, std::source_location where = std::source_location::current()) { detail::logLazy<flag::Warning>(std::forward<Fn>(build), where); }
template <MessageBuilder Fn> QX_LOG_ALWAYS_INLINE void info(Fn &&build, std::source_location where = std::source_location::current()) { detail::logLazy<flag::Info>(std::forward<Fn>(build), where); }
template <MessageBuilder Fn> QX_LOG_ALWAYS_INLINE void debug(Fn &&build, std::source_location where = std::source_location::current()) { detail::logLazy<flag::Debug>(std::forward<Fn>(build), where); }
template <MessageBuilder Fn> QX_LOG_ALWAYS_INLINE void verbose(Fn &&build, std::source_location where = std::source_location::current()) { detail::logLazy<flag::Verbose>(std::forward<Fn>(build), where); }
// clang-format on

} // namespace qx::log
