#include "net/http/QXNetworkTransport.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslError>
#include <QTemporaryFile>
#include <QThread>

#include <atomic>
#include <mutex>

namespace qx_http_transport {

// The one network thread, with an object living on it to post work to.
class NetworkThread {
public:
    static NetworkThread &instance() {
        static NetworkThread thread;
        return thread;
    }

    // Runs `fn` on the network thread; false when the thread is stopped.
    bool post(std::function<void()> fn) {
        std::lock_guard lock(m_mutex);
        if (!ensureStartedLocked()) return false;
        return QMetaObject::invokeMethod(m_context, std::move(fn), Qt::QueuedConnection);
    }

    QObject *context() {
        std::lock_guard lock(m_mutex);
        return m_context;
    }

    void stop() {
        std::unique_lock lock(m_mutex);
        if (!m_thread) {
            m_stopped = true;
            return;
        }
        m_stopped = true;
        QThread *thread = m_thread;
        QObject *context = m_context;
        m_thread = nullptr;
        m_context = nullptr;
        lock.unlock();
        // Managers and replies are children of the context; they go with it, on their thread.
        // Running replies are aborted first: a deleted reply never finishes, and every
        // transfer must complete.
        QPointer<QObject> guard(context);
        QMetaObject::invokeMethod(
            context,
            [context] {
                abortReplies(context);
                delete context;
            },
            Qt::QueuedConnection);
        thread->quit();
        thread->wait();
        // A loop told to quit may end before it reached the deletion (and what was posted after
        // it): the thread no longer runs, so the context goes here, with the work still posted
        // to it.
        if (guard) {
            abortReplies(guard);
            delete guard.data();
        }
        delete thread;
    }

    ~NetworkThread() { stop(); }

private:
    NetworkThread() = default;

    bool ensureStartedLocked() {
        if (m_stopped) return false;
        if (m_thread) return true;
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("com.iquarn.network"));
        m_context = new QObject;
        m_context->moveToThread(m_thread);
        m_thread->start();
        if (QCoreApplication::instance()) qAddPostRoutine(&NetworkThread::stopAtExit);
        return true;
    }

    static void stopAtExit() { instance().stop(); }

public:
    // Aborts every running reply under `parent`; each finishes (cancelled) at once.
    static void abortReplies(QObject *parent) {
        const QList<QNetworkReply *> replies = parent->findChildren<QNetworkReply *>();
        for (QNetworkReply *reply : replies) {
            if (!reply->isRunning()) continue;
            reply->setProperty("qxCancelled", true);
            reply->abort();
        }
    }

private:

    std::mutex m_mutex;
    QThread *m_thread = nullptr;
    QObject *m_context = nullptr;
    bool m_stopped = false;
};

qint64 urlErrorCodeOf(QNetworkReply::NetworkError error, const QList<QSslError> &sslErrors, bool timedOut) {
    if (timedOut) return QXURLErrorTimedOut;
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return QXURLErrorCannotConnectToHost;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError:
        return QXURLErrorNetworkConnectionLost;
    case QNetworkReply::HostNotFoundError:
        return QXURLErrorDNSLookupFailed;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return QXURLErrorTimedOut;
    case QNetworkReply::OperationCanceledError:
        return QXURLErrorCancelled;
    case QNetworkReply::SslHandshakeFailedError:
        for (const QSslError &ssl : sslErrors) {
            switch (ssl.error()) {
            case QSslError::CertificateExpired:
                return QXURLErrorServerCertificateHasBadDate;
            case QSslError::CertificateNotYetValid:
                return QXURLErrorServerCertificateNotYetValid;
            case QSslError::SelfSignedCertificate:
            case QSslError::SelfSignedCertificateInChain:
            case QSslError::UnableToGetLocalIssuerCertificate:
            case QSslError::UnableToGetIssuerCertificate:
                return QXURLErrorServerCertificateHasUnknownRoot;
            case QSslError::CertificateUntrusted:
            case QSslError::HostNameMismatch:
            case QSslError::CertificateRevoked:
            case QSslError::CertificateRejected:
                return QXURLErrorServerCertificateUntrusted;
            default:
                break;
            }
        }
        return QXURLErrorSecureConnectionFailed;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return QXURLErrorNotConnectedToInternet;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return QXURLErrorHTTPTooManyRedirects;
    case QNetworkReply::ProtocolUnknownError:
        return QXURLErrorUnsupportedURL;
    case QNetworkReply::ProtocolFailure:
        return QXURLErrorCannotParseResponse;
    default:
        return QXURLErrorUnknown;
    }
}

