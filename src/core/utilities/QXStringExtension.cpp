#include "core/utilities/QXStringExtension.h"

#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXStringUtil.h"
#include "platform/json.h"
#include "platform/log.h"

#include <QRegularExpression>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace QXStringExtensionDetail {

// UTF-16 positions of the character boundaries (extended grapheme clusters, by ICU: flags and
// emoji sequences are one character), 0 and the length included.
QList<qsizetype> characterBoundaries(const QString &text) {
    QList<qsizetype> bounds{0};
    if (text.isEmpty()) return bounds;
    // A break iterator is not to be shared between threads: one per thread.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_FAILURE(status) ? nullptr : std::move(it);
    }();
    if (!iterator) {
        for (qsizetype i = 1; i <= text.size(); ++i)
            bounds.append(i);
        return bounds;
    }
    const icu::UnicodeString buffer(false, reinterpret_cast<const UChar *>(text.utf16()),
                                    static_cast<int32_t>(text.size()));
    iterator->setText(buffer);
    for (int32_t p = iterator->next(); p != icu::BreakIterator::DONE; p = iterator->next())
        bounds.append(p);
    if (bounds.back() != text.size()) bounds.append(text.size());
    return bounds;
}

QString slice(const QString &text, qsizetype from, qsizetype to) {
    if (from == to) return QStringLiteral("");
    return text.mid(from, to - from);
}

QRegularExpression caseInsensitive(const QString &pattern) {
    return QRegularExpression(QXStringUtil::engineFormOfPattern(pattern),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::UseUnicodePropertiesOption);
}

bool isJsonContainer(const qx::Value &value) {
    const int id = value.metaType().id();
    return id == QMetaType::QVariantMap || id == QMetaType::QVariantList;
}

} // namespace QXStringExtensionDetail

qsizetype QXStringExtension::qx_characterCount(const QString &text) {
    return QXStringExtensionDetail::characterBoundaries(text).size() - 1;
}

QStringList QXStringExtension::qx_characters(const QString &text) {
    const auto bounds = QXStringExtensionDetail::characterBoundaries(text);
    QStringList characters;
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i)
        characters.append(text.mid(bounds[i], bounds[i + 1] - bounds[i]));
    return characters;
}

QString QXStringExtension::qx_substring(const QString &text, qsizetype start, qsizetype end) {
    const auto bounds = QXStringExtensionDetail::characterBoundaries(text);
    const qsizetype count = bounds.size() - 1;
    if (start < 0 || end < start || start > count || end > count) return QString();
    return QXStringExtensionDetail::slice(text, bounds[start], bounds[end]);
}

QString QXStringExtension::qx_substring(const QString &text, qsizetype start) {
    const auto bounds = QXStringExtensionDetail::characterBoundaries(text);
    const qsizetype count = bounds.size() - 1;
    if (start < 0 || start >= count) return QString();
    return QXStringExtensionDetail::slice(text, bounds[start], bounds[count]);
}

QString QXStringExtension::qx_substring(const QString &text, const QXIndexRange &range) {
    if (range.location == QXIndexSet::NotFound || range.location < 0 || range.length < 0) return QString();
    const auto bounds = QXStringExtensionDetail::characterBoundaries(text);
    const qsizetype count = bounds.size() - 1;
    if (range.location > count || range.length > count - range.location) return QString();
    return QXStringExtensionDetail::slice(text, bounds[range.location],
                                          bounds[range.location + range.length]);
}

QString QXStringExtension::qx_character(const QString &text, qsizetype n) {
    const auto bounds = QXStringExtensionDetail::characterBoundaries(text);
    if (n < 0 || n >= bounds.size() - 1) return QString();
    return QXStringExtensionDetail::slice(text, 0, bounds[n + 1]);
}

QString QXStringExtension::qx_characterValue(const QString &text, qsizetype n) {
    const auto bounds = QXStringExtensionDetail::characterBoundaries(text);
    if (n < 0 || n >= bounds.size() - 1) return QString();
    return QXStringExtensionDetail::slice(text, bounds[n], bounds[n + 1]);
}

QString QXStringExtension::qx_range(const QString &text, const QString &pattern) {
    return QXStringUtil::matchResultWithPattern(text, pattern);
}

