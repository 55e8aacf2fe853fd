#include "core/utilities/QXNumberFormat.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace qx_nfmt_detail {

std::atomic<unsigned char> groupingFlag{1};

__extension__ typedef unsigned __int128 u128;

// 5^0 … 5^32: a 53-bit mantissa times any of them fits 128 bits.
constexpr int kMaxFastScale = 32;
struct PowersOfFive {
    u128 p[kMaxFastScale + 1] = {};
    constexpr PowersOfFive() {
        p[0] = 1;
        for (int i = 1; i <= kMaxFastScale; ++i)
            p[i] = p[i - 1] * 5;
    }
};
constexpr PowersOfFive kPowersOfFive;

// Where the exact value lies between u and u + 1.
enum class Remainder { Zero, BelowHalf, Half, AboveHalf };

// The integer part u of |x| × 10^q (q >= 0) for the exact binary value of x, and where the rest
// lies. False when u does not fit 64 bits or q is beyond the fast range.
bool scaleExactly(double x, int q, std::uint64_t *u, Remainder *rest) noexcept {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0 && m == 0) {
        *u = 0;
        *rest = Remainder::Zero;
        return true;
    }
    if (q > kMaxFastScale) return false;
    int e = biased == 0 ? -1074 : biased - 1075; // |x| = m × 2^e
    if (biased != 0) m |= std::uint64_t{1} << 52;
    // |x| × 10^q = m × 5^q × 2^(e + q)
    const u128 n = static_cast<u128>(m) * kPowersOfFive.p[q];
    const int shift = e + q;
    if (shift >= 0) {
        if (shift >= 64 || (n >> (64 - shift)) != 0) return false;
        *u = static_cast<std::uint64_t>(n << shift);
        *rest = Remainder::Zero;
        return true;
    }
    const int k = -shift;
    if (k > 128) { // below 2^-1: n < 2^128 <= 2^(k-1)
        *u = 0;
        *rest = Remainder::BelowHalf;
        return true;
    }
    const u128 whole = k == 128 ? 0 : n >> k;
    if ((whole >> 64) != 0) return false;
    const u128 fraction = k == 128 ? n : n & ((u128{1} << k) - 1);
    const u128 half = u128{1} << (k - 1);
    *u = static_cast<std::uint64_t>(whole);
    *rest = fraction == 0      ? Remainder::Zero
            : fraction < half  ? Remainder::BelowHalf
            : fraction == half ? Remainder::Half
                               : Remainder::AboveHalf;
    return true;
}

