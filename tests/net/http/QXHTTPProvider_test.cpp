// The typed layer's provider on a fake transport, with manual queues for the transport's
// answers and the caller's callbacks: plugin order, insertion results, request kinds,
// addresses, and that every request completes once on the callback queue.
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPProvider.h"
#include "net/http/QXRequestEngineAsync.h"

#include "fake_transport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <thread>

namespace typed_provider_test {

using qx::test::FakeTransport;

struct Service final : QXHTTPService {
    QString base = QStringLiteral("https://quote.example/api");
    QXHTTPHeaderMap serviceHeaders{{QStringLiteral("Authorization"), QStringLiteral("Bearer svc")}};
    qx::ValueMap publicParams;
    std::shared_ptr<QXHTTPConfigs::Base> request;
    std::optional<QXBusinessName> business;

    QString baseURL() const override { return base; }
    QXHTTPHeaderMap headers() const override { return serviceHeaders; }
    qx::ValueMap params() const override { return publicParams; }
    std::shared_ptr<QXHTTPConfigs::Base> configs() const override { return request; }
    bool isAllMetricsEnabled() const override { return true; }
    std::optional<QXBusinessName> failoverBusinessName() const override { return business; }
};

// Records its calls in a shared log; adds a header naming itself to what it prepares.
struct Recorder final : QXHTTPPlugin {
    QString name;
    QStringList *log;
    bool refuse = false;
    Recorder(QString n, QStringList *l)
        : name(std::move(n))
        , log(l) {}
    PrepareResult prepare(const QXURLRequest &request, const QXHTTPSession &) override {
        log->append(QStringLiteral("prepare ") + name + QStringLiteral(" saw ") +
                    QString::fromLatin1(request.valueForHTTPHeaderField("X-Seen")));
        if (refuse) return qx::Error{QStringLiteral("plugin"), 7, QStringLiteral("refused"), {}};
        QXURLRequest changed = request;
        changed.setValueForHTTPHeaderField(request.valueForHTTPHeaderField("X-Seen") + name.toLatin1(),
                                           "X-Seen");
        return changed;
    }
    QXHTTPResposne process(const QXHTTPResposne &response) override {
        const auto data = response.value() ? response.value()->anyValue() : std::nullopt;
        log->append(QStringLiteral("process ") + name + QStringLiteral(" saw ") +
                    (data ? data->toString() : QStringLiteral("-")));
        return response.replacing(QXHTTP::RespType::any((data ? data->toString() : QString()) + name));
    }
};

// An insertion work that answers what the test set, from a thread of its own when asked.
struct Work final : QXHTTPInsertionWork {
    std::function<QXInsertionResult()> answer;
    bool fromOtherThread = false;
    bool twice = false;
    int performed = 0;
    void perform(const std::shared_ptr<QXHTTPConfigs::Base> &,
                 std::function<void(QXInsertionResult)> completion) override {
        ++performed;
        const auto run = [this, completion] {
            completion(answer());
            if (twice) completion(answer());
        };
        if (fromOtherThread) {
            std::thread(run).join();
        } else {
            run();
        }
    }
};

struct Outcome {
    int calls = 0;
    std::optional<QXHTTP::Result> result;
    std::thread::id thread;
};

class ProviderTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    qx::ManualExecutor answers;   // where the transport's answers are handled
    qx::ManualExecutor callbacks; // the caller's queue
    QStringList log;

    QXHTTPProvider<Service> provider(QList<std::shared_ptr<QXHTTPPlugin>> plugins = {}) {
        return QXHTTPProvider<Service>(std::make_shared<QXHTTPSession>(transport, &answers),
                                       std::move(plugins));
    }
    std::shared_ptr<Outcome> send(const QXHTTPProvider<Service> &p, Service service) {
        auto outcome = std::make_shared<Outcome>();
        p.request(std::move(service), &callbacks, [outcome](const QXHTTP::Result &r) {
            ++outcome->calls;
            outcome->result = r;
            outcome->thread = std::this_thread::get_id();
        });
        return outcome;
    }
    void runQueues() {
        answers.runUntilIdle();
        callbacks.runUntilIdle();
    }
    static Service serviceFor(std::shared_ptr<QXHTTPConfigs::Base> configs) {
        Service s;
        s.request = std::move(configs);
        return s;
    }
    static std::shared_ptr<QXHTTPConfigs::Datas> datas(QXHTTP::Method m = QXHTTP::Method::get) {
        return std::make_shared<QXHTTPConfigs::Datas>(QStringLiteral("/quote/list"), m);
    }
};

