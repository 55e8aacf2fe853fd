#include "platform/plist.h"

#include "platform/decimal.h"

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
#include <limits>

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
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

QString dateText(const QDateTime &dt) {
    const QDateTime utc = dt.toUTC();
    return utc.time().msec() != 0 ? utc.toString(Qt::ISODateWithMs) : utc.toString(Qt::ISODate);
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
        switch (type) {
        case QMetaType::Bool:
            m_xml.writeEmptyElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            return true;
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::SChar:
        case QMetaType::Char:
            m_xml.writeTextElement(QStringLiteral("integer"), QString::number(value.toLongLong()));
            return true;
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::UChar:
            m_xml.writeTextElement(QStringLiteral("integer"), QString::number(value.toULongLong()));
            return true;
        case QMetaType::Double:
            m_xml.writeTextElement(QStringLiteral("real"), realText(value.toDouble()));
            return true;
        case QMetaType::Float: {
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
        case QMetaType::QString:
            return text("string", value.toString(), path);
        case QMetaType::QByteArray:
            m_xml.writeTextElement(QStringLiteral("data"),
                                   QString::fromLatin1(value.toByteArray().toBase64()));
            return true;
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            if (!dt.isValid()) return fail(path, QStringLiteral("invalid date"));
            m_xml.writeTextElement(QStringLiteral("date"), dateText(dt));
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
        if (isDecimalValue(value)) {
            const Decimal d = value.value<Decimal>();
            m_xml.writeTextElement(QStringLiteral("real"), d.isNaN() ? QStringLiteral("nan") : d.toString());
            return true;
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

bool fromXml(const QByteArray &xml, Value *out, QString *error) {
    PlistReader reader(xml);
    Value value;
    if (!reader.document(&value)) {
        if (error) *error = reader.error;
        return false;
    }
    if (out) *out = value;
    if (error) error->clear();
    return true;
}

bool readFile(const QString &path, Value *out, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    QString why;
    if (!fromXml(file.readAll(), out, &why)) {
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
