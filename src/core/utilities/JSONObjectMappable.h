// Models read from and written to JSON objects through one mapping routine, and arrays and
// text-keyed dictionaries of such models.
//
// A model derives from Mappable and overrides mapFields(); a subclass calls its base's routine
// first, so one virtual chain maps a whole class hierarchy. Builds make the instance with
// `M::makeInstance(mapper)` when the type declares one (it may refuse with null, or hand out a
// prepared instance), otherwise with `std::make_shared<M>()`.
#pragma once

#include "core/utilities/JSONObjectMapper.h"
#include "platform/json.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <typeinfo>

namespace JSONObject {

class Mappable {
public:
    virtual ~Mappable();

    // The model's mapping routine; runs in both directions.
    virtual void mapFields(Mapper &mapper) = 0;
    // After a fromJSON build or update has mapped every field: derived fields are computed here.
    // An override does its own work, then calls its base's hook.
    virtual void didMapFields(Mapper &mapper);

    // The model's dictionary, or nothing when the routine wrote nothing.
    std::optional<QVariantMap> toJSON() const;
    // Maps a dictionary into this model (no factory, no empty check) and returns the mapper, whose
    // used and unused keys the caller may read.
    Mapper update(const QVariantMap &json, Mapper::MappingStrategy strategy = {},
                  MapContext *context = nullptr);
    // Maps another model's dictionary into this model; nothing (and no change) when it writes nothing.
    std::optional<Mapper> update(const Mappable &other, Mapper::MappingStrategy strategy = {},
                                 MapContext *context = nullptr);

protected:
    Mappable() = default;
    Mappable(const Mappable &) = default;
    Mappable(Mappable &&) = default;
    Mappable &operator=(const Mappable &) = default;
    Mappable &operator=(Mappable &&) = default;
};

// The readable name of a model's type (for the depth handler and the model cache).
QString mappableTypeName(const std::type_info &type);

namespace mappable_detail {

template <class M>
concept HasMakeInstance = requires(const Mapper &mapper) {
    M::makeInstance(mapper);
};

template <class M> std::shared_ptr<M> makeInstance(const Mapper &mapper) {
    if constexpr (HasMakeInstance<M>)
        return std::dynamic_pointer_cast<M>(M::makeInstance(mapper)); // another type gives none
    else
        return std::make_shared<M>();
}

// The export at one nesting level; a level at or beyond the maximum depth writes nothing.
std::optional<QVariantMap> exportModel(const Mappable &model, int depth);

template <class M> std::shared_ptr<M> buildModel(Mapper &mapper) {
    if (mapper.isEmpty()) return nullptr;
    std::shared_ptr<M> model = makeInstance<M>(mapper);
    if (!model) return nullptr;
    model->mapFields(mapper);
    model->didMapFields(mapper);
    return model;
}

template <class M> std::shared_ptr<M> build(const QVariantMap &json, MapContext *context, int depth) {
    Mapper mapper(json, context);
    mapper.setDepth(depth);
    return buildModel<M>(mapper);
}

inline bool isMap(const qx::Value &value) {
    return value.metaType() == QMetaType::fromType<QVariantMap>();
}

// An array whose elements are all objects, or nothing.
std::optional<QVariantList> arrayOfObjects(const qx::Value &value);
// An object whose values are all objects, or nothing.
std::optional<QVariantMap> objectOfObjects(const qx::Value &value);
// The JSON bytes a value stands for: a text's UTF-8, bytes as they are, a local file URL's
// contents; nothing for anything else.
std::optional<QByteArray> jsonBytesOf(const qx::Value &value);

} // namespace mappable_detail

// ---- single models ----------------------------------------------------------------------------

template <class M> std::shared_ptr<M> modelFromJSON(const QVariantMap &json, MapContext *context = nullptr) {
    return mappable_detail::build<M>(json, context, 0);
}

template <class M> std::shared_ptr<M> modelFromData(const QByteArray &data, MapContext *context = nullptr) {
    Mapper mapper = Mapper::fromData(data, context);
    return mappable_detail::buildModel<M>(mapper);
}

template <class M>
std::shared_ptr<M> modelFromJSONString(const QString &text, MapContext *context = nullptr) {
    return modelFromData<M>(text.toUtf8(), context);
}

// Local file URLs only.
template <class M> std::shared_ptr<M> modelFromURL(const QUrl &url, MapContext *context = nullptr) {
    Mapper mapper = Mapper::fromURL(url, context);
    return mappable_detail::buildModel<M>(mapper);
}

template <class M> std::shared_ptr<M> modelFromFilePath(const QString &path, MapContext *context = nullptr) {
    return modelFromURL<M>(QUrl::fromLocalFile(path), context);
}

// A new model of type M with the same mapped fields, or none when the routine writes nothing.
template <class M> std::shared_ptr<M> copy(const M &model) {
    const std::optional<QVariantMap> json = model.toJSON();
    if (!json) return nullptr;
    return modelFromJSON<M>(*json);
}

// ---- arrays of models -------------------------------------------------------------------------

// From an array of objects; elements that are not objects or build no model are dropped.
template <class M>
QList<std::shared_ptr<M>> modelsFromJSONArray(const QVariantList &array, MapContext *context = nullptr) {
    QList<std::shared_ptr<M>> models;
    models.reserve(array.size());
    for (const qx::Value &element : array) {
        if (!mappable_detail::isMap(element)) continue;
        if (std::shared_ptr<M> model = modelFromJSON<M>(element.toMap(), context))
            models.append(std::move(model));
    }
    return models;
}

template <class M>
std::optional<QList<std::shared_ptr<M>>> modelsFromData(const QByteArray &data,
                                                        MapContext *context = nullptr);

// From any JSON value: an array of objects, JSON text (QString), JSON bytes or a local file URL.
// An array holding anything but objects gives none; an empty array gives an empty list.
template <class M>
std::optional<QList<std::shared_ptr<M>>> modelsFromJSONObject(const qx::Value &value,
                                                              MapContext *context = nullptr) {
    if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        const std::optional<QVariantList> array = mappable_detail::arrayOfObjects(value);
        if (!array) return std::nullopt;
        return modelsFromJSONArray<M>(*array, context);
    }
    const std::optional<QByteArray> data = mappable_detail::jsonBytesOf(value);
    if (!data) return std::nullopt;
    return modelsFromData<M>(*data, context);
}

