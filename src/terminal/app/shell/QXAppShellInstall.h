// The application shell's start-up wiring:
//   the members of the application configuration (QXAPPConfigs) made by their features: the
//   shared quick-trade configuration, the side panel's tab configuration and the allocation
//   field helper;
//   the user core's start-up data step runs the start-up loader (QXPreLoader);
//   the float helper follows the application's state (QXFloatWindowHelper);
//   the pop-up layer closes the main tab bar's rating popover (QXMainTabbarViewController).
// Called by installApplicationHooks(); idempotent.
#pragma once

void installAppShellHooks();
