// Decimals and numbers written as text in tests: dec("1.25"), num("1.25").
#pragma once

#include "platform/decimal.h"
#include "platform/number.h"

namespace qx::test {

inline qx::Decimal dec(const char *text) {
    return qx::Decimal::fromString(text);
}

inline qx::Number num(const char *text) {
    return qx::Number(dec(text));
}

} // namespace qx::test
