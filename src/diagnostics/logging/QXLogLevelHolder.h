// The log functions of the feature code and the level they test by default.
//
//     QXLogInfo("Subscribed %1 topics", topics.size());
//     QXLogDebug(qx::log::level::Debug, "forced: %1", value);    // explicit level
//     QXLogDebug([&] { return describe(book); });              // built only when it passes
//
// Each tests its flag against the level (by default QXLogLevelHolder::currentLogLevel(),
// which QXLogger::resetLogLevel keeps equal to the facade's level) and hands the message to
// the logging core with the caller's file, function and line. QXLogError returns after the
// line is written; the others are queued.
#pragma once

#include "platform/log.h"

#include <atomic>
#include <memory>
#include <source_location>
#include <utility>

class QXLogLevelHolder;

namespace qxlog_detail {
extern std::atomic<QXLogLevelHolder *> g_currentHolder;
} // namespace qxlog_detail

class QXLogLevelHolder {
public:
    constexpr explicit QXLogLevelHolder(qx::log::Mask level = qx::log::level::Info) noexcept
        : m_logLevel(level) {}

    // The shared instance (created on first use) and its replacement.
    static std::shared_ptr<QXLogLevelHolder> shared();
    static void setShared(std::shared_ptr<QXLogLevelHolder> holder);

    // Sets the shared instance's level; QXLogger::resetLogLevel calls it.
    static void setupWithLogLevel(qx::log::Mask level) noexcept;
    // The shared instance's level: the default level of the log functions.
    QX_LOG_ALWAYS_INLINE static qx::log::Mask currentLogLevel() noexcept {
        return qxlog_detail::g_currentHolder.load(std::memory_order_acquire)->logLevel();
    }

    QX_LOG_ALWAYS_INLINE qx::log::Mask logLevel() const noexcept {
        return m_logLevel.load(std::memory_order_relaxed);
    }
    void setLogLevel(qx::log::Mask level) noexcept { m_logLevel.store(level, std::memory_order_relaxed); }

private:
    std::atomic<qx::log::Mask> m_logLevel;
};

namespace qxlog_detail {

template <qx::log::Mask F, typename... Args>
QX_LOG_ALWAYS_INLINE void logAt(qx::log::Mask level, const qx::log::Format &fmt, const Args &...args) {
    if ((level & F) == 0) [[likely]]
        return;
    qx::log::detail::post(F, level, qx::log::detail::substitute(fmt, args...), fmt.where());
}

template <qx::log::Mask F, typename Fn>
QX_LOG_ALWAYS_INLINE void logLazyAt(qx::log::Mask level, Fn &&build, const std::source_location &where) {
    if ((level & F) == 0) [[likely]]
        return;
    qx::log::detail::post(F, level, QString(std::forward<Fn>(build)()), where);
}

} // namespace qxlog_detail

// clang-format off
#define QX_DEFINE_LOG_FUNCTION(name, flagValue)                                                                  \
    template <typename... Args>                                                                                  \
    QX_LOG_ALWAYS_INLINE void name(qx::log::Format fmt, const Args &...args) {                                   \
        qxlog_detail::logAt<flagValue>(QXLogLevelHolder::currentLogLevel(), fmt, args...);                       \
    }                                                                                                            \
    template <typename... Args>                                                                                  \
    QX_LOG_ALWAYS_INLINE void name(qx::log::Mask level, qx::log::Format fmt, const Args &...args) {              \
        qxlog_detail::logAt<flagValue>(level, fmt, args...);                                                     \
    }                                                                                                            \
    template <qx::log::MessageBuilder Fn>                                                                        \
    QX_LOG_ALWAYS_INLINE void name(Fn &&build, std::source_location where = std::source_location::current()) {   \
        qxlog_detail::logLazyAt<flagValue>(QXLogLevelHolder::currentLogLevel(), std::forward<Fn>(build), where); \
    }                                                                                                            \
    template <qx::log::MessageBuilder Fn>                                                                        \
    QX_LOG_ALWAYS_INLINE void name(qx::log::Mask level, Fn &&build,                                              \
                                   std::source_location where = std::source_location::current()) {               \
        qxlog_detail::logLazyAt<flagValue>(level, std::forward<Fn>(build), where);                               \
    }

QX_DEFINE_LOG_FUNCTION(QXLogError, qx::log::flag::Error)
QX_DEFINE_LOG_FUNCTION(QXLogWarn, qx::log::flag::Warning)
QX_DEFINE_LOG_FUNCTION(QXLogInfo, qx::log::flag::Info)
QX_DEFINE_LOG_FUNCTION(QXLogDebug, qx::log::flag::Debug)
QX_DEFINE_LOG_FUNCTION(QXLogVerbose, qx::log::flag::Verbose)

#undef QX_DEFINE_LOG_FUNCTION
// clang-format on
