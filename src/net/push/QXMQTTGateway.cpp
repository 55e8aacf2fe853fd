#include "net/push/QXMQTTGateway.h"

#include "net/push/QXMQ.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <cmath>

namespace {

struct GatewayRow {
    QXMQTTGateway gateway;
    const char *caseName;
    const char *raw;
    const char *topic;
    const char *path;
};

constexpr GatewayRow kGatewayRows[] = {
    {QXMQTTGateway::AUStockBrief, "AUStockBrief", "QXMQTTGatewayAUStockBrief", "gateway/quote-realtime",
     "/austock/stock_info/brief"},
    {QXMQTTGateway::AUStockProfile, "AUStockProfile", "QXMQTTGatewayAUStockProfile", "gateway/quote-realtime",
     "/austock/stock_info/profile"},
    {QXMQTTGateway::AUStockFundamental, "AUStockFundamental", "QXMQTTGatewayAUStockFundamental",
     "gateway/quote-history", "/austock/stock_info/fundamental"},
    {QXMQTTGateway::etfDeepth, "etfDeepth", "QXMQTTGatewayETFDeepth", "gateway/quote-realtime", "/etf/depth"},
    {QXMQTTGateway::fundamentalAll, "fundamentalAll", "QXMQTTGatewayFundamentalAll", "gateway/quote-history",
     "/stock_info/fundamental/all"},
    {QXMQTTGateway::connectionState, "connectionState", "QXMQTTGatewayConnectionState", "status", ""},
    {QXMQTTGateway::BONDDetail, "BONDDetail", "QXMQTTGatewayBONDDetail", "gateway/quote-history",
     "/api/global/bond/detail"},
    {QXMQTTGateway::BONDKChart, "BONDKChart", "QXMQTTGatewayBONDKChart", "gateway/quote-history",
     "/api/bond/candle_stick"},
    {QXMQTTGateway::BONDTrendChart, "BONDTrendChart", "QXMQTTGatewayBONDTrendChart", "gateway/quote-history",
     "/api/bond/time_trend"},
};

const GatewayRow &gatewayRow(QXMQTTGateway gateway) {
    return kGatewayRows[static_cast<int>(gateway)];
}

void gatewayStatusLog(QXMQTTLogLevel level, const QString &message,
                      std::source_location where = std::source_location::current()) {
    QXMQ::shared().log(level, message, std::nullopt, std::nullopt, where);
}

} // namespace

const QList<QXMQTTGateway> &QXMQTTGatewayAllCases() {
    static const QList<QXMQTTGateway> all = [] {
        QList<QXMQTTGateway> list;
        for (const GatewayRow &row : kGatewayRows)
            list.append(row.gateway);
        return list;
    }();
    return all;
}

QString QXMQTTGatewayRawValue(QXMQTTGateway gateway) {
    return QString::fromLatin1(gatewayRow(gateway).raw);
}

std::optional<QXMQTTGateway> QXMQTTGatewayFromRaw(const QString &raw) {
    for (const GatewayRow &row : kGatewayRows) {
        if (raw == QLatin1String(row.raw)) return row.gateway;
    }
    return std::nullopt;
}

QString QXMQTTGatewayCaseName(QXMQTTGateway gateway) {
    return QString::fromLatin1(gatewayRow(gateway).caseName);
}

QString QXMQTTGatewayTopic(QXMQTTGateway gateway) {
    return QString::fromLatin1(gatewayRow(gateway).topic);
}

QString QXMQTTGatewayAPIPath(QXMQTTGateway gateway) {
    return QString::fromLatin1(gatewayRow(gateway).path);
}

GatewayStatus GatewayStatus::fromData(const std::optional<QByteArray> &data) {
    if (data) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(*data, &error);
        const QJsonObject object = doc.object();
        if (error.error == QJsonParseError::NoError && doc.isObject() && !object.isEmpty()) {
            const QJsonValue enable = object.value(QStringLiteral("enable"));
            const QJsonValue interval = object.value(QStringLiteral("nextRequestInterval"));
            // Only a whole number reads as the interval.
            const double seconds = interval.toDouble();
            const bool wholeNumber = interval.isDouble() && std::isfinite(seconds) && seconds == std::trunc(seconds) &&
                                     std::fabs(seconds) < 9.2e18;
            if (enable.isBool() && wholeNumber) {
                GatewayStatus status{enable.toBool(), seconds};
                if (!status.enable) {
                    auto decode = QStringDecoder(QStringDecoder::Utf8);
                    const QString text = decode(*data);
                    gatewayStatusLog(QXMQTTLogLevel::debug, QStringLiteral("Received gateway status ") +
                                                                (decode.hasError() ? QString() : text));
                }
                return status;
            }
        }
    }
    gatewayStatusLog(QXMQTTLogLevel::warning, QStringLiteral("Received unknown gateway status data"));
    return GatewayStatus{};
}
