// The request engine of the HK grey market ("grey-quote"): trading of new listings before their
// first day. Detail with order book, trend and K-line charts, order book, trade ticks and price
// points, on the HK quote paths with a "grey_market" segment; symbols are percent-encoded path
// segments.
//
// Every builder returns a new, unexecuted engine made by `maker`, or the parameter-failure
// engine (-999, nothing sent) when an argument is missing or unusable, a period has no period
// text or the market has no grey path. Answers are key-value values.
#pragma once

#include "core/utilities/QXMarketType.h"
#include "net/http/QXBaseRequestEngine.h"

#include <memory>

class QXSecurity;

class QXGreyStockEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXGreyStockEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXGreyStockEngine>(); }

    QString className() const override { return QStringLiteral("QXGreyStockEngine"); }
    QString businessName() const override { return QStringLiteral("grey-quote"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override;

    // GET ".../detail/grey_market/<symbol>" {"symbol", "includeAskBid"}: the first entry of
    // "items" (null when there is none).
    static Ptr fetchGreyMarketDetailWithSymbol(const QString &symbol, Maker maker = &QXGreyStockEngine::make);
    // GET ".../time_trend/grey_market/<period>/<symbol>" {"beginTime" (-1 when null), "period",
    // "symbol"}.
    static Ptr fetchGreyTrendDataWithSecurityPeriodBeginTime(const std::shared_ptr<QXSecurity> &security,
                                                             qint64 period, const qx::Value &beginTime,
                                                             Maker maker = &QXGreyStockEngine::make);
    // As the trend on ".../candle_stick/grey_market/...", plus "withTodayBars".
    static Ptr fetchGreyKLineDataWithSecurityPeriodBeginTime(const std::shared_ptr<QXSecurity> &security,
                                                             qint64 period, const qx::Value &beginTime,
                                                             Maker maker = &QXGreyStockEngine::make);
    // GET "/hkstock/stock_info/ask_bid/grey_market/<symbol>"; a failure takes the answer's
    // "msg" and "msgCn" as its texts.
    static Ptr fetchHKStockGreyChartBargainWithSymbol(const QString &symbol,
                                                      Maker maker = &QXGreyStockEngine::make);
    static Ptr
    fetchGreyTradeTickWithMarketTypeBridgeParamsManualRefresh(QXMarketType marketType,
                                                              const qx::ValueMap &params, bool manualRefresh,
                                                              Maker maker = &QXGreyStockEngine::make);
    static Ptr fetchGreyTradeTickWithSecurityBeginIndexEndIndexLimitManualRefresh(
        const std::shared_ptr<QXSecurity> &security, qint64 beginIndex, qint64 endIndex, qint64 limit,
        bool manualRefresh, Maker maker = &QXGreyStockEngine::make);
    static Ptr fetchGreyPricePointsWithHKMarketBridgeParams(QXMarketType marketType,
                                                            const qx::ValueMap &params,
                                                            Maker maker = &QXGreyStockEngine::make);
    // The price-point dictionary.
    static Ptr fetchGreyPricePointsWithSecurityCompareOrderPagePageSize(
        const std::shared_ptr<QXSecurity> &security, const QString &compare, const QString &order,
        qint64 page, qint64 pageSize, Maker maker = &QXGreyStockEngine::make);

    // 12 for bonds and bond yields, else the market of the security's market code.
    static QXMarketType getMarketTypeWith(const QXSecurity &security);
};
