#include "net/http/QXURLEncoding.h"

#include "core/utilities/QXURLHelper.h"

#include <QUrl>

namespace qx_http_encoding {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isPathCharacter(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
    case '-': case '.': case '_': case '~': case '!': case '$': case '&': case '\'': case '(':
    case ')': case '*': case '+': case ',': case ';': case '=': case ':': case '@': case '/':
        return true;
    default:
        return false;
    }
}

} // namespace qx_http_encoding

QString QXURLEncoding::parameterText(const qx::Value &value) {
    return QXURLHelper::parameterText(value);
}

QByteArray QXURLEncoding::encodeQueryComponent(const QString &text) {
    return QUrl::toPercentEncoding(text);
}

QByteArray QXURLEncoding::queryString(const qx::ValueMap &parameters) {
    QByteArray out;
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it) {
        if (!out.isEmpty()) out += '&';
        out += encodeQueryComponent(it.key());
        out += '=';
        out += encodeQueryComponent(parameterText(it.value()));
    }
    return out;
}

QString QXURLEncoding::encodePathSegment(const QString &text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QByteArray QXURLEncoding::encodePath(const QString &path) {
    const QByteArray utf8 = path.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    static const char hex[] = "0123456789ABCDEF";
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        if (c == '%' && i + 2 < utf8.size() && qx_http_encoding::isHexDigit(utf8.at(i + 1)) &&
            qx_http_encoding::isHexDigit(utf8.at(i + 2))) {
            out += c;
        } else if (qx_http_encoding::isPathCharacter(c)) {
            out += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}
