#include "core/persistence/QXCryptoBasicInfoManager.h"

QXCryptoBasicInfoManager &QXCryptoBasicInfoManager::shared() {
    static QXCryptoBasicInfoManager manager;
    return manager;
}

std::int64_t QXCryptoBasicInfoManager::tickSizeFor(const QString &symbol) const {
    std::lock_guard lock(m_mutex);
    return m_tickSizes.value(symbol, 2);
}

void QXCryptoBasicInfoManager::setTickSizes(QHash<QString, std::int64_t> tickSizes) {
    std::lock_guard lock(m_mutex);
    m_tickSizes = std::move(tickSizes);
}
