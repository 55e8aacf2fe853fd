#include "net/http/QXTransport.h"

qx::Error QXURLError(qint64 code, const QString &message, const QUrl &failingURL, const QXURLResponsePtr &response) {
    qx::ValueMap info;
    info.insert(QXURLErrorKey::failingURL, failingURL.toString(QUrl::FullyEncoded));
    if (response) info.insert(QXURLErrorKey::response, QVariant::fromValue(response));
    return qx::Error{QXURLErrorDomain, code, message, info};
}
