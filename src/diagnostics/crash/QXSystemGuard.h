// Crash guards: work-arounds for exceptions that some system versions raise inside platform
// classes. The guarded classes and versions (a layout constraint setter on one old release, a
// remote view assertion on another, a table view guard that never installs) belong to
// another desktop platform and its object runtime; this platform has none of those classes
// and no way to replace a platform method at run time, so every guard here is a no-op. What
// Linux offers against crashes is installed by the crash reporter (QXCrashReporter).
#pragma once

class QXSafeLayoutConstraintHelper {
public:
    static void install() {}
};

class QXRemoteViewCrashGuard {
public:
    static void install() {}
};

class QXTableViewInitCrashGuard {
public:
    static void install() {}
};

class QXSystemGuard {
public:
    // The guards in their order; each is a no-op here.
    static void install() {
        QXSafeLayoutConstraintHelper::install();
        QXRemoteViewCrashGuard::install();
        QXTableViewInitCrashGuard::install();
    }
};
