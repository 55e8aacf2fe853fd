#include "net/http/QXIBTradeAPI.h"

#include <QHash>

#include <mutex>

namespace {

struct IBTradePathTable {
    std::mutex mutex;
    QHash<QString, QString> replaced; // only the paths set at run time
};

IBTradePathTable &ibTradePaths() {
    static IBTradePathTable table;
    return table;
}

QString ibTradePath(const char *name, const char *fallback) {
    IBTradePathTable &table = ibTradePaths();
    std::lock_guard lock(table.mutex);
    const auto found = table.replaced.constFind(QLatin1String(name));
    return found == table.replaced.constEnd() ? QString::fromLatin1(fallback) : *found;
}

void setIBTradePath(const char *name, const QString &path) {
    IBTradePathTable &table = ibTradePaths();
    std::lock_guard lock(table.mutex);
    table.replaced.insert(QString::fromLatin1(name), path);
}

} // namespace

#define QX_IB_TRADE_PATH_DEFINE(name, setter, fallback)                                                      \
    QString QXIBTradeAPI::name() {                                                                           \
        return ibTradePath(#name, fallback);                                                                 \
    }                                                                                                        \
    void QXIBTradeAPI::setter(const QString &path) {                                                         \
        setIBTradePath(#name, path);                                                                         \
    }

QX_IB_TRADE_PATH_DEFINE(getAccountPortfolioAsset, setGetAccountPortfolioAsset, "/portfolio/asset")
QX_IB_TRADE_PATH_DEFINE(getPortfolioPosition, setGetPortfolioPosition, "/portfolio/position")
QX_IB_TRADE_PATH_DEFINE(getOpenOrders, setGetOpenOrders, "/trade/open_order")
QX_IB_TRADE_PATH_DEFINE(getFillOrders, setGetFillOrders, "/trade/fill_order")
QX_IB_TRADE_PATH_DEFINE(getInactiveOrders, setGetInactiveOrders, "/trade/inactive_order")
QX_IB_TRADE_PATH_DEFINE(getOrderDetail, setGetOrderDetail, "/trade/get_order")
QX_IB_TRADE_PATH_DEFINE(placeOrder, setPlaceOrder, "/trade/place_order")
QX_IB_TRADE_PATH_DEFINE(modifyOrder, setModifyOrder, "/trade/modify_order")
QX_IB_TRADE_PATH_DEFINE(cancelOrder, setCancelOrder, "/trade/cancel_order")
QX_IB_TRADE_PATH_DEFINE(previewOrder, setPreviewOrder, "/trade/preview_order")
QX_IB_TRADE_PATH_DEFINE(getFillOrderMonth, setGetFillOrderMonth, "/trade/fill_order_month")
QX_IB_TRADE_PATH_DEFINE(getExchangeRate, setGetExchangeRate, "/stock_info/exchangeRate")
QX_IB_TRADE_PATH_DEFINE(getMaxTradeOrderID, setGetMaxTradeOrderID, "/trade/get_max_order_id")
QX_IB_TRADE_PATH_DEFINE(getPreviewInfo, setGetPreviewInfo, "/trade/preview_order")
QX_IB_TRADE_PATH_DEFINE(getReportform, setGetReportform, "/report/filled_order_report")
QX_IB_TRADE_PATH_DEFINE(getReportformPermission, setGetReportformPermission,
                        "/report/filled_order_report_accessible")
QX_IB_TRADE_PATH_DEFINE(getContract, setGetContract, "/trade/get_contract")
QX_IB_TRADE_PATH_DEFINE(getTradingMarket, setGetTradingMarket, "/trade/trading-markings")
QX_IB_TRADE_PATH_DEFINE(getAnalyticAsset, setGetAnalyticAsset, "/portfolio/account_analyze")
QX_IB_TRADE_PATH_DEFINE(getPortfolioStatBrief, setGetPortfolioStatBrief, "/portfolio/stat_brief")

#undef QX_IB_TRADE_PATH_DEFINE

void QXIBTradeAPI::resetToDefaults() {
    IBTradePathTable &table = ibTradePaths();
    std::lock_guard lock(table.mutex);
    table.replaced.clear();
}
