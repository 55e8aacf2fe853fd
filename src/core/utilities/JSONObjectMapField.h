// Field mapping operations: one statement per field of a mapping routine reads the field
// (fromJSON) or writes it (toJSON) at the key just selected on the mapper.
//
//     mapField(m_quantity, mapper[u"quantity"_qs]);               // plain: loose coercion
//     mapField(m_legs, mapper[u"legs"_qs]);                       // models (QList<shared_ptr<Leg>>)
//     mapField(m_side, mapper[u"action"_qs]);                     // raw value (RawRepresentable<E>)
//     mapField(m_type, mapper[u"orderType"_qs], orderTypeCodes);  // any transform
//
// Field shapes (E the element): E, std::optional<E>, QList<E>, QList<QList<E>>, QMap<QString, E>,
// QMap<QString, QList<E>>, and std::optional of each; a std::shared_ptr<Model> is an optional model.
// The source follows from the element: a Mappable model (by value or shared_ptr), a type with a
// RawRepresentable specialisation, else the plain coercion of JSONObjectCoercion.h.
//
// Reading never fails loudly: a missing, null or unconvertible value leaves a required field as it
// was and sets an optional one to nothing only under the nilIfMissing strategy; collection elements
// that do not convert are dropped. Writing skips optional fields that hold nothing.
#pragma once

#include "core/utilities/JSONObjectCoercion.h"
#include "core/utilities/JSONObjectMappable.h"
#include "core/utilities/JSONObjectMapper.h"
#include "core/utilities/JSONObjectTransforms.h"

#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>

