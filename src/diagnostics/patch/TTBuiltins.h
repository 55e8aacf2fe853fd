// The facades the engine offers to every script: QXPatchBox, QXPatchGCD, TTParser, TTURLSession and the
// demonstration hook point QXPatchDemo. Other areas register theirs in their install functions.
#pragma once

void registerPatchBuiltinFacades();
