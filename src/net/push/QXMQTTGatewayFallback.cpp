#include "net/push/QXMQTTGatewayFallback.h"

void QXMQTTRequestOrFallback(const std::shared_ptr<QXMQTTChannel> &channel, QXMQTTGateway gateway,
                             const QVariantMap &params, QXMQTTDataType dataType,
                             const std::optional<QVariantMap> &userProperties,
                             std::function<void(const QByteArray &)> answer, std::function<void()> httpFallback) {
    if (!channel) {
        if (httpFallback) httpFallback();
        return;
    }
    channel->request(gateway, params, dataType, userProperties,
                     [answer = std::move(answer), httpFallback = std::move(httpFallback)](
                         const QXMQTTChannelResult &result) {
                         if (result.ok()) {
                             if (answer) answer(*result.data);
                         } else if (httpFallback) {
                             httpFallback();
                         }
                     });
}
