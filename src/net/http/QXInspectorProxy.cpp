#include "net/http/QXInspectorProxy.h"

#include "core/utilities/QXLanguageUtil.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXHTTPValueReads.h"
#include "platform/dispatch.h"

namespace qx_http_inspect {

int statusOf(const QXURLResponsePtr &response) {
    return response ? response->statusCode() : 0;
}

bool is2xx(int status) {
    return status >= 200 && status <= 299;
}

bool isMap(const qx::Value &value) {
    return value.typeId() == QMetaType::QVariantMap;
}

qx::Value valueOf(const qx::Value &answer, const QString &key) {
    return isMap(answer) ? answer.toMap().value(key) : qx::Value();
}

bool hasKey(const qx::Value &answer, const QString &key) {
    return isMap(answer) && answer.toMap().contains(key);
}

// A number read takes numbers only: a "ret" sent as the text "0" is not a success.
std::optional<qint64> numberOf(const qx::Value &value) {
    return qx_http_values::integerValue(value, qx_http_values::IntegerTexts::refused);
}

// A number read: the integer of a stored number, else the default.
qint64 integerRead(const qx::Value &answer, const QString &key, qint64 fallback) {
    return numberOf(valueOf(answer, key)).value_or(fallback);
}

// A text read: the value when it is a text, else a null text.
QString textRead(const qx::Value &answer, const QString &key) {
    const qx::Value value = valueOf(answer, key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// A flag read: the truth of a stored number, else false.
bool flagRead(const qx::Value &answer, const QString &key) {
    return numberOf(valueOf(answer, key)).value_or(0) != 0;
}

QXHTTPFailedInfoModel record(qint64 code, const QString &error, const QString &description, const QString &message) {
    return QXHTTPFailedInfoModel::httpFailedInfoModelWithCode(code, 0, error, description, message);
}

qx::Error failure(const std::optional<QXHTTPFailedInfoModel> &record, const qx::Value &info) {
    return QXErrorConstructor::errorWithFailedMessage(record, info);
}

// The token work's unauthorised handling, always on the main thread.
void postUnauthorized() {
    qx::dispatch::postToMain([] {
        if (const auto info = QXHTTPProviders::userInfo()) info->handleUnauthorized();
    });
}

bool isChinese() {
    const QXLanguageType type = QXLanguageUtil::currentAPPLanguageType();
    return type == QXLanguageTypeSimplifiedChinese || type == QXLanguageTypeTraditionalChinese;
}

// The default and theme inspectors' first two steps; true when they answered.
bool transportOrEmpty(const qx::Value &answer, const std::optional<qx::Error> &error,
                      const QXInspectorResult &callback) {
    if (error) {
        callback(answer, error);
        return true;
    }
    if (qx::isNullValue(answer)) {
        callback(qx::Value(), std::nullopt);
        return true;
    }
    return false;
}

// Theme and web inspectors.
void inspectTheme(const qx::Value &answer, const std::optional<qx::Error> &error, const QXInspectorResult &callback,
                  bool okStatusCounts) {
    if (transportOrEmpty(answer, error, callback)) return;
    const qx::Value data = valueOf(answer, QStringLiteral("data"));
    const bool succeeded = flagRead(answer, QStringLiteral("is_succ")) ||
                           (okStatusCounts && textRead(answer, QStringLiteral("status")) == QStringLiteral("ok"));
    if (succeeded) {
        callback(data, std::nullopt);
    } else if (!qx::isNullValue(data)) {
        callback(data, failure(QXHTTPFailedInfoModel::fromKeyValues(data), data));
    } else {
        QXHTTPFailedInfoModel empty;
        const QString message = textRead(answer, QStringLiteral("error_msg"));
        empty.setError_message(message.isNull() ? QString(QLatin1String("")) : message);
        callback(qx::Value(), failure(empty, answer));
    }
}

enum class RetTexts { errorDescription, watchlist };

// Crypto, quote and watchlist inspectors; returns the record of a failure.
std::optional<QXHTTPFailedInfoModel> inspectRet(const QXURLResponsePtr &response, const qx::Value &answer,
                                                const std::optional<qx::Error> &error,
                                                const QXInspectorResult &callback, RetTexts texts) {
    const qint64 ret = integerRead(answer, QStringLiteral("ret"), -1);
    if (!qx::isNullValue(answer) && ret == 0 && is2xx(statusOf(response))) {
        callback(answer, error);
        return std::nullopt;
    }
    QXHTTPFailedInfoModel failed;
    if (texts == RetTexts::watchlist) {
        const QString text = textRead(answer, QLatin1String(QXLanguageUtil::currentAPPLanguageType() ==
                                                                    QXLanguageTypeEnglish
                                                                ? "msg"
                                                                : "msgCn"));
        failed = record(ret, text, text, text);
    } else {
        const QString description = textRead(answer, QStringLiteral("error_description"));
        failed = record(ret, textRead(answer, QStringLiteral("error")), description, description);
    }
    callback(answer, failure(failed, answer));
    return failed;
}

// Community inspectors.
void inspectCommunity(const QXURLResponsePtr &response, const qx::Value &answer,
                      const std::optional<qx::Error> &error, const QXInspectorResult &callback, bool dataOnSuccess) {
    if (is2xx(statusOf(response))) {
        callback(dataOnSuccess ? valueOf(answer, QStringLiteral("data")) : answer, error);
        return;
    }
    QXHTTPFailedInfoModel failed;
    failed.setError_description(textRead(answer, QStringLiteral("status")));
    failed.setError_message(textRead(answer, QStringLiteral("message")));
    failed.setError_code(integerRead(answer, QStringLiteral("code"), -1));
    callback(answer, failure(failed, answer));
}

void inspectEPS(const qx::Value &answer, const std::optional<qx::Error> &error, const QXInspectorResult &callback) {
    const qint64 ret = integerRead(answer, QStringLiteral("ret"), -1);
    if (ret == 0) {
        callback(valueOf(answer, QStringLiteral("data")), std::nullopt);
        return;
    }
    if (error && ret != 403 && ret != 405) {
        callback(answer, error);
        return;
    }
    // 403, 405 and every other "ret" without a transport error are failures of the service.
    const QString message = textRead(answer, QStringLiteral("msg"));
    callback(answer, failure(record(ret, textRead(answer, QStringLiteral("error")), message, message), answer));
}

} // namespace qx_http_inspect

#define QX_DEFINE_INSPECTOR_SHARED(Name)                                                                           \
    const Name &Name::shared() {                                                                                   \
        static const Name instance;                                                                                \
        return instance;                                                                                           \
    }

#define QX_DEFINE_INSPECTOR_AS(Name, Base)                                                                         \
    QX_DEFINE_INSPECTOR_SHARED(Name)                                                                               \
    void Name::inspectorForURLResponse(const QXURLResponsePtr &response, const qx::Value &responseObject,          \
                                       const std::optional<qx::Error> &error,                                      \
                                       const QXInspectorResult &callback) const {                                  \
        Base::inspectorForURLResponse(response, responseObject, error, callback);                                  \
    }

// ---- pass-through ---------------------------------------------------------------------

QX_DEFINE_INSPECTOR_SHARED(QXRawInspectorProxy)

void QXRawInspectorProxy::inspectorForURLResponse(const QXURLResponsePtr &, const qx::Value &responseObject,
                                                  const std::optional<qx::Error> &error,
                                                  const QXInspectorResult &callback) const {
    callback(responseObject, error);
}

QX_DEFINE_INSPECTOR_AS(QXExceptionLogEngineInspectorProxy, QXRawInspectorProxy)
QX_DEFINE_INSPECTOR_AS(QXMntReportInspectorProxy, QXRawInspectorProxy)
QX_DEFINE_INSPECTOR_AS(QXStockNewsInspectorProxy, QXRawInspectorProxy)
QX_DEFINE_INSPECTOR_AS(QXConfigureServiceInspectorProxy, QXRawInspectorProxy)
QX_DEFINE_INSPECTOR_AS(QXLoganServiceInspectorProxy, QXRawInspectorProxy)
QX_DEFINE_INSPECTOR_AS(QXBffMobileInspectorProxy, QXRawInspectorProxy)

// ---- default, theme, web --------------------------------------------------------------

QX_DEFINE_INSPECTOR_SHARED(QXDefaultInspectorProxy)

void QXDefaultInspectorProxy::inspectorForURLResponse(const QXURLResponsePtr &, const qx::Value &responseObject,
                                                      const std::optional<qx::Error> &error,
                                                      const QXInspectorResult &callback) const {
    if (qx_http_inspect::transportOrEmpty(responseObject, error, callback)) return;
    if (!qx_http_inspect::isMap(responseObject)) {
        callback(responseObject, std::nullopt);
        return;
    }
    const qx::Value data = qx_http_inspect::valueOf(responseObject, QStringLiteral("data"));
    if (qx_http_inspect::flagRead(responseObject, QStringLiteral("is_succ"))) {
        callback(data, std::nullopt);
        return;
    }
    callback(data, qx_http_inspect::failure(QXHTTPFailedInfoModel::fromKeyValues(data), data));
}

QX_DEFINE_INSPECTOR_SHARED(QXStockThemeEngineInspectorProxy)

void QXStockThemeEngineInspectorProxy::inspectorForURLResponse(const QXURLResponsePtr &,
                                                               const qx::Value &responseObject,
                                                               const std::optional<qx::Error> &error,
                                                               const QXInspectorResult &callback) const {
    qx_http_inspect::inspectTheme(responseObject, error, callback, false);
}

QX_DEFINE_INSPECTOR_SHARED(QXStockWebEngineInspectorProxy)

void QXStockWebEngineInspectorProxy::inspectorForURLResponse(const QXURLResponsePtr &,
                                                             const qx::Value &responseObject,
                                                             const std::optional<qx::Error> &error,
                                                             const QXInspectorResult &callback) const {
    qx_http_inspect::inspectTheme(responseObject, error, callback, true);
}

// ---- "ret" with status ----------------------------------------------------------------

QX_DEFINE_INSPECTOR_SHARED(QXCryptoInspectorProxy)

void QXCryptoInspectorProxy::inspectorForURLResponse(const QXURLResponsePtr &response,
                                                     const qx::Value &responseObject,
                                                     const std::optional<qx::Error> &error,
                                                     const QXInspectorResult &callback) const {
    qx_http_inspect::inspectRet(response, responseObject, error, callback, qx_http_inspect::RetTexts::errorDescription);
}

QX_DEFINE_INSPECTOR_SHARED(QXStockEngineInspectorProxy)

void QXStockEngineInspectorProxy::inspectorForURLResponse(const QXURLResponsePtr &response,
                                                          const qx::Value &responseObject,
                                                          const std::optional<qx::Error> &error,
                                                          const QXInspectorResult &callback) const {
    const auto failed = qx_http_inspect::inspectRet(response, responseObject, error, callback, qx_http_inspect::RetTexts::errorDescription);
    if (failed && failed->error() == QStringLiteral("invalid_token")) qx_http_inspect::postUnauthorized();
}

QX_DEFINE_INSPECTOR_SHARED(QXWatchlistInspectorProxy)

void QXWatchlistInspectorProxy::inspectorForURLResponse(const QXURLResponsePtr &response,
                                                        const qx::Value &responseObject,
                                                        const std::optional<qx::Error> &error,
                                                        const QXInspectorResult &callback) const {
    qx_http_inspect::inspectRet(response, responseObject, error, callback, qx_http_inspect::RetTexts::watchlist);
}

QX_DEFINE_INSPECTOR_SHARED(QXStockDiscoveryInspectorProxy)

void QXStockDiscoveryInspectorProxy::inspectorForURLResponse(const QXURLResponsePtr &response,
                                                             const qx::Value &responseObject,
                                                             const std::optional<qx::Error> &error,
                                                             const QXInspectorResult &callback) const {
    const qint64 code = qx_http_inspect::integerRead(responseObject, QStringLiteral("code"), -1);
    if (!qx::isNullValue(responseObject) && code == 200 && qx_http_inspect::is2xx(qx_http_inspect::statusOf(response))) {
        callback(responseObject, error);
        return;
    }
    const QString message = qx_http_inspect::textRead(responseObject, QStringLiteral("message"));
    const QXHTTPFailedInfoModel failed = qx_http_inspect::record(code, message, message, message);
    callback(responseObject, qx_http_inspect::failure(failed, responseObject));
    if (failed.error() == QStringLiteral("invalid_token")) qx_http_inspect::postUnauthorized();
}

// ---- futures --------------------------------------------------------------------------

QX_DEFINE_INSPECTOR_SHARED(QXFuturesEngineInspectorProxy)

void QXFuturesEngineInspectorProxy::inspectorForURLResponse(const QXURLResponsePtr &,
                                                            const qx::Value &responseObject,
                                                            const std::optional<qx::Error> &error,
                                                            const QXInspectorResult &callback) const {
    auto futuresRecord = [&responseObject] {
        const QString description = qx_http_inspect::textRead(responseObject, QStringLiteral("description"));
        return qx_http_inspect::record(qx_http_inspect::integerRead(responseObject, QStringLiteral("code"), -1),
                         qx_http_inspect::textRead(responseObject, QStringLiteral("message")), description, description);
    };
    if (error) {
        if (qx::isNullValue(responseObject)) {
            callback(qx::Value(), error);
            return;
        }
        qx::Error withRecord = *error;
        QXErrorConstructor::setHTTPFailedMessage(withRecord, futuresRecord());
        callback(responseObject, withRecord);
        return;
    }
    if (!qx_http_inspect::isMap(responseObject)) {
        callback(responseObject, std::nullopt);
        return;
    }
    // A 2xx answer that carries no "data" but a failure code is a failure too.
    const std::optional<qint64> code = qx_http_inspect::numberOf(qx_http_inspect::valueOf(responseObject, QStringLiteral("code")));
    if (!qx_http_inspect::hasKey(responseObject, QStringLiteral("data")) && code && *code != 0 && *code != 200) {
        callback(responseObject, qx_http_inspect::failure(futuresRecord(), responseObject));
        return;
    }
    callback(qx_http_inspect::valueOf(responseObject, QStringLiteral("data")), std::nullopt);
}

// ---- eps and push ---------------------------------------------------------------------

QX_DEFINE_INSPECTOR_SHARED(QXEPSInspectorProxy)

void QXEPSInspectorProxy::inspectorForURLResponse(const QXURLResponsePtr &, const qx::Value &responseObject,
                                                  const std::optional<qx::Error> &error,
                                                  const QXInspectorResult &callback) const {
    qx_http_inspect::inspectEPS(responseObject, error, callback);
}

QX_DEFINE_INSPECTOR_AS(QXPushEngineInspectorProxy, QXEPSInspectorProxy)

// ---- message service ------------------------------------------------------------------

QX_DEFINE_INSPECTOR_SHARED(QXMessageServiceProxy)

void QXMessageServiceProxy::inspectorForURLResponse(const QXURLResponsePtr &response,
                                                    const qx::Value &responseObject,
                                                    const std::optional<qx::Error> &error,
                                                    const QXInspectorResult &callback) const {
    if (error) {
        callback(qx::Value(), error);
        return;
    }
    if (qx::isNullValue(responseObject)) {
        callback(qx::Value(), std::nullopt);
        return;
    }
    if (!qx_http_inspect::isMap(responseObject)) {
        callback(responseObject, std::nullopt);
        return;
    }
    const int status = qx_http_inspect::statusOf(response);
    if (qx_http_inspect::is2xx(status)) {
        callback(qx_http_inspect::valueOf(responseObject, QStringLiteral("data")), std::nullopt);
        return;
    }
    const QString description = qx_http_inspect::textRead(responseObject, QStringLiteral("error_description"));
    callback(responseObject,
             qx_http_inspect::failure(qx_http_inspect::record(status, qx_http_inspect::textRead(responseObject, QStringLiteral("error")), description,
                                  description),
                        responseObject));
}

// ---- community ------------------------------------------------------------------------

QX_DEFINE_INSPECTOR_SHARED(QXCommunityServiceEngineInspectorProxy)

void QXCommunityServiceEngineInspectorProxy::inspectorForURLResponse(const QXURLResponsePtr &response,
                                                                     const qx::Value &responseObject,
                                                                     const std::optional<qx::Error> &error,
                                                                     const QXInspectorResult &callback) const {
    qx_http_inspect::inspectCommunity(response, responseObject, error, callback, true);
}

QX_DEFINE_INSPECTOR_SHARED(QXCommunityEngineInspectorProxy)

void QXCommunityEngineInspectorProxy::inspectorForURLResponse(const QXURLResponsePtr &response,
                                                              const qx::Value &responseObject,
                                                              const std::optional<qx::Error> &error,
                                                              const QXInspectorResult &callback) const {
    qx_http_inspect::inspectCommunity(response, responseObject, error, callback, false);
}

QX_DEFINE_INSPECTOR_AS(QXPlayAnalyticsEngineInspectorProxy, QXCommunityEngineInspectorProxy)

// ---- payment --------------------------------------------------------------------------

QX_DEFINE_INSPECTOR_SHARED(QXPaymentInspectorProxy)

QXHTTPFailedInfoModel QXPaymentInspectorProxy::failedModelOfResponseObject(const qx::Value &responseObject) {
    const qx::Value code = qx_http_inspect::valueOf(responseObject, QStringLiteral("code"));
    const qint64 number =
        qx_http_values::integerValue(code, qx_http_values::IntegerTexts::accepted).value_or(0);
    const QString message = qx_http_inspect::textRead(responseObject, QStringLiteral("message"));
    return qx_http_inspect::record(number, QString(), message, message);
}

void QXPaymentInspectorProxy::inspectorForURLResponse(const QXURLResponsePtr &, const qx::Value &responseObject,
                                                      const std::optional<qx::Error> &error,
                                                      const QXInspectorResult &callback) const {
    const bool hasAnswer = !qx::isNullValue(responseObject);
    if (!error && hasAnswer) {
        if (qx_http_inspect::integerRead(responseObject, QStringLiteral("code"), 0) == 200) {
            callback(qx_http_inspect::valueOf(responseObject, QStringLiteral("data")), std::nullopt);
        } else {
            callback(qx::Value(), qx_http_inspect::failure(failedModelOfResponseObject(responseObject), responseObject));
        }
        return;
    }
    if (error && hasAnswer) {
        qx::Error attached = *error;
        QXErrorConstructor::setHTTPFailedMessage(attached, failedModelOfResponseObject(responseObject));
        QXErrorConstructor::setOriginalMessage(attached, responseObject);
        callback(responseObject, attached);
        return;
    }
    callback(responseObject, error);
}

// ---- fa -------------------------------------------------------------------------------

QX_DEFINE_INSPECTOR_SHARED(QXFAEngineInspectorProxy)

qx::Error QXFAEngineInspectorProxy::compileResponseObject(const qx::Value &responseObject,
                                                          const std::optional<qx::Error> &error) {
    qx::Error compiled = error ? *error : QXErrorConstructor::errorWithDomain(QXHTTPErrorDomain, -1, QString());
    if (!qx::isNullValue(responseObject)) {
        QXErrorConstructor::setOriginalMessage(compiled, responseObject);
        const QString message = qx_http_inspect::textRead(responseObject, QStringLiteral("msg"));
        QXErrorConstructor::setHTTPFailedMessage(
            compiled, qx_http_inspect::record(error ? error->code : 0, qx_http_inspect::textRead(responseObject, QStringLiteral("status")),
                                message, message));
    }
    return compiled;
}

void QXFAEngineInspectorProxy::inspectorForURLResponse(const QXURLResponsePtr &, const qx::Value &responseObject,
                                                       const std::optional<qx::Error> &error,
                                                       const QXInspectorResult &callback) const {
    if (error) {
        callback(responseObject, compileResponseObject(responseObject, error));
        return;
    }
    if (qx_http_inspect::textRead(responseObject, QStringLiteral("status")) == QStringLiteral("ok")) {
        callback(responseObject, std::nullopt);
        return;
    }
    callback(responseObject, compileResponseObject(responseObject, std::nullopt));
}

// ---- trade ----------------------------------------------------------------------------

QX_DEFINE_INSPECTOR_SHARED(QXStockTradeEngineInspectorProxy)

void QXStockTradeEngineInspectorProxy::inspectorForURLResponse(const QXURLResponsePtr &response,
                                                               const qx::Value &responseObject,
                                                               const std::optional<qx::Error> &error,
                                                               const QXInspectorResult &callback) const {
    if (error) {
        callback(responseObject, error);
        if (qx_http_inspect::statusOf(response) == 401) qx_http_inspect::postUnauthorized();
        return;
    }
    if (!qx_http_inspect::isMap(responseObject)) {
        callback(responseObject, std::nullopt);
        return;
    }
    auto languageText = [&responseObject] {
        const QString message = qx_http_inspect::textRead(responseObject, QStringLiteral("msg"));
        if (!qx_http_inspect::isChinese()) return message;
        const QString chinese = qx_http_inspect::textRead(responseObject, QStringLiteral("msgCn"));
        return chinese.isEmpty() ? message : chinese;
    };
    if (qx_http_inspect::hasKey(responseObject, QStringLiteral("ret"))) {
        const qint64 ret = qx_http_inspect::integerRead(responseObject, QStringLiteral("ret"), -1);
        if (ret == 0) {
            callback(responseObject, std::nullopt);
            return;
        }
        const QString text = languageText();
        callback(responseObject, qx_http_inspect::failure(qx_http_inspect::record(ret, text, text, text), responseObject));
        return;
    }
    // Without "ret": an "error" text or a failure "code" is still a failure.
    const QString errorText = qx_http_inspect::textRead(responseObject, QStringLiteral("error"));
    const std::optional<qint64> code = qx_http_inspect::numberOf(qx_http_inspect::valueOf(responseObject, QStringLiteral("code")));
    if (!errorText.isEmpty() || (code && *code != 0 && *code != 200)) {
        QString text = languageText();
        if (text.isEmpty()) text = qx_http_inspect::textRead(responseObject, QStringLiteral("error_description"));
        if (text.isEmpty()) text = errorText;
        callback(responseObject, qx_http_inspect::failure(qx_http_inspect::record(code.value_or(-1), errorText.isEmpty() ? text : errorText,
                                                      text, text),
                                            responseObject));
        return;
    }
    callback(responseObject, std::nullopt);
}

// ---- omnibus --------------------------------------------------------------------------

QX_DEFINE_INSPECTOR_SHARED(QXOminibusTradeEngineInspectorProxy)

qx::Error QXOminibusTradeEngineInspectorProxy::_compilErrorResponse(const qx::Value &responseObject,
                                                                   const std::optional<qx::Error> &error) {
    qx::Error compiled = error ? *error : QXErrorConstructor::errorWithDomain(QXHTTPErrorDomain, -1, QString());
    if (!qx::isNullValue(responseObject)) {
        QXErrorConstructor::setOriginalMessage(compiled, responseObject);
        QXHTTPFailedInfoModel failed = QXErrorConstructor::positiveHTTPFailedMessage(compiled);
        const QString message = qx_http_inspect::textRead(responseObject, QStringLiteral("msg"));
        failed.setError_message(message);
        failed.setError_description(message);
        failed.setError(qx_http_inspect::textRead(responseObject, QStringLiteral("status")));
        // The service's own code, so callers can tell its failures apart.
        if (const auto code = qx_http_inspect::numberOf(qx_http_inspect::valueOf(responseObject, QStringLiteral("code"))))
            failed.setError_code(*code);
        QXErrorConstructor::setHTTPFailedMessage(compiled, failed);
    }
    return compiled;
}

void QXOminibusTradeEngineInspectorProxy::inspectorForURLResponse(const QXURLResponsePtr &response,
                                                                  const qx::Value &responseObject,
                                                                  const std::optional<qx::Error> &error,
                                                                  const QXInspectorResult &callback) const {
    if (error) {
        callback(responseObject, _compilErrorResponse(responseObject, error));
        if (qx_http_inspect::statusOf(response) == 401) qx_http_inspect::postUnauthorized();
        return;
    }
    if (qx_http_inspect::integerRead(responseObject, QStringLiteral("code"), 0) == 200) {
        callback(responseObject, std::nullopt);
        return;
    }
    if (qx_http_inspect::textRead(responseObject, QStringLiteral("status")) == QStringLiteral("ok")) {
        callback(qx_http_inspect::valueOf(responseObject, QStringLiteral("data")), std::nullopt);
        return;
    }
    callback(responseObject, _compilErrorResponse(responseObject, std::nullopt));
}

const QXBaasTradeInspenctProxy &QXBaasTradeInspenctProxy::shared() {
    static const QXBaasTradeInspenctProxy instance;
    return instance;
}
