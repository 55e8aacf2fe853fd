#include "platform/plist.h"

#include "platform/decimal.h"
#include "platform/number.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace qx::plist {

namespace {

bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// XML 1.0 cannot carry control characters (other than tab and line breaks) or lone surrogates,
// not even as character references.
bool isXmlText(const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || !isXmlChar(c.unicode())) return false;
    }
    return true;
}

QString childPath(const QString &path, const QString &key) {
    return path + QLatin1Char('/') + key;
}

QString realText(double d) {
    if (std::isnan(d)) return QStringLiteral("nan");
    if (std::isinf(d)) return d > 0 ? QStringLiteral("+infinity") : QStringLiteral("-infinity");
    if (d == 0) return std::signbit(d) ? QStringLiteral("-0") : QStringLiteral("0");
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// The years a <date> can hold: four digits, and no year 0 in the calendar.
constexpr int kFirstDateYear = 1;
constexpr int kLastDateYear = 9999;

// UTC in whole seconds ("2024-01-02T03:04:05Z"), the form every property-list reader takes;
// milliseconds are dropped. Empty for a date outside kFirstDateYear … kLastDateYear.
QString dateText(const QDateTime &dt) {
    const QDateTime utc = dt.toUTC();
    const int year = utc.date().year();
    if (year < kFirstDateYear || year > kLastDateYear) return QString();
    return utc.toString(Qt::ISODate);
}

class PlistWriter {
public:
    explicit PlistWriter(QByteArray *out)
        : m_xml(out) {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(-1); // one tab per level
    }

    bool document(const Value &value) {
        m_xml.writeStartDocument();
        m_xml.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
        m_xml.writeStartElement(QStringLiteral("plist"));
        m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        if (!write(value, QString(), 0)) return false;
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
        return true;
    }

    QString error;

private:
    bool fail(const QString &path, const QString &what) {
        error = QStringLiteral("%1 at %2").arg(what, path.isEmpty() ? QStringLiteral("/") : path);
        return false;
    }

    bool text(const char *element, const QString &value, const QString &path) {
        if (!isXmlText(value)) return fail(path, QStringLiteral("text with a character XML cannot hold"));
        if (!value.contains(QLatin1Char('\r'))) {
            m_xml.writeTextElement(QLatin1String(element), value);
            return true;
        }
        // A reader turns a raw carriage return into a line feed; a character reference survives.
        m_xml.writeStartElement(QLatin1String(element));
        const QStringList parts = value.split(QLatin1Char('\r'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0) m_xml.writeEntityReference(QStringLiteral("#13"));
            if (!parts.at(i).isEmpty()) m_xml.writeCharacters(parts.at(i));
        }
        m_xml.writeEndElement();
        return true;
    }

    bool write(const Value &value, const QString &path, int depth) {
        if (depth > kMaxDepth)
            return fail(path, QStringLiteral("nesting deeper than %1 levels").arg(kMaxDepth));
        const int type = value.metaType().id();
        if (type == QMetaType::Float) {
            // The shortest digits of the float itself: 0.1f is written as 0.1.
            const float f = value.toFloat();
            char digits[64];
            const auto result = std::to_chars(digits, digits + sizeof digits, f);
            m_xml.writeTextElement(QStringLiteral("real"),
                                   std::isfinite(f) && result.ec == std::errc()
                                       ? QString::fromLatin1(digits, result.ptr - digits)
                                       : realText(double(f)));
            return true;
        }
        if (const auto number = Number::fromValue(value)) {
            switch (number->kind()) {
            case Number::Kind::Bool:
                m_xml.writeEmptyElement(number->toBool() ? QStringLiteral("true") : QStringLiteral("false"));
                return true;
            case Number::Kind::Int64:
            case Number::Kind::UInt64:
                m_xml.writeTextElement(QStringLiteral("integer"), number->toString());
                return true;
            case Number::Kind::Double:
                m_xml.writeTextElement(QStringLiteral("real"), realText(number->toDouble()));
                return true;
            case Number::Kind::Decimal: // its exact digits
                m_xml.writeTextElement(QStringLiteral("real"), number->toDecimal().isNaN()
                                                                   ? QStringLiteral("nan")
                                                                   : number->toString());
                return true;
            }
        }
        switch (type) {
        case QMetaType::QString:
            return text("string", value.toString(), path);
        case QMetaType::QByteArray:
            m_xml.writeTextElement(QStringLiteral("data"),
                                   QString::fromLatin1(value.toByteArray().toBase64()));
            return true;
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            if (!dt.isValid()) return fail(path, QStringLiteral("invalid date"));
            const QString when = dateText(dt);
            if (when.isEmpty())
                return fail(path, QStringLiteral("date outside the years %1 to %2")
                                      .arg(kFirstDateYear)
                                      .arg(kLastDateYear));
            m_xml.writeTextElement(QStringLiteral("date"), when);
            return true;
        }
        case QMetaType::QStringList:
        case QMetaType::QVariantList: {
            const QVariantList list = value.toList();
            m_xml.writeStartElement(QStringLiteral("array"));
            for (qsizetype i = 0; i < list.size(); ++i)
                if (!write(list.at(i), childPath(path, QString::number(i)), depth + 1)) return false;
            m_xml.writeEndElement();
            return true;
        }
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash: {
            // A hash is written in key order too, so equal values give equal files.
            const QVariantMap map = type == QMetaType::QVariantMap ? value.toMap() : [&] {
                QVariantMap m;
                const QVariantHash h = value.toHash();
                for (auto it = h.begin(); it != h.end(); ++it)
                    m.insert(it.key(), it.value());
                return m;
            }();
            m_xml.writeStartElement(QStringLiteral("dict"));
            for (auto it = map.begin(); it != map.end(); ++it) {
                if (!text("key", it.key(), path)) return false;
                if (!write(it.value(), childPath(path, it.key()), depth + 1)) return false;
            }
            m_xml.writeEndElement();
            return true;
        }
        default:
            break;
        }
        if (isNullValue(value)) return fail(path, QStringLiteral("null has no property-list form"));
        return fail(path, QStringLiteral("a value of type %1 has no property-list form")
                              .arg(QString::fromLatin1(value.metaType().name())));
    }

    QXmlStreamWriter m_xml;
};

