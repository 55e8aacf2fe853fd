#include "core/persistence/QXDB.h"

#include "core/persistence/QXFileManager.h"
#include "platform/log.h"

#include <map>
#include <mutex>

namespace QXDBDetail {

struct Instances {
    std::recursive_mutex mutex; // a constructor may ask for another database
    std::map<std::type_index, std::shared_ptr<QXDB>> byClass;
};

Instances &instances() {
    static Instances registry;
    return registry;
}

} // namespace QXDBDetail

std::shared_ptr<QXDB> QXDB::instanceFor(std::type_index type,
                                        const std::function<std::shared_ptr<QXDB>()> &make) {
    auto &registry = QXDBDetail::instances();
    std::lock_guard lock(registry.mutex);
    auto &slot = registry.byClass[type];
    if (!slot) slot = make();
    return slot;
}

void QXDB::resetSharedInstances() {
    std::map<std::type_index, std::shared_ptr<QXDB>> dropped;
    {
        auto &registry = QXDBDetail::instances();
        std::lock_guard lock(registry.mutex);
        dropped.swap(registry.byClass);
    }
}

bool QXDB::openAtPath(const QString &path) {
    m_queue = QXDatabaseQueue::databaseQueueWithPath(path, &m_openError);
    if (m_queue) m_openError = {};
    return m_queue != nullptr;
}

bool QXDB::openInCurrentUserFolder(const QString &fileName) {
    const QString folder = QXFileManager::currentUserPath();
    if (folder.isEmpty()) {
        m_openError = QXDatabaseErrors::make(QXDatabaseErrors::Misuse, QStringLiteral("nobody is signed in"));
        return false;
    }
    return openAtPath(folder + QLatin1Char('/') + fileName);
}

QXChartDB::QXChartDB() {
    if (QXFileManager::currentUserID().isEmpty()) {
        qx::log::error("ERROR: 数据库初始化错误，UUID 不能为空!");
        return;
    }
    openInCurrentUserFolder(QStringLiteral("chart.sqlite"));
}
