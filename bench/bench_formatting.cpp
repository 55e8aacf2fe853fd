// Number formatting on one million prices: the fast formatter (QXNumberFormat) and the exact
// formatter of prices and money (QXNumberFormatter) against std::to_chars("%.2f") and snprintf
// in the same run. Prints each figure as a ratio to its baseline.
#include "core/utilities/QXNumberFormat.h"
#include "core/utilities/QXNumberFormatter.h"
#include "platform/decimal.h"
#include "platform/number.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <charconv>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPrices = 1000000;

// Prices with two decimals from 0.01 to 100,000, as doubles and as decimals.
const std::vector<double> &doublePrices() {
    static const std::vector<double> prices = [] {
        std::mt19937_64 random(42);
        std::uniform_int_distribution<std::int64_t> cents(1, 10000000);
        std::vector<double> values(kPrices);
        for (double &value : values)
            value = static_cast<double>(cents(random)) / 100.0;
        return values;
    }();
    return prices;
}

const std::vector<qx::Decimal> &decimalPrices() {
    static const std::vector<qx::Decimal> prices = [] {
        std::vector<qx::Decimal> values;
        values.reserve(kPrices);
        for (double value : doublePrices())
            values.push_back(qx::Decimal::fromDouble(value));
        return values;
    }();
    return prices;
}

void setItems(benchmark::State &state) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPrices));
}

void BM_ToChars(benchmark::State &state) {
    const auto &prices = doublePrices();
    char buffer[64];
    for (auto _ : state) {
        std::size_t total = 0;
        for (double price : prices) {
            const auto result =
                std::to_chars(buffer, buffer + sizeof buffer, price, std::chars_format::fixed, 2);
            total += static_cast<std::size_t>(result.ptr - buffer);
        }
        benchmark::DoNotOptimize(total);
    }
    setItems(state);
}

void BM_Snprintf(benchmark::State &state) {
    const auto &prices = doublePrices();
    char buffer[64];
    for (auto _ : state) {
        std::size_t total = 0;
        for (double price : prices)
            total += static_cast<std::size_t>(std::snprintf(buffer, sizeof buffer, "%.2f", price));
        benchmark::DoNotOptimize(total);
    }
    setItems(state);
}

void BM_Fast(benchmark::State &state) {
    const auto &prices = doublePrices();
    const std::uint64_t precision = QXNumberFormat::kTieToEven | 2;
    char buffer[QXNumberFormat::kBufferSize];
    for (auto _ : state) {
        std::size_t total = 0;
        for (double price : prices)
            total += static_cast<std::size_t>(QXNumberFormat::formatDouble(
                price, precision, QXNumberFormat::kPlainWord, buffer, sizeof buffer));
        benchmark::DoNotOptimize(total);
    }
    setItems(state);
}

void BM_FastGrouped(benchmark::State &state) {
    const auto &prices = doublePrices();
    const std::uint64_t precision = QXNumberFormat::kTieToEven | 2;
    const std::uint64_t options = QXNumberFormat::kPlainWord | QXNumberFormat::kGroupingBit;
    char buffer[QXNumberFormat::kBufferSize];
    for (auto _ : state) {
        std::size_t total = 0;
        for (double price : prices)
            total += static_cast<std::size_t>(
                QXNumberFormat::formatDouble(price, precision, options, buffer, sizeof buffer));
        benchmark::DoNotOptimize(total);
    }
    setItems(state);
}

// Baseline for the formatters that hand out texts: to_chars, then a QString of the result.
void BM_ToCharsQString(benchmark::State &state) {
    const auto &prices = doublePrices();
    char buffer[64];
    for (auto _ : state) {
        std::size_t total = 0;
        for (double price : prices) {
            const auto result =
                std::to_chars(buffer, buffer + sizeof buffer, price, std::chars_format::fixed, 2);
            total += static_cast<std::size_t>(QString::fromLatin1(buffer, result.ptr - buffer).size());
        }
        benchmark::DoNotOptimize(total);
    }
    setItems(state);
}

void BM_FastQString(benchmark::State &state) {
    const auto &prices = doublePrices();
    for (auto _ : state) {
        std::size_t total = 0;
        for (double price : prices)
            total += static_cast<std::size_t>(QXNumberFormat::stringFromDouble(price, 2, true).size());
        benchmark::DoNotOptimize(total);
    }
    setItems(state);
}

void BM_FormatterDecimal(benchmark::State &state) {
    const auto &prices = decimalPrices();
    const QXNumberFormatter formatter = QXNumberFormatter::formateWithDecimals(2).isPrice(true);
    for (auto _ : state) {
        std::size_t total = 0;
        for (const qx::Decimal &price : prices)
            total += static_cast<std::size_t>(formatter.formate(qx::Number(price)).size());
        benchmark::DoNotOptimize(total);
    }
    setItems(state);
}

// Decimals chosen per value by market, type and symbol (US stock: 2 or 4).
void BM_FormatterMarket(benchmark::State &state) {
    const auto &prices = decimalPrices();
    const QXNumberFormatter formatter =
        QXNumberFormatter::formatterWithMarket(QStringLiteral("US"), QStringLiteral("AAPL"),
                                               QStringLiteral("STK"))
            .isPrice(true);
    for (auto _ : state) {
        std::size_t total = 0;
        for (const qx::Decimal &price : prices)
            total += static_cast<std::size_t>(formatter.formate(qx::Number(price)).size());
        benchmark::DoNotOptimize(total);
    }
    setItems(state);
}

BENCHMARK(BM_ToChars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Snprintf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastGrouped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToCharsQString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastQString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatterDecimal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatterMarket)->Unit(benchmark::kMillisecond);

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
    const auto ratio = [&](const char *a, const char *b) {
        const auto x = reporter.times.find(a);
        const auto y = reporter.times.find(b);
        return x == reporter.times.end() || y == reporter.times.end() ? 0.0 : x->second / y->second;
    };
    std::printf("\nTime / baseline time on %zu prices (below 1 means faster):\n", kPrices);
    std::printf("  fast formatter            vs std::to_chars      %6.2f  (target <= 1.5)\n",
                ratio("BM_Fast", "BM_ToChars"));
    std::printf("  fast formatter, grouped   vs std::to_chars      %6.2f\n",
                ratio("BM_FastGrouped", "BM_ToChars"));
    std::printf("  snprintf(\"%%.2f\")          vs std::to_chars      %6.2f\n",
                ratio("BM_Snprintf", "BM_ToChars"));
    std::printf("  fast formatter to QString vs to_chars + QString %6.2f\n",
                ratio("BM_FastQString", "BM_ToCharsQString"));
    std::printf("  QXNumberFormatter, fixed  vs to_chars + QString %6.2f\n",
                ratio("BM_FormatterDecimal", "BM_ToCharsQString"));
    std::printf("  QXNumberFormatter, market vs to_chars + QString %6.2f\n",
                ratio("BM_FormatterMarket", "BM_ToCharsQString"));
    benchmark::Shutdown();
    return 0;
}
