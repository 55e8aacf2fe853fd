// A gateway request that never fails its caller: it goes over the request channel when there
// is one, and every failure there (not ready, gateway disabled, refused publish, bad
// parameters, time-out, lost connection) sends the ordinary HTTP request instead.
#pragma once

#include "net/push/QXMQHTTPChannel.h"

#include <QByteArray>

#include <functional>
#include <memory>

// `answer` receives the gateway's answer bytes; `httpFallback` sends the HTTP request. Exactly
// one of them runs, once, on the channel's response queue (at once without a channel).
void QXMQTTRequestOrFallback(const std::shared_ptr<QXMQTTChannel> &channel, QXMQTTGateway gateway,
                             const QVariantMap &params, QXMQTTDataType dataType,
                             const std::optional<QVariantMap> &userProperties,
                             std::function<void(const QByteArray &)> answer, std::function<void()> httpFallback);
