// Dictionary helpers: a value as text, the JSON and Base64 forms of a dictionary, and an equality
// condition for a database statement built from a dictionary.
#pragma once

#include "platform/value.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// A condition with placeholders and the values bound to them, in order: "a = ? and b = ?".
// Values never become statement text.
struct QXSQLCondition {
    QString text;
    QVariantList values; // qint64, quint64, double, qx::Decimal or QString
};

class QXDictionaryExtension {
public:
    // Nothing when absent; the text itself; otherwise the value's description text.
    static std::optional<QString> string(const QVariantMap &dictionary, const QString &key);

    // Numbers as their digits, texts as they are, null as "<null>", containers as compact JSON.
    static QString descriptionText(const qx::Value &value);
    // Objects, arrays, texts, finite numbers, bools and null only.
    static bool isValidJSONObject(const qx::Value &value);

    // The Base64 text (standard alphabet, no line breaks) of the dictionary's JSON; nothing when the
    // dictionary holds a value JSON cannot.
    static std::optional<QString> qx_toBase64String(const QVariantMap &dictionary, bool prettyPrinted);
    // The dictionary's JSON text; nothing (and an error line) when it holds a value JSON cannot.
    static std::optional<QString> toJSONString(const QVariantMap &dictionary, bool prettyPrinted);

    // "key = ?" per entry in key order, joined by " and ", with the values bound: numbers as
    // numbers (bools as 0 and 1), anything else as its description text. Keys must be plain column
    // names (letters, digits, "_", not starting with a digit): any other key gives nothing and an
    // error line. An empty dictionary gives an empty condition.
    static std::optional<QXSQLCondition> mapCondition(const QVariantMap &dictionary);
};