class PlistReader {
public:
    explicit PlistReader(const QByteArray &data)
        : m_xml(data) {}

    bool document(Value *out) {
        // Skip the prolog: declaration, doctype, comments, white space.
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement) break;
        }
        if (m_xml.tokenType() != QXmlStreamReader::StartElement &&
            (!m_xml.hasError() || m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError))
            return fail(QStringLiteral("no property list in the document"));
        if (m_xml.hasError()) return xmlFailure();
        Value root;
        if (m_xml.name() == QLatin1String("plist")) {
            if (!nextElement())
                return m_xml.hasError() ? xmlFailure() : fail(QStringLiteral("the property list is empty"));
            if (!readValue(&root, 0)) return false;
            if (nextElement()) return fail(QStringLiteral("more than one value in <plist>"));
            if (m_xml.hasError()) return xmlFailure();
        } else if (!readValue(&root, 0)) {
            return false;
        }
        // Nothing but comments and white space may follow.
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement ||
                (token == QXmlStreamReader::Characters && !m_xml.isWhitespace()))
                return fail(QStringLiteral("content after the property list"));
        }
        if (m_xml.hasError()) return xmlFailure();
        *out = root;
        return true;
    }

    QString error;

private:
    bool fail(const QString &what) {
        if (error.isEmpty())
            error = QStringLiteral("line %1, column %2: %3")
                        .arg(m_xml.lineNumber())
                        .arg(m_xml.columnNumber())
                        .arg(what);
        return false;
    }

    bool xmlFailure() { return fail(QStringLiteral("malformed XML (%1)").arg(m_xml.errorString())); }

    // Moves to the next child start element of the current element; false at its end.
    bool nextElement() { return m_xml.readNextStartElement(); }

    bool leafText(QString *text) {
        *text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError()) return xmlFailure();
        return true;
    }

    bool readValue(Value *out, int depth) {
        if (depth > kMaxDepth) return fail(QStringLiteral("nesting deeper than %1 levels").arg(kMaxDepth));
        const QStringView name = m_xml.name();
        QString text;
        if (name == QLatin1String("dict")) return readDict(out, depth);
        if (name == QLatin1String("array")) return readArray(out, depth);
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            const bool value = name == QLatin1String("true");
            if (!leafText(&text)) return false;
            if (!text.trimmed().isEmpty())
                return fail(QStringLiteral("<%1/> holds text").arg(value ? "true" : "false"));
            *out = value;
            return true;
        }
        if (name == QLatin1String("string")) {
            if (!leafText(&text)) return false;
            *out = text;
            return true;
        }
        if (name == QLatin1String("integer")) return leafText(&text) && readInteger(text.trimmed(), out);
        if (name == QLatin1String("real")) return leafText(&text) && readReal(text.trimmed(), out);
        if (name == QLatin1String("date")) {
            if (!leafText(&text)) return false;
            const QDateTime dt = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
            if (!dt.isValid()) return fail(QStringLiteral("invalid date \"%1\"").arg(text.trimmed()));
            *out = dt.toUTC();
            return true;
        }
        if (name == QLatin1String("data")) {
            if (!leafText(&text)) return false;
            QByteArray base64 = text.toLatin1();
            base64.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
            auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded) return fail(QStringLiteral("invalid base64 in <data>"));
            *out = *decoded;
            return true;
        }
        return fail(QStringLiteral("unknown element <%1>").arg(name));
    }

    bool readInteger(const QString &text, Value *out) {
        bool ok = false;
        const qint64 s = text.toLongLong(&ok);
        if (ok) {
            *out = s;
            return true;
        }
        const quint64 u = text.startsWith(QLatin1Char('-')) ? 0 : text.toULongLong(&ok);
        if (ok) {
            *out = u;
            return true;
        }
        return fail(QStringLiteral("invalid integer \"%1\"").arg(text));
    }

    bool readReal(const QString &text, Value *out) {
        const QString lower = text.toLower();
        if (lower == QLatin1String("nan")) {
            *out = std::numeric_limits<double>::quiet_NaN();
            return true;
        }
        for (const char *inf : {"inf", "+inf", "infinity", "+infinity", "-inf", "-infinity"}) {
            if (lower == QLatin1String(inf)) {
                *out = lower.startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::infinity()
                                                          : std::numeric_limits<double>::infinity();
                return true;
            }
        }
        bool ok = false;
        const double d = QLocale::c().toDouble(text, &ok); // never the user's locale
        if (!ok) return fail(QStringLiteral("invalid real \"%1\"").arg(text));
        *out = d;
        return true;
    }

    bool readArray(Value *out, int depth) {
        QVariantList list;
        while (nextElement()) {
            Value item;
            if (!readValue(&item, depth + 1)) return false;
            list.append(item);
        }
        if (m_xml.hasError()) return xmlFailure();
        *out = list;
        return true;
    }

    bool readDict(Value *out, int depth) {
        QVariantMap map;
        while (nextElement()) {
            if (m_xml.name() != QLatin1String("key"))
                return fail(QStringLiteral("<%1> in <dict> where a <key> belongs").arg(m_xml.name()));
            QString key;
            if (!leafText(&key)) return false;
            if (!nextElement())
                return m_xml.hasError() ? xmlFailure()
                                        : fail(QStringLiteral("key \"%1\" has no value").arg(key));
            Value item;
            if (!readValue(&item, depth + 1)) return false;
            map.insert(key, item);
        }
        if (m_xml.hasError()) return xmlFailure();
        *out = map;
        return true;
    }

    QXmlStreamReader m_xml;
};

