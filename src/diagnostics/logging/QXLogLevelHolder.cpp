#include "diagnostics/logging/QXLogLevelHolder.h"

#include <mutex>
#include <vector>

namespace qxlog_detail {

constinit QXLogLevelHolder g_defaultHolder;
constinit std::atomic<QXLogLevelHolder *> g_currentHolder{&g_defaultHolder};

// Every holder that was ever current stays alive: a reader may still hold its address.
std::mutex g_holdersMutex;
std::shared_ptr<QXLogLevelHolder> g_sharedHolder;
std::vector<std::shared_ptr<QXLogLevelHolder>> g_retiredHolders;

} // namespace qxlog_detail

std::shared_ptr<QXLogLevelHolder> QXLogLevelHolder::shared() {
    using namespace qxlog_detail;
    std::lock_guard lock(g_holdersMutex);
    if (!g_sharedHolder)
        g_sharedHolder = std::shared_ptr<QXLogLevelHolder>(std::shared_ptr<void>(), &g_defaultHolder);
    return g_sharedHolder;
}

void QXLogLevelHolder::setShared(std::shared_ptr<QXLogLevelHolder> holder) {
    using namespace qxlog_detail;
    std::lock_guard lock(g_holdersMutex);
    if (g_sharedHolder) g_retiredHolders.push_back(g_sharedHolder);
    g_sharedHolder = holder ? std::move(holder)
                            : std::shared_ptr<QXLogLevelHolder>(std::shared_ptr<void>(), &g_defaultHolder);
    g_currentHolder.store(g_sharedHolder.get(), std::memory_order_release);
}

void QXLogLevelHolder::setupWithLogLevel(qx::log::Mask level) noexcept {
    qxlog_detail::g_currentHolder.load(std::memory_order_acquire)->setLogLevel(level);
}
