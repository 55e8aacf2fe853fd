// Network metrics recording: the cost a measured request adds when it finishes (its line
// formatted and appended on the metrics queue), next to formatting the line alone in the same
// run. Uploads are kept out of the figure (the batch size is never reached).
#include "core/models/QXBaseModel.h"
#include "net/http/QXNetworkMetrics.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

QXNetworkTransactionMetrics sampleTransaction() {
    QXNetworkTransactionMetrics t;
    t.setRequestURL(QUrl(QStringLiteral("https://hq.example.com/hqlist/stock_info/brief/all?token=x")));
    t.serverTimestamp = 1704164645123.0;
    t.responseStatusCode = 200;
    t.fetchStart = 10.0;
    t.responseEnd = 10.25;
    t.requestHeaderBytesSent = 420;
    t.requestBodyBytesSent = 64;
    t.responseBodyBytesReceived = 2048;
    return t;
}

// Baseline: the line alone.
void BM_FormatLine(benchmark::State &state) {
    const QXNetworkTransactionMetrics t = sampleTransaction();
    for (auto _ : state)
        benchmark::DoNotOptimize(t.statisticsLine());
}
BENCHMARK(BM_FormatLine);

// One record of a selected user: the line, queued on the metrics queue.
void BM_Record(benchmark::State &state) {
    const auto metrics = QXNetworkMetrics::create();
    metrics->setReportEachCount(1 << 30);
    const QXHookOverride rules =
        QXNetworkMetrics::ruleListFetchHook().override([](const QXNetworkMetrics::Completion &done) {
            done(qx::ValueMap{{QStringLiteral("personalizeRuleList"),
                               qx::ValueList{qx::ValueMap{{QStringLiteral("configItemDataKey"),
                                                           QStringLiteral("httpOrMqttQueteDelayWhiteUuids")},
                                                          {QStringLiteral("data"), QStringLiteral("u1")}}}}},
                 std::nullopt);
        });
    metrics->setup(QStringLiteral("u1"));
    const QXNetworkTransactionMetrics t = sampleTransaction();
    for (auto _ : state)
        metrics->record(&t, MetricsSourceType::httpEngine);
    state.counters["queued"] = static_cast<double>(metrics->statisticsInfos().size());
}
BENCHMARK(BM_Record);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