TEST_F(ProviderTest, PluginsRunInListOrderBothWays) {
    auto first = std::make_shared<Recorder>(QStringLiteral("A"), &log);
    auto second = std::make_shared<Recorder>(QStringLiteral("B"), &log);
    auto configs = datas();
    configs->withResponseType(QXHTTP::ResponseType::data);
    const auto outcome = send(provider({first, second}), serviceFor(configs));
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->request(0).valueForHTTPHeaderField("X-Seen"), QByteArrayLiteral("AB"));
    transport->answer(0, 200, QByteArrayLiteral("{}"));
    runQueues();
    EXPECT_EQ(log, (QStringList{QStringLiteral("prepare A saw "), QStringLiteral("prepare B saw A"),
                                QStringLiteral("process A saw -"), QStringLiteral("process B saw A")}));
    ASSERT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->result->value()->anyValue()->toString(), QStringLiteral("AB"));
}

TEST_F(ProviderTest, APluginThatRefusesFailsTheRequestAsATransferError) {
    auto first = std::make_shared<Recorder>(QStringLiteral("A"), &log);
    first->refuse = true;
    auto second = std::make_shared<Recorder>(QStringLiteral("B"), &log);
    const auto outcome = send(provider({first, second}), serviceFor(datas()));
    runQueues();
    EXPECT_EQ(transport->count(), 0u);
    ASSERT_EQ(outcome->calls, 1);
    // The chain stops at the refusal; the response still passes the plugins' processing.
    EXPECT_EQ(log.first(), QStringLiteral("prepare A saw "));
    EXPECT_FALSE(log.contains(QStringLiteral("prepare B saw ")));
    EXPECT_TRUE(outcome->result->isSuccess()); // B's process replaced it; the plugins decide
    log.clear();
    const auto bare = send(provider({first}), serviceFor(datas()));
    runQueues();
    EXPECT_EQ(bare->result->value()->anyValue()->toString(), QStringLiteral("A"));
}

TEST_F(ProviderTest, InsertionResultsTable) {
    using EK = QXHTTP::ReqError::Kind;
    const qx::Error channelError{QStringLiteral("mqtt"), 3, QStringLiteral("lost"), {}};
    const struct {
        const char *name;
        std::function<QXInsertionResult()> answer;
        bool sentOverHTTP;
        std::optional<EK> failure; // none: success
    } cases[] = {
        {"successed",
         [] {
             return QXInsertionResult::successed("raw", QXHTTP::RespType::pb(5, QXMQTTGateway::BONDDetail));
         },
         false, std::nullopt},
        {"failure with a request error",
         [] {
             return QXInsertionResult::failure(QXHTTP::ReqError::response({{}, {}, {}, 9, {}}));
         },
         false, EK::response},
        {"failure with another error", [channelError] { return QXInsertionResult::failure(channelError); },
         false, EK::any},
        {"failure without an error", [] { return QXInsertionResult::failure(std::nullopt); }, true,
         std::nullopt},
        {"reconnection", [] { return QXInsertionResult::reconnection(); }, true, std::nullopt},
    };
    for (const bool otherThread : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (otherThread ? " (work thread)" : ""));
            auto work = std::make_shared<Work>();
            work->answer = c.answer;
            work->fromOtherThread = otherThread;
            work->twice = true; // a second report is ignored
            auto configs = datas();
            configs->withResponseType(QXHTTP::ResponseType::data).withInsertionWork(work);
            const std::size_t before = transport->count();
            const auto outcome = send(provider(), serviceFor(configs));
            // Nothing reaches the caller before its queue runs, whatever the work reported.
            EXPECT_EQ(outcome->calls, 0);
            EXPECT_EQ(transport->count() - before, c.sentOverHTTP ? 1u : 0u);
            if (c.sentOverHTTP) transport->answer(before, 200, QByteArrayLiteral("bytes"));
            runQueues();
            ASSERT_EQ(outcome->calls, 1);
            EXPECT_EQ(outcome->thread, std::this_thread::get_id());
            if (c.failure) {
                ASSERT_FALSE(outcome->result->isSuccess());
                EXPECT_EQ(outcome->result->error()->kind(), *c.failure);
            } else {
                ASSERT_TRUE(outcome->result->isSuccess());
                EXPECT_EQ(outcome->result->value()->kind(),
                          c.sentOverHTTP ? QXHTTP::RespType::Kind::data : QXHTTP::RespType::Kind::pb);
            }
        }
    }
    // A work's failure with an error arrives as that error.
    auto work = std::make_shared<Work>();
    work->answer = [channelError] { return QXInsertionResult::failure(channelError); };
    auto configs = datas();
    configs->withInsertionWork(work);
    const auto outcome = send(provider(), serviceFor(configs));
    runQueues();
    EXPECT_EQ(*outcome->result->error()->underlyingError(), channelError);
}

