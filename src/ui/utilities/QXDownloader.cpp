#include "ui/utilities/QXDownloader.h"

#include "net/http/QXNetworkTransport.h"
#include "net/http/QXTransport.h"
#include "platform/dispatch.h"
#include "platform/log.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

using DownloadStatus = QXDownloader::Status;
using DownloadError = QXDownloader::DownLoadError;

// "csv", ".csv" and "*.csv" all mean the extension "csv".
QStringList downloadExtensions(const QStringList &types) {
    QStringList out;
    for (QString type : types) {
        type = type.trimmed();
        while (type.startsWith(u'*') || type.startsWith(u'.'))
            type.remove(0, 1);
        if (!type.isEmpty() && !out.contains(type)) out.append(type);
    }
    return out;
}

// The window a panel attaches to: the active window, else a visible main window.
QWidget *downloadPanelParent() {
    if (QWidget *active = QApplication::activeWindow()) return active;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && qobject_cast<QMainWindow *>(window)) return window;
    }
    return nullptr;
}

void runDownloadSavePanel(const QXDownloader::SavePanelOptions &options,
                          QXDownloader::SavePanelCompletion done) {
    QWidget *parent = downloadPanelParent();
    auto *dialog = new QFileDialog(parent);
    dialog->setObjectName(QStringLiteral("QXDownloaderSavePanel"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave); // asks before replacing an existing file
    dialog->setFileMode(QFileDialog::AnyFile);
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    dialog->setDirectory(QFileInfo(downloads).isDir() ? downloads : QDir::homePath());
    const QStringList extensions = downloadExtensions(options.fileTypes);
    if (!extensions.isEmpty()) {
        QStringList filters;
        for (const QString &extension : extensions)
            filters.append(QStringLiteral("*.") + extension);
        dialog->setNameFilters(filters);
        dialog->setDefaultSuffix(extensions.first());
        QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                         [dialog](const QString &filter) { dialog->setDefaultSuffix(filter.mid(2)); });
    }
    // Only a base name is proposed: the folder is the user's choice.
    if (options.fileName && !options.fileName->isEmpty())
        dialog->selectFile(QFileInfo(*options.fileName).fileName());
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty() && !files.first().isEmpty())
            done(files.first());
        else
            done(std::nullopt);
    });
    // A sheet of the window when there is one (window-modal), else a free-standing panel.
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->show();
}

// Reads the error answer in `file` and turns it into a failure of status `statusCode`.
DownloadStatus downloadServerFailure(const QString &file, int statusCode) {
    QFile body(file);
    QJsonObject object;
    if (body.open(QIODevice::ReadOnly)) object = QJsonDocument::fromJson(body.readAll()).object();
    if (object.value(QLatin1String("status")).toString() == QLatin1String("not_found"))
        return DownloadStatus::failed(
            {DownloadError::ErrorKind::dataEmpty, statusCode, std::nullopt, std::nullopt});
    for (const char *key : {"msg", "message", "error_description", "error"}) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isString() && !value.toString().isEmpty())
            return DownloadStatus::failed(
                {DownloadError::ErrorKind::serverMessage, statusCode, value.toString(), std::nullopt});
    }
    qx::log::info("下载失败 HTTP %1，body 无可用 message", statusCode);
    return DownloadStatus::failed(
        {DownloadError::ErrorKind::default_, statusCode, std::nullopt, std::nullopt});
}

// Copies `from` into a new file beside `destination` and renames it over the destination: the
// destination is the old file or the whole new one. Empty on success, else the reason.
QString placeDownloadedFile(const QString &from, const QString &destination) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) return source.errorString();
    if (destination.isEmpty()) return QStringLiteral("no destination file");
    if (QFileInfo(destination).isDir()) return QStringLiteral("a folder exists at the destination");
    QSaveFile target(destination);
    if (!target.open(QIODevice::WriteOnly)) return target.errorString();
    QByteArray chunk;
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        if (target.write(chunk) != chunk.size()) {
            target.cancelWriting();
            return target.errorString();
        }
    }
    if (source.error() != QFileDevice::NoError) {
        target.cancelWriting();
        return source.errorString();
    }
    if (!target.commit()) return target.errorString();
    return {};
}

