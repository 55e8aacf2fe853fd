// The order books of Singapore stocks, warrants and inline warrants. Singapore quotes a board-lot
// and an odd-lot book side by side, with merged or unmerged prices, so the work serves one of
// four routes fixed at creation: 2 × (odd lot) + (deep).
//   0 board lot, best bid and ask: the security's detail quote
//   1 board lot, depth: the depth poll and depth pushes (category 3)
//   2 odd lot, best bid and ask: the odd-lot record of the detail quote
//   3 odd lot, depth: the depth poll with type "ODD_LOT" and odd-lot depth pushes (category 26)
// Depth pushes are taken only when their price type matches the request's.
#pragma once

#include "core/models/QXCommonAskBidResponse.h"
#include "core/models/QXSIAskBidResponse.h"
#include "data/loop/QXAskBidBaseWork.h"
#include "net/http/QXBaseRequestEngine.h"

class QXQuoteDetailRequest;
class QXBaseStock;
class QXSIStockOddLotAskBidModel;

class QXSIAskBidWork : public QXAskBidBaseWork, public QXSecurityMonitorProtocol {
public:
    ~QXSIAskBidWork() override;

    void initWithRequest(const std::shared_ptr<QXAskBidRequest> &request) override;
    void compileRequest(const std::shared_ptr<QXAskBidRequest> &request);
    static quint64 quoteRouteWithRequest(const QXAskBidRequest &request);
    void setupRequestForCurrentRoute();
    void setupBasicDetailRequest();
    void setupQuoteLoop();
    void addDeepAskBidMqttMonitor();

    void execute() override;
    void loopAction();
    // One depth fetch; errors reach the views only when it is not a poll tick.
    void requestDeepAskBid(bool isLoop);
    void receivedAskbidChangedAction(const qx::Value &object);
    void propertyUpdatedOfSecurity(QXSecurity &security) override;

    std::shared_ptr<QXCommonAskBidResponse> commonAskBidResponseWithStock(const QXBaseStock *stock);
    std::shared_ptr<QXCommonAskBidResponse>
    commonAskBidResponseWithOddLot(const QXSIStockOddLotAskBidModel *oddLot);
    bool isDeepAskBidRoute() const { return m_quoteRoute == 1 || m_quoteRoute == 3; }
    std::optional<qx::ValueMap> matchedDeepAskBidKeyValuesFromMessage(const QVariant &message) const;
    std::shared_ptr<QXSIAskBidResponse> commonDeepAskBidResponseWithKeyValues(const qx::ValueMap &keyValues);
    // Price type 1: the text holds "merge"; 0: it does not; a missing text or another price type
    // never matches.
    bool isSamePriceTypeFrom(const std::optional<QString> &type) const {
        return isSamePriceTypeFrom(m_priceFormatType, type);
    }
    static bool isSamePriceTypeFrom(quint64 priceType, const std::optional<QString> &type);

    const QXBaseRequestEnginePtr &deepAskBidEngine();
    const QString &quoteLoopIdentifier();
    QXMQTTTopicsPtr mqttCreator() const;
    QXMQTTTopicCategory mqttTopicCategory() const;

    const QString &symbol() const { return m_symbol; }
    quint64 quoteRoute() const { return m_quoteRoute; }
    quint64 priceFormatType() const { return m_priceFormatType; }
    const std::shared_ptr<QXQuoteDetailRequest> &basicDetailRequest() const { return m_basicDetailRequest; }

private:
    QString m_symbol;
    quint64 m_quoteRoute = 0;
    QString m_quoteLoopIdentifier;
    std::shared_ptr<QXQuoteDetailRequest> m_basicDetailRequest;
    QXBaseRequestEnginePtr m_deepAskBidEngine;
    quint64 m_priceFormatType = 0;
};
