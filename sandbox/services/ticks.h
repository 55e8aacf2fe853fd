// Trade ticks shared by the tick services: the per-minute statistics of a page of ticks.
#pragma once

#include "sandbox.h"

namespace sandbox::ticks {

// One entry per minute the items touch, in order: "timestamp" (the minute's start), "beginIndex"
// and "endIndex" (the indexes of its first and last tick on the page). Items need "time" and
// "index".
json minuteStats(const json &items);

} // namespace sandbox::ticks