TEST_F(ProviderTest, RequestsThatCannotBeSentStillComplete) {
    auto declining = std::make_shared<Work>();
    declining->answer = [] { return QXInsertionResult::reconnection(); };
    auto declined = datas();
    declined->withInsertionWork(declining);
    Service noBase = serviceFor(declined);
    noBase.base.clear();

    const struct {
        const char *name;
        Service service;
        QXHTTP::ReqError::Kind failure;
        qint64 code; // of the underlying error; 0: none
    } cases[] = {
        {"no address",
         [] {
             Service s = serviceFor(datas());
             s.base = QStringLiteral("not a url");
             return s;
         }(),
         QXHTTP::ReqError::Kind::emptyData, 0},
        {"no address after the work declined", noBase, QXHTTP::ReqError::Kind::emptyData, 0},
        {"a base configuration alone",
         serviceFor(std::make_shared<QXHTTPConfigs::Base>(QStringLiteral("/x"), QXHTTP::Method::get)),
         QXHTTP::ReqError::Kind::aferror, -999},
        {"an upload without bytes, file or form",
         serviceFor(std::make_shared<QXHTTPConfigs::Upload>(QStringLiteral("/x"), QXHTTP::Method::post)),
         QXHTTP::ReqError::Kind::aferror, -999},
        {"no configuration", serviceFor(nullptr), QXHTTP::ReqError::Kind::aferror, -999},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = send(provider(), c.service);
        EXPECT_EQ(outcome->calls, 0); // posted, never called inside request()
        runQueues();
        ASSERT_EQ(outcome->calls, 1);
        EXPECT_EQ(outcome->result->error()->kind(), c.failure);
        if (c.code) {
            EXPECT_EQ(outcome->result->error()->underlyingError()->code, c.code);
        }
    }
    EXPECT_EQ(transport->count(), 0u);
}

