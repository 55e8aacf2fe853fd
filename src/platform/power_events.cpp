#include "platform/power_events.h"

#include "platform/dispatch.h"

#include <vector>

namespace qx {

PowerEvents &PowerEvents::shared() {
    static PowerEvents *events = new PowerEvents(); // lives for the process
    return *events;
}

int PowerEvents::addListener(Listener listener) {
    std::lock_guard lock(m_mutex);
    const int id = m_nextId++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void PowerEvents::removeListener(int id) {
    std::lock_guard lock(m_mutex);
    m_listeners.erase(id);
}

bool PowerEvents::screensAsleep() const {
    std::lock_guard lock(m_mutex);
    return m_asleep;
}

void PowerEvents::notify(Event event) {
    dispatch::runOnMain([this, event] { deliver(event); });
}

void PowerEvents::deliver(Event event) {
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(m_mutex);
        const bool asleep = event == Event::ScreensSleep;
        if (asleep == m_asleep) return;
        m_asleep = asleep;
        for (const auto &[id, listener] : m_listeners)
            listeners.push_back(listener);
    }
    for (const auto &listener : listeners)
        listener(event);
}

} // namespace qx
