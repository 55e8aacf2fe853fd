// The request engine over a fake transport: never-sent failures, URL, body and headers,
// delivery on the main thread, transformers, host failover, cancellation and the limit of
// five transfers at once; and host selection with failover on a manual clock.
#include "core/persistence/QXFileManager.h"
#include "net/http/QXAPIManager.h"
#include "net/http/QXAPISignature.h"
#include "net/http/QXBaseRequestEngine.h"
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPSessionsManager.h"
#include "net/http/QXRequestParam.h"
#include "net/http/QXRequestHeader.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/fake_transport.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "platform/json.h"
#include "platform/log_capture.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace {

using qx::test::FakeTransport;

bool g_tokenDependent = false;

class TestEngine : public QXBaseRequestEngine {
public:
    QString className() const override { return QStringLiteral("TestEngine"); }
    QString businessName() const override { return QStringLiteral("hqlist"); }
    QString baseURLString() const override { return QXDomains::shared()->stockDomain(); }
    bool shouldDependenOnAccessToken() const override { return g_tokenDependent; }
};

class SignedEngine : public TestEngine {
public:
    bool isNeedSignaure() const override { return true; }
};

// A built-in table with three hosts for "hqlist".
QString writeTable(const QTemporaryDir &dir) {
    const QString path = dir.filePath(QStringLiteral("hosts.json"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(R"({"serverTime": 1, "data": {"items": [{"appName": "quarntrade", "environment": "prod",
        "location": "common", "items": [{"businessName": "hqlist", "dimension": "location",
        "domainConfigs": {"COMMON": ["https://a.example", "https://b.example/api", "https://c.example"]}}]}]}})");
    return path;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        QXDomains::Options options;
        options.builtInTablePath = writeTable(m_dir);
        options.cacheDirectory = m_dir.path();
        options.requestOnStart = false;
        options.reportFailures = false;
        options.transport = m_transport;
        QXDomains::setShared(QXDomains::create(options));
        QXHTTPSessionsManager::sharedManager().setTransportFactory([this] { return m_transport; });
    }
    void TearDown() override {
        // Transfers a test left open end as the network transport's do at shutdown; their
        // completions hold the session managers, which hold the transport.
        m_transport->cancelOutstanding();
        g_tokenDependent = false;
        QXHTTPSessionsManager::sharedManager().setTransportFactory({});
        QXDomains::setShared(nullptr);
    }

    struct Outcome {
        int calls = 0;
        qx::Value result;
        std::optional<qx::Error> error;
        bool onMain = false;
    };
    QXBaseRequestEngine::Completion recorder(std::shared_ptr<Outcome> outcome) {
        return [outcome](const qx::Value &result, const std::optional<qx::Error> &error) {
            ++outcome->calls;
            outcome->result = result;
            outcome->error = error;
            outcome->onMain = qx::dispatch::isMainThread();
        };
    }
    bool waitFor(const std::shared_ptr<Outcome> &outcome) {
        return qx::test::waitUntil([&] { return outcome->calls > 0; });
    }

    QTemporaryDir m_dir;
    std::shared_ptr<FakeTransport> m_transport = std::make_shared<FakeTransport>();
};

