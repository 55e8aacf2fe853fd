// Moving a piece of work onto the main thread, where all user-interface work runs.
#pragma once

#include "platform/dispatch.h"

#include <functional>

// On the main thread the block has run when this returns; from another thread it is queued
// and runs on the main thread in the order queued. An empty block does nothing.
inline void QXMainThreadExecute(std::function<void()> block) {
    qx::dispatch::runOnMain(std::move(block));
}
