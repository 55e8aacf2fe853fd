// The base of every order-book work: one work serves every request of one request key (one book
// of one security). It binds the work to its security, holds the price and volume formatters,
// holds its requests weakly and delivers every response to the requests' views.
//
// Works are made by the factory (QXAskBidWorkFactory) with workWithRequest(), kept by the main
// work (QXAskBidMainWork) and live on the main thread. When a work ends it unsubscribes the push
// topics it subscribed (subscribedTopics) and removes the polls it registered.
#pragma once

#include "core/models/QXAskBidBaseResponse.h"
#include "core/utilities/QXNumberFormatter.h"
#include "data/loop/QXAskBidRequest.h"
#include "data/loop/QXLoop.h"
#include "data/loop/QXPanelStatusWork.h"
#include "net/push/QXMQTTTopicCategory.h"
#include "net/push/QXMQTTTopics.h"
#include "platform/notification_center.h"
#include "platform/number.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QXQuotesCore;
class MQTTManager;

class QXAskBidBaseWork : public QXAskBidWorkSource, public std::enable_shared_from_this<QXAskBidBaseWork> {
public:
    QXAskBidBaseWork() = default;
    ~QXAskBidBaseWork() override;
    QXAskBidBaseWork(const QXAskBidBaseWork &) = delete;
    QXAskBidBaseWork &operator=(const QXAskBidBaseWork &) = delete;

    // A new work of class W for the request: made, bound to the quotes core (held weakly; the
    // detail-quote subscriptions of basic books go there), then initWithRequest.
    template <class W>
    static std::shared_ptr<W> workWithRequest(const std::shared_ptr<QXAskBidRequest> &request,
                                              const std::shared_ptr<QXQuotesCore> &quotesCore) {
        auto work = std::make_shared<W>();
        work->m_quotesCore = quotesCore;
        work->initWithRequest(request);
        return work;
    }

    // Identity, deep flag, security, formatters; observes the quote-level change and the
    // refresh notifications. Subclasses call it first, then compile their own state.
    virtual void initWithRequest(const std::shared_ptr<QXAskBidRequest> &request);
    // Serves every request now; nothing in the base.
    virtual void execute() {}
    virtual void quoteLevelChange() {}
    virtual void refreshWork() { execute(); }

    // Delivered on a later turn of the main loop, with no error, to the views of the active
    // requests (state 2 is skipped). Nothing when the response is missing or the requests are
    // invalid.
    void response(const std::shared_ptr<QXAskBidBaseResponse> &response);
    // Delivered at once to the views of every live request, whatever its state.
    void response(const std::shared_ptr<QXAskBidBaseResponse> &response,
                  const std::optional<qx::Error> &error);
    // An IPO book, as response() but only to views that take IPO books.
    void responseIpoAskBid(const std::shared_ptr<QXAskBidBaseResponse> &response);

    // The live requests (a snapshot).
    QList<std::shared_ptr<QXAskBidRequest>> requests() const;
    void addRequest(const std::shared_ptr<QXAskBidRequest> &request);
    void removeRequest(const std::shared_ptr<QXAskBidRequest> &request);
    bool hasLiveRequest() const;
    // No live request, or none in the running state (0).
    bool isRequestsInvalid() const;
    // The market status record that applies to the security (the user core's panel status work);
    // the defaults without a signed-in user.
    QXPanelStatusModel panelStatusModel() const;

    bool isDeep() const { return m_isDeep; }
    bool isDUVWork() const { return m_isDUVWork; }
    void setIsDUVWork(bool isDUVWork) { m_isDUVWork = isDUVWork; }
    const QString &identifier() const { return m_identifier; }
    std::shared_ptr<QXSecurity> security() const override { return m_security; }
    const QXNumberFormatter &priceFormatter() const override { return m_priceFormatter; }
    const qx::NumberFormatter &volumeFormatter() const override { return m_volumeFormatter; }
    const QStringList &subscribedTopics() const { return m_subscribedTopics; }
    std::shared_ptr<QXQuotesCore> quotesCore() const { return m_quotesCore.lock(); }

    // The volume formatter of a security type: no fraction digits; five, rounded towards zero,
    // for crypto assets.
    static qx::NumberFormatter volumeFormatterForSecType(const QString &secType);
    // A poll interval of the frequency table (the application core's) by name, or
    // `fallback` without an application core.
    static double frequencyNamed(const QString &name, double fallback);

protected:
    // Attaches the work to the response, compiles it and hands it back.
    template <class R> std::shared_ptr<R> attach(std::shared_ptr<R> response) {
        if (!response) return response;
        response->setAskBidWork(shared_from_this());
        response->compileAskBid();
        return response;
    }
    // Subscribes the topics on the default connection (the crypto one for DUV works) and keeps
    // them as subscribedTopics.
    void subscribeTopics(const QXMQTTTopicsPtr &creator);
    // Observes a push category on the push manager (main thread) for the work's life; the handler
    // gets the notification's object.
    void observePush(QXMQTTTopicCategory category,
                     std::function<void(QXAskBidBaseWork &, const qx::Value &)> handler);
    // Registers a poll of the work (held weakly) and removes it when the work ends.
    template <class W> void registerLoop(const QString &identifier, double interval, void (W::*action)()) {
        QXLoop::shared().loopWithTarget(std::static_pointer_cast<W>(shared_from_this()), action, identifier,
                                        interval);
        if (!m_loopIdentifiers.contains(identifier)) m_loopIdentifiers.append(identifier);
    }
    void removeLoop(const QString &identifier);
    MQTTManager &pushManager() const;

private:
    bool m_isDeep = false;
    bool m_isDUVWork = false;
    QString m_identifier;
    std::vector<std::weak_ptr<QXAskBidRequest>> m_requests;
    std::shared_ptr<QXSecurity> m_security;
    QXNumberFormatter m_priceFormatter;
    qx::NumberFormatter m_volumeFormatter;
    QStringList m_subscribedTopics;
    std::weak_ptr<QXQuotesCore> m_quotesCore;
    QList<qx::NotificationCenter::Token> m_notificationTokens;
    QList<qx::NotificationCenter::Token> m_pushTokens;
    QStringList m_loopIdentifiers;
};
