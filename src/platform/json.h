// JSON text to and from the value tree.
//
// Reading keeps numbers exact: integers become qint64 (or quint64 beyond the qint64 range) and every
// other number becomes a qx::Decimal with the digits of the text ("0.1" stays 0.1, "1e-7" stays
// 0.0000001; integers beyond 64 bits are decimals too). Objects become QVariantMap, arrays
// QVariantList, strings QString, null a QVariant holding nullptr. A number with more than 38
// significant digits (beyond what a Decimal holds) is rounded to 38, halves away from zero: no
// price or amount comes near that many digits, and refusing would throw away the whole answer.
// Invalid input gives an error with the byte offset and no value, never a partial tree; a raw NUL
// byte anywhere (JSON allows none, not even inside strings) is invalid input.
#pragma once

#include "platform/value.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace qx {

struct JsonError {
    qsizetype offset = -1; // byte offset of the offending input, counted from 0
    QString message;       // "invalid JSON at byte 12: ..."
};

// Deeper nesting is refused: the tree and its destruction stay bounded.
inline constexpr int kJsonMaxDepth = 512;

std::optional<Value> parseJson(QByteArrayView utf8, JsonError *error = nullptr);

enum class JsonFormat { Compact, Pretty };

// Maps (QVariantMap, QVariantHash; keys sorted), lists (QVariantList, QStringList), texts, bools,
// integers, doubles (shortest digits; NaN and infinities as null), decimals (exact positional
// digits; NaN as null), null, date-times (ISO 8601 text with milliseconds) and byte arrays
// (base64 text). Anything else is written as its QVariant text, or null when it has none.
// Pretty output indents by four spaces and ends with a newline.
QByteArray toJson(const Value &value, JsonFormat format = JsonFormat::Compact);

} // namespace qx
