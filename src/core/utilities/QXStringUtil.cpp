#include "core/utilities/QXStringUtil.h"

#include <QChar>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QStringDecoder>

namespace QXStringUtilDetail {

QRegularExpression compile(const QString &pattern, bool caseInsensitive) {
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (caseInsensitive) options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(QXStringUtil::engineFormOfPattern(pattern), options);
}

// One match as the whole text followed by the groups that took part.
QStringList partsOfMatch(const QRegularExpressionMatch &match) {
    QStringList parts;
    for (int i = 0; i <= match.lastCapturedIndex(); ++i) {
        if (match.capturedStart(i) < 0) continue;
        parts.append(match.captured(i));
    }
    return parts;
}

// The validators' compiled patterns, one set per thread (compiling is the expensive part).
bool matchesWhole(const QString &text, const QString &pattern) {
    if (text.isNull()) return false;
    thread_local QHash<const QString *, QRegularExpression> cache;
    auto it = cache.find(&pattern);
    if (it == cache.end()) {
        QRegularExpression rx(QRegularExpression::anchoredPattern(QXStringUtil::engineFormOfPattern(pattern)),
                              QRegularExpression::UseUnicodePropertiesOption);
        it = cache.insert(&pattern, rx);
    }
    return it->isValid() && it->match(text).hasMatch();
}

// Expands an ICU replacement template: $n (as many digits as name an existing group),
// a backslash escapes the next character, anything else is literal.
QString expandTemplate(const QString &replacement, const QRegularExpressionMatch &match) {
    const int groups = match.lastCapturedIndex();
    const int maxGroup = match.regularExpression().captureCount();
    QString out;
    out.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        if (c == u'\\' && i + 1 < replacement.size()) {
            out.append(replacement.at(++i));
            continue;
        }
        if (c == u'$' && i + 1 < replacement.size() && replacement.at(i + 1).isDigit()) {
            int group = replacement.at(i + 1).digitValue();
            qsizetype j = i + 2;
            while (j < replacement.size() && replacement.at(j).isDigit()) {
                const int next = group * 10 + replacement.at(j).digitValue();
                if (next > maxGroup) break;
                group = next;
                ++j;
            }
            if (group <= groups) out.append(match.captured(group));
            i = j - 1;
            continue;
        }
        out.append(c);
    }
    return out;
}

bool isClassEscapeLetter(QChar c) {
    switch (c.unicode()) {
    case u'w':
    case u'W':
    case u'd':
    case u'D':
    case u's':
    case u'S':
    case u'h':
    case u'H':
    case u'v':
    case u'V':
        return true;
    default:
        return false;
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

QByteArray upToFirstZero(const QByteArray &bytes) {
    const qsizetype zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

} // namespace QXStringUtilDetail

bool QXIsNonEmptyString(const QString &text) {
    return !text.isNull() && !QXStringUtil::trimmedWhitespace(text).isEmpty();
}

bool QXIsNonEmptyString(const QVariant &object) {
    return object.metaType().id() == QMetaType::QString && QXIsNonEmptyString(object.toString());
}

QString QXTrimmedStringOrNil(const QString &text) {
    if (!QXIsNonEmptyString(text)) return {};
    const QStringView trimmed = QXStringUtil::trimmedWhitespaceAndNewlines(text);
    return trimmed.isEmpty() ? QString() : trimmed.toString();
}

QString QXTrimmedStringOrNil(const QVariant &object) {
    if (!QXIsNonEmptyString(object)) return {};
    return QXTrimmedStringOrNil(object.toString());
}

bool QXStringUtil::isWhitespace(char16_t c) {
    return c == u'\t' || QChar::category(c) == QChar::Separator_Space;
}

bool QXStringUtil::isWhitespaceOrNewline(char16_t c) {
    if (isWhitespace(c)) return true;
    if (c >= 0x0A && c <= 0x0D) return true;
    if (c == 0x85) return true;
    const QChar::Category cat = QChar::category(c);
    return cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph;
}

namespace QXStringUtilDetail {
template <typename Pred> QStringView trimBy(QStringView text, Pred pred) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && pred(text[begin].unicode()))
        ++begin;
    while (end > begin && pred(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin);
}

inline char16_t foldCaseAndWidth(char16_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E)
        c = static_cast<char16_t>(c - 0xFEE0);
    else if (c == 0x3000)
        c = u' ';
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    return static_cast<char16_t>(QChar::toCaseFolded(static_cast<char32_t>(c)));
}
} // namespace QXStringUtilDetail

