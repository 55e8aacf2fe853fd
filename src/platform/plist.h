// Property lists: the file format of user defaults and of the grouped key-value stores.
// Written in the XML form; read in the XML or the binary form.
//
// Value types (qx::Value): QString <string>, bool <true/>/<false/>, signed and unsigned
// integers <integer> (read back as qint64, or quint64 above the qint64 range), double,
// float and qx::Decimal <real> (a Decimal keeps its exact digits in the file; <real> reads
// back as double; -0.0 keeps its sign), QDateTime <date> (written in UTC and whole seconds,
// "2024-01-02T03:04:05Z", as other readers expect: milliseconds are dropped; read with or
// without them; only the years 1 to 9999 can be written), QByteArray <data> (base64),
// QVariantList/QStringList <array>, QVariantMap/QVariantHash <dict>. Null has no property-list
// form. A binary file whose shared objects expand to more than four million values (or 256 MiB
// of text and data) is refused.
#pragma once

#include "platform/value.h"

#include <QByteArray>
#include <QString>

namespace qx::plist {

// Nesting deeper than this is refused (reading and writing).
constexpr int kMaxDepth = 512;

// Whether `value` can be written; `error` says what cannot, and where.
bool isSupported(const Value &value, QString *error = nullptr);

// The XML document for `value`; empty with `error` set when the value cannot be written.
QByteArray toXml(const Value &value, QString *error = nullptr);

// Reads an XML property list. On failure returns false, leaves `out` alone and sets
// `error` to a readable reason with the line and column.
bool fromXml(const QByteArray &xml, Value *out, QString *error = nullptr);

// Reads either form: the binary form ("bplist00", read only) or XML.
bool parse(const QByteArray &data, Value *out, QString *error = nullptr);

// Reads a file in either form.
bool readFile(const QString &path, Value *out, QString *error = nullptr);

// Replaces the file as a whole: the document goes to a temporary file beside it, which then
// takes its place. Missing folders are created. On failure the old file stays as it was.
bool writeFile(const QString &path, const Value &value, QString *error = nullptr);

} // namespace qx::plist
