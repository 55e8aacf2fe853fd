// The start-up loader: loads the reference data the program needs once the user is signed
// in, turning each failure into an empty result, and completes once everything has answered.
// So far it loads the symbol pools (QXSymbolPoolManager, which then reloads them hourly).
#pragma once

#include <functional>

class QXPreLoader {
public:
    // `completion` runs once, on the thread of the last answer.
    static void preLoadWithCompletion(std::function<void()> completion);
};
