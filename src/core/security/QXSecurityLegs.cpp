// A combination's views of its legs: the leg stocks and the leg records grouped by security type,
// the combination with every side reversed, its strategy and its display name. A combination's
// legs are fixed for the life of its record, so each view is made once.
#include "core/models/QXMLegOptionModel.h"
#include "core/models/QXMLegStockModel.h"
#include "core/security/QXComboStrategyModel.h"
#include "core/security/QXSecurity.h"
#include "core/utilities/QXXTools.h"

namespace qx_security_legs_detail {

const QList<QXMLegStockModelPtr> &noLegs() {
    static const QList<QXMLegStockModelPtr> empty;
    return empty;
}

} // namespace qx_security_legs_detail

const QList<QXMLegStockModelPtr> &QXSecurity::legs() const {
    return m_stock ? m_stock->legs() : qx_security_legs_detail::noLegs();
}

const QList<QXSecurityPtr> &QXSecurity::securityLegs() const {
    // Refilled only while empty: a record the registry could not give is asked again.
    if (m_securityLegs.isEmpty()) {
        for (const QXMLegStockModelPtr &leg : legs()) {
            if (!leg) continue;
            if (QXSecurityPtr record = QXSecurityRegistryHook()(leg))
                m_securityLegs.append(std::move(record));
        }
    }
    return m_securityLegs;
}

const QMap<QString, QList<QXMLegStockModelPtr>> &QXSecurity::legsMap() const {
    if (!m_legsMap) {
        m_legsMap.emplace();
        for (const QXMLegStockModelPtr &leg : legs())
            if (leg) (*m_legsMap)[leg->secType()].append(leg);
    }
    return *m_legsMap;
}

const QMap<QString, QList<QXSecurityPtr>> &QXSecurity::securityLegsMap() const {
    if (!m_securityLegsMap) {
        m_securityLegsMap.emplace();
        for (const QXSecurityPtr &leg : securityLegs())
            (*m_securityLegsMap)[leg->secType()].append(leg);
    }
    return *m_securityLegsMap;
}

std::optional<QList<QXMLegStockModelPtr>> QXSecurity::legsFromSecType(const QString &secType) const {
    if (m_qxSecType != QXSecTypeMLEG || !QXXIsLegalString(secType)) return std::nullopt;
    return legsMap().value(secType);
}

std::optional<QList<QXMLegStockModelPtr>> QXSecurity::legsFromSecTypes(const QStringList &secTypes) const {
    if (m_qxSecType != QXSecTypeMLEG || secTypes.isEmpty()) return std::nullopt;
    QList<QXMLegStockModelPtr> found;
    for (const QString &secType : secTypes)
        found.append(legsMap().value(secType));
    if (found.isEmpty()) return std::nullopt;
    return found;
}

std::optional<QList<QXSecurityPtr>> QXSecurity::securityLegsFromSecType(const QString &secType) const {
    if (m_qxSecType != QXSecTypeMLEG) return std::nullopt;
    return securityLegsMap().value(secType);
}

QXSecurityPtr QXSecurity::reversedMLEGSecurity() const {
    if (m_qxSecType != QXSecTypeMLEG || !m_stock) return nullptr;
    if (!m_reversedMLEGSecurity)
        if (const auto reversed = m_stock->reversedMLEGStock())
            m_reversedMLEGSecurity = QXSecurityRegistryHook()(reversed);
    return m_reversedMLEGSecurity;
}

std::shared_ptr<QXComboStrategyModel> QXSecurity::comboStrategy() const {
    if (!m_comboStrategy)
        if (const auto mleg = mlegOptionModel(); mleg && !mleg->strategy().isEmpty())
            m_comboStrategy = std::make_shared<QXComboStrategyModel>(mleg->strategy());
    return m_comboStrategy;
}

QString QXSecurity::mlegCustomizedName() const {
    // Kept once there is one: a record is read before its quote brings the name.
    if (!m_mlegCustomizedName) {
        const QString name = displayMLEGName();
        if (!name.isEmpty()) m_mlegCustomizedName = name;
        return name;
    }
    return *m_mlegCustomizedName;
}
