// The regional configuration of the signed-in user, or of the device before sign-in:
// licence, region, location and legal entity, which choose hosts and request parameters.
// Every field may be absent (a null text).
#pragma once

#include "core/utilities/QXHook.h"
#include "platform/value.h"

#include <QMap>
#include <QString>

#include <optional>

class QXI18nModel {
public:
    QXI18nModel() = default;
    // Text fields by name from a key-value map; values that are not texts are left out.
    // Nothing when the value is no map.
    static std::optional<QXI18nModel> fromKeyValues(const qx::Value &keyValues);

    QString license() const { return m_license; }
    void setLicense(const QString &value) { m_license = value; }
    QString license_hint() const { return m_licenseHint; }
    void setLicense_hint(const QString &value) { m_licenseHint = value; }
    QString region() const { return m_region; }
    void setRegion(const QString &value) { m_region = value; }
    QString community_region() const { return m_communityRegion; }
    void setCommunity_region(const QString &value) { m_communityRegion = value; }
    QString location() const { return m_location; }
    void setLocation(const QString &value) { m_location = value; }
    QString entityId() const { return m_entityId; }
    void setEntityId(const QString &value) { m_entityId = value; }
    QString entityIdHint() const { return m_entityIdHint; }
    void setEntityIdHint(const QString &value) { m_entityIdHint = value; }
    QString edition() const { return m_edition; }
    void setEdition(const QString &value) { m_edition = value; }

    // Request parameters: "edition", "region", "location", "license", "entityId" (absent
    // ones left out) and "community_region" (the community region when not empty, else the
    // region; left out when both are absent).
    QMap<QString, QString> configParams() const;

    // Takes the location; true when it changed, and then the request parameters that carry
    // it are rebuilt (resetI18nParamsHook()).
    bool updateLocation(const QString &location);
    // Takes the licence and the legal entity; the request parameters are rebuilt when
    // either changed.
    void updateLicense(const QString &license, const QString &entityId);

    // Rebuilds the regional request parameters; the request layer installs it at start-up.
    static QXHook<void()> &resetI18nParamsHook();

private:
    QString m_license;
    QString m_licenseHint;
    QString m_region;
    QString m_communityRegion;
    QString m_location;
    QString m_entityId;
    QString m_entityIdHint;
    QString m_edition;
};
