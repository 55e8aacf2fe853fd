// A soft contract check.
//
//     QX_ASSERT(qx::dispatch::isMainThread(), return);
//     QX_ASSERT(index < size, return {});
//     QX_ASSERT(item, continue);
//     QX_ASSERT(ready);                                  // log only
//
// When the condition is false, one error line naming the condition, its file and its line goes
// through the logging core, then the action runs in the caller's scope (`return`, `return {}`,
// `continue`, `break`, or nothing). It never aborts, in any build: a broken contract in the
// field costs a log line and a refused call, not the user's session, and tests can check both.
// A true condition costs the test and nothing else; the failure path is out of line. Usable from
// any thread (the error line is written before the action runs).
//
// The expansion is an if/else statement: `continue` and `break` reach the enclosing loop or
// switch. Write it as a statement of its own (braces around it under an `if` with an `else`).
#pragma once

#include <source_location>

namespace qx::detail {

// Writes the error line of a broken contract.
[[gnu::cold, gnu::noinline]] void assertFailed(const char *condition,
                                               const std::source_location &where) noexcept;

} // namespace qx::detail

#define QX_ASSERT(cond, ...)                                                                                 \
    if (static_cast<bool>(cond)) [[likely]] {                                                                \
    } else {                                                                                                 \
        ::qx::detail::assertFailed(#cond, std::source_location::current());                                  \
        __VA_ARGS__;                                                                                         \
    }                                                                                                        \
    static_assert(true, "QX_ASSERT is a statement")
