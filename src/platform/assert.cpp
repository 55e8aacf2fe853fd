#include "platform/assert.h"

#include "platform/log.h"

#include <QString>

#include <string_view>

namespace qx::detail {

void assertFailed(const char *condition, const std::source_location &where) noexcept {
    try {
        std::string_view file = where.file_name();
        if (const std::size_t slash = file.find_last_of("/\\"); slash != std::string_view::npos)
            file.remove_prefix(slash + 1);
        const QString message =
            QStringLiteral("Assertion failed: %1 (%2:%3)")
                .arg(QString::fromUtf8(condition), QString::fromUtf8(file.data(), qsizetype(file.size())),
                     QString::number(where.line()));
        qx::log::error(qx::log::Format(message, where));
    } catch (...) {
        // Out of memory while reporting: the action still runs.
    }
}

} // namespace qx::detail