QStringView QXStringUtil::trimmedWhitespace(QStringView text) {
    return QXStringUtilDetail::trimBy(text, isWhitespace);
}

QStringView QXStringUtil::trimmedWhitespaceAndNewlines(QStringView text) {
    return QXStringUtilDetail::trimBy(text, isWhitespaceOrNewline);
}

bool QXStringUtil::equalsIgnoringCaseAndWidth(QStringView a, QStringView b) {
    if (a.isNull() || b.isNull() || a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y && QXStringUtilDetail::foldCaseAndWidth(x) != QXStringUtilDetail::foldCaseAndWidth(y))
            return false;
    }
    return true;
}

QString QXStringUtil::matchResultWithPattern(const QString &text, const QString &pattern) {
    if (text.isNull() || pattern.isNull()) return {};
    const QRegularExpression rx = QXStringUtilDetail::compile(pattern, false);
    if (!rx.isValid()) return {};
    const QRegularExpressionMatch m = rx.match(text);
    return m.hasMatch() ? m.captured(0) : QString();
}

QStringList QXStringUtil::matchResultsWithPattern(const QString &text, const QString &pattern) {
    QStringList results;
    if (text.isNull() || pattern.isNull()) return results;
    const QRegularExpression rx = QXStringUtilDetail::compile(pattern, true);
    if (!rx.isValid()) return results;
    auto it = rx.globalMatch(text);
    while (it.hasNext())
        results.append(it.next().captured(0));
    return results;
}

QList<QStringList> QXStringUtil::matchSubResultsWithPattern(const QString &text, const QString &pattern) {
    QList<QStringList> results;
    matchWithPattern(text, pattern, [&results](const QStringList &parts) { results.append(parts); });
    return results;
}

void QXStringUtil::matchWithPattern(const QString &text, const QString &pattern,
                                    const std::function<void(const QStringList &)> &matchResult) {
    if (text.isNull() || pattern.isNull() || !matchResult) return;
    const QRegularExpression rx = QXStringUtilDetail::compile(pattern, true);
    if (!rx.isValid()) return;
    auto it = rx.globalMatch(text);
    while (it.hasNext())
        matchResult(QXStringUtilDetail::partsOfMatch(it.next()));
}

QString QXStringUtil::subStringFrom(const QString &text, const QString &from, const QString &to) {
    if (text.isNull()) return {};
    if (from.isEmpty() || to.isEmpty()) return text;
    const qsizetype first = text.indexOf(from);
    const qsizetype second = text.indexOf(to);
    if (first < 0 || second < 0) return text;
    const qsizetype start = first + from.size();
    if (second < start) return text;
    return text.mid(start, second - start);
}

bool QXStringUtil::isLegalObjectWithPattern(const QString &text, const QString &pattern) {
    if (text.isNull() || pattern.isNull()) return false;
    const QRegularExpression rx(QRegularExpression::anchoredPattern(engineFormOfPattern(pattern)),
                                QRegularExpression::UseUnicodePropertiesOption);
    return rx.isValid() && rx.match(text).hasMatch();
}

