// The application side of the log collection: answers the engine's questions with the
// analytics configuration and log upload services and the logger's files, and queries again
// on every log-upload push.
//
// An upload counts as done only for an answer object whose "code" is 200: anything else
// (another code, or an answer that is no object at all) is a failure.
#pragma once

#include "diagnostics/logging/QXLogan.h"
#include "platform/notification_center.h"

#include <functional>
#include <memory>

class QXLoganManager : public QXLoganProtocol, public std::enable_shared_from_this<QXLoganManager> {
public:
    static std::shared_ptr<QXLoganManager> shared();

    struct Options {
        QXLogan *engine = nullptr;             // none: QXLogan::shared()
        std::function<QStringList()> logFiles; // none: the file logger's files, newest first
        std::function<QString()> uuid;         // none: the signed-in user's uuid
    };
    QXLoganManager();
    explicit QXLoganManager(Options options);
    ~QXLoganManager() override;

    // The configuration, made on first read: the user's uuid, hourly, engine messages as
    // debug lines "----->Logan log: …" when the level lets debug lines pass.
    std::shared_ptr<QXLoganConfiguration> configuration();

    // Delegate of the engine, start, and the push observation. Again after a new sign-in: the
    // configuration is made anew for the new user.
    void setup();
    void addObserver();
    void receiveUploadMessage();

    void queryServerLoganInfo(QueryCompletion completion) override;
    void filterNeedUploadLogs(const QStringList &days, FilesCompletion completion) override;
    void uploadLoganFile(const QString &path, const QString &fileDate, ResultCompletion completion) override;
    void notifyServerUploadFinished(ResultCompletion completion) override;

    // Success or the failure of one upload answer.
    static std::optional<qx::Error> uploadAnswerError(const qx::Value &answer,
                                                      const std::optional<qx::Error> &error);
    // For each 10-character day, every log file whose name carries it, newest first.
    static QMap<QString, QStringList> logFilesOfDays(const QStringList &days, const QStringList &files);

private:
    QXLogan &engine() const;

    Options m_options;
    std::shared_ptr<QXLoganConfiguration> m_configuration;
    qx::NotificationCenter::Token m_pushToken = 0;
};
