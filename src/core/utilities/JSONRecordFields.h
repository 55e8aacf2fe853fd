// Reading the fields of a loose JSON record into a plain struct whose members hold their
// defaults: an absent key, a null or a value of another kind leaves the member as it is, and a
// decimal that is not a number (NaN) counts as unreadable.
#pragma once

#include "core/utilities/JSONObjectCoercion.h"

#include <QLatin1String>

#include <optional>

namespace JSONObject {

// The value at the key; nothing for an absent key or a null.
inline std::optional<qx::Value> recordField(const qx::ValueMap &map, const char *key) {
    const auto it = map.constFind(QLatin1String(key));
    if (it == map.constEnd() || qx::isNullValue(it.value())) return std::nullopt;
    return it.value();
}

// A record is a key-value map.
inline bool isRecord(const qx::Value &value) {
    return value.metaType() == QMetaType::fromType<qx::ValueMap>();
}

template <class T> void readRecordField(const qx::ValueMap &map, const char *key, T &field) {
    if (const std::optional<qx::Value> value = recordField(map, key)) {
        if (const std::optional<T> read = coerceFromJSON<T>(*value)) field = *read;
    }
}

inline void readRecordField(const qx::ValueMap &map, const char *key, std::optional<qx::Decimal> &field) {
    if (const std::optional<qx::Value> value = recordField(map, key)) {
        const std::optional<qx::Decimal> read = coerceFromJSON<qx::Decimal>(*value);
        if (read && !read->isNaN()) field = *read;
    }
}

} // namespace JSONObject
