// qx::Decimal against fixed-point __int128 and GCC's decimal128 (_Decimal128) on price-like
// operands: add, multiply, divide and a text round trip. Prints each figure as a ratio to the
// baselines measured in the same run.
#include "platform/decimal.h"

#include <benchmark/benchmark.h>

#include <decimal/decimal>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

__extension__ typedef __int128 i128;

constexpr std::size_t kOperands = 1024;

// Deterministic prices (4 decimals, up to 6 integer digits) and quantities.
struct Operands {
    std::vector<long long> priceUnits;    // price × 10^4
    std::vector<long long> quantityUnits; // quantity × 10^4
    std::vector<std::string> priceTexts;
    Operands() {
        std::uint64_t state = 0x2545F4914F6CDD1Dull;
        const auto next = [&state] {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            return state;
        };
        for (std::size_t i = 0; i < kOperands; ++i) {
            const long long p = static_cast<long long>(next() % 10000000000ull) + 1; // up to 999999.9999
            const long long q = static_cast<long long>(next() % 100000000ull) + 10000;
            priceUnits.push_back(p);
            quantityUnits.push_back(q);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%lld.%04lld", p / 10000, p % 10000);
            priceTexts.emplace_back(buf);
        }
    }
};

const Operands &operands() {
    static const Operands o;
    return o;
}

std::vector<qx::Decimal> decimals(const std::vector<long long> &units) {
    std::vector<qx::Decimal> out;
    for (long long u : units)
        out.push_back(qx::Decimal::fromParts(static_cast<std::uint64_t>(u), -4));
    return out;
}

std::vector<std::decimal::decimal128> decimal128s(const std::vector<long long> &units) {
    std::vector<std::decimal::decimal128> out;
    for (long long u : units)
        out.push_back(std::decimal::make_decimal128(u, -4));
    return out;
}

std::vector<i128> fixed(const std::vector<long long> &units) {
    // Fixed point with 8 decimals, enough for products of two 4-decimal operands.
    std::vector<i128> out;
    for (long long u : units)
        out.push_back(i128(u) * 10000);
    return out;
}

constexpr i128 kFixedOne = 100000000;

// ---- add

void BM_Add_Decimal(benchmark::State &state) {
    const auto a = decimals(operands().priceUnits), b = decimals(operands().quantityUnits);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a[i] + b[i]);
        i = (i + 1) % kOperands;
    }
}
void BM_Add_Int128(benchmark::State &state) {
    const auto a = fixed(operands().priceUnits), b = fixed(operands().quantityUnits);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a[i] + b[i]);
        i = (i + 1) % kOperands;
    }
}
void BM_Add_Decimal128(benchmark::State &state) {
    const auto a = decimal128s(operands().priceUnits), b = decimal128s(operands().quantityUnits);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a[i] + b[i]);
        i = (i + 1) % kOperands;
    }
}

// ---- multiply

void BM_Multiply_Decimal(benchmark::State &state) {
    const auto a = decimals(operands().priceUnits), b = decimals(operands().quantityUnits);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a[i] * b[i]);
        i = (i + 1) % kOperands;
    }
}
void BM_Multiply_Int128(benchmark::State &state) {
    const auto a = fixed(operands().priceUnits), b = fixed(operands().quantityUnits);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a[i] * b[i] / kFixedOne);
        i = (i + 1) % kOperands;
    }
}
void BM_Multiply_Decimal128(benchmark::State &state) {
    const auto a = decimal128s(operands().priceUnits), b = decimal128s(operands().quantityUnits);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a[i] * b[i]);
        i = (i + 1) % kOperands;
    }
}

// ---- divide (38 significant digits for the decimals; 8 decimals for fixed point)

void BM_Divide_Decimal(benchmark::State &state) {
    const auto a = decimals(operands().priceUnits), b = decimals(operands().quantityUnits);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a[i] / b[i]);
        i = (i + 1) % kOperands;
    }
}
void BM_Divide_Int128(benchmark::State &state) {
    const auto a = fixed(operands().priceUnits), b = fixed(operands().quantityUnits);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a[i] * kFixedOne / b[i]);
        i = (i + 1) % kOperands;
    }
}
void BM_Divide_Decimal128(benchmark::State &state) {
    const auto a = decimal128s(operands().priceUnits), b = decimal128s(operands().quantityUnits);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a[i] / b[i]);
        i = (i + 1) % kOperands;
    }
}

