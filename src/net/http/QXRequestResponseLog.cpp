#include "net/http/QXRequestResponseLog.h"

#include "net/http/QXBaseRequestEngine.h"
#include "platform/json.h"
#include "platform/log.h"

namespace qx_http_log {

QString opening() {
    return QStringLiteral("\n") + QString(67, QLatin1Char('*')) + QStringLiteral("\n") + QStringLiteral("╭") +
           QString(68, QChar(0x2508)) + QStringLiteral("\n\n");
}

QString closing() {
    return QStringLiteral("╰") + QString(66, QChar(0x2508)) + QStringLiteral("\n") + QString(67, QLatin1Char('*')) +
           QStringLiteral("\n");
}

QString engineText(const QXBaseRequestEngine *engine) {
    if (!engine) return {};
    return QStringLiteral("Request Config :\n") + engine->description() + QStringLiteral("\n");
}

QString valueText(const qx::Value &value) {
    if (value.typeId() == QMetaType::QByteArray) return QString::fromUtf8(value.toByteArray());
    if (value.typeId() == QMetaType::QString) return value.toString();
    return QString::fromUtf8(qx::toJson(value));
}

} // namespace qx_http_log

QString QXRequestResponseLog::debugLogForURLResponse(const QXURLResponsePtr &response,
                                                     const QXBaseRequestEngine *engine,
                                                     const qx::Value &responseObject,
                                                     const std::optional<qx::Error> &error, double duration) {
    if (engine && !engine->debugLogDescriptionEnable()) return {};
    QString text = qx_http_log::opening() + qx_http_log::engineText(engine);
    if (duration != 0) text += QStringLiteral("Duration : %1ms\n").arg(duration, 0, 'f', 6);
    text += QString(54, QLatin1Char('-')) + QStringLiteral("\n\n");
    if (response) {
        text += QStringLiteral("Request URL :\n") + response->URL().toString(QUrl::FullyEncoded) +
                QStringLiteral("\n\n");
        if (response->statusCode() != 0) {
            qx::ValueMap fields = response->allHeaderFields();
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                if (it.key().compare(QLatin1String("Authorization"), Qt::CaseInsensitive) == 0 ||
                    it.key().compare(QLatin1String("TradeToken"), Qt::CaseInsensitive) == 0 ||
                    it.key().compare(QLatin1String("x-ca-signature"), Qt::CaseInsensitive) == 0)
                    *it = QStringLiteral("<redacted>");
            }
            text += QStringLiteral("Header :\n") + QString::fromUtf8(qx::toJson(fields)) + QStringLiteral("\n\n");
        }
    }
    if (error) {
        text += QStringLiteral("Error :\n") +
                QStringLiteral("%1 (%2 %3)").arg(error->message, error->domain).arg(error->code) +
                QStringLiteral("\n\n");
    }
    if (!qx::isNullValue(responseObject))
        text += QStringLiteral("Response Object :\n") + qx_http_log::valueText(responseObject) + QStringLiteral("\n\n");
    text += qx_http_log::closing();
    if (error) qx::log::error(text);
    return text;
}

QString QXRequestResponseLog::debugLogForEngine(const QXBaseRequestEngine *engine) {
    if (!engine || !engine->debugLogDescriptionEnable()) return {};
    return qx_http_log::opening() + qx_http_log::engineText(engine) + qx_http_log::closing();
}
