// The value tree shared by dictionaries, JSON, request parameters and property lists.
#pragma once

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace qx {

// A QVariant holding QVariantMap, QVariantList, QString, bool, qint64, quint64, double,
// qx::Decimal, QDateTime, QByteArray or null.
using Value = QVariant;
using ValueMap = QVariantMap;
using ValueList = QVariantList;

} // namespace qx
