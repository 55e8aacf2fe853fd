// The typed request layer beside the request engines: what a request yields (RespType), why
// it failed (ReqError, ResponseError), and the layer's default headers and public parameters.
//
// Services of this layer (QXHTTPService) carry one configuration (QXHTTPConfigs) and are sent
// by a QXHTTPProvider over the same transport, host selection and failure records as the
// engines; the outcome is a QXHTTP::Result.
#pragma once

#include "net/http/QXRequestHeader.h"
#include "net/http/QXURLRequest.h"
#include "net/push/QXMQTTGateway.h"
#include "platform/error.h"
#include "platform/value.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

namespace QXHTTP {

// The HTTP method of a configuration, sent as the method of the same name.
enum class Method { connect, delete_, get, head, options, patch, post, put, query, trace };
// "GET", "DELETE" …
QByteArray methodName(Method method);

// How an answer is to be read.
enum class ResponseType { data, json, pb };

// What a successful request yields. Every case carries a payload; each accessor gives the
// payload of its own case and none for the others.
class RespType {
public:
    enum class Kind { json, data, pb, url, any };

    static RespType json(qx::Value object);
    static RespType data(QByteArray bytes);
    // A message decoded by an insertion work of the push gateway, with the gateway case.
    static RespType pb(qx::Value message, QXMQTTGateway gateway);
    static RespType url(QUrl fileURL);
    // A model made by an answer transform; nothing when the transform made none.
    static RespType any(std::optional<qx::Value> value = std::nullopt);

    Kind kind() const { return m_kind; }

    std::optional<qx::Value> jsonValue() const;
    std::optional<QByteArray> dataValue() const;
    std::optional<qx::Value> pbValue() const; // the message only
    std::optional<QXMQTTGateway> pbGateway() const;
    std::optional<QUrl> urlValue() const;
    std::optional<qx::Value> anyValue() const; // also none for `any` without a value

private:
    RespType(Kind kind)
        : m_kind(kind) {}

    Kind m_kind;
    qx::Value m_value; // json, pb, any
    bool m_hasValue = false;
    QByteArray m_data;
    QXMQTTGateway m_gateway = QXMQTTGateway::connectionState;
    QUrl m_url;
};

// A failure that the server declared in its answer.
struct ResponseError {
    std::optional<QString> error; // the server's error word ("invalid_token")
    std::optional<QString> desc;
    std::optional<QString> message;
    qint64 code = 0;
    qx::Value original; // the answer object the error was read from

    // The text form is empty.
    QString description() const { return {}; }
    // The failure-record error of the request engines (com.iquarn.HTTPErrorDomain, -1) with
    // error, error_description, error_message and error_code from this value.
    qx::Error failureError() const;
};

// Why a request failed.
class ReqError {
public:
    enum class Kind { any, response, aferror, serialization, emptyData };

    inline static const QString kDomain = QStringLiteral("QXHTTP.ReqError");

    // An error from outside the layer (an insertion work's failure), passed on wrapped.
    static ReqError any(qx::Error error);
    // The server answered and declared a failure.
    static ReqError response(ResponseError error);
    // The transfer failed: transport error, cancellation, a request a plugin refused.
    static ReqError aferror(qx::Error error);
    // A JSON answer could not be read.
    static ReqError serialization(qx::Error error);
    // No body, no downloaded file, or no request address.
    static ReqError emptyData();

    Kind kind() const { return m_kind; }
    // The payload of any, aferror and serialization.
    const std::optional<qx::Error> &underlyingError() const { return m_error; }
    const std::optional<ResponseError> &responseError() const { return m_response; }

    // As an error object for code that expects one: domain "QXHTTP.ReqError", the case's
    // number as code (any 0 … emptyData 4), the payload's message, and the payload under
    // "underlying" (the error's domain, code, message and info) or "response" (the texts).
    qx::Error toError() const;

private:
    ReqError(Kind kind)
        : m_kind(kind) {}

    Kind m_kind;
    std::optional<qx::Error> m_error;
    std::optional<ResponseError> m_response;
};

// The outcome of a request: a RespType or a ReqError.
class Result {
public:
    Result(RespType value)
        : m_outcome(std::move(value)) {}
    Result(ReqError error)
        : m_outcome(std::move(error)) {}

    bool isSuccess() const { return std::holds_alternative<RespType>(m_outcome); }
    std::optional<RespType> value() const;
    std::optional<ReqError> error() const;

private:
    std::variant<RespType, ReqError> m_outcome;
};

// The map as header fields; none for an empty map.
std::optional<QXURLRequest::HeaderFields> httpHeaders(const QXHTTPHeaderMap &headers);

// The layer's header builders. All user data is read at the call from the signed-in user.
struct Headers {
    QXHTTPHeaderMap headers; // empty by default

    static Headers empty() { return {}; }

    // "Content-Type" = "application/json;charset=UTF-8", "PermVersion" = the user's
    // permission version (empty text without one); then the extras, replacing defaults.
    static QXHTTPHeaderMap base(const QXHTTPHeaderMap &extra = {});
    // base(extra), then "Authorization" = "Bearer <access token>" when the user has a token
    // (the token wins over an extra "Authorization").
    static QXHTTPHeaderMap authorization(const QXHTTPHeaderMap &extra = {});
    // base(extra), then "TradeToken" when the user has a trade token; never "Authorization".
    static QXHTTPHeaderMap trade(const QXHTTPHeaderMap &extra = {});

    std::optional<QXURLRequest::HeaderFields> httpHeaders() const { return QXHTTP::httpHeaders(headers); }
};

// The layer's public parameter builders; every value is read at the call.
struct Params {
    // The engines' public parameters (device, application, tenant, language), the screen size
    // in points as floating-point numbers (both keys absent without a screen) and "uuid" (the
    // signed-in user's id, empty text without one); then the extras, replacing defaults.
    static qx::ValueMap base(const qx::ValueMap &extra = {});
    // base(extra), then the user's regional parameters (ignored unless the user has them).
    static qx::ValueMap i18n(const qx::ValueMap &extra = {});
};

} // namespace QXHTTP
