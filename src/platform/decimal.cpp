#include "platform/decimal.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>

namespace qx {

// Wide unsigned arithmetic for intermediates: products and shifted dividends need up to 77 digits.
namespace decimal_detail {

__extension__ typedef unsigned __int128 u128;
__extension__ typedef __int128 i128;

struct U256 {
    std::uint64_t w[4] = {0, 0, 0, 0}; // little-endian limbs

    static constexpr U256 from128(u128 v) {
        U256 r;
        r.w[0] = static_cast<std::uint64_t>(v);
        r.w[1] = static_cast<std::uint64_t>(v >> 64);
        return r;
    }
    constexpr bool isZero() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    constexpr bool fits128() const { return (w[2] | w[3]) == 0; }
    constexpr u128 low128() const { return (static_cast<u128>(w[1]) << 64) | w[0]; }
    constexpr int limbs() const {
        for (int i = 3; i >= 0; --i)
            if (w[i] != 0) return i + 1;
        return 0;
    }
};

constexpr int cmp256(const U256 &a, const U256 &b) {
    for (int i = 3; i >= 0; --i) {
        if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    }
    return 0;
}

constexpr U256 add256(const U256 &a, const U256 &b) {
    U256 r;
    u128 carry = 0;
    for (int i = 0; i < 4; ++i) {
        const u128 s = static_cast<u128>(a.w[i]) + b.w[i] + carry;
        r.w[i] = static_cast<std::uint64_t>(s);
        carry = s >> 64;
    }
    return r;
}

// a - b, a >= b
constexpr U256 sub256(const U256 &a, const U256 &b) {
    U256 r;
    std::uint64_t borrow = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t x = a.w[i];
        const std::uint64_t y = b.w[i];
        const std::uint64_t d = x - y - borrow;
        borrow = (x < y || (x == y && borrow)) ? 1 : 0;
        r.w[i] = d;
    }
    return r;
}

// a × m; the caller guarantees the product fits.
constexpr U256 mulSmall(const U256 &a, std::uint64_t m) {
    U256 r;
    u128 carry = 0;
    for (int i = 0; i < 4; ++i) {
        const u128 p = static_cast<u128>(a.w[i]) * m + carry;
        r.w[i] = static_cast<std::uint64_t>(p);
        carry = p >> 64;
    }
    return r;
}

constexpr U256 mul128(u128 a, u128 b) {
    const std::uint64_t a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
    const std::uint64_t b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
    const u128 p00 = static_cast<u128>(a0) * b0;
    const u128 p01 = static_cast<u128>(a0) * b1;
    const u128 p10 = static_cast<u128>(a1) * b0;
    const u128 p11 = static_cast<u128>(a1) * b1;
    U256 r;
    r.w[0] = static_cast<std::uint64_t>(p00);
    const u128 mid = (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
    r.w[1] = static_cast<std::uint64_t>(mid);
    const u128 high = (mid >> 64) + (p01 >> 64) + (p10 >> 64) + static_cast<std::uint64_t>(p11);
    r.w[2] = static_cast<std::uint64_t>(high);
    r.w[3] = static_cast<std::uint64_t>((high >> 64) + (p11 >> 64));
    return r;
}

struct Pow10Tables {
    std::uint64_t p64[20] = {};
    u128 p128[39] = {};
    U256 p256[78] = {};
    constexpr Pow10Tables() {
        p64[0] = 1;
        for (int i = 1; i < 20; ++i)
            p64[i] = p64[i - 1] * 10;
        p128[0] = 1;
        for (int i = 1; i < 39; ++i)
            p128[i] = p128[i - 1] * 10;
        p256[0] = U256::from128(1);
        for (int i = 1; i < 78; ++i)
            p256[i] = mulSmall(p256[i - 1], 10);
    }
};

constexpr Pow10Tables kPow10;
constexpr u128 kMaxMantissa = kPow10.p128[38] - 1; // 38 nines

// (hi:lo) / d with hi < d.
inline std::uint64_t div128by64(std::uint64_t hi, std::uint64_t lo, std::uint64_t d, std::uint64_t &rem) {
#if defined(__x86_64__)
    std::uint64_t q, r;
    __asm__("divq %4" : "=a"(q), "=d"(r) : "a"(lo), "d"(hi), "rm"(d));
    rem = r;
    return q;
#else
    const u128 n = (static_cast<u128>(hi) << 64) | lo;
    rem = static_cast<std::uint64_t>(n % d);
    return static_cast<std::uint64_t>(n / d);
#endif
}

inline u128 divmod128by64(u128 x, std::uint64_t d, std::uint64_t &rem) {
    const std::uint64_t hi = static_cast<std::uint64_t>(x >> 64);
    const std::uint64_t lo = static_cast<std::uint64_t>(x);
    const std::uint64_t qhi = hi / d;
    const std::uint64_t qlo = div128by64(hi % d, lo, d, rem);
    return (static_cast<u128>(qhi) << 64) | qlo;
}

// x /= d, returns the remainder.
inline std::uint64_t divSmall(U256 &x, std::uint64_t d) {
    std::uint64_t rem = 0;
    for (int i = 3; i >= 0; --i)
        x.w[i] = div128by64(rem, x.w[i], d, rem);
    return rem;
}

// Knuth's algorithm D on 64-bit limbs: u (m limbs) by v (n >= 2 limbs, top limb non-zero).
inline void divKnuth(const std::uint64_t *u, int m, const std::uint64_t *v, int n, std::uint64_t *q,
                     std::uint64_t *r) {
    const int s = std::countl_zero(v[n - 1]);
    std::uint64_t vn[4] = {};
    std::uint64_t un[5] = {};
    for (int i = n - 1; i > 0; --i)
        vn[i] = s ? (v[i] << s) | (v[i - 1] >> (64 - s)) : v[i];
    vn[0] = v[0] << s;
    un[m] = s ? u[m - 1] >> (64 - s) : 0;
    for (int i = m - 1; i > 0; --i)
        un[i] = s ? (u[i] << s) | (u[i - 1] >> (64 - s)) : u[i];
    un[0] = u[0] << s;

    for (int j = m - n; j >= 0; --j) {
        const u128 num = (static_cast<u128>(un[j + n]) << 64) | un[j + n - 1];
        u128 qhat = num / vn[n - 1];
        u128 rhat = num - qhat * vn[n - 1];
        while ((qhat >> 64) != 0 || qhat * vn[n - 2] > ((rhat << 64) | un[j + n - 2])) {
            --qhat;
            rhat += vn[n - 1];
            if ((rhat >> 64) != 0) break;
        }
        // Multiply and subtract.
        i128 borrow = 0;
        i128 t = 0;
        for (int i = 0; i < n; ++i) {
            const u128 p = qhat * vn[i];
            t = static_cast<i128>(un[i + j]) - borrow - static_cast<i128>(static_cast<std::uint64_t>(p));
            un[i + j] = static_cast<std::uint64_t>(t);
            borrow = static_cast<i128>(p >> 64) - (t >> 64);
        }
        t = static_cast<i128>(un[j + n]) - borrow;
        un[j + n] = static_cast<std::uint64_t>(t);
        q[j] = static_cast<std::uint64_t>(qhat);
        if (t < 0) { // added back: qhat was one too large
            --q[j];
            u128 carry = 0;
            for (int i = 0; i < n; ++i) {
                const u128 sum = static_cast<u128>(un[i + j]) + vn[i] + carry;
                un[i + j] = static_cast<std::uint64_t>(sum);
                carry = sum >> 64;
            }
            un[j + n] += static_cast<std::uint64_t>(carry);
        }
    }
    for (int i = 0; i < n; ++i)
        r[i] = s ? (un[i] >> s) | (un[i + 1] << (64 - s)) : un[i];
}

// quotient and remainder of a / b, b != 0.
inline void divmod256(const U256 &a, const U256 &b, U256 &quotient, U256 &remainder) {
    quotient = U256{};
    remainder = U256{};
    const int n = b.limbs();
    if (n == 1) {
        quotient = a;
        remainder.w[0] = divSmall(quotient, b.w[0]);
        return;
    }
    const int m = a.limbs();
    if (m < n || cmp256(a, b) < 0) {
        remainder = a;
        return;
    }
    divKnuth(a.w, m, b.w, n, quotient.w, remainder.w);
}

inline int digits128(u128 v) {
    if (v == 0) return 0;
    const int bits = 128 - (static_cast<std::uint64_t>(v >> 64) != 0
                                ? std::countl_zero(static_cast<std::uint64_t>(v >> 64))
                                : 64 + std::countl_zero(static_cast<std::uint64_t>(v)));
    // bits × log10(2), then one correction step.
    int d = (bits * 1233) >> 12;
    if (d < 38 && v >= kPow10.p128[d])
        ++d;
    else if (d == 38 && v >= kPow10.p128[38])
        ++d;
    return d == 0 ? 1 : d;
}

inline int digits256(const U256 &v) {
    if (v.fits128()) return digits128(v.low128());
    const int top = v.limbs() - 1;
    const int bits = 64 * top + 64 - std::countl_zero(v.w[top]);
    int d = (bits * 1233) >> 12;
    while (d < 78 && cmp256(v, kPow10.p256[d]) >= 0)
        ++d;
    return d;
}

inline U256 mulPow10(U256 v, int k) {
    while (k >= 19) {
        v = mulSmall(v, kPow10.p64[19]);
        k -= 19;
    }
    if (k > 0) v = mulSmall(v, kPow10.p64[k]);
    return v;
}

inline void divmodPow10(const U256 &v, int k, U256 &q, U256 &r) {
    if (k <= 19) {
        q = v;
        r = U256{};
        r.w[0] = divSmall(q, kPow10.p64[k]);
        return;
    }
    divmod256(v, kPow10.p256[k], q, r);
}

inline int stripZeros64(std::uint64_t &m, int maxSteps) {
    int n = 0;
    while (n < maxSteps && m % 10 == 0) {
        m /= 10;
        ++n;
    }
    return n;
}

// Strips at most `maxSteps` trailing zeros; returns how many went. A mantissa that still needs
// more than 64 bits when the steps run out stays as it is.
inline int stripZeros128(u128 &m, int maxSteps) {
    if (m == 0) return 0;
    int n = 0;
    while ((m >> 64) != 0) {
        if (n >= maxSteps) return n;
        std::uint64_t rem = 0;
        const u128 q = divmod128by64(m, 10, rem);
        if (rem != 0) return n;
        m = q;
        ++n;
    }
    std::uint64_t low = static_cast<std::uint64_t>(m);
    n += stripZeros64(low, maxSteps - n);
    m = low;
    return n;
}

// Where the dropped digits of a rounding lie relative to half a unit of the last kept digit.
enum class Tail { Exact, Below, Half, Above };

inline bool roundsAway(Tail tail, bool negative, bool lastOdd, RoundingMode mode) {
    switch (mode) {
    case RoundingMode::Plain:
        return tail == Tail::Half || tail == Tail::Above;
    case RoundingMode::Bankers:
        return tail == Tail::Above || (tail == Tail::Half && lastOdd);
    case RoundingMode::Down:
        return negative && tail != Tail::Exact;
    case RoundingMode::Up:
        return !negative && tail != Tail::Exact;
    }
    return false;
}

} // namespace decimal_detail

// The one place that builds values from parts.
struct DecimalAccess {
    static Decimal make(decimal_detail::u128 mantissa, int exponent, bool negative) {
        Decimal d;
        d.m_lo = static_cast<std::uint64_t>(mantissa);
        d.m_hi = static_cast<std::uint64_t>(mantissa >> 64);
        d.m_exponent = static_cast<std::int8_t>(exponent);
        d.m_flags = (negative && mantissa != 0) ? Decimal::kNegative : 0;
        return d;
    }
};

namespace decimal_detail {

inline u128 mantissa(const Decimal &d) {
    return (static_cast<u128>(d.mantissaHigh()) << 64) | d.mantissaLow();
}
inline Decimal make(u128 m, int exponent, bool negative) {
    return DecimalAccess::make(m, exponent, negative);
}

// Arithmetic on wide intermediates.
struct Ops {