QString QXStringUtil::stringByReplacingWithPatternWithString(const QString &text, const QString &pattern,
                                                             const QString &replacement) {
    if (text.isNull() || pattern.isNull() || replacement.isNull()) return text;
    const QRegularExpression rx = QXStringUtilDetail::compile(pattern, true);
    if (!rx.isValid()) return text;
    QString out;
    qsizetype last = 0;
    auto it = rx.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out.append(QStringView(text).sliced(last, m.capturedStart(0) - last));
        out.append(QXStringUtilDetail::expandTemplate(replacement, m));
        last = m.capturedEnd(0);
    }
    out.append(QStringView(text).sliced(last));
    return out;
}

QString QXStringUtil::stringByReplacingWithPatternReplaceBlock(const QString &text, const QString &pattern,
                                                               const ReplaceBlock &replaceBlock) {
    if (text.isNull() || pattern.isNull() || !replaceBlock) return text;
    const QRegularExpression rx = QXStringUtilDetail::compile(pattern, true);
    if (!rx.isValid()) return text;
    QString copy = text;
    QList<QRegularExpressionMatch> matches;
    auto it = rx.globalMatch(copy);
    while (it.hasNext())
        matches.append(it.next());
    if (matches.isEmpty()) return text;
    // From the last match backwards, so the earlier matches' ranges stay valid.
    for (qsizetype i = matches.size() - 1; i >= 0; --i) {
        const QRegularExpressionMatch &m = matches.at(i);
        bool stop = false;
        const std::optional<QString> replacement = replaceBlock(copy, m, &stop);
        const qsizetype start = m.capturedStart(0);
        const qsizetype length = m.capturedLength(0);
        // The block may have changed the copy; only replace a range that still exists.
        if (replacement && start + length <= copy.size()) copy.replace(start, length, *replacement);
        if (stop) break;
    }
    return copy;
}

int QXStringUtil::compare(const QString &text, const QString &other, const QString &pattern) {
    if (text.isNull()) return 0;
    if (other.isNull()) return 1;
    auto sign = [](int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); };
    if (pattern.isNull()) return sign(QString::compare(text, other, Qt::CaseSensitive));
    const QString a = matchResultWithPattern(text, pattern);
    const QString b = matchResultWithPattern(other, pattern);
    if (!a.isEmpty() && !b.isEmpty()) return sign(QString::compare(a, b, Qt::CaseSensitive));
    return sign(QString::compare(text, other, Qt::CaseSensitive));
}

QString QXStringUtil::engineFormOfPattern(const QString &pattern) {
    QString out;
    out.reserve(pattern.size() + 8);
    bool inClass = false;
    bool afterClassEscape = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'\\' && i + 1 < pattern.size()) {
            const QChar n = pattern.at(i + 1);
            if ((n == u'u' && i + 5 < pattern.size()) || (n == u'U' && i + 9 < pattern.size())) {
                const qsizetype digits = n == u'u' ? 4 : 8;
                const QString hex = pattern.mid(i + 2, digits);
                bool ok = false;
                hex.toUInt(&ok, 16);
                if (ok) {
                    out += QStringLiteral("\\x{") + hex + u'}';
                    i += 1 + digits;
                    afterClassEscape = false;
                    continue;
                }
            }
            out.append(c);
            out.append(n);
            ++i;
            // \p{..} and \P{..} are class escapes too.
            if (inClass && (n == u'p' || n == u'P') && i + 1 < pattern.size() && pattern.at(i + 1) == u'{') {
                const qsizetype close = pattern.indexOf(u'}', i + 1);
                if (close > 0) {
                    out.append(QStringView(pattern).sliced(i + 1, close - i));
                    i = close;
                }
                afterClassEscape = true;
            } else {
                afterClassEscape = inClass && QXStringUtilDetail::isClassEscapeLetter(n);
            }
            continue;
        }
        if (inClass) {
            if (c == u'-' && afterClassEscape && i + 1 < pattern.size() && pattern.at(i + 1) != u']') {
                out += QStringLiteral("\\-");
                afterClassEscape = false;
                continue;
            }
            if (c == u']') inClass = false;
        } else if (c == u'[') {
            inClass = true;
            out.append(c);
            // A leading ^ or ] belongs to the class.
            if (i + 1 < pattern.size() && pattern.at(i + 1) == u'^') out.append(pattern.at(++i));
            if (i + 1 < pattern.size() && pattern.at(i + 1) == u']') out.append(pattern.at(++i));
            afterClassEscape = false;
            continue;
        }
        afterClassEscape = false;
        out.append(c);
    }
    return out;
}