TEST_F(EngineTest, NeverSentEnginesFailAtOnce) {
    auto outcome = std::make_shared<Outcome>();
    TestEngine::incorrectParamsFailedWithSEL<TestEngine>(QStringLiteral("fetchThing"))->execute(recorder(outcome));
    ASSERT_EQ(outcome->calls, 1); // synchronously
    auto record = QXErrorConstructor::HTTPFailedMessage(*outcome->error);
    EXPECT_EQ(record->error_code(), -999);
    EXPECT_EQ(record->error(), QStringLiteral("参数错误"));
    EXPECT_EQ(record->extra().toString(), QStringLiteral("网络请求参数错误 --> [TestEngine fetchThing]"));

    g_tokenDependent = true;
    auto engine = TestEngine::GET<TestEngine>(QStringLiteral("/x"));
    std::optional<qx::Error> signalError;
    engine->signal().subscribe([](const qx::Value &) {}, [&](const qx::Error &e) { signalError = e; });
    ASSERT_TRUE(signalError);
    EXPECT_EQ(QXErrorConstructor::HTTPFailedMessage(*signalError)->error_code(), -998);
    EXPECT_EQ(m_transport->count(), 0u);

    // No host: nothing is sent, and the completion still runs once.
    g_tokenDependent = false;
    auto noHost = std::make_shared<Outcome>();
    QXBaseRequestEngine::GET(QStringLiteral("/x"))->execute(recorder(noHost));
    ASSERT_EQ(noHost->calls, 1);
    EXPECT_EQ(QXErrorConstructor::HTTPFailedMessage(*noHost->error)->error(), QStringLiteral("发起请求失败"));
    EXPECT_EQ(m_transport->count(), 0u);
}

