// Typed reading of loosely typed key-value data, and parameter dictionaries that never carry a
// null entry by accident.
//
// Reading is typed: a value of the wrong kind counts as missing and the default takes its place;
// no reader converts between kinds (the text "12" is not a number). A null key (QString()) reads
// as missing. Writing skips null keys, missing values (an invalid qx::Value) and the null marker.
// A reader's one-argument form is its two-argument form with the default default.
#pragma once

#include "platform/number.h"
#include "platform/value.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The kinds of the value tree for kind tests. Number covers bools, integers, doubles and
// decimals; a value of another kind is not a number.
enum class QXValueKind : std::uint8_t { String, Number, Array, Dictionary, Date, Data, Null };

class QXSafeDictionary {
public:
    static bool isKind(const qx::Value &value, QXValueKind kind);
    // Neither missing nor the null marker.
    static bool isUsable(const qx::Value &value) { return !qx::isNullValue(value); }

    // ---- reading ----

    // The value (the null marker as it is); the default when the key is absent; missing (an invalid
    // value) for a null key.
    static qx::Value qx_objectForKey(const QVariantMap &dictionary, const QString &key,
                                     const qx::Value &defaultValue = {});
    // The value when it is of the kind; else the default when the default is of the kind; else
    // missing.
    static qx::Value qx_objectForKeyKind(const QVariantMap &dictionary, const QString &key, QXValueKind kind,
                                         const qx::Value &defaultValue = {});

    // A null QString stands for nothing.
    static QString qx_stringForKey(const QVariantMap &dictionary, const QString &key,
                                   const QString &defaultValue = QString());
    static std::optional<qx::Number>
    qx_numberForKey(const QVariantMap &dictionary, const QString &key,
                    const std::optional<qx::Number> &defaultValue = std::nullopt);
    static std::optional<QVariantList>
    qx_arrayForKey(const QVariantMap &dictionary, const QString &key,
                   const std::optional<QVariantList> &defaultValue = std::nullopt);
    static std::optional<QVariantMap>
    qx_dictionaryForKey(const QVariantMap &dictionary, const QString &key,
                        const std::optional<QVariantMap> &defaultValue = std::nullopt);

    // Scalars of a number value: integers truncate toward zero and saturate; the unsigned reader
    // keeps all 64 bits (a negative number reads as 0).
    static qint64 qx_integerForKey(const QVariantMap &dictionary, const QString &key,
                                   qint64 defaultValue = 0);
    static quint64 qx_uintegerForKey(const QVariantMap &dictionary, const QString &key,
                                     quint64 defaultValue = 0);
    static double qx_doubleForKey(const QVariantMap &dictionary, const QString &key, double defaultValue = 0);
    // The double value, not narrowed to single precision.
    static double qx_floatForKey(const QVariantMap &dictionary, const QString &key, double defaultValue = 0);
    static bool qx_boolForKey(const QVariantMap &dictionary, const QString &key, bool defaultValue = false);

    // ---- copy and add ----

    // On a dictionary the caller may change: adds to it and returns it. On a constant one: adds to a
    // copy and returns the copy. The entry goes through qx_setObject.
    static QVariantMap &dictionaryByAddingObject(QVariantMap &dictionary, const qx::Value &object,
                                                 const QString &key);
    static QVariantMap dictionaryByAddingObject(const QVariantMap &dictionary, const qx::Value &object,
                                                const QString &key);
    // All entries of `other` (null markers included), replacing equal keys.
    static QVariantMap &dictionaryByAddingKeyValues(QVariantMap &dictionary, const QVariantMap &other);
    static QVariantMap dictionaryByAddingKeyValues(const QVariantMap &dictionary, const QVariantMap &other);

    // ---- writing in place ----

    // Stores the value when it is usable, else the default when that is; else leaves the entry.
    static void qx_setObject(QVariantMap &dictionary, const qx::Value &object, const QString &key,
                             const qx::Value &defaultObject = {});
    // Stores only a text that is not blank after trimming spaces and tabs (line breaks count);
    // the text is stored untrimmed.
    static void qx_setValidObject(QVariantMap &dictionary, const qx::Value &object, const QString &key);
    static void qx_setBool(QVariantMap &dictionary, bool value, const QString &key);
    static void qx_setInteger(QVariantMap &dictionary, qint64 value, const QString &key);
    static void qx_setDouble(QVariantMap &dictionary, double value, const QString &key);
    // The removed value, or missing.
    static qx::Value qx_removeObjectForKey(QVariantMap &dictionary, const QString &key);

    // Fills keys whose value is missing here from `other`; existing entries win.
    static void complementFrom(QVariantMap &dictionary, const QVariantMap &other);
    // Copies `other`'s usable values over this dictionary's; its null markers never overwrite.
    static void mergeValuesFrom(QVariantMap &dictionary, const QVariantMap &other);
    static void mergeValuesFromWithKeys(QVariantMap &dictionary, const QVariantMap &other,
                                        const QStringList &keys);
    // For every (source key, target key), other[source] is stored under target.
    static void mergeValuesFromWithKeyMaps(QVariantMap &dictionary, const QVariantMap &other,
                                           const QMap<QString, QString> &keyMaps);
    // Stores the old key's value under the new key, then removes the old key.
    static void renameKey(QVariantMap &dictionary, const QString &oldKey, const QString &newKey);
    static QVariantMap dictionaryFrom(const QVariantMap &other, const QStringList &keys);
};
