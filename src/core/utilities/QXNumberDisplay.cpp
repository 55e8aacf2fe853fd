#include "core/utilities/QXNumberDisplay.h"

#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXNumberFormatter.h"
#include "core/utilities/QXNumberTick.h"
#include "core/utilities/ZYNNumberHandler.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qx_number_display_detail {

bool isEnglish() {
    return QXLanguageUtil::currentAPPLanguageType() == QXLanguageTypeEnglish;
}

qx::Decimal powerOfTen(int power) {
    return qx::Decimal::fromParts(1, power);
}

// Written with exactly `digits` decimals, no grouping; halves as `mode` says.
QString fixed(const qx::Decimal &value, int digits, qx::RoundingMode mode) {
    return qx_number_formatter_detail::fixedText(value, digits, digits, false, mode);
}

int clampedDigits(std::int64_t digits) {
    return static_cast<int>(std::clamp<std::int64_t>(digits, 0, 127));
}

// A double beyond the decimal range has no fraction: printed as it is.
QString wideDouble(double value, int digits) {
    char buffer[420];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

bool isNaN(const qx::Number &value) {
    return value.kind() == qx::Number::Kind::Decimal ? value.toDecimal().isNaN()
                                                     : std::isnan(value.toDouble());
}

} // namespace qx_number_display_detail

QXHook<QXExchangeMoneyFunction> &QXExchangeMoneyHook() {
    static QXHook<QXExchangeMoneyFunction> hook(
        [](const qx::Decimal &, const QString &, const QString &) { return std::optional<qx::Decimal>(); });
    return hook;
}

// --- Compressed texts ---

QString QXNumberDisplay::compress(const qx::Number &value) {
    return compressWithFraction(value, 2);
}

QString QXNumberDisplay::compressWithFraction(const qx::Number &value, std::int64_t fraction) {
    return QXNumberFormatter::groupCompressFormateNumber(value, fraction, 0,
                                                         qx_number_display_detail::isEnglish(), false);
}

QString QXNumberDisplay::compressWithPrefix(const qx::Number &value) {
    return QXNumberFormatter::groupCompressFormateNumber(value, 2, 0, qx_number_display_detail::isEnglish(),
                                                         true);
}

QString QXNumberDisplay::compressWithSkipStep(const qx::Number &value, std::int16_t skipStep) {
    return compressWithFractionSkipStep(value, 2, skipStep);
}

QString QXNumberDisplay::compressWithFractionSkipStep(const qx::Number &value, std::int64_t fraction,
                                                      std::int16_t skipStep) {
    return compressWithFractionSkipStepIsEnglish(value, fraction, skipStep,
                                                 qx_number_display_detail::isEnglish());
}

QString QXNumberDisplay::compressWithFractionSkipStepIsEnglish(const qx::Number &value, std::int64_t fraction,
                                                               std::int16_t skipStep, bool isEnglish) {
    return QXNumberFormatter::groupCompressFormateNumber(value, fraction, skipStep, isEnglish, false);
}

QString QXNumberDisplay::compressWithFractionSkipStepIsEnglishNeedPrefix(const qx::Number &value,
                                                                         std::int64_t fraction,
                                                                         std::int16_t skipStep,
                                                                         bool isEnglish, bool needPrefix) {
    namespace d = qx_number_display_detail;
    const qx::Decimal v = value.toDecimal();
    if (v.isNaN()) return QString();
    const int digits = d::clampedDigits(fraction);
    const int step = isEnglish ? 3 : 4;
    // Like "%+.2f": "+" before everything that is not negative when asked.
    const auto signedText = [&](const qx::Decimal &number) {
        const QString text = d::fixed(number, digits, qx::RoundingMode::Bankers);
        return needPrefix && !text.startsWith(QLatin1Char('-')) ? QLatin1Char('+') + text : text;
    };
    if (skipStep != 0) {
        const int thresholdPower = skipStep * step;
        if (thresholdPower > qx::Decimal::kMaxExponent) return signedText(v);
        if (thresholdPower >= qx::Decimal::kMinExponent && v < d::powerOfTen(thresholdPower))
            return signedText(v);
    }
    const QStringList units = QXNumberFormatter::units(isEnglish);
    const qx::Decimal magnitude = v.abs();
    for (int i = static_cast<int>(units.size()) - 1; i >= 0; --i) {
        const qx::Decimal quotient =
            magnitude.multiplyingByPowerOf10(-(i + 1) * step, qx::Decimal::defaultBehaviors());
        if (quotient >= qx::Decimal(1)) return signedText(v.isNegative() ? -quotient : quotient) + units[i];
    }
    return signedText(v);
}

QString QXNumberDisplay::compressCCVolume(const qx::Number &value) {
    const qx::Decimal v = value.toDecimal();
    if (v.isZero()) return QStringLiteral("0");
    const qx::Decimal limit(qx_number_display_detail::isEnglish() ? 1000 : 10000);
    if (v <= limit) return QXNumberFormatter::groupFormateNumber(value, 5, 0);
    return compressWithFraction(value, 2);
}

