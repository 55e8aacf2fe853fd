// Text utilities of the views: punctuation and brackets that follow the interface language,
// composing a line from parts, trimming the zeros of decimal texts, a raised plus sign, the
// toneless pinyin of Chinese texts (search keys), currency names, decimal numbers from
// texts, cutting number texts to a number of digits and JSON texts read as dictionaries.
//
// The interface language is QXLanguageUtil::currentAPPLanguageType(), fixed for the process.
// A null QString stands for "no text".
#pragma once

#include "core/utilities/QXAttributedText.h"
#include "platform/decimal.h"
#include "platform/value.h"

#include <QString>

#include <optional>

class QXTextUtil {
public:
    // " " in English, nothing in Chinese.
    static QString space();
    // The full-width forms in Chinese: "，", "；", "：".
    static QString comma();
    static QString semicolon();
    static QString colon();

    // "（text）" in Chinese, "(text)" in English.
    static QString bracketed(const QString &text);
    // "(text)" whatever the language.
    static QString enBracketed(const QString &text);
    // Texts with a "." lose their trailing zeros and then a bare point: 1.500 -> 1.5, 2.000 -> 2.
    static QString trimDotTrailZeros(const QString &text);
    // The first "+" raised (superscript 1, baseline -1, bold 8-point digit font); a text
    // without "+" carries no attributes.
    static QXAttributedText transformSuperPlusScript(const QString &text);

    // The text, the part and, in English when asked, one space; the text itself without a part.
    static QString ADDWithSpace(const QString &text, const QString &part, bool withSpace);
    // The text itself when hidden; otherwise ADDWithSpace with a space.
    static QString ADDHide(const QString &text, const QString &part, bool hide);
    // The part in the language's brackets when asked, then ADDWithSpace with a space.
    static QString ADDWithParentheses(const QString &text, const QString &part, bool withParentheses);

    // Any character of the CJK unified ideographs block (U+4E00 to U+9FFF).
    static bool containsChineseCharacters(const QString &text);
    // Texts with Chinese characters in Latin script without tone or other marks
    // ("中国银行" -> "zhong guo yin hang"); other texts unchanged.
    static QString latinTransliterated(const QString &text);
    static QString objc_translateToPinyin(const QString &text) { return latinTransliterated(text); }

    // The currency's name in the interface language; the code itself in English. An unknown
    // code writes an error line to the standard output and gives the empty text.
    static QString qx_localizedCurrencyName(const QString &code);
    // The table key of a currency's name; null for an unknown code (exact match).
    static QString currencyNameKey(const QString &code);

    // Group commas removed; an empty or null text reads as 0; other text that is no number
    // gives not-a-number.
    static qx::Decimal qx_decimalNumber(const QString &text);
    // The same number, or nothing when it is not a number.
    static std::optional<qx::Decimal> qx_validDecimalNumber(const QString &text);
    // At most n characters besides the point, never cutting the integer part, never rounding.
    static QString truncatingFractionDigits(const QString &text, qsizetype n);
    // Without the spaces, tabs and line breaks at its end.
    static QString trimmingTrailingWhitespace(const QString &text);
    // The JSON object of the text; nothing for invalid JSON or another top level.
    static std::optional<qx::ValueMap> qx_jsonDictionary(const QString &text);
};

// Whether two texts hold the same characters with the same counts, in any order. A null
// text matches only a null text, and only when nilMatchesNil is set.
bool qx_hasSameCharacters(const QString &a, const QString &b, bool nilMatchesNil);
