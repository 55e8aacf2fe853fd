// Analytics caches: one call of the analytics facade (QXTracking) that came before the
// analytics service was started, kept in the facade's queue and performed once, in order,
// right after the start. Each kind performs its one call on the service it is given.
//
// The factories store their arguments unchanged; the checks happen when the call is performed.
// A login cache reads the signed-in user when it is performed, not when it is made.
#pragma once

#include "diagnostics/analytics/analytics_sink.h"
#include "platform/value.h"

#include <QString>

#include <memory>

class QXSACache {
public:
    virtual ~QXSACache() = default;
    virtual void execute(qx::AnalyticsSDK &sdk);
};

// The login of the signed-in user: login() with the user's uuid and the super property
// {"region": the user's region, or "--"}.
class QXSALoginCache : public QXSACache {
public:
    void execute(qx::AnalyticsSDK &sdk) override;
    // What both a login cache and the facade's own login do.
    static void loginSignedInUser(qx::AnalyticsSDK &sdk);
};

class QXSAEventCache : public QXSACache {
public:
    static std::shared_ptr<QXSAEventCache> instanceWithEvent(const QString &event,
                                                             const qx::ValueMap &properties);
    // track() when the event is a legal text and the properties are not empty.
    void execute(qx::AnalyticsSDK &sdk) override;
    QString event() const { return m_event; }
    const qx::ValueMap &properties() const { return m_properties; }

private:
    QString m_event;
    qx::ValueMap m_properties;
};

class QXSAProfileCache : public QXSACache {
public:
    static std::shared_ptr<QXSAProfileCache> instanceWithProfile(const QString &profile,
                                                                 const qx::Value &content);
    // set(profile, content) when both are present.
    void execute(qx::AnalyticsSDK &sdk) override;

private:
    QString m_profile;
    qx::Value m_content;
};

class QXSASettingsCache : public QXSACache {
public:
    static std::shared_ptr<QXSASettingsCache> instanceWithSettings(const qx::ValueMap &settings);
    void execute(qx::AnalyticsSDK &sdk) override;

private:
    qx::ValueMap m_settings;
};
