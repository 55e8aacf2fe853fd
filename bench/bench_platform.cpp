// Platform layer costs, each next to a baseline of the same run (a call of a function that is
// not inlined):
//  - posting a task to the main thread and running it there (drained in batches of 1024,
//    from the main thread itself and from a worker thread);
//  - posting to a serial queue (batches of 1024, then a sync);
//  - one value through a signal chain (subject -> map -> filter -> map -> subscriber), and
//    subscribing to a short cold chain;
//  - a synchronous notification post to one observer.
#include "platform/dispatch.h"
#include "platform/notification_center.h"
#include "platform/serial_queue.h"
#include "platform/signal.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <atomic>
#include <functional>
#include <thread>

namespace {

__attribute__((noinline)) int plainFunction(int value) {
    benchmark::DoNotOptimize(value);
    return value + 1;
}

void BM_PlainCallBaseline(benchmark::State &state) {
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(plainFunction(++i));
}
BENCHMARK(BM_PlainCallBaseline);

void BM_StdFunctionCall(benchmark::State &state) {
    std::function<int(int)> fn = plainFunction;
    benchmark::DoNotOptimize(fn);
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(fn(++i));
}
BENCHMARK(BM_StdFunctionCall);

constexpr int kBatch = 1024;

// Post from main, run on main: the cost of queueing, waking and running one task.
void BM_PostToMainAndRun(benchmark::State &state) {
    int ran = 0;
    int posted = 0;
    for (auto _ : state) {
        qx::dispatch::postToMain([&ran] { ran = plainFunction(ran); });
        if (++posted % kBatch == 0) QCoreApplication::sendPostedEvents();
    }
    QCoreApplication::sendPostedEvents();
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_PostToMainAndRun);

// A worker posts batches; the main thread (the benchmark thread) runs them.
void BM_PostToMainFromWorkerAndRun(benchmark::State &state) {
    std::atomic<long> ran{0};
    long expected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        expected += kBatch;
        state.ResumeTiming();
        std::thread worker([&ran] {
            for (int i = 0; i < kBatch; ++i)
                qx::dispatch::runOnMain([&ran] { ran.fetch_add(1, std::memory_order_relaxed); });
        });
        worker.join();
        while (ran.load() < expected)
            QCoreApplication::sendPostedEvents();
    }
    state.SetItemsProcessed(expected);
}
BENCHMARK(BM_PostToMainFromWorkerAndRun)->Unit(benchmark::kMicrosecond);

void BM_RunOnMainWhileOnMain(benchmark::State &state) {
    int ran = 0;
    for (auto _ : state)
        qx::dispatch::runOnMain([&ran] { ran = plainFunction(ran); });
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_RunOnMainWhileOnMain);

void BM_SerialQueuePost(benchmark::State &state) {
    qx::SerialQueue queue(QStringLiteral("qx.bench.serial"));
    int ran = 0;
    int posted = 0;
    for (auto _ : state) {
        queue.post([&ran] { ran = plainFunction(ran); });
        if (++posted % kBatch == 0) queue.sync([] {});
    }
    queue.sync([] {});
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_SerialQueuePost);

// One value through three operators to a subscriber.
void BM_SignalChainValue(benchmark::State &state) {
    qx::Subject<int> subject;
    long sum = 0;
    qx::Disposable sub = subject.signal()
                             .map([](int v) { return v * 2; })
                             .filter([](int v) { return v % 3 != 0; })
                             .map([](int v) { return plainFunction(v); })
                             .subscribe([&sum](const int &v) { sum += v; });
    int i = 0;
    for (auto _ : state)
        subject.sendNext(++i);
    sub.dispose();
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SignalChainValue);

// The same chain written as plain calls, for the cost of the signal machinery alone.
void BM_SignalChainHandWritten(benchmark::State &state) {
    long sum = 0;
    std::function<void(int)> sink = [&sum](int v) { sum += v; };
    int i = 0;
    for (auto _ : state) {
        const int v = ++i * 2;
        if (v % 3 != 0) sink(plainFunction(v));
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SignalChainHandWritten);

// Subscribing to a cold chain that sends one value and completes.
void BM_SignalSubscribeJust(benchmark::State &state) {
    long sum = 0;
    int i = 0;
    for (auto _ : state) {
        qx::Signal<int>::just(++i)
            .map([](int v) { return v + 1; })
            .filter([](int) { return true; })
            .subscribe([&sum](const int &v) { sum += v; });
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SignalSubscribeJust);

void BM_NotificationPostOneObserver(benchmark::State &state) {
    qx::NotificationCenter center;
    const QString name = QStringLiteral("com.iquarn.notification.bench");
    long calls = 0;
    center.observe(name, [&calls](const qx::Notification &) { ++calls; });
    for (auto _ : state)
        center.post(name);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_NotificationPostOneObserver);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv); // the main thread of dispatch
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
