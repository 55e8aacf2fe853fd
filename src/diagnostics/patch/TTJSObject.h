// Script values of native things and back: the object box {"__isa", "__className",
// "__isInstance"}, the structure boxes ("react", "point", "size", "edge") and the per-type
// conversions that sending a message, calling a block and a replaced method's call share.
// Native objects handed to the script always stay owned by native code.
#pragma once

#include <QJSValue>
#include <QString>
#include <QVariant>

class QJSEngine;
class QObject;
class TTContext;

namespace TTJSObject {

// An object box of `value`. The class name: "NSString" for text, "NSNumber" for numbers and
// booleans, "NSData" for data, "NSDictionary" for a map without a hint (the hint otherwise),
// "NSArray" for a list; else the hint, or the object's class name without one.
QJSValue createJSObject(QJSEngine &engine, const QJSValue &value, const QString &classNameHint,
                        bool isInstance);
// The object box of a native value (a QObject keeps native ownership).
QJSValue boxNative(QJSEngine &engine, const QVariant &value, const QString &classNameHint, bool isInstance);
// The box of a class: no value, the class's name, instance flag off.
QJSValue classBox(QJSEngine &engine, const QString &className);

// The script form of a native value: texts, numbers and booleans as they are, data as an
// ArrayBuffer, lists and maps element by element, objects as wrappers owned by native code.
QJSValue toScript(QJSEngine &engine, const QVariant &value);
// The native form of a script value: a box gives its "__isa"; wrappers give their QObject;
// texts, numbers, booleans, arrays and plain objects their Qt counterparts; null and
// undefined nothing.
QVariant toNativeObject(const QJSValue &value);

// The native object a script value refers to (directly or inside a box), or null.
QObject *objectOf(const QJSValue &value);

// Null and undefined (the script's absent value and null marker).
bool isNullMarker(const QJSValue &value);
// The null marker gives undefined; a box (or any plain object) its "__isa"; anything else
// is returned unchanged.
QJSValue unwrap(const QJSValue &value);
// The class name of an unwrapped value ("NSString", the QObject's class, ...).
QString classNameOf(const QJSValue &unwrapped);

// The structure box of a rectangle, point, size or edge insets given by `type` (its encoding),
// or an error text ("*******%@---当前结构体暂不支持") for any other structure.
QJSValue structBox(QJSEngine &engine, const QVariant &structure, const QString &type, QString *error);
// Reads a structure argument: {"__className": "react"|"point"|"size"|"edge", "__isa": text in
// the "{{x, y}, {w, h}}" form or a structure box's entries}. An unknown class name gives the
// zero value; a missing "__className" an error.
QVariant readStruct(const QJSValue &value, const QString &type, QString *error);

// Native value of type `type` (an encoding) -> script value, for results and for the
// parameters of a replaced method. `isResult` picks the result form: texts and data boxed
// with their hint. Errors (unsupported structures) go to `error`.
QJSValue wrapValue(TTContext &context, const QVariant &value, const QString &type, bool isResult,
                   QString *error);
// Script value -> native value for a parameter or result of type `type`, converted to
// `target` when valid. Booleans and numbers go by value whatever the type ("c" included).
QVariant unwrapValue(TTContext &context, const QJSValue &value, const QString &type, QMetaType target,
                     QString *error);

} // namespace TTJSObject
