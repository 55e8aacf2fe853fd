// Class methods that let scripts run a callback later. The script engine lives on the main
// thread, so every callback runs there, the "global queue" one included (posted, never at once).
#pragma once

#include "diagnostics/patch/TTTypes.h"

#include <QObject>

class QXPatchGCD : public QObject {
    Q_OBJECT
public:
    // The class object that answers the class methods.
    static QXPatchGCD &shared();

    // Runs the first block ever given, once per process (one token shared by every call).
    Q_INVOKABLE void dispatchOnce(const TTBlock &block);
    Q_INVOKABLE void dispatchAsyncGlobalQueue(const TTBlock &block);
    Q_INVOKABLE void dispatchAsyncMainQueue(const TTBlock &block);
    // After `seconds` (negative counts as zero).
    Q_INVOKABLE void dispatchMainQueueAfter(double seconds, const TTBlock &block);
};
