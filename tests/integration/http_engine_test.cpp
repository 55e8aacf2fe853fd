// The HTTP client core against the sandbox over real HTTP: the live host table, answers and
// each kind of failure, signed requests through the gateway check, failover off a dead host,
// and cancellation.
#include "core/persistence/QXFileManager.h"
#include "net/http/QXAPIManager.h"
#include "net/http/QXAPISignature.h"
#include "net/http/QXBaseRequestEngine.h"
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPSessionsManager.h"
#include "net/http/QXNetworkTransport.h"
#include "platform/json.h"
#include "platform/settings.h"
#include "http_test_support.h"
#include "support/sandbox_fixture.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTcpServer>

using qx::test::SandboxTest;

namespace {

class QuoteEngine : public QXBaseRequestEngine {
public:
    QString className() const override { return QStringLiteral("QuoteEngine"); }
    QString businessName() const override { return QStringLiteral("hqlist"); }
    QString baseURLString() const override { return QXAPIManager::shared().stockBase(); }
};

class GeoEngine : public QXBaseRequestEngine {
public:
    QString className() const override { return QStringLiteral("GeoEngine"); }
    QString businessName() const override { return QStringLiteral("ipip"); }
    QString baseURLString() const override { return QXAPIManager::shared().ipipBase(); }
    bool isNeedSignaure() const override { return true; }
};

class ChatEngine : public QXBaseRequestEngine {
public:
    QString className() const override { return QStringLiteral("ChatEngine"); }
    QString businessName() const override { return QStringLiteral("gcs-chat"); }
    QString baseURLString() const override { return QXAPIManager::shared().gcsChatBase(); }
};

using Outcome = qx::test::EngineOutcome;

class HttpEngineTest : public qx::test::SandboxHostsTest {
protected:
    QString base() const { return sandbox().info().baseUrl; }
};

TEST_F(HttpEngineTest, LiveHostTableIsFetchedCachedAndAnnounced) {
    EXPECT_TRUE(QXDomains::shared()->activeDomainGroup());
    EXPECT_EQ(QXAPIManager::shared().stockBase(), base() + QStringLiteral("/hqlist"));
    EXPECT_EQ(QXAPIManager::shared().ominibusTradeBase(), base() + QStringLiteral("/trade"));
    EXPECT_TRUE(QFile::exists(m_cacheDir.filePath(QStringLiteral("common_v2"))) ||
                !QXDomains::shared()->currentLocation(false));
    bool ready = false;
    QXAPIManager::shared().hostReadySignal().subscribe([&](const qx::Value &v) { ready = v.toBool(); });
    EXPECT_TRUE(ready);
}

TEST_F(HttpEngineTest, AnswersAndFailuresOfEachKind) {
    struct Case {
        const char *name;
        qx::ValueMap query;
        std::optional<qint64> errorCode;
        int status;
    };
    const std::vector<Case> cases = {
        {"success", {{QStringLiteral("kind"), QStringLiteral("default")}}, std::nullopt, 200},
        {"service failure", {{QStringLiteral("kind"), QStringLiteral("default")}, {QStringLiteral("ok"), 0}}, -1, 200},
        {"server error", {{QStringLiteral("_sandbox_status"), 503}}, QXURLErrorBadServerResponse, 503},
        {"dropped connection", {{QStringLiteral("_sandbox_drop"), 1}}, QXURLErrorNetworkConnectionLost, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = QuoteEngine::GET<QuoteEngine>(QStringLiteral("/_envelope"));
        engine->appendQuery(c.query);
        auto outcome = run(engine);
        ASSERT_EQ(outcome->calls, 1);
        ASSERT_EQ(outcome->error.has_value(), c.errorCode.has_value());
        if (!outcome->error) {
            EXPECT_EQ(outcome->result.toMap().value(QStringLiteral("value")).toString(), QStringLiteral("ok"));
            continue;
        }
        EXPECT_EQ(outcome->error->code, *c.errorCode);
        if (c.status != 200 && c.status) {
            EXPECT_EQ(QXErrorConstructor::statusCodeNum(*outcome->error), c.status);
        }
    }
    // Service failures carry the service's record.
    auto failed = run(QuoteEngine::GET<QuoteEngine>(QStringLiteral("/_envelope"))
                          ->appendQuery({{QStringLiteral("ok"), 0}})
                          .shared_from_this());
    EXPECT_EQ(QXErrorConstructor::HTTPFailedMessage(*failed->error)->error_code(), 1001);
}

TEST_F(HttpEngineTest, TransportMapsTimeOutsAndRefusedConnections) {
    QXNetworkTransport transport;
    auto send = [&](const QUrl &url, int timeoutMs) {
        QXURLRequest request(url);
        request.setTimeoutInterval(timeoutMs);
        auto result = std::make_shared<std::optional<QXTransferResult>>();
        transport.start(request, QXTransferKind::data, {}, [result](QXTransferResult r) { *result = std::move(r); });
        EXPECT_TRUE(qx::test::waitUntil([&] { return result->has_value(); }, std::chrono::seconds(10)));
        return result->value_or(QXTransferResult{});
    };
    const QXTransferResult slow = send(QUrl(base() + QStringLiteral("/time?_sandbox_delay=3000")), 300);
    ASSERT_TRUE(slow.error);
    EXPECT_EQ(slow.error->code, QXURLErrorTimedOut);
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    const QXTransferResult refused = send(QUrl(QStringLiteral("http://127.0.0.1:%1/time").arg(port)), 2000);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, QXURLErrorCannotConnectToHost);
    const QXTransferResult fine = send(QUrl(base() + QStringLiteral("/time")), 2000);
    EXPECT_FALSE(fine.error);
    EXPECT_EQ(fine.response->statusCode(), 200);
}

TEST_F(HttpEngineTest, SignedRequestsPassTheGatewayOnce) {
    auto get = GeoEngine::GET<GeoEngine>(QStringLiteral("/_echo"));
    get->appendQuery({{QStringLiteral("q"), QStringLiteral("中 & =")}, {QStringLiteral("b"), 2}});
    auto answer = run(get);
    ASSERT_FALSE(answer->error) << answer->error->message.toStdString();
    EXPECT_EQ(answer->result.toMap().value(QStringLiteral("query")).toMap().value(QStringLiteral("q")).toString(),
              QStringLiteral("中 & ="));

    for (QXSerializerType type : {QXSerializerType::json, QXSerializerType::http}) {
        auto post = GeoEngine::POST<GeoEngine>(QStringLiteral("/_echo"));
        post->appendParams({{QStringLiteral("name"), QStringLiteral("a&b")}, {QStringLiteral("n"), 1}});
        post->setRequestSerializerType(type);
        auto posted = run(post);
        EXPECT_FALSE(posted->error) << (posted->error ? qx::toJson(QXErrorConstructor::originalMessage(*posted->error)).toStdString() + posted->error->message.toStdString() : "");
    }

    auto forced = run(GeoEngine::GET<GeoEngine>(QStringLiteral("/_echo"))
                          ->appendQuery({{QStringLiteral("_sandbox_badsig"), 1}})
                          .shared_from_this());
    ASSERT_TRUE(forced->error);
    EXPECT_EQ(QXErrorConstructor::HTTPFailedMessage(*forced->error)->error(), QStringLiteral("invalid_signature"));

    // The same signed request sent twice: the second is a replay.
    std::shared_ptr<QXURLSessionTask> task = QXHTTPSessionsManager::sharedManager().taskWithEngine(
        GeoEngine::GET<GeoEngine>(QStringLiteral("/_echo")), QXAPIManager::shared().ipipBase(),
        [](const QXURLResponsePtr &, const qx::Value &, const std::optional<qx::Error> &) {});
    const QXURLRequest signedRequest = task->originalRequest();
    QXNetworkTransport transport;
    std::vector<QByteArray> bodies;
    for (int i = 0; i < 2; ++i) {
        auto result = std::make_shared<std::optional<QXTransferResult>>();
        transport.start(signedRequest, QXTransferKind::data, {}, [result](QXTransferResult r) { *result = std::move(r); });
        ASSERT_TRUE(qx::test::waitUntil([&] { return result->has_value(); }));
        bodies.push_back((*result)->data);
    }
    EXPECT_TRUE(bodies[0].contains("\"is_succ\":true"));
    EXPECT_TRUE(bodies[1].contains("nonce replayed"));

    // A request without the signature headers is refused.
    QXURLRequest unsigned_(signedRequest.URL());
    auto refused = std::make_shared<std::optional<QXTransferResult>>();
    transport.start(unsigned_, QXTransferKind::data, {}, [refused](QXTransferResult r) { *refused = std::move(r); });
    ASSERT_TRUE(qx::test::waitUntil([&] { return refused->has_value(); }));
    EXPECT_TRUE((*refused)->data.contains("invalid_signature"));
}

// The terminal signs and the gateway checks the same body bytes: a byte-order mark stays in the
// digest, and bodies that are not strict UTF-8 (surrogates, overlong forms, cut-short sequences,
// values above U+10FFFF) have an empty body line on both sides.
TEST_F(HttpEngineTest, SignedBodiesAgreeWithTheGatewayWhateverTheirBytes) {
    struct Case {
        const char *name;
        QByteArray body;
        const char *contentType;
    };
    const std::vector<Case> cases = {
        {"json", QByteArray(R"({"n":"中"})"), "application/json;charset=UTF-8"},
        {"json with byte-order mark", QByteArray("\xEF\xBB\xBF") + R"({"n":"中"})", "application/json;charset=UTF-8"},
        {"form with byte-order mark", QByteArray("\xEF\xBB\xBF") + "b=1&a=2", "application/x-www-form-urlencoded"},
        {"encoded surrogate", QByteArray("\xED\xA0\x80"), "application/json;charset=UTF-8"},
        {"overlong slash", QByteArray("\xC0\xAF"), "application/json;charset=UTF-8"},
        {"truncated", QByteArray("{\"a\":\"\xE4\xB8"), "application/x-www-form-urlencoded"},
        {"above U+10FFFF", QByteArray("\xF4\x90\x80\x80"), "application/json;charset=UTF-8"},
    };
    QXNetworkTransport transport;
    for (const Case &c : cases) {
        auto task = QXHTTPSessionsManager::sharedManager().taskWithEngine(
            GeoEngine::POST<GeoEngine>(QStringLiteral("/_echo")), QXAPIManager::shared().ipipBase(),
            [](const QXURLResponsePtr &, const qx::Value &, const std::optional<qx::Error> &) {});
        ASSERT_TRUE(task) << c.name;
        QXURLRequest request = task->originalRequest();
        request.setHTTPBody(c.body);
        request.setValueForHTTPHeaderField(c.contentType, "Content-Type");
        const QXHTTPHeaderMap signature = QXAPISignature::headersForRequest(request);
        for (auto it = signature.constBegin(); it != signature.constEnd(); ++it)
            request.setValueForHTTPHeaderField(it.value().toUtf8(), it.key().toUtf8());
        auto result = std::make_shared<std::optional<QXTransferResult>>();
        transport.start(request, QXTransferKind::data, {}, [result](QXTransferResult r) { *result = std::move(r); });
        ASSERT_TRUE(qx::test::waitUntil([&] { return result->has_value(); })) << c.name;
        ASSERT_TRUE((*result)->response) << c.name;
        EXPECT_EQ((*result)->response->statusCode(), 200) << c.name;
        EXPECT_TRUE((*result)->data.contains("\"is_succ\":true")) << c.name << ": " << (*result)->data.toStdString();
    }
}

TEST_F(HttpEngineTest, ServiceFailsOverFromTheDeadHost) {
    EXPECT_EQ(QXAPIManager::shared().gcsChatBase(), base() + QStringLiteral("/dead/gcs-chat"));
    auto first = run(ChatEngine::GET<ChatEngine>(QStringLiteral("/_envelope")));
    ASSERT_TRUE(first->error);
    EXPECT_EQ(QXErrorConstructor::statusCodeNum(*first->error), 404);
    EXPECT_EQ(QXAPIManager::shared().gcsChatBase(), base() + QStringLiteral("/gcs-chat"));
    auto second = run(ChatEngine::GET<ChatEngine>(QStringLiteral("/_envelope")));
    EXPECT_FALSE(second->error);
}

TEST_F(HttpEngineTest, CancellingStopsASlowRequest) {
    auto outcome = std::make_shared<Outcome>();
    auto task = QuoteEngine::GET<QuoteEngine>(QStringLiteral("/_envelope"))
                    ->appendQuery({{QStringLiteral("_sandbox_delay"), 5000}})
                    .shared_from_this()
                    ->innerExecute(
                        [outcome](const qx::Value &, const std::optional<qx::Error> &error) {
                            ++outcome->calls;
                            outcome->error = error;
                        },
                        0);
    ASSERT_TRUE(task);
    task->cancel();
    ASSERT_TRUE(qx::test::waitUntil([&] { return outcome->calls > 0; }, std::chrono::seconds(3)));
    EXPECT_EQ(outcome->error->code, QXURLErrorCancelled);

    bool delivered = false;
    qx::Disposable subscription = QuoteEngine::GET<QuoteEngine>(QStringLiteral("/_envelope"))
                                      ->appendQuery({{QStringLiteral("_sandbox_delay"), 300}})
                                      .shared_from_this()
                                      ->signal()
                                      .subscribe([&](const qx::Value &) { delivered = true; },
                                                 [&](const qx::Error &) { delivered = true; });
    subscription.dispose();
    EXPECT_FALSE(qx::test::waitUntil([&] { return delivered; }, std::chrono::milliseconds(800)));
}

TEST_F(HttpEngineTest, DownloadsLandInTheDownloadFolderUnderASafeName) {
    QTemporaryDir documents;
    QXFileManager::setDocumentRoot(documents.path());
    auto engine = QuoteEngine::GET<QuoteEngine>(QStringLiteral("/_download"));
    engine->setDataType(QXRequestDataType::download);
    engine->setInspectorProxy(&QXRawInspectorProxy::shared());
    auto outcome = run(engine);
    QXFileManager::setDocumentRoot(QString());
    ASSERT_FALSE(outcome->error) << outcome->error->message.toStdString();
    const QFileInfo file(outcome->result.toString());
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(file.absolutePath(), QFileInfo(QDir(documents.path()).filePath(QStringLiteral("QXDownloadCache"))).absoluteFilePath());
    EXPECT_TRUE(file.fileName().startsWith(QStringLiteral("report")));
    EXPECT_TRUE(file.fileName().endsWith(QStringLiteral(".csv")));
}

} // namespace
