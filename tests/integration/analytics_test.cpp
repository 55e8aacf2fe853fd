// Analytics and monitoring against the sandbox: the facade's queued calls reach the analytics
// server in order after the start, a batch the server refused is sent again later, the off
// setting sends nothing, quote statistics reach the quote service's log, and a monitoring
// report arrives with its fixed query and its lines intact.
#include "diagnostics/analytics/QXTracking.h"
#include "diagnostics/monitoring/QXMonitoringReport.h"
#include "http_test_support.h"
#include "net/http/QXAPIManager.h"
#include "net/http/QXNetworkMetrics.h"
#include "platform/settings.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace analytics_integration_test {

using qx::test::SignedInApplication;

class AnalyticsTest : public qx::test::SandboxHostsTest {
protected:
    void SetUp() override {
        SandboxHostsTest::SetUp();
        QXFileManager::setDocumentRoot(m_documents.path());
        QXHTTPProviders::setApplication(std::make_shared<SignedInApplication>());
        ASSERT_EQ(post("/_sandbox/analytics/reset", "{}"), 200);
    }
    void TearDown() override {
        qx::Settings::shared().set(QStringLiteral("analytics.enabled"), true);
        QXHTTPProviders::setApplication(nullptr);
        QXFileManager::setDocumentRoot(QString());
        SandboxHostsTest::TearDown();
    }

    int post(const char *path, const std::string &body) {
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        const auto answer = client.Post(path, body, "application/json");
        return answer ? answer->status : 0;
    }
    nlohmann::json received() {
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        const auto answer = client.Get("/_sandbox/analytics");
        return answer ? nlohmann::json::parse(answer->body, nullptr, false) : nlohmann::json();
    }
    // The records of `sink` the analytics server has kept, in order (the process's own sink may
    // send its records too).
    nlohmann::json recordsOf(const qx::AnalyticsSink &sink) {
        const std::string id = sink.distinctID().toStdString();
        nlohmann::json out = nlohmann::json::array();
        for (const auto &item : received().value("events", nlohmann::json::array()))
            if (item.value("distinct_id", "") == id) out.push_back(item);
        return out;
    }
    // Their event names ("login" and profile records by type).
    std::vector<std::string> names(const qx::AnalyticsSink &sink) {
        std::vector<std::string> out;
        for (const auto &item : recordsOf(sink))
            out.push_back(item.value("type", "") == "track" ? item.value("event", "")
                                                            : item.value("type", ""));
        return out;
    }
    std::unique_ptr<qx::AnalyticsSink> makeSink() {
        qx::AnalyticsSink::Options options;
        options.flushInterval = std::chrono::hours(1); // flushed by hand here
        options.storeFile = m_documents.filePath(QStringLiteral("pending.json"));
        return std::make_unique<qx::AnalyticsSink>(options);
    }

    QTemporaryDir m_documents;
};

