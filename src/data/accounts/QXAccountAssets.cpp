#include "data/accounts/QXAccountAssets.h"

#include "data/accounts/QXAccountRequests.h"
#include "platform/number.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

QVariantMap QXAssetValues::valuesOfMessage(const google::protobuf::Message &message) {
    using FD = google::protobuf::FieldDescriptor;
    QVariantMap values;
    const auto *descriptor = message.GetDescriptor();
    const auto *reflection = message.GetReflection();
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const FD *field = descriptor->field(i);
        if (field->is_repeated()) continue;
        const QString name = QString::fromStdString(field->name());
        switch (field->cpp_type()) {
        case FD::CPPTYPE_DOUBLE:
            values.insert(name, reflection->GetDouble(message, field));
            break;
        case FD::CPPTYPE_FLOAT:
            values.insert(name, double(reflection->GetFloat(message, field)));
            break;
        case FD::CPPTYPE_INT64:
            values.insert(name, qint64(reflection->GetInt64(message, field)));
            break;
        case FD::CPPTYPE_INT32:
            values.insert(name, qint64(reflection->GetInt32(message, field)));
            break;
        case FD::CPPTYPE_BOOL:
            values.insert(name, reflection->GetBool(message, field));
            break;
        case FD::CPPTYPE_STRING:
            values.insert(name, QString::fromStdString(reflection->GetString(message, field)));
            break;
        case FD::CPPTYPE_MESSAGE:
            // Wrapped numbers (google.protobuf.DoubleValue): present only when set.
            if (reflection->HasField(message, field)) {
                const auto &inner = reflection->GetMessage(message, field);
                const auto *value = inner.GetDescriptor()->FindFieldByName("value");
                if (value && value->cpp_type() == FD::CPPTYPE_DOUBLE)
                    values.insert(name, inner.GetReflection()->GetDouble(inner, value));
            }
            break;
        default:
            break;
        }
    }
    return values;
}

std::optional<qx::Decimal> QXAssetValues::decimal(const QString &key) const {
    const QVariant value = m_values.value(key);
    if (value.typeId() == QMetaType::QString) {
        const qx::Decimal parsed = qx::Decimal::fromString(value.toString());
        return parsed.isNaN() ? std::nullopt : std::optional<qx::Decimal>(parsed);
    }
    const std::optional<qx::Number> number = qx::Number::fromValue(value);
    if (!number) return std::nullopt;
    return qx::Decimal::fromString(number->toString());
}

std::shared_ptr<QXBSSubAccountAsset> QXBSAccountAsset::ofSegment(quint64 segment) const {
    switch (segment) {
    case QXAccountSegmentSEC:
        return sec;
    case QXAccountSegmentFUT:
        return fut;
    case QXAccountSegmentDIGI:
        return digi;
    case QXAccountSegmentFUND:
        return fund;
    default:
        return nullptr;
    }
}

void QXBSAccountAsset::setOfSegment(quint64 segment, std::shared_ptr<QXBSSubAccountAsset> asset) {
    switch (segment) {
    case QXAccountSegmentSEC:
        sec = std::move(asset);
        break;
    case QXAccountSegmentFUT:
        fut = std::move(asset);
        break;
    case QXAccountSegmentDIGI:
        digi = std::move(asset);
        break;
    case QXAccountSegmentFUND:
        fund = std::move(asset);
        break;
    default:
        break;
    }
}

std::shared_ptr<QXIBAccountAsset> QXIBAccountAsset::fromServiceItem(const QVariantMap &item) {
    QVariantMap values = item;
    static const std::pair<const char *, const char *> renamed[] = {
        {"maintMarginReq", "maintainMarginReq"},
        {"availableFunds", "availableEE"},
        {"excessLiquidity", "excessLiquidation"},
        {"sma", "overnightLiquidation"},
    };
    for (const auto &[server, model] : renamed) {
        const QString key = QString::fromLatin1(server);
        if (values.contains(key) && !qx::isNullValue(values.value(key)))
            values.insert(QString::fromLatin1(model), values.value(key));
    }
    const QString capabilityKey = QStringLiteral("capability");
    if (values.value(capabilityKey).typeId() == QMetaType::QString) {
        const QString capability = values.take(capabilityKey).toString();
        if (capability == QLatin1String("Cash"))
            values.insert(QStringLiteral("accountType"), QStringLiteral("CASH"));
        else if (capability == QLatin1String("Reg T Margin"))
            values.insert(QStringLiteral("accountType"), QStringLiteral("MARGIN"));
    }
    return std::make_shared<QXIBAccountAsset>(std::move(values));
}
