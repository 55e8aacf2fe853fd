#include "platform/json.h"

#include "platform/number.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QStringList>
#include <QVariantHash>

#include <charconv>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace qx {

namespace json_detail {

enum class Refusal { None, NumberOutOfRange, TooDeep };

// Builds the value tree from nlohmann's SAX events with an explicit stack (no recursion).
class TreeBuilder {
public:
    using json = nlohmann::json;

    bool null() { return put(nullValue()); }
    bool boolean(bool v) { return put(Value(v)); }
    bool number_integer(json::number_integer_t v) { return put(Value(static_cast<qint64>(v))); }
    bool number_unsigned(json::number_unsigned_t v) {
        if (v <= static_cast<json::number_unsigned_t>(std::numeric_limits<qint64>::max()))
            return put(Value(static_cast<qint64>(v)));
        return put(Value(static_cast<quint64>(v)));
    }
    bool number_float(json::number_float_t, const json::string_t &text) {
        // The text, not the double: prices keep their digits.
        const std::optional<Decimal> d = Decimal::parse(std::string_view(text));
        if (!d) {
            refusal = Refusal::NumberOutOfRange;
            return false;
        }
        return put(Value::fromValue(*d));
    }
    bool string(json::string_t &v) {
        return put(Value(QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()))));
    }
    bool binary(json::binary_t &) { return false; } // never produced by JSON text
    bool start_object(std::size_t) {
        if (!enter()) return false;
        m_stack.push_back(Frame{true, {}, {}, {}});
        return true;
    }
    bool key(json::string_t &k) {
        // Objects of one answer repeat their keys: share one QString per key text.
        if (k.size() <= kInternedKeyLength) {
            auto it = m_keys.find(k);
            if (it == m_keys.end()) {
                if (m_keys.size() >= kInternedKeys) m_keys.clear();
                it = m_keys.emplace(k, QString::fromUtf8(k.data(), static_cast<qsizetype>(k.size()))).first;
            }
            m_stack.back().key = it->second;
        } else {
            m_stack.back().key = QString::fromUtf8(k.data(), static_cast<qsizetype>(k.size()));
        }
        return true;
    }
    bool end_object() {
        Value v(std::move(m_stack.back().map));
        m_stack.pop_back();
        return put(std::move(v));
    }
    bool start_array(std::size_t) {
        if (!enter()) return false;
        m_stack.push_back(Frame{false, {}, {}, {}});
        return true;
    }
    bool end_array() {
        Value v(std::move(m_stack.back().list));
        m_stack.pop_back();
        return put(std::move(v));
    }
    bool parse_error(std::size_t position, const std::string &, const nlohmann::detail::exception &ex) {
        // 406: valid JSON whose number does not even fit a double; refused like any other too big.
        if (ex.id == 406) refusal = Refusal::NumberOutOfRange;
        errorPosition = position;
        errorText = ex.what();
        return false;
    }

    Value root;
    Refusal refusal = Refusal::None;
    std::size_t errorPosition = 0;
    std::string errorText;

private:
    struct Frame {
        bool isObject;
        QVariantMap map;
        QVariantList list;
        QString key;
    };

    bool enter() {
        if (static_cast<int>(m_stack.size()) >= kJsonMaxDepth) {
            refusal = Refusal::TooDeep;
            return false;
        }
        return true;
    }

    bool put(Value v) {
        if (m_stack.empty()) {
            root = std::move(v);
            return true;
        }
        Frame &top = m_stack.back();
        if (top.isObject)
            top.map.insert(top.key, std::move(v));
        else
            top.list.append(std::move(v));
        return true;
    }

    static constexpr std::size_t kInternedKeyLength = 64;
    static constexpr std::size_t kInternedKeys = 4096;

    std::vector<Frame> m_stack;
    std::unordered_map<std::string, QString> m_keys;
};