// Errors Qt raises for HTTP statuses: the status and body are the answer, not a failure.
bool isStatusError(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return true;
    default:
        return false;
    }
}

// One transfer; members other than `cancelRequested` are touched on the network thread only.
struct Transfer {
    QXURLRequest request;
    QXTransferKind kind = QXTransferKind::data;
    QXTransport::Progress progress;
    QXTransport::Completion completion;
    QPointer<QNetworkReply> reply;
    std::unique_ptr<QTemporaryFile> file;
    QList<QSslError> sslErrors;
    std::atomic<bool> cancelRequested{false};
    std::atomic<bool> finished{false};

    void complete(QXTransferResult result) {
        if (finished.exchange(true)) return;
        QXTransport::Completion done = std::move(completion);
        completion = nullptr;
        progress = nullptr;
        if (done) done(std::move(result));
    }
};

class Task final : public QXTransportTask {
public:
    explicit Task(std::shared_ptr<Transfer> transfer)
        : m_transfer(std::move(transfer)) {}

    void cancel() override {
        std::shared_ptr<Transfer> transfer = m_transfer;
        if (transfer->finished.load() || transfer->cancelRequested.exchange(true)) return;
        const bool posted = NetworkThread::instance().post([transfer] {
            if (transfer->reply)
                transfer->reply->abort(); // finishes with OperationCanceledError
            else
                transfer->complete({nullptr, {}, {}, cancelledError(transfer->request.URL())});
        });
        if (!posted) transfer->complete({nullptr, {}, {}, cancelledError(transfer->request.URL())});
    }

    static qx::Error cancelledError(const QUrl &url) {
        return QXURLError(QXURLErrorCancelled, QStringLiteral("cancelled"), url);
    }

private:
    std::shared_ptr<Transfer> m_transfer;
};

} // namespace qx_http_transport

struct QXNetworkTransport::Impl {
    // Lives on the network thread; created there on first use.
    QNetworkAccessManager *manager = nullptr;

    QNetworkAccessManager *managerOnNetworkThread() {
        if (!manager) {
            manager = new QNetworkAccessManager(qx_http_transport::NetworkThread::instance().context());
            manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        }
        return manager;
    }

    void run(const std::shared_ptr<qx_http_transport::Transfer> &transfer) {
        if (transfer->cancelRequested.load()) {
            transfer->complete({nullptr, {}, {}, qx_http_transport::Task::cancelledError(transfer->request.URL())});
            return;
        }
        const QXURLRequest &request = transfer->request;
        QNetworkRequest networkRequest(request.URL());
        for (const auto &field : request.allHTTPHeaderFields())
            networkRequest.setRawHeader(field.first, field.second);
        if (request.timeoutInterval() > 0) networkRequest.setTransferTimeout(request.timeoutInterval());

        if (transfer->kind == QXTransferKind::download) {
            transfer->file = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                              QStringLiteral("/qx-download-XXXXXX"));
            transfer->file->setAutoRemove(false);
            if (!transfer->file->open()) {
                transfer->complete({nullptr, {}, {},
                                    QXURLError(QXURLErrorCannotCreateFile,
                                               QStringLiteral("cannot create a temporary download file"),
                                               request.URL())});
                return;
            }
        }

