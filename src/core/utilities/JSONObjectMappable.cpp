#include "core/utilities/JSONObjectMappable.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace JSONObject {

Mappable::~Mappable() = default;

void Mappable::didMapFields(Mapper &) {}

std::optional<QVariantMap> Mappable::toJSON() const {
    return mappable_detail::exportModel(*this, 0);
}

Mapper Mappable::update(const QVariantMap &json, Mapper::MappingStrategy strategy, MapContext *context) {
    Mapper mapper(json, context);
    mapper.setStrategy(strategy);
    mapFields(mapper);
    didMapFields(mapper);
    return mapper;
}

std::optional<Mapper> Mappable::update(const Mappable &other, Mapper::MappingStrategy strategy,
                                       MapContext *context) {
    const std::optional<QVariantMap> json = other.toJSON();
    if (!json) return std::nullopt;
    return update(*json, strategy, context);
}

QString mappableTypeName(const std::type_info &type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && demangled ? demangled.get() : type.name());
}

namespace mappable_detail {

std::optional<QVariantMap> exportModel(const Mappable &model, int depth) {
    const int maximum = Mapper::maximumDepth();
    if (maximum > 0 && depth >= maximum) {
        Mapper::reportDepthExceeded(mappableTypeName(typeid(model)), depth);
        return std::nullopt;
    }
    Mapper mapper;
    mapper.setDepth(depth);
    // The toJSON direction only reads the model's fields.
    const_cast<Mappable &>(model).mapFields(mapper);
    if (mapper.isEmpty()) return std::nullopt;
    return mapper.takeDictionary();
}

std::optional<QVariantList> arrayOfObjects(const qx::Value &value) {
    if (value.metaType() != QMetaType::fromType<QVariantList>()) return std::nullopt;
    QVariantList array = value.toList();
    for (const qx::Value &element : std::as_const(array))
        if (!isMap(element)) return std::nullopt;
    return array;
}

std::optional<QVariantMap> objectOfObjects(const qx::Value &value) {
    if (value.metaType() != QMetaType::fromType<QVariantMap>()) return std::nullopt;
    QVariantMap dictionary = value.toMap();
    for (const qx::Value &element : std::as_const(dictionary))
        if (!isMap(element)) return std::nullopt;
    return dictionary;
}

std::optional<QByteArray> jsonBytesOf(const qx::Value &value) {
    if (value.metaType() == QMetaType::fromType<QString>()) return value.toString().toUtf8();
    if (value.metaType() == QMetaType::fromType<QByteArray>()) return value.toByteArray();
    if (value.metaType() == QMetaType::fromType<QUrl>()) return readLocalURL(value.toUrl());
    return std::nullopt;
}

} // namespace mappable_detail

} // namespace JSONObject