// The validators' patterns, as the product has always used them.
const QString &QXStringUtil::urlPattern() {
    // The character between "\w-" and "." in the last class is the no-break space U+00A0.
    static const QString p = QStringLiteral("(https://|http://)?([\\w-]+\\.)+[\\w-]+(/[\\w-\u00A0./?%&=]*)?");
    return p;
}

const QString &QXStringUtil::phonePattern() {
    static const QString p = QStringLiteral("^1[0-9]{10}$");
    return p;
}

const QString &QXStringUtil::emailPattern() {
    static const QString p =
        QStringLiteral("^[\\w!#$%&'*+/=?^_`{|}~-]+(?:\\.[\\w!#$%&'*+/"
                       "=?^_`{|}~-]+)*@(?:[\\w](?:[\\w-]*[\\w])?\\.)+[\\w](?:[\\w-]*[\\w])?$");
    return p;
}

const QString &QXStringUtil::passwordPattern() {
    static const QString p = QStringLiteral(
        "(((?=.*[0-9]+.*)(?=.*[a-zA-Z]+.*))|((?=.*[\\x21-\\x2F\\x3A-\\x40\\x5B-\\x60\\x7B-\\x7E]+.*)(?=.*[a-"
        "zA-Z]+.*))|"
        "((?=.*[0-9]+.*)(?=.*[\\x21-\\x2F\\x3A-\\x40\\x5B-\\x60\\x7B-\\x7E]+.*)))[\\x21-\\x7E]{8,24}");
    return p;
}

const QString &QXStringUtil::commonEnglishPattern() {
    static const QString p = QStringLiteral("^[\\x21-\\x7E]*$");
    return p;
}

const QString &QXStringUtil::futuresPricePattern() {
    static const QString p = QStringLiteral("^[+-]?([0-9]{1,3}(,[0-9]{3})+|[0-9]*)[\\.']?[0-9]*%?$");
    return p;
}

const QString &QXStringUtil::pureNumberPattern() {
    static const QString p = QStringLiteral("^\\d+$");
    return p;
}

const QString &QXStringUtil::idCardPattern() {
    static const QString p = QStringLiteral("^(\\d{14}|\\d{17})(\\d|[xX])$");
    return p;
}

bool QXStringUtil::isLegalURLString(const QString &text) {
    return QXStringUtilDetail::matchesWhole(text, urlPattern());
}

bool QXStringUtil::isLegalPhoneNumber(const QString &text) {
    return QXStringUtilDetail::matchesWhole(text, phonePattern());
}

bool QXStringUtil::isLegalEmailAddress(const QString &text) {
    return QXStringUtilDetail::matchesWhole(text, emailPattern());
}

bool QXStringUtil::isLegalPassword(const QString &text) {
    return QXStringUtilDetail::matchesWhole(text, passwordPattern());
}

bool QXStringUtil::isLegalCommonEnglishCharacters(const QString &text) {
    return QXStringUtilDetail::matchesWhole(text, commonEnglishPattern());
}

bool QXStringUtil::isLegalFuturesPrice(const QString &text) {
    return QXStringUtilDetail::matchesWhole(text, futuresPricePattern());
}

bool QXStringUtil::isPureNumberString(const QString &text) {
    return QXStringUtilDetail::matchesWhole(text, pureNumberPattern());
}

bool QXStringUtil::isLegalIdCardNumber(const QString &text) {
    return QXStringUtilDetail::matchesWhole(text, idCardPattern());
}

