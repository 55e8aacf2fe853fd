// Ready-made number texts and conversions that views and models call: money, compressed
// volumes and turnovers with magnitude units, tick and volume texts, clean texts of binary
// values, percent texts, tests for NaN and fractions, safe division, currency exchange, and
// tolerant reading of texts and loose values as decimals.
//
// The receiver is a qx::Number (an absent one is std::nullopt where the helper accepts it).
// "English" means the interface language is English unless a helper says otherwise. Texts use
// "." and "," whatever the desktop's locale.
#pragma once

#include "core/utilities/QXHook.h"
#include "platform/decimal.h"
#include "platform/number.h"
#include "platform/value.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// Currency exchange, answered by the quote layer's exchange rates once it is wired: the amount
// in `from` converted to `to`; 0 when a code is missing or the amount is not a number. A rate
// it does not have gives nothing, never a silent rate of 1. Until it is wired every exchange
// gives nothing.
using QXExchangeMoneyFunction = std::optional<qx::Decimal>(const qx::Decimal &amount, const QString &from,
                                                           const QString &to);
QXHook<QXExchangeMoneyFunction> &QXExchangeMoneyHook();

class QXNumberDisplay {
public:
    // --- Compressed texts (grouped by preference) ---

    // Two decimals, no skip step, the units of the interface language.
    static QString compress(const qx::Number &value);
    static QString compressWithFraction(const qx::Number &value, std::int64_t fraction);
    // With "+" before values above zero.
    static QString compressWithPrefix(const qx::Number &value);
    static QString compressWithSkipStep(const qx::Number &value, std::int16_t skipStep);
    static QString compressWithFractionSkipStep(const qx::Number &value, std::int64_t fraction,
                                                std::int16_t skipStep);
    static QString compressWithFractionSkipStepIsEnglish(const qx::Number &value, std::int64_t fraction,
                                                         std::int16_t skipStep, bool isEnglish);
    // Printed without grouping; the skip-step threshold is compared with the signed value (a
    // negative value with a skip step stays uncompressed), and the prefix flag puts "+" before
    // zero too.
    static QString compressWithFractionSkipStepIsEnglishNeedPrefix(const qx::Number &value,
                                                                   std::int64_t fraction,
                                                                   std::int16_t skipStep, bool isEnglish,
                                                                   bool needPrefix);
    // Crypto quantities: "0" for zero; up to 5 decimals while at most 1000 (English) or 10000;
    // compressed above.
    static QString compressCCVolume(const qx::Number &value);
    // Crypto types as compressCCVolume(); others up to 10 decimals below 1000 (English) or
    // 10000, compressed from there.
    static QString compressVolume(const qx::Number &value, const QString &secType);

    // --- Money and plain texts ---

    // Two decimals, grouping by preference, zero as "0.00"; "--" when absent or NaN.
    static QString displayAsMoney(const std::optional<qx::Number> &value);
    // The same with "+" before positive values.
    static QString displayWithPrefix(const qx::Number &value);
    // The value's digits without binary noise or trailing zeros ("0.3" for 0.1 + 0.2).
    static QString cleanStringValue(const qx::Number &value);
    // Those digits grouped with up to 10 decimals; "--" for infinities and NaN.
    static QString displayStringValue(const qx::Number &value);
    // "--" when the integer part is 0; from 1000 (English web language) or 10000 compressed,
    // otherwise the grouped magnitude (the sign is dropped).
    static QString tradeTickformatToUnit(const qx::Number &value);
    // "--" for zero; below 10000 in magnitude grouped; from there compressed with K, M, B, T
    // whatever the language.
    static QString volumeFormatToUnit(const qx::Number &value);

    // --- Values ---

    static bool isInfinite(const qx::Number &value);
    // NaN as a decimal or as a double; infinities are numbers.
    static bool isNotANumber(const qx::Number &value);
    // The value differs from its integer part by more than 1e-10.
    static bool isHasDecimal(const qx::Number &value);
    // The integer part (toward zero); nothing for NaN.
    static std::optional<qx::Number> intNumber(const qx::Number &value);
    // Nothing when the divisor is absent or zero; otherwise the decimal quotient.
    static std::optional<qx::Number> safe_dividing(const qx::Number &value,
                                                   const std::optional<qx::Number> &divisor);
    // 0 for a zero amount, the value itself for equal codes (compared exactly), otherwise the
    // exchange hook's answer.
    static std::optional<qx::Number> exchangeMoney(const qx::Number &value, const QString &from,
                                                   const QString &to);
    // A number as it is; a text read as a decimal (NaN when it holds no number); nothing else.
    static std::optional<qx::Number> numberFromObject(const qx::Value &object);
    // origin + base × multiplier in decimals; an absent multiplier counts as 1, an absent base
    // gives the origin, an absent origin base × multiplier.
    static std::optional<qx::Number> addOriginNumber(const std::optional<qx::Number> &origin,
                                                     const std::optional<qx::Number> &base,
                                                     const std::optional<qx::Number> &multiplier);
    // Euclid's greatest common divisor.
    static std::int64_t gcd(std::int64_t a, std::int64_t b);
    // The integer values divided by their greatest common divisor; fewer than two values, or a
    // divisor of 0, give the list as it is.
    static QList<qx::Number> coprimeNumbers(const QList<qx::Number> &numbers);

    // --- Fixed texts ---

    // The value with exactly `fractionDigits` decimals, rounded halves away from zero.
    static QString qx_string(const qx::Number &value, unsigned fractionDigits);
    // Rounded (plain) to `scale`, then written with that many decimals.
    static QString qx_roundedString(const qx::Number &value, int scale);
    // The hundredfold with `fractionDigits` decimals and "%"; in the localised brackets with
    // `withSign` (which adds no sign). Nothing for NaN.
    static std::optional<QString> qx_percentString(const qx::Number &value, unsigned fractionDigits,
                                                   bool withSign);
    // "%.2f%%" of the hundredfold; "--" for infinities and NaN.
    static QString qx_percentText(double value);
    static QString qx_percentText(const qx::Number &value) { return qx_percentText(value.toDouble()); }
    // With "+" before values above zero.
    static QString qx_signedPercentText(const qx::Number &value);
    // Cut toward zero to `fractionDigits` decimals and written with them; "--" for infinities
    // and NaN.
    static QString qx_truncatedString(double value, unsigned fractionDigits);

    // --- Tolerant reading ---

    // "," removed; null or empty reads as "0"; then lenient decimal reading (NaN when no number).
    static qx::Decimal qx_numberString(const QString &text);
    // qx_numberString(text) as plain text ("1,234.50" gives "1234.5").
    static QString qx_string(const QString &text);
    // Numbers as they are, texts read as by qx_numberString(); NaN and anything else give nothing.
    static std::optional<qx::Number> qx_decimal(const qx::Value &value);
};
