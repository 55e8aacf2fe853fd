// Copying like-named properties from one model into another (a new order made from an existing
// one), and setting properties from a dictionary. A model's properties are the fields its mapping
// routine maps (JSONObjectMapField.h), named by the key they are written under; fields mapped
// with mapReadOnlyField() are read-only. The field table of each model type is taken once from its
// routine and kept for the life of the process.
//
// Fields must be members of the model (or of its bases): the table keeps their offsets.
#pragma once

#include "core/utilities/JSONObjectMapField.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>

// One property of a model type.
class QXObjectPropertyCache {
public:
    explicit QXObjectPropertyCache(JSONObject::FieldRecord field)
        : m_field(std::move(field)) {}

    const QString &property() const { return m_field.name; }
    bool isReadonly() const { return m_field.readOnly; }
    const JSONObject::FieldRecord &field() const { return m_field; }

private:
    JSONObject::FieldRecord m_field;
};

// All properties of one model type, its bases' included.
class QXObjectModelCache {
public:
    // Runs the instance's mapping routine once to learn its fields.
    explicit QXObjectModelCache(const JSONObject::Mappable &instance);

    std::type_index modelClass() const { return m_modelClass; }
    const QString &name() const { return m_name; }
    // In the order the routine maps them.
    const QList<QXObjectPropertyCache> &propertiesCache() const { return m_propertiesCache; }
    // By name; where a routine maps a name twice, the first record (the base's) is kept.
    const QXObjectPropertyCache *property(const QString &name) const;

private:
    std::type_index m_modelClass;
    QString m_name;
    QList<QXObjectPropertyCache> m_propertiesCache;
    QHash<QString, qsizetype> m_propertiesMap;
};

class QXObjectModelCacheManager {
public:
    static QXObjectModelCacheManager &sharedManager();

    // The cache of the instance's dynamic type, built from the instance on first request. Safe
    // from any thread; two threads may both build a cache, and one of them is kept.
    std::shared_ptr<const QXObjectModelCache> modelCacheOfClass(const JSONObject::Mappable &instance);

private:
    std::mutex m_mutex;
    QHash<std::type_index, std::shared_ptr<const QXObjectModelCache>> m_modelCaches;
};

// Adopted by a model that vetoes single properties when it receives copies.
class QXPropertyAssignmentProtocol {
public:
    virtual ~QXPropertyAssignmentProtocol();
    virtual bool needAssignProperty(const QString &property, const JSONObject::Mappable &source) const = 0;
};

class QXPropertyAssignment {
public:
    using PropertyFilter = std::function<bool(const QString &property)>;

    // Copies every property of the source that the receiver has and may write, unless the filter
    // or the receiver's veto refuses it or the source holds nothing there. Values of the same type
    // are copied as they are (shared references stay shared); others convert as in a mapping.
    // includeFather and nilValueEnable are accepted and change nothing: bases always take part
    // and nothing is never copied.
    static JSONObject::Mappable &assignPropertiesFrom(JSONObject::Mappable &receiver,
                                                      const JSONObject::Mappable *source,
                                                      bool includeFather = true, bool nilValueEnable = true,
                                                      const PropertyFilter &propertyEnable = {});

    // A new M (plainly constructed) with the source's properties copied in.
    template <class M>
    static std::shared_ptr<M> assignPropertiesFrom(const JSONObject::Mappable *source,
                                                   bool includeFather = true, bool nilValueEnable = true,
                                                   const PropertyFilter &propertyEnable = {}) {
        auto model = std::make_shared<M>();
        assignPropertiesFrom(*model, source, includeFather, nilValueEnable, propertyEnable);
        return model;
    }

    // Sets the receiver's writable properties from the dictionary; a key is the property's name
    // unless replacedKeys maps it to another. A value that does not convert leaves the property.
    static void assignPropertiesFromDictionary(JSONObject::Mappable &receiver, const QVariantMap &dictionary,
                                               const QHash<QString, QString> &replacedKeys = {});
};
