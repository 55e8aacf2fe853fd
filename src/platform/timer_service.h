// The one timer thread of the process: a deadline queue per clock. Repeating timers and
// delayed posts schedule callbacks here; a callback only posts work to its executor.
//
// For the system clock the timer thread sleeps until the earliest deadline. A manual clock
// moves only when a test moves it: the callbacks that became due run on the thread that
// moved the clock, before advance() returns, so a test knows every due tick has been posted.
#pragma once

#include "platform/clock.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>

namespace qx {

class TimerService {
public:
    using Duration = Clock::Duration;
    // Called with the clock's monotonic time once it has reached the deadline; returns the
    // next deadline to run again, or nothing to finish.
    using Callback = std::function<std::optional<Duration>(Duration now)>;

    static TimerService &shared();

    // Makes sure `clock` has its queue (registers with a manual clock). Callers that will
    // schedule while holding a lock of their own call this first, without that lock.
    void attach(Clock &clock);

    // `deadline` is on clock.monotonic(). Returns an id for cancel() (never 0).
    std::uint64_t schedule(Clock &clock, Duration deadline, Callback callback);

    // Drops an entry; a callback already running finishes but is not rescheduled.
    // Returns whether the entry was still waiting.
    bool cancel(std::uint64_t id);

    // Entries waiting on `clock` (tests).
    std::size_t pendingCount(Clock &clock) const;

    TimerService(const TimerService &) = delete;
    TimerService &operator=(const TimerService &) = delete;

private:
    TimerService();
    ~TimerService() = delete; // lives for the process

    struct Lane;
    struct Entry {
        Lane *lane = nullptr;
        Duration deadline{};
        Callback callback;
        bool running = false;
    };
    struct Lane {
        Clock *clock = nullptr;
        bool manual = false;
        std::set<std::pair<Duration, std::uint64_t>> queue;
    };
    struct Due {
        std::uint64_t id;
        Callback callback;
        Duration now;
    };

    Lane *laneLocked(Clock *clock) const;
    void collectDueLocked(Lane &lane, std::vector<Due> &out);
    void runDue(std::unique_lock<std::mutex> &lock, std::vector<Due> &due);
    void onManualClockMoved(Clock *clock);
    void forgetClock(Clock *clock);
    void threadMain();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::unordered_map<Clock *, std::unique_ptr<Lane>> m_lanes;
    std::unordered_map<std::uint64_t, Entry> m_entries;
    // Entries of manual lanes that were already due when scheduled: no clock move will come
    // for them, so the timer thread hands them over.
    std::vector<std::uint64_t> m_dueAtSchedule;
    std::uint64_t m_nextId = 1;
    std::thread m_thread;
};

} // namespace qx
