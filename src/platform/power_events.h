// Screens going to sleep and waking up, for the parts of the program that pause while nobody
// looks (the polling scheduler, the server-time tick, the network work).
//
// Listeners are called on the main thread, in the order they were added. notify() is the one
// way events come in: the system source (logind's sleep signal, where a system bus exists)
// calls it, and tests call it as their trigger. A repeated event is passed on once.
#pragma once

#include <functional>
#include <map>
#include <mutex>

namespace qx {

class PowerEvents {
public:
    enum class Event { ScreensSleep, ScreensWake };
    using Listener = std::function<void(Event)>;

    static PowerEvents &shared();

    int addListener(Listener listener);
    void removeListener(int id);

    // Runs the listeners on the main thread (at once when called there).
    void notify(Event event);
    bool screensAsleep() const;

    PowerEvents() = default;
    PowerEvents(const PowerEvents &) = delete;
    PowerEvents &operator=(const PowerEvents &) = delete;

private:
    void deliver(Event event);

    mutable std::mutex m_mutex;
    std::map<int, Listener> m_listeners;
    int m_nextId = 1;
    bool m_asleep = false;
};

} // namespace qx
