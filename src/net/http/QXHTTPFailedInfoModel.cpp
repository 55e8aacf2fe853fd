#include "net/http/QXHTTPFailedInfoModel.h"

#include "core/utilities/QXLanguageUtil.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXHTTPValueReads.h"
#include "platform/dispatch.h"

#include "net/http/QXTransport.h"

namespace qx_http_failure {

const QString kUserInfo = QStringLiteral("userInfo");
const QString kFailedMessage = QStringLiteral("HTTPFailedMessage");
const QString kOriginalMessage = QStringLiteral("originalMessage");

qx::ValueMap infoMap(const qx::Error &error) {
    return error.info.toMap();
}

QString textOf(const qx::Value &value) {
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace qx_http_failure

QXHTTPFailedInfoModel QXHTTPFailedInfoModel::httpFailedInfoModelWithCode(qint64 code, qint64 customCode,
                                                                         const QString &error,
                                                                         const QString &description,
                                                                         const QString &message) {
    QXHTTPFailedInfoModel record;
    record.m_errorCode = code;
    record.m_customErrorCode = customCode;
    record.m_error = error;
    record.m_errorDescription = description;
    record.m_errorMessage = message;
    return record;
}

std::optional<QXHTTPFailedInfoModel> QXHTTPFailedInfoModel::fromKeyValues(const qx::Value &keyValues) {
    if (keyValues.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const qx::ValueMap map = keyValues.toMap();
    QXHTTPFailedInfoModel record;
    record.m_errorCode = qx_http_values::integerValue(map.value(QStringLiteral("error_code")),
                                                      qx_http_values::IntegerTexts::accepted)
                             .value_or(0);
    record.m_customErrorCode = qx_http_values::integerValue(map.value(QStringLiteral("customErrorCode")),
                                                            qx_http_values::IntegerTexts::accepted)
                                   .value_or(0);
    record.m_error = qx_http_failure::textOf(map.value(QStringLiteral("error")));
    record.m_errorDescription = qx_http_failure::textOf(map.value(QStringLiteral("error_description")));
    record.m_errorMessage = qx_http_failure::textOf(map.value(QStringLiteral("error_message")));
    if (map.contains(QStringLiteral("extra"))) record.m_extra = map.value(QStringLiteral("extra"));
    return record;
}

qx::ValueMap QXHTTPFailedInfoModel::keyValues() const {
    qx::ValueMap map;
    map.insert(QStringLiteral("error_code"), m_errorCode);
    map.insert(QStringLiteral("customErrorCode"), m_customErrorCode);
    if (!m_error.isNull()) map.insert(QStringLiteral("error"), m_error);
    if (!m_errorDescription.isNull()) map.insert(QStringLiteral("error_description"), m_errorDescription);
    if (!m_errorMessage.isNull()) map.insert(QStringLiteral("error_message"), m_errorMessage);
    if (!qx::isNullValue(m_extra)) map.insert(QStringLiteral("extra"), m_extra);
    return map;
}

QString QXHTTPFailedInfoModel::error_description() const {
    if (!m_errorDescription.isEmpty()) return m_errorDescription;
    if (!m_errorMessage.isEmpty()) return m_errorMessage;
    return m_error;
}

QString QXHTTPFailedInfoModel::error_message() const {
    if (!m_errorMessage.isEmpty()) return m_errorMessage;
    if (!m_errorDescription.isEmpty()) return m_errorDescription;
    return m_error;
}

// ---- errors ----------------------------------------------------------------------------

qx::Error QXErrorConstructor::errorWithDomain(const QString &domain, qint64 code, const QString &description) {
    return qx::Error{domain, code, description, qx::ValueMap{}};
}

bool QXErrorConstructor::fillError(std::optional<qx::Error> *slot, const QString &domain, qint64 code,
                                   const QString &description) {
    if (slot) *slot = errorWithDomain(domain, code, description);
    return false;
}

bool QXErrorConstructor::clearError(std::optional<qx::Error> *slot) {
    if (slot) slot->reset();
    return false;
}

qx::Error QXErrorConstructor::errorWithFailedMessage(const std::optional<QXHTTPFailedInfoModel> &record,
                                                     const qx::Value &originalErrorInfo) {
    qx::ValueMap info;
    if (!qx::isNullValue(originalErrorInfo)) {
        info.insert(qx_http_failure::kUserInfo, originalErrorInfo);
        info.insert(qx_http_failure::kOriginalMessage, originalErrorInfo);
    }
    if (record) info.insert(qx_http_failure::kFailedMessage, QVariant::fromValue(*record));
    // The record's message is the readable text; without one, the platform's generic wording.
    QString message = record ? record->error_message() : QString();
    if (message.isEmpty())
        message = QStringLiteral("The operation couldn’t be completed. (%1 error -1.)").arg(QXHTTPErrorDomain);
    return qx::Error{QXHTTPErrorDomain, -1, message, info};
}

qx::Error QXErrorConstructor::errorWithFailedInfo(const qx::Value &info) {
    qx::ValueMap map;
    if (!qx::isNullValue(info)) map.insert(qx_http_failure::kUserInfo, qx::ValueMap{{QXCustomErrorUserInfoErrorKey, info}});
    return qx::Error{QXCustomErrorDomain, -1,
                     QStringLiteral("The operation couldn’t be completed. (%1 error -1.)").arg(QXCustomErrorDomain), map};
}

qx::Value QXErrorConstructor::customizedErrorInfo(const qx::Error &error) {
    return userInfo(error).toMap().value(QXCustomErrorUserInfoErrorKey);
}

qx::Value QXErrorConstructor::userInfo(const qx::Error &error) {
    return qx_http_failure::infoMap(error).value(qx_http_failure::kUserInfo);
}

std::optional<QXHTTPFailedInfoModel> QXErrorConstructor::HTTPFailedMessage(const qx::Error &error) {
    const qx::Value value = qx_http_failure::infoMap(error).value(qx_http_failure::kFailedMessage);
    if (!value.canConvert<QXHTTPFailedInfoModel>() || value.metaType() != QMetaType::fromType<QXHTTPFailedInfoModel>())
        return std::nullopt;
    return value.value<QXHTTPFailedInfoModel>();
}

void QXErrorConstructor::setHTTPFailedMessage(qx::Error &error, const std::optional<QXHTTPFailedInfoModel> &record) {
    qx::ValueMap info = qx_http_failure::infoMap(error);
    if (record)
        info.insert(qx_http_failure::kFailedMessage, QVariant::fromValue(*record));
    else
        info.remove(qx_http_failure::kFailedMessage);
    error.info = info;
}

qx::Value QXErrorConstructor::originalMessage(const qx::Error &error) {
    return qx_http_failure::infoMap(error).value(qx_http_failure::kOriginalMessage);
}

void QXErrorConstructor::setOriginalMessage(qx::Error &error, const qx::Value &message) {
    qx::ValueMap info = qx_http_failure::infoMap(error);
    if (qx::isNullValue(message))
        info.remove(qx_http_failure::kOriginalMessage);
    else
        info.insert(qx_http_failure::kOriginalMessage, message);
    error.info = info;
}

QXHTTPFailedInfoModel QXErrorConstructor::positiveHTTPFailedMessage(qx::Error &error) {
    if (auto record = HTTPFailedMessage(error)) return *record;
    QXHTTPFailedInfoModel record;
    setHTTPFailedMessage(error, record);
    return record;
}

QXURLResponsePtr QXErrorConstructor::originResponse(const qx::Error &error) {
    const qx::Value value = qx_http_failure::infoMap(error).value(QXURLErrorKey::response);
    if (value.metaType() != QMetaType::fromType<QXURLResponsePtr>()) return nullptr;
    return value.value<QXURLResponsePtr>();
}

bool QXErrorConstructor::isRedirect(const qx::Error &error) {
    const QXURLResponsePtr response = originResponse(error);
    return response && response->statusCode() == 361;
}

std::optional<int> QXErrorConstructor::statusCodeNum(const qx::Error &error) {
    const QXURLResponsePtr response = originResponse(error);
    if (!response) return std::nullopt;
    return response->statusCode();
}

QString QXErrorConstructor::failingURLString(const qx::Error &error) {
    return qx_http_failure::infoMap(error).value(QXURLErrorKey::failingURL).toString();
}

qx::ValueMap QXErrorConstructor::messageForBridge(const qx::Error &error) {
    if (auto record = HTTPFailedMessage(error))
        return {{QStringLiteral("code"), record->error_code()}, {QStringLiteral("message"), record->error_message()}};
    return {{QStringLiteral("code"), error.code}, {QStringLiteral("message"), error.message}};
}

void QXHTTPFailedInfoModel::modalError() const {
    const QString message = error_message();
    qx::dispatch::runOnMain([message] {
        QXHTTPProviders::showModalAlert()(message,
                                          localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.sureNameKey"),
                                                          "确定"),
                                          200);
    });
}
