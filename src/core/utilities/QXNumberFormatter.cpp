#include "core/utilities/QXNumberFormatter.h"

#include "core/models/QXQuotesUtil.h"
#include "core/persistence/QXCryptoBasicInfoManager.h"
#include "core/security/QXSecurity.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXNumberFormat.h"
#include "core/utilities/QXXTools.h"
#include "core/utilities/ZYNNumberHandler.h"
#include "platform/log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace qx_number_formatter_detail {

namespace {

constexpr int kMaxDecimals = 127;

bool groupingByPreference() {
    return QXNumberFormat::isGroupingEnabled();
}

std::optional<qx::Decimal> decimalOf(const std::optional<qx::Number> &number) {
    if (!number) return std::nullopt;
    qx::Decimal value = number->toDecimal();
    if (value.isNaN()) return std::nullopt;
    return value;
}

qx::Decimal powerOfTen(int power) {
    return qx::Decimal::fromParts(1, power);
}

// A double's exact binary value rounded to `decimals` places: halves to even (Bankers) or away
// from zero (any other mode). std::to_chars rounds the exact value, halves to even; an exact half
// (the odd mantissa's last bit is worth 10^-decimals / 2, that is 2^-(decimals + 1)) is printed
// one digit longer, where it is exact, and rounded here. Beyond 38 significant digits the text
// keeps the 38 a Decimal holds.
qx::Decimal roundedDouble(double x, int decimals, qx::RoundingMode mode) {
    if (!std::isfinite(x)) return qx::Decimal::nan();
    if (x == 0) return qx::Decimal();
    const qx::RoundingMode halves =
        mode == qx::RoundingMode::Bankers ? qx::RoundingMode::Bankers : qx::RoundingMode::Plain;
    if (decimals < 0) {
        // To tens, hundreds, ...: every half lies on an integer. The integer part, plus a half when
        // a fraction follows it, rounds as the value does and is never taken for a half itself.
        char whole[320];
        const auto printed = std::to_chars(whole, whole + sizeof whole, std::trunc(x), std::chars_format::fixed, 0);
        qx::Decimal value =
            qx::Decimal::fromString(std::string_view(whole, static_cast<std::size_t>(printed.ptr - whole)));
        if (std::trunc(x) != x) value = value + qx::Decimal::fromParts(5, -1, x < 0);
        return value.rounded(decimals, halves);
    }
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(x), &exponent);
    auto odd = static_cast<std::int64_t>(std::ldexp(fraction, 53));
    int e = exponent - 53;
    while ((odd & 1) == 0) {
        odd >>= 1;
        ++e;
    }
    const bool half = e == -(decimals + 1);
    char text[512]; // 309 integer digits, sign, point and 128 decimals
    const auto printed =
        std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, half ? decimals + 1 : decimals);
    if (printed.ec != std::errc()) return qx::Decimal::nan();
    const qx::Decimal value = qx::Decimal::fromString(
        std::string_view(text, static_cast<std::size_t>(printed.ptr - text)));
    return half ? value.rounded(decimals, halves) : value;
}

// The number rounded to `decimals` places with `mode`: decimals and integers exactly, doubles
// from their exact binary value.
std::optional<qx::Decimal> roundedNumber(const std::optional<qx::Number> &number, int decimals,
                                         qx::RoundingMode mode) {
    if (!number) return std::nullopt;
    const qx::Decimal value = number->kind() == qx::Number::Kind::Double
                                  ? roundedDouble(number->toDouble(), decimals, mode)
                                  : number->toDecimal().rounded(decimals, mode);
    if (value.isNaN()) return std::nullopt;
    return value;
}

} // namespace

QString fixedText(const qx::Decimal &value, int minFraction, int maxFraction, bool grouping,
                  qx::RoundingMode mode) {
    if (value.isNaN()) return QString();
    maxFraction = std::clamp(maxFraction, 0, kMaxDecimals);
    minFraction = std::clamp(minFraction, 0, kMaxDecimals);
    maxFraction = std::max(maxFraction, minFraction);
    const qx::Decimal rounded = value.rounded(maxFraction, mode);

    char digits[qx::Decimal::kMaxTextLength + 1];
    const char *end = rounded.abs().toChars(digits);
    const char *dot = std::find(static_cast<const char *>(digits), end, '.');
    const auto integerLength = static_cast<int>(dot - digits);
    const int fractionLength = dot == end ? 0 : static_cast<int>(end - dot - 1);

    // sign, integer digits with separators, point, decimals padded to minFraction
    char out[qx::Decimal::kMaxTextLength + 64 + kMaxDecimals];
    int n = 0;
    if (rounded.isNegative()) out[n++] = '-';
    for (int i = 0; i < integerLength; ++i) {
        if (grouping && i > 0 && (integerLength - i) % 3 == 0) out[n++] = ',';
        out[n++] = digits[i];
    }
    const int decimals = std::max(fractionLength, minFraction);
    if (decimals > 0) {
        out[n++] = '.';
        for (int i = 0; i < decimals; ++i)
            out[n++] = i < fractionLength ? dot[1 + i] : '0';
    }
    return QString::fromLatin1(out, n);
}

} // namespace qx_number_formatter_detail

