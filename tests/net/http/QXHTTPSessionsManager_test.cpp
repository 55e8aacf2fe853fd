// Each transfer kind's request goes through the same steps (URL, the kind's request, the
// engine's headers unless the kind sets its own, the signature, the task); what differs per
// kind is the request itself.
#include "net/http/QXHTTPSessionsManager.h"

#include "fake_transport.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace http_sessions_manager_test {

struct Expected {
    QXRequestDataType dataType;
    QXTransferKind kind;
    const char *method;
    bool paramsInQuery;           // GET parameters of the common kind; forms carry them
    const char *contentTypeStart; // "" : no Content-Type
    bool serializerHeaders;       // User-Agent and the 10 s time-out
    bool engineHeader;            // the engine's own header map
    bool bodyStream;
};

// The builder of the engine's kind, as the sessions manager picks it.
std::shared_ptr<QXURLSessionTask> taskOf(QXHTTPSessionManager &manager, const QXBaseRequestEngine &engine,
                                         const QString &host, qx::Error *error) {
    const auto respond = [](const QXURLResponsePtr &, const qx::Value &, const std::optional<qx::Error> &) {};
    switch (engine.dataType()) {
    case QXRequestDataType::constructing:
        return manager.constructingRequestWithEngine(engine, host, respond, error);
    case QXRequestDataType::uploadFile:
        return manager.uploadFileRequestWithEngine(engine, host, respond, error);
    case QXRequestDataType::download:
        return manager.downloadRequestWithEngine(engine, host, respond, error);
    default:
        return manager.commonRequestWithEngine(engine, host, respond, error);
    }
}

TEST(QXHTTPSessionManager, EveryKindAssemblesItsRequestTheSameWay) {
    const Expected cases[] = {
        {QXRequestDataType::common, QXTransferKind::data, "GET", true, "application/json", true, true, false},
        {QXRequestDataType::constructing, QXTransferKind::upload, "GET", false,
         "multipart/form-data; boundary=", true, true, true},
        {QXRequestDataType::uploadFile, QXTransferKind::upload, "GET", false,
         "multipart/form-data; boundary=", true, false, true},
        {QXRequestDataType::download, QXTransferKind::download, "GET", false, "", false, true, false},
    };
    auto manager = std::make_shared<QXHTTPSessionManager>(QXSerializerType::json, QXSerializerType::json,
                                                          std::make_shared<qx::test::FakeTransport>());
    for (const Expected &c : cases) {
        SCOPED_TRACE(int(c.dataType));
        QXBaseRequestEngine engine;
        engine.setPath(QStringLiteral("p"));
        engine.setParams(qx::ValueMap{{QStringLiteral("a"), 1}});
        engine.setHeader(QXHTTPHeaderMap{{QStringLiteral("X-Engine"), QStringLiteral("1")}});
        engine.setDataType(c.dataType);
        engine.setHeaderInspectorBlock([](const QXHTTPHeaderMap &fields) {
            QXHTTPHeaderMap replaced = fields;
            replaced.insert(QStringLiteral("X-Inspected"), QStringLiteral("1"));
            return replaced;
        });
        qx::Error error;
        const std::shared_ptr<QXURLSessionTask> task =
            taskOf(*manager, engine, QStringLiteral("https://h.example"), &error);
        ASSERT_TRUE(task);
        EXPECT_EQ(task->kind(), c.kind);
        const QXURLRequest &request = task->originalRequest();
        EXPECT_EQ(request.HTTPMethod(), c.method);
        EXPECT_EQ(request.URL().host(), QStringLiteral("h.example"));
        EXPECT_EQ(request.URL().path(), QStringLiteral("/p"));
        EXPECT_EQ(QUrlQuery(request.URL()).queryItemValue(QStringLiteral("a")), c.paramsInQuery ? "1" : "");
        const QByteArray contentType = request.valueForHTTPHeaderField("Content-Type");
        EXPECT_TRUE(contentType.startsWith(c.contentTypeStart)) << contentType.constData();
        EXPECT_EQ(*c.contentTypeStart == 0, contentType.isEmpty());
        EXPECT_EQ(request.valueForHTTPHeaderField("User-Agent").isEmpty(), !c.serializerHeaders);
        EXPECT_EQ(request.timeoutInterval() == QXHTTPSessionManager::kTimeoutMilliseconds,
                  c.serializerHeaders);
        EXPECT_EQ(request.valueForHTTPHeaderField("X-Engine") == "1", c.engineHeader);
        EXPECT_EQ(request.valueForHTTPHeaderField("X-Inspected") == "1",
                  c.dataType == QXRequestDataType::uploadFile);
        EXPECT_EQ(request.hasBodyStream(), c.bodyStream);

        // Without a usable URL no kind makes a task; each reports -999.
        QXBaseRequestEngine hostless;
        hostless.setDataType(c.dataType);
        qx::Error noURL;
        const std::shared_ptr<QXURLSessionTask> none = taskOf(*manager, hostless, QString(), &noURL);
        EXPECT_FALSE(none);
        EXPECT_EQ(noURL.code, -999);
    }
}

} // namespace http_sessions_manager_test
