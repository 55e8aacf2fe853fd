#include "net/http/QXHTTPValueReads.h"

#include "platform/number.h"

#include <cmath>

namespace qx_http_values {

std::optional<qint64> integerValue(const qx::Value &value, IntegerTexts texts) {
    if (const std::optional<qx::Number> number = qx::Number::fromValue(value)) {
        if (number->kind() == qx::Number::Kind::Double && std::isnan(number->toDouble())) return std::nullopt;
        if (number->isDecimal() && number->toDecimal().isNaN()) return std::nullopt;
        return number->toInt64();
    }
    if (texts == IntegerTexts::accepted && value.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

} // namespace qx_http_values