TEST_F(AnalyticsTest, QueuedCallsReachTheServerInOrderAfterTheStart) {
    auto sink = makeSink();
    QXTracking facade(*sink, m_documents.filePath(QStringLiteral("firstDay.plist")));
    facade.trackingEventProperties(QStringLiteral("pcBehavior"),
                                   {{QStringLiteral("model"), QStringLiteral("行情")},
                                    {QStringLiteral("type"), QStringLiteral("T")},
                                    {QStringLiteral("name"), QStringLiteral("before")}});
    facade.startTrackingWork();
    facade.trackingEventProperties(QStringLiteral("stockDetail"),
                                   {{QStringLiteral("symbol"), QStringLiteral("AAPL")}});
    sink->flush();
    const std::vector<std::string> expected{"pcBehavior", "profile_set", "profile_set", "pcBehavior",
                                            "stockDetail"};
    ASSERT_TRUE(qx::test::waitUntil([&] { return names(*sink).size() == expected.size(); },
                                    std::chrono::seconds(10)));
    EXPECT_EQ(names(*sink), expected);
    const nlohmann::json first = recordsOf(*sink)[0];
    EXPECT_EQ(first["properties"]["name"], "before");
    EXPECT_EQ(first["properties"]["pcChannel"], "iquarn");
    EXPECT_EQ(first["properties"]["isFirstDay"], false);
    // The server has the batch; the sink takes the next one once the answer is back.
    ASSERT_TRUE(qx::test::waitUntil([&] { return !sink->isSending(); }));
    EXPECT_EQ(sink->pendingCount(), 0);

    // A refused batch stays and goes with the next flush.
    ASSERT_EQ(post("/_sandbox/analytics/fail", R"({"fail": true})"), 200);
    facade.trackingEventProperties(QStringLiteral("late"), {{QStringLiteral("k"), 1}});
    sink->flush();
    ASSERT_TRUE(
        qx::test::waitUntil([&] { return received().value("refused", 0) >= 1; }, std::chrono::seconds(10)));
    ASSERT_TRUE(qx::test::waitUntil([&] { return !sink->isSending(); }));
    EXPECT_EQ(sink->pendingCount(), 1);
    ASSERT_EQ(post("/_sandbox/analytics/fail", R"({"fail": false})"), 200);
    sink->flush();
    ASSERT_TRUE(qx::test::waitUntil([&] { return names(*sink).size() == expected.size() + 1; },
                                    std::chrono::seconds(10)));
    EXPECT_EQ(names(*sink).back(), "late");

    // Off: nothing more reaches the server.
    qx::Settings::shared().set(QStringLiteral("analytics.enabled"), false);
    facade.trackingEventProperties(QStringLiteral("off"), {{QStringLiteral("k"), 1}});
    sink->flush();
    EXPECT_EQ(sink->pendingCount(), 0);
    EXPECT_EQ(names(*sink).size(), expected.size() + 1);
}

TEST_F(AnalyticsTest, QuoteStatisticsAndMonitoringReportsReachTheirServices) {
    const auto count = [this] {
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        const auto answer = client.Get("/_sandbox/requests?path=/hqlist/log");
        return answer ? nlohmann::json::parse(answer->body).value("count", 0LL) : -1LL;
    };
    const long long before = count();
    QXTracking::trackingQuoteWithArriveFrom(QStringLiteral("搜索结果"), QStringLiteral("AAPL"));
    ASSERT_TRUE(qx::test::waitUntil([&] { return count() == before + 1; }, std::chrono::seconds(10)));

    const auto outcome = run(
        QXMonitoringReport::reportRequestWithLines({QStringLiteral("GET hqlist /stock_info/detail 200 35"),
                                                    QStringLiteral("POST trade /orders 500 812")}));
    EXPECT_FALSE(outcome->error.has_value());
    EXPECT_EQ(outcome->result.toMap().value(QStringLiteral("ret")), 0);
    // The report with these lines (the process's own request metrics may report too).
    const auto reportWith = [this](const nlohmann::json &lines) {
        for (const auto &report : received().value("reports", nlohmann::json::array()))
            if (report["lines"] == lines) return report;
        return nlohmann::json();
    };
    const nlohmann::json report = reportWith(
        nlohmann::json::array({"GET hqlist /stock_info/detail 200 35", "POST trade /orders 500 812"}));
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["query"]["permVersion"], "1");
    EXPECT_EQ(report["query"]["sign"], "");
    EXPECT_EQ(report["user"], "10001");

    // The request metrics hand their compressed batches over through their upload hook.
    std::optional<qx::Value> answer;
    QXNetworkMetrics::statisticsUploadHook()(
        QXMonitoringReport::gzip("metrics line"),
        [&](const qx::Value &value, const std::optional<qx::Error> &error) {
            EXPECT_FALSE(error.has_value());
            answer = value;
        });
    ASSERT_TRUE(qx::test::waitUntil([&] { return answer.has_value(); }, std::chrono::seconds(10)));
    EXPECT_EQ(answer->toMap().value(QStringLiteral("ret")), 0);
    EXPECT_TRUE(reportWith(nlohmann::json::array({"metrics line"})).is_object());
}

} // namespace analytics_integration_test
