// The system's sleep and wake signals, fed into PowerEvents: the session's screen saver
// (org.freedesktop.ScreenSaver ActiveChanged) and logind's PrepareForSleep on the system bus.
// Where neither bus exists (CI, containers) nothing is connected and nothing happens.
#pragma once

#include "platform/power_events.h"

namespace qx {

// Connects once; returns whether at least one source was connected.
bool startSystemPowerEvents(PowerEvents &events = PowerEvents::shared());

} // namespace qx
