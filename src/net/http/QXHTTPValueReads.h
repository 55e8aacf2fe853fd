// Reading integers out of decoded answers: one rule for the response inspectors and the
// failure record.
#pragma once

#include "platform/value.h"

#include <QtGlobal>

#include <optional>

namespace qx_http_values {

// Whether a text holding an integer counts. The inspectors' envelope reads ("ret", "code",
// "is_succ") take numbers only, so a "ret" sent as the text "0" is not a success; the failure
// record's mapping from a key-value map and the payment inspector's failure code also take a
// text holding a whole number.
enum class IntegerTexts { refused, accepted };

// The integer of a number of the value tree (integers, Booleans, doubles, decimals): truncated
// toward zero and saturated to the qint64 range; a NaN is no number. With `accepted`, a text
// whose trimmed content is a whole decimal integer ("42", " -7 ") gives it; "12.5", "abc"
// and out-of-range digits give nothing. Null, containers and other texts give nothing.
std::optional<qint64> integerValue(const qx::Value &value, IntegerTexts texts);

} // namespace qx_http_values
