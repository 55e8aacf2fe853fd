// The one response value of the typed layer: what answered a request (an insertion work, a
// data or upload request, a download) and the outcome made of it. Plugins read it and return
// changed copies through replacing(). Writes no log.
#pragma once

#include "net/http/QXHTTP.h"
#include "net/http/QXURLRequest.h"
#include "net/http/QXURLResponse.h"

#include <QByteArray>
#include <QUrl>

#include <optional>

// The transport's answer of a data or upload request.
struct QXHTTPDataResponse {
    std::optional<QXURLRequest> request; // as sent
    QXURLResponsePtr response;           // null when no answer came
    std::optional<QByteArray> data;      // the body; none when there was none
    double serializationDuration = 0.0;  // seconds
    std::optional<qx::Error> error;      // the transfer's failure
};

// The transport's answer of a download.
struct QXHTTPDownloadResponse {
    std::optional<QXURLRequest> request;
    QXURLResponsePtr response;
    std::optional<QUrl> fileURL;
    std::optional<QByteArray> resumeData;
    double serializationDuration = 0.0;
    std::optional<qx::Error> error;
};

class QXHTTPResposne {
public:
    enum class DataType { mqtt, dataRequest, downloadRequest };

    // An insertion work's answer: its bytes and what it decoded (a success as given);
    // serializationDuration -1.0, no request or response.
    static QXHTTPResposne gatewayData(QByteArray data, QXHTTP::RespType respType,
                                      QXHTTP::ResponseType responseType);
    // A transfer error gives aferror; otherwise `json` reads the body (a map or a list at the
    // top; serialization on a reader failure), `data` and `pb` keep the bytes; no body gives
    // emptyData. The HTTP status plays no part.
    static QXHTTPResposne dataResponse(const QXHTTPDataResponse &answer, QXHTTP::ResponseType responseType);
    // A transfer error gives aferror; no file gives emptyData; else the file's location.
    static QXHTTPResposne downloadResponse(const QXHTTPDownloadResponse &answer);

    const std::optional<QXURLRequest> &request() const { return m_request; }
    const QXURLResponsePtr &response() const { return m_response; }
    double serializationDuration() const { return m_serializationDuration; }
    const QXHTTP::Result &result() const { return m_result; }
    void setResult(QXHTTP::Result result) { m_result = std::move(result); }
    DataType dataType() const { return m_dataType; }
    QXHTTP::ResponseType responseType() const { return m_responseType; }
    const std::optional<QByteArray> &data() const { return m_data; }
    const std::optional<QUrl> &fileURL() const { return m_fileURL; }
    const std::optional<QByteArray> &resumeData() const { return m_resumeData; }

    // The success, or none; the failure, or none (exactly one is present).
    std::optional<QXHTTP::RespType> value() const { return m_result.value(); }
    std::optional<QXHTTP::ReqError> error() const { return m_result.error(); }

    // A copy with another result; every other field unchanged.
    QXHTTPResposne replacing(QXHTTP::Result result) const;

private:
    QXHTTPResposne(QXHTTP::Result result, DataType dataType, QXHTTP::ResponseType responseType)
        : m_result(std::move(result))
        , m_dataType(dataType)
        , m_responseType(responseType) {}

    std::optional<QXURLRequest> m_request;
    QXURLResponsePtr m_response;
    double m_serializationDuration = -1.0;
    QXHTTP::Result m_result;
    DataType m_dataType;
    QXHTTP::ResponseType m_responseType;
    std::optional<QByteArray> m_data;
    std::optional<QUrl> m_fileURL;
    std::optional<QByteArray> m_resumeData;
};
