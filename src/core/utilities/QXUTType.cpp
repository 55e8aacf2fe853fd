#include "core/utilities/QXUTType.h"

#include "platform/json.h"

#include <QFile>
#include <QLocale>

#include <limits>

namespace {

const QString &utCommaSeparatedText() {
    static const QString text = QStringLiteral("public.comma-separated-values-text");
    return text;
}

// A number text split into its parts, or nothing when it is not one.
struct QXUTNumberParts {
    bool negative = false;
    QString integerDigits;  // without grouping separators; may be empty (".5")
    QString fractionDigits; // may be empty
};

bool utIsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

std::optional<QXUTNumberParts> utNumberParts(const QString &text) {
    const QString trimmed = text.trimmed();
    QXUTNumberParts parts;
    qsizetype i = 0;
    const qsizetype n = trimmed.size();
    if (i < n && (trimmed[i] == u'-' || trimmed[i] == u'+')) {
        parts.negative = trimmed[i] == u'-';
        ++i;
    }
    // Integer part: a first group of one to three digits, then groups of exactly three after
    // each ","; or plain digits when there is no ",".
    qsizetype groupLength = 0;
    bool grouped = false;
    for (; i < n && trimmed[i] != u'.'; ++i) {
        const QChar c = trimmed[i];
        if (utIsDigit(c)) {
            parts.integerDigits.append(c);
            ++groupLength;
            continue;
        }
        if (c != u',') return std::nullopt;
        // A separator needs a group before it: 1-3 digits for the first, exactly 3 later.
        if (groupLength == 0 || (grouped ? groupLength != 3 : groupLength > 3)) return std::nullopt;
        grouped = true;
        groupLength = 0;
    }
    if (grouped && groupLength != 3) return std::nullopt;
    if (i < n) { // at the "."
        for (++i; i < n; ++i) {
            if (!utIsDigit(trimmed[i])) return std::nullopt;
            parts.fractionDigits.append(trimmed[i]);
        }
    }
    if (parts.integerDigits.isEmpty() && parts.fractionDigits.isEmpty()) return std::nullopt;
    return parts;
}

} // namespace

QXUTType QXUTType::fromText(const QString &text) {
    if (text == utCommaSeparatedText()) return commaSeparatedText();
    if (text == QLatin1String("json")) return json();
    if (text == QLatin1String("zip")) return zip();
    if (text == QLatin1String("log")) return log();
    return filenameExtension(text);
}

QString QXUTType::text() const {
    switch (m_kind) {
    case Kind::filenameExtension:
        return m_extension;
    case Kind::commaSeparatedText:
        return utCommaSeparatedText();
    case Kind::json:
        return QStringLiteral("json");
    case Kind::zip:
        return QStringLiteral("zip");
    case Kind::log:
        return QStringLiteral("log");
    }
    return QString();
}

QString QXUTType::fileExtension() const {
    return m_kind == Kind::commaSeparatedText ? QStringLiteral("csv") : text();
}

std::optional<qx::Value> QXJSONSerialization::qx_jsonObject(const QByteArray &data, unsigned options) {
    if (data.isEmpty()) return std::nullopt;
    std::optional<qx::Value> value = qx::parseJson(data);
    if (!value) return std::nullopt;
    if (!(options & QXJSONReadingFragmentsAllowed)) {
        const int type = value->typeId();
        if (type != QMetaType::QVariantMap && type != QMetaType::QVariantList) return std::nullopt;
    }
    return value;
}

std::optional<qx::Value> QXJSONSerialization::qx_jsonObjectWithContentsOfFile(const QUrl &location,
                                                                              unsigned options) {
    // Files only: a remote address is never fetched from here.
    if (location.isEmpty() || !location.isLocalFile()) return std::nullopt;
    QFile file(location.toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return qx_jsonObject(file.readAll(), options);
}

std::optional<double> qx_doubleValue(const QString &text) {
    const std::optional<QXUTNumberParts> parts = utNumberParts(text);
    if (!parts) return std::nullopt;
    QString plain = parts->negative ? QStringLiteral("-") : QString();
    plain += parts->integerDigits.isEmpty() ? QStringLiteral("0") : parts->integerDigits;
    if (!parts->fractionDigits.isEmpty()) plain += u'.' + parts->fractionDigits;
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok) return std::nullopt; // beyond the range of a double
    return value;
}

std::optional<qint64> qx_integerValue(const QString &text) {
    const std::optional<QXUTNumberParts> parts = utNumberParts(text);
    if (!parts) return std::nullopt;
    // The integer digits alone, so that large values keep every digit.
    const quint64 limit = parts->negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
    quint64 magnitude = 0;
    for (const QChar c : parts->integerDigits) {
        const quint64 digit = c.unicode() - u'0';
        if (magnitude > (limit - digit) / 10) return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if (!parts->negative) return static_cast<qint64>(magnitude);
    return magnitude == (quint64(1) << 63) ? std::numeric_limits<qint64>::min()
                                           : -static_cast<qint64>(magnitude);
}
