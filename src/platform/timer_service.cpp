#include "platform/timer_service.h"

#include <vector>

namespace qx {

TimerService &TimerService::shared() {
    // Never destroyed: work may still be scheduled while static objects go away at exit.
    static TimerService *service = new TimerService;
    return *service;
}

TimerService::TimerService() {
    detail::setManualClockGoneHook([](Clock *clock) { TimerService::shared().forgetClock(clock); });
    m_thread = std::thread([this] { threadMain(); });
    m_thread.detach();
}

TimerService::Lane *TimerService::laneLocked(Clock *clock) const {
    auto it = m_lanes.find(clock);
    return it == m_lanes.end() ? nullptr : it->second.get();
}

void TimerService::attach(Clock &clock) {
    {
        std::lock_guard lock(m_mutex);
        if (laneLocked(&clock)) return;
    }
    // Registering with the clock must happen without our mutex: a clock that is moving
    // holds its listener lock while it calls us.
    const bool manual = !clock.advancesOnItsOwn();
    const int listener = manual ? clock.addChangeListener([this, c = &clock] { onManualClockMoved(c); }) : 0;
    bool duplicate = false;
    {
        std::lock_guard lock(m_mutex);
        if (laneLocked(&clock)) {
            duplicate = true;
        } else {
            auto lane = std::make_unique<Lane>();
            lane->clock = &clock;
            lane->manual = manual;
            m_lanes.emplace(&clock, std::move(lane));
        }
    }
    if (duplicate && manual) clock.removeChangeListener(listener);
}

std::uint64_t TimerService::schedule(Clock &clock, Duration deadline, Callback callback) {
    attach(clock);
    std::lock_guard lock(m_mutex);
    Lane *lane = laneLocked(&clock);
    const std::uint64_t id = m_nextId++;
    if (!lane) return id; // the clock is being destroyed: nothing will ever fire
    Entry entry;
    entry.lane = lane;
    entry.deadline = deadline;
    entry.callback = std::move(callback);
    m_entries.emplace(id, std::move(entry));
    auto [pos, inserted] = lane->queue.emplace(deadline, id);
    if (lane->manual) {
        if (deadline <= clock.monotonic()) {
            m_dueAtSchedule.push_back(id);
            m_wake.notify_one();
        }
    } else if (pos == lane->queue.begin()) {
        m_wake.notify_one();
    }
    return id;
}

bool TimerService::cancel(std::uint64_t id) {
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(id);
    if (it == m_entries.end()) return false;
    const bool waiting = !it->second.running;
    if (waiting) it->second.lane->queue.erase({it->second.deadline, id});
    m_entries.erase(it);
    return waiting;
}

std::size_t TimerService::pendingCount(Clock &clock) const {
    std::lock_guard lock(m_mutex);
    const Lane *lane = laneLocked(&clock);
    return lane ? lane->queue.size() : 0;
}

void TimerService::collectDueLocked(Lane &lane, std::vector<Due> &out) {
    if (lane.queue.empty()) return;
    const Duration now = lane.clock->monotonic();
    while (!lane.queue.empty() && lane.queue.begin()->first <= now) {
        const std::uint64_t id = lane.queue.begin()->second;
        lane.queue.erase(lane.queue.begin());
        Entry &entry = m_entries.at(id);
        entry.running = true;
        out.push_back(Due{id, std::move(entry.callback), now});
    }
}

void TimerService::runDue(std::unique_lock<std::mutex> &lock, std::vector<Due> &due) {
    for (Due &d : due) {
        lock.unlock();
        const std::optional<Duration> next = d.callback(d.now);
        lock.lock();
        auto it = m_entries.find(d.id);
        if (it == m_entries.end()) continue; // cancelled while running
        if (!next) {
            m_entries.erase(it);
            continue;
        }
        it->second.running = false;
        it->second.deadline = *next;
        it->second.callback = std::move(d.callback);
        it->second.lane->queue.emplace(*next, d.id);
    }
    due.clear();
}

void TimerService::onManualClockMoved(Clock *clock) {
    std::unique_lock lock(m_mutex);
    std::vector<Due> due;
    for (;;) {
        Lane *lane = laneLocked(clock);
        if (!lane) return;
        collectDueLocked(*lane, due);
        if (due.empty()) return;
        runDue(lock, due);
    }
}

void TimerService::forgetClock(Clock *clock) {
    std::lock_guard lock(m_mutex);
    Lane *lane = laneLocked(clock);
    if (!lane) return;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.lane == lane)
            it = m_entries.erase(it);
        else
            ++it;
    }
    m_lanes.erase(clock);
}

void TimerService::threadMain() {
    std::unique_lock lock(m_mutex);
    std::vector<Due> due;
    for (;;) {
        std::optional<Duration> wait;
        for (const std::uint64_t id : m_dueAtSchedule) {
            auto it = m_entries.find(id);
            if (it == m_entries.end() || it->second.running) continue; // cancelled or already taken
            Entry &entry = it->second;
            if (entry.lane->queue.erase({entry.deadline, id}) == 0) continue;
            entry.running = true;
            due.push_back(Due{id, std::move(entry.callback), entry.lane->clock->monotonic()});
        }
        m_dueAtSchedule.clear();
        for (auto &[clock, lane] : m_lanes) {
            // Manual lanes fire only from the clock's own move, so every tick that falls due
            // is handed over before advance() returns; collecting them here too would race it.
            if (lane->manual) continue;
            collectDueLocked(*lane, due);
            if (lane->queue.empty()) continue;
            const Duration remaining = lane->queue.begin()->first - clock->monotonic();
            if (!wait || remaining < *wait) wait = remaining;
        }
        if (!due.empty()) {
            runDue(lock, due);
            continue;
        }
        if (wait)
            m_wake.wait_for(lock, std::max(*wait, Duration(1)));
        else
            m_wake.wait(lock);
    }
}

} // namespace qx