        QNetworkAccessManager *nam = managerOnNetworkThread();
        QNetworkReply *reply = nullptr;
        const QByteArray &method = request.HTTPMethod();
        if (method == "HEAD")
            reply = nam->head(networkRequest);
        else if (method == "GET" && request.HTTPBody().isEmpty())
            reply = nam->get(networkRequest);
        else
            reply = nam->sendCustomRequest(networkRequest, method, request.HTTPBody());
        transfer->reply = reply;

        QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                         [transfer](const QList<QSslError> &errors) { transfer->sslErrors = errors; });
        if (transfer->kind == QXTransferKind::download) {
            QObject::connect(reply, &QNetworkReply::readyRead, reply, [transfer, reply] {
                if (transfer->file) transfer->file->write(reply->readAll());
            });
        }
        if (transfer->progress) {
            auto signal = transfer->kind == QXTransferKind::upload ? &QNetworkReply::uploadProgress
                                                                   : &QNetworkReply::downloadProgress;
            QObject::connect(reply, signal, reply, [transfer](qint64 done, qint64 total) {
                if (transfer->progress) transfer->progress(done, total);
            });
        }
        QObject::connect(reply, &QNetworkReply::finished, reply, [transfer, reply] { finish(transfer, reply); });
    }

    static void finish(const std::shared_ptr<qx_http_transport::Transfer> &transfer, QNetworkReply *reply) {
        reply->deleteLater();
        QXTransferResult result;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError error = reply->error();
        if (status.isValid()) {
            result.response = std::make_shared<const QXURLResponse>(reply->url(), status.toInt(),
                                                                    reply->rawHeaderPairs());
        }
        if (error != QNetworkReply::NoError && !(status.isValid() && qx_http_transport::isStatusError(error))) {
            // A time-out aborts the reply without our asking: that is not a cancellation.
            const bool timedOut = error == QNetworkReply::OperationCanceledError && !transfer->cancelRequested.load() &&
                                  !reply->property("qxCancelled").toBool();
            const qint64 code = qx_http_transport::urlErrorCodeOf(error, transfer->sslErrors, timedOut);
            const QString message = timedOut ? QStringLiteral("The request timed out.") : reply->errorString();
            result.error = QXURLError(code, message, reply->url(), result.response);
        }
        if (transfer->kind == QXTransferKind::download) {
            if (transfer->file) {
                transfer->file->write(reply->readAll());
                transfer->file->close();
                if (result.error)
                    transfer->file->remove();
                else
                    result.downloadedFile = transfer->file->fileName();
                transfer->file.reset();
            }
        } else {
            result.data = reply->readAll();
        }
        transfer->complete(std::move(result));
    }
};

QXNetworkTransport::QXNetworkTransport()
    : d(std::make_shared<Impl>()) {}

QXNetworkTransport::~QXNetworkTransport() {
    // The manager (and its replies) are deleted on the network thread; replies still running
    // are aborted and complete as cancelled.
    std::shared_ptr<Impl> impl = d;
    qx_http_transport::NetworkThread::instance().post([impl] {
        if (impl->manager) {
            qx_http_transport::NetworkThread::abortReplies(impl->manager);
            impl->manager->deleteLater();
            impl->manager = nullptr;
        }
    });
}

std::shared_ptr<QXTransportTask> QXNetworkTransport::start(const QXURLRequest &request, QXTransferKind kind,
                                                           Progress progress, Completion completion) {
    auto transfer = std::make_shared<qx_http_transport::Transfer>();
    transfer->request = request;
    transfer->kind = kind;
    transfer->progress = std::move(progress);
    transfer->completion = std::move(completion);
    auto task = std::make_shared<qx_http_transport::Task>(transfer);
    std::shared_ptr<Impl> impl = d;
    const bool posted = qx_http_transport::NetworkThread::instance().post([impl, transfer] { impl->run(transfer); });
    if (!posted) {
        transfer->complete({nullptr, {}, {},
                            QXURLError(QXURLErrorCannotLoadFromNetwork, QStringLiteral("the network thread is stopped"),
                                       request.URL())});
    }
    return task;
}

void QXNetworkTransport::shutdown() {
    qx_http_transport::NetworkThread::instance().stop();
}
