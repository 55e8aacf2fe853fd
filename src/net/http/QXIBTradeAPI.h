// Paths of the broker-linked trade service ("apilist"). Each path has a built-in default and
// can be replaced for the rest of the run; the broker-linked trade engine reads the current
// value every time it builds a request. Reads and writes may come from any thread.
#pragma once

#include <QString>

class QXIBTradeAPI {
public:
    QXIBTradeAPI() = delete;

#define QX_IB_TRADE_PATH(name, setter)                                                                       \
    static QString name();                                                                                   \
    static void setter(const QString &path);

    QX_IB_TRADE_PATH(getAccountPortfolioAsset, setGetAccountPortfolioAsset) // "/portfolio/asset"
    QX_IB_TRADE_PATH(getPortfolioPosition, setGetPortfolioPosition)         // "/portfolio/position"
    QX_IB_TRADE_PATH(getOpenOrders, setGetOpenOrders)                       // "/trade/open_order"
    QX_IB_TRADE_PATH(getFillOrders, setGetFillOrders)                       // "/trade/fill_order"
    QX_IB_TRADE_PATH(getInactiveOrders, setGetInactiveOrders)               // "/trade/inactive_order"
    QX_IB_TRADE_PATH(getOrderDetail, setGetOrderDetail)                     // "/trade/get_order"
    QX_IB_TRADE_PATH(placeOrder, setPlaceOrder)                             // "/trade/place_order"
    QX_IB_TRADE_PATH(modifyOrder, setModifyOrder)                           // "/trade/modify_order"
    QX_IB_TRADE_PATH(cancelOrder, setCancelOrder)                           // "/trade/cancel_order"
    QX_IB_TRADE_PATH(previewOrder, setPreviewOrder)                         // "/trade/preview_order"
    QX_IB_TRADE_PATH(getFillOrderMonth, setGetFillOrderMonth)               // "/trade/fill_order_month"
    QX_IB_TRADE_PATH(getExchangeRate, setGetExchangeRate)                   // "/stock_info/exchangeRate"
    QX_IB_TRADE_PATH(getMaxTradeOrderID, setGetMaxTradeOrderID)             // "/trade/get_max_order_id"
    QX_IB_TRADE_PATH(getPreviewInfo, setGetPreviewInfo)                     // "/trade/preview_order"
    QX_IB_TRADE_PATH(getReportform, setGetReportform)                       // "/report/filled_order_report"
    QX_IB_TRADE_PATH(getReportformPermission,
                     setGetReportformPermission)            // "/report/filled_order_report_accessible"
    QX_IB_TRADE_PATH(getContract, setGetContract)           // "/trade/get_contract"
    QX_IB_TRADE_PATH(getTradingMarket, setGetTradingMarket) // "/trade/trading-markings"
    QX_IB_TRADE_PATH(getAnalyticAsset, setGetAnalyticAsset) // "/portfolio/account_analyze"
    QX_IB_TRADE_PATH(getPortfolioStatBrief, setGetPortfolioStatBrief) // "/portfolio/stat_brief"
#undef QX_IB_TRADE_PATH

    // Every path back to its default (tests).
    static void resetToDefaults();
};
