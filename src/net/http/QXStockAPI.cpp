#include "net/http/QXStockAPI.h"

#include "net/http/QXURLEncoding.h"
#include "platform/log.h"

namespace qx_http_stockapi {

bool isAShare(QXMarketType type) {
    return type == QXMarketTypeSH || type == QXMarketTypeSZ || type == QXMarketTypeCN;
}

bool isForexOrBond(QXMarketType type) {
    return type == QXMarketTypeFOREX || type == QXMarketTypeBOND;
}

QString prefixed(const QString &path, QXMarketType type) {
    const QString prefix = QXStockAPI::apiPrefixOfMarketType(type);
    if (prefix.isNull()) return {};
    return prefix + path;
}

} // namespace qx_http_stockapi

QString QXStockAPI::apiPrefixOfMarketType(QXMarketType marketType) {
    switch (marketType) {
    case QXMarketTypeUS:
        return QString(QLatin1String(""));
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
    case QXMarketTypeFOREX:
        return QStringLiteral("/api/forex");
    case QXMarketTypeBOND:
        return QStringLiteral("/api/bond");
    case QXMarketTypeNZ:
        return QStringLiteral("/nzstock");
    default:
        qx::log::error("警告：没有处理市场类型 %1, %2", static_cast<quint64>(marketType),
                       QXMarketTypeString(marketType));
        return {};
    }
}

QString QXStockAPI::stockPath(const QString &path, QXMarketType marketType) {
    return qx_http_stockapi::prefixed(path, marketType);
}

QString QXStockAPI::chartAPIWithPath(const QString &path, QXMarketType marketType, const QString &periodString,
                                     const QString &symbol) {
    if (periodString.isEmpty() || symbol.isEmpty()) return {};
    const QString prefix = apiPrefixOfMarketType(marketType);
    if (prefix.isNull()) return {};
    return prefix + path + QLatin1Char('/') + QXURLEncoding::encodePathSegment(periodString) + QLatin1Char('/') +
           QXURLEncoding::encodePathSegment(symbol);
}

QString QXStockAPI::stockDetailPathWithMarketType(QXMarketType marketType, const QString &symbol) {
    if (symbol.isEmpty()) return {};
    const QString prefix = apiPrefixOfMarketType(marketType);
    if (prefix.isNull()) return {};
    return prefix + stockDetailPath() + QLatin1Char('/') + QXURLEncoding::encodePathSegment(symbol);
}

QString QXStockAPI::fundamentalInfoPathWithMarketType(QXMarketType marketType) {
    if (qx_http_stockapi::isAShare(marketType)) return QStringLiteral("/astock/symbol/publicity_fund/");
    return stockPath(fundamentalInfoPath(), marketType);
}

QString QXStockAPI::tradeTickPathWithMarketType(QXMarketType marketType) {
    if (qx_http_stockapi::isAShare(marketType)) return QStringLiteral("/astock/trade_tick");
    return stockPath(tradeTickPath(), marketType);
}

QString QXStockAPI::greyTradeTickPathWithMarketType(QXMarketType marketType) {
    return stockPath(greyTradeTickPath(), marketType);
}

QString QXStockAPI::pricePointsPathWithMarketType(QXMarketType marketType) {
    return stockPath(pricePointsPath(), marketType);
}

QString QXStockAPI::greyPricePointsPathWithMarketType(QXMarketType marketType) {
    return stockPath(greyPricePointPath(), marketType);
}

QString QXStockAPI::boardConceptPathWithMarketType(QXMarketType marketType) {
    return stockPath(boardConceptPath(), marketType);
}

QString QXStockAPI::boardIndustryPathWithMarketType(QXMarketType marketType) {
    return stockPath(boardIndustryPath(), marketType);
}

QString QXStockAPI::allPlatePathWithMarketType(QXMarketType marketType) {
    return stockPath(allPlatePath(), marketType);
}

QString QXStockAPI::packageRankingPathWithMarketType(QXMarketType marketType) {
    return stockPath(packageRankingPath(), marketType);
}

QString QXStockAPI::marketTopicsPathWithMarketType(QXMarketType marketType) {
    return stockPath(marketTopicsPath(), marketType);
}

QString QXStockAPI::updownSummaryPathWithMarketType(QXMarketType marketType) {
    return stockPath(updownSummaryPath(), marketType);
}

QString QXStockAPI::exploreHotPathWithMarketType(QXMarketType marketType) {
    return stockPath(exploreHotPath(), marketType);
}

QString QXStockAPI::exploreUnusualPathWithMarketType(QXMarketType marketType) {
    return stockPath(exploreUnusualPath(), marketType);
}