TEST_F(EngineTest, BuildsURLBodyAndHeaders) {
    auto get = TestEngine::GET<TestEngine>(QStringLiteral("/stock/AAPL"));
    get->appendQuery({{QStringLiteral("lang"), QStringLiteral("xx")}, {QStringLiteral("q"), QStringLiteral("a&b=c")}})
        .appendParams({{QStringLiteral("p"), 1}});
    get->execute([](const qx::Value &, const std::optional<qx::Error> &) {});
    auto post = TestEngine::POST<TestEngine>(QStringLiteral("orders"));
    post->appendParams({{QStringLiteral("qty"), 100}}).appendHeader({{QStringLiteral("X-A"), QStringLiteral("1")}});
    post->execute([](const qx::Value &, const std::optional<qx::Error> &) {});
    auto form = TestEngine::POST<TestEngine>(QStringLiteral("/f"));
    form->appendParams({{QStringLiteral("a"), QStringLiteral("1 2")}});
    form->setRequestSerializerType(QXSerializerType::http);
    form->execute([](const qx::Value &, const std::optional<qx::Error> &) {});
    ASSERT_EQ(m_transport->count(), 3u);

    const QXURLRequest sentGet = m_transport->request(0);
    EXPECT_EQ(sentGet.URL().host(), QStringLiteral("a.example"));
    EXPECT_EQ(sentGet.URL().path(), QStringLiteral("/stock/AAPL"));
    const QUrlQuery query(sentGet.URL());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("lang")), QStringLiteral("xx")); // the engine's query wins
    EXPECT_EQ(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("a&b=c"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("appName")), QStringLiteral("QuarnTrade"));
    EXPECT_TRUE(sentGet.wireQuery().endsWith("&p=1")); // parameters after the public ones
    EXPECT_EQ(sentGet.valueForHTTPHeaderField("User-Agent"), "QuarnTrade-Desktop/MAC");
    EXPECT_EQ(sentGet.timeoutInterval(), 10000);

    const QXURLRequest sentPost = m_transport->request(1);
    EXPECT_EQ(sentPost.URL().path(), QStringLiteral("/orders"));
    EXPECT_EQ(sentPost.HTTPMethod(), "POST");
    EXPECT_EQ(qx::parseJson(sentPost.HTTPBody())->toMap().value(QStringLiteral("qty")).toInt(), 100);
    EXPECT_EQ(sentPost.valueForHTTPHeaderField("Content-Type"), "application/json;charset=UTF-8");
    EXPECT_EQ(sentPost.valueForHTTPHeaderField("X-A"), "1");
    EXPECT_EQ(m_transport->request(2).HTTPBody(), "a=1%202");
    EXPECT_EQ(m_transport->request(2).valueForHTTPHeaderField("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(EngineTest, SignedEnginesCarryAVerifiableSignature) {
    auto engine = SignedEngine::POST<SignedEngine>(QStringLiteral("/api/v1/auth/signin"));
    engine->appendParams({{QStringLiteral("user"), QStringLiteral("中")}});
    engine->execute([](const qx::Value &, const std::optional<qx::Error> &) {});
    ASSERT_EQ(m_transport->count(), 1u);
    const QXURLRequest sent = m_transport->request(0);
    QXHTTPHeaderMap headers;
    for (const char *name : {"x-ca-key", "x-ca-nonce", "x-ca-timestamp"})
        headers.insert(QString::fromLatin1(name), QString::fromUtf8(sent.valueForHTTPHeaderField(name)));
    EXPECT_EQ(QString::fromUtf8(sent.valueForHTTPHeaderField("x-ca-signature")),
              QXAPISignature::signatureOfRequest(sent, headers, QXAPISignature::signatureSecret()));
}

TEST_F(EngineTest, AnswersArriveOnMainThroughInspectorAndTransformers) {
    auto plain = std::make_shared<Outcome>();
    auto both = std::make_shared<Outcome>();
    auto failure = std::make_shared<Outcome>();
    TestEngine::GET<TestEngine>(QStringLiteral("/a"))
        ->successed([](const QXURLResponsePtr &, const qx::Value &v) {
            return qx::Value(v.toMap().value(QStringLiteral("v")).toInt() + 1);
        })
        .execute(recorder(plain));
    auto engine = TestEngine::GET<TestEngine>(QStringLiteral("/b"));
    engine->successed([](const QXURLResponsePtr &, const qx::Value &) { return qx::Value(QStringLiteral("success")); })
        .handler([](const QXURLResponsePtr &, const qx::Value &, const std::optional<qx::Error> &e) {
            return qx::Value(e ? QStringLiteral("failed") : QStringLiteral("handled"));
        });
    engine->execute(recorder(both));
    engine->execute(recorder(failure)); // an engine may run again: a new request
    ASSERT_EQ(m_transport->count(), 3u);
    m_transport->answer(0, 200, R"({"is_succ": true, "data": {"v": 41}})");
    m_transport->answer(1, 200, R"({"is_succ": true, "data": 1})");
    m_transport->answer(2, 200, R"({"is_succ": false, "data": {"error_code": 7, "error_message": "no"}})");
    ASSERT_TRUE(waitFor(plain) && waitFor(both) && waitFor(failure));
    EXPECT_TRUE(plain->onMain);
    EXPECT_EQ(plain->result.toInt(), 42);
    EXPECT_EQ(both->result.toString(), QStringLiteral("handled"));
    EXPECT_EQ(failure->result.toString(), QStringLiteral("failed"));
    EXPECT_EQ(QXErrorConstructor::HTTPFailedMessage(*failure->error)->error_code(), 7);
    EXPECT_EQ(plain->calls + both->calls + failure->calls, 3);
}

TEST_F(EngineTest, OnlyHostFailuresMoveTheService) {
    struct Step {
        const char *name;
        int status;        // an HTTP answer with this status, or 0 with transport error `code`
        qint64 code;
        const char *hostAfter;
    };
    const std::vector<Step> steps = {
        {"inspector failure", 200, 0, "a.example"},
        {"time-out", 0, QXURLErrorTimedOut, "a.example"},
        {"lost connection", 0, QXURLErrorNetworkConnectionLost, "a.example"},
        {"not found", 404, 0, "b.example"},
        {"host lookup", 0, QXURLErrorDNSLookupFailed, "c.example"},
        {"tls", 0, QXURLErrorServerCertificateUntrusted, "c.example"}, // no wrap past the last host
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step &step = steps[i];
        auto outcome = std::make_shared<Outcome>();
        TestEngine::GET<TestEngine>(QStringLiteral("/x"))->execute(recorder(outcome));
        ASSERT_EQ(m_transport->count(), i + 1);
        if (step.status == 200)
            m_transport->answer(i, 200, R"({"is_succ": false, "data": {}})");
        else if (step.status)
            m_transport->answer(i, step.status, "{}");
        else
            m_transport->fail(i, step.code);
        ASSERT_TRUE(waitFor(outcome)) << step.name;
        EXPECT_TRUE(outcome->error) << step.name;
        EXPECT_EQ(QUrl(QXDomains::shared()->stockDomain()).host(), QString::fromLatin1(step.hostAfter)) << step.name;
    }
}

TEST_F(EngineTest, DisposingTheSubscriptionCancelsTheTransfer) {
    bool delivered = false;
    qx::Disposable subscription = TestEngine::GET<TestEngine>(QStringLiteral("/x"))
                                      ->signal()
                                      .subscribe([&](const qx::Value &) { delivered = true; },
                                                 [&](const qx::Error &) { delivered = true; });
    ASSERT_EQ(m_transport->count(), 1u);
    subscription.dispose();
    EXPECT_TRUE(qx::test::waitUntil([&] { return m_transport->wasCancelled(0); }));

    // A task cancelled through innerExecute completes once, with the cancellation.
    auto outcome = std::make_shared<Outcome>();
    auto task = TestEngine::GET<TestEngine>(QStringLiteral("/y"))->innerExecute(recorder(outcome), 0);
    ASSERT_TRUE(task);
    task->cancel();
    task->cancel();
    ASSERT_TRUE(waitFor(outcome));
    EXPECT_EQ(outcome->error->code, QXURLErrorCancelled);
    m_transport->answer(1, 200, R"({"is_succ": true})");
    EXPECT_FALSE(qx::test::waitUntil([&] { return outcome->calls > 1; }, std::chrono::milliseconds(100)));
    EXPECT_FALSE(delivered);
}

TEST_F(EngineTest, SlowRequestsAreWarnedAboveFiveHundredMilliseconds) {
    qx::ManualClock clock;
    qx::ScopedClock scoped(clock);
    qx::test::ScopedCapture capture;
    for (qint64 elapsed : {500, 501}) {
        auto outcome = std::make_shared<Outcome>();
        TestEngine::GET<TestEngine>(QStringLiteral("/slow%1").arg(elapsed))->execute(recorder(outcome));
        clock.advanceMs(elapsed);
        m_transport->answer(m_transport->count() - 1, 200, R"({"is_succ": true})");
        ASSERT_TRUE(waitFor(outcome));
    }
    const QStringList slow = capture.messages().filter(QStringLiteral("慢请求"));
    ASSERT_EQ(slow.size(), 1);
    EXPECT_TRUE(slow.first().contains(QStringLiteral("/slow501")));
    // Secrets stay out of the engine's description.
    auto engine = TestEngine::GET<TestEngine>(QStringLiteral("/x"));
    engine->appendHeader({{QStringLiteral("Authorization"), QStringLiteral("Bearer secret-token")},
                          {QStringLiteral("TradeToken"), QStringLiteral("secret-trade")}});
    EXPECT_FALSE(engine->description().contains(QStringLiteral("secret")));
}

TEST_F(EngineTest, AtMostFiveTransfersAtOnce) {
    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (int i = 0; i < 7; ++i) {
        outcomes.push_back(std::make_shared<Outcome>());
        TestEngine::GET<TestEngine>(QStringLiteral("/x"))->execute(recorder(outcomes.back()));
    }
    EXPECT_EQ(m_transport->count(), 5u);
    m_transport->answer(0, 200, R"({"is_succ": true})");
    m_transport->answer(1, 200, R"({"is_succ": true})");
    EXPECT_EQ(m_transport->count(), 7u);
    for (std::size_t i = 2; i < 7; ++i)
        m_transport->answer(i, 200, R"({"is_succ": true})");
    for (const auto &outcome : outcomes)
        ASSERT_TRUE(waitFor(outcome));
}

TEST_F(EngineTest, DownloadNamesAreSafeBaseNames) {
    QXFileManager::setDocumentRoot(m_dir.path());
    const QString folder = QXHTTPSessionManager::defaultDownloadCachePath();
    const QString path = QXHTTPSessionManager::defaultDownloadDestination(QStringLiteral("../../etc/report.v2.pdf"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("report.v2")));
    EXPECT_TRUE(path.endsWith(QStringLiteral(".pdf")));
    EXPECT_TRUE(QXHTTPSessionManager::defaultDownloadDestination(QStringLiteral("README")).isEmpty());
    QXFileManager::setDocumentRoot(QString());
}

// ---- host selection -----------------------------------------------------------------------

TEST_F(EngineTest, FailoverMovesForwardNeverWrapsAndReturnsAfterFiveMinutes) {
    qx::ManualClock clock;
    qx::ScopedClock scoped(clock);
    QXDomains &domains = *QXDomains::shared();
    auto fail = [&](const char *url) {
        domains.domainSwitchFor(QStringLiteral("hqlist"), QString(), QUrl(QString::fromLatin1(url)), 404,
                                QStringLiteral("not found"));
    };
    EXPECT_EQ(domains.stockDomain(), QStringLiteral("https://a.example"));
    fail("https://c.example/x"); // not the host in use: counted, nothing moves
    EXPECT_EQ(domains.stockDomain(), QStringLiteral("https://a.example"));
    fail("https://a.example/x");
    EXPECT_EQ(domains.stockDomain(), QStringLiteral("https://b.example/api"));
    clock.advance(std::chrono::seconds(200));
    fail("https://b.example/api/x");
    EXPECT_EQ(domains.stockDomain(), QStringLiteral("https://c.example"));
    fail("https://c.example/x");
    EXPECT_EQ(domains.stockDomain(), QStringLiteral("https://c.example")); // no wrap
    clock.advance(std::chrono::seconds(100)); // 300 s after the first switch: not yet
    EXPECT_EQ(domains.stockDomain(), QStringLiteral("https://c.example"));
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(domains.stockDomain(), QStringLiteral("https://a.example"));

    const qx::ValueMap report = domains.loopUploadFailed();
    const qx::ValueList elements = report.value(QStringLiteral("域名报错")).toList();
    ASSERT_EQ(elements.size(), 3);
    const qx::ValueMap c = elements.at(2).toMap().value(QStringLiteral("c.example/x404")).toMap();
    EXPECT_EQ(c.value(QStringLiteral("total")).toLongLong(), 2);
    EXPECT_TRUE(domains.loopUploadFailed().value(QStringLiteral("域名报错")).toList().isEmpty());
}

TEST_F(EngineTest, PlaceholdersAndWebTable) {
    QXDomains &domains = *QXDomains::shared();
    EXPECT_EQ(domains.replacedDomainsOf(QStringLiteral("{cg.hqlist}/a?b={CG.HQLIST}&c={cg.none}")),
              QStringLiteral("https://a.example/a?b=https://a.example&c={cg.none}"));
    EXPECT_EQ(domains.replacedDomainsOf(QStringLiteral("{cg.none}/x")), QStringLiteral("{cg.none}/x"));
    EXPECT_EQ(domains.discoveryDomain(), QStringLiteral("https://a.example/discovery"));
    EXPECT_EQ(domains.domainsForWeb().value(QStringLiteral("hqlist")).toString(), QStringLiteral("https://a.example"));
    EXPECT_EQ(domains.validRouteTarget(), QStringLiteral("GLOBAL"));
    EXPECT_TRUE(domains.tradeDomain().isNull());
}

// ---- the live host table --------------------------------------------------------------------

TEST(DomainsFetchTest, LiveTableIsCachedAndAdoptedAfterADoubleFailure) {
    QTemporaryDir dir;
    const QString table = writeTable(dir);
    const QByteArray live = R"({"serverTime": 5, "data": {"items": [{"businessName": "hqlist", "dimension": "location",
        "domainConfigs": {"COMMON": ["https://live.example"]}}]}})";
    auto options = [&](std::shared_ptr<FakeTransport> transport) {
        QXDomains::Options o;
        o.builtInTablePath = table;
        o.cacheDirectory = dir.path();
        o.primaryHost = QStringLiteral("https://primary.example");
        o.backupHost = QStringLiteral("https://backup.example");
        o.requestOnStart = false;
        o.reportFailures = false;
        o.transport = transport;
        return o;
    };
    auto first = std::make_shared<FakeTransport>();
    auto domains = QXDomains::create(options(first));
    domains->locationUpdatedTo(QStringLiteral("common"));
    ASSERT_EQ(first->count(), 1u);
    EXPECT_EQ(first->request(0).URL().host(), QStringLiteral("primary.example"));
    EXPECT_EQ(first->request(0).URL().path(), QStringLiteral("/tenant/config"));
    EXPECT_EQ(QUrlQuery(first->request(0).URL()).queryItemValue(QStringLiteral("location")), QStringLiteral("common"));
    first->fail(0, QXURLErrorDNSLookupFailed); // the backup answers
    ASSERT_TRUE(qx::test::waitUntil([&] { return first->count() == 2; }));
    EXPECT_EQ(first->request(1).URL().host(), QStringLiteral("backup.example"));
    first->answer(1, 200, live);
    ASSERT_TRUE(qx::test::waitUntil([&] { return domains->isDomainsReady(); }));
    EXPECT_EQ(domains->stockDomain(), QStringLiteral("https://live.example"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("common_v2"))));

    // Next start: both hosts fail, the cached table (newer than the built-in one) is used.
    auto second = std::make_shared<FakeTransport>();
    auto restarted = QXDomains::create(options(second));
    restarted->locationUpdatedTo(QStringLiteral("common"));
    second->fail(0, QXURLErrorTimedOut);
    ASSERT_TRUE(qx::test::waitUntil([&] { return second->count() == 2; }));
    second->fail(1, QXURLErrorTimedOut);
    ASSERT_TRUE(qx::test::waitUntil([&] { return restarted->isDomainsReady(); }));
    EXPECT_EQ(restarted->stockDomain(), QStringLiteral("https://live.example"));
    // A location that is no safe file name gets no cache file.
    EXPECT_TRUE(restarted->cacheFilePath(QStringLiteral("../evil")).isEmpty());
}

