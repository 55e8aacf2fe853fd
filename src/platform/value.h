// The value tree shared by dictionaries, JSON, request parameters and property lists.
#pragma once

#include "platform/decimal.h"

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cstddef>

namespace qx {

// A QVariant holding QVariantMap, QVariantList, QString, bool, qint64, quint64, double,
// qx::Decimal, QDateTime, QByteArray or null. Readers give null as a QVariant holding nullptr
// (as QJsonValue does); an invalid QVariant counts as null too.
using Value = QVariant;
using ValueMap = QVariantMap;
using ValueList = QVariantList;

inline Value nullValue() {
    return Value::fromValue(nullptr);
}

inline bool isNullValue(const Value &value) {
    return !value.isValid() || value.metaType() == QMetaType::fromType<std::nullptr_t>();
}

inline bool isDecimalValue(const Value &value) {
    return value.metaType() == QMetaType::fromType<Decimal>();
}

// A boolean, integer, floating-point or decimal value.
inline bool isNumberValue(const Value &value) {
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return isDecimalValue(value);
    }
}

inline Value decimalValue(const Decimal &decimal) {
    return Value::fromValue(decimal);
}

} // namespace qx
