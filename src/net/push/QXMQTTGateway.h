// The quote APIs the gateway answers over MQTT: for each one its raw value, the gateway topic
// its request is published to and the API path the request carries; and the gateway's status
// answer, which says whether ordinary requests are allowed and when to ask again.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

enum class QXMQTTGateway {
    AUStockBrief,
    AUStockProfile,
    AUStockFundamental,
    etfDeepth,
    fundamentalAll,
    connectionState,
    BONDDetail,
    BONDKChart,
    BONDTrendChart,
};

// Every case in declaration order.
const QList<QXMQTTGateway> &QXMQTTGatewayAllCases();
// "QXMQTTGatewayAUStockBrief" …
QString QXMQTTGatewayRawValue(QXMQTTGateway gateway);
// The case whose raw value equals `raw` exactly; none for any other text.
std::optional<QXMQTTGateway> QXMQTTGatewayFromRaw(const QString &raw);
// The case name ("BONDDetail"), as log lines show a case.
QString QXMQTTGatewayCaseName(QXMQTTGateway gateway);
// "gateway/quote-realtime", "gateway/quote-history" or "status".
QString QXMQTTGatewayTopic(QXMQTTGateway gateway);
// The API path sent as the MQTT 5 Response Topic; empty for `connectionState`.
QString QXMQTTGatewayAPIPath(QXMQTTGateway gateway);

// The gateway's answer to `connectionState`.
struct GatewayStatus {
    bool enable = false;
    double nextRequestInterval = 30.0; // seconds

    // Reads {"enable": Bool, "nextRequestInterval": integer}; anything else gives the default
    // (disabled, 30 s) and a warning.
    static GatewayStatus fromData(const std::optional<QByteArray> &data);
    bool operator==(const GatewayStatus &) const = default;
};
