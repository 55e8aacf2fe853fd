#include "diagnostics/patch/TTBridge.h"

#include "diagnostics/patch/TTBlockModel.h"
#include "diagnostics/patch/TTContext.h"
#include "diagnostics/patch/TTEngine.h"
#include "diagnostics/patch/TTFacadeRegistry.h"
#include "diagnostics/patch/TTHookRegistry.h"
#include "diagnostics/patch/TTJSObject.h"
#include "diagnostics/patch/TTTypeEncoding.h"
#include "diagnostics/patch/TTTypes.h"

#include <QFileInfo>
#include <QJSEngine>
#include <QMetaMethod>

#include <array>

namespace {

const QString kTTInvocationException = QStringLiteral("TrelixInvocationException");
const QString kTTArgumentCountText = QStringLiteral("参数个数不匹配,请检查!");

QJSValueList ttListOf(const QJSValue &arguments) {
    QJSValueList list;
    if (!arguments.isArray()) return list;
    const int length = arguments.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < length; ++i)
        list.append(arguments.property(quint32(i)));
    return list;
}

// Invokes `method` on `object` with arguments already of the parameter types.
bool ttInvoke(QObject *object, const QMetaMethod &method, QVariantList &arguments, QVariant *result) {
    std::array<QGenericArgument, 10> generic{};
    const int count = method.parameterCount();
    if (count > int(generic.size())) return false;
    for (int i = 0; i < count; ++i) {
        const QMetaType type = method.parameterMetaType(i);
        QVariant &argument = arguments[i];
        if (type == QMetaType::fromType<QVariant>()) {
            generic[size_t(i)] = QGenericArgument("QVariant", &argument);
            continue;
        }
        if (argument.metaType() != type) argument = QVariant(type);
        generic[size_t(i)] = QGenericArgument(type.name(), argument.data());
    }
    const QMetaType returnType = method.returnMetaType();
    QVariant storage;
    QGenericReturnArgument returnArgument;
    if (returnType.isValid() && returnType.id() != QMetaType::Void) {
        if (returnType == QMetaType::fromType<QVariant>()) {
            returnArgument = QGenericReturnArgument("QVariant", &storage);
        } else {
            storage = QVariant(returnType);
            returnArgument = QGenericReturnArgument(returnType.name(), storage.data());
        }
    }
    const bool ok =
        method.invoke(object, Qt::DirectConnection, returnArgument, generic[0], generic[1], generic[2],
                      generic[3], generic[4], generic[5], generic[6], generic[7], generic[8], generic[9]);
    if (result) *result = storage;
    return ok;
}

QString ttTargetDescription(const QJSValue &target) {
    const QJSValue raw = TTJSObject::unwrap(target);
    if (QObject *object = TTJSObject::objectOf(target))
        return QString::fromLatin1(object->metaObject()->className());
    if (target.isObject() && target.hasProperty(QStringLiteral("__className")))
        return target.property(QStringLiteral("__className")).toString();
    return raw.toString();
}

} // namespace

TTBridge::TTBridge(TTContext &context)
    : m_context(context) {}

void TTBridge::log(const QJSValue &level, const QJSValue &value) {
    TTEngine *engine = TTEngine::shareInstance();
    if (engine && !engine->config().isOpenLog) return;
    const QJSValue unwrapped = TTJSObject::unwrap(value);
    const QString text = unwrapped.isUndefined() ? QStringLiteral("(null)") : unwrapped.toString();
    const QString file = QFileInfo(QString::fromLatin1(__FILE__)).fileName();
    const quint64 flag = quint64(level.toNumber());
    if (flag == 3) {
        TTEngine::console(true, QStringLiteral("[%1:%2][error] %3").arg(file).arg(__LINE__).arg(text));
    } else if (flag == 2) {
        TTEngine::console(false, QStringLiteral("[%1:%2] %3").arg(file).arg(__LINE__).arg(text));
    }
}

