// Endpoint paths of the quote services: fixed paths, the per-market prefix, and chart and
// detail paths with period and symbol. Symbols and board codes are percent-encoded as one
// path segment each. A null text: the market has no path.
#pragma once

#include "core/utilities/QXHook.h"
#include "core/utilities/QXMarketType.h"

#include <QString>

class QXStockAPI {
public:
    // ---- fixed paths --------------------------------------------------------------------
    static QString stockGroupsPath() { return QStringLiteral("/watchlist/v2/group/get"); }
    static QString groupSymbolsPath() { return QStringLiteral("/watchlist/v2/group/symbols"); }
    static QString addStockGroupPath() { return QStringLiteral("/watchlist/group/add"); }
    static QString deleteStockGroupPath() { return QStringLiteral("/watchlist/group/remove"); }
    static QString editStockGroupPath() { return QStringLiteral("/watchlist/group/set"); }
    static QString updateStockGroupPath() { return QStringLiteral("/watchlist/v2/group/update"); }
    static QString hideStockGroupPath() { return QStringLiteral("/watchlist/group/hide"); }
    static QString updateWatchListPath() { return QStringLiteral("/watchlist/update"); }
    static QString getWatchlistPath() { return QStringLiteral("/watchlist/get"); }
    static QString removeWatchlistPath() { return QStringLiteral("/watchlist/remove"); }
    static QString addWatchlistPath() { return QStringLiteral("/watchlist/add"); }
    static QString stockDetailPath() { return QStringLiteral("/stock_info/detail"); }
    static QString briefAllPath() { return QStringLiteral("/stock_info/brief/all"); }
    static QString detailGlobalPath() { return QStringLiteral("/stock_info/detail/global"); }
    static QString delayStockPricePath() { return QStringLiteral("/stock_info/brief/delay"); }
    static QString fundamentalInfoPath() { return QStringLiteral("/stock_info/fundamental"); }
    static QString fundamentalInfoAllPath() { return QStringLiteral("/stock_info/fundamental/all"); }
    static QString tradeTickPath() { return QStringLiteral("/stock_info/trade_tick"); }
    static QString greyTradeTickPath() { return QStringLiteral("/stock_info/trade_tick/grey_market"); }
    static QString ipoStatusPath() { return QStringLiteral("/stock_info/detail/grey_market"); }
    static QString plateKDataPath() { return QStringLiteral("/stock_info/plate/candle_stick"); }
    static QString plateTrendPath() { return QStringLiteral("/stock_info/plate/time_trend"); }
    static QString usStockDayTrendPath() { return QStringLiteral("/stock_info/time_trend/hour_trading_detail"); }
    static QString pricePointsPath() { return QStringLiteral("/stock_info/trade_price_list"); }
    static QString greyPricePointPath() { return QStringLiteral("/stock_info/trade_price_list/grey_market"); }
    static QString kchartGlobalPath() { return QStringLiteral("stock_info/candle_stick/global"); }
    static QString boardConceptPath() { return QStringLiteral("/v1/board/concept"); }
    static QString boardIndustryPath() { return QStringLiteral("/board/industry"); }
    static QString allPlatePath() { return QStringLiteral("/market/all/plate"); }
    static QString packageRankingPath() { return QStringLiteral("/ranking"); }
    static QString marketTopicsPath() { return QStringLiteral("/market/topics"); }
    static QString updownSummaryPath() { return QStringLiteral("/market/up_down/summary"); }
    static QString exploreHotPath() { return QStringLiteral("/explore/hot"); }
    static QString exploreUnusualPath() { return QStringLiteral("/explore/unusual"); }
    static QString marketTodayPath() { return QStringLiteral("/market/today"); }
    static QString marketQuotePath() { return QStringLiteral("/market/quote"); }
    static QString marketIndexQuotePath() { return QStringLiteral("/market/global_indices"); }
    static QString getUSIndexPackagePath() { return QStringLiteral("/market/index"); }
    static QString getHKIndexPackagePath() { return QStringLiteral("/hkstock/market/index/contribution"); }
    static QString getSIIndexPackagePath() { return QStringLiteral("/sistock/market/index"); }
    static QString getAUIndexPackagePath() { return QStringLiteral("/austock/market/index"); }
    static QString getNZIndexPackagePath() { return QStringLiteral("/nzstock/market/index"); }

    // ---- composed paths -----------------------------------------------------------------
    // The market's prefix ("" for US, "/hkstock", "/astock", ...); null (and an error line)
    // for markets without one.
    static QString apiPrefixOfMarketType(QXMarketType marketType);
    static QString stockPath(const QString &path, QXMarketType marketType);
    // prefix + path + "/" + period + "/" + symbol; null without period or symbol.
    static QString chartAPIWithPath(const QString &path, QXMarketType marketType, const QString &periodString,
                                    const QString &symbol);
    static QString stockDetailPathWithMarketType(QXMarketType marketType, const QString &symbol);
    static QString fundamentalInfoPathWithMarketType(QXMarketType marketType);
    static QString tradeTickPathWithMarketType(QXMarketType marketType);
    static QString greyTradeTickPathWithMarketType(QXMarketType marketType);
    static QString pricePointsPathWithMarketType(QXMarketType marketType);
    static QString greyPricePointsPathWithMarketType(QXMarketType marketType);
    static QString boardConceptPathWithMarketType(QXMarketType marketType);
    static QString boardIndustryPathWithMarketType(QXMarketType marketType);
    static QString allPlatePathWithMarketType(QXMarketType marketType);
    static QString packageRankingPathWithMarketType(QXMarketType marketType);
    static QString marketTopicsPathWithMarketType(QXMarketType marketType);
    static QString updownSummaryPathWithMarketType(QXMarketType marketType);
    static QString exploreHotPathWithMarketType(QXMarketType marketType);
    static QString exploreUnusualPathWithMarketType(QXMarketType marketType);
    static QString marketTodayPathWithMarketType(QXMarketType marketType);
    static QString marketQuotePathWithMarketType(QXMarketType marketType, const QString &secTypeName);
    static QString stockKDataPathWithMarketType(QXMarketType marketType);
    static QString stockTrendPathWithMarketType(QXMarketType marketType);
    static QString stockKDataPathWithMarketType(QXMarketType marketType, const QString &periodString,
                                                const QString &symbol);
    static QString stockTrendDataPathWithMarketType(QXMarketType marketType, const QString &periodString,
                                                    const QString &symbol);
    static QString plateKDataPathWithMarketType(QXMarketType marketType, const QString &periodString,
                                                const QString &bkcode);
    static QString plateTrendDataPathWithMarketType(QXMarketType marketType, const QString &periodString,
                                                    const QString &bkcode);
    // The forms with a chart period number, through periodStringFromPeriod().
    static QString stockKDataPathWithMarketTypePeriod(QXMarketType marketType, qint64 period, const QString &symbol);
    static QString stockTrendDataPathWithMarketTypePeriod(QXMarketType marketType, qint64 period,
                                                          const QString &symbol);
    static QString plateKDataPathWithMarketTypePeriod(QXMarketType marketType, qint64 period, const QString &bkcode);
    static QString plateTrendDataPathWithMarketTypePeriod(QXMarketType marketType, qint64 period,
                                                          const QString &bkcode);
    static QString getStockIndexPackagePathOfMarket(QXMarketType marketType);
    static bool isAvaiableMarketType(QXMarketType marketType);

    // The chart's period text of a period number ("1min", "day", ...); installed by the chart
    // tools; a null text by default.
    static QXHook<QString(qint64 period)> &periodStringFromPeriod();
};
