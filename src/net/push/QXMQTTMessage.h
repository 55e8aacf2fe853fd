// One received push message on its way from a connector to the message publisher. Immutable.
#pragma once

#include "net/push/QXMQTTTopicCategory.h"

#include <QByteArray>
#include <QString>

#include <memory>

enum class QXMQTTDataOption : int { delayed = 0, realtime = 1 };

class QXMQTTMessage {
public:
    QXMQTTMessage(QString topic, QByteArray payload, double timestamp, QXMQTTTopicCategory category,
                  QXMQTTDataOption dataOption)
        : m_topic(std::move(topic))
        , m_payload(std::move(payload))
        , m_timestamp(timestamp)
        , m_category(category)
        , m_dataOption(dataOption) {}

    // The topic as received, with a "delayed/" or "realtime/" prefix and any query part.
    const QString &topic() const { return m_topic; }
    const QByteArray &payload() const { return m_payload; }
    // Local time of arrival, milliseconds since 1970.
    double timestamp() const { return m_timestamp; }
    QXMQTTTopicCategory category() const { return m_category; }
    QXMQTTDataOption dataOption() const { return m_dataOption; }

private:
    const QString m_topic;
    const QByteArray m_payload;
    const double m_timestamp;
    const QXMQTTTopicCategory m_category;
    const QXMQTTDataOption m_dataOption;
};

using QXMQTTMessagePtr = std::shared_ptr<const QXMQTTMessage>;
