// The subscribing MQTT client: a reference-counted map of subscribed topics (the broker sees
// each text once), SUBSCRIBE packets of bounded size, everything subscribed again after each
// successful CONNACK, and received messages filed by category, buffered and handed to the
// publisher in one batch per 0.1-second tick on the delivery queue (the main thread).
#pragma once

#include "net/push/GCDTimer.h"
#include "net/push/QXMQClient.h"
#include "net/push/QXMQTTMessage.h"
#include "net/push/QXMQTTTopics.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

class QXMQTTPublisherProtocol {
public:
    virtual ~QXMQTTPublisherProtocol() = default;
    // A batch in arrival order, and the id of the connector that received it.
    virtual void publishResponses(const QList<QXMQTTMessagePtr> &messages, const QString &clientID) = 0;
};

// What every subsystem subscribes and unsubscribes push topics through.
class QXMQTTConnector : public virtual QXMQTTProtocol {
public:
    virtual quint64 maxSubscribedTopicsPerTime() const = 0;
    virtual void setMaxSubscribedTopicsPerTime(quint64 count) = 0;
    // The distinct texts of the request, in no particular order.
    virtual QStringList subscribeWithCreator(const QXMQTTTopicsPtr &topics) = 0;
    virtual QStringList subscribeWithTopics(const QList<QXMQTTTopicPtr> &topics) = 0;
    virtual void subscribeWithTopic(const QString &topic, QXMQTTQoS qos, QXMQTTTopicCategory category) = 0;
    virtual void subscribeWithTopicsQosCategory(const QStringList &topics, QXMQTTQoS qos,
                                                QXMQTTTopicCategory category) = 0;
    virtual void unsubscribeWithTopics(const std::optional<QStringList> &topics) = 0;
    virtual void unsubscribeWithCreator(const QXMQTTTopicsPtr &topics) = 0;
    virtual void resubscribeAllTopics() = 0;
    // Keys of both maps are left alone (even when their topic changed); topics of keys only in
    // `oldTopics` are unsubscribed, those of keys only in `newestTopics` subscribed. Returns
    // `newestTopics`, or none when only unsubscribing.
    virtual std::optional<QMap<QString, QString>>
    differentiatedSubscribeWithOldTopicsMap(const std::optional<QMap<QString, QString>> &oldTopics,
                                            const std::optional<QMap<QString, QString>> &newestTopics,
                                            QXMQTTQoS qos, QXMQTTTopicCategory category) = 0;
    virtual std::optional<QStringList>
    differentiatedSubscribeWithOldTopics(const std::optional<QStringList> &oldTopics,
                                         const std::optional<QStringList> &newestTopics, QXMQTTQoS qos,
                                         QXMQTTTopicCategory category) = 0;

    // The forms with QoS 1.
    void subscribeWithTopic(const QString &topic, QXMQTTTopicCategory category) {
        subscribeWithTopic(topic, QXMQTTQoS::atLeastOnce, category);
    }
    void subscribeWithTopicsCategory(const QStringList &topics, QXMQTTTopicCategory category) {
        subscribeWithTopicsQosCategory(topics, QXMQTTQoS::atLeastOnce, category);
    }
    std::optional<QMap<QString, QString>>
    differentiatedSubscribeWithOldTopicsMap(const std::optional<QMap<QString, QString>> &oldTopics,
                                            const std::optional<QMap<QString, QString>> &newestTopics,
                                            QXMQTTTopicCategory category) {
        return differentiatedSubscribeWithOldTopicsMap(oldTopics, newestTopics, QXMQTTQoS::atLeastOnce,
                                                       category);
    }
    std::optional<QStringList>
    differentiatedSubscribeWithOldTopics(const std::optional<QStringList> &oldTopics,
                                         const std::optional<QStringList> &newestTopics,
                                         QXMQTTTopicCategory category) {
        return differentiatedSubscribeWithOldTopics(oldTopics, newestTopics, QXMQTTQoS::atLeastOnce,
                                                    category);
    }
};

