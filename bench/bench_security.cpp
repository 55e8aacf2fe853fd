// Applying quote pushes to shared security records and reading their column texts: 1 million
// updates over 5,000 US stock records with one monitor each, 10 column texts read per update,
// against a baseline that only copies the pushed fields into plain structs. Target: at least
// 200,000 updates per second on one core.
//
// The same with display values (the cached, coloured cell values) read in place of the texts,
// and a list of all records redrawn again and again while a tenth of them change between two
// redraws: display values against plain texts.
#include "core/models/QXProtoDecimal.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/security/QXSecurityPropertyCache.h"
#include "core/utilities/QXNumberFormat.h"
#include "quote.pb.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench_security {

using com::quarnhold::quote::Quote;

constexpr int kRecords = 5000;
constexpr int kUpdates = 1000000;
constexpr int kMessages = 256;

void setDecimal(Quote::OffsetDecimal *field, qint64 longVal, int offset) {
    field->set_longval(longVal);
    field->set_offset(offset);
}

std::vector<Quote> messages() {
    std::vector<Quote> out(kMessages);
    for (int i = 0; i < kMessages; ++i) {
        Quote &q = out[i];
        q.set_timestamp(1704164645000 + i);
        setDecimal(q.mutable_latestprice(), 18900 + (i * 37) % 400, 2);
        setDecimal(q.mutable_preclose(), 18511, 2);
        setDecimal(q.mutable_askprice(), 18901 + (i * 37) % 400, 2);
        setDecimal(q.mutable_asksize(), 100 + i, 0);
        setDecimal(q.mutable_bidprice(), 18899 + (i * 37) % 400, 2);
        setDecimal(q.mutable_bidsize(), 200 + i, 0);
        setDecimal(q.mutable_volume(), 50000000 + i * 100, 0);
        setDecimal(q.mutable_amount(), 945000000000 + i, 2);
        setDecimal(q.mutable_high(), 19010, 2);
        setDecimal(q.mutable_low(), 18550, 2);
    }
    return out;
}

// A view row: it re-reads ten column texts whenever its record changes.
struct Row : QXSecurityMonitorProtocol {
    std::size_t characters = 0;
    void propertyUpdatedOfSecurity(QXSecurity &security) override {
        QXSecurityAdaptor &a = security.adaptor();
        characters += a.stringLastPrice().size() + a.stringChange().size() + a.stringChangeRate().size() +
                      a.stringBidPrice().size() + a.stringAskPrice().size() + a.stringHigh().size() +
                      a.stringLow().size() + a.stringVolume().size() + a.stringAmount().size() +
                      a.stringBidSize().size();
    }
};

// A view row that draws display values: the plain text of each cell and the coloured text of
// the coloured ones.
std::size_t drawDisplayValues(QXSecurityAdaptor &a) {
    std::size_t characters = 0;
    const auto coloured = [&](QXSecurityDisplayProtocol *value) {
        if (!value) return;
        const std::optional<QXAttributedText> &text = value->attributedStringValue();
        characters += text ? std::size_t(text->length()) : value->stringValue().size();
    };
    const auto plain = [&](QXSecurityDisplayProtocol *value) {
        if (value) characters += value->stringValue().size();
    };
    coloured(a.displayLastPrice());
    coloured(a.displayChange());
    coloured(a.displayChangeRate());
    coloured(a.displayBidPrice());
    coloured(a.displayAskPrice());
    coloured(a.displayHigh());
    coloured(a.displayLow());
    plain(a.displayVolume());
    plain(a.displayAmount());
    plain(a.displayBidSize());
    return characters;
}

std::size_t drawTexts(QXSecurityAdaptor &a) {
    return a.stringLastPrice().size() + a.stringChange().size() + a.stringChangeRate().size() +
           a.stringBidPrice().size() + a.stringAskPrice().size() + a.stringHigh().size() +
           a.stringLow().size() + a.stringVolume().size() + a.stringAmount().size() +
           a.stringBidSize().size();
}