TEST(DomainsFetchTest, HostReadySignalWaitsForTheTable) {
    QTemporaryDir dir;
    QXDomains::Options o;
    o.builtInTablePath = writeTable(dir);
    o.requestOnStart = false;
    o.reportFailures = false;
    o.transport = std::make_shared<FakeTransport>();
    QXDomains::setShared(QXDomains::create(o));
    std::optional<qx::Value> value;
    std::optional<qx::Error> error;
    qx::Disposable subscription = QXAPIManager::shared().hostReadySignal().subscribe(
        [&](const qx::Value &v) { value = v; }, [&](const qx::Error &e) { error = e; });
    EXPECT_FALSE(value);
    QXDomains::shared()->setDomainsReady(true);
    EXPECT_TRUE(qx::test::waitUntil([&] { return value.has_value(); }));
    EXPECT_FALSE(error);
    bool atOnce = false;
    QXAPIManager::shared().hostReadySignal().subscribe([&](const qx::Value &v) { atOnce = v.toBool(); });
    EXPECT_TRUE(atOnce);
    QXDomains::setShared(nullptr);
}

TEST(DomainsFetchTest, DimensionListsAndTheSignInRouteTarget) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("hosts.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"serverTime": 1, "data": {"items": [{"appName": "quarntrade", "environment": "prod",
        "location": "common", "items": [
          {"businessName": "oauth-global", "dimension": "region",
           "domainConfigs": {"GLOBAL": ["https://global.example"], "CN": ["https://cn.example"]}},
          {"businessName": "trade", "dimension": "license",
           "domainConfigs": {"SG": ["https://sg.example"], "_Default": ["https://default.example"]}},
          {"businessName": "broken", "domainConfigs": {"COMMON": ["https://x.example"]}}]},
        {"appName": "other", "environment": "prod", "location": "common", "items": []}]}})");
    file.close();
    QXDomains::Options o;
    o.builtInTablePath = file.fileName();
    o.requestOnStart = false;
    o.reportFailures = false;
    o.transport = std::make_shared<FakeTransport>();
    auto domains = QXDomains::create(o);
    EXPECT_EQ(domains->oauthDomain(), QStringLiteral("https://global.example")); // "GLOBAL" until a target is set
    domains->updateOAuthWith(QString());
    EXPECT_EQ(domains->validRouteTarget(), QStringLiteral("GLOBAL"));
    domains->updateOAuthWith(QStringLiteral("CN"));
    EXPECT_EQ(domains->oauthDomain(), QStringLiteral("https://cn.example"));
    // No licence known: the "_Default" list; a caller's value picks its own list.
    EXPECT_EQ(domains->omnibusTradeDomain(), QStringLiteral("https://default.example"));
    EXPECT_EQ(domains->domain(QXBusinessName::omnibusTrade,
                              [](std::optional<QXDomains::Dimension>) { return std::optional<QString>(QStringLiteral("SG")); }),
              QStringLiteral("https://sg.example"));
    // An entry without a dimension is no entry.
    EXPECT_TRUE(domains->domainFor(QStringLiteral("broken")).isNull());
}

