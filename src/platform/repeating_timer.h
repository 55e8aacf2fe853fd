// A repeating timer on the process's timer thread, posting its ticks to a target executor.
//
// Contract:
// - created stopped;
// - start(): the first tick comes one interval later, then one every interval; starting a
//   running timer changes nothing (its phase does not move);
// - pause(): no tick handler starts until the next start(), which begins a new interval;
//   ticks posted before the pause but not yet run are dropped;
// - fireAfter(d): the next tick comes after d (0 = at once), then one every interval;
// - invalidate(): final; the handler is released and never called again;
// - ticks are posted to the target as they fall due and never coalesced: ticks waiting on a
//   busy target run one after the other. A clock that jumps several intervals at once (a
//   manual clock, a stalled process) gets one tick per interval passed, up to kMaxCatchUp.
// All members may be called from any thread. The target must outlive the timer.
#pragma once

#include "platform/clock.h"
#include "platform/executor.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace qx {

class RepeatingTimer {
public:
    using Duration = Clock::Duration;
    static constexpr int kMaxCatchUp = 100;
    // Intervals below this are raised to it.
    static constexpr Duration kMinInterval = std::chrono::microseconds(100);

    RepeatingTimer(Duration interval, Executor &target, std::function<void()> handler,
                   Clock &clock = Clock::current());
    // A timer that fires once and then becomes invalid (after its handler has run).
    static std::unique_ptr<RepeatingTimer> singleShot(Duration delay, Executor &target,
                                                      std::function<void()> handler,
                                                      Clock &clock = Clock::current());
    ~RepeatingTimer(); // invalidates

    RepeatingTimer(const RepeatingTimer &) = delete;
    RepeatingTimer &operator=(const RepeatingTimer &) = delete;

    void start();
    void pause();
    void fireAfter(Duration delay);
    void invalidate();

    bool isValid() const;
    bool isRunning() const;
    Duration interval() const;

    struct Core;

private:
    std::shared_ptr<Core> m_core;
};

} // namespace qx
