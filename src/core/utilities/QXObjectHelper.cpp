#include "core/utilities/QXObjectHelper.h"

#include "core/utilities/QXXTools.h"
#include "platform/number.h"

namespace QXObjectHelperDetail {
// Dynamic properties of one object are not safe to touch from two threads at once; the
// identifier may be asked for from any thread, so its reads and writes share this lock.
std::mutex g_identifierMutex;

const char *identifierProperty() {
    return "qx_objectIdentifier";
}

// The numbers of the value tree (integers, doubles, Booleans, decimals, number objects).
std::optional<qx::Number> numberOf(const QVariant &v) {
    if (v.metaType() == QMetaType::fromType<qx::Number>()) return v.value<qx::Number>();
    return qx::Number::fromValue(v);
}

bool isList(const QVariant &v) {
    const int id = v.metaType().id();
    return id == QMetaType::QVariantList || id == QMetaType::QStringList;
}
} // namespace QXObjectHelperDetail

QString QXIdentifiedObject::objectIdentifier() const {
    std::lock_guard lock(m_identifierMutex);
    if (m_objectIdentifier.isNull()) m_objectIdentifier = QXXTools::genUUID();
    return m_objectIdentifier;
}

void QXIdentifiedObject::setObjectIdentifier(const QString &identifier) {
    std::lock_guard lock(m_identifierMutex);
    m_objectIdentifier = identifier;
}

QString QXObjectHelper::objectIdentifier(QObject *object) {
    if (!object) return {};
    std::lock_guard lock(QXObjectHelperDetail::g_identifierMutex);
    const QVariant stored = object->property(QXObjectHelperDetail::identifierProperty());
    if (stored.metaType().id() == QMetaType::QString) return stored.toString();
    const QString identifier = QXXTools::genUUID();
    object->setProperty(QXObjectHelperDetail::identifierProperty(), identifier);
    return identifier;
}

void QXObjectHelper::setObjectIdentifier(QObject *object, const QString &identifier) {
    if (!object) return;
    std::lock_guard lock(QXObjectHelperDetail::g_identifierMutex);
    object->setProperty(QXObjectHelperDetail::identifierProperty(), identifier);
}

void QXObjectHelper::setWeakObject(QObject *receiver, QObject *object, const char *key) {
    if (!receiver || !key) return;
    receiver->setProperty(key, object ? QVariant::fromValue(QPointer<QObject>(object)) : QVariant());
}

QObject *QXObjectHelper::weakObjectWithKey(const QObject *receiver, const char *key) {
    if (!receiver || !key) return nullptr;
    const QVariant stored = receiver->property(key);
    if (!stored.canConvert<QPointer<QObject>>()) return nullptr;
    return stored.value<QPointer<QObject>>().data();
}

bool QXObjectHelper::isObject(const QVariant &a, const QVariant &b) {
    using namespace QXObjectHelperDetail;
    const bool aMissing = !a.isValid() || a.metaType().id() == QMetaType::Nullptr;
    const bool bMissing = !b.isValid() || b.metaType().id() == QMetaType::Nullptr;
    if (aMissing || bMissing) return aMissing && bMissing;
    const std::optional<qx::Number> na = numberOf(a);
    const std::optional<qx::Number> nb = numberOf(b);
    if (na && nb) return *na == *nb;
    const int ta = a.metaType().id();
    const int tb = b.metaType().id();
    if (ta == QMetaType::QString && tb == QMetaType::QString) return a.toString() == b.toString();
    if (isList(a) && isList(b)) {
        const QVariantList la = a.toList();
        const QVariantList lb = b.toList();
        if (la.size() != lb.size()) return false;
        for (qsizetype i = 0; i < la.size(); ++i)
            if (!isObject(la.at(i), lb.at(i))) return false;
        return true;
    }
    // Anything else compares only with a value of its own type (the text "1" is not the
    // number 1).
    return a.metaType() == b.metaType() && a == b;
}
