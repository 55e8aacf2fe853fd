#include "net/http/QXAPIs.h"

#include "net/http/QXURLEncoding.h"

namespace {

bool apisBondLike(QXSecType secType) {
    return secType == QXSecTypeBOND || secType == QXSecTypeBONDYIELD || secType == QXSecTypeFOREX;
}

} // namespace

QString QXAPIs::Stock::prefix(QXMarketType market, QXSecType secType) {
    if (secType == QXSecTypeBOND || secType == QXSecTypeBONDYIELD) return QStringLiteral("/api/bond");
    switch (market) {
    case QXMarketTypeHK:
        return QStringLiteral("/hkstock");
    case QXMarketTypeSH:
    case QXMarketTypeSZ:
    case QXMarketTypeCN:
        return QStringLiteral("/astock");
    case QXMarketTypeUK:
        return QStringLiteral("/ukstock");
    case QXMarketTypeSI:
        return QStringLiteral("/sistock");
    case QXMarketTypeAU:
        return QStringLiteral("/austock");
    case QXMarketTypeNZ:
        return QStringLiteral("/nzstock");
    default:
        return QString();
    }
}

QString QXAPIs::Stock::candleStickPath(QXSecType secType) {
    return apisBondLike(secType) ? QStringLiteral("/candle_stick") : QStringLiteral("/stock_info/candle_stick");
}

QString QXAPIs::Stock::timeTrendPath(QXSecType secType) {
    return apisBondLike(secType) ? QStringLiteral("/time_trend") : QStringLiteral("/stock_info/time_trend");
}

QString QXAPIs::Stock::candleStick(QXMarketType market, QXSecType secType, const QString &period,
                                   const QString &symbol) {
    return prefix(market, secType) + candleStickPath(secType) + QLatin1Char('/') + period + QLatin1Char('/') +
           QXURLEncoding::encodePathSegment(symbol);
}

QString QXAPIs::Stock::timeTrend(QXMarketType market, QXSecType secType, const QString &period,
                                 const QString &symbol) {
    if (secType == QXSecTypeSTK && market == QXMarketTypeUS && period == QLatin1String("day"))
        return hourTradingDetail() + QLatin1Char('/') + QXURLEncoding::encodePathSegment(symbol);
    return prefix(market, secType) + timeTrendPath(secType) + QLatin1Char('/') + period + QLatin1Char('/') +
           QXURLEncoding::encodePathSegment(symbol);
}
