#include "terminal/market/warrants/QXWARStatUnitWork.h"

#include <mutex>

void QXWARStatUnitWork::addRequest(const std::shared_ptr<QXWARStatRequest> &request) {
    if (!request) return;
    const QString identifier = request->identifier();
    std::lock_guard guard(m_lock);
    m_requests.insert(identifier, request);
}

void QXWARStatUnitWork::removeRequest(const std::shared_ptr<QXWARStatRequest> &request) {
    if (!request) return;
    const QString identifier = request->identifier();
    std::lock_guard guard(m_lock);
    m_requests.remove(identifier);
}

QList<std::shared_ptr<QXWARStatRequest>> QXWARStatUnitWork::requests() {
    std::lock_guard guard(m_lock);
    return m_requests.values();
}

void QXWARStatUnitWork::forEachRequest(
    const std::function<void(const std::shared_ptr<QXWARStatRequest> &)> &visit) {
    if (!visit) return;
    for (const auto &request : requests())
        visit(request);
}