QString QXStockAPI::marketTodayPathWithMarketType(QXMarketType marketType) {
    return stockPath(marketTodayPath(), marketType);
}

QString QXStockAPI::marketQuotePathWithMarketType(QXMarketType marketType, const QString &secTypeName) {
    if (secTypeName.compare(QLatin1String("FOREX"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("/api/market/global_forex");
    if (secTypeName.compare(QLatin1String("BOND"), Qt::CaseInsensitive) == 0) return QStringLiteral("/api/bond/list");
    if (secTypeName.compare(QLatin1String("BOND_YIELD"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("/api/market/global_bond");
    return stockPath(marketQuotePath(), marketType);
}

QString QXStockAPI::stockKDataPathWithMarketType(QXMarketType marketType) {
    return qx_http_stockapi::isForexOrBond(marketType) ? QStringLiteral("/candle_stick")
                                                       : QStringLiteral("/stock_info/candle_stick");
}

QString QXStockAPI::stockTrendPathWithMarketType(QXMarketType marketType) {
    return qx_http_stockapi::isForexOrBond(marketType) ? QStringLiteral("/time_trend")
                                                       : QStringLiteral("/stock_info/time_trend");
}

QString QXStockAPI::stockKDataPathWithMarketType(QXMarketType marketType, const QString &periodString,
                                                 const QString &symbol) {
    return chartAPIWithPath(stockKDataPathWithMarketType(marketType), marketType, periodString, symbol);
}

QString QXStockAPI::stockTrendDataPathWithMarketType(QXMarketType marketType, const QString &periodString,
                                                     const QString &symbol) {
    if (symbol.isEmpty()) return {};
    if (marketType == QXMarketTypeUS && (periodString.isEmpty() || periodString == QStringLiteral("day")))
        return usStockDayTrendPath() + QLatin1Char('/') + QXURLEncoding::encodePathSegment(symbol);
    return chartAPIWithPath(stockTrendPathWithMarketType(marketType), marketType, periodString, symbol);
}

QString QXStockAPI::plateKDataPathWithMarketType(QXMarketType marketType, const QString &periodString,
                                                 const QString &bkcode) {
    return chartAPIWithPath(plateKDataPath(), marketType, periodString, bkcode);
}

QString QXStockAPI::plateTrendDataPathWithMarketType(QXMarketType marketType, const QString &periodString,
                                                     const QString &bkcode) {
    return chartAPIWithPath(plateTrendPath(), marketType, periodString, bkcode);
}

QString QXStockAPI::stockKDataPathWithMarketTypePeriod(QXMarketType marketType, qint64 period,
                                                       const QString &symbol) {
    return stockKDataPathWithMarketType(marketType, periodStringFromPeriod()(period), symbol);
}

QString QXStockAPI::stockTrendDataPathWithMarketTypePeriod(QXMarketType marketType, qint64 period,
                                                           const QString &symbol) {
    return stockTrendDataPathWithMarketType(marketType, periodStringFromPeriod()(period), symbol);
}

QString QXStockAPI::plateKDataPathWithMarketTypePeriod(QXMarketType marketType, qint64 period,
                                                       const QString &bkcode) {
    return plateKDataPathWithMarketType(marketType, periodStringFromPeriod()(period), bkcode);
}

QString QXStockAPI::plateTrendDataPathWithMarketTypePeriod(QXMarketType marketType, qint64 period,
                                                           const QString &bkcode) {
    return plateTrendDataPathWithMarketType(marketType, periodStringFromPeriod()(period), bkcode);
}

QString QXStockAPI::getStockIndexPackagePathOfMarket(QXMarketType marketType) {
    switch (marketType) {
    case QXMarketTypeUS:
        return getUSIndexPackagePath();
    case QXMarketTypeHK:
        return getHKIndexPackagePath();
    case QXMarketTypeSI:
        return getSIIndexPackagePath();
    case QXMarketTypeAU:
        return getAUIndexPackagePath();
    case QXMarketTypeNZ:
        return getNZIndexPackagePath();
    default:
        qx::log::error("marketIndustryPackage path can't be nil!");
        return {};
    }
}

bool QXStockAPI::isAvaiableMarketType(QXMarketType marketType) {
    switch (marketType) {
    case QXMarketTypeUS:
    case QXMarketTypeHK:
    case QXMarketTypeSH:
    case QXMarketTypeSZ:
    case QXMarketTypeCN:
    case QXMarketTypeUK:
    case QXMarketTypeSI:
    case QXMarketTypeAU:
    case QXMarketTypeNZ:
        return true;
    default:
        return false;
    }
}

QXHook<QString(qint64)> &QXStockAPI::periodStringFromPeriod() {
    static QXHook<QString(qint64)> hook([](qint64) { return QString(); });
    return hook;
}
