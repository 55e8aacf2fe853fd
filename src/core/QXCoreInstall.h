// The core area's start-up wiring: the number handler's application hooks (commas in number
// texts, products that lose precision), the model mapping's depth limit with its report, the
// display preferences of QXPreference (red/green convention, grouping, options' extended-hours
// state) and the trading-session monitor's statuses and option schedules.
//
// Each area installs what it provides in one function, called in layer order by main() and by
// the test mains of the suites that link the area:
//     installCoreHooks() → installNetHooks() → installDataHooks() → installDiagnosticsHooks()
//     → installUiHooks() → the terminal's features (installApplicationHooks() runs them all)
// Every one of them may be called again: it installs the same wiring.
#pragma once

void installCoreHooks();
