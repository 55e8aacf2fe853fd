// Network metrics: who is measured, what one line holds (and never holds), and when batches
// go to the report service.
#include "net/http/QXNetworkMetrics.h"

#include "core/models/QXBaseModel.h"
#include "core/utilities/QXDataCoding.h"
#include "fake_transport.h"
#include "net/http/QXHTTPProvider.h"
#include "net/http/QXHTTPSessionsManager.h"
#include "platform/clock.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace network_metrics_test {

qx::Value rules(const qx::ValueList &items) {
    return qx::ValueMap{{QStringLiteral("personalizeRuleList"), items}};
}
qx::Value rule(const QString &key, const QString &data) {
    return qx::ValueMap{{QStringLiteral("configItemDataKey"), key}, {QStringLiteral("data"), data}};
}
const QString kWhite = QStringLiteral("httpOrMqttQueteDelayWhiteUuids");
const QString kGrey = QStringLiteral("httpOrMqttQueteDelayGreyRadio");

TEST(QXNetworkMetrics, RuleListSelectsUsersByWhiteListOrGreyRatio) {
    struct Case {
        const char *name;
        qx::Value answer;
        QString uuid;
        bool selected;
    };
    const Case cases[] = {
        {"grey 100 takes 042", rules({rule(kGrey, "100")}), "1000042", true},
        {"grey 42 leaves 042", rules({rule(kGrey, "42")}), "1000042", false},
        {"identifier ending in letters", rules({rule(kGrey, "1000")}), "12abc", false},
        {"short identifier is read whole", rules({rule(kGrey, "10")}), "7", true},
        {"grey data that is no number", rules({rule(kGrey, "all")}), "1000042", false},
        {"white list member", rules({rule(kWhite, "11,22,33")}), "22", true},
        {"white list non-member", rules({rule(kWhite, "11,22,33")}), "2", false},
        {"white list spaces are not trimmed", rules({rule(kWhite, "11, 22")}), "22", false},
        {"second rule selects", rules({rule(QStringLiteral("AutoFX"), "22"), rule(kWhite, "22")}), "22",
         true},
        {"no signed-in user", rules({rule(kWhite, "a,,b")}), "", false},
        {"no rule list", qx::ValueMap{{QStringLiteral("data"), 1}}, "22", false},
        {"answer no map", qx::Value(QStringLiteral("22")), "22", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QXNetworkMetrics::ruleListSelectsUser(c.answer, c.uuid), c.selected);
    }
}

TEST(QXNetworkMetrics, LineHoldsTwelveFieldsAndZeroForMissingMoments) {
    QXNetworkTransactionMetrics full;
    full.setRequestURL(QUrl(QStringLiteral("https://hq.example.com/stock_info/brief/all")));
    full.serverTimestamp = 1704164645123.5;
    full.responseStatusCode = 200;
    full.fetchStart = 10.0;
    full.responseEnd = 10.2506;
    full.domainLookupStart = 10.0;
    full.domainLookupEnd = 10.012;
    full.connectStart = 10.012;
    full.connectEnd = 10.05;
    full.secureConnectionStart = 10.02;
    full.secureConnectionEnd = 10.05;
    full.requestHeaderBytesSent = 300;
    full.requestBodyBytesSent = 45;
    full.responseBodyBytesReceived = 1024;

    QXNetworkTransactionMetrics noAnswer;
    noAnswer.setRequestURL(QUrl(QStringLiteral("https://hq.example.com/a|b")));
    noAnswer.serverTimestamp = 1704164645000;
    noAnswer.fetchStart = 3.0; // the answer never ended

    const struct {
        const QXNetworkTransactionMetrics *metrics;
        const char *line;
    } cases[] = {
        {&full, "0|1704164645123.5|hq.example.com|/stock_info/brief/all|200|250|12|30|38|345|1024|"},
        // The path keeps its escapes, so a "|" cannot split a field.
        {&noAnswer, "0|1704164645000.0|hq.example.com|/a%7Cb|0|0|0|0|0|0|0|"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.metrics->statisticsLine().toStdString(), c.line);
}

// A collector that answers its rule list and report uploads from the test.
class QXNetworkMetricsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_metrics = QXNetworkMetrics::create();
        QXNetworkMetrics::setShared(m_metrics);
        m_rulesGuard =
            QXNetworkMetrics::ruleListFetchHook().override([this](const QXNetworkMetrics::Completion &done) {
                ++m_ruleFetches;
                done(m_rules, std::nullopt);
            });
        m_uploadGuard = QXNetworkMetrics::statisticsUploadHook().override(
            [this](const QByteArray &body, const QXNetworkMetrics::Completion &done) {
                std::lock_guard lock(m_mutex);
                m_uploads.append(QString::fromUtf8(QXDataCoding::ungzip(body).value_or(QByteArray())));
                done(qx::ValueMap{{QStringLiteral("ret"), m_ret.load()}}, std::nullopt);
            });
        m_timeGuard = QXServerTimestampHook().override([] { return 1704164645123.0; });
    }
    void TearDown() override { QXNetworkMetrics::setShared(nullptr); }

    void allow() {
        m_rules = rules({rule(kWhite, QStringLiteral("u1"))});
        m_metrics->setup(QStringLiteral("u1"));
        ASSERT_TRUE(m_metrics->isAllowedStatistics());
        // The report timer's first tick comes at once and finds nothing to upload.
        ASSERT_TRUE(qx::test::waitUntil([&] { return m_metrics->reportTimerActions() == 1; }));
    }
    QStringList uploads() {
        std::lock_guard lock(m_mutex);
        return m_uploads;
    }
    static QXNetworkTransactionMetrics transaction(const QString &path) {
        QXNetworkTransactionMetrics t;
        t.setRequestURL(QUrl(QStringLiteral("https://h.example.com") + path));
        return t;
    }

    qx::ManualClock m_clock;
    qx::ScopedClock m_scopedClock{m_clock};
    std::shared_ptr<QXNetworkMetrics> m_metrics;
    qx::Value m_rules;
    int m_ruleFetches = 0;
    std::atomic<qint64> m_ret{0};
    std::mutex m_mutex;
    QStringList m_uploads;
    QXHookOverride m_rulesGuard, m_uploadGuard, m_timeGuard;
};

