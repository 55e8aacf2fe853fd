// Waiting on a condition while the event loop runs: never a sleep.
#pragma once

#include <chrono>
#include <functional>

namespace qx::test {

// Spins the current thread's event loop until `condition` holds or `deadline` passes.
// Returns whether the condition held.
bool waitUntil(const std::function<bool()> &condition,
               std::chrono::milliseconds deadline = std::chrono::seconds(5));

} // namespace qx::test