template <class M>
std::optional<QList<std::shared_ptr<M>>> modelsFromData(const QByteArray &data, MapContext *context) {
    const std::optional<qx::Value> parsed = qx::parseJson(data);
    const std::optional<QVariantList> array =
        parsed ? mappable_detail::arrayOfObjects(*parsed) : std::nullopt;
    if (!array) return std::nullopt;
    return modelsFromJSONArray<M>(*array, context);
}

template <class M>
std::optional<QList<std::shared_ptr<M>>> modelsFromJSONString(const QString &text,
                                                              MapContext *context = nullptr) {
    return modelsFromData<M>(text.toUtf8(), context);
}

template <class M>
std::optional<QList<std::shared_ptr<M>>> modelsFromURL(const QUrl &url, MapContext *context = nullptr) {
    const std::optional<QByteArray> data = readLocalURL(url);
    if (!data) return std::nullopt;
    return modelsFromData<M>(*data, context);
}

template <class M>
std::optional<QList<std::shared_ptr<M>>> modelsFromFilePath(const QString &path,
                                                            MapContext *context = nullptr) {
    return modelsFromURL<M>(QUrl::fromLocalFile(path), context);
}

// The models' dictionaries; models that write nothing are dropped; none when nothing is left.
template <class M> std::optional<QVariantList> toJSON(const QList<std::shared_ptr<M>> &models) {
    QVariantList array;
    array.reserve(models.size());
    for (const std::shared_ptr<M> &model : models)
        if (model)
            if (std::optional<QVariantMap> json = model->toJSON()) array.append(std::move(*json));
    if (array.isEmpty()) return std::nullopt;
    return array;
}

// ---- text-keyed dictionaries of models ----------------------------------------------------------

template <class M>
QMap<QString, std::shared_ptr<M>> modelDictionaryFromJSONDictionary(const QVariantMap &dictionary,
                                                                    MapContext *context = nullptr) {
    QMap<QString, std::shared_ptr<M>> models;
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        if (!mappable_detail::isMap(*it)) continue;
        if (std::shared_ptr<M> model = modelFromJSON<M>(it->toMap(), context)) models.insert(it.key(), model);
    }
    return models;
}

template <class M>
std::optional<QMap<QString, std::shared_ptr<M>>> modelDictionaryFromData(const QByteArray &data,
                                                                         MapContext *context = nullptr) {
    const std::optional<qx::Value> parsed = qx::parseJson(data);
    const std::optional<QVariantMap> dictionary =
        parsed ? mappable_detail::objectOfObjects(*parsed) : std::nullopt;
    if (!dictionary) return std::nullopt;
    return modelDictionaryFromJSONDictionary<M>(*dictionary, context);
}

template <class M>
std::optional<QMap<QString, std::shared_ptr<M>>>
modelDictionaryFromJSONObject(const qx::Value &value, MapContext *context = nullptr) {
    if (value.metaType() == QMetaType::fromType<QVariantMap>()) {
        const std::optional<QVariantMap> dictionary = mappable_detail::objectOfObjects(value);
        if (!dictionary) return std::nullopt;
        return modelDictionaryFromJSONDictionary<M>(*dictionary, context);
    }
    const std::optional<QByteArray> data = mappable_detail::jsonBytesOf(value);
    if (!data) return std::nullopt;
    return modelDictionaryFromData<M>(*data, context);
}

template <class M>
std::optional<QMap<QString, std::shared_ptr<M>>>
modelDictionaryFromJSONString(const QString &text, MapContext *context = nullptr) {
    return modelDictionaryFromData<M>(text.toUtf8(), context);
}

template <class M>
std::optional<QMap<QString, std::shared_ptr<M>>> modelDictionaryFromURL(const QUrl &url,
                                                                        MapContext *context = nullptr) {
    const std::optional<QByteArray> data = readLocalURL(url);
    if (!data) return std::nullopt;
    return modelDictionaryFromData<M>(*data, context);
}

template <class M>
std::optional<QMap<QString, std::shared_ptr<M>>> modelDictionaryFromFilePath(const QString &path,
                                                                             MapContext *context = nullptr) {
    return modelDictionaryFromURL<M>(QUrl::fromLocalFile(path), context);
}

template <class M> std::optional<QVariantMap> toJSON(const QMap<QString, std::shared_ptr<M>> &models) {
    QVariantMap dictionary;
    for (auto it = models.constBegin(); it != models.constEnd(); ++it)
        if (*it)
            if (std::optional<QVariantMap> json = (*it)->toJSON())
                dictionary.insert(it.key(), std::move(*json));
    if (dictionary.isEmpty()) return std::nullopt;
    return dictionary;
}

} // namespace JSONObject
