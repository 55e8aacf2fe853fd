#include "core/utilities/QXTextUtil.h"

#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXStringExtension.h"
#include "core/utilities/QXStringUtil.h"
#include "platform/json.h"

#include <QRegularExpression>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

namespace QXTextUtilDetail {

bool isEnglish() {
    return QXLanguageUtil::currentAPPLanguageType() == QXLanguageTypeEnglish;
}

// Any script to Latin (pinyin for Han), then without combining marks. ICU transliterators
// are built once and used under a lock.
class LatinTransliterator {
public:
    static LatinTransliterator &shared() {
        static LatinTransliterator *instance = new LatinTransliterator; // lives for the process
        return *instance;
    }

    QString transliterate(const QString &text) {
        std::lock_guard lock(m_mutex);
        if (!m_transliterator) return text;
        icu::UnicodeString buffer(reinterpret_cast<const UChar *>(text.utf16()),
                                  static_cast<int32_t>(text.size()));
        m_transliterator->transliterate(buffer);
        return QString(reinterpret_cast<const QChar *>(buffer.getBuffer()), buffer.length());
    }

private:
    LatinTransliterator() {
        UErrorCode status = U_ZERO_ERROR;
        m_transliterator.reset(icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8("Any-Latin; NFD; [:Nonspacing Mark:] Remove; NFC"), UTRANS_FORWARD,
            status));
        if (U_FAILURE(status)) m_transliterator.reset();
    }

    std::mutex m_mutex;
    std::unique_ptr<icu::Transliterator> m_transliterator;
};

} // namespace QXTextUtilDetail

QString QXTextUtil::space() {
    return QXTextUtilDetail::isEnglish() ? QStringLiteral(" ") : QStringLiteral("");
}

QString QXTextUtil::comma() {
    return QXTextUtilDetail::isEnglish() ? QStringLiteral(",") : QStringLiteral("，");
}

QString QXTextUtil::semicolon() {
    return QXTextUtilDetail::isEnglish() ? QStringLiteral(";") : QStringLiteral("；");
}

QString QXTextUtil::colon() {
    return QXStringExtension::qx_colon();
}

QString QXTextUtil::bracketed(const QString &text) {
    return QXTextUtilDetail::isEnglish() ? enBracketed(text) : QStringLiteral("（%1）").arg(text);
}

QString QXTextUtil::enBracketed(const QString &text) {
    return QStringLiteral("(%1)").arg(text);
}

QString QXTextUtil::trimDotTrailZeros(const QString &text) {
    if (!text.contains(u'.')) return text;
    static const QRegularExpression trailingZeros(QStringLiteral("\\.?0*$"));
    QString out = text;
    return out.replace(trailingZeros, QString());
}

QXAttributedText QXTextUtil::transformSuperPlusScript(const QString &text) {
    QXAttributedText out(text);
    const qsizetype plus = text.indexOf(u'+');
    if (plus < 0) return out;
    QXTextAttributes raised;
    raised.superscript = 1;
    raised.baselineOffset = -1;
    raised.font = QXDigitFontDescriptor(8, QXFontDescriptor::Weight::bold);
    out.addAttributes(raised, plus, 1);
    return out;
}

QString QXTextUtil::ADDWithSpace(const QString &text, const QString &part, bool withSpace) {
    if (part.isNull()) return text;
    return text + part + (withSpace && QXTextUtilDetail::isEnglish() ? QStringLiteral(" ") : QString());
}

QString QXTextUtil::ADDHide(const QString &text, const QString &part, bool hide) {
    return hide ? text : ADDWithSpace(text, part, true);
}

QString QXTextUtil::ADDWithParentheses(const QString &text, const QString &part, bool withParentheses) {
    if (part.isNull()) return text;
    return ADDWithSpace(text, withParentheses ? bracketed(part) : part, true);
}

