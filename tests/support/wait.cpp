#include "support/wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace qx::test {

bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds deadline) {
    QDeadlineTimer timer(deadline);
    if (condition()) return true;
    // A short repeating timer wakes the loop so conditions that change off the event loop
    // (another process, another thread) are seen too.
    QTimer wake;
    wake.setInterval(5);
    wake.start();
    while (!timer.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents();
        if (condition()) return true;
    }
    return condition();
}

} // namespace qx::test