TEST_F(QXNetworkMetricsTest, DisabledOrUnselectedCollectsNothing) {
    const QXNetworkTransactionMetrics t = transaction(QStringLiteral("/x"));
    // Not selected yet: nothing is kept.
    m_metrics->record(&t, MetricsSourceType::httpEngine);
    EXPECT_TRUE(m_metrics->statisticsInfos().isEmpty());

    // Switched off: the rules are not even asked for, and nothing is kept.
    m_metrics->setEnabled(false);
    m_rules = rules({rule(kWhite, QStringLiteral("u1"))});
    m_metrics->setup(QStringLiteral("u1"));
    EXPECT_EQ(m_ruleFetches, 0);
    EXPECT_FALSE(m_metrics->isAllowedStatistics());

    m_metrics->setEnabled(true);
    allow();
    m_metrics->setEnabled(false);
    m_metrics->record(&t, MetricsSourceType::httpEngine);
    EXPECT_TRUE(m_metrics->statisticsInfos().isEmpty());
    m_metrics->record(nullptr, MetricsSourceType::httpEngine);
    EXPECT_TRUE(m_metrics->statisticsInfos().isEmpty());
}

TEST_F(QXNetworkMetricsTest, SessionManagerMeasuresMarkedTasksWithoutAnySecret) {
    auto transport = std::make_shared<qx::test::FakeTransport>();
    auto manager =
        std::make_shared<QXHTTPSessionManager>(QXSerializerType::json, QXSerializerType::json, transport);
    // Until the rules select the user the manager stays unmarked.
    manager->setupMetrics();
    EXPECT_FALSE(manager->isMetricsInstalled());
    allow();
    manager->setupMetrics();
    EXPECT_TRUE(manager->isMetricsInstalled());

    const auto send = [&](bool marked) {
        QXBaseRequestEngine engine;
        engine.setPath(QStringLiteral("api/v1/orders"));
        engine.appendQuery({{QStringLiteral("access_token"), QStringLiteral("SECRET-Q")},
                            {QStringLiteral("sign"), QStringLiteral("SECRET-S")}});
        engine.setHeader(QXHTTPHeaderMap{{QStringLiteral("Authorization"), QStringLiteral("Bearer SECRET-A")},
                                         {QStringLiteral("TradeToken"), QStringLiteral("SECRET-T")}});
        qx::Error error;
        const auto task = manager->commonRequestWithEngine(
            engine, QStringLiteral("https://name:SECRET-P@api.example.com:8443"),
            [](const QXURLResponsePtr &, const qx::Value &, const std::optional<qx::Error> &) {}, &error);
        EXPECT_TRUE(task);
        task->setMetricsEnabled(marked);
        task->resume();
    };
    send(true);
    send(false);
    ASSERT_EQ(transport->count(), 2u);
    m_clock.advanceMs(250);
    transport->answer(0, 200, R"({"ok":true})");
    transport->answer(1, 200, R"({"ok":true})");

    const QStringList lines = m_metrics->statisticsInfos();
    ASSERT_EQ(lines.size(), 1); // only the marked task
    const QStringList fields = lines.first().split(QLatin1Char('|'));
    ASSERT_EQ(fields.size(), 12);
    EXPECT_EQ(fields.mid(0, 6),
              (QStringList{"0", "1704164645123.0", "api.example.com", "/api/v1/orders", "200", "250"}));
    EXPECT_GT(fields[9].toLongLong(), 0);        // sent: request line and headers
    EXPECT_EQ(fields[10], QStringLiteral("11")); // received body
    EXPECT_FALSE(lines.first().contains(QLatin1String("SECRET")));
}

