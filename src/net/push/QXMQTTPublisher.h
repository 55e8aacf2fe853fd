// Decodes each batch of received push messages by category (protobuf for quotes, depth,
// ticks, notifications and the asset snapshot; JSON with its short keys expanded for the
// account and market topics), reduces each category's list to the form its observers expect,
// and posts one notification per category on the main thread. Keeps no state.
//
// Decoded protobuf messages travel in the notification's object as QXMQTTProtoMessage values
// (read them with QXMQTTProtoAs<T>); JSON becomes QVariantMap / QVariantList.
#pragma once

#include "net/push/QXMQTTMessage.h"
#include "platform/value.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace google::protobuf {
class Message;
}

using QXMQTTProtoMessage = std::shared_ptr<const google::protobuf::Message>;
Q_DECLARE_METATYPE(QXMQTTProtoMessage)

// The message held by `value` when it is a T; null otherwise.
template <class T> const T *QXMQTTProtoAs(const QVariant &value) {
    if (!value.canConvert<QXMQTTProtoMessage>()) return nullptr;
    return dynamic_cast<const T *>(value.value<QXMQTTProtoMessage>().get());
}

class QXMQTTPublisher {
public:
    // Where a category's object goes (the push manager's postNotificationOf on the main
    // thread in the program).
    using Poster = std::function<void(QXMQTTTopicCategory category, const qx::Value &object)>;

    // Sorts the batch by arrival time, decodes, groups and posts. `isCrypto` does not change
    // the outcome. Without a poster the objects go to the push manager on the main thread.
    static void publishResponses(const QList<QXMQTTMessagePtr> &messages, bool isCrypto, const Poster &poster = {});

    // The decoded object of one message, or null.
    static qx::Value convertMessageToMQObject(const QXMQTTMessage &message);
    // A copy of a JSON quote object with its short keys expanded ("lp" → "latestPrice"),
    // hour-trading keys moved into "hourTrading" and the "mi" keys into "minute".
    static QVariantMap convertMQObject(const QVariantMap &object);
    // Values of the mapping's source keys under their target keys; none when nothing matched.
    static std::optional<QVariantMap> convertMappingKeys(const QMap<QString, QString> &mapping,
                                                         const QVariantMap &source);
    // Posts one object per category of the grouped batch.
    static void publishCollection(const QMap<int, QVariantList> &collection, const Poster &poster = {});

    // The protobuf message name a depth topic is decoded as (tested on the trimmed topic);
    // none when the topic goes the JSON way.
    static std::optional<QString> depthMessageNameForTopic(const QString &topic);
};
