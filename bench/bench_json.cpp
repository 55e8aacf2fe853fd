// Reading a 1 MB quote payload into the value tree (qx::parseJson) against QJsonDocument::fromJson
// and nlohmann::json::parse, plus writing it back. Prints each figure as a ratio to the baselines
// measured in the same run.
#include "platform/json.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QJsonDocument>

#include <cstdio>
#include <map>
#include <string>

namespace {

// A deterministic quote list like the quote service's answer, about 1 MB.
const QByteArray &quotePayload() {
    static const QByteArray payload = [] {
        std::uint64_t state = 0x9E3779B97F4A7C15ull;
        const auto next = [&state] {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return state >> 33;
        };
        const auto price = [&](int decimals) {
            char buf[32];
            const std::uint64_t v = next() % 100000000;
            if (decimals == 3)
                std::snprintf(buf, sizeof buf, "%llu.%03llu", static_cast<unsigned long long>(v / 1000),
                              static_cast<unsigned long long>(v % 1000));
            else
                std::snprintf(buf, sizeof buf, "%llu.%02llu", static_cast<unsigned long long>(v / 100),
                              static_cast<unsigned long long>(v % 100));
            return std::string(buf);
        };
        std::string out = R"({"code":0,"message":"success","data":{"list":[)";
        for (int i = 0; out.size() < 1024 * 1024; ++i) {
            if (i) out += ',';
            char head[160];
            std::snprintf(head, sizeof head,
                          R"({"symbol":"%05d.HK","name":"Quote %d \u6e2f\u80a1","market":"HK","secType":%d,)",
                          i, i, static_cast<int>(next() % 5));
            out += head;
            out += R"("last":)" + price(3) + R"(,"open":)" + price(3) + R"(,"high":)" + price(3) +
                   R"(,"low":)" + price(3) + R"(,"preClose":)" + price(3) + R"(,"change":-)" + price(3) +
                   R"(,"changeRatio":0.00)" + std::to_string(next() % 10000) + R"(,"volume":)" +
                   std::to_string(next() % 1000000000) + R"(,"turnover":)" + price(2) + R"(,"time":)" +
                   std::to_string(1700000000000ull + next() % 100000000) + R"(,"halted":false,"bid":[)";
            for (int level = 0; level < 5; ++level) {
                out += level ? "," : "";
                out += R"({"price":)" + price(3) + R"(,"volume":)" + std::to_string(next() % 100000) + "}";
            }
            out += R"(],"ask":[)";
            for (int level = 0; level < 5; ++level) {
                out += level ? "," : "";
                out += R"({"price":)" + price(3) + R"(,"volume":)" + std::to_string(next() % 100000) + "}";
            }
            out += "]}";
        }
        out += "]}}";
        return QByteArray::fromStdString(out);
    }();
    return payload;
}

void BM_Read_QxJson(benchmark::State &state) {
    const QByteArray &text = quotePayload();
    for (auto _ : state) {
        std::optional<qx::Value> v = qx::parseJson(text);
        if (!v) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * text.size());
}

void BM_Read_Nlohmann(benchmark::State &state) {
    const QByteArray &text = quotePayload();
    for (auto _ : state) {
        nlohmann::json j = nlohmann::json::parse(text.constData(), text.constData() + text.size());
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * text.size());
}

void BM_Read_QJsonDocument(benchmark::State &state) {
    const QByteArray &text = quotePayload();
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(text);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * text.size());
}

// Reading plus conversion of the whole document to QVariant, which is what a QVariant tree from
// QJsonDocument costs (and it loses decimal digits on the way).
void BM_Read_QJsonDocumentToVariant(benchmark::State &state) {
    const QByteArray &text = quotePayload();
    for (auto _ : state) {
        QVariant v = QJsonDocument::fromJson(text).toVariant();
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * text.size());
}

void BM_Write_QxJson(benchmark::State &state) {
    const qx::Value tree = *qx::parseJson(quotePayload());
    for (auto _ : state) {
        QByteArray out = qx::toJson(tree);
        benchmark::DoNotOptimize(out);
    }
}

void BM_Write_Nlohmann(benchmark::State &state) {
    const nlohmann::json j = nlohmann::json::parse(quotePayload().constData());
    for (auto _ : state) {
        std::string out = j.dump();
        benchmark::DoNotOptimize(out);
    }
}

BENCHMARK(BM_Read_QxJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_QJsonDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_QJsonDocumentToVariant)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_QxJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Nlohmann)->Unit(benchmark::kMillisecond);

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
    std::printf("payload: %lld bytes\n", static_cast<long long>(quotePayload().size()));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char *a, const char *b) {
        const auto x = reporter.times.find(a), y = reporter.times.find(b);
        return (x == reporter.times.end() || y == reporter.times.end()) ? 0.0 : x->second / y->second;
    };
    std::printf("\nqx::parseJson time / baseline time (below 1 means faster):\n");
    std::printf("  vs nlohmann::json::parse          %6.2f\n", ratio("BM_Read_QxJson", "BM_Read_Nlohmann"));
    std::printf("  vs QJsonDocument::fromJson        %6.2f\n",
                ratio("BM_Read_QxJson", "BM_Read_QJsonDocument"));
    std::printf("  vs QJsonDocument + toVariant      %6.2f\n",
                ratio("BM_Read_QxJson", "BM_Read_QJsonDocumentToVariant"));
    std::printf("qx::toJson time / nlohmann dump     %6.2f\n", ratio("BM_Write_QxJson", "BM_Write_Nlohmann"));
    benchmark::Shutdown();
    return 0;
}