QJSValue TTBridge::define(const QJSValue &textValue) {
    const QString text = textValue.toString();
    QStringList names;
    QStringList protocols;
    const qsizetype angle = text.indexOf(QLatin1Char('<'));
    if (angle >= 0) {
        QString list = text.mid(angle + 1);
        list.remove(QLatin1Char('>'));
        for (const QString &protocol : list.split(QLatin1Char(',')))
            protocols.append(protocol.trimmed());
        names = text.left(angle).split(QLatin1Char(':'));
    } else {
        names = text.split(QLatin1Char(':'));
    }
    for (QString &name : names)
        name = name.trimmed();
    if (!protocols.isEmpty()) TTFacadeRegistry::addProtocols(names.first(), protocols);
    QJSValue answer = m_context.engine().newObject();
    answer.setProperty(QStringLiteral("self"), names.first());
    answer.setProperty(QStringLiteral("super"), names.last());
    return answer;
}

QJSValue TTBridge::sendMsg(const QJSValue &target, const QJSValue &isSuper, const QJSValue &,
                           const QJSValue &methodName, const QJSValue &arguments) {
    const QString selector = TTHookUtils::selectorNameFromScriptName(methodName.toString());
    const QJSValueList list = TTJSObject::isNullMarker(arguments) ? QJSValueList() : ttListOf(arguments);

    // The receiver: a registered class (by name, or a class box), or an object.
    QObject *receiver = nullptr;
    std::optional<TTFacade> classFacade;
    if (target.isString()) {
        classFacade = TTFacadeRegistry::facade(target.toString());
    } else if (target.isObject() && target.hasProperty(QStringLiteral("__className")) &&
               !TTJSObject::objectOf(target)) {
        classFacade = TTFacadeRegistry::facade(target.property(QStringLiteral("__className")).toString());
    } else {
        receiver = TTJSObject::objectOf(target);
    }

    std::optional<QMetaMethod> method;
    const void *identity = nullptr;
    QString originalSelector;
    if (classFacade) {
        receiver = classFacade->classObject.data();
        identity = classFacade->instanceMeta;
        method = TTFacadeRegistry::findClassMethod(classFacade->name, selector);
        if (!method && selector.startsWith(QLatin1String("qt"))) {
            method = TTFacadeRegistry::findClassMethod(classFacade->name, selector.mid(2));
            if (method) originalSelector = selector.mid(2);
        }
    } else if (receiver) {
        identity = receiver;
        const QMetaObject *meta = receiver->metaObject();
        method = TTFacadeRegistry::findInstanceMethod(meta, selector);
        if (!method) {
            // Script properties answer selectors the class has no method for.
            const QString getter = TTFacadeRegistry::propertyForGetter(meta, selector);
            if (!getter.isEmpty()) {
                QString error;
                return TTJSObject::wrapValue(m_context, TTFacadeRegistry::propertyValue(receiver, getter),
                                             QStringLiteral("@"), true, &error);
            }
            const QString setter = TTFacadeRegistry::propertyForSetter(meta, selector);
            if (!setter.isEmpty()) {
                TTFacadeRegistry::setPropertyValue(receiver, setter,
                                                   TTJSObject::toNativeObject(list.value(0)));
                return {};
            }
        }
        if (!method && selector.startsWith(QLatin1String("qt"))) {
            method = TTFacadeRegistry::findInstanceMethod(meta, selector.mid(2));
            if (method) originalSelector = selector.mid(2);
        }
    }
    if (!method || !receiver) {
        m_context.throwError(
            QStringLiteral("没有找到 '%1' 中的 %2 方法").arg(ttTargetDescription(target), selector),
            kTTInvocationException);
        return {};
    }
    if (originalSelector.isEmpty() && isSuper.toBool()) originalSelector = selector;

    const int count = method->parameterCount();
    QVariantList values;
    for (int i = 0; i < count; ++i)
        values.append(QVariant(method->parameterMetaType(i)));
    if (count > 0 && !list.isEmpty()) {
        if (list.size() != count) {
            m_context.throwError(kTTArgumentCountText);
            return {};
        }
        for (int i = 0; i < count; ++i) {
            const QMetaType type = method->parameterMetaType(i);
            QString error;
            values[i] = TTJSObject::unwrapValue(m_context, list[i], TTTypeEncoding::encodingForMetaType(type),
                                                type, &error);
            if (!error.isEmpty()) {
                m_context.throwError(error);
                return {};
            }
        }
    }

    QVariant result;
    bool invoked = false;
    {
        // A super call, or the selector with "qt" in front, runs the hook point's original.
        std::optional<TTHookRegistry::OriginalScope> original;
        if (!originalSelector.isEmpty()) original.emplace(identity, originalSelector);
        invoked = ttInvoke(receiver, *method, values, &result);
    }
    if (!invoked) {
        m_context.throwError(
            QStringLiteral("没有找到 '%1' 中的 %2 方法").arg(ttTargetDescription(target), selector),
            kTTInvocationException);
        return {};
    }
    const QString returnType = TTTypeEncoding::encodingForMetaType(method->returnMetaType());
    if (returnType == QLatin1String("v")) return {};
    QString error;
    const QJSValue answer = TTJSObject::wrapValue(m_context, result, returnType, true, &error);
    if (!error.isEmpty()) {
        m_context.throwError(error);
        return {};
    }
    return answer;
}