// --- Plain numbers ---

QString QXNumberFormatter::groupFormateNumber(const std::optional<qx::Number> &number, int maxFraction,
                                              int minFraction) {
    const int digits = std::clamp(std::max(maxFraction, minFraction), 0, 127);
    const std::optional<qx::Decimal> value =
        qx_number_formatter_detail::roundedNumber(number, digits, qx::RoundingMode::Bankers);
    if (!value) return QString();
    return qx_number_formatter_detail::fixedText(*value, minFraction, maxFraction,
                                                 qx_number_formatter_detail::groupingByPreference(),
                                                 qx::RoundingMode::Bankers);
}

QString QXNumberFormatter::formatePercentNumber(const std::optional<qx::Number> &number,
                                                bool needValuePrefix) {
    const QString missing = QStringLiteral("--");
    const std::optional<qx::Decimal> value = qx_number_formatter_detail::decimalOf(number);
    if (!value || *value >= qx_number_formatter_detail::powerOfTen(10)) return missing;
    if (value->isZero()) return QStringLiteral("0.00%");
    // Rounded to four places of the ratio, which are two of the percent.
    const qx::Decimal percent =
        qx_number_formatter_detail::roundedNumber(number, 4, qx::RoundingMode::Bankers)
            ->multiplyingByPowerOf10(2, qx::Decimal::defaultBehaviors());
    QString text = qx_number_formatter_detail::fixedText(
        percent, 2, 2, qx_number_formatter_detail::groupingByPreference(), qx::RoundingMode::Bankers);
    if (needValuePrefix && percent.signum() > 0) text.prepend(QLatin1Char('+'));
    text.append(QLatin1Char('%'));
    return text;
}

QString QXNumberFormatter::groupFormateString(const QString &text, const QString &zeroConfig) {
    if (text.contains(QLatin1Char(','))) {
        qx::log::error("带千分位的值再次走到了格式化");
        return text;
    }
    if (text.isEmpty()) return QString();
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const auto decimals = static_cast<unsigned>(dot < 0 ? 0 : text.size() - dot - 1);
    const std::optional<qx::Decimal> value = ZYNDecimalNumberFromString(text);
    if (!value || value->isNaN()) return QString();
    return formateWithDecimals(decimals).zeroSymbol(zeroConfig).formate(qx::Number(*value));
}

QString QXNumberFormatter::groupTradeFormateString(const QString &text) {
    if (text.isEmpty() || text.contains(QLatin1Char('\''))) return text;
    const QString formatted = groupFormateString(text);
    return formatted.isNull() ? text : formatted;
}

QStringList QXNumberFormatter::units(bool isEnglish) {
    if (isEnglish)
        return {QStringLiteral("K"), QStringLiteral("M"), QStringLiteral("B"), QStringLiteral("T")};
    return {localizedString(QStringLiteral("desktop_comm_common_wan"), "万"),
            localizedString(QStringLiteral("desktop_comm_common_yi"), "亿"),
            localizedString(QStringLiteral("desktop_comm_common_wanyi"), "万亿")};
}

QString QXNumberFormatter::groupCompressFormateNumber(const std::optional<qx::Number> &number,
                                                      std::int64_t fraction) {
    return groupCompressFormateNumber(
        number, fraction, 0, QXLanguageUtil::currentAPPLanguageType() == QXLanguageTypeEnglish, false);
}

QString QXNumberFormatter::groupCompressFormateNumber(const std::optional<qx::Number> &number,
                                                      std::int64_t fraction, bool isEnglish) {
    return groupCompressFormateNumber(number, fraction, 0, isEnglish, false);
}