TEST_F(ProviderTest, KindsHeadersAndPreparation) {
    auto first = std::make_shared<Recorder>(QStringLiteral("A"), &log);
    const auto p = provider({first});
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("up.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("file bytes");
    file.close();

    auto download = std::make_shared<QXHTTPConfigs::Download>(QStringLiteral("/f"), QXHTTP::Method::get);
    auto emptyHeaders = datas(QXHTTP::Method::post);
    emptyHeaders->withHeaders(QXHTTP::Headers::empty()).withParameters({{QStringLiteral("a"), 1}});
    auto ownHeaders = datas();
    ownHeaders->withHeaders({{{QStringLiteral("X-Own"), QStringLiteral("1")}}});
    const struct {
        const char *name;
        std::shared_ptr<QXHTTPConfigs::Base> configs;
        QXTransferKind kind;
        bool prepared;
        QByteArray authorization;
        QByteArray body;
    } cases[] = {
        {"a download, though also a Datas", download, QXTransferKind::download, true, "Bearer svc", {}},
        {"an empty header map sends no headers", emptyHeaders, QXTransferKind::data, true, {}, "{\"a\":1}"},
        {"own headers replace the service's", ownHeaders, QXTransferKind::data, true, {}, {}},
        {"bytes", QXHTTPConfigs::Upload::make(QStringLiteral("/u"), QXHTTP::Method::post, QByteArray("raw")),
         QXTransferKind::upload, true, "Bearer svc", "raw"},
        {"a file",
         QXHTTPConfigs::Upload::make(QStringLiteral("/u"), QXHTTP::Method::post,
                                     QUrl::fromLocalFile(file.fileName())),
         QXTransferKind::upload, false, "Bearer svc", "file bytes"},
        {"a form",
         QXHTTPConfigs::Upload::make(
             QStringLiteral("/u"), QXHTTP::Method::post,
             [](QXMultipartFormData &form) { form.appendPartWithFormData("v", "k"); }),
         QXTransferKind::upload,
         false,
         "Bearer svc",
         {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.name);
        log.clear();
        send(p, serviceFor(c.configs));
        ASSERT_EQ(transport->count(), i + 1);
        const QXURLRequest sent = transport->request(i);
        EXPECT_EQ(log.size(), c.prepared ? 1 : 0);
        EXPECT_EQ(sent.valueForHTTPHeaderField("Authorization"), c.authorization);
        if (!c.body.isEmpty()) {
            EXPECT_EQ(sent.HTTPBody(), c.body);
        }
    }
    EXPECT_EQ(transport->request(2).valueForHTTPHeaderField("X-Own"), QByteArrayLiteral("1"));
    EXPECT_TRUE(transport->request(1).valueForHTTPHeaderField("Content-Type").startsWith("application/json"));
    EXPECT_TRUE(transport->request(5).HTTPBody().contains("name=\"k\""));
}

TEST_F(ProviderTest, AnswerTransformsRunForJSONConfigurationsOnly) {
    for (const auto type : {QXHTTP::ResponseType::json, QXHTTP::ResponseType::data}) {
        SCOPED_TRACE(int(type));
        int completions = 0;
        auto configs = datas();
        configs->withResponseType(type)
            .withCompletion([&](QXHTTP::Result r) {
                ++completions;
                return r;
            })
            .withSuccessed(
                [](QXHTTP::RespType r) { return QXHTTP::RespType::any(r.jsonValue()->toMap().value("n")); });
        const std::size_t index = transport->count();
        const auto outcome = send(provider(), serviceFor(configs));
        transport->answer(index, 503, QByteArrayLiteral("{\"n\":4}"));
        runQueues();
        ASSERT_EQ(outcome->calls, 1);
        if (type == QXHTTP::ResponseType::json) {
            EXPECT_EQ(completions, 1);
            EXPECT_EQ(outcome->result->value()->anyValue()->toInt(), 4);
        } else {
            EXPECT_EQ(completions, 0);
            EXPECT_EQ(*outcome->result->value()->dataValue(), QByteArrayLiteral("{\"n\":4}"));
        }
    }
}

TEST_F(ProviderTest, DownloadsMoveToTheirDestination) {
    QTemporaryDir dir;
    const QString temporary = dir.filePath(QStringLiteral("tmp.part"));
    QFile tmp(temporary);
    ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
    tmp.write("payload");
    tmp.close();
    const QString target = dir.filePath(QStringLiteral("deep/er/report.pdf"));
    auto configs = QXHTTPConfigs::Download::make(
        QStringLiteral("/report"), QXHTTP::Method::get, [&](const QUrl &from, const QXURLResponsePtr &) {
            EXPECT_EQ(from.toLocalFile(), temporary);
            return QXHTTPConfigs::Download::DestinationOptions{QUrl::fromLocalFile(target), true, true};
        });
    const auto outcome = send(provider(), serviceFor(configs));
    transport->complete(0, {nullptr, {}, temporary, std::nullopt});
    runQueues();
    ASSERT_TRUE(outcome->result->isSuccess());
    EXPECT_EQ(outcome->result->value()->urlValue()->toLocalFile(), target);
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(temporary));
}

TEST(QXHTTPProviderURL, JoiningAndQueries) {
    Service s;
    const struct {
        QString base;
        QString path;
        qx::ValueMap params;
        std::optional<qx::ValueMap> queries;
        const char *expected; // nullptr: no address
    } cases[] = {
        {"https://h.example/api/", "/quote/list", {}, {}, "https://h.example/api/quote/list"},
        {"https://h.example/api", "quote/list", {}, {}, "https://h.example/api/quote/list"},
        {"https://h.example/api", "/quote/list", {}, {}, "https://h.example/api/quote/list"},
        {"https://h.example/api/", "quote/list", {}, {}, "https://h.example/api/quote/list"},
        {"https://h.example", "/quote/list", {}, {}, "https://h.example/quote/list"},
        {"https://h.example", "quote/list", {}, {}, nullptr},
        {"https://h.example/api", "", {}, {}, "https://h.example/api"},
        {"https://h.example/api?t=1", "/q", {{"lang", "en"}}, {}, "https://h.example/api/q?t=1&lang=en"},
        {"https://h.example",
         "/q",
         {{"lang", "en"}, {"b", true}},
         qx::ValueMap{{"lang", "zh"}, {"f", 2.0}, {"g", 0.5}, {"v", "a&b=c"}},
         "https://h.example/q?b=true&f=2.0&g=0.5&lang=zh&v=a%26b%3Dc"},
        {"", "/q", {}, {}, nullptr},
        {"no scheme", "/q", {}, {}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.base + QStringLiteral(" + ") + c.path).toStdString());
        s.base = c.base;
        s.publicParams = c.params;
        const auto url = QXHTTPProviderCore::requestURL(c.path, c.queries, s);
        if (!c.expected) {
            EXPECT_FALSE(url);
            continue;
        }
        ASSERT_TRUE(url);
        EXPECT_EQ(url->toEncoded(), QByteArray(c.expected));
    }
}

