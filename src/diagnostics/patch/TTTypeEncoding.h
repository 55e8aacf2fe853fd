// The bridge's type language: the character codes of method and block type encodings
// ("v28@0:8i16@20"), the script type names they are written from ("void,int,id"), and the
// mapping of both onto Qt's meta types. Every conversion between script values and native
// values goes by these codes.
#pragma once

#include <QMetaMethod>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <span>

namespace TTTypeEncoding {

// One row of the type table: a script type name, its encoding and its size in bytes.
struct TypeRow {
    const char *name;
    const char *encoding;
    int size;
};

// The 29 rows, in table order.
std::span<const TypeRow> typeTable();

// Converts a comma-separated list of type names (return type first) into a type encoding in
// method form ("@0:8" for receiver and selector) or block form ("@?0" for the block). A name
// missing from the table takes the encoding of "void" and the size of "id". A single name is
// the return type of a call without parameters ("int" gives "i16@0:8").
QString convertSignature(const QString &signature, bool isBlock);

// Splits a type encoding into its types, offsets dropped: the return type first, then every
// argument (receiver and selector, or the block, included). Qualifiers stay attached.
QStringList splitEncoding(const QString &encoding);

// The type without a leading "r" (const) qualifier.
QString stripQualifier(const QString &type);

// The encoding of one Qt type: "B" for bool, "i" for int, "@" for objects, texts, data,
// lists and maps, "{CGRect=...}" for rectangles, ":" for TTSelector, "#" for TTClassName,
// "@?" for TTBlock; "^v" for anything else.
QString encodingForMetaType(QMetaType type);

// The Qt type an encoding stands for: bool for "B" and "c" (the platform's BOOL), the matching
// number type, QVariant for "@", TTBlock for "@?", QRectF/QPointF/QSizeF/QMarginsF for the
// structures. Invalid for types that carry no value.
QMetaType metaTypeForEncoding(const QString &type);

// The type encoding of a facade method or of a hook point in method form.
QString methodEncoding(const QMetaMethod &method);
QString methodEncoding(QMetaType returnType, const QList<QMetaType> &parameterTypes);
// The same in block form.
QString blockEncoding(QMetaType returnType, const QList<QMetaType> &parameterTypes);

} // namespace TTTypeEncoding

// Script method names and native selector names.
namespace TTHookUtils {
// "setValue_forKey_" -> "setValue:forKey:", "init__with_" -> "init_with:".
QString selectorNameFromScriptName(const QString &scriptName);
// "setValue:forKey:" -> "setValue_forKey_", "init_with:" -> "init__with_".
QString scriptNameFromSelectorName(const QString &selectorName);
// The facade method a selector maps to: its first keyword ("setValue") and the number of
// parameters (the number of colons).
QString firstKeyword(const QString &selectorName);
int selectorArity(const QString &selectorName);
} // namespace TTHookUtils
