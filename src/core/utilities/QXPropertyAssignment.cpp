#include "core/utilities/QXPropertyAssignment.h"

#include <cstdint>

namespace qx_property_assignment_detail {

class TableRecorder final : public JSONObject::FieldRecorder {
public:
    void record(const void *, JSONObject::FieldRecord record) override { records.append(std::move(record)); }

    QList<JSONObject::FieldRecord> records;
};

const void *mostDerived(const JSONObject::Mappable &model) {
    return dynamic_cast<const void *>(&model);
}

void *fieldAddress(JSONObject::Mappable &model, const JSONObject::FieldRecord &field) {
    return reinterpret_cast<void *>(reinterpret_cast<std::uintptr_t>(dynamic_cast<void *>(&model)) +
                                    field.offset);
}

const void *fieldAddress(const JSONObject::Mappable &model, const JSONObject::FieldRecord &field) {
    return reinterpret_cast<const void *>(reinterpret_cast<std::uintptr_t>(mostDerived(model)) +
                                          field.offset);
}

const QString &valueKey() {
    static const QString key = QStringLiteral("value");
    return key;
}

// The field's JSON value, as its own operation writes it.
qx::Value readAsJSON(const JSONObject::FieldRecord &field, const void *address) {
    JSONObject::Mapper mapper;
    mapper[valueKey()];
    field.map(const_cast<void *>(address), mapper); // toJSON only reads the field
    return mapper.dictionary().value(valueKey());
}

// Sets the field from a JSON value through its own operation; an unconvertible value leaves it.
void writeFromJSON(const JSONObject::FieldRecord &field, void *address, const qx::Value &value) {
    JSONObject::Mapper mapper(QVariantMap{{valueKey(), value}});
    mapper[valueKey()];
    field.map(address, mapper);
}

} // namespace qx_property_assignment_detail

QXObjectModelCache::QXObjectModelCache(const JSONObject::Mappable &instance)
    : m_modelClass(typeid(instance))
    , m_name(JSONObject::mappableTypeName(typeid(instance))) {
    qx_property_assignment_detail::TableRecorder recorder;
    JSONObject::Mapper mapper =
        JSONObject::Mapper::recorder(&recorder, qx_property_assignment_detail::mostDerived(instance));
    // Recording only notes where the fields are.
    const_cast<JSONObject::Mappable &>(instance).mapFields(mapper);
    m_propertiesCache.reserve(recorder.records.size());
    for (JSONObject::FieldRecord &record : recorder.records) {
        if (record.name.isEmpty() || !record.map) continue; // no key selected
        if (!m_propertiesMap.contains(record.name))
            m_propertiesMap.insert(record.name, m_propertiesCache.size());
        m_propertiesCache.append(QXObjectPropertyCache(std::move(record)));
    }
}

const QXObjectPropertyCache *QXObjectModelCache::property(const QString &name) const {
    const auto it = m_propertiesMap.constFind(name);
    return it == m_propertiesMap.constEnd() ? nullptr : &m_propertiesCache.at(*it);
}

QXObjectModelCacheManager &QXObjectModelCacheManager::sharedManager() {
    static QXObjectModelCacheManager manager;
    return manager;
}

std::shared_ptr<const QXObjectModelCache>
QXObjectModelCacheManager::modelCacheOfClass(const JSONObject::Mappable &instance) {
    const std::type_index type(typeid(instance));
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_modelCaches.constFind(type);
        if (it != m_modelCaches.constEnd()) return *it;
    }
    // Built outside the lock: the routine is the model's own code.
    auto built = std::make_shared<const QXObjectModelCache>(instance);
    std::lock_guard lock(m_mutex);
    const auto it = m_modelCaches.constFind(type);
    if (it != m_modelCaches.constEnd()) return *it;
    m_modelCaches.insert(type, built);
    return built;
}

QXPropertyAssignmentProtocol::~QXPropertyAssignmentProtocol() = default;

JSONObject::Mappable &QXPropertyAssignment::assignPropertiesFrom(JSONObject::Mappable &receiver,
                                                                 const JSONObject::Mappable *source, bool,
                                                                 bool, const PropertyFilter &propertyEnable) {
    if (!source) return receiver;
    auto &manager = QXObjectModelCacheManager::sharedManager();
    const std::shared_ptr<const QXObjectModelCache> receiverCache = manager.modelCacheOfClass(receiver);
    const std::shared_ptr<const QXObjectModelCache> sourceCache = manager.modelCacheOfClass(*source);
    const auto *veto = dynamic_cast<const QXPropertyAssignmentProtocol *>(&receiver);

    for (const QXObjectPropertyCache &from : sourceCache->propertiesCache()) {
        const QXObjectPropertyCache *to = receiverCache->property(from.property());
        if (!to || to->isReadonly()) continue;
        if (propertyEnable && !propertyEnable(from.property())) continue;
        if (veto && !veto->needAssignProperty(from.property(), *source)) continue;

        const JSONObject::FieldRecord &fromField = from.field();
        const JSONObject::FieldRecord &toField = to->field();
        const void *fromAddress = qx_property_assignment_detail::fieldAddress(*source, fromField);
        if (fromField.isNothing(fromAddress)) continue;
        void *toAddress = qx_property_assignment_detail::fieldAddress(receiver, toField);
        if (fromField.type == toField.type && toField.assign) {
            toField.assign(toAddress, fromAddress);
        } else {
            const qx::Value value = qx_property_assignment_detail::readAsJSON(fromField, fromAddress);
            if (value.isValid()) qx_property_assignment_detail::writeFromJSON(toField, toAddress, value);
        }
    }
    return receiver;
}

void QXPropertyAssignment::assignPropertiesFromDictionary(JSONObject::Mappable &receiver,
                                                          const QVariantMap &dictionary,
                                                          const QHash<QString, QString> &replacedKeys) {
    const std::shared_ptr<const QXObjectModelCache> cache =
        QXObjectModelCacheManager::sharedManager().modelCacheOfClass(receiver);
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        const QString name = replacedKeys.value(it.key(), it.key());
        const QXObjectPropertyCache *property = cache->property(name);
        if (!property || property->isReadonly() || !it->isValid()) continue;
        qx_property_assignment_detail::writeFromJSON(
            property->field(), qx_property_assignment_detail::fieldAddress(receiver, property->field()), *it);
    }
}