namespace JSONObject {

namespace field_detail {

template <class T> struct IsSharedModel : std::false_type {};
template <class M>
struct IsSharedModel<std::shared_ptr<M>> : std::bool_constant<std::is_base_of_v<Mappable, M>> {};
template <class E> inline constexpr bool kIsModel = std::is_base_of_v<Mappable, E> || IsSharedModel<E>::value;

// ---- sources: how one element converts ----------------------------------------------------------

template <class E> struct PlainSource {
    std::optional<E> fromJSON(const qx::Value &value) const { return coerceFromJSON<E>(value); }
    qx::Value toJSON(const E &element) const { return convertToJSON(element); }
};

template <class E> struct ModelSource {
    const Mapper &mapper;

    std::optional<E> fromJSON(const qx::Value &value) const {
        if (!mappable_detail::isMap(value)) return std::nullopt;
        const QVariantMap object = value.toMap();
        if (object.isEmpty()) return std::nullopt;
        if constexpr (IsSharedModel<E>::value) {
            using M = typename E::element_type;
            std::shared_ptr<M> model =
                mappable_detail::build<M>(object, mapper.context(), mapper.depth() + 1);
            if (!model) return std::nullopt;
            return model;
        } else {
            std::shared_ptr<E> model =
                mappable_detail::build<E>(object, mapper.context(), mapper.depth() + 1);
            if (!model) return std::nullopt;
            return *model;
        }
    }

    qx::Value toJSON(const E &element) const {
        const Mappable *model = nullptr;
        if constexpr (IsSharedModel<E>::value)
            model = element.get();
        else
            model = &element;
        if (!model) return {};
        std::optional<QVariantMap> json = mappable_detail::exportModel(*model, mapper.depth() + 1);
        return json ? qx::Value(std::move(*json)) : qx::Value();
    }
};

template <class E> struct RawSource {
    std::optional<E> fromJSON(const qx::Value &value) const {
        return RawRepresentableTransform<E>().transformFromJSON(value);
    }
    qx::Value toJSON(const E &element) const { return convertToJSON(RawRepresentable<E>::rawValue(element)); }
};

template <class Tr> struct TransformSource {
    using E = typename Tr::TargetValue;
    const Mapper &mapper;
    const Tr &transform;

    std::optional<E> fromJSON(const qx::Value &value) const {
        return transform.transformFromJSON(value, mapper.context());
    }
    qx::Value toJSON(const E &element) const { return transform.transformToJSON(std::optional<E>(element)); }
};

template <class E> auto defaultSource(const Mapper &mapper) {
    if constexpr (kIsModel<E>)
        return ModelSource<E>{mapper};
    else if constexpr (HasRawValue<E>)
        return RawSource<E>{};
    else
        return PlainSource<E>{};
}

// ---- shapes: how elements are arranged in a field -----------------------------------------------

enum class ShapeKind { single, array, arrayOfArrays, dictionary, dictionaryOfArrays };

template <class F> struct Shape {
    using Element = F;
    static constexpr ShapeKind kind = ShapeKind::single;
};
template <class E> struct Shape<QList<E>> {
    using Element = E;
    static constexpr ShapeKind kind = ShapeKind::array;
};
template <class E> struct Shape<QList<QList<E>>> {
    using Element = E;
    static constexpr ShapeKind kind = ShapeKind::arrayOfArrays;
};
template <class E> struct Shape<QMap<QString, E>> {
    using Element = E;
    static constexpr ShapeKind kind = ShapeKind::dictionary;
};
template <class E> struct Shape<QMap<QString, QList<E>>> {
    using Element = E;
    static constexpr ShapeKind kind = ShapeKind::dictionaryOfArrays;
};

// Optional fields: std::optional<F>, and shared model references (null is nothing).
template <class F> struct Optionality {
    static constexpr bool optional = false;
    using Inner = F;
};
template <class F> struct Optionality<std::optional<F>> {
    static constexpr bool optional = true;
    using Inner = F;
    static bool has(const std::optional<F> &field) { return field.has_value(); }
    static const F &get(const std::optional<F> &field) { return *field; }
    static void reset(std::optional<F> &field) { field.reset(); }
};
template <class M>
requires std::is_base_of_v<Mappable, M>
struct Optionality<std::shared_ptr<M>> {
    static constexpr bool optional = true;
    using Inner = std::shared_ptr<M>;
    static bool has(const std::shared_ptr<M> &field) { return field != nullptr; }
    static const std::shared_ptr<M> &get(const std::shared_ptr<M> &field) { return field; }
    static void reset(std::shared_ptr<M> &field) { field.reset(); }
};

template <class E, class Source>
std::optional<QList<E>> readArray(const qx::Value &value, const Source &source) {
    if (value.metaType() != QMetaType::fromType<QVariantList>()) return std::nullopt;
    const QVariantList *array = static_cast<const QVariantList *>(value.constData());
    QList<E> out;
    out.reserve(array->size());
    for (const qx::Value &element : *array)
        if (std::optional<E> converted = source.fromJSON(element)) out.append(std::move(*converted));
    return out;
}

template <class E, class Source> qx::Value writeArray(const QList<E> &elements, const Source &source) {
    QVariantList out;
    out.reserve(elements.size());
    for (const E &element : elements) {
        qx::Value converted = source.toJSON(element);
        if (converted.isValid()) out.append(std::move(converted));
    }
    return out;
}

template <class F, class Source> std::optional<F> read(const qx::Value &value, const Source &source) {
    using S = Shape<F>;
    using E = typename S::Element;
    if constexpr (S::kind == ShapeKind::single) {
        return source.fromJSON(value);
    } else if constexpr (S::kind == ShapeKind::array) {
        return readArray<E>(value, source);
    } else if constexpr (S::kind == ShapeKind::arrayOfArrays) {
        if (value.metaType() != QMetaType::fromType<QVariantList>()) return std::nullopt;
        const QVariantList *outer = static_cast<const QVariantList *>(value.constData());
        F out;
        out.reserve(outer->size());
        for (const qx::Value &inner : *outer) {
            std::optional<QList<E>> converted = readArray<E>(inner, source);
            if (!converted) return std::nullopt; // every element must be an array
            out.append(std::move(*converted));
        }
        return out;
    } else {
        if (value.metaType() != QMetaType::fromType<QVariantMap>()) return std::nullopt;
        const QVariantMap *object = static_cast<const QVariantMap *>(value.constData());
        F out;
        for (auto it = object->constBegin(); it != object->constEnd(); ++it) {
            if constexpr (S::kind == ShapeKind::dictionary) {
                if (std::optional<E> converted = source.fromJSON(*it))
                    out.insert(it.key(), std::move(*converted));
            } else {
                std::optional<QList<E>> converted = readArray<E>(*it, source);
                if (!converted) return std::nullopt; // every value must be an array
                out.insert(it.key(), std::move(*converted));
            }
        }
        return out;
    }
}

template <class F, class Source> qx::Value write(const F &field, const Source &source) {
    using S = Shape<F>;
    if constexpr (S::kind == ShapeKind::single) {
        return source.toJSON(field);
    } else if constexpr (S::kind == ShapeKind::array) {
        return writeArray(field, source);
    } else if constexpr (S::kind == ShapeKind::arrayOfArrays) {
        QVariantList out;
        out.reserve(field.size());
        for (const auto &inner : field)
            out.append(writeArray(inner, source));
        return out;
    } else {
        QVariantMap out;
        for (auto it = field.constBegin(); it != field.constEnd(); ++it) {
            if constexpr (S::kind == ShapeKind::dictionary) {
                qx::Value converted = source.toJSON(*it);
                if (converted.isValid()) out.insert(it.key(), std::move(converted));
            } else {
                out.insert(it.key(), writeArray(*it, source));
            }
        }
        return out;
    }
}

template <class F, class Source> void run(F &field, Mapper &mapper, const Source &source) {
    using O = Optionality<F>;
    using Inner = typename O::Inner;
    if (mapper.direction() == Mapper::Direction::toJSON) {
        if constexpr (O::optional) {
            if (!O::has(field)) return; // nothing is written, nothing removed
            mapper.setValue(write<Inner>(O::get(field), source));
        } else {
            mapper.setValue(write<Inner>(field, source));
        }
        return;
    }
    const qx::Value value = mapper.currentValue();
    std::optional<Inner> converted;
    if (value.isValid()) converted = read<Inner>(value, source);
    if (converted) {
        field = std::move(*converted);
    } else if constexpr (O::optional) {
        if (mapper.strategy().contains(Mapper::MappingStrategy::nilIfMissing())) O::reset(field);
    }
}

template <class F> bool isNothing(const void *address) {
    const F &field = *static_cast<const F *>(address);
    if constexpr (Optionality<F>::optional)
        return !Optionality<F>::has(field);
    else if constexpr (std::is_same_v<F, QString>)
        return field.isNull();
    else if constexpr (std::is_same_v<F, qx::Value>)
        return qx::isNullValue(field);
    else
        return false;
}

template <class F> void assignSameType(void *to, const void *from) {
    *static_cast<F *>(to) = *static_cast<const F *>(from);
}

template <class F, class Map> void record(const F &field, Mapper &mapper, bool readOnly, Map &&map) {
    FieldRecord entry;
    entry.name = mapper.currentFieldName();
    entry.offset = std::ptrdiff_t(reinterpret_cast<std::uintptr_t>(&field) -
                                  reinterpret_cast<std::uintptr_t>(mapper.recordingBase()));
    entry.readOnly = readOnly;
    entry.type = std::type_index(typeid(F));
    entry.isNothing = &isNothing<F>;
    if constexpr (std::is_copy_assignable_v<F>) entry.assign = &assignSameType<F>;
    entry.map = std::forward<Map>(map);
    mapper.fieldRecorder()->record(&field, std::move(entry));
}

template <class F> using ElementOf = typename Shape<typename Optionality<F>::Inner>::Element;

} // namespace field_detail

// Maps the field at the current key with the source its element calls for.
template <class F> void mapField(F &field, Mapper &mapper) {
    if (mapper.fieldRecorder()) {
        field_detail::record(field, mapper, false,
                             [](void *address, Mapper &m) { mapField(*static_cast<F *>(address), m); });
        return;
    }
    field_detail::run(field, mapper, field_detail::defaultSource<field_detail::ElementOf<F>>(mapper));
}

// Maps the field at the current key through a transform whose target is the field's element.
template <class F, TransformProtocol Tr> void mapField(F &field, Mapper &mapper, const Tr &transform) {
    static_assert(std::is_same_v<typename Tr::TargetValue, field_detail::ElementOf<F>>,
                  "JSONObject: the transform's target must be the field's element type");
    if (mapper.fieldRecorder()) {
        field_detail::record(field, mapper, false, [transform](void *address, Mapper &m) {
            mapField(*static_cast<F *>(address), m, transform);
        });
        return;
    }
    field_detail::run(field, mapper, field_detail::TransformSource<Tr>{mapper, transform});
}

// A field that is written (toJSON) but never read back: derived values. Property copying knows
// it as read-only.
template <class F> void mapReadOnlyField(const F &field, Mapper &mapper) {
    if (mapper.fieldRecorder()) {
        field_detail::record(field, mapper, true, [](void *address, Mapper &m) {
            if (m.direction() == Mapper::Direction::toJSON) mapField(*static_cast<F *>(address), m);
        });
        return;
    }
    if (mapper.direction() == Mapper::Direction::toJSON) mapField(const_cast<F &>(field), mapper);
}

template <class F, TransformProtocol Tr>
void mapReadOnlyField(const F &field, Mapper &mapper, const Tr &transform) {
    if (mapper.fieldRecorder()) {
        field_detail::record(field, mapper, true, [transform](void *address, Mapper &m) {
            if (m.direction() == Mapper::Direction::toJSON)
                mapField(*static_cast<F *>(address), m, transform);
        });
        return;
    }
    if (mapper.direction() == Mapper::Direction::toJSON) mapField(const_cast<F &>(field), mapper, transform);
}

} // namespace JSONObject
