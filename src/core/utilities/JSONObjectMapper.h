// The working object of the JSON mapping module: one mapper wraps one JSON object and runs in one
// direction. A model's mapping routine selects a key on the mapper, then applies a field operation
// (JSONObjectMapField.h) that reads the field (fromJSON) or writes it (toJSON).
//
//     void QXTradeRecord::mapFields(JSONObject::Mapper &mapper) {
//         QXBaseRecord::mapFields(mapper);            // the chain through the class hierarchy
//         JSONObject::mapField(m_symbol, mapper[u"symbol"_qs]);
//         JSONObject::mapField(m_items, mapper.subscript(u"profitRank.items"_qs, true, u"."_qs));
//     }
//
// Failures never throw: unreadable input gives an empty mapper, which builds no model.
#pragma once

#include "platform/value.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QUrl>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <typeindex>

namespace JSONObject {

// A caller object handed to a build; it reaches the mapping routines of the model and of every
// nested model, and every transform. It must outlive the build.
class MapContext {
public:
    virtual ~MapContext();
};

class Mapper;

// What a mapping routine tells about one field when the mapper only records the model's field
// table (property copying): the field's name, where it lies in the object and how to copy it.
struct FieldRecord {
    QString name;
    std::ptrdiff_t offset = 0; // from the most-derived object's address
    bool readOnly = false;
    std::type_index type = typeid(void);
    bool (*isNothing)(const void *field) = nullptr;
    void (*assign)(void *to, const void *from) = nullptr; // same type only
    // Runs the field's own operation (with its source) on a field of this type.
    std::function<void(void *field, Mapper &mapper)> map;
};

class FieldRecorder {
public:
    virtual ~FieldRecorder();
    virtual void record(const void *fieldAddress, FieldRecord record) = 0;
};

class Mapper {
public:
    enum class Direction : std::uint8_t { fromJSON, toJSON };
    // "fromJSON" / "toJSON"; construction from any other text gives nothing.
    static QString rawValue(Direction direction);
    static std::optional<Direction> directionFromRawValue(QStringView text);

    // Options of one run, over a signed 64-bit raw value.
    struct MappingStrategy {
        qint64 rawValue = 0;

        // Set optional fields to nothing when their key is missing or unconvertible. Its value is
        // process-wide and may be reassigned before mapping starts; it starts at 2.
        static MappingStrategy nilIfMissing() { return {s_nilIfMissing.load(std::memory_order_relaxed)}; }
        static void setNilIfMissing(MappingStrategy value) {
            s_nilIfMissing.store(value.rawValue, std::memory_order_relaxed);
        }

        bool contains(MappingStrategy option) const {
            return (rawValue & option.rawValue) == option.rawValue;
        }
        friend MappingStrategy operator|(MappingStrategy a, MappingStrategy b) {
            return {a.rawValue | b.rawValue};
        }
        friend bool operator==(MappingStrategy a, MappingStrategy b) = default;

    private:
        static std::atomic<qint64> s_nilIfMissing;
    };

    // Where the next field operation reads and writes.
    struct CurrentKey {
        enum class Kind : std::uint8_t { key, renameKey, nestedKey, nestedRenameKey };
        Kind kind = Kind::key;
        QString key;
        QString delimiter; // nested kinds
        QString to;        // renaming kinds

        static CurrentKey plain(const QString &key) { return {Kind::key, key, {}, {}}; }
        static CurrentKey rename(const QString &key, const QString &to) {
            return {Kind::renameKey, key, {}, to};
        }
        static CurrentKey nested(const QString &key, const QString &delimiter) {
            return {Kind::nestedKey, key, delimiter, {}};
        }
        static CurrentKey nestedRename(const QString &key, const QString &delimiter, const QString &to) {
            return {Kind::nestedRenameKey, key, delimiter, to};
        }
    };

    // toJSON over an empty dictionary.
    explicit Mapper(MapContext *context = nullptr);
    // fromJSON over the given dictionary.
    explicit Mapper(const QVariantMap &json, MapContext *context = nullptr);
    // fromJSON over the object parsed from UTF-8 JSON text or bytes; empty when the input does not
    // parse or its top-level value is not an object.
    static Mapper fromJSONString(const QString &text, MapContext *context = nullptr);
    static Mapper fromData(const QByteArray &data, MapContext *context = nullptr);
    // fromJSON over a local file's contents; empty when it cannot be read. Only file URLs are read:
    // a mapper never fetches from the network or another scheme.
    static Mapper fromURL(const QUrl &url, MapContext *context = nullptr);
    static Mapper fromFilePath(const QString &path, MapContext *context = nullptr);

    Direction direction() const { return m_direction; }
    const QVariantMap &dictionary() const { return m_dictionary; }
    QVariantMap takeDictionary() { return std::move(m_dictionary); }
    bool isEmpty() const { return m_dictionary.isEmpty(); }

