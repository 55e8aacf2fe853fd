#include "net/http/QXHTTPConfigs.h"

#include "net/http/QXURLEncoding.h"
#include "platform/decimal.h"
#include "platform/json.h"

#include <cmath>

namespace qx_http_configs {

// Whether the value has a JSON form (what the platform's JSON writer accepts: maps with
// text keys, lists, texts, finite numbers, Booleans and null).
bool isJSONWritable(const qx::Value &value, int depth = 0) {
    if (depth > qx::kJsonMaxDepth) return false;
    if (qx::isNullValue(value)) return true;
    switch (value.metaType().id()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            if (!isJSONWritable(it.value(), depth + 1)) return false;
        return true;
    }
    case QMetaType::QVariantHash: {
        const QVariantHash map = value.toHash();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            if (!isJSONWritable(it.value(), depth + 1)) return false;
        return true;
    }
    case QMetaType::QVariantList: {
        for (const qx::Value &item : value.toList())
            if (!isJSONWritable(item, depth + 1)) return false;
        return true;
    }
    case QMetaType::QStringList:
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        return std::isfinite(value.toDouble());
    default:
        if (value.metaType() == QMetaType::fromType<qx::Decimal>())
            return !value.value<qx::Decimal>().isNaN();
        return false;
    }
}

void appendURLEncoded(QByteArrayList &items, const QString &key, const qx::Value &value) {
    switch (value.metaType().id()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            appendURLEncoded(items, key + QLatin1Char('[') + it.key() + QLatin1Char(']'), it.value());
        return;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        for (const qx::Value &item : value.toList())
            appendURLEncoded(items, key + QStringLiteral("[]"), item);
        return;
    default:
        items.append(QXURLEncoding::encodeQueryComponent(key) + '=' +
                     QXURLEncoding::encodeQueryComponent(QXURLEncoding::parameterText(value)));
    }
}

bool encodesInURL(const QByteArray &method) {
    return method == "GET" || method == "HEAD" || method == "DELETE";
}

} // namespace qx_http_configs

namespace QXHTTP {

QByteArray URLEncoding::query(const qx::ValueMap &parameters) {
    QByteArrayList items;
    // QMap iterates its keys in ascending order.
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
        qx_http_configs::appendURLEncoded(items, it.key(), it.value());
    return items.join('&');
}

std::optional<qx::Error> URLEncoding::encode(QXURLRequest &request,
                                             const std::optional<qx::ValueMap> &parameters) const {
    if (!parameters) return std::nullopt;
    const QByteArray text = query(*parameters);
    if (qx_http_configs::encodesInURL(request.HTTPMethod())) {
        if (text.isEmpty()) return std::nullopt;
        QUrl url = request.URL();
        QByteArray existing = url.query(QUrl::FullyEncoded).toLatin1();
        url.setQuery(QString::fromLatin1(existing.isEmpty() ? text : existing + '&' + text),
                     QUrl::StrictMode);
        request.setURL(url);
        return std::nullopt;
    }
    if (request.valueForHTTPHeaderField("Content-Type").isNull())
        request.setValueForHTTPHeaderField("application/x-www-form-urlencoded; charset=utf-8",
                                           "Content-Type");
    request.setHTTPBody(text);
    return std::nullopt;
}

std::optional<qx::Error> JSONEncoding::encode(QXURLRequest &request,
                                              const std::optional<qx::ValueMap> &parameters) const {
    if (!parameters) return std::nullopt;
    if (!qx_http_configs::isJSONWritable(qx::Value(*parameters)))
        return qx::Error{
            QXHTTP::ReqError::kDomain, 0, QStringLiteral("parameters cannot be written as JSON"), {}};
    if (request.valueForHTTPHeaderField("Content-Type").isNull())
        request.setValueForHTTPHeaderField("application/json", "Content-Type");
    request.setHTTPBody(qx::toJson(qx::Value(*parameters)));
    return std::nullopt;
}

std::optional<qx::Error> JSONParameterEncoder::encode(QXURLRequest &request,
                                                      const std::optional<QByteArray> &value) const {
    if (!value) return std::nullopt;
    if (request.valueForHTTPHeaderField("Content-Type").isNull())
        request.setValueForHTTPHeaderField("application/json", "Content-Type");
    request.setHTTPBody(*value);
    return std::nullopt;
}

ParamEncodeType ParamEncodeType::encoder(std::shared_ptr<const ParameterEncoder> encoder) {
    ParamEncodeType t;
    t.m_encoder = encoder ? std::move(encoder) : std::make_shared<const JSONParameterEncoder>();
    return t;
}

ParamEncodeType ParamEncodeType::encoding(std::shared_ptr<const ParameterEncoding> encoding) {
    ParamEncodeType t;
    t.m_encoding = encoding ? std::move(encoding) : std::make_shared<const URLEncoding>();
    return t;
}

ParamEncodeType ParamEncodeType::urlEncoding() {
    return encoding(std::make_shared<const URLEncoding>());
}

ParamEncodeType ParamEncodeType::jsonEncoding() {
    return encoding(std::make_shared<const JSONEncoding>());
}

} // namespace QXHTTP

