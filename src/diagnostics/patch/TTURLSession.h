// Data requests for scripts through the program's transport. `sharedSession` (a class method)
// gives a new session on every call; a task starts on `resume` and calls its completion on the
// engine's thread with the body as UTF-8 text, the answer {"statusCode", "URL", "headers"} and
// the error {"code", "message"} (null when there is none).
#pragma once

#include "diagnostics/patch/TTTypes.h"

#include <QObject>
#include <QVariant>

#include <memory>

class QXTransportTask;

class TTURLSessionTask : public QObject {
    Q_OBJECT
public:
    TTURLSessionTask(QVariant request, TTBlock completion, QObject *parent = nullptr);
    ~TTURLSessionTask() override;

    Q_INVOKABLE void resume();
    Q_INVOKABLE void cancel();

private:
    QVariant m_request;
    TTBlock m_completion;
    std::shared_ptr<QXTransportTask> m_task;
    bool m_started = false;
};

class TTURLSession : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // `request`: a URL text, or {"url", "method", "headers": {name: value}, "body": text}.
    // The task is made, not started.
    Q_INVOKABLE TTURLSessionTask *trelix_dataTaskWithRequest(const QVariant &request,
                                                             const TTBlock &completionHandler);
};

class TTURLSessionClass : public QObject {
    Q_OBJECT
public:
    static TTURLSessionClass &instance();
    // A new session each call, going with the script context.
    Q_INVOKABLE TTURLSession *sharedSession();
};
