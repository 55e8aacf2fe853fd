#include "net/http/QXHTTP.h"

#include "net/http/QXHTTPFailedInfoModel.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXRequestParam.h"

namespace QXHTTP {

QByteArray methodName(Method method) {
    switch (method) {
    case Method::connect:
        return QByteArrayLiteral("CONNECT");
    case Method::delete_:
        return QByteArrayLiteral("DELETE");
    case Method::get:
        return QByteArrayLiteral("GET");
    case Method::head:
        return QByteArrayLiteral("HEAD");
    case Method::options:
        return QByteArrayLiteral("OPTIONS");
    case Method::patch:
        return QByteArrayLiteral("PATCH");
    case Method::post:
        return QByteArrayLiteral("POST");
    case Method::put:
        return QByteArrayLiteral("PUT");
    case Method::query:
        return QByteArrayLiteral("QUERY");
    case Method::trace:
        return QByteArrayLiteral("TRACE");
    }
    return QByteArrayLiteral("GET");
}

// ---- RespType -----------------------------------------------------------------------------

RespType RespType::json(qx::Value object) {
    RespType r(Kind::json);
    r.m_value = std::move(object);
    r.m_hasValue = true;
    return r;
}

RespType RespType::data(QByteArray bytes) {
    RespType r(Kind::data);
    r.m_data = std::move(bytes);
    return r;
}

RespType RespType::pb(qx::Value message, QXMQTTGateway gateway) {
    RespType r(Kind::pb);
    r.m_value = std::move(message);
    r.m_hasValue = true;
    r.m_gateway = gateway;
    return r;
}

RespType RespType::url(QUrl fileURL) {
    RespType r(Kind::url);
    r.m_url = std::move(fileURL);
    return r;
}

RespType RespType::any(std::optional<qx::Value> value) {
    RespType r(Kind::any);
    r.m_hasValue = value.has_value();
    if (value) r.m_value = std::move(*value);
    return r;
}

std::optional<qx::Value> RespType::jsonValue() const {
    if (m_kind != Kind::json) return std::nullopt;
    return m_value;
}

std::optional<QByteArray> RespType::dataValue() const {
    if (m_kind != Kind::data) return std::nullopt;
    return m_data;
}

std::optional<qx::Value> RespType::pbValue() const {
    if (m_kind != Kind::pb) return std::nullopt;
    return m_value;
}

std::optional<QXMQTTGateway> RespType::pbGateway() const {
    if (m_kind != Kind::pb) return std::nullopt;
    return m_gateway;
}

std::optional<QUrl> RespType::urlValue() const {
    if (m_kind != Kind::url) return std::nullopt;
    return m_url;
}

std::optional<qx::Value> RespType::anyValue() const {
    if (m_kind != Kind::any || !m_hasValue) return std::nullopt;
    return m_value;
}

// ---- errors -------------------------------------------------------------------------------

qx::Error ResponseError::failureError() const {
    QXHTTPFailedInfoModel record;
    if (error) record.setError(*error);
    if (desc) record.setError_description(*desc);
    if (message) record.setError_message(*message);
    record.setError_code(code);
    return QXErrorConstructor::errorWithFailedMessage(record);
}

ReqError ReqError::any(qx::Error error) {
    ReqError e(Kind::any);
    e.m_error = std::move(error);
    return e;
}

ReqError ReqError::response(ResponseError error) {
    ReqError e(Kind::response);
    e.m_response = std::move(error);
    return e;
}

ReqError ReqError::aferror(qx::Error error) {
    ReqError e(Kind::aferror);
    e.m_error = std::move(error);
    return e;
}

ReqError ReqError::serialization(qx::Error error) {
    ReqError e(Kind::serialization);
    e.m_error = std::move(error);
    return e;
}

ReqError ReqError::emptyData() {
    return ReqError(Kind::emptyData);
}

qx::Error ReqError::toError() const {
    qx::Error out{kDomain, qint64(m_kind), {}, {}};
    qx::ValueMap info;
    if (m_error) {
        out.message = m_error->message;
        info.insert(QStringLiteral("underlying"), qx::ValueMap{{QStringLiteral("domain"), m_error->domain},
                                                               {QStringLiteral("code"), m_error->code},
                                                               {QStringLiteral("message"), m_error->message},
                                                               {QStringLiteral("info"), m_error->info}});
    }
    if (m_response) {
        const auto text = [](const std::optional<QString> &t) { return t ? qx::Value(*t) : qx::nullValue(); };
        out.message =
            m_response->message.value_or(m_response->desc.value_or(m_response->error.value_or(QString())));
        info.insert(QStringLiteral("response"),
                    qx::ValueMap{{QStringLiteral("error"), text(m_response->error)},
                                 {QStringLiteral("desc"), text(m_response->desc)},
                                 {QStringLiteral("message"), text(m_response->message)},
                                 {QStringLiteral("code"), m_response->code}});
    }
    if (m_kind == Kind::emptyData) out.message = QStringLiteral("empty data");
    if (!info.isEmpty()) out.info = info;
    return out;
}

std::optional<RespType> Result::value() const {
    if (const auto *v = std::get_if<RespType>(&m_outcome)) return *v;
    return std::nullopt;
}

std::optional<ReqError> Result::error() const {
    if (const auto *e = std::get_if<ReqError>(&m_outcome)) return *e;
    return std::nullopt;
}

// ---- headers and parameters ---------------------------------------------------------------

std::optional<QXURLRequest::HeaderFields> httpHeaders(const QXHTTPHeaderMap &headers) {
    if (headers.isEmpty()) return std::nullopt;
    QXURLRequest::HeaderFields fields;
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
        fields.append({it.key().toUtf8(), it.value().toUtf8()});
    return fields;
}

QXHTTPHeaderMap Headers::base(const QXHTTPHeaderMap &extra) {
    return QXRequestHeader::baseHeaderWithExtra(extra);
}

QXHTTPHeaderMap Headers::authorization(const QXHTTPHeaderMap &extra) {
    QXHTTPHeaderMap headers = base(extra);
    const auto info = QXHTTPProviders::userInfo();
    const QString token = info ? info->access_token() : QString();
    // Unlike the engines' headers, the user's token wins over an extra "Authorization".
    if (!token.isEmpty()) headers.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token);
    return headers;
}

