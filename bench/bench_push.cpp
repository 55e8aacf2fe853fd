// End-to-end push throughput on loopback: the sandbox's publisher sends quote pushes through
// the broker to (a) a bare MQTT subscriber that only counts them, the baseline, and (b) the
// push layer: connector, batches, decoding by category and the update of shared security
// records. Reports messages per second of both, their cost ratio, and the latency from send
// to record update (p50, p90, p99). Target: at least 20,000 pushes per second, with the push
// layer within 2x of the bare subscriber's cost.
//
// Every push sent must arrive: a subscriber that receives fewer than were sent fails the run
// (exit status 1) and says how many were late (arrived after the wait) and how many were lost.
#include "core/security/QXSecurity.h"
#include "net/push/QXMQConnector.h"
#include "net/push/QXMQTTPublisher.h"
#include "platform/serial_queue.h"
#include "quote.pb.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <mqtt/async_client.h>
#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <type_traits>
#include <ctime>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

namespace bench_push {

using com::quarnhold::quote::Quote;

constexpr int kSymbols = 200;
constexpr int kMessages = 200000;

struct Sandbox {
    QTemporaryDir dir;
    QProcess process;
    int httpPort = 0;
    int mqttPort = 0;

    bool start() {
        process.setProgram(QStringLiteral(QX_SANDBOX_EXE));
        process.setArguments({"--state-dir", dir.path()});
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start();
        const QString stateFile = dir.filePath("sandbox-state.json");
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(stateFile) && waited.elapsed() < 20000 && process.state() != QProcess::NotRunning)
            process.waitForFinished(50);
        QFile file(stateFile);
        if (!file.open(QIODevice::ReadOnly)) return false;
        const QJsonObject state = QJsonDocument::fromJson(file.readAll()).object();
        httpPort = state.value("httpPort").toInt();
        mqttPort = state.value("mqttPort").toInt();
        return httpPort > 0 && mqttPort > 0;
    }
    ~Sandbox() {
        process.terminate();
        if (!process.waitForFinished(10000)) process.kill();
    }

    // Asks the sandbox's publisher for `count` pushes over the topics; returns once they are
    // sent, with how many the publisher sent (-1: no answer).
    int burst(const std::vector<std::string> &topics, int count) const {
        httplib::Client c("127.0.0.1", httpPort);
        c.set_read_timeout(120);
        const auto res = c.Post("/_sandbox/push/burst", nlohmann::json{{"topics", topics}, {"count", count}}.dump(),
                                "application/json");
        if (!res || res->status != 200) return -1;
        const auto answer = nlohmann::json::parse(res->body, nullptr, false);
        return answer.is_object() ? answer.value("sent", -1) : -1;
    }

    // The broker's log lines that tell of dropped messages or closed connections.
    std::vector<std::string> brokerTrouble() const {
        std::vector<std::string> lines;
        QFile log(dir.filePath("mosquitto.log"));
        if (!log.open(QIODevice::ReadOnly)) return lines;
        while (!log.atEnd()) {
            const QByteArray line = log.readLine().trimmed();
            if (line.contains("dropped") || line.contains("timeout") || line.contains("disconnect") ||
                line.contains("closed"))
                lines.push_back(line.toStdString());
        }
        return lines;
    }

    // Only the bursts are pushed: the periodic quotes of subscribed topics stop.
    bool quiet() const {
        httplib::Client c("127.0.0.1", httpPort);
        const auto res = c.Post("/_sandbox/push/quotes", R"({"ratePerSecond": 0})", "application/json");
        return res && res->status == 200;
    }
};

Sandbox *g_sandbox = nullptr;

std::vector<std::string> topics() {
    std::vector<std::string> out;
    for (int i = 0; i < kSymbols; ++i) out.push_back("quote/S" + std::to_string(i) + "/detail/?lang=en_US&format=pb");
    return out;
}

std::int64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Waits until `done` holds (or `limitMs` pass); the seconds it took.
template <class F> double waitFor(F done, qint64 limitMs = 60000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs) QThread::usleep(200);
    return double(t.nsecsElapsed()) / 1e9;
}

double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// CPU seconds this process spent receiving the last burst (every thread: the MQTT library's,
// decoding, delivery), by benchmark.
std::map<std::string, double> g_cpuSeconds;

// What one subscriber got of its burst.
struct Delivery {
    int sent = 0;
    int inTime = 0;  // within the wait
    int atLast = 0;  // once nothing more came for a while after the wait
    int connectionDrops = 0;
};
std::map<std::string, Delivery> g_deliveries;

