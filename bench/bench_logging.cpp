// Logging costs, each next to a baseline of the same run:
//  - a debug call filtered out by the mask (core and feature-code forms) against a call of
//    an empty function that is not inlined;
//  - info lines queued from 1 and 4 threads into the rolling file sink (the queue blocks
//    when the writer falls 65,536 lines behind, so long runs show the writer's pace);
//  - info lines from 4 threads until they are on disk (flush included);
//  - an error line, which returns only once it is written.
#include "diagnostics/logging/QXLogLevelHolder.h"
#include "platform/log.h"
#include "platform/log_file.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>
#include <thread>
#include <vector>

namespace {

__attribute__((noinline)) void emptyFunction(int value) {
    benchmark::DoNotOptimize(value);
}

void BM_EmptyFunctionBaseline(benchmark::State &state) {
    int i = 0;
    for (auto _ : state)
        emptyFunction(++i);
}
BENCHMARK(BM_EmptyFunctionBaseline);

void BM_FilteredDebug(benchmark::State &state) {
    qx::log::setMask(qx::log::level::Info);
    int i = 0;
    for (auto _ : state)
        qx::log::debug("value %1", ++i);
    benchmark::DoNotOptimize(i);
}
BENCHMARK(BM_FilteredDebug);

void BM_FilteredQXLogDebug(benchmark::State &state) {
    QXLogLevelHolder::setupWithLogLevel(qx::log::level::Info);
    int i = 0;
    for (auto _ : state)
        QXLogDebug("value %1", ++i);
    benchmark::DoNotOptimize(i);
}
BENCHMARK(BM_FilteredQXLogDebug);

// The writer's work for one line: place, stamp, redaction, assembly.
void BM_FormatLine(benchmark::State &state) {
    qx::log::Record r;
    r.message = QStringLiteral("order 42 filled at 101.25 for account U1234567");
    r.flag = qx::log::flag::Info;
    r.file = __FILE__;
    r.function = "void QXOrderWork::handleFill(const QXOrder&)";
    r.line = 120;
    r.timestampMs = 1714959001123;
    for (auto _ : state)
        benchmark::DoNotOptimize(qx::log::formatLine(r));
}
BENCHMARK(BM_FormatLine);

void BM_Redact(benchmark::State &state) {
    const QString message = QStringLiteral("order 42 filled at 101.25 for account U1234567");
    for (auto _ : state)
        benchmark::DoNotOptimize(qx::log::redact(message));
}
BENCHMARK(BM_Redact);

// One rolling file sink in a temporary folder for the benchmarks that write.
struct FileSinkScope {
    FileSinkScope() {
        qx::log::FileLoggerOptions options;
        options.directory = dir.path();
        options.applicationName = QStringLiteral("bench");
        options.maximumFileSize = qint64(1) << 40; // one file: measure writing, not rolling
        sink = std::make_shared<qx::log::RollingFileLogger>(options);
        qx::log::addSink(sink);
        qx::log::setMask(qx::log::level::Info);
    }
    ~FileSinkScope() {
        qx::log::flush();
        qx::log::removeSink(sink);
    }
    QTemporaryDir dir;
    std::shared_ptr<qx::log::RollingFileLogger> sink;
};

std::unique_ptr<FileSinkScope> g_fileSink;

void BM_QueuedInfo(benchmark::State &state) {
    if (state.thread_index() == 0) g_fileSink = std::make_unique<FileSinkScope>();
    int i = 0;
    for (auto _ : state)
        qx::log::info("order %1 filled at %2 for account %3", ++i, 101.25, QStringLiteral("U1234567"));
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) g_fileSink.reset();
}
BENCHMARK(BM_QueuedInfo)->Threads(1)->Threads(4)->UseRealTime();

void BM_InfoLinesOnDisk4Threads(benchmark::State &state) {
    FileSinkScope scope;
    constexpr int kPerThread = 20'000;
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([t] {
                for (int i = 0; i < kPerThread; ++i)
                    qx::log::info("thread %1 order %2 filled at %3", t, i, 101.25);
            });
        }
        for (auto &th : threads)
            th.join();
        qx::log::flush();
    }
    state.SetItemsProcessed(state.iterations() * 4 * kPerThread);
}
BENCHMARK(BM_InfoLinesOnDisk4Threads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SynchronousError(benchmark::State &state) {
    FileSinkScope scope;
    int i = 0;
    for (auto _ : state)
        qx::log::error("order %1 rejected", ++i);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SynchronousError);

} // namespace

BENCHMARK_MAIN();
