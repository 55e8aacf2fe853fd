#include "core/utilities/JSONObjectCoercion.h"

#include "platform/json.h"

#include <QLocale>
#include <QTimeZone>

#include <cmath>

namespace JSONObject {

namespace coercion_detail {

namespace {

constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;
constexpr double kTwoTo53 = 9007199254740992.0;

std::optional<qint64> roundedInt64(const qx::Number &n) {
    switch (n.kind()) {
    case qx::Number::Kind::Int64:
    case qx::Number::Kind::Bool:
        return n.toInt64();
    case qx::Number::Kind::UInt64:
        if (n.toUInt64() > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
        return n.toInt64();
    case qx::Number::Kind::Double: {
        const double r = std::round(n.toDouble()); // halves away from zero
        if (!std::isfinite(r) || r < -kTwoTo63 || r >= kTwoTo63) return std::nullopt;
        return static_cast<qint64>(r);
    }
    case qx::Number::Kind::Decimal:
        return n.toDecimal().rounded(0, qx::RoundingMode::Plain).toExactInt64();
    }
    return std::nullopt;
}

std::optional<quint64> roundedUInt64(const qx::Number &n) {
    switch (n.kind()) {
    case qx::Number::Kind::Int64:
        if (n.toInt64() < 0) return std::nullopt;
        return n.toUInt64();
    case qx::Number::Kind::UInt64:
    case qx::Number::Kind::Bool:
        return n.toUInt64();
    case qx::Number::Kind::Double: {
        const double d = n.toDouble();
        if (d < 0) return std::nullopt; // before rounding: -0.3 is refused
        const double r = std::round(d);
        if (!std::isfinite(r) || r >= kTwoTo64) return std::nullopt;
        return static_cast<quint64>(r);
    }
    case qx::Number::Kind::Decimal: {
        const qx::Decimal d = n.toDecimal();
        if (d.signum() < 0) return std::nullopt;
        const qx::Decimal r = d.rounded(0, qx::RoundingMode::Plain);
        if (r > qx::Decimal(std::numeric_limits<quint64>::max())) return std::nullopt;
        return r.toUInt64();
    }
    }
    return std::nullopt;
}

std::optional<qx::Number> numberOrText(const qx::Value &value) {
    if (std::optional<qx::Number> n = numberOf(value)) return n;
    if (value.metaType() == QMetaType::fromType<QString>()) {
        if (std::optional<qx::Decimal> d = parseNumberText(value.toString())) return qx::Number(*d);
    }
    return std::nullopt;
}

bool isText(const qx::Value &value) {
    return value.metaType() == QMetaType::fromType<QString>();
}

int twoDigits(QStringView s, qsizetype at) {
    const char16_t a = s.at(at).unicode(), b = s.at(at + 1).unicode();
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9') return -1;
    return (a - u'0') * 10 + (b - u'0');
}

} // namespace

std::optional<qx::Number> numberOf(const qx::Value &value) {
    return qx::Number::fromValue(value);
}

bool isNaN(const qx::Number &number) {
    if (number.kind() == qx::Number::Kind::Double) return std::isnan(number.toDouble());
    if (number.kind() == qx::Number::Kind::Decimal) return number.toDecimal().isNaN();
    return false;
}

std::optional<qx::Decimal> parseNumberText(QStringView text) {
    static const qx::NumberFormatter parser(qx::NumberFormatter::Style::None, QLocale::c());
    std::optional<qx::Decimal> d = parser.decimalFromString(text);
    if (d && d->isNaN()) return std::nullopt;
    return d;
}

std::optional<bool> toBool(const qx::Value &value) {
    if (std::optional<qx::Number> n = numberOf(value)) {
        if (isNaN(*n)) return std::nullopt;
        return n->toBool();
    }
    if (isText(value)) {
        const QString lower = value.toString().toLower();
        if (lower == u"true" || lower == u"yes") return true;
        if (lower == u"false" || lower == u"no") return false;
    }
    return std::nullopt;
}

std::optional<qint64> toInt64(const qx::Value &value) {
    const std::optional<qx::Number> n = numberOrText(value);
    if (!n || isNaN(*n)) return std::nullopt;
    return roundedInt64(*n);
}

std::optional<quint64> toUInt64(const qx::Value &value) {
    const std::optional<qx::Number> n = numberOrText(value);
    if (!n || isNaN(*n)) return std::nullopt;
    return roundedUInt64(*n);
}

std::optional<double> toDouble(const qx::Value &value) {
    const std::optional<qx::Number> n = numberOrText(value);
    if (!n || isNaN(*n)) return std::nullopt;
    return n->toDouble();
}

std::optional<QString> toText(const qx::Value &value) {
    if (isText(value)) return value.toString();
    if (std::optional<qx::Number> n = numberOf(value)) return n->toString();
    return std::nullopt;
}

std::optional<qx::Decimal> toDecimal(const qx::Value &value) {
    if (isText(value)) return parseNumberText(value.toString());
    const std::optional<qx::Number> n = numberOf(value);
    if (!n || isNaN(*n)) return std::nullopt;
    const qx::Decimal d = n->toDecimal();
    if (d.isNaN()) return std::nullopt; // infinities
    return d;
}

std::optional<qx::Number> toNumber(const qx::Value &value) {
    const std::optional<qx::Number> n = numberOrText(value);
    if (!n || isNaN(*n)) return std::nullopt;
    return n;
}

std::optional<QUrl> toUrl(const qx::Value &value) {
    if (!isText(value)) return std::nullopt;
    const QString text = value.toString();
    if (text.isEmpty()) return std::nullopt;
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}

std::optional<QDateTime> toDate(const qx::Value &value) {
    if (value.metaType() == QMetaType::fromType<QDateTime>()) {
        QDateTime date = value.toDateTime();
        if (!date.isValid()) return std::nullopt;
        return date;
    }
    if (isText(value)) return dateFromISO8601(value.toString());
    const std::optional<qx::Number> n = numberOf(value);
    if (!n || isNaN(*n)) return std::nullopt;
    double seconds = 0;
    switch (n->kind()) {
    case qx::Number::Kind::Int64:
    case qx::Number::Kind::UInt64: {
        // Only integers a double holds exactly.
        const double d = n->toDouble();
        if (std::fabs(d) > kTwoTo53) return std::nullopt;
        seconds = d;
        break;
    }
    default:
        seconds = n->toDouble();
        break;
    }
    // QDateTime spans about ±292 million years in milliseconds; keep well inside it.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 8.0e12) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0), Qt::UTC);
}

std::optional<qx::Value> codableInput(const qx::Value &value) {
    if (value.metaType() == QMetaType::fromType<QByteArray>()) return qx::parseJson(value.toByteArray());
    if (value.metaType() == QMetaType::fromType<QVariantMap>() ||
        value.metaType() == QMetaType::fromType<QVariantList>())
        return value;
    return std::nullopt;
}

} // namespace coercion_detail

std::optional<QDateTime> dateFromISO8601(QStringView s) {
    using coercion_detail::twoDigits;
    // yyyy-MM-ddTHH:mm:ss then Z, ±HH:mm or ±HHmm
    if (s.size() < 20) return std::nullopt;
    for (qsizetype i : {0, 1, 2, 3})
        if (s.at(i).unicode() < '0' || s.at(i).unicode() > '9') return std::nullopt;
    if (s.at(4) != u'-' || s.at(7) != u'-' || s.at(10) != u'T' || s.at(13) != u':' || s.at(16) != u':')
        return std::nullopt;
    const int year = s.left(4).toInt();
    const int month = twoDigits(s, 5), day = twoDigits(s, 8);
    const int hour = twoDigits(s, 11), minute = twoDigits(s, 14), second = twoDigits(s, 17);
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid()) return std::nullopt;

    const QStringView zone = s.mid(19);
    int offset = 0;
    if (zone == u"Z") {
        offset = 0;
    } else if ((zone.size() == 6 && zone.at(3) == u':') || zone.size() == 5) {
        const QChar sign = zone.at(0);
        if (sign != u'+' && sign != u'-') return std::nullopt;
        const int h = twoDigits(zone, 1), m = twoDigits(zone, zone.size() == 6 ? 4 : 3);
        if (h < 0 || m < 0 || h > 23 || m > 59) return std::nullopt;
        offset = (h * 3600 + m * 60) * (sign == u'-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    return QDateTime(date, time, Qt::OffsetFromUTC, offset).toUTC();
}

QString iso8601StringFromDate(const QDateTime &date) {
    if (!date.isValid()) return {};
    const QDateTime utc = date.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02dZ", d.year(), d.month(), d.day(), t.hour(),
                             t.minute(), t.second());
}

} // namespace JSONObject