    struct Finished {
        Decimal value;
        CalculationError error = CalculationError::NoError;
        bool inexact = false;
    };

    // The exact value (m + f) × 10^e, where f lies strictly between 0 and 1 when `sticky`, rounded
    // to 38 digits and to an exponent of at least `minExponent` (>= -128). A non-zero value that
    // rounds to 0 is an underflow when `zeroIsUnderflow`.
    [[gnu::noinline]] static Finished finish(const U256 &m, long e, bool negative, bool sticky,
                                             RoundingMode mode, long minExponent = Decimal::kMinExponent,
                                             bool zeroIsUnderflow = true) {
        Finished out;
        if (m.isZero() && !sticky) return out;
        const int digits = digits256(m);
        long drop = std::max<long>({digits - Decimal::kMaxDigits, minExponent - e, 0});
        u128 q = 0;
        if (drop > 0) {
            Tail tail;
            bool lastOdd = false;
            if (drop > digits) {
                // Every digit goes; what remains is below half a unit.
                q = 0;
                tail = Tail::Below;
            } else {
                U256 qq, rr;
                divmodPow10(m, static_cast<int>(drop), qq, rr);
                q = qq.low128();
                lastOdd = (static_cast<std::uint64_t>(q) & 1) != 0;
                const int c = cmp256(rr, mulSmall(kPow10.p256[drop - 1], 5));
                if (c < 0)
                    tail = (rr.isZero() && !sticky) ? Tail::Exact : Tail::Below;
                else if (c == 0)
                    tail = sticky ? Tail::Above : Tail::Half;
                else
                    tail = Tail::Above;
            }
            out.inexact = tail != Tail::Exact;
            if (roundsAway(tail, negative, lastOdd, mode)) {
                ++q;
                if (q > kMaxMantissa) {
                    q /= 10;
                    ++drop;
                }
            }
            e += drop;
        } else {
            // Callers give at least one digit to drop whenever the value is inexact.
            out.inexact = sticky;
            q = m.low128();
        }
        if (q == 0) {
            if (out.inexact && zeroIsUnderflow) out.error = CalculationError::Underflow;
            return out;
        }
        if (e < Decimal::kMaxExponent)
            e += stripZeros128(q, static_cast<int>(std::min<long>(Decimal::kMaxExponent - e, 40)));
        if (e > Decimal::kMaxExponent) {
            const long pad = e - Decimal::kMaxExponent;
            if (digits128(q) + pad > Decimal::kMaxDigits) {
                out.value = negative ? Decimal::minimum() : Decimal::maximum();
                out.error = CalculationError::Overflow;
                return out;
            }
            q *= kPow10.p128[pad];
            e = Decimal::kMaxExponent;
        }
        out.value = make(q, static_cast<int>(e), negative);
        return out;
    }

