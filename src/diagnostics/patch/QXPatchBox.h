// A box that holds one object weakly, for scripts that must not keep an object alive.
#pragma once

#include <QObject>
#include <QPointer>

class QXPatchBox : public QObject {
    Q_OBJECT
public:
    explicit QXPatchBox(QObject *object = nullptr, QObject *parent = nullptr)
        : QObject(parent)
        , m_weakObj(object) {}

    // A new box holding `object`, owned by `parent` (give the script context's holder parent,
    // TTContext::holderParent(), so that boxes made for a script go with its context).
    static QXPatchBox *weakBox(QObject *object, QObject *parent = nullptr) {
        return new QXPatchBox(object, parent);
    }

    // The held object while it lives, the box itself after it is gone.
    Q_INVOKABLE QObject *unbox() { return m_weakObj ? m_weakObj.data() : this; }
    QObject *weakObj() const { return m_weakObj.data(); }

private:
    QPointer<QObject> m_weakObj;
};