// Seconds from asking for the burst until `received` reaches the count: sending, the broker
// and receiving. Pushes still missing after the wait are waited for until none has come for
// 10 seconds, to tell late pushes from lost ones. `connected` (when given) is watched for
// drops of the subscriber's connection.
template <class F, class C = bool (*)()>
double burstAndWait(const std::string &name, F received, C connected = nullptr) {
    QElapsedTimer t;
    t.start();
    const double cpu = processCpuSeconds();
    std::atomic<int> sent{-1};
    std::thread sender([&sent] { sent = g_sandbox->burst(topics(), kMessages); });
    Delivery &delivery = g_deliveries[name];
    delivery = {};
    bool wasConnected = true;
    const auto watch = [&] {
        if constexpr (!std::is_same_v<C, bool (*)()>) {
            const bool now = connected();
            if (wasConnected && !now) ++delivery.connectionDrops;
            wasConnected = now;
        }
    };
    waitFor([&] {
        watch();
        return received() >= kMessages;
    });
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    g_cpuSeconds[name] = processCpuSeconds() - cpu;
    sender.join();
    delivery.sent = sent.load();
    delivery.inTime = received();
    for (int before = -1; received() != before && received() < delivery.sent;) {
        before = received();
        waitFor(
            [&] {
                watch();
                return received() != before;
            },
            10000);
    }
    delivery.atLast = received();
    return seconds;
}

// ---- (a) the bare subscriber -----------------------------------------------------------------

void BM_BareSubscriber(benchmark::State &state) {
    std::atomic<int> received{0};
    mqtt::async_client client("tcp://127.0.0.1:" + std::to_string(g_sandbox->mqttPort), "bench-bare",
                              mqtt::create_options(MQTTVERSION_5));
    client.set_message_callback([&](mqtt::const_message_ptr) { received.fetch_add(1, std::memory_order_relaxed); });
    client.connect(mqtt::connect_options_builder().mqtt_version(MQTTVERSION_5).clean_start(true).finalize())->wait();
    const auto list = topics();
    auto collection = mqtt::string_collection::create(list);
    client.subscribe(collection, mqtt::iasync_client::qos_collection(list.size(), 0))->wait();
    for (auto _ : state) {
        received = 0;
        const double seconds = burstAndWait("bare", [&] { return received.load(); });
        state.SetIterationTime(seconds);
        state.counters["received"] = received.load();
    }
    client.disconnect()->wait();
    state.SetItemsProcessed(state.iterations() * kMessages);
}

// ---- (b) the push layer -----------------------------------------------------------------------

struct Support final : QXMQTTSupport {
    double getCurrentTimestamp() override { return double(QDateTime::currentMSecsSinceEpoch()); }
    QXMQTTLanguage getAppLanguage() override { return QXMQTTLanguage::english; }
    std::optional<QXMQTTHostAndPort> getHostAndPortWithClientID(const QString &) override {
        return QXMQTTHostAndPort("127.0.0.1", quint16(g_sandbox->mqttPort));
    }
    std::shared_ptr<qx::Executor> getMQTTDelegateQueueWithClientID(const QString &) override { return queue; }
    std::shared_ptr<qx::SerialQueue> queue = std::make_shared<qx::SerialQueue>("bench.mqtt.delegateQueue");
};

// Decodes each batch and updates the symbols' security records with the latest quote.
struct RecordUpdater final : QXMQTTPublisherProtocol {
    std::map<QString, QXSecurityPtr> records;
    std::atomic<int> decoded{0};
    std::mutex mutex;
    std::vector<double> latenciesUs;

