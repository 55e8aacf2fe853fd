#include "terminal/trade/quick_config/QXFlashOrderConfigs.h"

#include "core/persistence/QXPersistence.h"

QXFlashOrderConfigs::QXFlashOrderConfigs(bool shared, QString trackingSource)
    : m_shared(shared)
    , m_trackingSource(std::move(trackingSource)) {
    if (m_shared) m_visibilities = QXPersistence::sharedPersistence().objectsInGroup(kVisibilitiesGroup);
}