// The same beyond the fast range (a percent with more than 30 decimals): the exact value is
// printed with to_chars, which rounds halves to even; an exact half is printed one digit longer.
bool scaleExactlySlow(double x, int q, std::uint64_t *u, Remainder *rest) noexcept {
    char text[420];
    const double a = std::fabs(x);
    int exponent = 0;
    const double m = std::frexp(a, &exponent); // a = m × 2^exponent, 0.5 <= m < 1
    // An exact half: the odd mantissa's last bit stands for 2^-(q + 1).
    std::int64_t odd = static_cast<std::int64_t>(std::ldexp(m, 53));
    int e = exponent - 53;
    while (odd != 0 && (odd & 1) == 0) {
        odd >>= 1;
        ++e;
    }
    const bool half = odd != 0 && e == -(q + 1);
    const int digits = half ? q + 1 : q;
    const auto printed = std::to_chars(text, text + sizeof text, a, std::chars_format::fixed, digits);
    if (printed.ec != std::errc()) return false;
    std::uint64_t v = 0;
    for (const char *c = text; c < printed.ptr; ++c) {
        if (*c == '.') continue;
        const unsigned d = static_cast<unsigned>(*c - '0');
        if (v > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return false;
        v = v * 10 + d;
    }
    if (half) {
        *u = v / 10;
        *rest = Remainder::Half;
        return true;
    }
    // to_chars rounded to nearest: whether it went up is no longer known, but only ties matter
    // to the caller, and those took the branch above.
    *u = v;
    *rest = Remainder::Zero;
    return true;
}

// Eighth-like steps inside one thirty-second.
constexpr double kThirtySecondSteps[] = {0.0, 0.125, 0.25, 0.3125, 0.375, 0.5, 0.625, 0.75, 0.8125, 0.875};

// Bounded writer: stops two bytes before the end so that text and terminating zero fit.
struct Writer {
    char *out;
    std::size_t limit; // characters that may be written
    std::size_t n = 0;

    Writer(char *buffer, std::size_t size)
        : out(buffer)
        , limit(size >= 2 ? size - 2 : 0) {}

    void put(char c) noexcept {
        if (n < limit) out[n++] = c;
    }
    void put(const char *s, std::size_t len) noexcept {
        for (std::size_t i = 0; i < len; ++i)
            put(s[i]);
    }
    int finish(std::size_t size) noexcept {
        if (size > 0) out[std::min(n, size - 1)] = '\0';
        return static_cast<int>(n);
    }
};

int precisionOf(std::uint64_t word) noexcept {
    const auto p = static_cast<std::int32_t>(static_cast<std::uint32_t>(word & 0xFFFFFFFFu));
    return std::clamp(p, 0, QXNumberFormat::kMaxPrecision);
}

bool tieToEven(std::uint64_t word) noexcept {
    return (word >> 32) == 1;
}

// Digits of u, most significant first; returns the count.
int digitsOf(std::uint64_t u, char *digits) noexcept {
    char tmp[24];
    int n = 0;
    do {
        tmp[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    for (int i = 0; i < n; ++i)
        digits[i] = tmp[n - 1 - i];
    return n;
}

// Writes sign, grouped integer part, fraction and percent sign from the digits of the
// scaled, rounded magnitude.
int writeDigits(const char *D, int n, int p, bool negative, bool nonZero, std::uint64_t options, char *buffer,
                std::size_t size) noexcept {
    Writer w(buffer, size);
    const char groupSeparator = static_cast<char>((options >> 8) & 0xFF);
    const char decimalSeparator = static_cast<char>((options >> 16) & 0xFF);
    if (nonZero) {
        if (negative)
            w.put('-');
        else if (options & QXNumberFormat::kPlusSignBit)
            w.put('+');
    }
    const int k = n - p;
    if (k <= 0) {
        w.put('0');
    } else if ((options & QXNumberFormat::kGroupingBit) && k > 3) {
        for (int i = 0; i < k; ++i) {
            if (i > 0 && (k - i) % 3 == 0) w.put(groupSeparator);
            w.put(D[i]);
        }
    } else {
        w.put(D, static_cast<std::size_t>(k));
    }
    if (p > 0) {
        char F[QXNumberFormat::kMaxPrecision];
        for (int i = 0; i < p; ++i) {
            const int index = n - p + i; // digit of D, or a leading zero
            F[i] = index >= 0 ? D[index] : '0';
        }
        int fLength = p;
        if (options & QXNumberFormat::kTrimBit) {
            while (fLength > 0 && F[fLength - 1] == '0')
                --fLength;
        }
        if (fLength > 0) {
            w.put(decimalSeparator);
            w.put(F, static_cast<std::size_t>(fLength));
        }
    }
    if (options & QXNumberFormat::kPercentBit) w.put('%');
    return w.finish(size);
}

// The plain print of the fallback, copied into the buffer as snprintf would.
int plainPrint(double x, int p, char *buffer, std::size_t size) noexcept {
    char wide[420]; // 309 integer digits, sign, point, 32 decimals
    const auto result = std::to_chars(wide, wide + sizeof wide, x, std::chars_format::fixed, p);
    const std::size_t length = result.ec == std::errc() ? static_cast<std::size_t>(result.ptr - wide) : 0;
    if (size > 0) {
        const std::size_t copied = std::min(length, size - 1);
        std::memcpy(buffer, wide, copied);
        buffer[copied] = '\0';
    }
    return static_cast<int>(length);
}

bool isBlank(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isCSpace(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// strtod in the C locale: leading white space, a sign, decimal or "0x" hexadecimal digits,
// "inf" and "nan". Returns the end of what was read (== begin when nothing).
const char *readDouble(const char *begin, const char *end, double *value) noexcept {
    const char *p = begin;
    while (p < end && isCSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p >= end || *p == '+' || *p == '-') return begin;
    double v = 0;
    std::from_chars_result r;
    if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        r = std::from_chars(p + 2, end, v, std::chars_format::hex);
        if (r.ec == std::errc::invalid_argument) { // "0x" without digits reads as 0
            r = std::from_chars(p, p + 1, v);
        }
    } else {
        r = std::from_chars(p, end, v);
    }
    if (r.ec == std::errc::invalid_argument) return begin;
    if (r.ec == std::errc::result_out_of_range) {
        // strtod answers ±HUGE_VAL on overflow and 0 on underflow; from_chars leaves v as it was.
        const char *e =
            std::find_if(p, r.ptr, [](char c) { return c == 'e' || c == 'E' || c == 'p' || c == 'P'; });
        const bool negativeExponent = e != r.ptr && e + 1 < r.ptr && e[1] == '-';
        const bool zeroIntegerPart = std::all_of(p, std::find(p, e, '.'), [](char c) { return c == '0'; });
        v = negativeExponent || (e == r.ptr && zeroIntegerPart) ? 0.0
                                                                : std::numeric_limits<double>::infinity();
    }
    *value = negative ? -v : v;
    return r.ptr;
}

thread_local char regroupBuffer[QXNumberFormat::kBufferSize];
thread_local char presetBuffers[4][QXNumberFormat::kBufferSize];

} // namespace qx_nfmt_detail

bool QXNumberFormat::isGroupingEnabled() noexcept {
    return qx_nfmt_detail::groupingFlag.load(std::memory_order_relaxed) != 0;
}

void QXNumberFormat::setGroupingEnabled(bool enabled) noexcept {
    qx_nfmt_detail::groupingFlag.store(enabled ? 1 : 0, std::memory_order_relaxed);
}

int QXNumberFormat::formatDouble(double value, std::uint64_t precision, std::uint64_t options, char *buffer,
                                 std::size_t size) noexcept {
    if (!std::isfinite(value)) {
        if (buffer && size > 0) buffer[0] = '\0';
        return 0;
    }
    if (!buffer) return 0;
    using qx_nfmt_detail::Remainder;
    const int p = qx_nfmt_detail::precisionOf(precision);
    const bool percent = (options & kPercentBit) != 0;
    // The exact binary value of the double is rounded (a percent scales by 10^(p + 2), never by
    // a rounded product x * 100). Ties are exact halves of that value: to the even neighbour
    // under tie rule 1, else away from zero.
    const int q = percent ? p + 2 : p;
    std::uint64_t u = 0;
    Remainder rest = Remainder::Zero;
    if (!qx_nfmt_detail::scaleExactly(value, q, &u, &rest) &&
        !qx_nfmt_detail::scaleExactlySlow(value, q, &u, &rest))
        return qx_nfmt_detail::plainPrint(percent ? value * 100.0 : value, p, buffer, size);
    const bool up = rest == Remainder::AboveHalf ||
                    (rest == Remainder::Half && (!qx_nfmt_detail::tieToEven(precision) || (u & 1) != 0));
    if (up) {
        if (u == std::numeric_limits<std::uint64_t>::max())
            return qx_nfmt_detail::plainPrint(percent ? value * 100.0 : value, p, buffer, size);
        ++u;
    }
    const double x = value;
    char digits[24];
    const int n = qx_nfmt_detail::digitsOf(u, digits);
    return qx_nfmt_detail::writeDigits(digits, n, p, x < 0, u != 0, options, buffer, size);
}

int QXNumberFormat::formatInteger(std::int64_t value, std::uint64_t options, char *buffer,
                                  std::size_t size) noexcept {
    if (!buffer) return 0;
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char digits[24];
    int n = qx_nfmt_detail::digitsOf(magnitude, digits);
    if ((options & kPercentBit) && magnitude != 0) {
        // The hundredfold may not fit 64 bits: append the two zeros as digits.
        digits[n++] = '0';
        digits[n++] = '0';
    }
    return qx_nfmt_detail::writeDigits(digits, n, 0, negative, magnitude != 0, options, buffer, size);
}

const char *QXNumberFormat::regroup(const char *text, int grouping) noexcept {
    if (!text || !*text) return nullptr;
    const char *p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '+' || *p == '-') ++p;
    if (!*p) return nullptr;

    bool hasDigit = false;
    bool hasComma = false;
    const char *q = p;
    const char *firstDot = nullptr;
    for (; *q; ++q) {
        const char c = *q;
        if (c >= '0' && c <= '9') {
            hasDigit = true;
        } else if (c == ',') {
            hasComma = true;
        } else if (c == '.') {
            if (!firstDot) firstDot = q;
        } else {
            break;
        }
    }
    const char *numberEnd = q;
    for (; *q; ++q) {
        if (!qx_nfmt_detail::isBlank(*q)) return nullptr;
    }
    if (!hasDigit) return nullptr;

    char *out = qx_nfmt_detail::regroupBuffer;
    if (hasComma == (grouping != 0)) {
        const std::size_t length = std::min(std::strlen(text), kBufferSize - 1);
        std::memcpy(out, text, length);
        out[length] = '\0';
        return out;
    }
    const int fraction = firstDot ? static_cast<int>(numberEnd - firstDot - 1) : 0;
    const Parsed parsed = parseDecimal(text);
    if (!parsed.ok) return nullptr;
    const std::uint64_t options = kPlainWord | (grouping ? kGroupingBit : 0);
    const std::uint64_t precision =
        kTieToEven | static_cast<std::uint32_t>(std::min(fraction, kMaxPrecision));
    formatDouble(parsed.value, precision, options, out, kBufferSize);
    return out;
}

QXNumberFormat::Parsed QXNumberFormat::parseDecimal(const char *text) noexcept {
    if (!text) return {};
    char copy[128];
    std::size_t n = 0;
    for (const char *p = text; *p && n < sizeof copy - 1; ++p) {
        if (*p != ',') copy[n++] = *p;
    }
    copy[n] = '\0';
    double value = 0;
    const char *end = qx_nfmt_detail::readDouble(copy, copy + n, &value);
    if (end == copy) return {0, false};
    while (end < copy + n && qx_nfmt_detail::isBlank(*end))
        ++end;
    return {value, end == copy + n};
}

double QXNumberFormat::fractionOf32ndsCode(int code) noexcept {
    code = std::clamp(code, 0, 319);
    return (code / 10 + qx_nfmt_detail::kThirtySecondSteps[code % 10]) / 32.0;
}

int QXNumberFormat::format32nds(double value, bool plusSign, char *buffer, std::size_t size) noexcept {
    if (!buffer || size < 2) return 0;
    // Integer parts beyond 64 bits have no thirty-seconds text.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) {
        buffer[0] = '\0';
        return 0;
    }
    const double a = std::fabs(value);
    const double integerPart = std::floor(a);
    const double r = a - integerPart;
    int code = -1;
    for (int c = 0; c < 320; ++c) {
        if (std::fabs(fractionOf32ndsCode(c) - r) < 1e-10) {
            code = c;
            break;
        }
    }
    if (code < 0) {
        const float scaled = static_cast<float>(r) * 3200.0f / 10.0f;
        code = std::clamp(static_cast<int>(std::lround(scaled)), 0, 319);
    }
    qx_nfmt_detail::Writer w(buffer, size);
    if (a >= 1e-15) {
        if (value < 0)
            w.put('-');
        else if (plusSign)
            w.put('+');
    }
    char digits[24];
    const int n = qx_nfmt_detail::digitsOf(static_cast<std::uint64_t>(integerPart), digits);
    w.put(digits, static_cast<std::size_t>(n));
    w.put('\'');
    w.put(static_cast<char>('0' + code / 100));
    w.put(static_cast<char>('0' + code / 10 % 10));
    w.put(static_cast<char>('0' + code % 10));
    return w.finish(size);
}

QXNumberFormat::Parsed QXNumberFormat::parse32nds(const char *text) noexcept {
    if (!text) return {};
    const char *p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    const char *mark = std::strchr(p, '\'');
    if (!mark) return parseDecimal(p);
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // The integer part: leading decimal digits of the part before the mark, "," dropped.
    char integerText[32];
    std::size_t n = 0;
    for (const char *q = p; q < mark && n < sizeof integerText - 1; ++q) {
        if (*q != ',') integerText[n++] = *q;
    }
    double integer = 0;
    for (std::size_t i = 0; i < n && integerText[i] >= '0' && integerText[i] <= '9'; ++i)
        integer = integer * 10 + (integerText[i] - '0');

    const char *after = mark + 1;
    if (!*after) return {negative ? -integer : integer, true};
    char codeText[4] = {'0', '0', '0', '\0'};
    for (int i = 0; i < 3 && after[i]; ++i)
        codeText[i] = after[i];
    int code = 0;
    for (int i = 0; i < 3 && codeText[i] >= '0' && codeText[i] <= '9'; ++i)
        code = code * 10 + (codeText[i] - '0');
    const double result = integer + fractionOf32ndsCode(std::clamp(code, 0, 319));
    return {negative ? -result : result, true};
}

std::uint64_t QXNumberFormat::optionsOf(Preset preset) noexcept {
    const std::uint64_t grouping = isGroupingEnabled() ? kGroupingBit : 0;
    switch (preset) {
    case Preset::Plain:
        return kPlainWord | grouping;
    case Preset::Signed:
        return kSignedWord | grouping;
    case Preset::Percent:
        return kPercentWord | grouping;
    case Preset::SignedPercent:
        return kSignedPercentWord | grouping;
    }
    return kPlainWord | grouping;
}

std::pair<std::uint64_t, std::uint64_t> QXNumberFormat::precisionPair(int precision) noexcept {
    return {kTieToEven | static_cast<std::uint32_t>(precision), optionsOf(Preset::Plain)};
}

int QXNumberFormat::formatPreset(Preset preset, double value, int precision, char *buffer,
                                 std::size_t size) noexcept {
    return formatDouble(value, kTieToEven | static_cast<std::uint32_t>(precision), optionsOf(preset), buffer,
                        size);
}

const char *QXNumberFormat::presetBuffer(Preset preset, double value, int precision) noexcept {
    char *buffer = qx_nfmt_detail::presetBuffers[static_cast<int>(preset)];
    return formatPreset(preset, value, precision, buffer, kBufferSize) > 0 ? buffer : nullptr;
}

QString QXNumberFormat::presetString(Preset preset, double value, int precision) {
    char buffer[kBufferSize];
    const int n = formatPreset(preset, value, precision, buffer, kBufferSize);
    return n > 0 ? QString::fromLatin1(buffer, std::min<int>(n, kBufferSize - 1)) : QString();
}

QString QXNumberFormat::presetString(Preset preset, double value, int precision, const QString &fallback) {
    const QString text = presetString(preset, value, precision);
    return text.isEmpty() ? fallback : text;
}

QString QXNumberFormat::presetString(Preset preset, const std::optional<qx::Number> &number, int precision,
                                     const QString &fallback) {
    if (!number) return fallback;
    return presetString(preset, number->toDouble(), precision, fallback);
}

QString QXNumberFormat::signedPercentString(double value) {
    return presetString(Preset::SignedPercent, value, 2);
}

QString QXNumberFormat::stringFromInteger(std::int64_t value) {
    char buffer[kBufferSize];
    const int n = formatInteger(value, optionsOf(Preset::Plain), buffer, kBufferSize);
    return n > 0 ? QString::fromLatin1(buffer, n) : QString();
}

QString QXNumberFormat::stringFromDouble(double value, int precision, bool grouping) {
    return stringFromDouble(value, kTieToEven | static_cast<std::uint32_t>(precision),
                            kPlainWord | (grouping ? kGroupingBit : 0));
}

QString QXNumberFormat::stringFromDouble(double value, std::uint64_t precision, std::uint64_t options) {
    char buffer[kBufferSize];
    const int n = formatDouble(value, precision, options, buffer, kBufferSize);
    if (n <= 0) return QString();
    return QString::fromLatin1(buffer, std::min<int>(n, kBufferSize - 1));
}

QString QXNumberFormat::format(std::optional<std::int64_t> integer, std::optional<bool> grouping,
                               const QString &fallback) {
    if (!integer) return fallback;
    const bool group = grouping.value_or(isGroupingEnabled());
    char buffer[kBufferSize];
    const int n = formatInteger(*integer, kPlainWord | (group ? kGroupingBit : 0), buffer, kBufferSize);
    return n > 0 ? QString::fromLatin1(buffer, n) : fallback;
}

QString QXNumberFormat::format(std::optional<double> value, int precision, std::optional<bool> grouping,
                               const QString &fallback) {
    if (!value || !std::isfinite(*value)) return fallback;
    const QString text = stringFromDouble(*value, precision, grouping.value_or(isGroupingEnabled()));
    return text.isEmpty() ? fallback : text;
}

QString QXNumberFormat::formatWithOptions(std::optional<double> value, std::uint64_t precision,
                                          std::uint64_t options, const QString &fallback) {
    if (!value || !std::isfinite(*value)) return fallback;
    const QString text = stringFromDouble(*value, precision, options & kOptionMask);
    return text.isEmpty() ? fallback : text;
}

QString QXNumberFormat::regroupedString(const QString &text) {
    return regroupedString(text, std::nullopt);
}

QString QXNumberFormat::regroupedString(const QString &text, std::optional<bool> grouping) {
    if (text.isEmpty()) return QString();
    const QByteArray latin = text.toLatin1();
    const char *result = regroup(latin.constData(), grouping.value_or(isGroupingEnabled()) ? 1 : 0);
    return result ? QString::fromLatin1(result) : QString();
}

std::optional<double> QXNumberFormat::numberFromDecimalText(const QString &text) {
    if (text.isNull()) return std::nullopt;
    const Parsed parsed = parseDecimal(text.toLatin1().constData());
    return parsed.ok ? std::optional<double>(parsed.value) : std::nullopt;
}

std::optional<double> QXNumberFormat::numberFrom32ndsText(const QString &text) {
    if (text.isNull()) return std::nullopt;
    const Parsed parsed = parse32nds(text.toLatin1().constData());
    return parsed.ok ? std::optional<double>(parsed.value) : std::nullopt;
}

QString QXNumberFormat::string32nds(double value, bool plusSign) {
    char buffer[kBufferSize];
    const int n = format32nds(value, plusSign, buffer, kBufferSize);
    return n > 0 ? QString::fromLatin1(buffer, n) : QString();
}

QString QXNumberFormat::string32nds(const std::optional<qx::Number> &number, bool plusSign) {
    if (!number) return QString();
    return string32nds(number->toDouble(), plusSign);
}
