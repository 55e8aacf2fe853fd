// HTTP client core against the sandbox on loopback: 2,000 small GET requests, 5 in flight,
// through the request engine (session manager, transport thread, inspector, delivery on the
// main thread), next to a plain QNetworkAccessManager loop on the main thread sending the
// same URL in the same run. Reports requests per second and the 99th-percentile latency of
// each, and the ratio engine / baseline.
//
// The sandbox executable is found next to the build tree ("../sandbox/quarntrade-sandbox"
// from this program), or named by QX_SANDBOX_EXE.
#include "net/http/QXBaseRequestEngine.h"
#include "net/http/QXHTTPSessionsManager.h"
#include "net/http/QXNetworkTransport.h"
#include "platform/json.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRequests = 2000;
constexpr int kInFlight = 5;

QString g_baseUrl;
QUrl g_engineUrl; // what the engine sends, for the baseline to send too

struct Figures {
    double rps = 0;
    double p99Ms = 0;
};
std::vector<Figures> g_baseline;
std::vector<Figures> g_engine;
constexpr int kRounds = 5;

// The median of one figure over the rounds.
double median(const std::vector<Figures> &rounds, double Figures::*field) {
    std::vector<double> values;
    for (const Figures &f : rounds)
        values.push_back(f.*field);
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class TimeEngine : public QXBaseRequestEngine {
public:
    QString className() const override { return QStringLiteral("TimeEngine"); }
    QString businessName() const override { return QStringLiteral("hqlist"); }
    QString baseURLString() const override { return g_baseUrl + QStringLiteral("/hqlist"); }
    const QXInspectorProxy *defaultInspectorProxy() const override { return &QXRawInspectorProxy::shared(); }
};

double percentile99(std::vector<double> latencies) {
    if (latencies.empty()) return 0;
    std::sort(latencies.begin(), latencies.end());
    return latencies[static_cast<std::size_t>(0.99 * (latencies.size() - 1))];
}

// Runs `kRequests` requests, `kInFlight` at a time; `send(done)` starts one and calls
// done(ok) on the main thread when it ends. Returns the figures.
Figures runLoop(const std::function<void(std::function<void(bool)>)> &send) {
    std::vector<double> latencies;
    latencies.reserve(kRequests);
    int started = 0;
    int finished = 0;
    int failed = 0;
    QEventLoop loop;
    QElapsedTimer total;
    total.start();
    std::function<void()> startOne = [&] {
        ++started;
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        send([&, timer](bool ok) {
            latencies.push_back(timer->nsecsElapsed() / 1e6);
            if (!ok) ++failed;
            ++finished;
            if (started < kRequests) startOne();
            if (finished == kRequests) loop.quit();
        });
    };
    for (int i = 0; i < kInFlight; ++i)
        startOne();
    loop.exec();
    const double seconds = total.nsecsElapsed() / 1e9;
    if (failed) std::fprintf(stderr, "bench_http: %d requests failed\n", failed);
    return {kRequests / seconds, percentile99(latencies)};
}

void BM_RawNetworkAccessManager(benchmark::State &state) {
    QNetworkAccessManager manager;
    Figures figures;
    for (auto _ : state) {
        figures = runLoop([&](std::function<void(bool)> done) {
            QNetworkRequest request(g_engineUrl);
            request.setRawHeader("User-Agent", "QuarnTrade-Desktop/MAC");
            QNetworkReply *reply = manager.get(request);
            QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done] {
                const bool ok = reply->error() == QNetworkReply::NoError && !reply->readAll().isEmpty();
                reply->deleteLater();
                done(ok);
            });
        });
    }
    state.counters["requests_per_s"] = figures.rps;
    state.counters["p99_ms"] = figures.p99Ms;
    g_baseline.push_back(figures);
}

void BM_RequestEngine(benchmark::State &state) {
    Figures figures;
    for (auto _ : state) {
        figures = runLoop([](std::function<void(bool)> done) {
            TimeEngine::GET<TimeEngine>(QStringLiteral("/time"))
                ->execute([done](const qx::Value &result, const std::optional<qx::Error> &error) {
                    done(!error && result.toMap().contains(QStringLiteral("time")));
                });
        });
    }
    state.counters["requests_per_s"] = figures.rps;
    state.counters["p99_ms"] = figures.p99Ms;
    g_engine.push_back(figures);
}

QString sandboxExecutable() {
    const QString fromEnvironment = qEnvironmentVariable("QX_SANDBOX_EXE");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../sandbox/quarntrade-sandbox"));
}

// Starts the sandbox without a broker and waits for its state file.
bool startSandbox(QProcess &process, const QTemporaryDir &dir) {
    process.setProgram(sandboxExecutable());
    process.setArguments({QStringLiteral("--no-broker"), QStringLiteral("--state-dir"), dir.path()});
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted(10000)) return false;
    const QString stateFile = dir.filePath(QStringLiteral("sandbox-state.json"));
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(stateFile) && waited.elapsed() < 10000)
        QThread::msleep(20);
    QFile file(stateFile);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const auto state = qx::parseJson(file.readAll());
    if (!state) return false;
    g_baseUrl = state->toMap().value(QStringLiteral("baseUrl")).toString();
    return !g_baseUrl.isEmpty();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QProcess sandbox;
    if (!startSandbox(sandbox, dir)) {
        std::fprintf(stderr, "bench_http: cannot start the sandbox (%s)\n", qPrintable(sandboxExecutable()));
        return 1;
    }
    // The URL the engine sends (public parameters included), for the baseline.
    std::shared_ptr<QXURLSessionTask> probe = QXHTTPSessionsManager::sharedManager().taskWithEngine(
        TimeEngine::GET<TimeEngine>(QStringLiteral("/time")), TimeEngine().baseURLString(),
        [](const QXURLResponsePtr &, const qx::Value &, const std::optional<qx::Error> &) {});
    g_engineUrl = probe->originalRequest().URL();
    probe.reset();

    // Rounds alternate between the two, so both see the same load on the machine.
    for (int round = 0; round < kRounds; ++round) {
        const std::string suffix = "/round:" + std::to_string(round);
        benchmark::RegisterBenchmark(("BM_RawNetworkAccessManager" + suffix).c_str(), BM_RawNetworkAccessManager)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_RequestEngine" + suffix).c_str(), BM_RequestEngine)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double baseRps = median(g_baseline, &Figures::rps);
    const double engineRps = median(g_engine, &Figures::rps);
    const double baseP99 = median(g_baseline, &Figures::p99Ms);
    const double engineP99 = median(g_engine, &Figures::p99Ms);
    std::printf("engine / baseline (medians of %d alternating rounds): time per request %.2fx (target at most "
                "1.30x), p99 latency %.2fx; baseline %.0f req/s, p99 %.2f ms; engine %.0f req/s, p99 %.2f ms\n",
                kRounds, baseRps / engineRps, engineP99 / baseP99, baseRps, baseP99, engineRps, engineP99);
    QXNetworkTransport::shutdown();
    sandbox.terminate();
    sandbox.waitForFinished(5000);
    return 0;
}