QString QXNumberFormatter::groupCompressFormateNumber(const std::optional<qx::Number> &number,
                                                      std::int64_t fraction, std::int16_t skipStep,
                                                      bool isEnglish, bool needPrefix) {
    const std::optional<qx::Decimal> value = qx_number_formatter_detail::decimalOf(number);
    if (!value) return QString();
    const int digits = static_cast<int>(std::clamp<std::int64_t>(fraction, 0, 127));
    const int step = isEnglish ? 3 : 4;
    const qx::Decimal magnitude = value->abs();
    const QString prefix =
        needPrefix && !value->isNegative() && !magnitude.isZero() ? QStringLiteral("+") : QString();
    const auto plain = [&] { return prefix + groupFormateNumber(qx::Number(*value), digits, digits); };

    if (skipStep != 0) {
        const int thresholdPower = skipStep * step;
        // A threshold beyond the largest decimal leaves every value uncompressed.
        if (thresholdPower > qx::Decimal::kMaxExponent) return plain();
        if (thresholdPower >= qx::Decimal::kMinExponent &&
            magnitude < qx_number_formatter_detail::powerOfTen(thresholdPower))
            return plain();
    }
    const QStringList list = units(isEnglish);
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        const qx::Decimal quotient =
            magnitude.multiplyingByPowerOf10(-(i + 1) * step, qx::Decimal::defaultBehaviors());
        if (quotient >= qx::Decimal(1)) {
            // Rounded before the shift (`digits` places of the quotient are digits - power places
            // of the value), so that a double's exact value decides.
            const int power = (i + 1) * step;
            const qx::Decimal rounded =
                qx_number_formatter_detail::roundedNumber(number, digits - power, qx::RoundingMode::Bankers)
                    ->multiplyingByPowerOf10(-power, qx::Decimal::defaultBehaviors());
            return prefix + groupFormateNumber(qx::Number(rounded), digits, digits) + list[i];
        }
    }
    return plain();
}

// --- Factories ---

QXNumberFormatter QXNumberFormatter::formateWithDecimals(unsigned decimals) {
    QXNumberFormatter formatter;
    formatter.m_decimalsConfig = decimals;
    return formatter;
}

QXNumberFormatter QXNumberFormatter::formatterWithDecimals(unsigned decimals) {
    return formateWithDecimals(decimals);
}

QXNumberFormatter QXNumberFormatter::formatterWithMarket(const QString &market, const QString &symbol,
                                                         const QString &secType) {
    QXNumberFormatter formatter;
    formatter.m_marketConfig = market;
    formatter.m_symbolConfig = symbol;
    formatter.m_secTypeConfig = secType;
    return formatter;
}

QXNumberFormatter QXNumberFormatter::USMarketFormatterWithSymbol(const QString &symbol,
                                                                 const QString &secType) {
    return formatterWithMarket(QStringLiteral("US"), symbol, secType);
}

QXNumberFormatter QXNumberFormatter::UKMarketFormatterWithSymbol(const QString &symbol,
                                                                 const QString &secType) {
    return formatterWithMarket(QStringLiteral("UK"), symbol, secType);
}

QXNumberFormatter QXNumberFormatter::AMarketFormatterWithSymbol(const QString &symbol,
                                                                const QString &secType) {
    return formatterWithMarket(QStringLiteral("CN"), symbol, secType);
}

QXNumberFormatter QXNumberFormatter::HKMarketFormatterWithSymbol(const QString &symbol,
                                                                 const QString &secType) {
    return formatterWithMarket(QStringLiteral("HK"), symbol, secType);
}

QXNumberFormatter QXNumberFormatter::SIMarketFormatterWithSymbol(const QString &symbol,
                                                                 const QString &secType) {
    return formatterWithMarket(QStringLiteral("SI"), symbol, secType);
}

std::optional<QXNumberFormatter> QXNumberFormatter::priceFormatterWithSecurity(const QXSecurity *security,
                                                                               bool needDefault) {
    if (!security) return std::nullopt;
    QXNumberFormatter formatter;
    if (shouldUseMaxScaleFormatter(security->qx_secType())) {
        std::optional<qx::Number> scale;
        if (const auto &stock = security->stockModel()) scale = stock->maxScale();
        if (!scale && needDefault) scale = qx::Number(2);
        if (!scale) return std::nullopt;
        const auto decimals = static_cast<unsigned>(std::min<std::uint64_t>(scale->toUInt64(), 127));
        formatter = formateWithDecimals(decimals);
    } else {
        formatter = formatterWithMarket(security->market(), security->symbol(), security->secType());
    }
    formatter.isPrice(true).isOriginZero(security->isSupportNegativePrice());
    return formatter;
}

// --- Rules ---