    static Finished finish128(u128 m, long e, bool negative, RoundingMode mode) {
        Finished out;
        if (finishExact(out.value, m, e, negative)) return out;
        return finish(U256::from128(m), e, negative, false, mode);
    }

    // Writes m × 10^e when it needs no rounding and fits the exponent range; false otherwise.
    [[gnu::always_inline]] static inline bool finishExact(Decimal &out, u128 m, long e, bool negative) {
        if (m > kMaxMantissa || e < Decimal::kMinExponent || e > Decimal::kMaxExponent) return false;
        if ((m >> 64) == 0) {
            std::uint64_t low = static_cast<std::uint64_t>(m);
            if (low == 0) {
                out = Decimal();
                return true;
            }
            while (e < Decimal::kMaxExponent && low % 10 == 0) {
                low /= 10;
                ++e;
            }
            out = make(low, static_cast<int>(e), negative);
            return true;
        }
        e += stripZeros128(m, static_cast<int>(Decimal::kMaxExponent - e));
        out = make(m, static_cast<int>(e), negative);
        return true;
    }

    static CalculationError addSigned(Decimal &result, const Decimal &a, const Decimal &b, bool negateB,
                                      RoundingMode mode) {
        if (a.isNaN() || b.isNaN()) {
            result = Decimal::nan();
            return CalculationError::NoError;
        }
        const bool bNeg = b.isNegative() != negateB;
        if (b.isZero()) {
            result = a;
            return CalculationError::NoError;
        }
        if (a.isZero()) {
            result = b;
            if (negateB) result = -b;
            return CalculationError::NoError;
        }
        const bool aNeg = a.isNegative();
        // Fast path: both mantissas within 64 bits and a small exponent gap.
        if (a.mantissaHigh() == 0 && b.mantissaHigh() == 0) {
            const int d = a.exponent() - b.exponent();
            if (d >= -19 && d <= 19) {
                u128 x = a.mantissaLow(), y = b.mantissaLow();
                long e = a.exponent();
                if (d > 0) {
                    x *= kPow10.p64[d];
                    e = b.exponent();
                } else if (d < 0) {
                    y *= kPow10.p64[-d];
                }
                bool exact;
                if (aNeg == bNeg)
                    exact = finishExact(result, x + y, e, aNeg);
                else if (x >= y)
                    exact = finishExact(result, x - y, e, aNeg);
                else
                    exact = finishExact(result, y - x, e, bNeg);
                if (exact) return CalculationError::NoError;
            }
        }
        return addWide(result, a, b, aNeg, bNeg, mode);
    }