// The outcome of one finished transfer into `destination`. Removes the temporary file.
DownloadStatus downloadOutcome(const QXTransferResult &result, const QString &destination) {
    struct RemoveTemporary {
        QString path;
        ~RemoveTemporary() {
            if (!path.isEmpty()) QFile::remove(path);
        }
    } temporary{result.downloadedFile};

    if (result.error || result.downloadedFile.isEmpty()) {
        const std::optional<QString> description =
            result.error ? std::optional<QString>(result.error->message) : std::nullopt;
        qx::log::info("下载失败 %1", description.value_or(QStringLiteral("unknown")));
        return DownloadStatus::failed(
            {DownloadError::ErrorKind::default_, std::nullopt, std::nullopt, description});
    }
    if (result.response && result.response->statusCode() >= 400)
        return downloadServerFailure(result.downloadedFile, result.response->statusCode());
    const QString failure = placeDownloadedFile(result.downloadedFile, destination);
    if (failure.isEmpty()) return DownloadStatus::success();
    qx::log::info("移动文件失败 %1", failure);
    return DownloadStatus::moveFileFailed(
        {DownloadError::ErrorKind::moveFileFaild, std::nullopt, std::nullopt, std::nullopt});
}

} // namespace

qx::Error QXDownloader::DownLoadError::toError() const {
    return qx::Error{domain, qint64(kind), message.value_or(underlyingDescription.value_or(QString())), {}};
}

bool operator==(const QXDownloader::Status &a, const QXDownloader::Status &b) {
    if (a.m_case != b.m_case) return false;
    if (a.m_error.has_value() != b.m_error.has_value()) return false;
    return !a.m_error || (a.m_error->kind == b.m_error->kind && a.m_error->message == b.m_error->message);
}

QXHook<void(const QXDownloader::SavePanelOptions &, QXDownloader::SavePanelCompletion)> &
QXDownloader::savePanelHook() {
    static QXHook<void(const SavePanelOptions &, SavePanelCompletion)> hook(&runDownloadSavePanel);
    return hook;
}

std::shared_ptr<QXTransport> QXDownloader::sharedTransport() {
    // Never destroyed: the network thread it runs on stops with the application object, and a
    // transport going away during static destruction would post to a thread already gone.
    static const auto *transport = new std::shared_ptr<QXTransport>(std::make_shared<QXNetworkTransport>());
    return *transport;
}

std::shared_ptr<QXDownloader> QXDownloader::download(const QXURLRequest &request,
                                                     const std::optional<QString> &defaultFileName,
                                                     const std::optional<QStringList> &fileTypes,
                                                     Finished finished) {
    auto downloader = std::make_shared<QXDownloader>(defaultFileName, fileTypes, std::move(finished));
    qx::dispatch::runOnMain(
        [downloader, request] { downloader->presentSavePanel(downloader->defaultFileName(), request); });
    return downloader;
}

QXDownloader::QXDownloader(std::optional<QString> defaultFileName, std::optional<QStringList> fileTypes,
                           Finished finished)
    : m_finished(std::move(finished))
    , m_defaultFileName(std::move(defaultFileName))
    , m_fileTypes(std::move(fileTypes)) {}

QXDownloader::~QXDownloader() = default;

void QXDownloader::presentSavePanel(const std::optional<QString> &fileName, const QXURLRequest &request) {
    SavePanelOptions options;
    options.fileName = fileName ? fileName : m_defaultFileName;
    options.fileTypes = m_fileTypes.value_or(QStringList());
    // The completion holds the downloader until the panel has closed.
    std::shared_ptr<QXDownloader> self = shared_from_this();
    savePanelHook()(options, [self, request](const std::optional<QString> &path) {
        if (path && !path->isEmpty())
            self->downloadFile(request, QUrl::fromLocalFile(*path));
        else
            self->report(Status::userCancel());
    });
}

void QXDownloader::downloadFile(const QXURLRequest &request, const QUrl &destination) {
    std::shared_ptr<QXDownloader> self = shared_from_this();
    const QString path = destination.isLocalFile() ? destination.toLocalFile() : QString();
    sharedTransport()->start(request, QXTransferKind::download, {}, [self, path](QXTransferResult result) {
        // Reading the answer and copying the body are file work: off the network thread.
        qx::ConcurrentQueue::global(qx::ConcurrentQueue::Priority::Background)
            .post([self, path, result = std::move(result)] { self->report(downloadOutcome(result, path)); });
    });
}

void QXDownloader::report(Status status) {
    std::shared_ptr<QXDownloader> self = shared_from_this();
    qx::dispatch::runOnMain([self, status = std::move(status)] {
        if (self->m_reported) return;
        self->m_reported = true;
        if (self->m_finished) self->m_finished(status);
    });
}