class QXMQ::Connector final : public QXMQ::Client,
                              public QXMQTTConnector,
                              public qx::mqtt::ClientDelegate,
                              public GCDTimerDelegate {
public:
    // One subscribed text: the topic of its first subscription and the subscriptions not yet
    // matched by an unsubscription.
    struct TopicCache {
        QXMQTTTopicPtr topicObject;
        qint64 count = 1;
        QString description() const;
    };

    // `mqttClient`: the transport (tests pass a fake); none: the library's client.
    // `deliveryQueue`: where batches are handed on (the main thread by default); it must
    // outlive the connector.
    static std::shared_ptr<Connector> create(const QString &clientID, std::weak_ptr<QXMQTTSupport> delegate,
                                             std::weak_ptr<QXMQTTPublisherProtocol> publisher,
                                             std::unique_ptr<qx::mqtt::Client> mqttClient = nullptr,
                                             qx::Executor *deliveryQueue = nullptr,
                                             qx::Clock &clock = qx::Clock::current());
    ~Connector() override;

    QXMQ::ClientCategory category() const override { return QXMQ::ClientCategory::mqtt; }

    quint64 maxSubscribedTopicsPerTime() const override;
    void setMaxSubscribedTopicsPerTime(quint64 count) override;
    QStringList subscribeWithCreator(const QXMQTTTopicsPtr &topics) override;
    QStringList subscribeWithTopics(const QList<QXMQTTTopicPtr> &topics) override;
    void subscribeWithTopic(const QString &topic, QXMQTTQoS qos, QXMQTTTopicCategory category) override;
    void subscribeWithTopicsQosCategory(const QStringList &topics, QXMQTTQoS qos,
                                        QXMQTTTopicCategory category) override;
    void unsubscribeWithTopics(const std::optional<QStringList> &topics) override;
    void unsubscribeWithCreator(const QXMQTTTopicsPtr &topics) override;
    void resubscribeAllTopics() override;
    std::optional<QMap<QString, QString>>
    differentiatedSubscribeWithOldTopicsMap(const std::optional<QMap<QString, QString>> &oldTopics,
                                            const std::optional<QMap<QString, QString>> &newestTopics,
                                            QXMQTTQoS qos, QXMQTTTopicCategory category) override;
    std::optional<QStringList>
    differentiatedSubscribeWithOldTopics(const std::optional<QStringList> &oldTopics,
                                         const std::optional<QStringList> &newestTopics, QXMQTTQoS qos,
                                         QXMQTTTopicCategory category) override;
    using QXMQTTConnector::differentiatedSubscribeWithOldTopics;
    using QXMQTTConnector::differentiatedSubscribeWithOldTopicsMap;
    using QXMQTTConnector::subscribeWithTopic;

    // A snapshot of the subscribed map (tests and diagnostics).
    QMap<QString, TopicCache> topicsMap() const;

    // ---- MQTT client callbacks ----------------------------------------------------------
    void mqttDidConnectAck(int reasonCode) override;
    void mqttDidReceiveMessage(const qx::mqtt::Message &message) override;
    void mqttDidSubscribe(const QStringList &accepted, const QStringList &failed) override;
    void mqttDidReceiveDisconnectReasonCode(int reasonCode) override;
    void mqttDidReceiveAuthReasonCode(int reasonCode) override;
    void mqttDidDisconnect(const std::optional<QString> &error) override;

    // Delivery: one batch per tick.
    void timerDidFire() override;

private:
    Connector(const QString &clientID, std::weak_ptr<QXMQTTSupport> delegate,
              std::weak_ptr<QXMQTTPublisherProtocol> publisher, std::unique_ptr<qx::mqtt::Client> mqttClient);

    void sendBatches(const QList<QList<qx::mqtt::TopicFilter>> &batches);

    std::weak_ptr<QXMQTTPublisherProtocol> m_publisher;
    std::unique_ptr<GCDTimer> m_timer;

    mutable std::mutex m_mapLock; // topicsMap, cachedResponses, topicCategories
    QMap<QString, TopicCache> m_topicsMap;
    quint64 m_maxSubscribedTopicsPerTime = 500;
    QList<QXMQTTMessagePtr> m_cachedResponses;
    QHash<QString, QXMQTTTopicCategory> m_topicCategories;
};
