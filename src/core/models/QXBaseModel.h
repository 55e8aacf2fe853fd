// The root of the data models: one mapping routine per class on the JSON mapping module, the
// server time a model was made at, and (for classes that ask) the exact dictionary it came from.
//
// A model is built one of three ways:
//   - by the mapping (JSONObject::modelFromJSON<M>(dictionary)): the plain constructor stamps the
//     server time, mapFields() assigns the fields, didMapFields() derives the rest;
//   - from a dictionary it checks itself (QXBaseModel(KeyValues, d)): no time stamp, d is cached;
//   - from a protobuf message read field by field (QXBaseModel(FromMessage)): no time stamp.
#pragma once

#include "core/utilities/JSONObject.h"
#include "core/utilities/QXHook.h"
#include "platform/value.h"

#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <optional>

// The current server time in milliseconds since 1970 (a double, as the time manager keeps it).
// The data layer's time manager installs itself here; until then the wall clock answers.
QXHook<double()> &QXServerTimestampHook();

class QXBaseModel : public JSONObject::Mappable {
public:
    struct KeyValues {};
    struct FromMessage {};
    static constexpr KeyValues keyValues{};
    static constexpr FromMessage fromMessage{};

    // Stamps latestRequestTime with the server time.
    QXBaseModel();
    // Caches a non-empty dictionary (a copy); maps nothing and stamps no time. Any other value
    // caches nothing.
    QXBaseModel(KeyValues, const qx::Value &keyValues);
    // Stamps no time; the subclass reads the message.
    explicit QXBaseModel(FromMessage) {}
    QXBaseModel(const QXBaseModel &) = default;
    QXBaseModel &operator=(const QXBaseModel &) = default;
    ~QXBaseModel() override;

    // Classes that must hand the raw server dictionary on unchanged answer true: the mapping then
    // keeps a copy of the dictionary it was given.
    virtual bool needKeyValuesCache() const { return false; }

    std::uint64_t latestRequestTime() const { return m_latestRequestTime; }
    void setLatestRequestTime(std::uint64_t time) { m_latestRequestTime = time; }
    const std::optional<QVariantMap> &cachedOriginalKeyValues() const { return m_cachedOriginalKeyValues; }
    void setCachedOriginalKeyValues(std::optional<QVariantMap> keyValues) {
        m_cachedOriginalKeyValues = std::move(keyValues);
    }

    void mapFields(JSONObject::Mapper &mapper) override;
    void didMapFields(JSONObject::Mapper &mapper) override;

    // Key-value reading through the mapping routine: the exported value at the key (a key path
    // with "."), or nothing for an unknown key, a null, NaN or an infinity (a non-finite number is
    // no value). Zero and false read as they are.
    qx::Value valueForKey(const QString &key) const;
    // Key-value writing through the mapping routine; a key the class does not map is ignored.
    void setValueForKey(const QString &key, const qx::Value &value);

    // The model's exported dictionary as compact text, for log lines.
    QString keyValuesDescription() const;

    // Start-up configuration of the mapping: exports stop at nesting depth 5 and report the cut.
    static void configureMapping();

private:
    std::uint64_t m_latestRequestTime = 0;
    std::optional<QVariantMap> m_cachedOriginalKeyValues;
};

// A number that may be absent, read from loose JSON; the models' "number or nothing".
using QXOptionalDecimal = std::optional<qx::Decimal>;

// A plain model property: `name()` and `setter(value)` over the member `m_name`. Used in field
// lists (X-macros) that declare the properties and map them under their own names:
//     #define QX_FOO_FIELDS(X) X(QString, symbol, setSymbol) X(QXOptionalDecimal, price, setPrice)
//     QX_FOO_FIELDS(QX_MODEL_PROPERTY)                      // in the class
//     QX_FOO_FIELDS(QX_MODEL_MAP_PROPERTY)                  // in mapFields()
// Types with commas need an alias. The macro leaves the class in its public section.
#define QX_MODEL_PROPERTY(Type, name, setter)                                                                \
public:                                                                                                      \
    const Type &name() const {                                                                               \
        return m_##name;                                                                                     \
    }                                                                                                        \
    void setter(const Type &value) {                                                                         \
        m_##name = value;                                                                                    \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    Type m_##name{};                                                                                         \
                                                                                                             \
public:
#define QX_MODEL_MAP_PROPERTY(Type, name, setter)                                                            \
    JSONObject::mapField(m_##name, mapper[QStringLiteral(#name)]);
// The mapping routine of a class whose fields are all in one field list.
#define QX_MODEL_MAP_FIELDS_IMPL(Class, Base, FIELDS)                                                        \
    void Class::mapFields(JSONObject::Mapper &mapper) {                                                      \
        Base::mapFields(mapper);                                                                             \
        FIELDS(QX_MODEL_MAP_PROPERTY)                                                                        \
    }