struct DisplayRow : QXSecurityMonitorProtocol {
    std::size_t characters = 0;
    void propertyUpdatedOfSecurity(QXSecurity &security) override {
        characters += drawDisplayValues(security.adaptor());
    }
};

std::vector<QXSecurityPtr> usRecords() {
    std::vector<QXSecurityPtr> records;
    records.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        auto stock = std::make_shared<QXStockModel>(QStringLiteral("US"), QStringLiteral("S%1").arg(i),
                                                    QStringLiteral("STK"));
        records.push_back(QXSecurity::securityWithStock(stock));
    }
    return records;
}

void BM_CopyFieldsBaseline(benchmark::State &state) {
    struct Plain {
        qx::Decimal latest, preClose, ask, askSize, bid, bidSize, volume, amount, high, low;
        double timestamp = 0;
    };
    const std::vector<Quote> pushed = messages();
    std::vector<Plain> records(kRecords);
    for (auto _ : state) {
        for (int i = 0; i < kUpdates; ++i) {
            const Quote &q = pushed[i % kMessages];
            Plain &r = records[i % kRecords];
            r.timestamp = double(q.timestamp());
            r.latest = qx_proto::decimal(q.latestprice());
            r.preClose = qx_proto::decimal(q.preclose());
            r.ask = qx_proto::decimal(q.askprice());
            r.askSize = qx_proto::decimal(q.asksize());
            r.bid = qx_proto::decimal(q.bidprice());
            r.bidSize = qx_proto::decimal(q.bidsize());
            r.volume = qx_proto::decimal(q.volume());
            r.amount = qx_proto::decimal(q.amount());
            r.high = qx_proto::decimal(q.high());
            r.low = qx_proto::decimal(q.low());
        }
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * kUpdates);
}
BENCHMARK(BM_CopyFieldsBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SecurityUpdatesWithTexts(benchmark::State &state) {
    const std::vector<Quote> pushed = messages();
    std::vector<QXSecurityPtr> records;
    std::vector<std::shared_ptr<Row>> rows;
    records.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        auto stock = std::make_shared<QXStockModel>(QStringLiteral("US"), QStringLiteral("S%1").arg(i),
                                                    QStringLiteral("STK"));
        records.push_back(QXSecurity::securityWithStock(stock));
        rows.push_back(std::make_shared<Row>());
        records.back()->addUpdateMonitor(rows.back());
    }
    for (auto _ : state) {
        for (int i = 0; i < kUpdates; ++i) {
            const Quote &q = pushed[i % kMessages];
            QXSecurity &s = *records[i % kRecords];
            s.assignPropertiesFromProtoQuotes(q);
            s.updateTimeStamp(double(q.timestamp()));
        }
    }
    std::size_t characters = 0;
    for (const auto &row : rows)
        characters += row->characters;
    benchmark::DoNotOptimize(characters);
    state.SetItemsProcessed(state.iterations() * kUpdates);
}
BENCHMARK(BM_SecurityUpdatesWithTexts)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SecurityUpdatesWithDisplayValues(benchmark::State &state) {
    const std::vector<Quote> pushed = messages();
    const std::vector<QXSecurityPtr> records = usRecords();
    std::vector<std::shared_ptr<DisplayRow>> rows;
    for (const auto &record : records) {
        rows.push_back(std::make_shared<DisplayRow>());
        record->addUpdateMonitor(rows.back());
    }
    for (auto _ : state) {
        for (int i = 0; i < kUpdates; ++i) {
            const Quote &q = pushed[i % kMessages];
            QXSecurity &s = *records[i % kRecords];
            s.assignPropertiesFromProtoQuotes(q);
            s.updateTimeStamp(double(q.timestamp()));
        }
    }
    std::size_t characters = 0;
    for (const auto &row : rows)
        characters += row->characters;
    benchmark::DoNotOptimize(characters);
    state.SetItemsProcessed(state.iterations() * kUpdates);
}
BENCHMARK(BM_SecurityUpdatesWithDisplayValues)->Unit(benchmark::kMillisecond)->Iterations(1);

