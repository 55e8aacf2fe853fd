// A sink that keeps every line it is handed, and scoped helpers for the logging core's
// process-wide state (sinks, mask). Used by the platform and diagnostics log tests.
#pragma once

#include "platform/log.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

namespace qx::test {

class CaptureSink final : public qx::log::Sink {
public:
    struct Entry {
        qx::log::Record record;
        QString line;
    };

    void write(const qx::log::Record &record, const QString &line) override {
        std::lock_guard lock(m_mutex);
        m_entries.push_back({record, line});
    }

    std::vector<Entry> entries() const {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }

    QStringList lines() const {
        std::lock_guard lock(m_mutex);
        QStringList out;
        for (const Entry &e : m_entries)
            out << e.line;
        return out;
    }

    QStringList messages() const {
        std::lock_guard lock(m_mutex);
        QStringList out;
        for (const Entry &e : m_entries)
            out << e.record.message;
        return out;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

// Adds a capture sink for one scope; removes it (after the queue is written) at the end.
class ScopedCapture {
public:
    ScopedCapture()
        : sink(std::make_shared<CaptureSink>()) {
        qx::log::addSink(sink);
    }
    ~ScopedCapture() {
        qx::log::flush();
        qx::log::removeSink(sink);
    }
    ScopedCapture(const ScopedCapture &) = delete;
    ScopedCapture &operator=(const ScopedCapture &) = delete;

    // Everything logged so far, written.
    std::vector<CaptureSink::Entry> entries() const {
        qx::log::flush();
        return sink->entries();
    }
    QStringList messages() const {
        qx::log::flush();
        return sink->messages();
    }
    QStringList lines() const {
        qx::log::flush();
        return sink->lines();
    }

    std::shared_ptr<CaptureSink> sink;
};

// Sets the core's mask for one scope.
class ScopedMask {
public:
    explicit ScopedMask(qx::log::Mask mask)
        : m_previous(qx::log::mask()) {
        qx::log::setMask(mask);
    }
    ~ScopedMask() { qx::log::setMask(m_previous); }
    ScopedMask(const ScopedMask &) = delete;
    ScopedMask &operator=(const ScopedMask &) = delete;

private:
    qx::log::Mask m_previous;
};

} // namespace qx::test
