// The program's whole start-up wiring in one call: every area's install function in layer order
// (installCoreHooks() → installNetHooks() → installDataHooks() → installDiagnosticsHooks() →
// installUiHooks()), then the terminal's features (the watchlist's note store). main() and the
// test of the assembled program's wiring call it, so both see the same hooks. Idempotent.
#pragma once

void installApplicationHooks();