// The binary form ("bplist00"), read only. Every offset and count is checked against the
// data, and an object may not contain itself. Objects may be shared, so a small file can stand
// for a huge tree: the tree it expands to is bounded in values and in bytes of text and data.
class BinaryPlistReader {
public:
    static constexpr quint64 kMaxExpandedValues = 4'000'000;
    static constexpr quint64 kMaxExpandedBytes = quint64(256) << 20;

public:
    explicit BinaryPlistReader(const QByteArray &data)
        : m_data(data) {}

    bool document(Value *out) {
        const qsizetype size = m_data.size();
        if (size < 8 + 32) return fail(QStringLiteral("binary property list too short"));
        const qsizetype trailer = size - 32;
        m_offsetSize = byteAt(trailer + 6);
        m_refSize = byteAt(trailer + 7);
        const quint64 count = bigEndian(trailer + 8, 8);
        const quint64 top = bigEndian(trailer + 16, 8);
        const quint64 table = bigEndian(trailer + 24, 8);
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            return fail(QStringLiteral("invalid sizes in the binary trailer"));
        if (count == 0 || top >= count || table < 8 || table >= quint64(trailer) ||
            count > (quint64(trailer) - table) / m_offsetSize)
            return fail(QStringLiteral("invalid object table in the binary trailer"));
        m_count = count;
        m_table = qsizetype(table);
        m_tableEnd = qsizetype(table);
        m_onPath.assign(count, false);
        m_done.assign(count, std::nullopt);
        m_sizes.assign(count, Expanded{});
        Expanded expanded;
        return readObject(top, out, 0, &expanded);
    }