TEST_F(ProviderTest, HostFailuresMoveTheNamedServiceToItsNextHost) {
    QTemporaryDir dir;
    QFile table(dir.filePath(QStringLiteral("hosts.json")));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write(R"({"serverTime": 1, "data": {"items": [{"appName": "quarntrade", "environment": "prod",
        "location": "common", "items": [{"businessName": "hqlist", "dimension": "region",
        "domainConfigs": {"COMMON": ["https://dead.example", "https://live.example"]}}]}]}})");
    table.close();
    QXDomains::Options o;
    o.builtInTablePath = table.fileName();
    o.requestOnStart = false;
    o.reportFailures = false;
    o.transport = std::make_shared<FakeTransport>();
    QXDomains::setShared(QXDomains::create(o));
    ASSERT_EQ(QXDomains::shared()->domain(QXBusinessName::stock), QStringLiteral("https://dead.example"));

    Service s = serviceFor(datas());
    s.base = QXDomains::shared()->domain(QXBusinessName::stock);
    send(provider(), s); // without a business name: no failover
    transport->fail(0, QXURLErrorDNSLookupFailed);
    runQueues();
    EXPECT_EQ(QXDomains::shared()->domain(QXBusinessName::stock), QStringLiteral("https://dead.example"));

    s.business = QXBusinessName::stock;
    send(provider(), s);
    transport->fail(1, QXURLErrorTimedOut); // a time-out names no bad host
    send(provider(), s);
    transport->answer(2, 500, "{}");
    runQueues();
    EXPECT_EQ(QXDomains::shared()->domain(QXBusinessName::stock), QStringLiteral("https://dead.example"));
    send(provider(), s);
    transport->fail(3, QXURLErrorDNSLookupFailed);
    runQueues();
    EXPECT_EQ(QXDomains::shared()->domain(QXBusinessName::stock), QStringLiteral("https://live.example"));
    QXDomains::setShared(nullptr);
}

// ---- the awaitable engine bridge ----------------------------------------------------------

struct Awaited {
    int calls = 0;
    std::optional<qx::Value> value;
    std::optional<qx::Error> error;
};

QXRequestEngineAsync::Continuation record(const std::shared_ptr<Awaited> &a) {
    return [a](std::optional<qx::Value> v, std::optional<qx::Error> e) {
        ++a->calls;
        a->value = std::move(v);
        a->error = std::move(e);
    };
}