TEST(RequestParamsTest, HeadersAndTheSignedInUsersId) {
    struct User final : QXHTTPUserInfo {
        QString uuid() const override { return QStringLiteral("42"); }
        QString access_token() const override { return QStringLiteral("tok"); }
        QString tradeToken() const override { return QStringLiteral("trade"); }
        QString permVersion() const override { return QStringLiteral("7"); }
        std::shared_ptr<const QXI18nModel> i18nConfigModel() const override { return nullptr; }
        QString currentAccountEntityId() const override { return {}; }
        std::optional<QXHTTPActualAccount> omnibusActualAccount(const QString &) const override { return std::nullopt; }
        void handleUnauthorized() override {}
    };
    struct App final : QXHTTPApplication {
        bool isAccessTokenReady() const override { return true; }
        QString userID() const override { return QStringLiteral("42"); }
        std::shared_ptr<const QXI18nModel> defaultDeviceModel() const override { return nullptr; }
        bool hasUserCore() const override { return true; }
        std::shared_ptr<QXHTTPUserInfo> userInfo() const override { return user; }
        std::shared_ptr<QXHTTPUserInfo> user = std::make_shared<User>();
    };
    EXPECT_FALSE(QXRequestHeader::authorizationHeader().contains(QStringLiteral("Authorization")));
    QXHTTPProviders::setApplication(std::make_shared<App>());
    const QXHTTPHeaderMap trade = QXRequestHeader::tradeHeader();
    EXPECT_EQ(trade.value(QStringLiteral("Authorization")), QStringLiteral("Bearer tok"));
    EXPECT_EQ(trade.value(QStringLiteral("TradeToken")), QStringLiteral("trade"));
    EXPECT_EQ(trade.value(QStringLiteral("PermVersion")), QStringLiteral("7"));
    EXPECT_EQ(trade.value(QStringLiteral("Content-Type")), QStringLiteral("application/json;charset=UTF-8"));
    EXPECT_EQ(QXRequestHeader::tradeHeaderWithExtra(QXHTTPHeaderMap{{QStringLiteral("X-API-Version"), QStringLiteral("v5")}})
                  .value(QStringLiteral("X-API-Version")),
              QStringLiteral("v5"));
    QXRequestParam::updateParamsWhenLoginSucceed();
    EXPECT_EQ(QXRequestParam::publicParams().value(QStringLiteral("uuid")).toString(), QStringLiteral("42"));
    QXRequestParam::updateParamsWhenLogout();
    EXPECT_FALSE(QXRequestParam::publicParams().contains(QStringLiteral("uuid")));
    EXPECT_EQ(QXRequestParam::publicParamsAppend({{QStringLiteral("lang"), QStringLiteral("xx")}})
                  .value(QStringLiteral("lang")).toString(),
              QStringLiteral("xx"));
    QXHTTPProviders::setApplication(nullptr);
}

} // namespace