// Finds where the builder refused valid JSON: the first number that does not fit a Decimal, or
// the first bracket beyond the depth limit. Only runs after a refusal.
inline qsizetype locateRefusal(QByteArrayView in, Refusal refusal) {
    int depth = 0;
    const qsizetype n = in.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = in[i];
        if (c == '"') {
            for (++i; i < n && in[i] != '"'; ++i) {
                if (in[i] == '\\') ++i;
            }
        } else if (c == '[' || c == '{') {
            if (++depth > kJsonMaxDepth && refusal == Refusal::TooDeep) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            qsizetype j = i;
            bool integral = true;
            while (j < n && (in[j] == '-' || in[j] == '+' || in[j] == '.' || in[j] == 'e' || in[j] == 'E' ||
                             (in[j] >= '0' && in[j] <= '9'))) {
                if (in[j] == '.' || in[j] == 'e' || in[j] == 'E') integral = false;
                ++j;
            }
            if (refusal == Refusal::NumberOutOfRange) {
                const std::string_view token(in.data() + i, static_cast<std::size_t>(j - i));
                bool fits = Decimal::parse(token).has_value();
                if (!fits && integral) {
                    std::int64_t s;
                    std::uint64_t u;
                    const char *end = token.data() + token.size();
                    fits = std::from_chars(token.data(), end, s).ptr == end ||
                           std::from_chars(token.data(), end, u).ptr == end;
                }
                if (!fits) return i;
            }
            i = j - 1;
        }
    }
    return 0;
}

// nlohmann's "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..."
// without the bracketed identifier.
inline QString describeParseError(const std::string &what) {
    std::string_view text(what);
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find("] ");
        if (close != std::string_view::npos) text.remove_prefix(close + 2);
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Writing.

class Writer {
public:
    explicit Writer(bool pretty)
        : m_pretty(pretty) {}

    void write(const Value &v, int depth) {
        switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            m_out += "null";
            return;
        case QMetaType::QVariantMap: {
            const QVariantMap map = v.toMap();
            beginContainer('{');
            bool first = true;
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                member(it.key(), it.value(), depth, first);
            endContainer('}', map.isEmpty(), depth);
            return;
        }
        case QMetaType::QVariantHash: {
            const QVariantHash hash = v.toHash();
            QStringList keys = hash.keys();
            keys.sort();
            beginContainer('{');
            bool first = true;
            for (const QString &key : keys)
                member(key, hash.value(key), depth, first);
            endContainer('}', keys.isEmpty(), depth);
            return;
        }
        case QMetaType::QVariantList:
        case QMetaType::QStringList: {
            const QVariantList list = v.toList();
            beginContainer('[');
            bool first = true;
            for (const Value &item : list) {
                separator(first, depth + 1);
                write(item, depth + 1);
            }
            endContainer(']', list.isEmpty(), depth);
            return;
        }
        case QMetaType::QString:
            string(v.toString());
            return;
        case QMetaType::Bool:
            m_out += v.toBool() ? "true" : "false";
            return;
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::SChar:
        case QMetaType::Char:
            integer(v.toLongLong());
            return;
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::UChar:
            integer(v.toULongLong());
            return;
        case QMetaType::Double:
            floating(v.toDouble());
            return;
        case QMetaType::Float:
            floating(v.toFloat());
            return;
        case QMetaType::QDateTime:
            string(v.toDateTime().toString(Qt::ISODateWithMs));
            return;
        case QMetaType::QByteArray:
            string(QString::fromLatin1(v.toByteArray().toBase64()));
            return;
        default:
            break;
        }
        if (v.metaType() == QMetaType::fromType<Decimal>()) {
            decimal(v.value<Decimal>());
        } else if (v.metaType() == QMetaType::fromType<Number>()) {
            number(v.value<Number>());
        } else if (v.canConvert<QString>()) {
            string(v.toString());
        } else {
            m_out += "null";
        }
    }

    QByteArray take() {
        if (m_pretty) m_out += '\n';
        return std::move(m_out);
    }

private:
    void beginContainer(char open) { m_out += open; }
    void endContainer(char close, bool empty, int depth) {
        if (m_pretty && !empty) newline(depth);
        m_out += close;
    }
    void separator(bool &first, int depth) {
        if (!first) m_out += ',';
        first = false;
        if (m_pretty) newline(depth);
    }
    void member(const QString &key, const Value &value, int depth, bool &first) {
        separator(first, depth + 1);
        string(key);
        m_out += m_pretty ? ": " : ":";
        write(value, depth + 1);
    }
    void newline(int depth) {
        m_out += '\n';
        m_out.append(depth * 4, ' ');
    }

    template <typename T> void integer(T v) {
        char buf[24];
        const auto res = std::to_chars(buf, buf + sizeof buf, v);
        m_out.append(buf, res.ptr - buf);
    }
    template <typename T> void floating(T v) {
        if (!std::isfinite(v)) {
            m_out += "null";
            return;
        }
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, v);
        m_out.append(buf, res.ptr - buf);
    }
    void decimal(const Decimal &d) {
        if (d.isNaN()) {
            m_out += "null";
            return;
        }
        char buf[Decimal::kMaxTextLength];
        const char *end = d.toChars(buf);
        m_out.append(buf, end - buf);
    }
    void number(const Number &n) {
        switch (n.kind()) {
        case Number::Kind::Int64:
            integer(n.toInt64());
            break;
        case Number::Kind::UInt64:
            integer(n.toUInt64());
            break;
        case Number::Kind::Double:
            floating(n.toDouble());
            break;
        case Number::Kind::Bool:
            m_out += n.toBool() ? "true" : "false";
            break;
        case Number::Kind::Decimal:
            decimal(n.toDecimal());
            break;
        }
    }
    void string(const QString &s) {
        static constexpr char kHex[] = "0123456789abcdef";
        const QByteArray utf8 = s.toUtf8();
        m_out += '"';
        const char *p = utf8.constData();
        const char *end = p + utf8.size();
        const char *run = p;
        for (; p < end; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c >= 0x20 && c != '"' && c != '\\') continue;
            m_out.append(run, p - run);
            run = p + 1;
            switch (c) {
            case '"':
                m_out += "\\\"";
                break;
            case '\\':
                m_out += "\\\\";
                break;
            case '\n':
                m_out += "\\n";
                break;
            case '\r':
                m_out += "\\r";
                break;
            case '\t':
                m_out += "\\t";
                break;
            case '\b':
                m_out += "\\b";
                break;
            case '\f':
                m_out += "\\f";
                break;
            default: {
                const char esc[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
                m_out.append(esc, sizeof esc);
            }
            }
        }
        m_out.append(run, p - run);
        m_out += '"';
    }

    bool m_pretty;
    QByteArray m_out;
};

} // namespace json_detail

