// Wires what the diagnostics area provides to the layers below (see core/QXCoreInstall.h).
#pragma once

void installDiagnosticsHooks();
