#include "net/push/QXMQConnector.h"

#include "platform/dispatch.h"

#include <QSet>

#include <chrono>

namespace {

int pushQosValue(QXMQTTQoS qos) {
    return static_cast<int>(qos);
}

} // namespace

QString QXMQ::Connector::TopicCache::description() const {
    return QStringLiteral("[Topic(") + QString::number(count) + QStringLiteral(")] ") +
           (topicObject ? topicObject->topic() : QString());
}

QXMQ::Connector::Connector(const QString &clientID, std::weak_ptr<QXMQTTSupport> delegate,
                           std::weak_ptr<QXMQTTPublisherProtocol> publisher,
                           std::unique_ptr<qx::mqtt::Client> mqttClient)
    : QXMQ::Client(clientID, std::move(delegate), std::move(mqttClient))
    , m_publisher(std::move(publisher)) {}

std::shared_ptr<QXMQ::Connector> QXMQ::Connector::create(const QString &clientID,
                                                         std::weak_ptr<QXMQTTSupport> delegate,
                                                         std::weak_ptr<QXMQTTPublisherProtocol> publisher,
                                                         std::unique_ptr<qx::mqtt::Client> mqttClient,
                                                         qx::Executor *deliveryQueue, qx::Clock &clock) {
    std::shared_ptr<Connector> connector(
        new Connector(clientID, std::move(delegate), std::move(publisher), std::move(mqttClient)));
    connector->mqttClient().setDelegate(std::weak_ptr<qx::mqtt::ClientDelegate>(connector));
    connector->m_timer =
        std::make_unique<GCDTimer>(std::chrono::milliseconds(100), std::nullopt, true,
                                   deliveryQueue ? *deliveryQueue : qx::mainExecutor(), clock);
    connector->m_timer->start(std::weak_ptr<GCDTimerDelegate>(connector));
    return connector;
}

QXMQ::Connector::~Connector() {
    if (m_timer) m_timer->invalidate();
}

quint64 QXMQ::Connector::maxSubscribedTopicsPerTime() const {
    std::lock_guard lock(m_mapLock);
    return m_maxSubscribedTopicsPerTime;
}

void QXMQ::Connector::setMaxSubscribedTopicsPerTime(quint64 count) {
    std::lock_guard lock(m_mapLock);
    m_maxSubscribedTopicsPerTime = count;
}

QMap<QString, QXMQ::Connector::TopicCache> QXMQ::Connector::topicsMap() const {
    std::lock_guard lock(m_mapLock);
    return m_topicsMap;
}

void QXMQ::Connector::sendBatches(const QList<QList<qx::mqtt::TopicFilter>> &batches) {
    for (const auto &batch : batches)
        mqttClient().subscribe(batch);
}

// ---- subscribing ---------------------------------------------------------------------------

QStringList QXMQ::Connector::subscribeWithTopics(const QList<QXMQTTTopicPtr> &topics) {
    if (topics.isEmpty()) return {};
    logDebug(QStringLiteral("Will subscribe with %1 topics").arg(topics.size()));
    QSet<QString> texts;
    QStringList refused;
    QList<QList<qx::mqtt::TopicFilter>> batches;
    {
        std::lock_guard lock(m_mapLock);
        QList<qx::mqtt::TopicFilter> current;
        for (const QXMQTTTopicPtr &topic : topics) {
            if (!topic) continue;
            const QString &text = topic->topic();
            // A filter the broker would refuse makes it drop the connection, and the text would
            // be sent again after every CONNACK: it is never sent.
            if (!qx::mqtt::isValidTopicFilter(text)) {
                refused.append(text);
                continue;
            }
            texts.insert(text);
            const auto trimmed = QXMQTTTrimTopic(text);
            if (!trimmed) continue;
            m_topicCategories.insert(*trimmed, topic->category());
            if (auto it = m_topicsMap.find(text); it != m_topicsMap.end()) {
                ++it->count;
            } else {
                m_topicsMap.insert(text, TopicCache{topic, 1});
                current.append({text, pushQosValue(topic->qos())});
            }
            if (quint64(current.size()) >= m_maxSubscribedTopicsPerTime) {
                batches.append(current);
                current.clear();
            }
        }
        if (!current.isEmpty()) batches.append(current);
    }
    for (const QString &text : refused)
        logWarning(QStringLiteral("Refused invalid topic filter: ") + text);
    if (isCurrentClientConnected()) sendBatches(batches);
    logDebug(QStringLiteral("Subscribe %1 new topics").arg(texts.size()));
    return QStringList(texts.cbegin(), texts.cend());
}

QStringList QXMQ::Connector::subscribeWithCreator(const QXMQTTTopicsPtr &topics) {
    if (!topics) return {};
    logDebug(QStringLiteral("Will subscribe with ") +
             QXMQTTTopicCategoryNotificationText(topics->category()).value_or(QStringLiteral("Unknown")));
    const auto support = delegate();
    if (!support) return {};
    return subscribeWithTopics(topics->topics(support->getAppLanguage()));
}

