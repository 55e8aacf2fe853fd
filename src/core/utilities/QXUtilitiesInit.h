// What the utilities must do before anything else runs: take the start-up moment and fix
// the interface language. main() calls it first, once the application object exists.
#pragma once

void utilitiesInit();
