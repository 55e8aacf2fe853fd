// Decoding a quote push and filling a stock model from it, against the bare protobuf parse of
// the same bytes. Prints the ratio to the bare parse (target <= 3).
#include "core/models/QXUSStockModel.h"
#include "quote.pb.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace bench_models {

using com::quarnhold::quote::Quote;

constexpr int kMessages = 100000;

void setDecimal(Quote::OffsetDecimal *field, qint64 longVal, int offset) {
    field->set_longval(longVal);
    field->set_offset(offset);
}

// A regular-session quote of a US stock with the extended-hours and overnight fields a push
// carries while those sessions run.
std::string quoteBytes() {
    Quote q;
    q.set_type("quote");
    q.set_symbol("AAPL");
    q.set_timestamp(1704164645123);
    setDecimal(q.mutable_latestprice(), 18925, 2);
    q.mutable_latesttime()->set_value("01-02 16:00:00 EST");
    setDecimal(q.mutable_preclose(), 18511, 2);
    setDecimal(q.mutable_askprice(), 18926, 2);
    setDecimal(q.mutable_asksize(), 300, 0);
    setDecimal(q.mutable_bidprice(), 18924, 2);
    setDecimal(q.mutable_bidsize(), 500, 0);
    q.set_askpartcode("NSDQ");
    q.set_bidpartcode("ARCA");
    setDecimal(q.mutable_volume(), 52341234, 0);
    setDecimal(q.mutable_amount(), 9876543210, 2);
    setDecimal(q.mutable_open(), 18601, 2);
    setDecimal(q.mutable_high(), 19010, 2);
    setDecimal(q.mutable_low(), 18550, 2);
    q.mutable_hourtradingtag()->set_value("盘后");
    setDecimal(q.mutable_hourtradinglatestprice(), 18931, 2);
    q.mutable_hourtradinglatesttime()->set_value("17:59 EST");
    setDecimal(q.mutable_hourtradingpreclose(), 18925, 2);
    setDecimal(q.mutable_hourtradingvolume(), 1234567, 0);
    setDecimal(q.mutable_overnightlatestprice(), 18940, 2);
    setDecimal(q.mutable_overnightvolume(), 4567, 0);
    return q.SerializeAsString();
}

void BM_BareParse(benchmark::State &state) {
    const std::string bytes = quoteBytes();
    Quote q;
    for (auto _ : state) {
        for (int i = 0; i < kMessages; ++i) {
            q.ParseFromString(bytes);
            benchmark::DoNotOptimize(q);
        }
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

// The push path: the record's model is updated in place.
void BM_ParseAndFillModel(benchmark::State &state) {
    const std::string bytes = quoteBytes();
    Quote q;
    QXUSStockModel model(QXBaseModel::fromMessage);
    for (auto _ : state) {
        for (int i = 0; i < kMessages; ++i) {
            q.ParseFromString(bytes);
            model.assignPropertiesFromProtoQuotes(q);
            benchmark::DoNotOptimize(model);
        }
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_ParseAndFillModel)->Unit(benchmark::kMillisecond);

// A new model for every message.
void BM_ParseAndFillNewModel(benchmark::State &state) {
    const std::string bytes = quoteBytes();
    Quote q;
    for (auto _ : state) {
        for (int i = 0; i < kMessages; ++i) {
            q.ParseFromString(bytes);
            auto model = std::make_shared<QXUSStockModel>(QXBaseModel::fromMessage);
            model->assignPropertiesFromProtoQuotes(q);
            benchmark::DoNotOptimize(model);
        }
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_ParseAndFillNewModel)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

} // namespace bench_models

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    bench_models::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char *a) {
        const auto x = reporter.times.find(a);
        const auto y = reporter.times.find("BM_BareParse");
        return x == reporter.times.end() || y == reporter.times.end() ? 0.0 : x->second / y->second;
    };
    std::printf("\nTime / bare protobuf parse on %d quotes (target <= 3):\n", bench_models::kMessages);
    std::printf("  parse + fill the record's model  %6.2f\n", ratio("BM_ParseAndFillModel"));
    std::printf("  parse + fill a new model         %6.2f\n", ratio("BM_ParseAndFillNewModel"));
    benchmark::Shutdown();
    return 0;
}
