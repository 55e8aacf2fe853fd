#include "net/push/QXMQTTGatewayWork.h"

#include "common.pb.h"
#include "core/models/QXBaseStock.h"
#include "core/models/QXBondStockModel.h"
#include "core/utilities/QXCodePredicates.h"
#include "net/push/MQTTManager.h"
#include "platform/json.h"
#include "platform/log.h"
#include "quote_common.pb.h"

#include <google/protobuf/message.h>
#include <google/protobuf/reflection.h>

namespace {

using google::protobuf::FieldDescriptor;

qx::Value gatewayWorkFieldValue(const google::protobuf::Message &message, const FieldDescriptor *field, int index) {
    const auto *r = message.GetReflection();
    const bool repeated = field->is_repeated();
    switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
        return qint64(repeated ? r->GetRepeatedInt32(message, field, index) : r->GetInt32(message, field));
    case FieldDescriptor::CPPTYPE_INT64:
        return qint64(repeated ? r->GetRepeatedInt64(message, field, index) : r->GetInt64(message, field));
    case FieldDescriptor::CPPTYPE_UINT32:
        return qint64(repeated ? r->GetRepeatedUInt32(message, field, index) : r->GetUInt32(message, field));
    case FieldDescriptor::CPPTYPE_UINT64:
        return quint64(repeated ? r->GetRepeatedUInt64(message, field, index) : r->GetUInt64(message, field));
    case FieldDescriptor::CPPTYPE_DOUBLE:
        return repeated ? r->GetRepeatedDouble(message, field, index) : r->GetDouble(message, field);
    case FieldDescriptor::CPPTYPE_FLOAT:
        return double(repeated ? r->GetRepeatedFloat(message, field, index) : r->GetFloat(message, field));
    case FieldDescriptor::CPPTYPE_BOOL:
        return repeated ? r->GetRepeatedBool(message, field, index) : r->GetBool(message, field);
    case FieldDescriptor::CPPTYPE_ENUM:
        return qint64(repeated ? r->GetRepeatedEnumValue(message, field, index) : r->GetEnumValue(message, field));
    case FieldDescriptor::CPPTYPE_STRING: {
        const std::string text = repeated ? r->GetRepeatedString(message, field, index) : r->GetString(message, field);
        if (field->type() == FieldDescriptor::TYPE_BYTES) return QByteArray::fromStdString(text);
        return QString::fromStdString(text);
    }
    case FieldDescriptor::CPPTYPE_MESSAGE:
        return QXMQTTProtoKeyValues(repeated ? r->GetRepeatedMessage(message, field, index) : r->GetMessage(message, field));
    }
    return {};
}

// The envelope's payload unpacked as M; none when the bytes are no envelope, its "ret" is not 0,
// it carries no data or the data is another message.
template <class M> std::optional<M> gatewayWorkUnpack(const QByteArray &data) {
    com::quarnhold::common::ApiResultPB envelope;
    if (!envelope.ParseFromArray(data.constData(), int(data.size()))) return std::nullopt;
    if (envelope.ret() != 0 || !envelope.has_data()) return std::nullopt;
    M message;
    if (!envelope.data().UnpackTo(&message)) return std::nullopt;
    return message;
}

} // namespace

qx::ValueMap QXMQTTProtoKeyValues(const google::protobuf::Message &message) {
    qx::ValueMap map;
    std::vector<const FieldDescriptor *> fields;
    message.GetReflection()->ListFields(message, &fields);
    for (const FieldDescriptor *field : fields) {
        const QString key = QString::fromStdString(field->name());
        if (field->is_repeated()) {
            qx::ValueList list;
            const int n = message.GetReflection()->FieldSize(message, field);
            for (int i = 0; i < n; ++i) list.append(gatewayWorkFieldValue(message, field, i));
            map.insert(key, list);
        } else {
            map.insert(key, gatewayWorkFieldValue(message, field, 0));
        }
    }
    return map;
}

std::shared_ptr<QXBaseModel> QXBondModelOfRecord(const qx::ValueMap &record) {
    const QString secType = record.value(QStringLiteral("secType")).toString();
    if (QXCodePredicates::isBONDSecType(secType)) return JSONObject::modelFromJSON<QXBondStockModel>(record);
    if (QXCodePredicates::isBONDYIELDSecType(secType)) return JSONObject::modelFromJSON<QXBondYieldStockModel>(record);
    return nullptr;
}

QXMQTTGatewayWork::QXMQTTGatewayWork(QXMQTTGateway gateway, QXMQTTDataType dataType, std::optional<qx::ValueMap> params,
                                     std::optional<qx::Value> userInfo, Decoder successed)
    : m_gateway(gateway)
    , m_dataType(dataType)
    , m_params(std::move(params))
    , m_userInfo(std::move(userInfo))
    , m_successed(std::move(successed)) {}

