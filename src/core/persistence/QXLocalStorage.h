// Stored properties over the grouped key-value store: a wrapper held by its owner keeps one
// value under a fixed key and group of QXPersistence::sharedPersistence(), typed as the
// property's own type, with a default for a key that holds nothing usable and a cache so
// that only the first read asks the store. Every assignment writes the value and calls
// synchronize().
//
//     QXLocalStorage::Storage<QString> timeInForce{prefix + ".timeInforce", QString(""), "TradeGroup"};
//     timeInForce.setWrappedValue("DAY");
//
// Booleans, integers and reals go through the store's typed readers and writers (a read
// always gives a value: the default, or false / 0); any other type through
// QXLocalStorageBridge<T>, which converts between T and property-list values. A value of
// another kind reads as no value. Specialise the bridge for an own type.
//
// An OptionalStorage assigned no value removes its key. A wrapper without a group stores
// nothing (the store ignores the write) but keeps the value in its cache.
//
// No lock: a wrapper is used on its owner's thread; the store locks itself.
#pragma once

#include "core/persistence/QXPersistence.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <type_traits>
#include <utility>

// Conversion of a stored value to T and back. The general form takes values whose type is
// exactly T; the specialisations below accept the usual property-list forms.
template <class T> struct QXLocalStorageBridge {
    static std::optional<T> fromValue(const qx::Value &value) {
        if (value.metaType() != QMetaType::fromType<T>()) return std::nullopt;
        return value.value<T>();
    }
    static qx::Value toValue(const T &value) { return qx::Value::fromValue(value); }
};

template <> struct QXLocalStorageBridge<qx::Value> {
    static std::optional<qx::Value> fromValue(const qx::Value &value) {
        if (qx::isNullValue(value)) return std::nullopt;
        return value;
    }
    static qx::Value toValue(const qx::Value &value) { return value; }
};

template <> struct QXLocalStorageBridge<QStringList> {
    static std::optional<QStringList> fromValue(const qx::Value &value) {
        if (value.metaType() == QMetaType::fromType<QStringList>()) return value.toStringList();
        if (value.metaType() != QMetaType::fromType<qx::ValueList>()) return std::nullopt;
        QStringList texts;
        for (const qx::Value &item : value.toList()) {
            if (item.metaType() != QMetaType::fromType<QString>()) return std::nullopt;
            texts.append(item.toString());
        }
        return texts;
    }
    static qx::Value toValue(const QStringList &value) { return qx::Value(value); }
};

class QXLocalStorage {
public:
    static QXLocalStorage &shared();

    // The typed read shared by both wrappers: numbers always give a value.
    template <class T>
    static std::optional<T> read(QXPersistence &store, const QString &key, const QString &group,
                                 const std::optional<T> &defaultValue) {
        if constexpr (std::is_same_v<T, bool>) {
            return store.boolForKeyInGroupDefault(key, group, defaultValue.value_or(false));
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            return static_cast<T>(store.integerForKeyInGroupDefault(key, group, defaultValue.value_or(0)));
        } else if constexpr (std::is_integral_v<T>) {
            return static_cast<T>(store.uintegerForKeyInGroupDefault(key, group, defaultValue.value_or(0)));
        } else if constexpr (std::is_same_v<T, float>) {
            return store.floatForKeyInGroupDefault(key, group, defaultValue.value_or(0.0f));
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<T>(store.doubleForKeyInGroupDefault(key, group, defaultValue.value_or(0.0)));
        } else {
            return QXLocalStorageBridge<T>::fromValue(store.objectForKeyInGroup(key, group));
        }
    }

    template <class T>
    static void write(QXPersistence &store, const QString &key, const QString &group, const T &value) {
        if constexpr (std::is_same_v<T, bool>) {
            store.setBoolValueForKeyInGroup(value, key, group);
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            store.setIntegerValueForKeyInGroup(value, key, group);
        } else if constexpr (std::is_integral_v<T>) {
            store.setUIntegerValueForKeyInGroup(value, key, group);
        } else if constexpr (std::is_same_v<T, float>) {
            store.setFloatValueForKeyInGroup(value, key, group);
        } else if constexpr (std::is_floating_point_v<T>) {
            store.setDoubleValueForKeyInGroup(value, key, group);
        } else {
            store.setObjectForKeyInGroup(QXLocalStorageBridge<T>::toValue(value), key, group);
        }
    }

    template <class T> class Storage {
    public:
        // `store` is for tests; the shared store when null.
        Storage(QString key, T defaultValue, QString group = QString(), QXPersistence *store = nullptr)
            : m_key(std::move(key))
            , m_defaultValue(std::move(defaultValue))
            , m_group(std::move(group))
            , m_store(store) {}

        const QString &key() const { return m_key; }
        const T &defaultValue() const { return m_defaultValue; }
        const QString &group() const { return m_group; }

        T wrappedValue() {
            if (!m_cache) m_cache = read<T>(store(), m_key, m_group, m_defaultValue).value_or(m_defaultValue);
            return *m_cache;
        }
        void setWrappedValue(const T &value) {
            m_cache = value;
            write<T>(store(), m_key, m_group, value);
            store().synchronize();
        }
        // Reads, lets `change` alter the value, and assigns it back (one write).
        template <class F> void modifyWrappedValue(F &&change) {
            T value = wrappedValue();
            std::forward<F>(change)(value);
            setWrappedValue(value);
        }

    private:
        QXPersistence &store() const { return m_store ? *m_store : QXPersistence::sharedPersistence(); }

        QString m_key;
        T m_defaultValue;
        QString m_group;
        std::optional<T> m_cache;
        QXPersistence *m_store;
    };

    template <class T> class OptionalStorage {
    public:
        OptionalStorage(QString key, std::optional<T> defaultValue = std::nullopt, QString group = QString(),
                        QXPersistence *store = nullptr)
            : m_key(std::move(key))
            , m_defaultValue(std::move(defaultValue))
            , m_group(std::move(group))
            , m_store(store) {}

        const QString &key() const { return m_key; }
        const std::optional<T> &defaultValue() const { return m_defaultValue; }
        const QString &group() const { return m_group; }

        // No value stays uncached: the next read asks the store again.
        std::optional<T> wrappedValue() {
            if (m_cache) return m_cache;
            std::optional<T> value = read<T>(store(), m_key, m_group, m_defaultValue);
            if (!value) value = m_defaultValue;
            m_cache = value;
            return value;
        }
        // No value removes the key.
        void setWrappedValue(const std::optional<T> &value) {
            m_cache = value;
            if (value)
                write<T>(store(), m_key, m_group, *value);
            else
                store().removeObjectForKeyInGroup(m_key, m_group);
            store().synchronize();
        }
        template <class F> void modifyWrappedValue(F &&change) {
            std::optional<T> value = wrappedValue();
            std::forward<F>(change)(value);
            setWrappedValue(value);
        }

    private:
        QXPersistence &store() const { return m_store ? *m_store : QXPersistence::sharedPersistence(); }

        QString m_key;
        std::optional<T> m_defaultValue;
        QString m_group;
        std::optional<T> m_cache;
        QXPersistence *m_store;
    };

private:
    QXLocalStorage() = default;
};
