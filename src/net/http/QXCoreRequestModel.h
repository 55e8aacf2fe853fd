// The base record of the requests the data cores keep and poll.
#pragma once

#include "platform/value.h"

#include <QString>

#include <memory>

class QXCoreRequestModel {
public:
    QXCoreRequestModel() = default;
    // Stores the target (weakly) and sets the state to 0.
    explicit QXCoreRequestModel(std::weak_ptr<void> target);
    virtual ~QXCoreRequestModel() = default;

    // Temporary requests are skipped by the looping quote fetches.
    bool temporary() const { return m_temporary; }
    void setTemporary(bool temporary) { m_temporary = temporary; }
    // The object that registered the request; not kept alive by it.
    std::shared_ptr<void> target() const { return m_target.lock(); }
    void setTarget(std::weak_ptr<void> target) { m_target = std::move(target); }
    quint64 state() const { return m_state; }
    void setState(quint64 state) { m_state = state; }
    const qx::Value &representedObject() const { return m_representedObject; }
    void setRepresentedObject(const qx::Value &object) { m_representedObject = object; }
    // A new UUID text on first read, then kept.
    QString identifier();
    void setIdentifier(const QString &identifier) { m_identifier = identifier; }

private:
    bool m_temporary = false;
    std::weak_ptr<void> m_target;
    quint64 m_state = 0;
    qx::Value m_representedObject;
    QString m_identifier;
};
