// The common header maps the service engines send: content type and permission version,
// the bearer token, the trade token.
#pragma once

#include <QMap>
#include <QString>

#include <optional>

using QXHTTPHeaderMap = QMap<QString, QString>;

class QXRequestHeader {
public:
    // "Content-Type" "application/json;charset=UTF-8" and "PermVersion" (the user's
    // permission version, empty when unknown).
    static QXHTTPHeaderMap baseHeader();
    // baseHeader() plus "Authorization: Bearer <access token>" when the user has one.
    static QXHTTPHeaderMap authorizationHeader();
    static QXHTTPHeaderMap authorizationHeaderWithAccessToken(const QString &token);
    // authorizationHeader() plus "TradeToken" when the user has one.
    static QXHTTPHeaderMap tradeHeader();
    // The same maps with extra entries (which win).
    static QXHTTPHeaderMap baseHeaderWithExtra(const std::optional<QXHTTPHeaderMap> &extra);
    static QXHTTPHeaderMap authorizationHeaderWithExtra(const std::optional<QXHTTPHeaderMap> &extra);
    static QXHTTPHeaderMap tradeHeaderWithExtra(const std::optional<QXHTTPHeaderMap> &extra);

    // The original with the extra entries added; with one of them missing, the other.
    static std::optional<QXHTTPHeaderMap> headerCombineWithOriginal(const std::optional<QXHTTPHeaderMap> &original,
                                                                   const std::optional<QXHTTPHeaderMap> &extra);
};
