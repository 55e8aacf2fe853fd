#include "core/models/QXBaseModel.h"

#include "core/utilities/QXDictionaryExtension.h"
#include "platform/clock.h"
#include "platform/log.h"

#include <cmath>

QXHook<double()> &QXServerTimestampHook() {
    static QXHook<double()> hook([] { return double(qx::Clock::current().wallMs()); });
    return hook;
}

QXBaseModel::QXBaseModel() {
    const double now = QXServerTimestampHook()();
    m_latestRequestTime = now > 0 && std::isfinite(now) ? static_cast<std::uint64_t>(now) : 0;
}

QXBaseModel::QXBaseModel(KeyValues, const qx::Value &keyValues) {
    if (keyValues.metaType() != QMetaType::fromType<QVariantMap>()) return;
    QVariantMap dictionary = keyValues.toMap();
    if (!dictionary.isEmpty()) m_cachedOriginalKeyValues = std::move(dictionary);
}

QXBaseModel::~QXBaseModel() = default;

void QXBaseModel::mapFields(JSONObject::Mapper &mapper) {
    using JSONObject::Mapper;
    if (mapper.direction() == Mapper::Direction::toJSON && mapper.depth() > 4 && !mapper.fieldRecorder())
        qx::log::error("--> 递归层数过高，可能循环引用了：%1", JSONObject::mappableTypeName(typeid(*this)));
    JSONObject::mapField(m_latestRequestTime, mapper[QStringLiteral("latestRequestTime")]);
    // Read from a dictionary that carries it, never written into an export.
    if (mapper.direction() == Mapper::Direction::fromJSON && !mapper.fieldRecorder())
        JSONObject::mapField(m_cachedOriginalKeyValues, mapper[QStringLiteral("cachedOriginalKeyValues")]);
}

void QXBaseModel::didMapFields(JSONObject::Mapper &mapper) {
    JSONObject::Mappable::didMapFields(mapper);
    if (needKeyValuesCache() && mapper.direction() == JSONObject::Mapper::Direction::fromJSON)
        m_cachedOriginalKeyValues = mapper.dictionary();
}

namespace qx_base_model_detail {

bool isNonFinite(const qx::Value &value) {
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<double>()) return !std::isfinite(value.toDouble());
    if (type == QMetaType::fromType<float>()) return !std::isfinite(value.toFloat());
    if (qx::isDecimalValue(value)) return value.value<qx::Decimal>().isNaN();
    return false;
}

} // namespace qx_base_model_detail

qx::Value QXBaseModel::valueForKey(const QString &key) const {
    const std::optional<QVariantMap> exported = toJSON();
    if (!exported) return {};
    qx::Value value = JSONObject::nestedValue(*exported, key, true, QStringLiteral("."));
    if (qx::isNullValue(value) || qx_base_model_detail::isNonFinite(value)) return {};
    return value;
}

void QXBaseModel::setValueForKey(const QString &key, const qx::Value &value) {
    QVariantMap dictionary;
    JSONObject::setNestedValue(dictionary, key, true, QStringLiteral("."),
                               value.isValid() ? value : qx::nullValue());
    JSONObject::Mapper mapper(dictionary);
    mapFields(mapper);
}

void QXBaseModel::configureMapping() {
    JSONObject::Mapper::setMaximumDepth(5);
    JSONObject::Mapper::setDepthExceededHandler(
        [](const QString &, int) { qx::log::error("转换KeyValues时死循环了，或者层级过深"); });
}

QString QXBaseModel::keyValuesDescription() const {
    const std::optional<QVariantMap> exported = toJSON();
    return QXDictionaryExtension::descriptionText(exported ? qx::Value(*exported) : qx::nullValue());
}
