#include "core/utilities/QXDictionaryExtension.h"

#include "core/utilities/JSONObjectCoercion.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/number.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

#include <cmath>

namespace qx_dictionary_extension_detail {

bool isColumnName(const QString &key) {
    if (key.isEmpty()) return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key.at(i).unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}

} // namespace qx_dictionary_extension_detail

std::optional<QString> QXDictionaryExtension::string(const QVariantMap &dictionary, const QString &key) {
    const auto it = dictionary.constFind(key);
    if (it == dictionary.constEnd()) return std::nullopt;
    return descriptionText(*it);
}

QString QXDictionaryExtension::descriptionText(const qx::Value &value) {
    if (value.metaType() == QMetaType::fromType<QString>()) return value.toString();
    if (qx::isNullValue(value)) return QStringLiteral("<null>");
    if (const std::optional<qx::Number> number = qx::Number::fromValue(value)) return number->toString();
    if (value.metaType() == QMetaType::fromType<QVariantMap>() ||
        value.metaType() == QMetaType::fromType<QVariantList>())
        return QString::fromUtf8(qx::toJson(value));
    if (value.metaType() == QMetaType::fromType<QDateTime>())
        return JSONObject::iso8601StringFromDate(value.toDateTime());
    if (value.metaType() == QMetaType::fromType<QByteArray>())
        return QString::fromLatin1(value.toByteArray().toBase64());
    return value.toString();
}

bool QXDictionaryExtension::isValidJSONObject(const qx::Value &value) {
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<QVariantMap>()) {
        const QVariantMap *map = static_cast<const QVariantMap *>(value.constData());
        for (const qx::Value &element : *map)
            if (!isValidJSONObject(element)) return false;
        return true;
    }
    if (type == QMetaType::fromType<QVariantList>()) {
        const QVariantList *list = static_cast<const QVariantList *>(value.constData());
        for (const qx::Value &element : *list)
            if (!isValidJSONObject(element)) return false;
        return true;
    }
    if (type == QMetaType::fromType<QString>() || type == QMetaType::fromType<QStringList>()) return true;
    if (qx::isNullValue(value)) return true;
    if (const std::optional<qx::Number> number = qx::Number::fromValue(value)) {
        if (number->kind() == qx::Number::Kind::Double) return std::isfinite(number->toDouble());
        if (number->kind() == qx::Number::Kind::Decimal) return !number->toDecimal().isNaN();
        return true;
    }
    return false;
}

std::optional<QString> QXDictionaryExtension::qx_toBase64String(const QVariantMap &dictionary,
                                                                bool prettyPrinted) {
    if (!isValidJSONObject(dictionary)) return std::nullopt;
    const QByteArray json =
        qx::toJson(dictionary, prettyPrinted ? qx::JsonFormat::Pretty : qx::JsonFormat::Compact);
    return QString::fromLatin1(json.toBase64());
}

std::optional<QString> QXDictionaryExtension::toJSONString(const QVariantMap &dictionary,
                                                           bool prettyPrinted) {
    if (!isValidJSONObject(dictionary)) {
        qx::log::error("---->ERROR: 不是合法的 JSON 对象！ %1", descriptionText(dictionary));
        return std::nullopt;
    }
    return QString::fromUtf8(
        qx::toJson(dictionary, prettyPrinted ? qx::JsonFormat::Pretty : qx::JsonFormat::Compact));
}

std::optional<QXSQLCondition> QXDictionaryExtension::mapCondition(const QVariantMap &dictionary) {
    QXSQLCondition condition;
    QStringList parts;
    parts.reserve(dictionary.size());
    condition.values.reserve(dictionary.size());
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        if (!qx_dictionary_extension_detail::isColumnName(it.key())) {
            qx::log::error("mapCondition: not a column name: %1", it.key());
            return std::nullopt;
        }
        parts.append(it.key() + QStringLiteral(" = ?"));
        const std::optional<qx::Number> number = qx::Number::fromValue(*it);
        if (number && number->kind() == qx::Number::Kind::Bool)
            condition.values.append(qint64(number->toBool() ? 1 : 0));
        else if (number)
            condition.values.append(number->toValue());
        else
            condition.values.append(descriptionText(*it));
    }
    condition.text = parts.join(QStringLiteral(" and "));
    return condition;
}
