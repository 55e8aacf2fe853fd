// Small helpers the service engines share: filling an engine for one endpoint, the
// parameter-failure engine, key-value reads of answers, and path segments made safe.
#pragma once

#include "core/utilities/QXXTools.h"
#include "net/http/QXBaseRequestEngine.h"
#include "net/http/QXURLEncoding.h"
#include "platform/value.h"

#include <QStringList>

#include <initializer_list>
#include <memory>

namespace qx_services {

// An engine from `make` for one endpoint: method, path and the builders' log flag.
template <class E, class Maker> std::shared_ptr<E> endpoint(Maker make, QXRequestHTTPMethod method, const QString &path) {
    std::shared_ptr<E> engine = make();
    engine->setHTTPMethod(method);
    engine->setDebugLogDescriptionEnable(true);
    engine->setPath(path);
    return engine;
}

// An engine from `make` that fails at once with the parameter failure of `selector`.
template <class E, class Maker> std::shared_ptr<E> invalid(Maker make, const char *selector) {
    std::shared_ptr<E> engine = make();
    engine->setParamsError(QXBaseRequestEngine::incorrectParamsError(engine->className(), QString::fromLatin1(selector)));
    return engine;
}

inline bool usable(const QString &text) {
    return QXXTools::isLegalString(text);
}

inline bool isMap(const qx::Value &value) {
    return value.typeId() == QMetaType::QVariantMap;
}

inline bool isList(const qx::Value &value) {
    return value.typeId() == QMetaType::QVariantList;
}

// value[k1][k2]...; null as soon as a level is no map.
inline qx::Value at(qx::Value value, std::initializer_list<const char *> keys) {
    for (const char *key : keys) {
        if (!isMap(value)) return {};
        value = value.toMap().value(QString::fromLatin1(key));
    }
    return value;
}

// The value when it is a list, else null.
inline qx::Value listOrNull(const qx::Value &value) {
    return isList(value) ? value : qx::Value();
}

// The value when it is a map, else null.
inline qx::Value mapOrNull(const qx::Value &value) {
    return isMap(value) ? value : qx::Value();
}

// One path segment from a symbol, id or typed text, percent-encoded.
inline QString segment(const QString &text) {
    return QXURLEncoding::encodePathSegment(text);
}

// {"symbol": s} per symbol, in order.
inline qx::ValueList symbolItems(const QStringList &symbols) {
    qx::ValueList items;
    for (const QString &symbol : symbols)
        items.append(qx::ValueMap{{QStringLiteral("symbol"), symbol}});
    return items;
}

// Adds the entry unless the value is null (or a null text).
inline void put(qx::ValueMap &map, const QString &key, const qx::Value &value) {
    if (!value.isValid() || value.isNull()) return;
    if (value.typeId() == QMetaType::QString && value.toString().isNull()) return;
    map.insert(key, value);
}

} // namespace qx_services
