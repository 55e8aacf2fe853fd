#include "diagnostics/patch/TTJSObject.h"

#include "diagnostics/patch/TTBlockModel.h"
#include "diagnostics/patch/TTContext.h"
#include "diagnostics/patch/TTEngine.h"
#include "diagnostics/patch/TTTypeEncoding.h"
#include "diagnostics/patch/TTTypes.h"
#include "platform/dispatch.h"

#include <QJSEngine>
#include <QJSValueIterator>
#include <QMarginsF>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>

#include <cmath>

namespace {

const QString kTTIsa = QStringLiteral("__isa");
const QString kTTClassName = QStringLiteral("__className");
const QString kTTIsInstance = QStringLiteral("__isInstance");

bool ttIsRef(const QJSValue &value) {
    return value.isVariant() && value.toVariant().metaType() == QMetaType::fromType<TTObjectRef>();
}

QObject *ttRefObject(const QJSValue &value) {
    return ttIsRef(value) ? value.toVariant().value<TTObjectRef>().object.data() : nullptr;
}

bool ttIsData(const QJSValue &value) {
    return value.isObject() && !value.isVariant() && !value.isQObject() && !value.isArray() &&
           !value.isCallable() && value.toVariant().metaType() == QMetaType::fromType<QByteArray>();
}

bool ttIsDictionary(const QJSValue &value) {
    return value.isObject() && !value.isVariant() && !value.isQObject() && !value.isArray() &&
           !value.isCallable() && !ttIsData(value);
}

QObject *ttObjectOf(const QVariant &value) {
    if (value.metaType() == QMetaType::fromType<QPointer<QObject>>())
        return value.value<QPointer<QObject>>().data();
    if (value.metaType().flags().testFlag(QMetaType::PointerToQObject)) return value.value<QObject *>();
    return nullptr;
}

bool ttHoldsObject(const QVariant &value) {
    return value.metaType() == QMetaType::fromType<QPointer<QObject>>() ||
           value.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

QList<double> ttNumbersIn(const QString &text) {
    static const QRegularExpression number(QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
    QList<double> numbers;
    for (auto it = number.globalMatch(text); it.hasNext();)
        numbers.append(it.next().captured().toDouble());
    return numbers;
}

double ttNumberProperty(const QJSValue &object, const char *name) {
    return object.property(QLatin1String(name)).toNumber();
}

QString ttStructErrorText(const QString &type) {
    return QStringLiteral("*******%1---当前结构体暂不支持").arg(type);
}

// A number of the kind `code` from a script value, by value: booleans are 1 and 0, numbers
// keep their value, texts are read as numbers ("c" takes the first byte of a text).
QVariant ttNumberOf(const QJSValue &raw, char code) {
    const QJSValue value = TTJSObject::unwrap(raw);
    double number = 0;
    if (value.isBool()) {
        number = value.toBool() ? 1 : 0;
    } else if (value.isNumber()) {
        number = value.toNumber();
    } else if (value.isString()) {
        if (code == 'c') {
            const QByteArray utf8 = value.toString().toUtf8();
            number = utf8.isEmpty() ? 0 : static_cast<signed char>(utf8[0]);
        } else {
            number = value.toString().trimmed().toDouble();
        }
    } else if (!TTJSObject::isNullMarker(value)) {
        number = value.toNumber();
    }
    if (std::isnan(number)) number = 0;
    switch (code) {
    case 'B':
    case 'c':
        return QVariant(number != 0);
    case 'i':
        return QVariant(static_cast<int>(number));
    case 'I':
        return QVariant(static_cast<uint>(static_cast<qint64>(number)));
    case 's':
        return QVariant::fromValue(static_cast<short>(number));
    case 'S':
        return QVariant::fromValue(static_cast<ushort>(number));
    case 'l':
    case 'q':
        return QVariant(static_cast<qint64>(number));
    case 'L':
    case 'Q':
        return QVariant(number < 0 ? quint64(static_cast<qint64>(number)) : static_cast<quint64>(number));
    case 'f':
        return QVariant(static_cast<float>(number));
    case 'd':
        return QVariant(number);
    default:
        return {};
    }
}

bool ttIsNumberCode(const QString &type) {
    return type.size() == 1 && QStringView(u"BcIiLlQqSsdf").contains(type[0]);
}

// A block made from a script function descriptor {"__signature", "__key", "__isa"}: calling it
// from native code reaches the main script's "jsBlock" with the descriptor's key.
TTBlock ttScriptBlock(TTContext &context, const QJSValue &descriptor) {
    const QString encoding =
        TTTypeEncoding::convertSignature(descriptor.property(QStringLiteral("__signature")).toString(), true);
    const QJSValue key = descriptor.property(QStringLiteral("__key"));
    const QJSValue thunk = descriptor.property(kTTIsa);
    const std::weak_ptr<void> alive = context.aliveToken();
    TTContext *owner = &context;
    auto call = std::make_shared<TTBlock::Function>();
    *call = [encoding, key, thunk, alive, owner,
             weakCall = std::weak_ptr<TTBlock::Function>(call)](const QVariantList &arguments) -> QVariant {
        if (alive.expired()) return {};
        if (!TTEngine::isEngineThread()) {
            // The script runs on its own thread only: the call goes there, its result is lost.
            if (const auto again = weakCall.lock())
                qx::dispatch::postToMain([again, arguments] { (*again)(arguments); });
            return {};
        }
        const QStringList types = TTTypeEncoding::splitEncoding(encoding);
        QJSValueList values;
        QString error;
        for (qsizetype i = 2; i < types.size(); ++i) {
            const QString type = TTTypeEncoding::stripQualifier(types[i]);
            const QVariant argument = arguments.value(i - 2);
            if (type == QLatin1String("#")) {
                values.append(TTJSObject::classBox(owner->engine(), argument.value<TTClassName>().name));
            } else if (type.startsWith(QLatin1Char('@')) && type != QLatin1String("@?")) {
                // Texts, numbers and null pass as they are; other objects are boxed.
                const QJSValue plain = TTJSObject::toScript(owner->engine(), argument);
                if (plain.isString() || plain.isNumber() || plain.isBool() || plain.isNull() ||
                    plain.isUndefined())
                    values.append(plain);
                else
                    values.append(TTJSObject::boxNative(owner->engine(), argument, {}, true));
            } else {
                values.append(TTJSObject::wrapValue(*owner, argument, type, false, &error));
            }
        }
        if (thunk.isCallable()) owner->call(thunk, {});
        if (alive.expired()) return {};
        const QJSValue result = owner->execFuncParamsBlockWithBlockKey(key, values);
        const QString returnType = types.value(0);
        if (returnType == QLatin1String("v")) return {};
        return TTJSObject::unwrapValue(*owner, result, returnType,
                                       TTTypeEncoding::metaTypeForEncoding(returnType), &error);
    };
    return TTBlock([call](const QVariantList &arguments) { return (*call)(arguments); }, encoding);
}

} // namespace

namespace TTJSObject {

bool isNullMarker(const QJSValue &value) {
    return value.isNull() || value.isUndefined();
}

QObject *objectOf(const QJSValue &value) {
    if (QObject *object = ttRefObject(value)) return object;
    return ttIsDictionary(value) ? ttRefObject(value.property(kTTIsa)) : nullptr;
}

QJSValue unwrap(const QJSValue &value) {
    if (isNullMarker(value)) return QJSValue(QJSValue::UndefinedValue);
    if (ttIsDictionary(value)) return value.property(kTTIsa);
    return value;
}

QString classNameOf(const QJSValue &value) {
    if (value.isString()) return QStringLiteral("NSString");
    if (value.isNumber() || value.isBool()) return QStringLiteral("NSNumber");
    if (ttIsRef(value)) {
        const QObject *object = ttRefObject(value);
        return object ? QString::fromLatin1(object->metaObject()->className()) : QString();
    }
    if (value.isArray()) return QStringLiteral("NSArray");
    if (ttIsData(value)) return QStringLiteral("NSData");
    if (value.isObject()) return QStringLiteral("NSDictionary");
    return {};
}

QJSValue createJSObject(QJSEngine &engine, const QJSValue &value, const QString &hint, bool isInstance) {
    QJSValue box = engine.newObject();
    box.setProperty(kTTIsa, isNullMarker(value) ? QJSValue(QJSValue::NullValue) : value);
    QString className;
    if (value.isString()) {
        className = QStringLiteral("NSString");
    } else if (value.isNumber() || value.isBool()) {
        className = QStringLiteral("NSNumber");
    } else if (ttIsData(value)) {
        className = QStringLiteral("NSData");
    } else if (value.isArray()) {
        className = QStringLiteral("NSArray");
    } else if (ttIsDictionary(value)) {
        className = hint.isEmpty() ? QStringLiteral("NSDictionary") : hint;
    } else if (!hint.isEmpty()) {
        className = hint;
    } else {
        className = classNameOf(value);
    }
    box.setProperty(kTTClassName, className);
    box.setProperty(kTTIsInstance, isInstance);
    return box;
}

QJSValue boxNative(QJSEngine &engine, const QVariant &value, const QString &hint, bool isInstance) {
    return createJSObject(engine, toScript(engine, value), hint, isInstance);
}

QJSValue classBox(QJSEngine &engine, const QString &className) {
    QJSValue box = engine.newObject();
    box.setProperty(kTTIsa, QJSValue(QJSValue::NullValue));
    box.setProperty(kTTClassName, className);
    box.setProperty(kTTIsInstance, false);
    return box;
}

QJSValue toScript(QJSEngine &engine, const QVariant &value) {
    if (!value.isValid() || value.isNull()) {
        // A null QString or QByteArray is still a text or data.
        if (value.metaType() == QMetaType::fromType<QString>()) return QJSValue(QString());
        if (!ttHoldsObject(value) && value.metaType() != QMetaType::fromType<QByteArray>())
            return QJSValue(QJSValue::NullValue);
    }
    if (ttHoldsObject(value)) {
        QObject *object = ttObjectOf(value);
        if (!object) return QJSValue(QJSValue::NullValue);
        // An opaque reference, never a wrapper: a wrapper would offer every slot and property of
        // the object (and of QObject) to the script, and could hand the object to the collector.
        return engine.toScriptValue(QVariant::fromValue(TTObjectRef{object}));
    }
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<QJSValue>()) return value.value<QJSValue>();
    if (type == QMetaType::fromType<QVariant>()) return toScript(engine, value.value<QVariant>());
    if (type == QMetaType::fromType<TTSelector>())
        return QJSValue(TTHookUtils::scriptNameFromSelectorName(value.value<TTSelector>().name));
    if (type == QMetaType::fromType<TTClassName>()) return classBox(engine, value.value<TTClassName>().name);
    switch (type.id()) {
    case QMetaType::QString:
        return QJSValue(value.toString());
    case QMetaType::Bool:
        return QJSValue(value.toBool());
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        QJSValue array = engine.newArray(quint32(list.size()));
        for (qsizetype i = 0; i < list.size(); ++i)
            array.setProperty(quint32(i), toScript(engine, list[i]));
        return array;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        const QVariantMap map = value.toMap();
        QJSValue object = engine.newObject();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.setProperty(it.key(), toScript(engine, it.value()));
        return object;
    }
    case QMetaType::QRect:
    case QMetaType::QRectF: {
        const QRectF r = value.toRectF();
        QJSValue object = engine.newObject();
        object.setProperty(QStringLiteral("x"), r.x());
        object.setProperty(QStringLiteral("y"), r.y());
        object.setProperty(QStringLiteral("width"), r.width());
        object.setProperty(QStringLiteral("height"), r.height());
        return object;
    }
    default:
        break;
    }
    if (type.flags().testFlag(QMetaType::IsEnumeration) ||
        QMetaType::canConvert(type, QMetaType::fromType<double>())) {
        if (type.id() != QMetaType::QByteArray && type.id() != QMetaType::QString) {
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (ok) return QJSValue(number);
        }
    }
    return engine.toScriptValue(value);
}

QVariant toNativeObject(const QJSValue &value) {
    if (isNullMarker(value)) return {};
    if (ttIsRef(value)) {
        QObject *object = ttRefObject(value);
        return object ? QVariant::fromValue(object) : QVariant();
    }
    if (value.isVariant()) return {};
    if (value.isString()) return value.toString();
    if (value.isBool()) return value.toBool();
    if (value.isNumber()) return value.toNumber();
    if (value.isArray()) {
        QVariantList list;
        const int length = value.property(QStringLiteral("length")).toInt();
        for (int i = 0; i < length; ++i)
            list.append(toNativeObject(value.property(quint32(i))));
        return list;
    }
    if (value.isCallable()) return QVariant::fromValue(value);
    if (ttIsData(value)) return value.toVariant();
    if (value.isObject()) {
        if (value.hasOwnProperty(kTTIsa) && value.hasOwnProperty(kTTClassName))
            return toNativeObject(value.property(kTTIsa));
        QVariantMap map;
        for (QJSValueIterator it(value); it.hasNext();) {
            it.next();
            map.insert(it.name(), toNativeObject(it.value()));
        }
        return map;
    }
    return value.toVariant();
}

QJSValue structBox(QJSEngine &engine, const QVariant &structure, const QString &qualified, QString *error) {
    const QString type = TTTypeEncoding::stripQualifier(qualified);
    QJSValue entries = engine.newObject();
    QString className;
    if (type.startsWith(QLatin1String("{CGRect"))) {
        const QRectF r = structure.toRectF();
        entries.setProperty(QStringLiteral("x"), r.x());
        entries.setProperty(QStringLiteral("y"), r.y());
        entries.setProperty(QStringLiteral("width"), r.width());
        entries.setProperty(QStringLiteral("height"), r.height());
        className = QStringLiteral("react");
    } else if (type.startsWith(QLatin1String("{CGPoint"))) {
        const QPointF p = structure.toPointF();
        entries.setProperty(QStringLiteral("x"), p.x());
        entries.setProperty(QStringLiteral("y"), p.y());
        className = QStringLiteral("point");
    } else if (type.startsWith(QLatin1String("{CGSize"))) {
        const QSizeF s = structure.toSizeF();
        entries.setProperty(QStringLiteral("width"), s.width());
        entries.setProperty(QStringLiteral("height"), s.height());
        className = QStringLiteral("size");
    } else if (type.startsWith(QLatin1String("{TTEdgeInsets"))) {
        QMarginsF m = structure.value<QMarginsF>();
        if (structure.metaType() == QMetaType::fromType<QMargins>())
            m = QMarginsF(structure.value<QMargins>());
        entries.setProperty(QStringLiteral("top"), m.top());
        entries.setProperty(QStringLiteral("left"), m.left());
        entries.setProperty(QStringLiteral("bottom"), m.bottom());
        entries.setProperty(QStringLiteral("right"), m.right());
        className = QStringLiteral("edge");
    } else {
        if (error) *error = ttStructErrorText(type);
        return {};
    }
    return createJSObject(engine, entries, className, true);
}

QVariant readStruct(const QJSValue &value, const QString &qualified, QString *error) {
    const QString type = TTTypeEncoding::stripQualifier(qualified);
    const QMetaType zeroType = TTTypeEncoding::metaTypeForEncoding(type);
    if (!value.isObject() || !value.hasProperty(kTTClassName)) {
        if (error)
            *error = QStringLiteral("***************方法签名入参为结构体,"
                                    "当前JS返回params未能获取当前结构体类型,请检查************");
        return {};
    }
    const QString className = value.property(kTTClassName).toString();
    const QJSValue isa = value.property(kTTIsa);
    const QList<double> n = isa.isString() ? ttNumbersIn(isa.toString()) : QList<double>();
    const bool fromEntries = isa.isObject();
    if (className == QLatin1String("react")) {
        if (fromEntries)
            return QRectF(ttNumberProperty(isa, "x"), ttNumberProperty(isa, "y"),
                          ttNumberProperty(isa, "width"), ttNumberProperty(isa, "height"));
        return QRectF(n.value(0), n.value(1), n.value(2), n.value(3));
    }
    if (className == QLatin1String("point")) {
        if (fromEntries) return QPointF(ttNumberProperty(isa, "x"), ttNumberProperty(isa, "y"));
        return QPointF(n.value(0), n.value(1));
    }
    if (className == QLatin1String("size")) {
        if (fromEntries) return QSizeF(ttNumberProperty(isa, "width"), ttNumberProperty(isa, "height"));
        return QSizeF(n.value(0), n.value(1));
    }
    if (className == QLatin1String("edge") && fromEntries) {
        return QVariant::fromValue(QMarginsF(ttNumberProperty(isa, "left"), ttNumberProperty(isa, "top"),
                                             ttNumberProperty(isa, "right"),
                                             ttNumberProperty(isa, "bottom")));
    }
    return zeroType.isValid() ? QVariant(zeroType) : QVariant();
}

QJSValue wrapValue(TTContext &context, const QVariant &value, const QString &qualified, bool isResult,
                   QString *error) {
    QJSEngine &engine = context.engine();
    const QString type = TTTypeEncoding::stripQualifier(qualified);
    if (type == QLatin1String("v")) return {};
    if (type == QLatin1String("#")) {
        const QString name = value.metaType() == QMetaType::fromType<TTClassName>()
                                 ? value.value<TTClassName>().name
                                 : value.toString();
        return name.isEmpty() ? QJSValue(QJSValue::NullValue) : classBox(engine, name);
    }
    if (type == QLatin1String("@?") || type == QLatin1String("^?")) {
        const TTBlock block = value.value<TTBlock>();
        if (!block) return QJSValue(QJSValue::NullValue);
        auto *holder = new TTBlockModel(block, context.holderParent());
        return boxNative(engine, QVariant::fromValue<QObject *>(holder), QStringLiteral("block"), true);
    }
    if (type.startsWith(QLatin1Char('@'))) {
        if (!value.isValid() || (ttHoldsObject(value) && !ttObjectOf(value)))
            return QJSValue(QJSValue::NullValue);
        QString hint;
        if (isResult && value.metaType() == QMetaType::fromType<QString>()) hint = QStringLiteral("NSString");
        if (isResult && value.metaType() == QMetaType::fromType<QByteArray>())
            hint = QStringLiteral("NSData");
        return boxNative(engine, value, hint, true);
    }
    if (type == QLatin1String("B") || type == QLatin1String("c")) return QJSValue(value.toBool());
    if (ttIsNumberCode(type)) return QJSValue(value.toDouble());
    if (type.startsWith(QLatin1Char('{'))) return structBox(engine, value, type, error);
    if (isResult) return {};
    // Parameters of other kinds keep their place, so the ones after them are not shifted.
    if (type == QLatin1String(":")) return toScript(engine, value);
    return QJSValue(QJSValue::NullValue);
}

QVariant unwrapValue(TTContext &context, const QJSValue &value, const QString &qualified, QMetaType target,
                     QString *error) {
    const QString type = TTTypeEncoding::stripQualifier(qualified);
    const auto zero = [&]() {
        return target.isValid() && target != QMetaType::fromType<QVariant>() ? QVariant(target) : QVariant();
    };
    const auto fit = [&](QVariant native) -> QVariant {
        if (!target.isValid() || target == QMetaType::fromType<QVariant>() || native.metaType() == target)
            return native;
        if (target == QMetaType::fromType<QJSValue>()) return QVariant::fromValue(value);
        if (!native.isValid()) return zero();
        if (ttHoldsObject(native) && target.flags().testFlag(QMetaType::PointerToQObject)) {
            // An object of another class than the parameter expects is not passed.
            QObject *object = ttObjectOf(native);
            const QMetaObject *expected = target.metaObject();
            if (object && expected && !object->metaObject()->inherits(expected)) return zero();
        }
        if (native.convert(target)) return native;
        return zero();
    };
    if (type == QLatin1String("{") || type.startsWith(QLatin1Char('{'))) {
        if (isNullMarker(value)) return zero();
        return fit(readStruct(value, type, error));
    }
    if (isNullMarker(value) && type != QLatin1String("@")) return zero();
    if (type == QLatin1String(":")) return fit(QVariant::fromValue(TTSelector{unwrap(value).toString()}));
    if (type == QLatin1String("#")) {
        const QJSValue raw =
            value.isObject() && value.hasProperty(kTTClassName) ? value.property(kTTClassName) : value;
        return fit(QVariant::fromValue(TTClassName{raw.toString()}));
    }
    if (type == QLatin1String("@?") || type == QLatin1String("^?")) {
        const QJSValue raw = unwrap(value);
        if (auto *holder = qobject_cast<TTBlockModel *>(ttRefObject(raw)))
            return fit(QVariant::fromValue(holder->block()));
        if (value.isObject() && value.hasProperty(QStringLiteral("__key")))
            return fit(QVariant::fromValue(ttScriptBlock(context, value)));
        return zero();
    }
    if (type.startsWith(QLatin1Char('@')) || type.startsWith(QLatin1Char('^'))) {
        if (target == QMetaType::fromType<QJSValue>()) return QVariant::fromValue(value);
        return fit(toNativeObject(value));
    }
    if (ttIsNumberCode(type)) return fit(ttNumberOf(value, type[0].toLatin1()));
    return zero();
}

} // namespace TTJSObject