std::optional<Value> parseJson(QByteArrayView utf8, JsonError *error) {
    using json_detail::Refusal;
    // The reader would take a NUL byte for the end of the input and accept whatever came before.
    if (const qsizetype nul = utf8.indexOf('\0'); nul >= 0) {
        if (error) {
            error->offset = nul;
            error->message = QStringLiteral("invalid JSON at byte %1: NUL byte in the text").arg(nul);
        }
        return std::nullopt;
    }
    json_detail::TreeBuilder builder;
    const char *begin = utf8.data() ? utf8.data() : "";
    const bool ok = nlohmann::json::sax_parse(begin, begin + utf8.size(), &builder);
    if (ok) return std::move(builder.root);
    if (error) {
        QString reason;
        if (builder.refusal == Refusal::NumberOutOfRange) {
            error->offset = json_detail::locateRefusal(utf8, builder.refusal);
            reason = QStringLiteral("number out of the decimal range");
        } else if (builder.refusal == Refusal::TooDeep) {
            error->offset = json_detail::locateRefusal(utf8, builder.refusal);
            reason = QStringLiteral("nesting deeper than %1 levels").arg(kJsonMaxDepth);
        } else {
            // nlohmann counts the characters read, the offending one included.
            error->offset = builder.errorPosition > 0 ? static_cast<qsizetype>(builder.errorPosition) - 1 : 0;
            reason = json_detail::describeParseError(builder.errorText);
        }
        error->message = QStringLiteral("invalid JSON at byte %1: %2").arg(error->offset).arg(reason);
    }
    return std::nullopt;
}

QByteArray toJson(const Value &value, JsonFormat format) {
    json_detail::Writer writer(format == JsonFormat::Pretty);
    writer.write(value, 0);
    return writer.take();
}

} // namespace qx