qsizetype QXStringExtension::qx_offset(const QString &text, const QString &of, bool backwards) {
    if (of.isEmpty() || text.isEmpty()) return -1;
    const qsizetype unit = backwards ? text.lastIndexOf(of) : text.indexOf(of);
    if (unit < 0) return -1;
    const auto bounds = QXStringExtensionDetail::characterBoundaries(text);
    // The character that holds the unit where the match begins.
    const auto it = std::upper_bound(bounds.cbegin(), bounds.cend(), unit);
    return (it - bounds.cbegin()) - 1;
}

QXIndexRange QXStringExtension::qx_fullRange(const QString &text) {
    return QXIndexRange{0, text.size()};
}

std::optional<QXIndexRange> QXStringExtension::qx_stringRange(const QString &text,
                                                              const QXIndexRange &range) {
    if (range.location < 0 || range.length < 0 || range.location > text.size() ||
        range.length > text.size() - range.location)
        return std::nullopt;
    const auto bounds = QXStringExtensionDetail::characterBoundaries(text);
    if (!bounds.contains(range.location) || !bounds.contains(range.location + range.length))
        return std::nullopt;
    return range;
}

QList<QRegularExpressionMatch> QXStringExtension::qx_matches(const QString &text, const QString &pattern) {
    QList<QRegularExpressionMatch> matches;
    const QRegularExpression re = QXStringExtensionDetail::caseInsensitive(pattern);
    if (text.isNull() || pattern.isEmpty() || !re.isValid()) return matches;
    auto it = re.globalMatch(text);
    while (it.hasNext())
        matches.append(it.next());
    return matches;
}

QList<QStringList> QXStringExtension::qx_matchGroups(const QString &text, const QString &pattern) {
    return qx_matches(text, pattern, [](const QRegularExpressionMatch &m) {
        QStringList groups;
        for (int i = 0; i <= m.lastCapturedIndex(); ++i)
            groups.append(m.hasCaptured(i) ? m.captured(i) : QStringLiteral(""));
        // Groups after the last one that took part.
        for (int i = m.lastCapturedIndex() + 1; i <= m.regularExpression().captureCount(); ++i)
            groups.append(QStringLiteral(""));
        return groups;
    });
}

bool QXStringExtension::qx_isMatch(const QString &text, const QString &regex) {
    return QXStringUtil::isLegalObjectWithPattern(text, regex);
}

bool QXStringExtension::qx_isLegal(const QString &text, QXStringLegalType type) {
    switch (type) {
    case QXStringLegalType::url:
        return qx_isMatch(text, QXStringUtil::urlPattern());
    case QXStringLegalType::phoneNumber:
        return qx_isMatch(text, QXStringUtil::phonePattern());
    case QXStringLegalType::pureIntNumber:
        return qx_isMatch(text, QXStringUtil::pureNumberPattern());
    }
    return false;
}

QString QXStringExtension::qx_escapedRegexPattern(const QString &text) {
    static const QString metacharacters = QStringLiteral(".\\^$*+?[]{}()|");
    QString escaped;
    escaped.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (metacharacters.contains(c)) escaped.append(u'\\');
        escaped.append(c);
    }
    return text.isNull() ? text : escaped;
}

QString QXStringExtension::qx_replacingOccurrences(const QString &text, const QString &of,
                                                   const QString &with, Qt::CaseSensitivity cs) {
    if (of.isEmpty()) return text;
    QString out = text;
    return out.replace(of, with, cs);
}

QString QXStringExtension::qx_replacingPrefix(const QString &text, const QString &target,
                                              const QString &with) {
    if (target.isEmpty() || !text.startsWith(target)) return text;
    return with + text.mid(target.size());
}

QString QXStringExtension::qx_trimmed(const QString &text) {
    if (text.isNull()) return text;
    return QXStringUtil::trimmedWhitespaceAndNewlines(text).toString();
}

QString QXStringExtension::qx_removingMinusSign(const QString &text) {
    return text.startsWith(u'-') ? text.mid(1) : text;
}

QString QXStringExtension::qx_nonBreakingHyphens(const QString &text) {
    QString out = text;
    return out.replace(u'-', QChar(0x2011));
}

