// The order books of Hong Kong stocks, warrants and inline warrants. A basic book shows the best
// bid and ask of the security's detail quote; a deep book polls the Hong Kong depth ladder and
// takes depth pushes. For a newly listed stock in its grey market the work also runs the
// grey-market book (a 3 s poll and grey-market pushes), which stands in for the deep poll while
// the grey market trades.
#pragma once

#include "data/loop/QXAskBidBaseWork.h"
#include "net/http/QXBaseRequestEngine.h"

class QXQuoteDetailRequest;

class QXHKAskBidWork : public QXAskBidBaseWork, public QXSecurityMonitorProtocol {
public:
    ~QXHKAskBidWork() override;

    void initWithRequest(const std::shared_ptr<QXAskBidRequest> &request) override;
    void compileRequest(const std::shared_ptr<QXAskBidRequest> &request);
    void initializeAskbidWork();
    void addMqttMonitor();
    void startUp();
    void setupDetailAskBid();

    // One deep fetch for every request (not while the grey poll serves the book).
    void execute() override;
    void receivedDeepAskbidAction(const qx::Value &object);

    void initilizeGreyMarketWork();
    void cleanupGreyMarketWork();
    void subscribeGreyTopics();
    void executeGreyMarket();
    void receivedHkGreyDeepAskbidAction(const qx::Value &object);
    // A stock in IPO state whose grey market trades now (state 3).
    bool needRequestGreyQuotes() const;

    void propertyUpdatedOfSecurity(QXSecurity &security) override;
    void greyMarketStateChangedOfSecurity(QXSecurity &security) override;

    const QXBaseRequestEnginePtr &engine() const { return m_engine; }
    const QXBaseRequestEnginePtr &greyEngine() const { return m_greyEngine; }
    const std::shared_ptr<QXQuoteDetailRequest> &quoteRequest() const { return m_quoteRequest; }
    const QString &loopIdentifier() const { return m_loopIdentifier; }
    const QString &market() const { return m_market; }
    const QString &symbol() const { return m_symbol; }
    const QString &secType() const { return m_secType; }
    double loopFrequency() const { return m_loopFrequency; }
    const QStringList &greyTopics() const { return m_greyTopics; }
    const QString &greyIdentifier() const { return m_greyIdentifier; }

private:
    bool showsGreyMarketData() const;
    std::shared_ptr<QXSecurityMonitorProtocol> asMonitor();

    QXBaseRequestEnginePtr m_engine;
    QXBaseRequestEnginePtr m_greyEngine;
    std::shared_ptr<QXQuoteDetailRequest> m_quoteRequest;
    QString m_loopIdentifier;
    QString m_market;
    QString m_symbol;
    QString m_secType;
    double m_loopFrequency = 0;
    QStringList m_greyTopics;
    QString m_greyIdentifier;
};
