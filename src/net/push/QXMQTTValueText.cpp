#include "net/push/QXMQTTValueText.h"

#include "platform/decimal.h"

#include <QLocale>

#include <cmath>

QString QXMQTTValueText(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Whole numbers below 1e16 are written as digits (the shortest form already switches to
        // "1e+15" at 1e15); from 1e16 on, where 16 significant digits no longer reach, the
        // exponent form stays.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e16) return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<qx::Decimal>()) return value.value<qx::Decimal>().toString();
    return value.toString();
}