    void publishResponses(const QList<QXMQTTMessagePtr> &messages, const QString &) override {
        QXMQTTPublisher::publishResponses(messages, false, [this](QXMQTTTopicCategory category, const qx::Value &object) {
            if (category != QXMQTTTopicCategory::quoteDetail) return;
            const QVariantMap bySymbol = object.toMap();
            const std::int64_t now = nowUs();
            std::lock_guard lock(mutex);
            for (auto it = bySymbol.cbegin(); it != bySymbol.cend(); ++it) {
                const auto *quote = QXMQTTProtoAs<Quote>(it.value());
                const auto record = records.find(it.key());
                if (!quote || record == records.end()) continue;
                record->second->assignPropertiesFromProtoQuotes(*quote);
                if (quote->timestamp() > 1'000'000'000'000'000LL) // the bursts' send time, microseconds
                    latenciesUs.push_back(double(now - quote->timestamp()));
            }
        });
        decoded.fetch_add(int(messages.size()), std::memory_order_relaxed);
    }
};

std::vector<double> g_latencies;

void BM_PushLayer(benchmark::State &state) {
    auto support = std::make_shared<Support>();
    auto updater = std::make_shared<RecordUpdater>();
    for (int i = 0; i < kSymbols; ++i) {
        const QString symbol = QStringLiteral("S%1").arg(i);
        updater->records[symbol] =
            QXSecurity::securityWithStock(std::make_shared<QXStockModel>(QStringLiteral("US"), symbol, QStringLiteral("STK")));
    }
    qx::SerialQueue delivery("bench.push.delivery");
    auto connector = QXMQ::Connector::create("bench-push-layer", support, updater, nullptr, &delivery);
    QStringList texts;
    for (const auto &t : topics()) texts.append(QString::fromStdString(t));
    connector->subscribeWithTopicsQosCategory(texts, QXMQTTQoS::atLeastOnce, QXMQTTTopicCategory::quoteDetail);
    connector->connectWith("bench", "token");
    // Subscribed once a probe comes through.
    for (int probe = 0; probe < 50 && updater->decoded.load() == 0; ++probe) {
        waitFor([&] { return connector->isCurrentClientConnected(); }, 500);
        g_sandbox->burst({topics().front()}, 1);
        waitFor([&] { return updater->decoded.load() > 0; }, 500);
    }
    QThread::msleep(300); // let late probes drain before counting
    for (auto _ : state) {
        updater->decoded = 0;
        {
            std::lock_guard lock(updater->mutex);
            updater->latenciesUs.clear();
        }
        const double seconds = burstAndWait(
            "layer", [&] { return updater->decoded.load(); }, [&] { return connector->isCurrentClientConnected(); });
        state.SetIterationTime(seconds);
        state.counters["received"] = updater->decoded.load();
    }
    std::lock_guard lock(updater->mutex);
    g_latencies = updater->latenciesUs;
    state.SetItemsProcessed(state.iterations() * kMessages);
}

BENCHMARK(BM_BareSubscriber)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PushLayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration) seconds[run.benchmark_name()] = run.real_accumulated_time / run.iterations;
    }
    std::map<std::string, double> seconds;
};

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

} // namespace bench_push

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    bench_push::Sandbox sandbox;
    if (!sandbox.start()) {
        std::fprintf(stderr, "bench_push: the sandbox did not start\n");
        return 1;
    }
    bench_push::g_sandbox = &sandbox;
    sandbox.quiet();
    benchmark::Initialize(&argc, argv);
    bench_push::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto rate = [&](const char *name) {
        const auto it = reporter.seconds.find(name);
        return it == reporter.seconds.end() || it->second <= 0 ? 0.0 : bench_push::kMessages / it->second;
    };
    const double bare = rate("BM_BareSubscriber/iterations:1/manual_time");
    const double layer = rate("BM_PushLayer/iterations:1/manual_time");
    std::printf("\n%d quote pushes over %d symbols, sandbox publisher -> broker -> subscriber (loopback):\n",
                bench_push::kMessages, bench_push::kSymbols);
    std::printf("  bare subscriber, pushes per second     %12.0f\n", bare);
    std::printf("  push layer (decode + record update)    %12.0f (target >= 20000)\n", layer);
    std::printf("  wall-time ratio push layer / bare      %12.2f\n", layer > 0 ? bare / layer : 0.0);
    const double bareCpu = bench_push::g_cpuSeconds["bare"] / bench_push::kMessages * 1e6;
    const double layerCpu = bench_push::g_cpuSeconds["layer"] / bench_push::kMessages * 1e6;
    std::printf("  CPU per push, us: bare %.2f, push layer %.2f\n", bareCpu, layerCpu);
    std::printf("  cost ratio push layer / bare (CPU)     %12.2f (target <= 2)\n", bareCpu > 0 ? layerCpu / bareCpu : 0.0);
    std::printf("  latency send -> record update, us      p50 %.0f  p90 %.0f  p99 %.0f  (%zu updates)\n",
                bench_push::percentile(bench_push::g_latencies, 0.5), bench_push::percentile(bench_push::g_latencies, 0.9),
                bench_push::percentile(bench_push::g_latencies, 0.99), bench_push::g_latencies.size());
    // Every push sent must arrive.
    bool lost = false;
    for (const char *name : {"bare", "layer"}) {
        const bench_push::Delivery &d = bench_push::g_deliveries[name];
        const char *who = std::string(name) == "bare" ? "bare subscriber" : "push layer";
        std::printf("  %-16s sent %d, received %d within the wait, %d in all (%d late, %d lost), "
                    "connection drops %d\n",
                    who, d.sent, d.inTime, d.atLast, d.atLast - d.inTime, std::max(0, d.sent - d.atLast),
                    d.connectionDrops);
        if (d.sent != bench_push::kMessages) {
            std::fprintf(stderr, "bench_push: FAILED: the publisher sent %d of %d pushes for the %s\n", d.sent,
                         bench_push::kMessages, who);
            lost = true;
        } else if (d.inTime < d.sent) {
            std::fprintf(stderr,
                         "bench_push: FAILED: the %s received %d of %d pushes within the wait (%d arrived late, "
                         "%d never arrived)\n",
                         who, d.inTime, d.sent, d.atLast - d.inTime, std::max(0, d.sent - d.atLast));
            lost = true;
        }
    }
    if (lost) {
        for (const std::string &line : sandbox.brokerTrouble())
            std::fprintf(stderr, "  broker: %s\n", line.c_str());
    }
    benchmark::Shutdown();
    return lost ? 1 : 0;
}
