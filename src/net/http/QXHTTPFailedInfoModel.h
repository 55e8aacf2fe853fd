// The failure record of a request, and the helpers that attach it to an error.
//
// Every request error a caller receives is a qx::Error. Errors made from a failure record
// have the domain QXHTTPErrorDomain and code -1; the record travels in the error's
// information map and is read back with QXErrorConstructor::HTTPFailedMessage().
#pragma once

#include "net/http/QXURLResponse.h"
#include "platform/error.h"
#include "platform/value.h"

#include <QMetaType>
#include <QString>

#include <optional>

inline const QString QXHTTPErrorDomain = QStringLiteral("com.iquarn.HTTPErrorDomain");
inline const QString QXCustomErrorDomain = QStringLiteral("com.iquarn.customErrorDomain");
inline const QString QXCustomErrorUserInfoErrorKey = QStringLiteral("com.iquarn.customErrorUserInfoErrorKey");

class QXHTTPFailedInfoModel {
public:
    QXHTTPFailedInfoModel() = default;

    static QXHTTPFailedInfoModel httpFailedInfoModelWithCode(qint64 code, qint64 customCode, const QString &error,
                                                             const QString &description, const QString &message);
    // Fields by name from a key-value map ("error_code", "error", "error_description",
    // "error_message", "customErrorCode", "extra"); unknown keys are ignored, values of
    // another kind leave the field empty. Nothing when the value is no map.
    static std::optional<QXHTTPFailedInfoModel> fromKeyValues(const qx::Value &keyValues);
    qx::ValueMap keyValues() const;

    qint64 error_code() const { return m_errorCode; }
    void setError_code(qint64 code) { m_errorCode = code; }
    QString error() const { return m_error; }
    void setError(const QString &error) { m_error = error; }
    // The description, else the message, else the error text.
    QString error_description() const;
    void setError_description(const QString &description) { m_errorDescription = description; }
    // The message, else the description, else the error text.
    QString error_message() const;
    void setError_message(const QString &message) { m_errorMessage = message; }
    qint64 customErrorCode() const { return m_customErrorCode; }
    void setCustomErrorCode(qint64 code) { m_customErrorCode = code; }
    qx::Value extra() const { return m_extra; }
    void setExtra(const qx::Value &extra) { m_extra = extra; }

    // Shows the message in a modal alert with one confirm button, 200 points wide (on main).
    void modalError() const;

    friend bool operator==(const QXHTTPFailedInfoModel &a, const QXHTTPFailedInfoModel &b) {
        return a.m_errorCode == b.m_errorCode && a.m_error == b.m_error &&
               a.m_errorDescription == b.m_errorDescription && a.m_errorMessage == b.m_errorMessage &&
               a.m_customErrorCode == b.m_customErrorCode && a.m_extra == b.m_extra;
    }

private:
    qint64 m_errorCode = 0;
    QString m_error;
    QString m_errorDescription;
    QString m_errorMessage;
    qint64 m_customErrorCode = 0;
    qx::Value m_extra;
};

Q_DECLARE_METATYPE(QXHTTPFailedInfoModel)

// Making request errors and reading what they carry. The information map of an error
// (qx::Error::info) holds the user information under "userInfo", the failure record under
// "HTTPFailedMessage", the raw answer under "originalMessage", and for transport errors the
// failed URL and the HTTP answer (QXURLErrorKey).
class QXErrorConstructor {
public:
    static qx::Error errorWithDomain(const QString &domain, qint64 code, const QString &description);
    // Stores such an error into the slot when one is given; always false.
    static bool fillError(std::optional<qx::Error> *slot, const QString &domain, qint64 code,
                          const QString &description);
    // Clears the slot when one is given; always false.
    static bool clearError(std::optional<qx::Error> *slot);

    // Domain QXHTTPErrorDomain, code -1, the record attached and the information as both
    // the user information and the original message. A missing record attaches none.
    static qx::Error errorWithFailedMessage(const std::optional<QXHTTPFailedInfoModel> &record,
                                            const qx::Value &originalErrorInfo = {});
    // Domain QXCustomErrorDomain, code -1, the information under QXCustomErrorUserInfoErrorKey.
    static qx::Error errorWithFailedInfo(const qx::Value &info);
    static qx::Value customizedErrorInfo(const qx::Error &error);

    static qx::Value userInfo(const qx::Error &error);
    static std::optional<QXHTTPFailedInfoModel> HTTPFailedMessage(const qx::Error &error);
    static void setHTTPFailedMessage(qx::Error &error, const std::optional<QXHTTPFailedInfoModel> &record);
    static qx::Value originalMessage(const qx::Error &error);
    static void setOriginalMessage(qx::Error &error, const qx::Value &message);
    // The attached record; attaches an empty one first when none is.
    static QXHTTPFailedInfoModel positiveHTTPFailedMessage(qx::Error &error);

    // The HTTP answer a failed transfer came with, or null.
    static QXURLResponsePtr originResponse(const qx::Error &error);
    // The back-end's own redirect status 361 (not 301 or 302).
    static bool isRedirect(const qx::Error &error);
    static std::optional<int> statusCodeNum(const qx::Error &error);
    // The failed URL of a transport error, or a null text.
    static QString failingURLString(const qx::Error &error);

    // {"code", "message"} for the web bridge: from the record when one is attached, else
    // from the error's own code and description.
    static qx::ValueMap messageForBridge(const qx::Error &error);
};
