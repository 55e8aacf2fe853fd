#include "net/http/QXRequestHeader.h"

#include "net/http/QXHTTPProviders.h"

QXHTTPHeaderMap QXRequestHeader::baseHeader() {
    const auto info = QXHTTPProviders::userInfo();
    const QString permVersion = info ? info->permVersion() : QString();
    return {{QStringLiteral("Content-Type"), QStringLiteral("application/json;charset=UTF-8")},
            {QStringLiteral("PermVersion"), permVersion.isNull() ? QString(QLatin1String("")) : permVersion}};
}

QXHTTPHeaderMap QXRequestHeader::authorizationHeaderWithAccessToken(const QString &token) {
    QXHTTPHeaderMap header = baseHeader();
    if (!token.isEmpty()) header.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token);
    return header;
}

QXHTTPHeaderMap QXRequestHeader::authorizationHeader() {
    const auto info = QXHTTPProviders::userInfo();
    return authorizationHeaderWithAccessToken(info ? info->access_token() : QString());
}

QXHTTPHeaderMap QXRequestHeader::tradeHeader() {
    QXHTTPHeaderMap header = authorizationHeader();
    const auto info = QXHTTPProviders::userInfo();
    const QString tradeToken = info ? info->tradeToken() : QString();
    if (!tradeToken.isEmpty()) header.insert(QStringLiteral("TradeToken"), tradeToken);
    return header;
}

QXHTTPHeaderMap QXRequestHeader::baseHeaderWithExtra(const std::optional<QXHTTPHeaderMap> &extra) {
    return *headerCombineWithOriginal(baseHeader(), extra);
}

QXHTTPHeaderMap QXRequestHeader::authorizationHeaderWithExtra(const std::optional<QXHTTPHeaderMap> &extra) {
    return *headerCombineWithOriginal(authorizationHeader(), extra);
}

QXHTTPHeaderMap QXRequestHeader::tradeHeaderWithExtra(const std::optional<QXHTTPHeaderMap> &extra) {
    return *headerCombineWithOriginal(tradeHeader(), extra);
}

std::optional<QXHTTPHeaderMap> QXRequestHeader::headerCombineWithOriginal(const std::optional<QXHTTPHeaderMap> &original,
                                                                         const std::optional<QXHTTPHeaderMap> &extra) {
    if (!original) return extra;
    if (!extra) return original;
    QXHTTPHeaderMap combined = *original;
    for (auto it = extra->constBegin(); it != extra->constEnd(); ++it)
        combined.insert(it.key(), it.value());
    return combined;
}