QJSValue TTBridge::callBlock(const QJSValue &holderValue, const QJSValue &arguments,
                             const QJSValue &signature) {
    auto *holder = qobject_cast<TTBlockModel *>(TTJSObject::objectOf(holderValue));
    const TTBlock block = holder ? holder->block() : TTBlock();
    QString encoding = block.encoding();
    if (encoding.isEmpty() && signature.isString() && !signature.toString().isEmpty())
        encoding = TTTypeEncoding::convertSignature(signature.toString(), true);
    if (encoding.isEmpty()) {
        m_context.throwError(QStringLiteral("block 结构体中无法获取 signature"), kTTInvocationException);
        return {};
    }
    const QStringList types = TTTypeEncoding::splitEncoding(encoding);
    const QJSValueList list = TTJSObject::isNullMarker(arguments) ? QJSValueList() : ttListOf(arguments);
    const qsizetype count = std::max<qsizetype>(0, types.size() - 2);
    QVariantList values;
    for (qsizetype i = 0; i < count; ++i)
        values.append(QVariant(TTTypeEncoding::metaTypeForEncoding(types[i + 2])));
    if (count > 0 && !list.isEmpty()) {
        if (list.size() != count) {
            m_context.throwError(kTTArgumentCountText);
            return {};
        }
        for (qsizetype i = 0; i < count; ++i) {
            QString error;
            const QString &type = types[i + 2];
            values[i] = TTJSObject::unwrapValue(m_context, list[i], type,
                                                TTTypeEncoding::metaTypeForEncoding(type), &error);
            if (!error.isEmpty()) {
                m_context.throwError(error);
                return {};
            }
        }
    }
    if (!block) return {};
    const QVariant result = block(values);
    const QString returnType = types.value(0);
    if (returnType == QLatin1String("v")) return {};
    QString error;
    const QJSValue answer = TTJSObject::wrapValue(m_context, result, returnType, true, &error);
    if (!error.isEmpty()) m_context.throwError(error);
    return answer;
}

void TTBridge::replaceMethod(const QJSValue &className, const QJSValue &, const QJSValue &methodName,
                             const QJSValue &isInstance, const QJSValue &, const QJSValue &) {
    const QString selector = TTHookUtils::selectorNameFromScriptName(methodName.toString());
    const QString error = TTHookRegistry::replaceMethod(className.toString(), selector, !isInstance.toBool());
    if (!error.isEmpty()) m_context.throwError(error);
}

void TTBridge::addPropertys(const QJSValue &className, const QJSValue &superclassName,
                            const QJSValue &descriptions) {
    QStringList names;
    for (const QJSValue &description : ttListOf(descriptions)) {
        const QJSValue name =
            description.isObject() ? description.property(QStringLiteral("__name")) : description;
        if (name.isString() && !name.toString().isEmpty()) names.append(name.toString());
    }
    TTFacadeRegistry::addProperties(className.toString(), superclassName.toString(), names);
}

bool TTBridge::isUseNativeData() const {
    TTEngine *engine = TTEngine::shareInstance();
    return engine && engine->config().isUserNativeData;
}

QJSValue TTBridge::callNative(const QString &name, const QJSValue &arguments) {
    return m_context.callNative(name, ttListOf(arguments));
}