    MapContext *context() const { return m_context; }
    void setContext(MapContext *context) { m_context = context; }
    MappingStrategy strategy() const { return m_strategy; }
    void setStrategy(MappingStrategy strategy) { m_strategy = strategy; }
    bool checkUnusedKeys() const { return m_checkUnusedKeys; }
    void setCheckUnusedKeys(bool check) { m_checkUnusedKeys = check; }

    // Top-level keys consumed so far (fromJSON, with key checking on).
    const QSet<QString> &usedKeys() const { return m_usedKeys; }
    QSet<QString> unusedKeys() const;

    // Key selection: each replaces the current key, records the used key and returns this mapper.
    Mapper &operator[](const QString &key) { return subscript(key); }
    Mapper &subscript(const QString &key);
    Mapper &subscript(const QString &key, const QString &to);
    Mapper &subscript(const QString &key, bool nested, const QString &delimiter);
    Mapper &subscript(const QString &key, bool nested, const QString &delimiter, const QString &to);
    Mapper &subscript(const CurrentKey &currentKey);

    const std::optional<CurrentKey> &currentKey() const { return m_currentKey; }
    // The JSON value at the current key; an invalid value for nothing.
    qx::Value currentValue() const;
    // Writes at the current key; nothing (an invalid value) writes and removes nothing.
    void setValue(const qx::Value &value);

    // Nesting level of a model's mapper: 0 for the top-level model, one more per nested model.
    int depth() const { return m_depth; }
    void setDepth(int depth) { m_depth = depth; }
    // Exports of models nested this deep or deeper write nothing and call the handler with the
    // model's type name (cyclic model graphs end there). 0, the default, sets no limit.
    static int maximumDepth();
    static void setMaximumDepth(int depth);
    static void setDepthExceededHandler(std::function<void(const QString &typeName, int depth)> handler);
    static void reportDepthExceeded(const QString &typeName, int depth);

    // Field-table recording (property copying): field operations record instead of mapping.
    // The direction is toJSON; `base` is the most-derived address of the model being described.
    static Mapper recorder(FieldRecorder *recorder, const void *base);
    FieldRecorder *fieldRecorder() const { return m_recorder; }
    const void *recordingBase() const { return m_recordingBase; }
    // The name a field is known by: the key it is written under at the top level (for a nested
    // key the whole path).
    QString currentFieldName() const;

private:
    void markKeyUsed();

    QVariantMap m_dictionary;
    MapContext *m_context = nullptr;
    FieldRecorder *m_recorder = nullptr;
    const void *m_recordingBase = nullptr;
    std::optional<CurrentKey> m_currentKey;
    QSet<QString> m_usedKeys;
    MappingStrategy m_strategy;
    int m_depth = 0;
    Direction m_direction = Direction::toJSON;
    bool m_checkUnusedKeys = false;
};

// The module's shared switches. Only checkUnusedKeys is consulted (by the used-key record); the
// module writes no log lines. Change them before any mapping starts.
class MapperLogger {
public:
    static MapperLogger &shared();

    bool traceLogEnable() const { return m_trace.load(std::memory_order_relaxed); }
    void setTraceLogEnable(bool on) { m_trace.store(on, std::memory_order_relaxed); }
    bool debugLogEnable() const { return m_debug.load(std::memory_order_relaxed); }
    void setDebugLogEnable(bool on) { m_debug.store(on, std::memory_order_relaxed); }
    bool checkUnusedKeys() const { return m_checkUnusedKeys.load(std::memory_order_relaxed); }
    void setCheckUnusedKeys(bool on) { m_checkUnusedKeys.store(on, std::memory_order_relaxed); }

private:
    std::atomic<bool> m_trace{false};
    std::atomic<bool> m_debug{false};
    std::atomic<bool> m_checkUnusedKeys{false};
};

// Nested access to a dictionary by a key path. Without `nested` the key is a plain key. With it
// the key is split at every occurrence of the delimiter; arrays are never entered. The getter
// gives an invalid value for nothing.
qx::Value nestedValue(const QVariantMap &dictionary, const QString &key, bool nested,
                      const QString &delimiter);
// Stores the value at the path (creating or replacing intermediate objects), or removes the last
// entry when the value is nothing.
void setNestedValue(QVariantMap &dictionary, const QString &key, bool nested, const QString &delimiter,
                    const qx::Value &value);
// Reads, lets `change` alter the value, and stores it back through the setter's rules.
template <class F>
void modifyNestedValue(QVariantMap &dictionary, const QString &key, bool nested, const QString &delimiter,
                       F &&change) {
    qx::Value value = nestedValue(dictionary, key, nested, delimiter);
    std::forward<F>(change)(value);
    setNestedValue(dictionary, key, nested, delimiter, value);
}

// The object at the top of a JSON text or bytes, or nothing (invalid input, other top-level value).
std::optional<QVariantMap> parseJSONObject(const QByteArray &data);
// The contents of a local file URL; nothing for other schemes or unreadable files.
std::optional<QByteArray> readLocalURL(const QUrl &url);

} // namespace JSONObject
