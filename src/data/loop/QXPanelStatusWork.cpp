#include "data/loop/QXPanelStatusWork.h"

#include "core/utilities/QXCodePredicates.h"
#include "data/loop/QXUserCore.h"
#include "platform/dispatch.h"

QString QXPanelStatusWork::panelKeyOfMarket(const QString &marketCode) {
    if (QXCodePredicates::isAMarketType(marketCode)) return QStringLiteral("CN");
    return marketCode.trimmed().toUpper();
}

QXPanelStatusModel QXPanelStatusWork::statusOfMarket(const QString &market) const {
    std::lock_guard lock(m_mutex);
    return m_models.value(panelKeyOfMarket(market));
}

std::optional<QXPanelStatusModel> QXPanelStatusWork::recordOfMarket(const QString &market) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_models.constFind(panelKeyOfMarket(market));
    if (it == m_models.constEnd()) return std::nullopt;
    return it.value();
}

QXPanelStatusModel QXPanelStatusWork::panelStatusOfSecurity(const QXSecurity &security) const {
    return statusOfMarket(security.market());
}

void QXPanelStatusWork::setStatusOfMarket(const QString &market, const QXPanelStatusModel &model) {
    const QString key = panelKeyOfMarket(market);
    {
        std::lock_guard lock(m_mutex);
        if (m_models.value(key) == model && m_models.contains(key)) return;
        m_models.insert(key, model);
    }
    std::weak_ptr<QXCoreWork> weak = weak_from_this();
    qx::dispatch::runOnMain([weak, key] {
        const auto self = weak.lock();
        if (!self) return;
        auto *user = dynamic_cast<QXUserCore *>(self->core().get());
        for (const auto &monitor : self->monitors()) {
            if (auto *panel = dynamic_cast<QXPanelStatusMonitor *>(monitor.get()))
                panel->userUpdatePanelStatus(user, key, 0);
        }
    });
}

void QXPanelStatusWork::startPanelStatusMonitor() {
    std::lock_guard lock(m_mutex);
    m_monitoring = true;
}

bool QXPanelStatusWork::isMonitoring() const {
    std::lock_guard lock(m_mutex);
    return m_monitoring;
}