    // The operand with the larger exponent goes first; sums that need rounding.
    [[gnu::noinline]] static CalculationError addWide(Decimal &result, const Decimal &a, const Decimal &b,
                                                      bool aNeg, bool bNeg, RoundingMode mode) {
        const Decimal *big = &a, *small = &b;
        bool bigNeg = aNeg, smallNeg = bNeg;
        if (a.exponent() < b.exponent()) {
            std::swap(big, small);
            std::swap(bigNeg, smallNeg);
        }
        const long d = long(big->exponent()) - small->exponent();
        const u128 mb = mantissa(*big);
        const int pb = digits128(mb);
        Finished f;
        if (pb + d <= 77) {
            const U256 x = mulPow10(U256::from128(mb), static_cast<int>(d));
            const U256 y = U256::from128(mantissa(*small));
            if (bigNeg == smallNeg)
                f = finish(add256(x, y), small->exponent(), bigNeg, false, mode);
            else if (cmp256(x, y) >= 0)
                f = finish(sub256(x, y), small->exponent(), bigNeg, false, mode);
            else
                f = finish(sub256(y, x), small->exponent(), smallNeg, false, mode);
        } else {
            // The smaller operand lies below one unit of the larger one widened to 40 digits.
            const int t = 40 - pb;
            U256 x = mulPow10(U256::from128(mb), t);
            if (bigNeg != smallNeg) x = sub256(x, U256::from128(1));
            f = finish(x, long(big->exponent()) - t, bigNeg, true, mode);
        }
        result = f.value;
        // Sums round silently; only the range errors are reported.
        return f.error == CalculationError::LossOfPrecision ? CalculationError::NoError : f.error;
    }

    static CalculationError multiply(Decimal &result, const Decimal &a, const Decimal &b, RoundingMode mode) {
        if (a.isNaN() || b.isNaN()) {
            result = Decimal::nan();
            return CalculationError::NoError;
        }
        const bool negative = a.isNegative() != b.isNegative();
        const long e = long(a.exponent()) + b.exponent();
        if (a.isZero() || b.isZero()) {
            result = Decimal();
            return CalculationError::NoError;
        }
        if (a.mantissaHigh() == 0 && b.mantissaHigh() == 0) {
            const u128 p = static_cast<u128>(a.mantissaLow()) * b.mantissaLow();
            if (finishExact(result, p, e, negative)) return CalculationError::NoError;
        }
        const Finished f = finish(mul128(mantissa(a), mantissa(b)), e, negative, false, mode);
        result = f.value;
        if (f.error != CalculationError::NoError) return f.error;
        return f.inexact ? CalculationError::LossOfPrecision : CalculationError::NoError;
    }

    static CalculationError divide(Decimal &result, const Decimal &a, const Decimal &b, RoundingMode mode) {
        if (a.isNaN() || b.isNaN()) {
            result = Decimal::nan();
            return CalculationError::NoError;
        }
        if (b.isZero()) {
            result = Decimal::nan();
            return CalculationError::DivideByZero;
        }
        if (a.isZero()) {
            result = Decimal();
            return CalculationError::NoError;
        }
        const bool negative = a.isNegative() != b.isNegative();
        const u128 ma = mantissa(a), mb = mantissa(b);
        // Widen the dividend so that the quotient has at least 39 digits, then round once.
        const int k = 39 - digits128(ma) + digits128(mb);
        const U256 n = mulPow10(U256::from128(ma), k);
        U256 q, r;
        if ((mb >> 64) == 0) {
            q = n;
            r.w[0] = divSmall(q, static_cast<std::uint64_t>(mb));
        } else {
            divmod256(n, U256::from128(mb), q, r);
        }
        const Finished f = finish(q, long(a.exponent()) - b.exponent() - k, negative, !r.isZero(), mode);
        result = f.value;
        // Quotients are silently inexact.
        return f.error;
    }

    static CalculationError shift(Decimal &result, const Decimal &v, long power, RoundingMode mode) {
        if (v.isNaN() || v.isZero() || power == 0) {
            result = v;
            return CalculationError::NoError;
        }
        const Finished f =
            finish(U256::from128(mantissa(v)), long(v.exponent()) + power, v.isNegative(), false, mode);
        result = f.value;
        return f.error;
    }

