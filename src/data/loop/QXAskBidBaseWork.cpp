#include "data/loop/QXAskBidBaseWork.h"

#include "core/utilities/QXCodePredicates.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXAuthInfoWork.h"
#include "data/loop/QXLoopFrequencyWork.h"
#include "data/loop/QXQuotesCore.h"
#include "data/loop/QXUserCore.h"
#include "net/push/MQTTManager.h"
#include "platform/dispatch.h"

QXAskBidBaseWork::~QXAskBidBaseWork() {
    auto &center = qx::NotificationCenter::defaultCenter();
    for (const auto token : std::as_const(m_notificationTokens))
        center.removeObserver(token);
    MQTTManager &manager = pushManager();
    for (const auto token : std::as_const(m_pushTokens))
        manager.notificationCenter().removeObserver(token);
    for (const QString &identifier : std::as_const(m_loopIdentifiers))
        QXLoop::shared().removeLoopWorkWithIdentifier(identifier);
    if (!m_subscribedTopics.isEmpty()) {
        const auto connector = m_isDUVWork ? manager.cryptoMQ() : manager.defaultMQ();
        if (connector) connector->unsubscribeWithTopics(m_subscribedTopics);
    }
}

void QXAskBidBaseWork::initWithRequest(const std::shared_ptr<QXAskBidRequest> &request) {
    if (!request) return;
    m_identifier = request->currentReqIdentifier();
    m_isDeep = request->isDeep();
    m_security = request->security();
    if (m_security) {
        m_priceFormatter = QXNumberFormatter::formatterWithMarket(m_security->market(), m_security->symbol(),
                                                                  m_security->secType());
        m_volumeFormatter = volumeFormatterForSecType(m_security->secType());
    }
    std::weak_ptr<QXAskBidBaseWork> weak = weak_from_this();
    auto &center = qx::NotificationCenter::defaultCenter();
    m_notificationTokens.append(center.observe(
        kQXUserQuotesLevelChangedNotification,
        [weak](const qx::Notification &) {
            if (const auto self = weak.lock()) self->quoteLevelChange();
        },
        qx::NotificationCenter::Delivery::Main));
    m_notificationTokens.append(center.observe(
        QStringLiteral("com.iquarn.notification.refreshExternalStock"),
        [weak](const qx::Notification &) {
            if (const auto self = weak.lock()) self->refreshWork();
        },
        qx::NotificationCenter::Delivery::Main));
}

qx::NumberFormatter QXAskBidBaseWork::volumeFormatterForSecType(const QString &secType) {
    qx::NumberFormatter formatter(qx::NumberFormatter::Style::Decimal);
    formatter.setMaximumFractionDigits(0);
    if (QXCodePredicates::isCCSecType(secType)) {
        formatter.setMaximumFractionDigits(5);
        // Quantities are never negative: rounding down is rounding towards zero.
        formatter.setRoundingMode(qx::RoundingMode::Down);
    }
    return formatter;
}

double QXAskBidBaseWork::frequencyNamed(const QString &name, double fallback) {
    const auto application = QXApplication::sharedApplication();
    const auto frequencies = application ? application->frequencies() : nullptr;
    return frequencies ? frequencies->frequency(name) : fallback;
}

// --- Requests ---

QList<std::shared_ptr<QXAskBidRequest>> QXAskBidBaseWork::requests() const {
    QList<std::shared_ptr<QXAskBidRequest>> live;
    for (const auto &weak : m_requests)
        if (auto request = weak.lock()) live.append(std::move(request));
    return live;
}

void QXAskBidBaseWork::addRequest(const std::shared_ptr<QXAskBidRequest> &request) {
    if (!request) return;
    std::erase_if(m_requests, [](const auto &weak) { return weak.expired(); });
    for (const auto &weak : m_requests)
        if (weak.lock() == request) return;
    m_requests.push_back(request);
}

void QXAskBidBaseWork::removeRequest(const std::shared_ptr<QXAskBidRequest> &request) {
    std::erase_if(m_requests, [&](const auto &weak) {
        const auto live = weak.lock();
        return !live || live == request;
    });
}

bool QXAskBidBaseWork::hasLiveRequest() const {
    return std::any_of(m_requests.begin(), m_requests.end(),
                       [](const auto &weak) { return !weak.expired(); });
}

bool QXAskBidBaseWork::isRequestsInvalid() const {
    const auto live = requests();
    return std::none_of(live.begin(), live.end(), [](const auto &request) { return request->state() == 0; });
}

QXPanelStatusModel QXAskBidBaseWork::panelStatusModel() const {
    const auto application = QXApplication::sharedApplication();
    const auto user = application ? application->userCore() : nullptr;
    if (!user || !m_security) return {};
    return user->panelStatusWork()->panelStatusOfSecurity(*m_security);
}

// --- Delivery ---

void QXAskBidBaseWork::response(const std::shared_ptr<QXAskBidBaseResponse> &response) {
    if (!response || isRequestsInvalid()) return;
    for (const auto &request : requests()) {
        if (request->state() == 2) continue;
        const std::weak_ptr<QXAskBidResponse> target = request->askBidTarget();
        if (target.expired()) continue;
        qx::dispatch::postToMain([target, response] {
            if (const auto view = target.lock()) view->askBidResponse(response, std::nullopt);
        });
    }
}

void QXAskBidBaseWork::response(const std::shared_ptr<QXAskBidBaseResponse> &response,
                                const std::optional<qx::Error> &error) {
    if (isRequestsInvalid()) return;
    for (const auto &request : requests())
        if (const auto view = request->askBidTarget()) view->askBidResponse(response, error);
}

void QXAskBidBaseWork::responseIpoAskBid(const std::shared_ptr<QXAskBidBaseResponse> &response) {
    if (!response || isRequestsInvalid()) return;
    for (const auto &request : requests()) {
        if (request->state() == 2) continue;
        const auto view = request->askBidTarget();
        if (!view || !view->respondsToIpoAskBidResponse()) continue;
        const std::weak_ptr<QXAskBidResponse> target = view;
        qx::dispatch::postToMain([target, response] {
            if (const auto v = target.lock()) v->ipoAskBidResponse(response, std::nullopt);
        });
    }
}

// --- Push and loops ---

MQTTManager &QXAskBidBaseWork::pushManager() const {
    return QXQuotesCore::pushManager();
}

void QXAskBidBaseWork::subscribeTopics(const QXMQTTTopicsPtr &creator) {
    if (!creator) return;
    MQTTManager &manager = pushManager();
    const auto connector = m_isDUVWork ? manager.cryptoMQ() : manager.defaultMQ();
    if (!connector) return;
    const QStringList topics = connector->subscribeWithCreator(creator);
    for (const QString &topic : topics)
        if (!m_subscribedTopics.contains(topic)) m_subscribedTopics.append(topic);
}

void QXAskBidBaseWork::observePush(QXMQTTTopicCategory category,
                                   std::function<void(QXAskBidBaseWork &, const qx::Value &)> handler) {
    std::weak_ptr<QXAskBidBaseWork> weak = weak_from_this();
    m_pushTokens.append(pushManager().observe(
        category,
        [weak, handler](const qx::Notification &notification) {
            if (const auto self = weak.lock()) handler(*self, notification.object);
        },
        qx::NotificationCenter::Delivery::Main));
}

void QXAskBidBaseWork::removeLoop(const QString &identifier) {
    if (identifier.isEmpty()) return;
    QXLoop::shared().removeLoopWorkWithIdentifier(identifier);
    m_loopIdentifiers.removeAll(identifier);
}