struct MeasuredService final : QXHTTPService {
    bool all = false;
    std::shared_ptr<QXHTTPConfigs::Base> request;
    QString baseURL() const override { return QStringLiteral("https://quote.example/api"); }
    QXHTTPHeaderMap headers() const override {
        return {{QStringLiteral("Authorization"), QStringLiteral("Bearer SECRET-A")}};
    }
    qx::ValueMap params() const override { return {{QStringLiteral("token"), QStringLiteral("SECRET-Q")}}; }
    std::shared_ptr<QXHTTPConfigs::Base> configs() const override { return request; }
    bool isAllMetricsEnabled() const override { return all; }
};

TEST_F(QXNetworkMetricsTest, SecondLayerMeasuresRequestsWhoseMetricsAreOn) {
    allow();
    auto transport = std::make_shared<qx::test::FakeTransport>();
    qx::ManualExecutor answers;
    const QXHTTPProvider<MeasuredService> provider(std::make_shared<QXHTTPSession>(transport, &answers));
    const struct {
        bool serviceAll, configMetrics, measured;
    } cases[] = {{false, false, false}, {false, true, true}, {true, false, true}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        MeasuredService service;
        service.all = cases[i].serviceAll;
        auto configs =
            std::make_shared<QXHTTPConfigs::Datas>(QStringLiteral("/quote/list"), QXHTTP::Method::get);
        configs->withMetrics(cases[i].configMetrics);
        service.request = configs;
        provider.request(std::move(service), &answers, [](const QXHTTP::Result &) {});
        ASSERT_EQ(transport->count(), i + 1);
        transport->answer(i, 200, "{}");
        answers.runUntilIdle();
        const QStringList lines = m_metrics->statisticsInfos();
        EXPECT_EQ(lines.size(), cases[i].measured ? 1 : 0);
        if (!lines.isEmpty()) {
            EXPECT_TRUE(lines.first().contains(QLatin1String("|quote.example|/api/quote/list|200|")));
            EXPECT_FALSE(lines.first().contains(QLatin1String("SECRET")));
        }
        m_metrics->reportTimerAction(); // empties the queue for the next case
        ASSERT_TRUE(qx::test::waitUntil([&] { return m_metrics->statisticsInfos().isEmpty(); }));
    }
}

TEST_F(QXNetworkMetricsTest, BatchesUploadAtTheCountOrOnTheTimerUntilTheServiceRefuses) {
    m_metrics->setReportEachCount(3);
    allow();
    EXPECT_TRUE(m_metrics->isReportTimerRunning());
    const QXNetworkTransactionMetrics a = transaction(QStringLiteral("/a")),
                                      b = transaction(QStringLiteral("/b")),
                                      c = transaction(QStringLiteral("/c"));
    for (const auto *t : {&a, &b, &c})
        m_metrics->record(t, MetricsSourceType::httpEngine);
    ASSERT_TRUE(qx::test::waitUntil([&] { return uploads().size() == 1; }));
    const QStringList sent = uploads().first().split(QLatin1Char('\n'));
    ASSERT_EQ(sent.size(), 3);
    EXPECT_TRUE(sent[2].contains(QLatin1String("|/c|")));
    EXPECT_TRUE(m_metrics->statisticsInfos().isEmpty());

    // Fewer lines wait for the timer.
    m_metrics->record(&a, MetricsSourceType::httpEngine);
    EXPECT_EQ(m_metrics->statisticsInfos().size(), 1);
    EXPECT_EQ(uploads().size(), 1);
    m_ret = 2; // the service's threshold limit
    m_clock.advanceMs(QXNetworkMetrics::kReportIntervalSeconds * 1000 - 1);
    EXPECT_FALSE(qx::test::waitUntil([&] { return m_metrics->reportTimerActions() > 1; },
                                     std::chrono::milliseconds(50)));
    m_clock.advanceMs(1);
    ASSERT_TRUE(qx::test::waitUntil([&] { return uploads().size() == 2; }));
    ASSERT_TRUE(qx::test::waitUntil([&] { return !m_metrics->isInterfaceValid(); }));

    // From now on nothing is recorded or uploaded.
    EXPECT_FALSE(m_metrics->isReportTimerRunning());
    m_metrics->record(&b, MetricsSourceType::httpSecondLayer);
    m_metrics->reportTimerAction();
    EXPECT_TRUE(m_metrics->statisticsInfos().isEmpty());
    EXPECT_EQ(uploads().size(), 2);
}

} // namespace network_metrics_test
