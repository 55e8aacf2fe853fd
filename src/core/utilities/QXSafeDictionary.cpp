#include "core/utilities/QXSafeDictionary.h"

#include <QByteArray>
#include <QDateTime>

namespace qx_safe_dictionary_detail {

// Trims what the platform's white-space set holds: space separators and the tab.
bool isBlankText(const QString &text) {
    for (const QChar c : text)
        if (c != u'\t' && c.category() != QChar::Separator_Space) return false;
    return true;
}

qx::Value lookup(const QVariantMap &dictionary, const QString &key) {
    if (key.isNull()) return {};
    const auto it = dictionary.constFind(key);
    return it == dictionary.constEnd() ? qx::Value() : *it;
}

} // namespace qx_safe_dictionary_detail

bool QXSafeDictionary::isKind(const qx::Value &value, QXValueKind kind) {
    if (!value.isValid()) return false;
    const QMetaType type = value.metaType();
    switch (kind) {
    case QXValueKind::String:
        return type == QMetaType::fromType<QString>();
    case QXValueKind::Number:
        return qx::Number::fromValue(value).has_value();
    case QXValueKind::Array:
        return type == QMetaType::fromType<QVariantList>() || type == QMetaType::fromType<QStringList>();
    case QXValueKind::Dictionary:
        return type == QMetaType::fromType<QVariantMap>();
    case QXValueKind::Date:
        return type == QMetaType::fromType<QDateTime>();
    case QXValueKind::Data:
        return type == QMetaType::fromType<QByteArray>();
    case QXValueKind::Null:
        return qx::isNullValue(value);
    }
    return false;
}

// ---- reading ----------------------------------------------------------------------------------

qx::Value QXSafeDictionary::qx_objectForKey(const QVariantMap &dictionary, const QString &key,
                                            const qx::Value &defaultValue) {
    if (key.isNull()) return {};
    const auto it = dictionary.constFind(key);
    return it == dictionary.constEnd() ? defaultValue : *it;
}

qx::Value QXSafeDictionary::qx_objectForKeyKind(const QVariantMap &dictionary, const QString &key,
                                                QXValueKind kind, const qx::Value &defaultValue) {
    const qx::Value value = qx_safe_dictionary_detail::lookup(dictionary, key);
    if (isKind(value, kind)) return value;
    if (isKind(defaultValue, kind)) return defaultValue;
    return {};
}

QString QXSafeDictionary::qx_stringForKey(const QVariantMap &dictionary, const QString &key,
                                          const QString &defaultValue) {
    const qx::Value value = qx_safe_dictionary_detail::lookup(dictionary, key);
    return isKind(value, QXValueKind::String) ? value.toString() : defaultValue;
}

std::optional<qx::Number> QXSafeDictionary::qx_numberForKey(const QVariantMap &dictionary, const QString &key,
                                                            const std::optional<qx::Number> &defaultValue) {
    std::optional<qx::Number> number =
        qx::Number::fromValue(qx_safe_dictionary_detail::lookup(dictionary, key));
    return number ? number : defaultValue;
}

std::optional<QVariantList>
QXSafeDictionary::qx_arrayForKey(const QVariantMap &dictionary, const QString &key,
                                 const std::optional<QVariantList> &defaultValue) {
    const qx::Value value = qx_safe_dictionary_detail::lookup(dictionary, key);
    return isKind(value, QXValueKind::Array) ? std::optional<QVariantList>(value.toList()) : defaultValue;
}

std::optional<QVariantMap>
QXSafeDictionary::qx_dictionaryForKey(const QVariantMap &dictionary, const QString &key,
                                      const std::optional<QVariantMap> &defaultValue) {
    const qx::Value value = qx_safe_dictionary_detail::lookup(dictionary, key);
    return isKind(value, QXValueKind::Dictionary) ? std::optional<QVariantMap>(value.toMap()) : defaultValue;
}

qint64 QXSafeDictionary::qx_integerForKey(const QVariantMap &dictionary, const QString &key,
                                          qint64 defaultValue) {
    const std::optional<qx::Number> number = qx_numberForKey(dictionary, key);
    return number ? number->toInt64() : defaultValue;
}

quint64 QXSafeDictionary::qx_uintegerForKey(const QVariantMap &dictionary, const QString &key,
                                            quint64 defaultValue) {
    const std::optional<qx::Number> number = qx_numberForKey(dictionary, key);
    return number ? number->toUInt64() : defaultValue;
}

double QXSafeDictionary::qx_doubleForKey(const QVariantMap &dictionary, const QString &key,
                                         double defaultValue) {
    const std::optional<qx::Number> number = qx_numberForKey(dictionary, key);
    return number ? number->toDouble() : defaultValue;
}