void QXMQ::Connector::subscribeWithTopic(const QString &topic, QXMQTTQoS qos, QXMQTTTopicCategory category) {
    logDebug(QStringLiteral("Will subscribe with topic: ") + topic);
    subscribeWithTopics({std::make_shared<QXMQTTTopic>(topic, category, qos)});
}

void QXMQ::Connector::subscribeWithTopicsQosCategory(const QStringList &topics, QXMQTTQoS qos,
                                                     QXMQTTTopicCategory category) {
    if (topics.isEmpty()) return;
    logDebug(QStringLiteral("Will subscribe with %1 topics").arg(topics.size()));
    QList<QXMQTTTopicPtr> records;
    records.reserve(topics.size());
    for (const QString &text : topics)
        records.append(std::make_shared<QXMQTTTopic>(text, category, qos));
    subscribeWithTopics(records);
}

// ---- unsubscribing -------------------------------------------------------------------------

void QXMQ::Connector::unsubscribeWithTopics(const std::optional<QStringList> &topics) {
    if (!topics || topics->isEmpty()) return;
    logDebug(QStringLiteral("Will unsubscribe with %1 topics").arg(topics->size()));
    QSet<QString> released;
    {
        std::lock_guard lock(m_mapLock);
        for (const QString &text : *topics) {
            auto it = m_topicsMap.find(text);
            if (it == m_topicsMap.end()) continue;
            if (it->count <= 1) {
                m_topicsMap.erase(it);
                released.insert(text);
            } else {
                --it->count;
            }
        }
    }
    if (released.isEmpty()) return;
    if (isCurrentClientConnected()) mqttClient().unsubscribe(QStringList(released.cbegin(), released.cend()));
    logDebug(QStringLiteral("Unsubscribed %1 topics").arg(released.size()));
}

void QXMQ::Connector::unsubscribeWithCreator(const QXMQTTTopicsPtr &topics) {
    const auto support = delegate();
    if (!support || !topics) return;
    const QXMQTTLanguage language = support->getAppLanguage();
    logDebug(QStringLiteral("Will unsubscribe ") +
             QXMQTTTopicCategoryNotificationText(topics->category()).value_or(QStringLiteral("Unknown")));
    QStringList texts;
    for (const QXMQTTTopicPtr &topic : topics->topics(language)) {
        if (topic) texts.append(topic->topic());
    }
    unsubscribeWithTopics(texts);
}

void QXMQ::Connector::resubscribeAllTopics() {
    logDebug(QStringLiteral("Doing resubscribe action."));
    std::lock_guard lock(m_mapLock);
    if (m_topicsMap.isEmpty() || !isCurrentClientConnected()) return;
    QList<qx::mqtt::TopicFilter> filters;
    QStringList texts;
    for (auto it = m_topicsMap.cbegin(); it != m_topicsMap.cend(); ++it) {
        filters.append({it.key(), pushQosValue(it->topicObject->qos())});
        texts.append(it.key());
    }
    mqttClient().unsubscribe(texts);
    mqttClient().subscribe(filters);
}

// ---- differentiated subscription -----------------------------------------------------------

std::optional<QStringList>
QXMQ::Connector::differentiatedSubscribeWithOldTopics(const std::optional<QStringList> &oldTopics,
                                                      const std::optional<QStringList> &newestTopics,
                                                      QXMQTTQoS qos, QXMQTTTopicCategory category) {
    if (!oldTopics || oldTopics->isEmpty()) {
        if (newestTopics && !newestTopics->isEmpty())
            subscribeWithTopicsQosCategory(*newestTopics, qos, category);
        return newestTopics;
    }
    if (!newestTopics || newestTopics->isEmpty()) {
        unsubscribeWithTopics(oldTopics);
        return std::nullopt;
    }
    QSet<QString> gone(oldTopics->cbegin(), oldTopics->cend());
    QSet<QString> added(newestTopics->cbegin(), newestTopics->cend());
    const QSet<QString> old = gone;
    for (const QString &text : *newestTopics) {
        if (old.contains(text)) {
            gone.remove(text);
            added.remove(text);
        }
    }
    if (!gone.isEmpty()) unsubscribeWithTopics(QStringList(gone.cbegin(), gone.cend()));
    if (!added.isEmpty())
        subscribeWithTopicsQosCategory(QStringList(added.cbegin(), added.cend()), qos, category);
    return newestTopics;
}

