// Reading the scaled decimals and wrappers of quote push messages (only in .cpp files: it
// includes the generated message headers).
#pragma once

#include "platform/decimal.h"
#include "quote.pb.h"

#include <QString>

#include <cstdlib>
#include <optional>

namespace qx_proto {

// longVal / 10^offset when offset > 0; longVal itself otherwise.
inline qx::Decimal decimal(std::int64_t longVal, std::int32_t offset) {
    if (offset <= 0) return qx::Decimal(longVal);
    const bool negative = longVal < 0;
    const std::uint64_t magnitude = negative ? std::uint64_t(0) - static_cast<std::uint64_t>(longVal)
                                             : static_cast<std::uint64_t>(longVal);
    return qx::Decimal::fromParts(magnitude, -offset, negative);
}

template <class D> qx::Decimal decimal(const D &offsetDecimal) {
    return decimal(offsetDecimal.longval(), offsetDecimal.offset());
}

inline QString text(const std::string &utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// Assigns the decimal when the message carries the field (has_<name>()).
#define QX_PROTO_DECIMAL(message, field, setter)                                                             \
    if ((message).has_##field()) setter(qx_proto::decimal((message).field()))
#define QX_PROTO_STRING_VALUE(message, field, setter)                                                        \
    if ((message).has_##field()) setter(qx_proto::text((message).field().value()))

} // namespace qx_proto
