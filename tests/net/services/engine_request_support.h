// The request an engine would send, built by the session manager (never sent), or the code
// of its parameter failure when the engine refuses its arguments.
#pragma once

#include "net/http/QXDomains.h"
#include "net/http/QXHTTPFailedInfoModel.h"
#include "net/http/QXHTTPSessionsManager.h"
#include "platform/json.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qx::test {

// The code of the engine's parameter failure; 0 when the engine would send.
inline qint64 paramsFailureCode(const std::shared_ptr<QXBaseRequestEngine> &engine) {
    const auto &error = engine->paramsError();
    return error ? QXErrorConstructor::HTTPFailedMessage(*error)->error_code() : 0;
}

struct EngineRequest {
    QXURLRequest request;
    std::optional<qx::Error> paramsError;
    qint64 failure = 0; // the parameter failure's code; 0 when the engine would send
    QByteArray method;
    QString path; // as sent, percent-encoded
    QUrlQuery query;
    qx::ValueMap body; // the JSON body's object; empty for any other body
    QByteArray authorization;

    QString queryValue(const char *key) const {
        return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    }
    bool hasQuery(const char *key) const { return query.hasQueryItem(QString::fromLatin1(key)); }
};

// Builds the engine's request against `baseURL` (the tests' "https://svc.example/base" unless
// given), or returns the parameter failure with nothing else filled.
inline EngineRequest buildRequest(const std::shared_ptr<QXBaseRequestEngine> &engine,
                                  const QString &baseURL = QStringLiteral("https://svc.example/base")) {
    EngineRequest built;
    built.paramsError = engine->paramsError();
    if (built.paramsError) {
        built.failure = QXErrorConstructor::HTTPFailedMessage(*built.paramsError)->error_code();
        return built;
    }
    auto task = QXHTTPSessionsManager::sharedManager().taskWithEngine(
        engine, baseURL, [](const QXURLResponsePtr &, const qx::Value &, const std::optional<qx::Error> &) {});
    EXPECT_TRUE(task);
    if (!task) return built;
    built.request = task->originalRequest();
    built.method = built.request.HTTPMethod();
    built.path = QString::fromLatin1(built.request.wirePath());
    built.query = QUrlQuery(built.request.URL());
    built.body = qx::parseJson(built.request.HTTPBody()).value_or(qx::Value()).toMap();
    built.authorization = built.request.valueForHTTPHeaderField("Authorization");
    return built;
}

// Query entries a request must carry, decoded; a value nullptr: the key must be absent.
using QueryEntries = std::vector<std::pair<const char *, const char *>>;

inline void expectQuery(const EngineRequest &built, const QueryEntries &entries) {
    for (const auto &[key, value] : entries) {
        if (value)
            EXPECT_EQ(built.queryValue(key), QString::fromUtf8(value)) << key;
        else
            EXPECT_FALSE(built.hasQuery(key)) << key;
    }
}

// Writes `table` (a host table's JSON) into `dir` and makes the shared domains read it, asking for
// nothing on start and talking through `transport`; their cache goes to `cacheDirectory` when one
// is given.
inline void installHostTable(const QTemporaryDir &dir, const char *table, std::shared_ptr<QXTransport> transport,
                             const QString &cacheDirectory = QString()) {
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("hosts.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(table);
    file.close();
    QXDomains::Options options;
    options.builtInTablePath = file.fileName();
    options.cacheDirectory = cacheDirectory;
    options.requestOnStart = false;
    options.reportFailures = false;
    options.transport = std::move(transport);
    QXDomains::setShared(QXDomains::create(options));
}

// A request a builder must make: sent (no parameter failure), with its method, its path after
// the base URL's "/base", the query entries given (decoded) and none of the absent keys.
struct RequestCase {
    RequestCase(const char *name, std::function<std::shared_ptr<QXBaseRequestEngine>()> make, const char *method,
                const char *path, std::map<QString, QString> query = {}, QStringList absent = {})
        : name(name)
        , make(std::move(make))
        , method(method)
        , path(path)
        , query(std::move(query))
        , absent(std::move(absent)) {}

    const char *name;
    std::function<std::shared_ptr<QXBaseRequestEngine>()> make;
    const char *method;
    const char *path;
    std::map<QString, QString> query;
    QStringList absent;
};

// Builds the case's request and checks it; returns it for the caller's further checks.
inline EngineRequest expectRequest(const RequestCase &c) {
    SCOPED_TRACE(c.name);
    const EngineRequest built = buildRequest(c.make());
    EXPECT_EQ(built.failure, 0);
    EXPECT_EQ(built.method, QByteArray(c.method));
    EXPECT_EQ(built.path, QStringLiteral("/base") + QString::fromUtf8(c.path));
    for (const auto &[key, value] : c.query)
        EXPECT_EQ(built.query.queryItemValue(key, QUrl::FullyDecoded), value) << key.toStdString();
    for (const QString &key : c.absent)
        EXPECT_FALSE(built.query.hasQueryItem(key)) << key.toStdString();
    return built;
}

} // namespace qx::test