// A list of every record redrawn 200 times; between two redraws a tenth of the records take a
// new quote. 1 million rows drawn in all.
constexpr int kRedraws = 200;

template <std::size_t (*Draw)(QXSecurityAdaptor &)> void redrawList(benchmark::State &state) {
    const std::vector<Quote> pushed = messages();
    const std::vector<QXSecurityPtr> records = usRecords();
    std::size_t characters = 0;
    int next = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < kRedraws; ++frame) {
            for (int k = 0; k < kRecords / 10; ++k, ++next)
                records[(next * 7) % kRecords]->assignPropertiesFromProtoQuotes(pushed[next % kMessages]);
            for (const auto &record : records)
                characters += Draw(record->adaptor());
        }
    }
    benchmark::DoNotOptimize(characters);
    state.SetItemsProcessed(state.iterations() * kRedraws * kRecords);
}

void BM_ListRedrawWithTexts(benchmark::State &state) {
    redrawList<&drawTexts>(state);
}
BENCHMARK(BM_ListRedrawWithTexts)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ListRedrawWithDisplayValues(benchmark::State &state) {
    redrawList<&drawDisplayValues>(state);
}
BENCHMARK(BM_ListRedrawWithDisplayValues)->Unit(benchmark::kMillisecond)->Iterations(1);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration)
                seconds[run.benchmark_name()] = run.real_accumulated_time / run.iterations;
    }
    std::map<std::string, double> seconds;
};

} // namespace bench_security

int main(int argc, char **argv) {
    // Monitors are told on the main thread: this one.
    QCoreApplication app(argc, argv);
    QXNumberFormat::setGroupingEnabled(true);
    benchmark::Initialize(&argc, argv);
    bench_security::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto rate = [&](const char *name) {
        const auto it = reporter.seconds.find(name);
        return it == reporter.seconds.end() || it->second <= 0 ? 0.0 : bench_security::kUpdates / it->second;
    };
    const double updates = rate("BM_SecurityUpdatesWithTexts/iterations:1");
    const double baseline = rate("BM_CopyFieldsBaseline/iterations:1");
    std::printf("\n%d updates over %d records, one monitor each reading 10 column texts:\n",
                bench_security::kUpdates, bench_security::kRecords);
    std::printf("  updates per second            %12.0f (target >= 200000)\n", updates);
    std::printf("  baseline (copy fields) per s  %12.0f\n", baseline);
    std::printf("  baseline / updates            %12.2f\n", updates > 0 ? baseline / updates : 0.0);
    const double displayUpdates = rate("BM_SecurityUpdatesWithDisplayValues/iterations:1");
    std::printf("The same, one monitor each reading 10 display values:\n");
    std::printf("  updates per second            %12.0f\n", displayUpdates);
    std::printf("  baseline / updates            %12.2f\n",
                displayUpdates > 0 ? baseline / displayUpdates : 0.0);
    std::printf("  texts / display values        %12.2f (time with display values over time with texts)\n",
                updates > 0 && displayUpdates > 0 ? updates / displayUpdates : 0.0);
    // Rows drawn per second: the rate helper counts kUpdates items, which is also the number of rows
    // drawn by each redraw benchmark.
    const double textRows = rate("BM_ListRedrawWithTexts/iterations:1");
    const double displayRows = rate("BM_ListRedrawWithDisplayValues/iterations:1");
    std::printf("%d redraws of %d rows, a tenth of the records changed between two:\n",
                bench_security::kRedraws, bench_security::kRecords);
    std::printf("  rows per second, texts        %12.0f\n", textRows);
    std::printf("  rows per second, display      %12.0f\n", displayRows);
    std::printf("  display / texts speed-up      %12.2f\n", textRows > 0 ? displayRows / textRows : 0.0);
    std::printf("  baseline / display rows       %12.2f\n", displayRows > 0 ? baseline / displayRows : 0.0);
    benchmark::Shutdown();
    return 0;
}
