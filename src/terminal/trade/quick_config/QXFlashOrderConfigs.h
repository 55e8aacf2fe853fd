// The quick-trade (flash order) configuration. Only what the application configuration needs
// is here so far: made shared (its visibility settings live in the shared store's group
// "com.iquarn.flashOrder.visibilities", read when it is made) and tracking from the quick-trade
// panel.
#pragma once

#include "platform/value.h"

#include <QString>

class QXFlashOrderConfigs {
public:
    static inline const QString kVisibilitiesGroup = QStringLiteral("com.iquarn.flashOrder.visibilities");

    QXFlashOrderConfigs(bool shared, QString trackingSource);

    bool isShared() const { return m_shared; }
    const QString &trackingSource() const { return m_trackingSource; }
    // The visibility settings read when the configuration was made (shared ones only).
    const qx::ValueMap &visibilities() const { return m_visibilities; }

private:
    bool m_shared = false;
    QString m_trackingSource;
    qx::ValueMap m_visibilities;
};
