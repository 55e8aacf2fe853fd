// The quote service on the typed request layer: each operation builds one request
// configuration and returns it as a QXStockService value, which the shared provider sends.
// Eight of its calls carry the push gateway's insertion work, so they are answered over the
// MQTT request channel when it is ready and over HTTP otherwise.
//
// Where a model of a layer above stands for an answer (the watch list, candles, trends, related
// ETFs, ETF holdings), the `any` answer holds the key-value map that model is made from.
// Fundamentals are QXStockFundamentalModelList, bond details QXBaseModelList.
#pragma once

#include "net/http/QXHTTPProvider.h"
#include "net/push/QXMQTTGatewayWork.h"
#include "net/services/QXStockEngine.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QXSecurity;

class QXStockService final : public QXHTTPService {
public:
    struct FetchWatchListParams {
        QString group = QStringLiteral("0");
        QString market = QStringLiteral("ALL");
        bool manual = false;
        bool lite = false;
        bool hkDelay = false;
        bool refreshBondForex = true;
        bool supportBond = true;
        qx::ValueMap parameters() const;
    };
    struct FetchRelatedETFParams {
        QString symbol;
        std::optional<QString> etfMarket;
        qint64 page = 0;
        QString topicId = QStringLiteral("single_stock_etfs_all");
        qint64 size = 0;
        QString compare = QStringLiteral("amount");
        QString order = QStringLiteral("desc");
        qx::ValueMap parameters() const; // "etfMarket" only when present
    };
    struct FetchETFConstituentsParams {
        QString symbol;
        QString market = QStringLiteral("US");
        qint64 page = 0;
        qint64 size = 0;
    };

    explicit QXStockService(std::shared_ptr<QXHTTPConfigs::Base> configs);

    // The quote service's current host ("hqlist", no dimension); empty without one.
    QString baseURL() const override;
    QXHTTPHeaderMap headers() const override;
    qx::ValueMap params() const override;
    std::shared_ptr<QXHTTPConfigs::Base> configs() const override { return m_configs; }
    bool isAllMetricsEnabled() const override { return true; }
    std::optional<QXBusinessName> failoverBusinessName() const override { return QXBusinessName::stock; }

    // The shared provider with the quote-service plugin; made once, on first use.
    static const QXHTTPProvider<QXStockService> &provider();
    // Sends `service` on the shared provider; `completion` runs on the main thread.
    static void send(QXStockService service, QXHTTPProviderCore::Completion completion);

    // ---- operations -------------------------------------------------------------------------
    static QXStockService fetchWatchList(const FetchWatchListParams &params);
    static QXStockService fetchWatchList();
    static QXStockService fetchAUStockBrief(const QStringList &symbols, bool includeAskBid, bool includeHourTrading);
    static QXStockService fetchAUStockProfile(const QString &symbol);
    static QXStockService fetchAUStockFundamental(const QString &symbol, bool delay);
    static QXStockService fetchUSETFDeepth(const QString &symbol);
    static QXStockService fetchFundamentalAll(const QStringList &symbols, bool hkDelay, bool usDelay, bool lite);
    static QXStockService fetchBONDDetails(const QStringList &symbols);
    // `period`: the chart period number; `beginTime` in seconds, -1 for none.
    static QXStockService fetchBONDTrend(const QXSecurity &security, qint64 period, double beginTime = -1);
    static QXStockService fetchBONDKLine(const QXKChartRequest &request);
    static QXStockService fetchRelatedETF(const FetchRelatedETFParams &params);
    static QXStockService fetchETFConstituents(const FetchETFConstituentsParams &params);

    // ---- answer transforms ------------------------------------------------------------------
    static QXHTTP::RespType watchListAnswer(QXHTTP::RespType answer);
    static QXHTTP::RespType fundamentalsAnswer(QXHTTP::RespType answer);
    static QXHTTP::RespType bondDetailsAnswer(QXHTTP::RespType answer);
    static QXHTTP::RespType bondTrendAnswer(QXHTTP::RespType answer);
    static QXHTTP::RespType candlesAnswer(QXHTTP::RespType answer);
    static QXHTTP::RespType relatedETFAnswer(QXHTTP::RespType answer);
    static QXHTTP::RespType etfHoldingsAnswer(QXHTTP::RespType answer);

private:
    std::shared_ptr<QXHTTPConfigs::Base> m_configs;
};

// The quote service's plugin: an answer that is a JSON map with an HTTP status outside
// 200…299 or a "ret" other than 0 (-1 when missing) becomes a response error ("error",
// "error_description", the code "ret"); "invalid_token" lets the signed-in user's token work
// handle the unauthorised state, on the main thread.
class QXServiceProxyStock final : public QXHTTPPlugin {
public:
    QXHTTPResposne process(const QXHTTPResposne &response) override;
};

// Completion-block forms of the stock service for the quote works; every block runs on the
// main thread with a result or an error.
class QXStockServiceFacade {
public:
    using Completion = std::function<void(const std::optional<qx::Value> &result, const std::optional<qx::Error> &error)>;

    static void fetchFundamentalAllWithSymbols(const QStringList &symbols, bool hkDelay, bool usDelay, bool lite,
                                               Completion completion);
    static void fetchRelatedETFWithSymbol(const QString &symbol, const std::optional<QString> &etfMarket, qint64 page,
                                          const QString &topicId, qint64 size, const QString &compare,
                                          const QString &order, Completion completion);
    // The answer map's "data", else its "item", else nothing.
    static void fetchUSETFDeepthWithSymbol(const QString &symbol, Completion completion);
    static void fetchBOUNDDetailsWithSymbols(const QStringList &symbols, Completion completion);
    // A failure the server declared comes as the failure-record error of the request engines.
    static void fetchBONDTrendWithSecurity(const QXSecurity &security, qint64 period,
                                           std::optional<double> beginTime, Completion completion);
};
