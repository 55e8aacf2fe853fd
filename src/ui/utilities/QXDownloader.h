// Saves the body of one prepared request into a file the user chooses, and reports the outcome
// once.
//
// The save panel comes first (on the main thread, as a window-modal sheet of the active or main
// window when there is one); the transfer starts only after the user confirmed a destination.
// The body arrives in a temporary file of the process's shared download transport; error
// answers (status 400 and above) are read as JSON and turned into typed failures, anything else
// is written next to the destination and renamed over it in one step, so a destination the
// user agreed to replace is either the old file or the complete new one, never a partial file.
//
// The downloader keeps itself alive until it has reported: callers need not hold it. Every
// outcome is reported on the main thread.
//
//     QXDownloader::download(request, QStringLiteral("statement.pdf"), QStringList{"pdf"},
//                            [](const QXDownloader::Status &status) { ... });
#pragma once

#include "core/utilities/QXHook.h"
#include "net/http/QXURLRequest.h"
#include "platform/error.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QXTransport;

class QXDownloader : public std::enable_shared_from_this<QXDownloader> {
public:
    struct DownLoadError {
        // `default` is a keyword in C++: the first case is spelt `default_`.
        enum class ErrorKind { default_, dataEmpty, moveFileFaild, serverMessage };

        ErrorKind kind = ErrorKind::default_;
        std::optional<int> statusCode;                // status of the server's error answer
        std::optional<QString> message;               // message from the server's error body
        std::optional<QString> underlyingDescription; // description of the transfer error

        static inline const QString domain = QStringLiteral("QXDownloader.DownLoadError");
        // As a platform error: this domain, the kind's number as code, the message (or the
        // underlying description) as text.
        qx::Error toError() const;

        friend bool operator==(const DownLoadError &, const DownLoadError &) = default;
    };

    class Status {
    public:
        enum class Case { failed, moveFileFailed, success, userCancel };

        static Status failed(DownLoadError error) { return Status(Case::failed, std::move(error)); }
        static Status moveFileFailed(DownLoadError error) {
            return Status(Case::moveFileFailed, std::move(error));
        }
        static Status success() { return Status(Case::success, std::nullopt); }
        static Status userCancel() { return Status(Case::userCancel, std::nullopt); }

        Case statusCase() const { return m_case; }
        // The error of `failed` and `moveFileFailed`; nothing for the other cases.
        const std::optional<DownLoadError> &error() const { return m_error; }

        // Same case and, for the failures, equal kind and message (status codes and descriptions
        // are not compared).
        friend bool operator==(const Status &a, const Status &b);

    private:
        Status(Case c, std::optional<DownLoadError> error)
            : m_case(c)
            , m_error(std::move(error)) {}

        Case m_case;
        std::optional<DownLoadError> m_error;
    };

    using Finished = std::function<void(const Status &status)>;

    // What the save panel is asked to show.
    struct SavePanelOptions {
        std::optional<QString> fileName; // proposed name
        QStringList fileTypes;           // allowed extensions without "."; empty: any type
    };
    // The chosen path, or nothing when the panel was cancelled.
    using SavePanelCompletion = std::function<void(const std::optional<QString> &path)>;
    // Presents the panel and calls the completion once, on the main thread. The fallback shows a
    // non-native file dialog; tests answer a path or a cancel without one.
    static QXHook<void(const SavePanelOptions &, SavePanelCompletion)> &savePanelHook();

    // Creates a downloader, presents the save panel (main thread) and returns at once.
    static std::shared_ptr<QXDownloader> download(const QXURLRequest &request,
                                                  const std::optional<QString> &defaultFileName,
                                                  const std::optional<QStringList> &fileTypes,
                                                  Finished finished);

    // The settings only; download() presents the panel. Always held by a shared pointer.
    QXDownloader(std::optional<QString> defaultFileName, std::optional<QStringList> fileTypes,
                 Finished finished);
    virtual ~QXDownloader();

    QXDownloader(const QXDownloader &) = delete;
    QXDownloader &operator=(const QXDownloader &) = delete;

    const Finished &finished() const { return m_finished; }
    void setFinished(Finished finished) { m_finished = std::move(finished); }
    const std::optional<QString> &defaultFileName() const { return m_defaultFileName; }
    void setDefaultFileName(std::optional<QString> name) { m_defaultFileName = std::move(name); }
    const std::optional<QStringList> &fileTypes() const { return m_fileTypes; }
    void setFileTypes(std::optional<QStringList> types) { m_fileTypes = std::move(types); }

    // Starts the transfer into `destination` (a local file URL) and reports its outcome.
    virtual void downloadFile(const QXURLRequest &request, const QUrl &destination);
    // Shows the save panel with `fileName` (else the default file name); on a confirmed
    // destination starts the download, otherwise reports userCancel.
    virtual void presentSavePanel(const std::optional<QString> &fileName, const QXURLRequest &request);

    // The one transport of all downloads (the process's network thread).
    static std::shared_ptr<QXTransport> sharedTransport();

protected:
    // Calls `finished` on the main thread, at most once per downloader.
    void report(Status status);

private:
    Finished m_finished;
    std::optional<QString> m_defaultFileName;
    std::optional<QStringList> m_fileTypes;
    bool m_reported = false; // main thread only
};