unsigned QXNumberFormatter::decimalsWithMarket(const QString &market, const QString &secType,
                                               const QString &symbol,
                                               const std::optional<qx::Number> &number) {
    using P = QXCodePredicates;
    if (!number || !QXXIsLegalString(secType) || !QXXIsLegalString(market) || !QXXIsLegalString(symbol))
        return 2;
    if (P::isCCSecType(secType)) {
        const std::int64_t tickSize = QXCryptoBasicInfoManager::shared().tickSizeFor(symbol);
        return static_cast<unsigned>(std::clamp<std::int64_t>(tickSize, 0, 127));
    }
    if (QXQuotesUtil::isIndexSymbol(symbol)) return 2;
    if (P::isBILLSecType(secType) || P::isBONDSecType(secType) || P::isBONDYIELDSecType(secType)) return 5;
    const qx::Decimal value = number->toDecimal();
    const bool atLeastOne = !value.isNaN() && value.abs() >= qx::Decimal(1);
    if (P::isUSMarketType(market)) {
        if (P::isSTKSecType(secType) || P::isPLATESecType(secType) || QXQuotesUtil::isETFSymbol(symbol) ||
            P::isWARSecType(secType))
            return atLeastOne ? 2 : 4;
        return 2;
    }
    if (P::isHKMarketType(market)) return P::isFOPTSecType(secType) ? 1 : 3;
    if (P::isAMarketType(market)) return QXQuotesUtil::isETFSymbol(symbol) ? 3 : 2;
    if (P::isUKMarketType(market)) return P::isSTKSecType(secType) && !atLeastOne ? 4 : 2;
    if (P::isSingaporeMarketType(market) || P::isAUMarketType(market) || P::isForexSecType(market) ||
        P::isBONDSecType(market) || P::isNZMarketType(market))
        return 3;
    return 2;
}

bool QXNumberFormatter::shouldUseMaxScaleFormatter(QXSecType secType) {
    return secType == QXSecTypeCC || secType == QXSecTypeFOREX || secType == QXSecTypeBOND ||
           secType == QXSecTypeBONDYIELD;
}

// --- Formatting ---

std::optional<QString> QXNumberFormatter::placeholderOrRound(const std::optional<qx::Number> &number,
                                                             qx::Decimal *rounded, int *decimals) const {
    const std::optional<qx::Decimal> value = qx_number_formatter_detail::decimalOf(number);
    if (!value) return m_defaultValueConfig;
    const unsigned d = m_decimalsConfig
                           ? *m_decimalsConfig
                           : decimalsWithMarket(m_marketConfig, m_secTypeConfig, m_symbolConfig, number);
    *decimals = static_cast<int>(std::min(d, 127u));
    *rounded = *qx_number_formatter_detail::roundedNumber(number, *decimals, qx::RoundingMode::Plain);
    if (rounded->isZero() && !m_isOriginZeroConfig) {
        if (!m_zeroSymbolConfig.isNull()) return m_zeroSymbolConfig;
        return m_isPriceConfig ? QStringLiteral("--") : QStringLiteral("0.00");
    }
    return std::nullopt;
}

QString QXNumberFormatter::formate(const std::optional<qx::Number> &number) const {
    qx::Decimal rounded;
    int d = 0;
    if (std::optional<QString> placeholder = placeholderOrRound(number, &rounded, &d)) return *placeholder;
    const bool grouping = !m_noGrouping && qx_number_formatter_detail::groupingByPreference();
    QString text = qx_number_formatter_detail::fixedText(rounded, d, d, grouping, qx::RoundingMode::Plain);
    if (m_needPrefixConfig && rounded.signum() > 0) text.prepend(QLatin1Char('+'));
    return text;
}

QString QXNumberFormatter::formateValue(const qx::Value &value) const {
    return formate(qx::Number::fromValue(value));
}

QString QXNumberFormatter::formate(const std::optional<qx::Number> &number,
                                   const qx::NumberFormatter &formatter) const {
    qx::Decimal rounded;
    int d = 0;
    if (std::optional<QString> placeholder = placeholderOrRound(number, &rounded, &d)) return *placeholder;
    qx::NumberFormatter configured = formatter;
    configured.setMaximumFractionDigits(d);
    configured.setMinimumFractionDigits(d);
    configured.setUsesGroupingSeparator(!m_noGrouping && qx_number_formatter_detail::groupingByPreference());
    configured.setGroupingSeparator(QStringLiteral(","));
    QString text = configured.stringFromDecimal(rounded);
    if (m_needPrefixConfig && !rounded.isNegative()) text.prepend(QLatin1Char('+'));
    return text;
}

qx::Number QXNumberFormatter::formattedNumber(const qx::Number &number, std::int64_t decimals) {
    if (decimals < 0) return number;
    const int d = static_cast<int>(std::min<std::int64_t>(decimals, 127));
    return qx::Number(qx_number_formatter_detail::roundedNumber(number, d, qx::RoundingMode::Plain)
                          .value_or(qx::Decimal::nan()));
}
