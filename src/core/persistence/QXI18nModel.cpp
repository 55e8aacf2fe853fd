#include "core/persistence/QXI18nModel.h"

std::optional<QXI18nModel> QXI18nModel::fromKeyValues(const qx::Value &keyValues) {
    if (keyValues.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const qx::ValueMap map = keyValues.toMap();
    auto text = [&map](const char *key) {
        const qx::Value value = map.value(QString::fromLatin1(key));
        return value.typeId() == QMetaType::QString ? value.toString() : QString();
    };
    QXI18nModel model;
    model.m_license = text("license");
    model.m_licenseHint = text("license_hint");
    model.m_region = text("region");
    model.m_communityRegion = text("community_region");
    model.m_location = text("location");
    model.m_entityId = text("entityId");
    model.m_entityIdHint = text("entityIdHint");
    model.m_edition = text("edition");
    return model;
}

QMap<QString, QString> QXI18nModel::configParams() const {
    QMap<QString, QString> params;
    auto put = [&params](const char *key, const QString &value) {
        if (!value.isNull()) params.insert(QString::fromLatin1(key), value);
    };
    put("edition", m_edition);
    put("region", m_region);
    put("location", m_location);
    put("license", m_license);
    put("entityId", m_entityId);
    put("community_region", m_communityRegion.isEmpty() ? m_region : m_communityRegion);
    return params;
}

bool QXI18nModel::updateLocation(const QString &location) {
    if (location == m_location && location.isNull() == m_location.isNull()) return false;
    m_location = location;
    resetI18nParamsHook()();
    return true;
}

void QXI18nModel::updateLicense(const QString &license, const QString &entityId) {
    const bool changed = license != m_license || license.isNull() != m_license.isNull() ||
                         entityId != m_entityId || entityId.isNull() != m_entityId.isNull();
    m_license = license;
    m_entityId = entityId;
    if (changed) resetI18nParamsHook()();
}

QXHook<void()> &QXI18nModel::resetI18nParamsHook() {
    static QXHook<void()> hook([] {});
    return hook;
}