    static CalculationError round(Decimal &result, const Decimal &v, int scale, RoundingMode mode) {
        if (v.isNaN() || v.isZero() || scale == Decimal::kNoScale || v.exponent() >= -long(scale)) {
            result = v;
            return CalculationError::NoError;
        }
        const long minExponent = std::max<long>(-long(scale), Decimal::kMinExponent);
        const Finished f =
            finish(U256::from128(mantissa(v)), v.exponent(), v.isNegative(), false, mode, minExponent, false);
        result = f.value;
        return f.error;
    }

    static CalculationError power(Decimal &result, const Decimal &base, std::uint64_t n, RoundingMode mode) {
        if (base.isNaN()) {
            result = base;
            return CalculationError::NoError;
        }
        if (n == 0) {
            result = Decimal(1);
            return CalculationError::NoError;
        }
        const bool negative = base.isNegative() && (n & 1) != 0;
        // Work on the magnitude; directed modes flip for a negative result.
        RoundingMode m = mode;
        if (negative && mode == RoundingMode::Down)
            m = RoundingMode::Up;
        else if (negative && mode == RoundingMode::Up)
            m = RoundingMode::Down;
        const Decimal b = base.abs();
        Decimal acc = b;
        for (int bit = 62 - std::countl_zero(n); bit >= 0; --bit) {
            CalculationError err = multiply(acc, acc, acc, m);
            if (err == CalculationError::NoError && ((n >> bit) & 1) != 0) err = multiply(acc, acc, b, m);
            if (err == CalculationError::Overflow || err == CalculationError::Underflow) {
                result = err == CalculationError::Overflow
                             ? (negative ? Decimal::minimum() : Decimal::maximum())
                             : Decimal();
                return err;
            }
        }
        result = negative ? -acc : acc;
        return CalculationError::NoError;
    }