namespace QXHTTPConfigs {

Base::Base(QString path, QXHTTP::Method method)
    : m_path(std::move(path))
    , m_method(method) {}

Base &Base::withResponseType(QXHTTP::ResponseType v) {
    responseType = v;
    return *this;
}

Base &Base::withHeaders(QXHTTP::Headers v) {
    headers = std::move(v);
    return *this;
}

Base &Base::withQueries(qx::ValueMap v) {
    queries = std::move(v);
    return *this;
}

Base &Base::withInsertionWork(std::shared_ptr<QXHTTPInsertionWork> v) {
    insertionWork = std::move(v);
    return *this;
}

Base &Base::withCompletion(CompletionTransform v) {
    completion = std::move(v);
    return *this;
}

Base &Base::withSuccessed(SuccessTransform v) {
    successed = std::move(v);
    return *this;
}

Base &Base::withMetrics(bool v) {
    isMetricsEnabled = v;
    return *this;
}

Datas::Datas(QString path, QXHTTP::Method method)
    : Base(std::move(path), method)
    , paramEncodeType(method == QXHTTP::Method::get ? QXHTTP::ParamEncodeType::urlEncoding()
                                                    : QXHTTP::ParamEncodeType::jsonEncoding()) {}

Datas &Datas::withParameters(qx::ValueMap v) {
    parameters = std::move(v);
    return *this;
}

Datas &Datas::withParamEncodeType(QXHTTP::ParamEncodeType v) {
    paramEncodeType = std::move(v);
    return *this;
}

std::optional<QByteArray> Datas::parametersData() const {
    if (!parameters) return std::nullopt;
    const qx::Value value(*parameters);
    if (!qx_http_configs::isJSONWritable(value)) return std::nullopt;
    return qx::toJson(value);
}

Download::Download(QString path, QXHTTP::Method method)
    : Datas(std::move(path), method) {}

std::shared_ptr<Download> Download::make(QString path, QXHTTP::Method method, Destination destination) {
    auto configs = std::make_shared<Download>(std::move(path), method);
    configs->withDestination(std::move(destination));
    return configs;
}

Download &Download::withResumeData(std::optional<QByteArray> v) {
    resumeData = std::move(v);
    return *this;
}

Download &Download::withDestination(Destination v) {
    destination = std::move(v);
    return *this;
}

Upload::Upload(QString path, QXHTTP::Method method)
    : Base(std::move(path), method) {}

std::shared_ptr<Upload> Upload::make(QString path, QXHTTP::Method method, QUrl fileURL) {
    auto configs = std::make_shared<Upload>(std::move(path), method);
    configs->withFileURL(std::move(fileURL));
    return configs;
}

std::shared_ptr<Upload> Upload::make(QString path, QXHTTP::Method method, QByteArray data) {
    auto configs = std::make_shared<Upload>(std::move(path), method);
    configs->withData(std::move(data));
    return configs;
}

std::shared_ptr<Upload> Upload::make(QString path, QXHTTP::Method method, MultipartFormFiller form) {
    auto configs = std::make_shared<Upload>(std::move(path), method);
    configs->withMultipartFormData(std::move(form));
    return configs;
}

Upload &Upload::withData(QByteArray v) {
    data = std::move(v);
    return *this;
}

Upload &Upload::withFileURL(QUrl v) {
    fileURL = std::move(v);
    return *this;
}

Upload &Upload::withMultipartFormData(MultipartFormFiller v) {
    multipartFormData = std::move(v);
    return *this;
}

} // namespace QXHTTPConfigs

std::optional<QXHTTPError::Code> QXHTTPError::codeFromRawValue(const QString &raw) {
    if (raw == QLatin1String("invalidParams")) return Code::invalidParams;
    return std::nullopt;
}

QString QXHTTPError::codeRawValue(Code code) {
    Q_UNUSED(code);
    return QStringLiteral("invalidParams");
}

QString QXHTTPError::codeText(Code code) {
    Q_UNUSED(code);
    return QStringLiteral("请求参数非法，请检查参数的有效性");
}

QString QXHTTPError::description() const {
    return codeText(code) + QStringLiteral(": ") + message;
}

qx::Error QXHTTPError::toError() const {
    return qx::Error{QStringLiteral("QXHTTPError"), 0, description(), {}};
}
