// The order books of options and futures options of every market. A basic book shows the
// option's best bid and ask from its quote record; a deep book polls the option depth ladder
// (United States and Hong Kong options) while the option may be polled, and takes option depth
// pushes.
#pragma once

#include "data/loop/QXAskBidBaseWork.h"
#include "net/http/QXBaseRequestEngine.h"

class QXQuoteDetailRequest;

class QXOptAskBidWork : public QXAskBidBaseWork, public QXSecurityMonitorProtocol {
public:
    void initWithRequest(const std::shared_ptr<QXAskBidRequest> &request) override;
    void compileRequest(const std::shared_ptr<QXAskBidRequest> &request);

    void execute() override;
    void sendRequest();
    bool isLoopEnabled() const;
    void forceSendRequest();
    void addMonitor();
    void receivedAskbidChangedAction(const qx::Value &object);
    void formatMqtt(const qx::ValueMap &keyValues);
    void propertyUpdatedOfSecurity(QXSecurity &security) override;

    // "<underlying>_<expiry>_<strike>_<right>".
    QString mqttTopicSymbol() const;
    // The US depth request, the Hong Kong one, or none for other markets; made once.
    const QXBaseRequestEnginePtr &engine();
    // None for markets other than the United States and Hong Kong.
    const QString &loopIdentifier();
    double loopInterval() const;

    const std::shared_ptr<QXQuoteDetailRequest> &detailRequest() const { return m_detailRequest; }
    const QString &symbol() const { return m_symbol; }
    const QString &market() const { return m_market; }
    const QString &expiry() const { return m_expiry; }
    double expiryInterval() const { return m_expiryInterval; }
    const QString &strike() const { return m_strike; }
    const QString &right() const { return m_right; }
    const QString &secType() const { return m_secType; }

private:
    std::shared_ptr<QXQuoteDetailRequest> m_detailRequest;
    QString m_symbol;
    QString m_market;
    QString m_expiry;
    double m_expiryInterval = 0;
    QString m_strike;
    QString m_right;
    QString m_secType;
    QXBaseRequestEnginePtr m_engine;
    bool m_engineMade = false;
    QString m_loopIdentifier;
};
