#include "diagnostics/rating/QXRateViewController.h"

#include <atomic>

namespace {
std::atomic<bool> g_shouldShowRate{false};
}

bool QXRateViewController::shouldShowRate() {
    return g_shouldShowRate.load();
}

void QXRateViewController::setShouldShowRate(bool shouldShow) {
    g_shouldShowRate.store(shouldShow);
}