TEST(QXRequestEngineAsync, TheFirstEventDecidesOnce) {
    const qx::Error failure{QStringLiteral("e"), 5, QStringLiteral("x"), {}};
    const struct {
        const char *name;
        std::function<void(const qx::Observer<qx::Value> &)> events;
        std::optional<int> value;
        bool failed;
    } cases[] = {
        {"value then completion",
         [](const auto &o) {
             o.sendNext(1);
             o.sendCompleted();
         },
         1, false},
        {"two values",
         [](const auto &o) {
             o.sendNext(1);
             o.sendNext(2);
         },
         1, false},
        {"completion alone", [](const auto &o) { o.sendCompleted(); }, std::nullopt, false},
        {"an error", [failure](const auto &o) { o.sendError(failure); }, std::nullopt, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto a = std::make_shared<Awaited>();
        const auto events = c.events;
        qx::Signal<qx::Value> signal([events](const qx::Observer<qx::Value> &o) {
            events(o);
            return qx::Disposable();
        });
        QXRequestEngineAsync::executeAsync(signal, QXAsyncTaskHandle::create(), record(a));
        ASSERT_EQ(a->calls, 1);
        EXPECT_EQ(a->value.has_value(), c.value.has_value());
        if (c.value) {
            EXPECT_EQ(a->value->toInt(), *c.value);
        }
        EXPECT_EQ(a->error.has_value(), c.failed);
        if (c.failed) {
            EXPECT_EQ(*a->error, failure);
        }
    }
    auto none = std::make_shared<Awaited>();
    QXRequestEngineAsync::executeAsync(std::shared_ptr<QXBaseRequestEngine>(), nullptr, record(none));
    EXPECT_EQ(none->error->code, QXRequestEngineAsyncError::unknown);
}

TEST(QXRequestEngineAsync, CancellationBeforeDuringAndAfter) {
    int subscribed = 0;
    auto disposed = std::make_shared<int>(0);
    std::optional<qx::Observer<qx::Value>> observer;
    qx::Signal<qx::Value> pending([&](const qx::Observer<qx::Value> &o) {
        ++subscribed;
        observer = o;
        return qx::Disposable::action([disposed] { ++*disposed; });
    });

    // Before: nothing is subscribed.
    auto before = std::make_shared<Awaited>();
    auto cancelled = QXAsyncTaskHandle::create();
    cancelled->cancel();
    QXRequestEngineAsync::executeAsync(pending, cancelled, record(before));
    EXPECT_EQ(subscribed, 0);
    EXPECT_TRUE(QXIsAsyncCancellationError(*before->error));

    // During: the subscription is disposed; a late value is dropped.
    auto during = std::make_shared<Awaited>();
    auto task = QXAsyncTaskHandle::create();
    QXRequestEngineAsync::executeAsync(pending, task, record(during));
    EXPECT_EQ(subscribed, 1);
    EXPECT_EQ(during->calls, 0);
    task->cancel();
    EXPECT_EQ(*disposed, 1);
    observer->sendNext(3);
    EXPECT_EQ(during->calls, 1);
    EXPECT_TRUE(QXIsAsyncCancellationError(*during->error));

    // After the value: cancelling changes nothing.
    auto after = std::make_shared<Awaited>();
    auto done = QXAsyncTaskHandle::create();
    QXRequestEngineAsync::executeAsync(pending, done, record(after));
    observer->sendNext(4);
    done->cancel();
    EXPECT_EQ(after->calls, 1);
    EXPECT_EQ(after->value->toInt(), 4);
    EXPECT_FALSE(after->error);
}

TEST(QXRequestEngineAsync, TypedFormChecksTheType) {
    const auto just = [](std::optional<qx::Value> v) {
        return qx::Signal<qx::Value>([v](const qx::Observer<qx::Value> &o) {
            if (v) o.sendNext(*v);
            o.sendCompleted();
            return qx::Disposable();
        });
    };
    std::optional<QString> text;
    std::optional<qx::Error> error;
    const auto keep = [&](std::optional<QString> v, std::optional<qx::Error> e) {
        text = v;
        error = e;
    };
    QXRequestEngineAsync::executeAsyncAs<QString>(just(QStringLiteral("x")), nullptr, keep);
    EXPECT_EQ(text, QStringLiteral("x"));
    EXPECT_FALSE(error);
    QXRequestEngineAsync::executeAsyncAs<QString>(just(qx::Value(3)), nullptr, keep);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, QXRequestEngineAsyncError::unexpectedResponseType);
    EXPECT_EQ(error->info.toMap().value(QStringLiteral("got")).toInt(), 3);
    // Completion without a value: fine for an optional type, a type error otherwise.
    QXRequestEngineAsync::executeAsyncAs<QString>(just(std::nullopt), nullptr, keep);
    EXPECT_EQ(error->code, QXRequestEngineAsyncError::unexpectedResponseType);
    std::optional<std::optional<QString>> maybe;
    QXRequestEngineAsync::executeAsyncAs<std::optional<QString>>(
        just(std::nullopt), nullptr,
        [&](std::optional<std::optional<QString>> v, std::optional<qx::Error> e) {
            maybe = v;
            error = e;
        });
    ASSERT_TRUE(maybe);
    EXPECT_FALSE(*maybe);
    EXPECT_FALSE(error);

    // An engine that cannot build its request: its own error, unchanged.
    auto engine = std::make_shared<QXBaseRequestEngine>();
    error.reset();
    QXRequestEngineAsync::executeAsyncAs<QString>(engine, nullptr, keep);
    ASSERT_TRUE(error);
    EXPECT_NE(error->domain, QXRequestEngineAsyncError::kDomain);
}

} // namespace typed_provider_test