double QXSafeDictionary::qx_floatForKey(const QVariantMap &dictionary, const QString &key,
                                        double defaultValue) {
    return qx_doubleForKey(dictionary, key, defaultValue);
}

bool QXSafeDictionary::qx_boolForKey(const QVariantMap &dictionary, const QString &key, bool defaultValue) {
    const std::optional<qx::Number> number = qx_numberForKey(dictionary, key);
    return number ? number->toBool() : defaultValue;
}

// ---- copy and add -----------------------------------------------------------------------------

QVariantMap &QXSafeDictionary::dictionaryByAddingObject(QVariantMap &dictionary, const qx::Value &object,
                                                        const QString &key) {
    qx_setObject(dictionary, object, key);
    return dictionary;
}

QVariantMap QXSafeDictionary::dictionaryByAddingObject(const QVariantMap &dictionary, const qx::Value &object,
                                                       const QString &key) {
    QVariantMap copy = dictionary;
    qx_setObject(copy, object, key);
    return copy;
}

QVariantMap &QXSafeDictionary::dictionaryByAddingKeyValues(QVariantMap &dictionary,
                                                           const QVariantMap &other) {
    dictionary.insert(other);
    return dictionary;
}

QVariantMap QXSafeDictionary::dictionaryByAddingKeyValues(const QVariantMap &dictionary,
                                                          const QVariantMap &other) {
    QVariantMap copy = dictionary;
    copy.insert(other);
    return copy;
}

// ---- writing ----------------------------------------------------------------------------------

void QXSafeDictionary::qx_setObject(QVariantMap &dictionary, const qx::Value &object, const QString &key,
                                    const qx::Value &defaultObject) {
    if (key.isNull()) return;
    if (isUsable(object))
        dictionary.insert(key, object);
    else if (isUsable(defaultObject))
        dictionary.insert(key, defaultObject);
}

void QXSafeDictionary::qx_setValidObject(QVariantMap &dictionary, const qx::Value &object,
                                         const QString &key) {
    if (key.isNull() || !isKind(object, QXValueKind::String)) return;
    const QString text = object.toString();
    if (qx_safe_dictionary_detail::isBlankText(text)) return;
    dictionary.insert(key, text);
}

void QXSafeDictionary::qx_setBool(QVariantMap &dictionary, bool value, const QString &key) {
    if (!key.isNull()) dictionary.insert(key, value);
}

void QXSafeDictionary::qx_setInteger(QVariantMap &dictionary, qint64 value, const QString &key) {
    if (!key.isNull()) dictionary.insert(key, value);
}

void QXSafeDictionary::qx_setDouble(QVariantMap &dictionary, double value, const QString &key) {
    if (!key.isNull()) dictionary.insert(key, value);
}

qx::Value QXSafeDictionary::qx_removeObjectForKey(QVariantMap &dictionary, const QString &key) {
    if (key.isNull()) return {};
    return dictionary.take(key);
}

void QXSafeDictionary::complementFrom(QVariantMap &dictionary, const QVariantMap &other) {
    for (auto it = other.constBegin(); it != other.constEnd(); ++it)
        if (!dictionary.contains(it.key())) qx_setObject(dictionary, *it, it.key());
}

void QXSafeDictionary::mergeValuesFrom(QVariantMap &dictionary, const QVariantMap &other) {
    for (auto it = other.constBegin(); it != other.constEnd(); ++it)
        qx_setObject(dictionary, *it, it.key());
}

void QXSafeDictionary::mergeValuesFromWithKeys(QVariantMap &dictionary, const QVariantMap &other,
                                               const QStringList &keys) {
    for (const QString &key : keys)
        qx_setObject(dictionary, qx_safe_dictionary_detail::lookup(other, key), key);
}

void QXSafeDictionary::mergeValuesFromWithKeyMaps(QVariantMap &dictionary, const QVariantMap &other,
                                                  const QMap<QString, QString> &keyMaps) {
    for (auto it = keyMaps.constBegin(); it != keyMaps.constEnd(); ++it)
        qx_setObject(dictionary, qx_safe_dictionary_detail::lookup(other, it.key()), it.value());
}

void QXSafeDictionary::renameKey(QVariantMap &dictionary, const QString &oldKey, const QString &newKey) {
    if (oldKey.isNull() || oldKey == newKey) return; // renaming to itself must not drop the entry
    qx_setObject(dictionary, qx_safe_dictionary_detail::lookup(dictionary, oldKey), newKey);
    dictionary.remove(oldKey);
}

QVariantMap QXSafeDictionary::dictionaryFrom(const QVariantMap &other, const QStringList &keys) {
    QVariantMap dictionary;
    mergeValuesFromWithKeys(dictionary, other, keys);
    return dictionary;
}