    QString error;

private:
    bool fail(const QString &what) {
        if (error.isEmpty()) error = QStringLiteral("binary property list: %1").arg(what);
        return false;
    }

    quint8 byteAt(qsizetype pos) const { return static_cast<quint8>(m_data.at(pos)); }

    quint64 bigEndian(qsizetype pos, int bytes) const {
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | byteAt(pos + i);
        return v;
    }

    // Whether [pos, pos + length) lies in the object area (before the offset table).
    bool inObjects(qsizetype pos, quint64 length) const {
        return pos >= 8 && pos <= m_tableEnd && length <= quint64(m_tableEnd - pos);
    }

    bool offsetOf(quint64 ref, qsizetype *pos) {
        if (ref >= m_count) return fail(QStringLiteral("reference %1 out of range").arg(ref));
        const quint64 offset = bigEndian(m_table + qsizetype(ref) * m_offsetSize, m_offsetSize);
        if (offset < 8 || offset >= quint64(m_tableEnd))
            return fail(QStringLiteral("object %1 lies outside the data").arg(ref));
        *pos = qsizetype(offset);
        return true;
    }

    // The length in the marker's low nibble, or in the integer object after it.
    bool length(qsizetype *pos, quint8 nibble, quint64 *out) {
        if (nibble != 0xF) {
            *out = nibble;
            return true;
        }
        if (!inObjects(*pos, 1)) return fail(QStringLiteral("truncated length"));
        const quint8 marker = byteAt(*pos);
        if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3) return fail(QStringLiteral("invalid length"));
        const int bytes = 1 << (marker & 0x0F);
        if (!inObjects(*pos + 1, bytes)) return fail(QStringLiteral("truncated length"));
        *out = bigEndian(*pos + 1, bytes);
        *pos += 1 + bytes;
        return true;
    }

    // What a value stands for once every shared object is written out in full.
    struct Expanded {
        quint64 values = 0;
        quint64 bytes = 0; // of texts and data
    };

    // Adds a child's expanded size to its container's; false past the bounds.
    bool grow(Expanded *total, const Expanded &child) {
        total->values += child.values;
        total->bytes += child.bytes;
        if (total->values > kMaxExpandedValues)
            return fail(QStringLiteral("shared objects expand to more than %1 values").arg(kMaxExpandedValues));
        if (total->bytes > kMaxExpandedBytes)
            return fail(QStringLiteral("shared objects expand to more than %1 MiB of text and data")
                            .arg(kMaxExpandedBytes >> 20));
        return true;
    }

    // Objects shared by several containers are read once: the values share their data, so a
    // file of many references to one container cannot make the reader's work explode. Their
    // expanded size counts at every reference.
    bool readObject(quint64 ref, Value *out, int depth, Expanded *size) {
        if (ref < m_count && m_done[ref]) {
            *out = *m_done[ref];
            *size = m_sizes[ref];
            return true;
        }
        *size = Expanded{1, 0};
        if (!readObjectOnce(ref, out, depth, size)) return false;
        m_done[ref] = *out;
        m_sizes[ref] = *size;
        return true;
    }

    bool readObjectOnce(quint64 ref, Value *out, int depth, Expanded *size) {
        if (depth > kMaxDepth) return fail(QStringLiteral("nesting deeper than %1 levels").arg(kMaxDepth));
        qsizetype pos;
        if (!offsetOf(ref, &pos)) return false;
        const quint8 marker = byteAt(pos);
        const quint8 low = marker & 0x0F;
        ++pos;
        switch (marker >> 4) {
        case 0x0:
            if (marker == 0x08 || marker == 0x09) {
                *out = marker == 0x09;
                return true;
            }
            return fail(QStringLiteral("null or fill objects have no value form"));
        case 0x1: {
            if (low > 4) return fail(QStringLiteral("invalid integer size"));
            const int bytes = 1 << low;
            if (!inObjects(pos, bytes)) return fail(QStringLiteral("truncated integer"));
            if (bytes == 16) { // only the unsigned 64-bit range is written this way
                if (bigEndian(pos, 8) != 0) return fail(QStringLiteral("integer beyond 64 bits"));
                *out = bigEndian(pos + 8, 8);
                return true;
            }
            const quint64 raw = bigEndian(pos, bytes);
            *out = qint64(raw); // 8 bytes are signed; smaller sizes are unsigned and fit
            return true;
        }
        case 0x2: {
            if (low != 2 && low != 3) return fail(QStringLiteral("invalid real size"));
            const int bytes = 1 << low;
            if (!inObjects(pos, bytes)) return fail(QStringLiteral("truncated real"));
            const quint64 raw = bigEndian(pos, bytes);
            if (bytes == 4) {
                float f;
                const quint32 r32 = quint32(raw);
                std::memcpy(&f, &r32, 4);
                *out = double(f);
            } else {
                double d;
                std::memcpy(&d, &raw, 8);
                *out = d;
            }
            return true;
        }
        case 0x3: {
            if (marker != 0x33 || !inObjects(pos, 8)) return fail(QStringLiteral("invalid date"));
            const quint64 raw = bigEndian(pos, 8);
            double seconds;
            std::memcpy(&seconds, &raw, 8);
            if (!std::isfinite(seconds) || std::fabs(seconds) > 1e14)
                return fail(QStringLiteral("invalid date"));
            // Seconds since 2001-01-01T00:00:00Z.
            const qint64 ms = qint64(std::llround(seconds * 1000.0)) + Q_INT64_C(978307200000);
            *out = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
            return true;
        }
        case 0x4:
        case 0x5:
        case 0x6: {
            quint64 n;
            if (!length(&pos, low, &n)) return false;
            const quint64 bytes = (marker >> 4) == 0x6 ? n * 2 : n;
            if (n > quint64(m_tableEnd) || !inObjects(pos, bytes))
                return fail(QStringLiteral("truncated data or text"));
            const char *begin = m_data.constData() + pos;
            size->bytes = bytes;
            if ((marker >> 4) == 0x4) {
                *out = QByteArray(begin, qsizetype(bytes));
            } else if ((marker >> 4) == 0x5) {
                *out = QString::fromLatin1(begin, qsizetype(bytes));
            } else {
                QString text(qsizetype(n), Qt::Uninitialized);
                for (quint64 i = 0; i < n; ++i)
                    text[qsizetype(i)] = QChar(char16_t(bigEndian(pos + qsizetype(i) * 2, 2)));
                *out = text;
            }
            return true;
        }
        case 0xA:
        case 0xC:
        case 0xD: {
            quint64 n;
            if (!length(&pos, low, &n)) return false;
            const bool dict = (marker >> 4) == 0xD;
            const quint64 refs = dict ? n * 2 : n;
            if (n > quint64(m_tableEnd) || !inObjects(pos, refs * m_refSize))
                return fail(QStringLiteral("truncated container"));
            if (m_onPath[ref]) return fail(QStringLiteral("object %1 contains itself").arg(ref));
            m_onPath[ref] = true;
            bool ok = dict ? readDict(pos, n, out, depth, size) : readArray(pos, n, out, depth, size);
            m_onPath[ref] = false;
            return ok;
        }
        default:
            return fail(QStringLiteral("unsupported object type 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
        }
    }

    bool readArray(qsizetype pos, quint64 n, Value *out, int depth, Expanded *size) {
        QVariantList list;
        list.reserve(qsizetype(n));
        for (quint64 i = 0; i < n; ++i) {
            Value item;
            Expanded itemSize;
            if (!readObject(bigEndian(pos + qsizetype(i) * m_refSize, m_refSize), &item, depth + 1, &itemSize) ||
                !grow(size, itemSize))
                return false;
            list.append(item);
        }
        *out = list;
        return true;
    }

    bool readDict(qsizetype pos, quint64 n, Value *out, int depth, Expanded *size) {
        QVariantMap map;
        for (quint64 i = 0; i < n; ++i) {
            Value key;
            Value item;
            Expanded keySize, itemSize;
            if (!readObject(bigEndian(pos + qsizetype(i) * m_refSize, m_refSize), &key, depth + 1, &keySize))
                return false;
            if (key.metaType().id() != QMetaType::QString)
                return fail(QStringLiteral("a dictionary key is not text"));
            // A key is text, not a value of its own: only its bytes count.
            keySize.values = 0;
            if (!grow(size, keySize) ||
                !readObject(bigEndian(pos + qsizetype(n + i) * m_refSize, m_refSize), &item, depth + 1,
                            &itemSize) ||
                !grow(size, itemSize))
                return false;
            map.insert(key.toString(), item);
        }
        *out = map;
        return true;
    }

    const QByteArray &m_data;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_count = 0;
    qsizetype m_table = 0;
    qsizetype m_tableEnd = 0;
    std::vector<bool> m_onPath;
    std::vector<std::optional<Value>> m_done;
    std::vector<Expanded> m_sizes;
};

} // namespace

