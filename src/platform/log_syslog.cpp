#include "platform/log_syslog.h"

#include <mutex>
#include <syslog.h>

namespace qx::log {

namespace logsyslog {

void writeToSystemLog(int priority, const QByteArray &line) {
    static std::once_flag opened;
    std::call_once(opened, [] { ::openlog("Logger", LOG_PID, LOG_USER); });
    ::syslog(priority, "%s", line.constData());
}

} // namespace logsyslog

SyslogLogger::SyslogLogger(Writer writer)
    : m_writer(writer ? std::move(writer) : Writer(&logsyslog::writeToSystemLog)) {}

void SyslogLogger::write(const Record &record, const QString &line) {
    if (!accepts(record.flag) || line.isEmpty()) return;
    m_writer(record.flag == flag::Error ? LOG_ERR : LOG_WARNING, line.toUtf8());
}

} // namespace qx::log