    template <typename CharAt>
    static Decimal parseText(CharAt at, std::size_t size, std::size_t &pos, bool strict, bool &ok) {
        ok = false;
        std::size_t i = 0;
        if (!strict) {
            while (i < size && (at(i) == ' ' || at(i) == '\t' || at(i) == '\n' || at(i) == '\r' ||
                                at(i) == '\f' || at(i) == '\v'))
                ++i;
        }
        bool negative = false;
        if (i < size && (at(i) == '-' || at(i) == '+')) {
            negative = at(i) == '-';
            ++i;
        }
        u128 m = 0;
        int kept = 0;          // significant digits held in m
        long e = 0;            // exponent adjustment from digits
        int firstDropped = -1; // the digit after the 38th, when there is one
        bool sticky = false;   // a non-zero digit after that
        bool anyDigit = false;
        bool seenPoint = false;
        for (; i < size; ++i) {
            const char16_t c = at(i);
            if (c >= '0' && c <= '9') {
                anyDigit = true;
                const int digit = c - '0';
                if (kept == 0 && digit == 0) {
                    if (seenPoint) --e;
                    continue;
                }
                if (kept < Decimal::kMaxDigits) {
                    m = m * 10 + static_cast<unsigned>(digit);
                    ++kept;
                    if (seenPoint) --e;
                } else {
                    if (firstDropped < 0)
                        firstDropped = digit;
                    else if (digit != 0)
                        sticky = true;
                    if (!seenPoint) ++e;
                }
            } else if (c == '.' && !seenPoint) {
                seenPoint = true;
            } else {
                break;
            }
        }
        if (!anyDigit) {
            pos = 0;
            return Decimal::nan();
        }
        // Optional exponent: only taken when at least one digit follows.
        if (i < size && (at(i) == 'e' || at(i) == 'E')) {
            std::size_t j = i + 1;
            bool expNegative = false;
            if (j < size && (at(j) == '-' || at(j) == '+')) {
                expNegative = at(j) == '-';
                ++j;
            }
            if (j < size && at(j) >= '0' && at(j) <= '9') {
                long x = 0;
                for (; j < size && at(j) >= '0' && at(j) <= '9'; ++j) {
                    if (x < 100000000) x = x * 10 + (at(j) - '0');
                }
                e += expNegative ? -x : x;
                i = j;
            }
        }
        pos = i;
        if (strict && i != size) return Decimal::nan();
        ok = true;
        if (m == 0) return Decimal();
        Finished f;
        if (firstDropped >= 0) {
            const U256 wide =
                add256(mulSmall(U256::from128(m), 10), U256::from128(static_cast<unsigned>(firstDropped)));
            f = finish(wide, e - 1, negative, sticky, RoundingMode::Plain);
        } else {
            f = finish128(m, e, negative, RoundingMode::Plain);
        }
        if (f.error == CalculationError::Overflow) {
            ok = false;
            return Decimal::nan();
        }
        if (f.error == CalculationError::Underflow && strict) {
            ok = false;
            return Decimal::nan();
        }
        return f.value;
    }
};

// Writes the digits of m (at least one) and returns the end.
inline char *writeMantissaDigits(u128 m, char *out) {
    char tmp[40];
    int n = 0;
    while ((m >> 64) != 0) {
        std::uint64_t rem = 0;
        m = divmod128by64(m, kPow10.p64[19], rem);
        for (int k = 0; k < 19; ++k) {
            tmp[n++] = static_cast<char>('0' + rem % 10);
            rem /= 10;
        }
    }
    std::uint64_t low = static_cast<std::uint64_t>(m);
    do {
        tmp[n++] = static_cast<char>('0' + low % 10);
        low /= 10;
    } while (low != 0);
    while (n > 0)
        *out++ = tmp[--n];
    return out;
}

// The behaviours' rounding and error handling around a raw operation.
inline Decimal completeOperation(DecimalOperation op, CalculationError error, Decimal result,
                                 const Decimal &left, const std::optional<Decimal> &right,
                                 const DecimalBehaviors &behaviors) {
    const int scale = behaviors.scale();
    if (scale != Decimal::kNoScale && !result.isNaN()) {
        const CalculationError roundError = Decimal::round(result, result, scale, behaviors.roundingMode());
        if (error == CalculationError::NoError) error = roundError;
    }
    if (error != CalculationError::NoError) {
        if (std::optional<Decimal> answer =
                behaviors.exceptionDuringOperation(op, error, left, right, result))
            return *answer;
    }
    return result;
}

} // namespace decimal_detail

const char *decimalOperationName(DecimalOperation operation) {
    switch (operation) {
    case DecimalOperation::Add:
        return "add";
    case DecimalOperation::Subtract:
        return "subtract";
    case DecimalOperation::Multiply:
        return "multiply";
    case DecimalOperation::Divide:
        return "divide";
    case DecimalOperation::Power:
        return "power";
    case DecimalOperation::MultiplyByPowerOf10:
        return "multiplyByPowerOf10";
    case DecimalOperation::Round:
        return "round";
    }
    return "";
}

Decimal Decimal::fromParts(std::uint64_t mantissa, int exponent, bool negative) {
    return fromParts128(0, mantissa, exponent, negative);
}

Decimal Decimal::fromParts128(std::uint64_t mantissaHigh, std::uint64_t mantissaLow, int exponent,
                              bool negative) {
    const decimal_detail::u128 m = (static_cast<decimal_detail::u128>(mantissaHigh) << 64) | mantissaLow;
    const auto f = decimal_detail::Ops::finish(decimal_detail::U256::from128(m), exponent, negative, false,
                                               RoundingMode::Plain);
    return f.error == CalculationError::Overflow ? nan() : f.value;
}

Decimal Decimal::nan() noexcept {
    Decimal d;
    d.m_flags = kNaN;
    return d;
}

Decimal Decimal::maximum() noexcept {
    return DecimalAccess::make(decimal_detail::kMaxMantissa, kMaxExponent, false);
}

Decimal Decimal::minimum() noexcept {
    return DecimalAccess::make(decimal_detail::kMaxMantissa, kMaxExponent, true);
}

Decimal Decimal::fromString(QStringView text, qsizetype *consumed) {
    std::size_t pos = 0;
    bool ok = false;
    const Decimal d = decimal_detail::Ops::parseText(
        [text](std::size_t i) { return static_cast<char16_t>(text[static_cast<qsizetype>(i)].unicode()); },
        static_cast<std::size_t>(text.size()), pos, false, ok);
    if (consumed) *consumed = static_cast<qsizetype>(pos);
    return d;
}

Decimal Decimal::fromString(std::string_view text, std::size_t *consumed) {
    std::size_t pos = 0;
    bool ok = false;
    const Decimal d = decimal_detail::Ops::parseText(
        [text](std::size_t i) { return static_cast<char16_t>(static_cast<unsigned char>(text[i])); },
        text.size(), pos, false, ok);
    if (consumed) *consumed = pos;
    return d;
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    std::size_t pos = 0;
    bool ok = false;
    const Decimal d = decimal_detail::Ops::parseText(
        [text](std::size_t i) { return static_cast<char16_t>(static_cast<unsigned char>(text[i])); },
        text.size(), pos, true, ok);
    if (!ok) return std::nullopt;
    return d;
}

std::optional<Decimal> Decimal::parse(QStringView text) {
    std::size_t pos = 0;
    bool ok = false;
    const Decimal d = decimal_detail::Ops::parseText(
        [text](std::size_t i) { return static_cast<char16_t>(text[static_cast<qsizetype>(i)].unicode()); },
        static_cast<std::size_t>(text.size()), pos, true, ok);
    if (!ok) return std::nullopt;
    return d;
}

Decimal Decimal::fromDouble(double value) {
    if (!std::isfinite(value)) return nan();
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return fromString(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

Decimal Decimal::fromFloat(float value) {
    if (!std::isfinite(value)) return nan();
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return fromString(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

int Decimal::digitCount() const noexcept {
    return isNaN() ? 0 : decimal_detail::digits128(decimal_detail::mantissa(*this));
}

char *Decimal::toChars(char *out) const noexcept {
    if (isNaN()) {
        std::memcpy(out, "NaN", 3);
        return out + 3;
    }
    if (isNegative()) *out++ = '-';
    char digits[40];
    char *end = decimal_detail::writeMantissaDigits(decimal_detail::mantissa(*this), digits);
    const int n = static_cast<int>(end - digits);
    const int e = m_exponent;
    if (e >= 0) {
        std::memcpy(out, digits, static_cast<std::size_t>(n));
        out += n;
        std::memset(out, '0', static_cast<std::size_t>(e));
        return out + e;
    }
    const int intDigits = n + e; // digits before the point
    if (intDigits > 0) {
        std::memcpy(out, digits, static_cast<std::size_t>(intDigits));
        out += intDigits;
        *out++ = '.';
        std::memcpy(out, digits + intDigits, static_cast<std::size_t>(n - intDigits));
        return out + (n - intDigits);
    }
    *out++ = '0';
    *out++ = '.';
    std::memset(out, '0', static_cast<std::size_t>(-intDigits));
    out += -intDigits;
    std::memcpy(out, digits, static_cast<std::size_t>(n));
    return out + n;
}

QString Decimal::toString() const {
    char buf[kMaxTextLength];
    const char *end = toChars(buf);
    return QString::fromLatin1(buf, static_cast<qsizetype>(end - buf));
}

std::string Decimal::toStdString() const {
    char buf[kMaxTextLength];
    const char *end = toChars(buf);
    return std::string(static_cast<const char *>(buf), end);
}

double Decimal::toDouble() const noexcept {
    if (isNaN()) return std::numeric_limits<double>::quiet_NaN();
    static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    double v;
    if (m_hi == 0 && m_lo < (std::uint64_t(1) << 53) && m_exponent >= -22 && m_exponent <= 22) {
        // Both factors are exact doubles, so one operation rounds correctly.
        const double m = static_cast<double>(m_lo);
        v = m_exponent >= 0 ? m * kExact[m_exponent] : m / kExact[-m_exponent];
    } else {
        char buf[64];
        char *end = decimal_detail::writeMantissaDigits(decimal_detail::mantissa(*this), buf);
        *end++ = 'e';
        end = std::to_chars(end, buf + sizeof buf, int(m_exponent)).ptr;
        std::from_chars(buf, end, v);
    }
    return isNegative() ? -v : v;
}

std::int64_t Decimal::toInt64() const noexcept {
    if (isNaN() || isZero()) return 0;
    decimal_detail::u128 m = decimal_detail::mantissa(*this);
    const decimal_detail::u128 limit =
        isNegative() ? (decimal_detail::u128(1) << 63) : (decimal_detail::u128(1) << 63) - 1;
    if (m_exponent < 0) {
        if (-m_exponent > 38) return 0;
        m /= decimal_detail::kPow10.p128[-m_exponent];
    } else if (m_exponent > 0) {
        if (m_exponent > 19 || m > limit / decimal_detail::kPow10.p128[m_exponent])
            return isNegative() ? std::numeric_limits<std::int64_t>::min()
                                : std::numeric_limits<std::int64_t>::max();
        m *= decimal_detail::kPow10.p128[m_exponent];
    }
    if (m > limit)
        return isNegative() ? std::numeric_limits<std::int64_t>::min()
                            : std::numeric_limits<std::int64_t>::max();
    const std::uint64_t u = static_cast<std::uint64_t>(m);
    return isNegative() ? static_cast<std::int64_t>(0 - u) : static_cast<std::int64_t>(u);
}

std::uint64_t Decimal::toUInt64() const noexcept {
    if (isNaN() || isZero() || isNegative()) return 0;
    decimal_detail::u128 m = decimal_detail::mantissa(*this);
    const decimal_detail::u128 limit = std::numeric_limits<std::uint64_t>::max();
    if (m_exponent < 0) {
        if (-m_exponent > 38) return 0;
        m /= decimal_detail::kPow10.p128[-m_exponent];
    } else if (m_exponent > 0) {
        if (m_exponent > 20 || m > limit / decimal_detail::kPow10.p128[m_exponent])
            return std::numeric_limits<std::uint64_t>::max();
        m *= decimal_detail::kPow10.p128[m_exponent];
    }
    return m > limit ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(m);
}

std::optional<std::int64_t> Decimal::toExactInt64() const noexcept {
    if (!isInteger()) return std::nullopt;
    if (isZero()) return 0;
    const std::int64_t v = toInt64();
    if (Decimal(v) != *this) return std::nullopt;
    return v;
}

Decimal Decimal::adding(const Decimal &other, const DecimalBehaviors &behaviors) const {
    Decimal r;
    const CalculationError e = add(r, *this, other, behaviors.roundingMode());
    return decimal_detail::completeOperation(DecimalOperation::Add, e, r, *this, other, behaviors);
}

Decimal Decimal::subtracting(const Decimal &other, const DecimalBehaviors &behaviors) const {
    Decimal r;
    const CalculationError e = subtract(r, *this, other, behaviors.roundingMode());
    return decimal_detail::completeOperation(DecimalOperation::Subtract, e, r, *this, other, behaviors);
}

Decimal Decimal::multiplying(const Decimal &other, const DecimalBehaviors &behaviors) const {
    Decimal r;
    const CalculationError e = multiply(r, *this, other, behaviors.roundingMode());
    return decimal_detail::completeOperation(DecimalOperation::Multiply, e, r, *this, other, behaviors);
}

Decimal Decimal::dividing(const Decimal &other, const DecimalBehaviors &behaviors) const {
    Decimal r;
    const CalculationError e = divide(r, *this, other, behaviors.roundingMode());
    return decimal_detail::completeOperation(DecimalOperation::Divide, e, r, *this, other, behaviors);
}

Decimal Decimal::raisingToPower(std::uint64_t n, const DecimalBehaviors &behaviors) const {
    Decimal r;
    const CalculationError e = power(r, *this, n, behaviors.roundingMode());
    return decimal_detail::completeOperation(DecimalOperation::Power, e, r, *this, std::nullopt, behaviors);
}

Decimal Decimal::multiplyingByPowerOf10(int n, const DecimalBehaviors &behaviors) const {
    Decimal r;
    const CalculationError e = multiplyByPowerOf10(r, *this, n, behaviors.roundingMode());
    return decimal_detail::completeOperation(DecimalOperation::MultiplyByPowerOf10, e, r, *this, std::nullopt,
                                             behaviors);
}

Decimal Decimal::rounding(const DecimalBehaviors &behaviors) const {
    return decimal_detail::completeOperation(DecimalOperation::Round, CalculationError::NoError, *this, *this,
                                             std::nullopt, behaviors);
}

CalculationError Decimal::add(Decimal &result, const Decimal &left, const Decimal &right, RoundingMode mode) {
    return decimal_detail::Ops::addSigned(result, left, right, false, mode);
}

CalculationError Decimal::subtract(Decimal &result, const Decimal &left, const Decimal &right,
                                   RoundingMode mode) {
    return decimal_detail::Ops::addSigned(result, left, right, true, mode);
}

CalculationError Decimal::multiply(Decimal &result, const Decimal &left, const Decimal &right,
                                   RoundingMode mode) {
    return decimal_detail::Ops::multiply(result, left, right, mode);
}

CalculationError Decimal::divide(Decimal &result, const Decimal &left, const Decimal &right,
                                 RoundingMode mode) {
    return decimal_detail::Ops::divide(result, left, right, mode);
}

CalculationError Decimal::power(Decimal &result, const Decimal &base, std::uint64_t n, RoundingMode mode) {
    return decimal_detail::Ops::power(result, base, n, mode);
}

CalculationError Decimal::multiplyByPowerOf10(Decimal &result, const Decimal &value, int n,
                                              RoundingMode mode) {
    return decimal_detail::Ops::shift(result, value, n, mode);
}

CalculationError Decimal::round(Decimal &result, const Decimal &value, int scale, RoundingMode mode) {
    return decimal_detail::Ops::round(result, value, scale, mode);
}

Decimal Decimal::rounded(int scale, RoundingMode mode) const {
    Decimal r;
    round(r, *this, scale, mode);
    return r;
}

Decimal Decimal::abs() const noexcept {
    Decimal r = *this;
    if (!isNaN()) r.m_flags &= static_cast<std::uint8_t>(~kNegative);
    return r;
}

Decimal Decimal::operator-() const noexcept {
    Decimal r = *this;
    if (!isNaN() && !isZero()) r.m_flags ^= kNegative;
    return r;
}

namespace decimal_detail {
class PlainBehaviors final : public DecimalBehaviors {
public:
    RoundingMode roundingMode() const override { return RoundingMode::Plain; }
    int scale() const override { return Decimal::kNoScale; }
    std::optional<Decimal> exceptionDuringOperation(DecimalOperation, CalculationError, const Decimal &,
                                                    const std::optional<Decimal> &,
                                                    const Decimal &) const override {
        return std::nullopt;
    }
};
} // namespace decimal_detail

const DecimalBehaviors &Decimal::defaultBehaviors() {
    static const decimal_detail::PlainBehaviors behaviors;
    return behaviors;
}

Decimal operator+(const Decimal &a, const Decimal &b) {
    Decimal r;
    Decimal::add(r, a, b, RoundingMode::Plain);
    return r;
}

Decimal operator-(const Decimal &a, const Decimal &b) {
    Decimal r;
    Decimal::subtract(r, a, b, RoundingMode::Plain);
    return r;
}

Decimal operator*(const Decimal &a, const Decimal &b) {
    Decimal r;
    Decimal::multiply(r, a, b, RoundingMode::Plain);
    return r;
}

Decimal operator/(const Decimal &a, const Decimal &b) {
    Decimal r;
    Decimal::divide(r, a, b, RoundingMode::Plain);
    return r;
}

std::strong_ordering Decimal::compare(const Decimal &a, const Decimal &b) noexcept {
    if (a.isNaN() || b.isNaN())
        return a.isNaN() == b.isNaN()
                   ? std::strong_ordering::equal
                   : (a.isNaN() ? std::strong_ordering::less : std::strong_ordering::greater);
    const int sa = a.signum(), sb = b.signum();
    if (sa != sb) return sa <=> sb;
    if (sa == 0) return std::strong_ordering::equal;
    // Same sign: compare magnitudes, then flip for negatives.
    const decimal_detail::u128 ma = decimal_detail::mantissa(a), mb = decimal_detail::mantissa(b);
    const int da = decimal_detail::digits128(ma), db = decimal_detail::digits128(mb);
    const int adjA = a.m_exponent + da, adjB = b.m_exponent + db;
    std::strong_ordering mag = std::strong_ordering::equal;
    if (adjA != adjB) {
        mag = adjA <=> adjB;
    } else if (a.m_exponent >= b.m_exponent) {
        mag = ma * decimal_detail::kPow10.p128[a.m_exponent - b.m_exponent] <=> mb;
    } else {
        mag = ma <=> mb * decimal_detail::kPow10.p128[b.m_exponent - a.m_exponent];
    }
    if (sa > 0) return mag;
    return 0 <=> mag;
}

std::size_t Decimal::hash() const noexcept {
    std::uint64_t h = m_lo * 0x9E3779B97F4A7C15ull;
    h ^= (m_hi + 0x632BE59BD9B4E019ull) * 0xBF58476D1CE4E5B9ull;
    h ^= (static_cast<std::uint64_t>(static_cast<std::uint8_t>(m_exponent)) << 8 | m_flags) *
         0x94D049BB133111EBull;
    return static_cast<std::size_t>(h ^ (h >> 31));
}

std::ostream &operator<<(std::ostream &out, const Decimal &value) {
    char buf[Decimal::kMaxTextLength];
    const char *end = value.toChars(buf);
    return out.write(buf, end - buf);
}

namespace decimal_detail {
// QVariant can turn a held Decimal into text or a double, and text into a Decimal.
const bool kDecimalConvertersRegistered = [] {
    QMetaType::registerConverter<Decimal, QString>([](const Decimal &d) { return d.toString(); });
    QMetaType::registerConverter<Decimal, double>([](const Decimal &d) { return d.toDouble(); });
    return true;
}();
} // namespace decimal_detail

} // namespace qx
