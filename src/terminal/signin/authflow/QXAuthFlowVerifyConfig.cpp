#include "terminal/signin/authflow/QXAuthFlowVerifyConfig.h"

#include <utility>

QXAuthFlowVerifyConfig::QXAuthFlowVerifyConfig(QXAuthFlowScenario scenario, QString process, QString title,
                                               std::optional<QString> credentialId)
    : m_scenario(std::move(scenario))
    , m_process(std::move(process))
    , m_title(std::move(title))
    , m_credentialId(std::move(credentialId)) {}
