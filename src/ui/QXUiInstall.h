// The interface area's start-up wiring (see QXCoreInstall.h for the order):
//   QXHTTPProviders::mainScreenSize → the primary screen's size (the public request parameters
//     read it once, at the first request).
// It needs a QGuiApplication: only main() and the widget tests' main (one offscreen 1280×800
// screen) call it. Suites on a QCoreApplication have no screen, so their requests carry the
// fallback size 0×0. Idempotent.
#pragma once

void installUiHooks();

// At launch, once, before the first window: declares the themes and switches to the stored one
// (the first launch stores "default"). It writes the user defaults, so test mains leave it out.
void initializeAppearance();
