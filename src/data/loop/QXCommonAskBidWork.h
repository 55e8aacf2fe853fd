// The order books of bonds of every market and of United Kingdom stocks, warrants and inline
// warrants: the best bid and ask (with yields for bonds) of the security's detail quote, which
// the work keeps subscribed.
#pragma once

#include "data/loop/QXAskBidBaseWork.h"

class QXQuoteDetailRequest;

class QXCommonAskBidWork : public QXAskBidBaseWork, public QXSecurityMonitorProtocol {
public:
    ~QXCommonAskBidWork() override;

    void initWithRequest(const std::shared_ptr<QXAskBidRequest> &request) override;
    void compileRequest(const std::shared_ptr<QXAskBidRequest> &request);
    void execute() override;
    void quoteLevelChange() override { execute(); }
    void propertyUpdatedOfSecurity(QXSecurity &security) override;

    const std::shared_ptr<QXQuoteDetailRequest> &quoteRequest() const { return m_quoteRequest; }
    const QString &market() const { return m_market; }
    const QString &symbol() const { return m_symbol; }

private:
    std::shared_ptr<QXQuoteDetailRequest> m_quoteRequest;
    QString m_market;
    QString m_symbol;
};
