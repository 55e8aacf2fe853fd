// The core area's start-up wiring: the number handler's application hooks (commas in number
// texts, products that lose precision) and the model mapping's depth limit with its report.
//
// Each area installs what it provides in one function, called in layer order by main() and by
// the test mains of the suites that link the area:
//     installCoreHooks() → installNetHooks() → installDataHooks() → installUiHooks()
// Every one of them may be called again: it installs the same wiring.
#pragma once

void installCoreHooks();
