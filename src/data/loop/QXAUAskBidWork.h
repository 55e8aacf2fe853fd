// The order books of Australian stocks, warrants and inline warrants: fetched over HTTP, polled
// only for users with real-time Australian quotes (level 1), and updated by depth pushes.
// Australian quote levels: 1 real time, 2 limited real time, 0 anything else.
#pragma once

#include "data/loop/QXAskBidBaseWork.h"
#include "net/http/QXBaseRequestEngine.h"

class QXAUAskBidWork : public QXAskBidBaseWork {
public:
    void initWithRequest(const std::shared_ptr<QXAskBidRequest> &request) override;
    void compile();
    void addMqttMonitor();
    void setupLoop();

    // One fetch (not a poll tick) when the requests are valid.
    void execute() override;
    void loopAction();
    void request(bool isLoop);
    bool isLoopEnable() const;
    void receivedDeepAskbidAction(const qx::Value &object);

    // The signed-in user's Australian quote level (1, 2, or 0 for anything else).
    static qint64 auQuoteLevel();
    // A new request at every read; "manualRefresh" for users without Australian quotes.
    QXBaseRequestEnginePtr engine() const;
    const QString &loopIdentifier();
    const QString &symbol() const { return m_symbol; }
    const QString &market() const { return m_market; }
    const QString &secType() const { return m_secType; }

private:
    QString m_loopIdentifier;
    QString m_symbol;
    QString m_market;
    QString m_secType;
};