bool isSupported(const Value &value, QString *error) {
    QString err;
    toXml(value, &err);
    if (error) *error = err;
    return err.isEmpty();
}

QByteArray toXml(const Value &value, QString *error) {
    QByteArray out;
    PlistWriter writer(&out);
    if (!writer.document(value)) {
        if (error) *error = writer.error;
        return {};
    }
    if (error) error->clear();
    return out;
}

namespace {

template <class Reader> bool readWith(Reader &reader, Value *out, QString *error) {
    Value value;
    if (!reader.document(&value)) {
        if (error) *error = reader.error;
        return false;
    }
    if (out) *out = value;
    if (error) error->clear();
    return true;
}

} // namespace

bool fromXml(const QByteArray &xml, Value *out, QString *error) {
    PlistReader reader(xml);
    return readWith(reader, out, error);
}

bool parse(const QByteArray &data, Value *out, QString *error) {
    if (!data.startsWith("bplist00")) return fromXml(data, out, error);
    BinaryPlistReader reader(data);
    return readWith(reader, out, error);
}

bool readFile(const QString &path, Value *out, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    QString why;
    if (!parse(file.readAll(), out, &why)) {
        if (error) *error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    }
    if (error) error->clear();
    return true;
}

bool writeFile(const QString &path, const Value &value, QString *error) {
    QString why;
    const QByteArray xml = toXml(value, &why);
    auto failed = [&](const QString &reason) {
        if (error) *error = QStringLiteral("cannot write %1: %2").arg(path, reason);
        return false;
    };
    if (!why.isEmpty()) return failed(why);
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return failed(QStringLiteral("cannot create the folder %1").arg(info.absolutePath()));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return failed(file.errorString());
    if (file.write(xml) != xml.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return failed(reason);
    }
    if (!file.commit()) return failed(file.errorString());
    if (error) error->clear();
    return true;
}

} // namespace qx::plist
