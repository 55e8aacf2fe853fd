#include "net/http/QXCoreRequestModel.h"

#include "core/utilities/QXXTools.h"

QXCoreRequestModel::QXCoreRequestModel(std::weak_ptr<void> target)
    : m_target(std::move(target)) {}

QString QXCoreRequestModel::identifier() {
    if (m_identifier.isNull()) m_identifier = QXXTools::genUUID();
    return m_identifier;
}
