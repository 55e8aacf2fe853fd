#include "core/security/QXSecurity.h"

#include "core/utilities/QXCodePredicates.h"

bool QXSecurity::isSupportNegativePrice() const {
    return QXCodePredicates::isFUTSecType(m_secType) || QXCodePredicates::isMLEGSecType(m_secType) ||
           QXCodePredicates::isBONDYIELDSecType(m_secType);
}
