// The request engine of the quote service ("hqlist"): briefs, details and fundamentals,
// K-lines, trends, ticks, price points, order books and broker queues, corporate actions and
// search, plus the market-wide lists.
//
// Every builder returns a new, unexecuted engine made by `maker` (the receiving class), or
// the parameter-failure engine (-999, nothing sent) when an argument is missing, unusable or
// names a market without that endpoint. Symbols, ids and typed keywords are percent-encoded
// as path segments. Answers are key-value values: where a model of another subsystem stands
// for an answer, the engine delivers the dictionary or list it is made from.
#pragma once

#include "core/utilities/QXHook.h"
#include "core/utilities/QXMarketType.h"
#include "net/http/QXBaseRequestEngine.h"

#include <QStringList>

#include <memory>

class QXSecurity;

// A K-line request of the chart layer (the plain record the chart's data models fill).
struct QXKChartRequest {
    std::shared_ptr<QXSecurity> security;
    qint64 chartPeriod = 0;
    double beginTime = -1; // sent as it stands
    double endTime = -1;
    qint64 limit = 0;
    qint64 fq = 0; // price adjustment option
    bool isVWAPEnabled = false;
    bool withHourTrading = false;
    bool withOvernight = false;
};

class QXStockEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXStockEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXStockEngine>(); }

    QString className() const override { return QStringLiteral("QXStockEngine"); }
    QString businessName() const override { return QStringLiteral("hqlist"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override;

    // The chart layer's text of a price-adjustment option ("br", ...); null by default.
    static QXHook<QString(qint64 fq)> &rightsStringFromrightsOption();

    // ---- briefs, details, fundamentals --------------------------------------------------
    static Ptr fetchStockBriefAllWithSymbols(const QStringList &symbols, bool lite, Maker maker = &QXStockEngine::make);
    static Ptr fetchGlobalStockDetailWithSymbolsWithLiteHkDelay(const QStringList &symbols, bool lite, bool hkDelay,
                                                                Maker maker = &QXStockEngine::make);
    static Ptr fetchGlobalStockDetailWithSymbolsWithLite(const QStringList &symbols, bool lite, Maker maker = &QXStockEngine::make);
    static Ptr fetchDelayStockPriceWithSymbols(const QStringList &symbols, bool lite, Maker maker = &QXStockEngine::make);
    static Ptr fetchGlobalStockFundamentalWithSymbolsWithLiteHkDelay(const QStringList &symbols, bool lite,
                                                                     bool hkDelay, Maker maker = &QXStockEngine::make);
    static Ptr fetchGlobalStockFundamentalWithSymbolsWithLite(const QStringList &symbols, bool lite,
                                                              Maker maker = &QXStockEngine::make);
    static Ptr fetchStockDetailWithSymbol(const QString &symbol, QXMarketType marketType, Maker maker = &QXStockEngine::make);
    static Ptr fetchFundamentalWith(const QString &symbol, QXMarketType marketType, Maker maker = &QXStockEngine::make);
    static Ptr fetchUnitShareStockDetailWithSymbols(const QStringList &symbols, QXMarketType marketType,
                                                    Maker maker = &QXStockEngine::make);
    static Ptr fetchThumbnailAllWithSymbols(const qx::ValueList &items, Maker maker = &QXStockEngine::make);
    static Ptr validationSymbolsWithParams(const qx::ValueMap &params, Maker maker = &QXStockEngine::make);
    static Ptr fetchFinancialMetricsWithParams(const qx::ValueMap &params, Maker maker = &QXStockEngine::make);
    static Ptr getRiskStatusWithSymbol(const QString &symbol, Maker maker = &QXStockEngine::make);

    // ---- charts -------------------------------------------------------------------------
    static Ptr fetchKLineDataWithRequest(const QXKChartRequest &request, bool manualRefresh, Maker maker = &QXStockEngine::make);
    static Ptr fetchCandleStickWithBridgeParams(const qx::ValueMap &params, QXMarketType marketType, bool manualRefresh,
                                                Maker maker = &QXStockEngine::make);
    static Ptr fetchKLineDataWithParams(const qx::ValueMap &params, Maker maker = &QXStockEngine::make);
    static Ptr fetchTrendDataWithSecurityPeriodBeginTimeManualRefreshTradingStatusWithHourTradingWithOvernight(
        const std::shared_ptr<QXSecurity> &security, qint64 period, const qx::Value &beginTime, bool manualRefresh,
        const qx::Value &tradingStatus, bool withHourTrading, bool withOvernight, Maker maker = &QXStockEngine::make);
    static Ptr fetchTrendDataWithSecurityPeriodBeginTime(const std::shared_ptr<QXSecurity> &security, qint64 period,
                                                         const qx::Value &beginTime, Maker maker = &QXStockEngine::make);
    static Ptr fetchUSStockTimeTrendWithBridgeParams(const qx::ValueMap &params, Maker maker = &QXStockEngine::make);
    // US and HK securities only; others get the parameter failure (never a silent no-op).
    static Ptr fetchStockCYQWithSecurity(const std::shared_ptr<QXSecurity> &security, const qx::Value &timestamp,
                                         Maker maker = &QXStockEngine::make);

    // ---- ticks and price points ---------------------------------------------------------
    static Ptr fetchTradeTickWithMarketType(QXMarketType marketType, const qx::ValueMap &params, bool manualRefresh,
                                            Maker maker = &QXStockEngine::make);
    static Ptr fetchTradeTickWithSecurityBeginIndexEndIndexLimitManualRefresh(const std::shared_ptr<QXSecurity> &security,
                                                                              qint64 beginIndex, qint64 endIndex,
                                                                              qint64 limit, bool manualRefresh,
                                                                              Maker maker = &QXStockEngine::make);
    // timestamp in milliseconds; US and HK only.
    static Ptr fetchTradeTickWithSecurityTimestampLimit(const std::shared_ptr<QXSecurity> &security, qint64 timestamp,
                                                        qint64 limit, Maker maker = &QXStockEngine::make);
    static Ptr fetchPricePointsWithMarket(QXMarketType marketType, const qx::ValueMap &params, Maker maker = &QXStockEngine::make);
    static Ptr fetchPricePointsWithSecurityCompareOrderPagePageSize(const std::shared_ptr<QXSecurity> &security,
                                                                    const QString &compare, const QString &order,
                                                                    qint64 page, qint64 pageSize, Maker maker = &QXStockEngine::make);
    static Ptr fetchPricePointsWithSecurity(const std::shared_ptr<QXSecurity> &security, Maker maker = &QXStockEngine::make);

    // ---- order books, broker queues, IPO prices -----------------------------------------
    static Ptr fetchAStockChartBargainWithSymbol(const QString &symbol, Maker maker = &QXStockEngine::make);
    static Ptr fetchHKStockChartBargainWithSymbol(const QString &symbol, Maker maker = &QXStockEngine::make);
    static Ptr fetchSIStockAskBidWithSymbol(const QString &symbol, const std::optional<qx::ValueMap> &params,
                                            Maker maker = &QXStockEngine::make);
    static Ptr fetchAUAskBidWithSymbol(const QString &symbol, bool manualRefresh, Maker maker = &QXStockEngine::make);
    static Ptr fetchNZAskBidWithSymbol(const QString &symbol, Maker maker = &QXStockEngine::make);
    static Ptr fetchBrokerAskBidWithSymbol(const QString &symbol, qint64 limit, Maker maker = &QXStockEngine::make);
    static Ptr fetchIpoAskBidPrice(QXMarketType marketType, const QString &symbol, Maker maker = &QXStockEngine::make);
    static Ptr fetchParticipateListWithPage(qint64 page, qint64 size, Maker maker = &QXStockEngine::make);
    // Every page of the broker list, one after another; one list of all items.
    static qx::Signal<qx::Value> fetchAllParticipateSignal(Maker maker = &QXStockEngine::make);

    // ---- corporate actions and search ---------------------------------------------------
    static Ptr fetchCorporateActionsWithCodes(const qx::ValueList &codes, Maker maker = &QXStockEngine::make);
    static Ptr getCompanyActionCalendar(const qx::ValueList &codes, Maker maker = &QXStockEngine::make);
    static Ptr fetchCorporateActionDetailsWithSymbol(const QString &symbol, Maker maker = &QXStockEngine::make);
    // ignoreTypes: the search filter bits (0x4 no US, 0x10 no HK, 0x1000 no boards, ...).
    static Ptr fetchStockSearchResultWithString(const QString &text, quint64 ignoreTypes, Maker maker = &QXStockEngine::make);
    static Ptr fetchWarrantStockSearchResultWithString(const QString &text, Maker maker = &QXStockEngine::make);

    // ---- market lists and overview --------------------------------------------------------
    static Ptr getTopicsWithMarket(QXMarketType marketType, Maker maker = &QXStockEngine::make);
    static Ptr fetchMarketQuoteWithMarketType(QXMarketType marketType, const QString &secTypeName, const QString &topicId,
                                              const QString &compare, double minMarketCap, qint64 page, qint64 size,
                                              const QString &order, const std::optional<qx::ValueMap> &filter,
                                              Maker maker = &QXStockEngine::make);
    static Ptr fetchIndexQuoteWithMarketName(const QString &marketName, const QString &compare, qint64 page,
                                             qint64 size, const QString &order, const qx::ValueMap &filter,
                                             Maker maker = &QXStockEngine::make);
    static Ptr getMarketTodayDataWithMarket(QXMarketType marketType, Maker maker = &QXStockEngine::make);
    static Ptr fetchUpdownSummaryWithMarket(QXMarketType marketType, Maker maker = &QXStockEngine::make);
    static Ptr fetchStockMarketIndicesWithString(const QString &marketCode, Maker maker = &QXStockEngine::make);
    static Ptr fetchAllStockIndicesWithMarket(const QString &marketCode, Maker maker = &QXStockEngine::make);
    static Ptr fetchMarketClosedCalendar(const QString &marketCode, bool history, Maker maker = &QXStockEngine::make);
    static Ptr getExploreUnusualStocksWithMarket(QXMarketType marketType, Maker maker = &QXStockEngine::make);
    static Ptr getExploreHotStocksWithMarket(QXMarketType marketType, Maker maker = &QXStockEngine::make);
    static Ptr getLedIndustryPlateWithMarket(QXMarketType marketType, Maker maker = &QXStockEngine::make);
    // boardType: 0 industry, 1 concept (2 both, for the list).
    static Ptr getBoardPackage(qint64 boardType, QXMarketType marketType, Maker maker = &QXStockEngine::make);
    static Ptr getBoardPackageList(qint64 boardType, QXMarketType marketType, Maker maker = &QXStockEngine::make);
    static Ptr getBoardRankingWithPackageID(const QString &packageID, QXMarketType marketType, qint64 compareType,
                                            bool isDesc, Maker maker = &QXStockEngine::make);
    static Ptr getBoardConstituentStocksWithMarket(const QString &marketCode, const QString &topicId, qint64 page,
                                                   qint64 size, const QString &order, const QString &compare, bool lite,
                                                   Maker maker = &QXStockEngine::make);
    static Ptr fetchMarketIndustryPackageWithMarket(QXMarketType marketType, const QString &packageName, qint64 page,
                                                    qint64 size, const QString &order, const QString &compare,
                                                    Maker maker = &QXStockEngine::make);
    static Ptr fetchIndustryRankWithMarket(QXMarketType marketType, const QString &rankId, const QString &order,
                                           Maker maker = &QXStockEngine::make);
    static Ptr fetchExploreRankWithParams(const qx::ValueList &params, QXMarketType marketType, bool isFilter,
                                          Maker maker = &QXStockEngine::make);
    static Ptr getConnectTurnoverTopWithMarket(QXMarketType marketType, const QString &connectType,
                                               Maker maker = &QXStockEngine::make);
    static Ptr getConnectMarketWideTopWithMarket(QXMarketType marketType, const QString &connectType,
                                                 Maker maker = &QXStockEngine::make);
    static Ptr getConnectCrossVolumeTopWithMarket(QXMarketType marketType, const QString &connectType,
                                                  Maker maker = &QXStockEngine::make);
    static Ptr getQuoteRelateStockWithParams(const qx::ValueMap &params, Maker maker = &QXStockEngine::make);
    static Ptr fetchRelatedETFWithParams(const qx::ValueMap &params, Maker maker = &QXStockEngine::make);
    static Ptr getActivityIndexStock(Maker maker = &QXStockEngine::make);
    static Ptr getActivityStockWithPackage(const QString &package, qint64 index, qint64 pageSize,
                                           Maker maker = &QXStockEngine::make);
    static Ptr fetchHKStockWarrantOsUls(Maker maker = &QXStockEngine::make);
    static Ptr fetchHKStockWarrantFilter(const QString &underlying, const QString &compare, qint64 page, qint64 size,
                                         const QString &order, const qx::ValueMap &filter,
                                         Maker maker = &QXStockEngine::make);
    static Ptr getWARStatOSWithSize(qint64 size, Maker maker = &QXStockEngine::make);
    static Ptr getWARStatOS(Maker maker = &QXStockEngine::make);
    static Ptr getWARStatAmountWithSize(qint64 size, Maker maker = &QXStockEngine::make);
    static Ptr getWARStatAmount(Maker maker = &QXStockEngine::make);
    static Ptr getWARStatBrief(Maker maker = &QXStockEngine::make);
    static Ptr getWARStatStocks(Maker maker = &QXStockEngine::make);
    static Ptr getWARStatRatio(Maker maker = &QXStockEngine::make);
    static Ptr fetchOptionScreenerIndexs(const QString &marketCode, const QString &type, Maker maker = &QXStockEngine::make);
    static Ptr saveOptionScreener(const QString &type, const qx::ValueMap &strategy, Maker maker = &QXStockEngine::make);
    static Ptr updateOptionScreener(const QString &type, const qx::ValueMap &strategy, Maker maker = &QXStockEngine::make);
    static Ptr deleteOptionScreener(const QString &type, const QString &strategyId, Maker maker = &QXStockEngine::make);
    static Ptr fetchOptionStrategyList(const QString &marketCode, const QString &type, Maker maker = &QXStockEngine::make);
    static Ptr fetchOptionFilterList(const QString &marketCode, const QString &compare, const QString &order, qint64 page,
                                     qint64 size, const QString &type, const qx::ValueMap &filter,
                                     Maker maker = &QXStockEngine::make);
    static Ptr fetchAllDiffSymbolOptions(Maker maker = &QXStockEngine::make);
    static Ptr fetchAllStockNotes(Maker maker = &QXStockEngine::make);
    static Ptr saveStockNoteForSymbol(const QString &symbol, const QString &aliasName, const QString &store,
                                      Maker maker = &QXStockEngine::make);
    static Ptr deleteStockNoteForSymbol(const QString &symbol, Maker maker = &QXStockEngine::make);
    static Ptr quoteTrackingWithParams(const qx::ValueMap &params, Maker maker = &QXStockEngine::make);
    static Ptr fetchGlobalTickSize(Maker maker = &QXStockEngine::make);
    static Ptr fetchCommonSymbolPool(Maker maker = &QXStockEngine::make);
    static Ptr fetchExchangeMappings(Maker maker = &QXStockEngine::make);

    // ---- helpers ------------------------------------------------------------------------
    // The keyword cut to its first 50 characters.
    static QString limitedSearchKeyword(const QString &keyword);
    // 12 (bond) for bonds and bond yields, else the market's type.
    static QXMarketType getMarketTypeWith(const QXSecurity &security);
    static QString validGroupID(const QString &groupID);
};