QString QXStringExtension::qx_cappedDigits(const QString &text, qsizetype n) {
    if (n < 1) return text;
    const bool negative = text.startsWith(u'-');
    const QString digits = negative ? text.mid(1) : text;
    if (digits.size() <= n) return text;
    const QString sign = negative ? QStringLiteral("-") : QString();
    qsizetype separator = digits.indexOf(u'.');
    if (separator < 0) separator = digits.indexOf(u'\'');
    if (separator < 0) return sign + QString(n, u'9');
    if (separator <= n) return text;
    return sign + QString(n, u'9') + digits[separator] + QString(digits.size() - separator - 1, u'9');
}

QString QXStringExtension::qx_appendingPathComponent(const QString &text, const QString &component) {
    const bool endsWithSlash = text.endsWith(u'/');
    const bool beginsWithSlash = component.startsWith(u'/');
    if (endsWithSlash && beginsWithSlash) return text + component.mid(1);
    if (!endsWithSlash && !beginsWithSlash) return text + u'/' + component;
    return text + component;
}

QString QXStringExtension::qx_suffix(const QString &text, const QString &afterLast) {
    if (afterLast.isEmpty()) return QString();
    const qsizetype at = text.lastIndexOf(afterLast);
    if (at < 0) return QString();
    return QXStringExtensionDetail::slice(text, at + afterLast.size(), text.size());
}

QString QXStringExtension::qx_lastPathComponent(const QString &text) {
    return qx_suffix(text, QStringLiteral("/"));
}

QString QXStringExtension::qx_pathExtension(const QString &text) {
    return qx_suffix(text, QStringLiteral("."));
}

QString QXStringExtension::qx_colon() {
    return QXLanguageUtil::currentAPPLanguageType() == QXLanguageTypeEnglish ? QStringLiteral(":")
                                                                             : QStringLiteral("：");
}

QString QXStringExtension::qx_bracketed(const QString &text) {
    return localizedString(QStringLiteral("desktop_comm_common_brackets"),
                           QVariantMap{{QStringLiteral("something"), text}}, "(value)");
}

std::optional<qx::ValueMap> QXStringExtension::qx_base64DecodedDictionary(const QString &text) {
    if (text.isEmpty() || text.size() % 4 != 0) return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    qx::JsonError error;
    const auto value = qx::parseJson(*decoded, &error);
    if (!value) {
        qx::log::info("JSON 解析失败: %1", error.message);
        return std::nullopt;
    }
    if (value->metaType().id() != QMetaType::QVariantMap) return std::nullopt;
    return value->toMap();
}

std::optional<qx::Value> QXStringExtension::qx_JSONObject(const QString &text) {
    if (text.isNull()) return std::nullopt;
    auto value = qx::parseJson(text.toUtf8());
    if (!value || !QXStringExtensionDetail::isJsonContainer(*value)) return std::nullopt;
    return value;
}

QXAttributedText QXStringExtension::qx_make(const QString &text, const std::optional<QXColorRef> &color,
                                            const std::optional<QXFontDescriptor> &font,
                                            QXTextAlignment alignment, QXLineBreakMode lineBreakMode) {
    QXTextAttributes attributes;
    attributes.foregroundColor = color.value_or(QXColorRef::theme(QStringLiteral("C101")));
    attributes.font = font.value_or(QXDigitFontDescriptor(12));
    attributes.paragraphStyle = QXParagraphStyle{alignment, lineBreakMode, 0};
    return QXAttributedText(text, attributes);
}

QXPredicate::Test QXPredicate::USMarket() {
    return [](const QString &market) { return market.contains(QStringLiteral("US")); };
}

QXPredicate::Test QXPredicate::HKMarket() {
    return [](const QString &market) { return market.contains(QStringLiteral("HK")); };
}

QXPredicate::Test QXPredicate::UKMarket() {
    return [](const QString &market) { return market.contains(QStringLiteral("UK")); };
}

QXPredicate::Test QXPredicate::SIMarket() {
    return [](const QString &market) { return market.contains(QStringLiteral("SI")); };
}

QXPredicate::Test QXPredicate::AUMarket() {
    return [](const QString &market) { return market.contains(QStringLiteral("AU")); };
}

QXPredicate::Test QXPredicate::CNMarket() {
    return [](const QString &market) { return market == u"SZ" || market == u"SH"; };
}

QXPredicate::Test QXPredicate::futurePermission() {
    return [](const QString &permission) { return permission.contains(QStringLiteral("FuturesQuoteLv")); };
}
