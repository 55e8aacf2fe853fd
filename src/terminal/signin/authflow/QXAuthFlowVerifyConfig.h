// One verification flow that a settings page starts (changing the login password, say): its
// scenario, process, title and optional credential, all fixed when it is made.
#pragma once

#include <QString>

#include <optional>

// The scenario of an authentication flow: one of the named texts below.
using QXAuthFlowScenario = QString;

inline QXAuthFlowScenario QXAuthFlowScenarioVerification() {
    return QStringLiteral("verification");
}

class QXAuthFlowVerifyConfig {
public:
    QXAuthFlowVerifyConfig(QXAuthFlowScenario scenario, QString process, QString title,
                           std::optional<QString> credentialId = std::nullopt);

    // The caller's own copy; the configuration keeps its own.
    QXAuthFlowScenario scenario() const { return m_scenario; }
    QString process() const { return m_process; }
    QString title() const { return m_title; }
    std::optional<QString> credentialId() const { return m_credentialId; }

private:
    const QXAuthFlowScenario m_scenario;
    const QString m_process;
    const QString m_title;
    const std::optional<QString> m_credentialId;
};
