// The transfer of one request: the seam between the request engines and the network stack.
//
// A transport starts a request and calls its completion exactly once, on a thread of its own
// choosing, with what came back: the HTTP answer (status and header fields) and its body (or
// the file it was written to), or a transport error. An HTTP status of any value is an
// answer, not an error; judging the status is the caller's business. Cancelling a task that
// has not completed completes it with QXURLErrorCancelled.
//
// The production transport runs on a network thread (QXNetworkTransport); unit tests use a
// fake.
#pragma once

#include "net/http/QXURLRequest.h"
#include "net/http/QXURLResponse.h"
#include "platform/error.h"

#include <functional>
#include <memory>
#include <optional>

// Error domain and codes of transfers. The codes follow the numbering the back-end's
// failover rules are written in (host lookup -1006, secure connection -1200…-1206).
inline const QString QXURLErrorDomain = QStringLiteral("com.iquarn.URLErrorDomain");

enum QXURLErrorCode : qint64 {
    QXURLErrorUnknown = -1,
    QXURLErrorCancelled = -999,
    QXURLErrorBadURL = -1000,
    QXURLErrorTimedOut = -1001,
    QXURLErrorUnsupportedURL = -1002,
    QXURLErrorCannotConnectToHost = -1004,
    QXURLErrorNetworkConnectionLost = -1005,
    QXURLErrorDNSLookupFailed = -1006,
    QXURLErrorHTTPTooManyRedirects = -1007,
    QXURLErrorNotConnectedToInternet = -1009,
    QXURLErrorBadServerResponse = -1011,
    QXURLErrorCannotDecodeContentData = -1016,
    QXURLErrorCannotParseResponse = -1017,
    QXURLErrorSecureConnectionFailed = -1200,
    QXURLErrorServerCertificateHasBadDate = -1201,
    QXURLErrorServerCertificateUntrusted = -1202,
    QXURLErrorServerCertificateHasUnknownRoot = -1203,
    QXURLErrorServerCertificateNotYetValid = -1204,
    QXURLErrorClientCertificateRejected = -1205,
    QXURLErrorClientCertificateRequired = -1206,
    QXURLErrorCannotLoadFromNetwork = -2000,
    QXURLErrorCannotCreateFile = -3000,
    QXURLErrorCannotMoveFile = -3005,
};

// Keys of transport errors' information map (qx::Error::info).
namespace QXURLErrorKey {
inline const QString failingURL = QStringLiteral("failingURL"); // text of the failed URL
inline const QString response = QStringLiteral("response");     // QXURLResponsePtr, when an answer came
} // namespace QXURLErrorKey

// A transport error with the failed URL (and the answer, when one came).
qx::Error QXURLError(qint64 code, const QString &message, const QUrl &failingURL,
                     const QXURLResponsePtr &response = nullptr);

enum class QXTransferKind {
    data,     // the body comes back in memory
    upload,   // the same, for streamed request bodies (progress reports the upload)
    download, // the body is written to a temporary file
};

struct QXTransferResult {
    QXURLResponsePtr response; // null when no HTTP answer came
    QByteArray data;           // body of data and upload transfers
    QString downloadedFile;    // temporary file of a download; the receiver moves or removes it
    std::optional<qx::Error> error;
};

class QXTransportTask {
public:
    virtual ~QXTransportTask() = default;
    // Any thread; completes the transfer with QXURLErrorCancelled unless it already ended.
    virtual void cancel() = 0;
};

class QXTransport {
public:
    using Completion = std::function<void(QXTransferResult)>;
    using Progress = std::function<void(qint64 done, qint64 total)>;

    virtual ~QXTransport() = default;

    // Starts at once. Any thread. `progress` and `completion` run on the transport's thread.
    virtual std::shared_ptr<QXTransportTask> start(const QXURLRequest &request, QXTransferKind kind,
                                                   Progress progress, Completion completion) = 0;
};