QString QXNumberDisplay::compressVolume(const qx::Number &value, const QString &secType) {
    if (QXCodePredicates::isCCSecType(secType)) return compressCCVolume(value);
    const qx::Decimal limit(qx_number_display_detail::isEnglish() ? 1000 : 10000);
    if (value.toDecimal() < limit) return QXNumberFormatter::groupFormateNumber(value, 10, 0);
    return compressWithFraction(value, 2);
}

// --- Money and plain texts ---

QString QXNumberDisplay::displayAsMoney(const std::optional<qx::Number> &value) {
    if (!value) return QStringLiteral("--");
    return QXNumberFormatter::formateWithDecimals(2).formate(value);
}

QString QXNumberDisplay::displayWithPrefix(const qx::Number &value) {
    return QXNumberFormatter::formateWithDecimals(2).needPrefix().formate(value);
}

QString QXNumberDisplay::cleanStringValue(const qx::Number &value) {
    return QXNumberTick::precisionNumberByOriginalNumber(value).toString();
}

QString QXNumberDisplay::displayStringValue(const qx::Number &value) {
    if (isInfinite(value) || isNotANumber(value)) return QStringLiteral("--");
    return QXNumberFormatter::groupFormateNumber(
        qx::Number(QXNumberTick::precisionNumberByOriginalNumber(value)), 10, 0);
}

QString QXNumberDisplay::tradeTickformatToUnit(const qx::Number &value) {
    const qx::Decimal v = value.toDecimal();
    if (v.isNaN() || v.abs() < qx::Decimal(1)) return QStringLiteral("--");
    const bool english = QXLanguageUtil::currentLanguageAbbreviationForWeb() == QLatin1String("en_US");
    if (v.abs() >= qx::Decimal(english ? 1000 : 10000))
        return QXNumberFormatter::groupCompressFormateNumber(value, 2);
    return QXNumberFormatter::groupFormateNumber(qx::Number(v.abs()));
}

QString QXNumberDisplay::volumeFormatToUnit(const qx::Number &value) {
    const qx::Decimal v = value.toDecimal();
    if (v.isZero()) return QStringLiteral("--");
    if (v.isNaN() || v.abs() < qx::Decimal(10000)) return QXNumberFormatter::groupFormateNumber(value);
    return QXNumberFormatter::groupCompressFormateNumber(value, 2, true);
}

// --- Values ---

bool QXNumberDisplay::isInfinite(const qx::Number &value) {
    return value.kind() == qx::Number::Kind::Double && std::isinf(value.toDouble());
}

bool QXNumberDisplay::isNotANumber(const qx::Number &value) {
    return qx_number_display_detail::isNaN(value);
}

bool QXNumberDisplay::isHasDecimal(const qx::Number &value) {
    const double v = value.toDouble();
    if (!std::isfinite(v)) return false;
    return std::fabs(v - std::trunc(v)) > 1e-10;
}

std::optional<qx::Number> QXNumberDisplay::intNumber(const qx::Number &value) {
    if (isNotANumber(value)) return std::nullopt;
    return qx::Number(value.toInt64());
}

std::optional<qx::Number> QXNumberDisplay::safe_dividing(const qx::Number &value,
                                                         const std::optional<qx::Number> &divisor) {
    if (!divisor || divisor->toDouble() == 0.0) return std::nullopt;
    return qx::Number(ZYNDecimalNumber(ZYNOperand(value)).dividing(*divisor).value());
}

std::optional<qx::Number> QXNumberDisplay::exchangeMoney(const qx::Number &value, const QString &from,
                                                         const QString &to) {
    if (value.toDecimal().isZero()) return qx::Number(0);
    if (from == to && !from.isNull()) return value;
    const std::optional<qx::Decimal> exchanged = QXExchangeMoneyHook()(value.toDecimal(), from, to);
    return exchanged ? std::optional<qx::Number>(qx::Number(*exchanged)) : std::nullopt;
}

std::optional<qx::Number> QXNumberDisplay::numberFromObject(const qx::Value &object) {
    if (qx::isNullValue(object)) return std::nullopt;
    if (std::optional<qx::Number> number = qx::Number::fromValue(object)) return number;
    if (object.metaType() == QMetaType::fromType<QString>())
        return qx::Number(qx::Decimal::fromString(object.toString()));
    return std::nullopt;
}

std::optional<qx::Number> QXNumberDisplay::addOriginNumber(const std::optional<qx::Number> &origin,
                                                           const std::optional<qx::Number> &base,
                                                           const std::optional<qx::Number> &multiplier) {
    if (!base) return origin;
    const qx::Number factor = multiplier.value_or(qx::Number(1));
    const ZYNDecimalNumber product = ZYNDecimalNumber(ZYNOperand(*base)).multiplying(factor);
    if (!origin) return qx::Number(product.value());
    return qx::Number(ZYNDecimalNumber(ZYNOperand(*origin)).add(product).value());
}