std::optional<QMap<QString, QString>> QXMQ::Connector::differentiatedSubscribeWithOldTopicsMap(
    const std::optional<QMap<QString, QString>> &oldTopics,
    const std::optional<QMap<QString, QString>> &newestTopics, QXMQTTQoS qos, QXMQTTTopicCategory category) {
    if (!oldTopics || oldTopics->isEmpty()) {
        if (newestTopics && !newestTopics->isEmpty())
            subscribeWithTopicsQosCategory(newestTopics->values(), qos, category);
        return newestTopics;
    }
    if (!newestTopics || newestTopics->isEmpty()) {
        unsubscribeWithTopics(oldTopics->values());
        return std::nullopt;
    }
    QStringList gone;
    QStringList added;
    for (auto it = oldTopics->cbegin(); it != oldTopics->cend(); ++it) {
        if (!newestTopics->contains(it.key())) gone.append(it.value());
    }
    for (auto it = newestTopics->cbegin(); it != newestTopics->cend(); ++it) {
        if (!oldTopics->contains(it.key())) added.append(it.value());
    }
    if (!gone.isEmpty()) unsubscribeWithTopics(gone);
    if (!added.isEmpty()) subscribeWithTopicsQosCategory(added, qos, category);
    return newestTopics;
}

// ---- MQTT client callbacks -----------------------------------------------------------------

void QXMQ::Connector::mqttDidConnectAck(int reasonCode) {
    logInfo(QStringLiteral("Did receive connect ack: %1").arg(reasonCode));
    if (reasonCode != 0) return;
    resetReconnectDelay();
    std::lock_guard lock(m_mapLock);
    setShouldReconnecting(false);
    QList<QList<qx::mqtt::TopicFilter>> batches;
    QList<qx::mqtt::TopicFilter> current;
    for (auto it = m_topicsMap.cbegin(); it != m_topicsMap.cend(); ++it) {
        current.append({it.key(), pushQosValue(QXMQTTQoS::atLeastOnce)});
        if (quint64(current.size()) >= m_maxSubscribedTopicsPerTime) {
            batches.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty()) batches.append(current);
    sendBatches(batches);
}

void QXMQ::Connector::mqttDidReceiveMessage(const qx::mqtt::Message &message) {
    logDebug(QStringLiteral("Did receive message ") + message.topic);
    bool unmatched = false;
    {
        std::lock_guard lock(m_mapLock);
        const bool delayed = message.topic.startsWith(QLatin1String("delayed"));
        const auto trimmed = QXMQTTTrimTopic(message.topic);
        if (!trimmed) return;
        QXMQTTTopicCategory category = m_topicCategories.value(*trimmed, QXMQTTTopicCategory::unknown);
        if (category == QXMQTTTopicCategory::unknown) {
            const auto found = QXMQTTTopicCategoryWithTrimmedTopic(trimmed);
            if (!found) {
                unmatched = true;
            } else {
                m_topicCategories.insert(*trimmed, *found);
                category = *found;
            }
        }
        if (!unmatched && category != QXMQTTTopicCategory::unknown) {
            m_cachedResponses.append(std::make_shared<const QXMQTTMessage>(
                message.topic, message.payload, double(qx::Clock::current().wallMs()), category,
                delayed ? QXMQTTDataOption::delayed : QXMQTTDataOption::realtime));
        }
    }
    if (unmatched) logError(QStringLiteral("No matched category of topic"));
}

void QXMQ::Connector::mqttDidSubscribe(const QStringList &, const QStringList &failed) {
    if (!failed.isEmpty()) logInfo(QStringLiteral("Failed subscribe: ") + failed.join(QStringLiteral(", ")));
}

void QXMQ::Connector::mqttDidReceiveDisconnectReasonCode(int reasonCode) {
    logInfo(QStringLiteral("Did receive disconnect response: %1").arg(reasonCode));
}

void QXMQ::Connector::mqttDidReceiveAuthReasonCode(int reasonCode) {
    logDebug(QStringLiteral("Did receive Auth Reason Code: %1").arg(reasonCode));
}

void QXMQ::Connector::mqttDidDisconnect(const std::optional<QString> &error) {
    countDisconnectLog();
    if (shouldLogDisconnectInfo())
        logInfo(QStringLiteral("Did disconnect with err: ") + error.value_or(QStringLiteral("nil")));
    if (shouldReconnecting()) reconnectAfterDisconnect();
}

// ---- delivery ------------------------------------------------------------------------------

void QXMQ::Connector::timerDidFire() {
    QList<QXMQTTMessagePtr> batch;
    {
        std::lock_guard lock(m_mapLock);
        if (m_cachedResponses.isEmpty()) return;
        batch.swap(m_cachedResponses);
    }
    const auto publisher = m_publisher.lock();
    if (!publisher) return; // taken out of the buffer and lost
    if (const auto queue = responseQueue()) {
        queue->post([publisher, batch = std::move(batch), id = clientID()] {
            publisher->publishResponses(batch, id);
        });
    } else {
        publisher->publishResponses(batch, clientID());
    }
}
