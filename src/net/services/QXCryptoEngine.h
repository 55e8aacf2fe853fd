// The request engine of the crypto quote service ("crypto-web"): coin details, price points,
// market and ranking lists, time trends and K-lines, trade ticks, order books, thumbnails, the
// fear and greed index and the list of all coins. Symbols travel as a plain list under
// "symbols"; a symbol in a path is percent-encoded.
//
// Every builder returns a new, unexecuted engine made by `maker`, or the parameter-failure
// engine (-999, nothing sent) when an argument is missing, empty or unusable. Answers are
// key-value values (the inspector gives the whole answer).
#pragma once

#include "net/http/QXBaseRequestEngine.h"
#include "net/services/QXStockEngine.h"

#include <QStringList>

#include <memory>

class QXSecurity;

class QXCryptoEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXCryptoEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXCryptoEngine>(); }

    QString className() const override { return QStringLiteral("QXCryptoEngine"); }
    QString businessName() const override { return QStringLiteral("crypto-web"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override;

    // POST "/api/crypto/detail" {"symbols"}: the "data"."items" entries that are dictionaries.
    static Ptr getCryptoDetailsWithSymbols(const QStringList &symbols, Maker maker = &QXCryptoEngine::make);
    // GET "/crypto/trade_price_list/<symbol>" with the dictionary as it is.
    static Ptr fetchPricePointsWithBridgeParams(const qx::ValueMap &params,
                                                Maker maker = &QXCryptoEngine::make);
    // GET "/crypto/trade_price_list/<symbol>" {"symbol", "page", "size"}: the price-point
    // dictionary.
    static Ptr fetchPricePointsWithSecurityPagePageSize(const std::shared_ptr<QXSecurity> &security,
                                                        qint64 page, qint64 pageSize,
                                                        Maker maker = &QXCryptoEngine::make);
    static Ptr fetchPricePointsWithSecurity(const std::shared_ptr<QXSecurity> &security,
                                            Maker maker = &QXCryptoEngine::make);
    // GET "/market/quote/<topic>"; compare defaults to "changeRate", order to "desc".
    static Ptr fetchMarketQuoteWithTopicIdComparePageSizeOrder(const QString &topicId, const QString &compare,
                                                               qint64 page, qint64 size, const QString &order,
                                                               Maker maker = &QXCryptoEngine::make);
    // POST "/api/crypto/rank/list", ".../exploreMore", ".../stock" with the same body.
    static Ptr fetchRankListWithTopicIdCompareOrderPageSize(const QString &topicId, const QString &compare,
                                                            const QString &order, qint64 page, qint64 size,
                                                            Maker maker = &QXCryptoEngine::make);
    static Ptr fetchRankExploreMoreWithTopicIdCompareOrderPageSize(const QString &topicId,
                                                                   const QString &compare,
                                                                   const QString &order, qint64 page,
                                                                   qint64 size,
                                                                   Maker maker = &QXCryptoEngine::make);
    static Ptr fetchRankingStockWithTopicIdCompareOrderPageSize(const QString &topicId,
                                                                const QString &compare, const QString &order,
                                                                qint64 page, qint64 size,
                                                                Maker maker = &QXCryptoEngine::make);
    static Ptr fetchRankingStockWithTopicId(const QString &topicId, Maker maker = &QXCryptoEngine::make);
    // GET "/api/crypto/time_trend/<period>" {"symbol", "beginTime" (-1 when null)}: "data".
    static Ptr fetchTrendDataWithSymbolPeriodBeginTime(const QString &symbol, qint64 period,
                                                       const qx::Value &beginTime,
                                                       Maker maker = &QXCryptoEngine::make);
    // GET "/api/crypto/kline": the answer's "data".
    static Ptr fetchKLineDataWithRequest(const QXKChartRequest &request, Maker maker = &QXCryptoEngine::make);
    // POST "/api/crypto/kline/batch" with the dictionary: the answer's "data".
    static Ptr fetchKLineBatchDataWithParams(const qx::ValueMap &params, Maker maker = &QXCryptoEngine::make);
    // GET "/api/crypto/kline" with the dictionary: the answer's top level and its "data" in
    // one dictionary ("data"'s entries win on a shared key).
    static Ptr fetchKLineDataWithBridgeParams(const qx::ValueMap &params,
                                              Maker maker = &QXCryptoEngine::make);
    // GET "/crypto/trade_tick/<symbol>" with the dictionary, or with the indices.
    static Ptr fetchTradeTickWithParams(const qx::Value &params, Maker maker = &QXCryptoEngine::make);
    static Ptr fetchTradeTickWithSecurityBeginIndexEndIndexLimit(const std::shared_ptr<QXSecurity> &security,
                                                                 qint64 beginIndex, qint64 endIndex,
                                                                 qint64 limit,
                                                                 Maker maker = &QXCryptoEngine::make);
    // POST "/api/crypto/thumbnail" {"symbols"}: "data"."items", each marked "secType" "CC".
    static Ptr fetchThumbnailDataWithSymbols(const QStringList &symbols, Maker maker = &QXCryptoEngine::make);
    // GET "/crypto/ask_bid/<symbol>"; the dictionary only names the symbol.
    static Ptr fetchAskBidDataWithParams(const qx::ValueMap &params, Maker maker = &QXCryptoEngine::make);
    // GET "/api/crypto/analysis/fear_greed_index" {"symbol", "period" when usable}: "data".
    static Ptr fetchFearGreedIndexWithSymbolPeriod(const QString &symbol, const QString &period,
                                                   Maker maker = &QXCryptoEngine::make);
    // GET "/api/crypto/all".
    static Ptr fetchAllCrypotoBasicInfo(Maker maker = &QXCryptoEngine::make);
};