std::int64_t QXNumberDisplay::gcd(std::int64_t a, std::int64_t b) {
    while (b != 0) {
        // INT64_MIN % -1 overflows; its remainder is 0.
        const std::int64_t r = b == -1 ? 0 : a % b;
        a = b;
        b = r;
    }
    return a;
}

QList<qx::Number> QXNumberDisplay::coprimeNumbers(const QList<qx::Number> &numbers) {
    if (numbers.size() < 2) return numbers;
    std::int64_t divisor = numbers.first().toInt64();
    for (qsizetype i = 1; i < numbers.size(); ++i)
        divisor = gcd(divisor, numbers[i].toInt64());
    if (divisor == 0) return numbers;
    QList<qx::Number> result;
    result.reserve(numbers.size());
    for (const qx::Number &number : numbers) {
        const std::int64_t v = number.toInt64();
        const bool overflows = v == std::numeric_limits<std::int64_t>::min() && divisor == -1;
        result.append(qx::Number(overflows ? std::numeric_limits<std::int64_t>::max() : v / divisor));
    }
    return result;
}

// --- Fixed texts ---

QString QXNumberDisplay::qx_string(const qx::Number &value, unsigned fractionDigits) {
    if (isInfinite(value) || isNotANumber(value)) return QStringLiteral("--");
    const int digits = qx_number_display_detail::clampedDigits(fractionDigits);
    const qx::Decimal v = value.toDecimal();
    if (v.isNaN()) return qx_number_display_detail::wideDouble(value.toDouble(), std::min(digits, 32));
    return qx_number_display_detail::fixed(v, digits, qx::RoundingMode::Plain);
}

QString QXNumberDisplay::qx_roundedString(const qx::Number &value, int scale) {
    const int digits = std::clamp(scale, 0, 127);
    const ZYNDecimalNumber rounded =
        ZYNDecimalNumber(ZYNOperand(value)).roundingWithScale(static_cast<std::int16_t>(digits));
    return qx_string(qx::Number(rounded.value()), static_cast<unsigned>(digits));
}

std::optional<QString> QXNumberDisplay::qx_percentString(const qx::Number &value, unsigned fractionDigits,
                                                         bool withSign) {
    const ZYNDecimalNumber hundredfold = ZYNDecimalNumber(ZYNOperand(value)).multiplying(100);
    if (hundredfold.isNaN()) return std::nullopt;
    const QString text = qx_string(qx::Number(hundredfold.value()), fractionDigits) + QLatin1Char('%');
    if (!withSign) return text;
    return localizedString(QStringLiteral("desktop_comm_common_brackets"),
                           QVariantMap{{QStringLiteral("something"), text}});
}

QString QXNumberDisplay::qx_percentText(double value) {
    const double hundredfold = value * 100.0;
    if (!std::isfinite(hundredfold)) return QStringLiteral("--");
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer - 1, hundredfold, std::chars_format::fixed, 2);
    *result.ptr = '%';
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer + 1));
}

QString QXNumberDisplay::qx_signedPercentText(const qx::Number &value) {
    const QString text = qx_percentText(value);
    return value.toDouble() > 0 ? QLatin1Char('+') + text : text;
}

QString QXNumberDisplay::qx_truncatedString(double value, unsigned fractionDigits) {
    if (!std::isfinite(value)) return QStringLiteral("--");
    // Cut on the shortest decimal digits of the double, so 0.29 stays 0.29 and is not 0.28.
    const qx::Decimal v = qx::Decimal::fromDouble(value);
    const int digits = qx_number_display_detail::clampedDigits(fractionDigits);
    if (v.isNaN()) return qx_number_display_detail::wideDouble(value, std::min(digits, 32));
    const qx::Decimal cut = v.rounded(digits, v.isNegative() ? qx::RoundingMode::Up : qx::RoundingMode::Down);
    return qx_number_display_detail::fixed(cut, digits, qx::RoundingMode::Plain);
}

// --- Tolerant reading ---

qx::Decimal QXNumberDisplay::qx_numberString(const QString &text) {
    QString plain = text;
    plain.remove(QLatin1Char(','));
    if (plain.isEmpty()) return qx::Decimal(0);
    return qx::Decimal::fromString(plain);
}

QString QXNumberDisplay::qx_string(const QString &text) {
    return qx_numberString(text).toString();
}

std::optional<qx::Number> QXNumberDisplay::qx_decimal(const qx::Value &value) {
    if (qx::isNullValue(value)) return std::nullopt;
    if (std::optional<qx::Number> number = qx::Number::fromValue(value))
        return qx_number_display_detail::isNaN(*number) ? std::nullopt : number;
    if (value.metaType() == QMetaType::fromType<QString>()) {
        const qx::Decimal parsed = qx_numberString(value.toString());
        return parsed.isNaN() ? std::nullopt : std::optional<qx::Number>(qx::Number(parsed));
    }
    return std::nullopt;
}
