#include "diagnostics/analytics/QXSACache.h"

#include "core/persistence/QXI18nModel.h"
#include "core/utilities/QXXTools.h"
#include "diagnostics/logging/QXLogLevelHolder.h"
#include "net/http/QXHTTPProviders.h"

void QXSACache::execute(qx::AnalyticsSDK &) {}

void QXSALoginCache::execute(qx::AnalyticsSDK &sdk) {
    loginSignedInUser(sdk);
}

void QXSALoginCache::loginSignedInUser(qx::AnalyticsSDK &sdk) {
    const auto user = QXHTTPProviders::userInfo();
    const QString uuid = user ? user->uuid() : QString();
    const auto i18n = user ? user->i18nConfigModel() : nullptr;
    QString region = i18n ? i18n->region() : QString();
    if (region.isEmpty()) region = QStringLiteral("--");
    if (QXXTools::isLegalString(uuid)) sdk.login(uuid);
    sdk.registerSuperProperties({{QStringLiteral("region"), region}});
    QXLogInfo("Tracking Login UUID: %1, Region: %2", uuid, region);
}

std::shared_ptr<QXSAEventCache> QXSAEventCache::instanceWithEvent(const QString &event,
                                                                  const qx::ValueMap &properties) {
    auto cache = std::make_shared<QXSAEventCache>();
    cache->m_event = event;
    cache->m_properties = properties;
    return cache;
}

void QXSAEventCache::execute(qx::AnalyticsSDK &sdk) {
    if (QXXTools::isLegalString(m_event) && !m_properties.isEmpty()) sdk.track(m_event, m_properties);
}

std::shared_ptr<QXSAProfileCache> QXSAProfileCache::instanceWithProfile(const QString &profile,
                                                                        const qx::Value &content) {
    auto cache = std::make_shared<QXSAProfileCache>();
    cache->m_profile = profile;
    cache->m_content = content;
    return cache;
}

void QXSAProfileCache::execute(qx::AnalyticsSDK &sdk) {
    if (!m_profile.isEmpty() && m_content.isValid() && !qx::isNullValue(m_content))
        sdk.set(m_profile, m_content);
}

std::shared_ptr<QXSASettingsCache> QXSASettingsCache::instanceWithSettings(const qx::ValueMap &settings) {
    auto cache = std::make_shared<QXSASettingsCache>();
    cache->m_settings = settings;
    return cache;
}

void QXSASettingsCache::execute(qx::AnalyticsSDK &sdk) {
    sdk.set(m_settings);
}