bool QXTextUtil::containsChineseCharacters(const QString &text) {
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

QString QXTextUtil::latinTransliterated(const QString &text) {
    if (!containsChineseCharacters(text)) return text;
    return QXTextUtilDetail::LatinTransliterator::shared().transliterate(text);
}

QString QXTextUtil::currencyNameKey(const QString &code) {
    static const QHash<QString, QString> keys{
        {QStringLiteral("USD"), QStringLiteral("desktop_mac_common_com.iquarn.localized.main.dollarNameKey")},
        {QStringLiteral("HKD"),
         QStringLiteral("desktop_mac_common_com.iquarn.localized.main.chinaHongKongDollarsNameKey")},
        {QStringLiteral("CNH"),
         QStringLiteral("desktop_mac_common_com.iquarn.localized.main.theYuanNameKey")},
        {QStringLiteral("CNY"),
         QStringLiteral("desktop_mac_common_com.iquarn.localized.main.theYuanNameKey")},
        {QStringLiteral("AUD"), QStringLiteral("desktop_mac_common_com.iquarn.currency.australianDollarKey")},
        {QStringLiteral("SGD"), QStringLiteral("desktop_mac_common_com.iquarn.currency.singaporeDollarKey")},
        {QStringLiteral("EUR"), QStringLiteral("desktop_mac_common_com.ibrola.EUROKey")},
        {QStringLiteral("JPY"), QStringLiteral("desktop_mac_common_com.ibrola.JapaneseYenKey")},
        {QStringLiteral("GBP"), QStringLiteral("desktop_mac_common_com.ibrola.UKPoundKey")},
        {QStringLiteral("NZD"), QStringLiteral("desktop_mac_common_com.iquarn.currency.newZealandDollarKey")},
    };
    return keys.value(code);
}

QString QXTextUtil::qx_localizedCurrencyName(const QString &code) {
    if (QXTextUtilDetail::isEnglish()) return code;
    const QString key = currencyNameKey(code);
    if (key.isNull()) {
        const QByteArray line = "ERROR::未匹配到币种翻译文本!" + code.toUtf8() + '\n';
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
        std::fflush(stdout);
        return QStringLiteral("");
    }
    return localizedString(key);
}

qx::Decimal QXTextUtil::qx_decimalNumber(const QString &text) {
    QString digits = text;
    digits.remove(u',');
    if (digits.isEmpty()) return qx::Decimal(0);
    return qx::Decimal::fromString(digits);
}

std::optional<qx::Decimal> QXTextUtil::qx_validDecimalNumber(const QString &text) {
    const qx::Decimal number = qx_decimalNumber(text);
    if (number.isNaN()) return std::nullopt;
    return number;
}

QString QXTextUtil::truncatingFractionDigits(const QString &text, qsizetype n) {
    if (text.size() <= n) return text;
    const QStringList parts = text.split(u'.', Qt::SkipEmptyParts);
    if (parts.size() != 2) return text;
    const QString &integer = parts[0];
    if (integer.size() >= n) return integer;
    return integer + u'.' + parts[1].left(n - integer.size());
}

QString QXTextUtil::trimmingTrailingWhitespace(const QString &text) {
    qsizetype end = text.size();
    while (end > 0 && QXStringUtil::isWhitespaceOrNewline(text[end - 1].unicode()))
        --end;
    return end == text.size() ? text : text.left(end);
}

std::optional<qx::ValueMap> QXTextUtil::qx_jsonDictionary(const QString &text) {
    if (text.isNull()) return std::nullopt;
    const auto value = qx::parseJson(text.toUtf8());
    if (!value || value->metaType().id() != QMetaType::QVariantMap) return std::nullopt;
    return value->toMap();
}

bool qx_hasSameCharacters(const QString &a, const QString &b, bool nilMatchesNil) {
    if (a.isNull() || b.isNull()) return nilMatchesNil && a.isNull() && b.isNull();
    QStringList left = QXStringExtension::qx_characters(a);
    QStringList right = QXStringExtension::qx_characters(b);
    if (left.size() != right.size()) return false;
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end());
    return left == right;
}