QString QXStringUtil::urlEncode(const QString &text) {
    if (text.isNull()) return {};
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' ||
            b == '.' || b == '_' || b == '~') {
            out.append(QChar(b));
        } else if (b == ' ') {
            out.append(u'+');
        } else {
            out.append(u'%');
            out.append(QChar(hex[b >> 4]));
            out.append(QChar(hex[b & 0x0F]));
        }
    }
    return out;
}

QString QXStringUtil::urlDecode(const QString &text) {
    if (text.isNull()) return {};
    const QByteArray in = text.toUtf8();
    QByteArray bytes;
    bytes.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in.at(i) != '%') {
            bytes.append(in.at(i));
            continue;
        }
        if (i + 2 >= in.size()) return {};
        const int hi = QXStringUtilDetail::hexValue(in.at(i + 1));
        const int lo = QXStringUtilDetail::hexValue(in.at(i + 2));
        if (hi < 0 || lo < 0) return {};
        bytes.append(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString out = decoder.decode(bytes);
    if (decoder.hasError()) return {};
    if (out.isNull()) out = QStringLiteral("");
    return out;
}

QString QXStringUtil::MD5Hash(const QString &text) {
    if (text.isNull()) return {};
    const QByteArray digest =
        QCryptographicHash::hash(QXStringUtilDetail::upToFirstZero(text.toUtf8()), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex()).toUpper();
}

QByteArray QXStringUtil::HMACEncryptWithSecret(const QString &text, const QString &secret) {
    if (text.isNull() || secret.isNull()) return {};
    for (const QChar c : secret)
        if (c.unicode() > 0x7F) return {};
    const QByteArray key = QXStringUtilDetail::upToFirstZero(secret.toLatin1());
    return QMessageAuthenticationCode::hash(QXStringUtilDetail::upToFirstZero(text.toUtf8()), key,
                                            QCryptographicHash::Sha256);
}

bool QXStringUtil::isEqualToStringIgnoringCase(const QString &text, const QString &other) {
    if (!QXIsNonEmptyString(other)) return false;
    return equalsIgnoringCaseAndWidth(text, other);
}

bool QXStringUtil::hasAnyPrefixs(const QString &text, const QStringList &prefixes) {
    if (text.isNull()) return false;
    for (const QString &p : prefixes)
        if (!p.isEmpty() && text.startsWith(p)) return true;
    return false;
}

bool QXStringUtil::containAnyStrings(const QString &text, const QStringList &strings) {
    if (text.isNull()) return false;
    for (const QString &s : strings)
        if (!s.isEmpty() && text.contains(s)) return true;
    return false;
}

QString QXStringUtil::stringByTrimmingBothEndWhiteSpace(const QString &text) {
    if (!QXIsNonEmptyString(text)) return QStringLiteral("");
    return trimmedWhitespaceAndNewlines(text).toString();
}

QString QXStringUtil::stringByTrimmingBothEndWhiteSpace(const QVariant &object) {
    if (!QXIsNonEmptyString(object)) return QStringLiteral("");
    return stringByTrimmingBothEndWhiteSpace(object.toString());
}

QString QXStringUtil::desensitizationMobilePhone(const QString &text) {
    if (text.size() <= 6) return text;
    QString out = text;
    out.replace(3, 4, QStringLiteral("****"));
    return out;
}

QString QXStringUtil::desensitizationEmail(const QString &text) {
    if (text.isNull()) return text;
    const QStringList parts = text.split(u'@');
    if (parts.size() != 2) return text;
    const QString &local = parts.at(0);
    if (local.size() <= 2) return text;
    return local.front() + QStringLiteral("****") + local.back() + u'@' + parts.at(1);
}

qsizetype QXStringUtil::characterLength(QStringView text) {
    qsizetype length = 0;
    for (const QChar c : text)
        length += c.unicode() >= 128 ? 2 : 1;
    return length;
}
