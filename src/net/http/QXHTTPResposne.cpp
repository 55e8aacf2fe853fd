#include "net/http/QXHTTPResposne.h"

#include "platform/json.h"

QXHTTPResposne QXHTTPResposne::gatewayData(QByteArray data, QXHTTP::RespType respType,
                                           QXHTTP::ResponseType responseType) {
    QXHTTPResposne r(QXHTTP::Result(std::move(respType)), DataType::mqtt, responseType);
    r.m_data = std::move(data);
    r.m_serializationDuration = -1.0;
    return r;
}

QXHTTPResposne QXHTTPResposne::dataResponse(const QXHTTPDataResponse &answer,
                                            QXHTTP::ResponseType responseType) {
    const auto convert = [&]() -> QXHTTP::Result {
        if (answer.error) return QXHTTP::ReqError::aferror(*answer.error);
        if (!answer.data) return QXHTTP::ReqError::emptyData();
        if (responseType != QXHTTP::ResponseType::json) return QXHTTP::RespType::data(*answer.data);
        qx::JsonError jsonError;
        const std::optional<qx::Value> object = qx::parseJson(*answer.data, &jsonError);
        if (!object)
            return QXHTTP::ReqError::serialization(
                qx::Error{QStringLiteral("qx.json"), jsonError.offset, jsonError.message, {}});
        // Only a map or a list may stand at the top.
        const int type = object->metaType().id();
        if (type != QMetaType::QVariantMap && type != QMetaType::QVariantList)
            return QXHTTP::ReqError::serialization(
                qx::Error{QStringLiteral("qx.json"),
                          0,
                          QStringLiteral("the top level is neither a map nor a list"),
                          {}});
        return QXHTTP::RespType::json(*object);
    };
    QXHTTPResposne r(convert(), DataType::dataRequest, responseType);
    r.m_request = answer.request;
    r.m_response = answer.response;
    r.m_data = answer.data;
    r.m_serializationDuration = answer.serializationDuration;
    return r;
}

QXHTTPResposne QXHTTPResposne::downloadResponse(const QXHTTPDownloadResponse &answer) {
    const auto convert = [&]() -> QXHTTP::Result {
        if (answer.error) return QXHTTP::ReqError::aferror(*answer.error);
        if (!answer.fileURL) return QXHTTP::ReqError::emptyData();
        return QXHTTP::RespType::url(*answer.fileURL);
    };
    QXHTTPResposne r(convert(), DataType::downloadRequest, QXHTTP::ResponseType::data);
    r.m_request = answer.request;
    r.m_response = answer.response;
    r.m_fileURL = answer.fileURL;
    r.m_resumeData = answer.resumeData;
    r.m_serializationDuration = answer.serializationDuration;
    return r;
}

QXHTTPResposne QXHTTPResposne::replacing(QXHTTP::Result result) const {
    QXHTTPResposne copy = *this;
    copy.m_result = std::move(result);
    return copy;
}
