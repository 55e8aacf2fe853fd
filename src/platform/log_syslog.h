// The system-log sink: error and warning lines go to syslog (journald picks them up under
// the identifier "Logger"); every other line is left to the file.
#pragma once

#include "platform/log.h"

#include <QByteArray>

#include <functional>

namespace qx::log {

class SyslogLogger final : public Sink {
public:
    // Receives a syslog priority (LOG_ERR, LOG_WARNING) and the UTF-8 line. The default
    // writes to the system log.
    using Writer = std::function<void(int priority, const QByteArray &line)>;

    explicit SyslogLogger(Writer writer = {});

    // Only error and warning lines pass.
    static bool accepts(Mask flag) { return flag == flag::Error || flag == flag::Warning; }

    void write(const Record &record, const QString &line) override;

private:
    Writer m_writer;
};

} // namespace qx::log