QXHTTPHeaderMap Headers::trade(const QXHTTPHeaderMap &extra) {
    QXHTTPHeaderMap headers = base(extra);
    const auto info = QXHTTPProviders::userInfo();
    const QString token = info ? info->tradeToken() : QString();
    if (!token.isEmpty()) headers.insert(QStringLiteral("TradeToken"), token);
    return headers;
}

qx::ValueMap Params::base(const qx::ValueMap &extra) {
    // The engines' defaults, read afresh; only the screen and "uuid" differ here.
    qx::ValueMap params = QXRequestParam::makeDefaultParams();
    params.remove(QStringLiteral("screenH"));
    params.remove(QStringLiteral("screenW"));
    const QSize screen = QXHTTPProviders::mainScreenSize()();
    if (!screen.isEmpty()) {
        params.insert(QStringLiteral("screenH"), double(screen.height()));
        params.insert(QStringLiteral("screenW"), double(screen.width()));
    }
    const auto info = QXHTTPProviders::userInfo();
    const QString uuid = info ? info->uuid() : QString();
    params.insert(QStringLiteral("uuid"), uuid.isNull() ? QString(QLatin1String("")) : uuid);
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        params.insert(it.key(), it.value());
    return params;
}

qx::ValueMap Params::i18n(const qx::ValueMap &extra) {
    qx::ValueMap params = base(extra);
    if (const auto model = QXHTTPProviders::userI18nModel()) {
        const QMap<QString, QString> regional = model->configParams();
        for (auto it = regional.constBegin(); it != regional.constEnd(); ++it)
            params.insert(it.key(), it.value());
    }
    return params;
}

} // namespace QXHTTP
