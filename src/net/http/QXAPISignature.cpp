#include "net/http/QXAPISignature.h"

#include "core/utilities/QXXTools.h"
#include "net/http/QXHTTPProviders.h"
#include "platform/settings.h"
#include "platform/utf8.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

QXHTTPHeaderMap QXAPISignature::headersForRequest(const QXURLRequest &request) {
    QXHTTPHeaderMap headers;
    headers.insert(QStringLiteral("x-ca-key"), signatureKey());
    headers.insert(QStringLiteral("x-ca-nonce"), QXXTools::genUUID());
    const double timestamp = QXHTTPProviders::serverTimestamp()();
    headers.insert(QStringLiteral("x-ca-timestamp"), QString::number(static_cast<qint64>(std::trunc(timestamp))));
    if (const auto signature = signatureOfRequest(request, headers, signatureSecret()))
        headers.insert(QStringLiteral("x-ca-signature"), *signature);
    return headers;
}

QString QXAPISignature::stringToSign(const QXURLRequest &request, const QXHTTPHeaderMap &headers) {
    const QStringList lines = {
        QString::fromLatin1(request.HTTPMethod()),
        QString::fromLatin1(request.wirePath()),
        queryOfComponents(request.wireQuery()),
        bodyOfRequest(request),
        headerStringOfHeaders(headers),
    };
    return lines.join(QLatin1Char('\n'));
}

std::optional<QString> QXAPISignature::signatureOfRequest(const QXURLRequest &request, const QXHTTPHeaderMap &headers,
                                                          const QString &secret) {
    if (secret.isEmpty()) return std::nullopt;
    const QByteArray mac = QMessageAuthenticationCode::hash(stringToSign(request, headers).toUtf8(), secret.toUtf8(),
                                                            QCryptographicHash::Sha256);
    return QString::fromLatin1(mac.toBase64());
}

QString QXAPISignature::queryOfComponents(const QByteArray &encodedQuery) {
    return sortedPairsOfString(QString::fromLatin1(encodedQuery));
}

QString QXAPISignature::bodyOfRequest(const QXURLRequest &request) {
    // The digest covers exactly the bytes sent: a leading byte-order mark stays part of the text.
    const QByteArray &body = request.HTTPBody();
    if (request.hasBodyStream() || body.isEmpty()) return {};
    if (!qx::isStrictUtf8(std::string_view(body.constData(), std::size_t(body.size())))) return {};
    const QString contentType = QString::fromLatin1(request.valueForHTTPHeaderField("Content-Type"));
    if (contentType.contains(QStringLiteral("application/json")))
        return QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex());
    if (contentType.contains(QStringLiteral("application/x-www-form-urlencoded"))) {
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return sortedPairsOfString(decoder.decode(body));
    }
    return {};
}

QString QXAPISignature::headerStringOfHeaders(const QXHTTPHeaderMap &headers) {
    // QMap keeps its keys in plain text order already.
    QStringList lines;
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
        lines.append(it.key() + QLatin1Char(':') + it.value());
    return lines.join(QLatin1Char('\n'));
}

QString QXAPISignature::keyOfPair(const QString &pair) {
    const qsizetype equals = pair.indexOf(QLatin1Char('='));
    return equals < 0 ? pair : pair.left(equals);
}

QString QXAPISignature::sortedPairsOfString(const QString &text) {
    if (text.isEmpty()) return {};
    QStringList pairs = text.split(QLatin1Char('&'));
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const QString &a, const QString &b) { return keyOfPair(a) < keyOfPair(b); });
    return pairs.join(QLatin1Char('&'));
}

QString QXAPISignature::signatureKey() {
    return qx::Settings::shared().string(shouldUseTestCredential() ? QStringLiteral("network.signatureTestKey")
                                                                   : QStringLiteral("network.signatureKey"));
}

QString QXAPISignature::signatureSecret() {
    return qx::Settings::shared().string(shouldUseTestCredential() ? QStringLiteral("network.signatureTestSecret")
                                                                   : QStringLiteral("network.signatureSecret"));
}
