// The push gateway as an insertion work of the typed request layer: a quote-service request
// goes over the MQTT request channel to the quote gateway, and the gateway's answer comes back
// as the layer's answer kind. Every channel failure and every answer the work cannot use ends
// in `reconnection`, so the ordinary HTTP request is sent: the gateway only ever speeds a
// request up and never fails it.
#pragma once

#include "core/security/QXSecurityRecords.h"
#include "core/utilities/QXHook.h"
#include "net/http/QXHTTPConfigs.h"
#include "net/push/QXMQHTTPChannel.h"

#include <QList>

namespace google::protobuf {
class Message;
}

#include <functional>
#include <memory>
#include <optional>

// The `any` payloads of the fundamentals and the bond details, over HTTP and the gateway alike.
using QXStockFundamentalModelList = QList<std::shared_ptr<QXStockFundamentalModel>>;
using QXBaseModelList = QList<std::shared_ptr<QXBaseModel>>;

class QXMQTTGatewayWork final : public QXHTTPInsertionWork {
public:
    // A creator's own decoder of the answer bytes; none lets the work decode.
    using Decoder = std::function<std::optional<QXHTTP::RespType>(const QByteArray &data)>;

    QXMQTTGatewayWork(QXMQTTGateway gateway, QXMQTTDataType dataType, std::optional<qx::ValueMap> params = std::nullopt,
                      std::optional<qx::Value> userInfo = std::nullopt, Decoder successed = {});

    QXMQTTGateway gateway() const { return m_gateway; }
    QXMQTTDataType dataType() const { return m_dataType; }
    const std::optional<qx::ValueMap> &params() const { return m_params; }
    const std::optional<qx::Value> &userInfo() const { return m_userInfo; }

    // Sends the work's parameters (or the configuration's, or none) over the request channel.
    // The completion runs once: on the channel's response queue, or at once on this thread when
    // there is no channel or the channel refuses without a response queue.
    void perform(const std::shared_ptr<QXHTTPConfigs::Base> &configs,
                 std::function<void(QXInsertionResult)> completion) override;

    // The result for the gateway's answer bytes: `successed` with the decoded kind, or
    // `reconnection` when they cannot be used.
    QXInsertionResult decode(const QByteArray &data) const;

    // The request channel the works use: the push manager's by default.
    static QXHook<std::shared_ptr<QXMQTTChannel>()> &channel();

private:
    static QXInsertionResult decodeAnswer(QXMQTTGateway gateway, QXMQTTDataType dataType, const Decoder &successed,
                                          const QByteArray &data);

    const QXMQTTGateway m_gateway;
    const QXMQTTDataType m_dataType;
    const std::optional<qx::ValueMap> m_params;
    const std::optional<qx::Value> m_userInfo;
    const Decoder m_successed;
};

// A protobuf message as a key-value map: every field the message holds, under its own name
// (messages as maps, repeated fields as lists, 64-bit integers as integers, enums as numbers).
qx::ValueMap QXMQTTProtoKeyValues(const google::protobuf::Message &message);
// The bond or bond-yield model of one bond record by its "secType"; none for other types or
// when the record does not map.
std::shared_ptr<QXBaseModel> QXBondModelOfRecord(const qx::ValueMap &record);