// ---- text round trip: "123456.7890" in, text out

void BM_TextRoundTrip_Decimal(benchmark::State &state) {
    const auto &texts = operands().priceTexts;
    std::size_t i = 0;
    char out[qx::Decimal::kMaxTextLength];
    for (auto _ : state) {
        const qx::Decimal d = qx::Decimal::fromString(std::string_view(texts[i]));
        benchmark::DoNotOptimize(d.toChars(out));
        benchmark::ClobberMemory();
        i = (i + 1) % kOperands;
    }
}

// Fixed point: digits to a scaled integer with 4 decimals and back.
char *formatFixed4(i128 v, char *out) {
    if (v < 0) {
        *out++ = '-';
        v = -v;
    }
    char tmp[48];
    int n = 0;
    do {
        tmp[n++] = static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
        if (n == 4) tmp[n++] = '.';
    } while (v != 0 || n < 6);
    while (n > 0)
        *out++ = tmp[--n];
    return out;
}

i128 parseFixed4(const std::string &s) {
    i128 v = 0;
    int decimals = -1;
    for (char c : s) {
        if (c == '.') {
            decimals = 0;
        } else {
            v = v * 10 + (c - '0');
            if (decimals >= 0) ++decimals;
        }
    }
    for (; decimals < 4; ++decimals)
        v *= 10;
    return v;
}

void BM_TextRoundTrip_Int128(benchmark::State &state) {
    const auto &texts = operands().priceTexts;
    std::size_t i = 0;
    char out[64];
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatFixed4(parseFixed4(texts[i]), out));
        benchmark::ClobberMemory();
        i = (i + 1) % kOperands;
    }
}

// decimal128 has no text conversion in the library: digits to (coefficient, exponent) and back
// through a scaled integer, as the fixed-point version does.
void BM_TextRoundTrip_Decimal128(benchmark::State &state) {
    const auto &texts = operands().priceTexts;
    std::size_t i = 0;
    char out[64];
    const std::decimal::decimal128 scale = std::decimal::make_decimal128(10000LL, 0);
    for (auto _ : state) {
        long long coefficient = 0;
        int exponent = 0;
        bool fraction = false;
        for (char c : texts[i]) {
            if (c == '.') {
                fraction = true;
            } else {
                coefficient = coefficient * 10 + (c - '0');
                if (fraction) --exponent;
            }
        }
        const std::decimal::decimal128 d = std::decimal::make_decimal128(coefficient, exponent);
        benchmark::DoNotOptimize(formatFixed4(std::decimal::decimal_to_long_long(d * scale), out));
        benchmark::ClobberMemory();
        i = (i + 1) % kOperands;
    }
}

BENCHMARK(BM_Add_Decimal);
BENCHMARK(BM_Add_Int128);
BENCHMARK(BM_Add_Decimal128);
BENCHMARK(BM_Multiply_Decimal);
BENCHMARK(BM_Multiply_Int128);
BENCHMARK(BM_Multiply_Decimal128);
BENCHMARK(BM_Divide_Decimal);
BENCHMARK(BM_Divide_Int128);
BENCHMARK(BM_Divide_Decimal128);
BENCHMARK(BM_TextRoundTrip_Decimal);
BENCHMARK(BM_TextRoundTrip_Int128);
BENCHMARK(BM_TextRoundTrip_Decimal128);

// Collects the time per iteration of every run for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nqx::Decimal time / baseline time (below 1 means faster):\n");
    for (const char *op : {"Add", "Multiply", "Divide", "TextRoundTrip"}) {
        const std::string base = std::string("BM_") + op + "_";
        const auto d = reporter.times.find(base + "Decimal");
        const auto i = reporter.times.find(base + "Int128");
        const auto q = reporter.times.find(base + "Decimal128");
        if (d == reporter.times.end() || i == reporter.times.end() || q == reporter.times.end()) continue;
        std::printf("  %-14s vs __int128 %6.2f   vs _Decimal128 %6.2f\n", op, d->second / i->second,
                    d->second / q->second);
    }
    benchmark::Shutdown();
    return 0;
}