QXHook<std::shared_ptr<QXMQTTChannel>()> &QXMQTTGatewayWork::channel() {
    static QXHook<std::shared_ptr<QXMQTTChannel>()> hook(
        []() -> std::shared_ptr<QXMQTTChannel> { return MQTTManager::shared().httpChannel(); });
    return hook;
}

void QXMQTTGatewayWork::perform(const std::shared_ptr<QXHTTPConfigs::Base> &configs,
                                std::function<void(QXInsertionResult)> completion) {
    qx::ValueMap params;
    if (m_params) {
        params = *m_params;
    } else if (const auto datas = std::dynamic_pointer_cast<QXHTTPConfigs::Datas>(configs)) {
        params = datas->parameters.value_or(qx::ValueMap{});
    }
    const auto finish = [completion = std::move(completion)](QXInsertionResult result) {
        if (completion) completion(std::move(result));
    };
    const std::shared_ptr<QXMQTTChannel> requestChannel = channel()();
    if (!requestChannel) {
        finish(QXInsertionResult::reconnection());
        return;
    }
    // What decoding needs travels with the channel's completion, so the answer is read even
    // when the caller has let the work go.
    requestChannel->request(m_gateway, params, m_dataType, std::nullopt,
                            [gateway = m_gateway, dataType = m_dataType, successed = m_successed,
                             finish](const QXMQTTChannelResult &result) {
                                if (!result.ok()) {
                                    const QString description = result.error ? result.error->description() : QString();
                                    qx::log::warning([&] {
                                        return QStringLiteral("Gateway 请求异常 ") + description +
                                               QStringLiteral("，重新发起短链接请求");
                                    });
                                    finish(QXInsertionResult::reconnection());
                                    return;
                                }
                                finish(decodeAnswer(gateway, dataType, successed, *result.data));
                            });
}

QXInsertionResult QXMQTTGatewayWork::decode(const QByteArray &data) const {
    return decodeAnswer(m_gateway, m_dataType, m_successed, data);
}

QXInsertionResult QXMQTTGatewayWork::decodeAnswer(QXMQTTGateway gateway, QXMQTTDataType dataType,
                                                  const Decoder &successed, const QByteArray &data) {
    if (successed) {
        if (std::optional<QXHTTP::RespType> kind = successed(data))
            return QXInsertionResult::successed(data, std::move(*kind));
    }
    if (dataType == QXMQTTDataType::json) {
        const std::optional<qx::Value> object = qx::parseJson(data);
        if (!object) return QXInsertionResult::reconnection();
        return QXInsertionResult::successed(data, QXHTTP::RespType::json(*object));
    }
    namespace q = com::quarnhold::quote;
    switch (gateway) {
    case QXMQTTGateway::fundamentalAll: {
        const auto message = gatewayWorkUnpack<q::GlobalFundamentalsPB>(data);
        if (!message) break;
        QXStockFundamentalModelList models;
        for (const q::GlobalFundamentalPB &item : message->items()) {
            if (auto model = JSONObject::modelFromJSON<QXStockFundamentalModel>(QXMQTTProtoKeyValues(item)))
                models.append(std::move(model));
        }
        return QXInsertionResult::successed(data, QXHTTP::RespType::any(QVariant::fromValue(models)));
    }
    case QXMQTTGateway::BONDDetail: {
        const auto message = gatewayWorkUnpack<q::BondDetailsPB>(data);
        if (!message) break;
        QXBaseModelList models;
        for (const q::BondDetailPB &item : message->items()) {
            const qx::ValueMap record = QXMQTTProtoKeyValues(item);
            std::shared_ptr<QXBaseModel> model = QXBondModelOfRecord(record);
            if (!model) model = JSONObject::modelFromJSON<QXBaseStock>(record);
            if (model) models.append(std::move(model));
        }
        return QXInsertionResult::successed(data, QXHTTP::RespType::any(QVariant::fromValue(models)));
    }
    case QXMQTTGateway::BONDKChart: {
        // The candle series as the key-value map the HTTP answer's "data" carries.
        const auto message = gatewayWorkUnpack<q::BondKLineRespPB>(data);
        if (!message) break;
        return QXInsertionResult::successed(data, QXHTTP::RespType::any(QXMQTTProtoKeyValues(*message)));
    }
    case QXMQTTGateway::BONDTrendChart: {
        const auto message = gatewayWorkUnpack<q::BondTimeTrendRespPB>(data);
        if (!message) break;
        return QXInsertionResult::successed(data, QXHTTP::RespType::any(QXMQTTProtoKeyValues(*message)));
    }
    default:
        // The Australian and ETF-depth answers in protobuf are not decoded here.
        break;
    }
    return QXInsertionResult::reconnection();
}
