// Path tables of the typed request layer. QXAPIs::Stock: the quote-service paths of the stock
// service, and the K-line and intraday-trend paths composed from a market, a security type, a
// period text and a symbol (the symbol percent-encoded as one path segment).
#pragma once

#include "core/utilities/QXMarketType.h"
#include "core/utilities/QXSecType.h"

#include <QString>

namespace QXAPIs::Stock {

inline QString watchlist() { return QStringLiteral("/watchlist/get"); }
inline QString etfDepth() { return QStringLiteral("/etf/depth"); }
inline QString relatedETF() { return QStringLiteral("/api/global/related-etf"); }
inline QString candleStickGlobal() { return QStringLiteral("/stock_info/candle_stick/global"); }
inline QString auStockBrief() { return QStringLiteral("/austock/stock_info/brief"); }
inline QString auStockProfile() { return QStringLiteral("/austock/stock_info/profile"); }
inline QString auStockFundamental() { return QStringLiteral("/austock/stock_info/fundamental"); }
inline QString fundamentalAll() { return QStringLiteral("/stock_info/fundamental/all"); }
inline QString detailGlobal() { return QStringLiteral("/stock_info/detail/global"); }
inline QString hourTradingDetail() { return QStringLiteral("/stock_info/time_trend/hour_trading_detail"); }

// "/api/bond" for bonds and bond yields whatever the market; else the market's prefix
// ("/hkstock", "/astock", ...), empty for the US and every market without one.
QString prefix(QXMarketType market, QXSecType secType);
inline QString marketPrefix(QXSecType secType, QXMarketType market) { return prefix(market, secType); }
// "/candle_stick" for bonds, bond yields and forex; "/stock_info/candle_stick" otherwise.
QString candleStickPath(QXSecType secType);
// "/time_trend" for bonds, bond yields and forex; "/stock_info/time_trend" otherwise.
QString timeTrendPath(QXSecType secType);
// prefix + K-line element + "/" + period + "/" + symbol.
QString candleStick(QXMarketType market, QXSecType secType, const QString &period, const QString &symbol);
// A US stock's "day" trend is the extended-hours detail path; else prefix + trend element +
// "/" + period + "/" + symbol.
QString timeTrend(QXMarketType market, QXSecType secType, const QString &period, const QString &symbol);

} // namespace QXAPIs::Stock
