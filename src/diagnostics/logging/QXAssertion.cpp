#include "diagnostics/logging/QXAssertion.h"

void QXFatalError(const QString &message, std::source_location where) {
    const qx::log::Mask level = QXLogLevelHolder::currentLogLevel();
    if ((level & qx::log::flag::Error) == 0) return;
    QXLogError(level, qx::log::Format(message, where));
    // Skips this frame: the stack starts at the caller.
    QXLogError(level, "fatal\n%1", qx::log::callStack(1));
}

void QXFatalError(const std::exception &error, std::source_location where) {
    QXFatalError(QString::fromLocal8Bit(error.what()), where);
}

bool QXAssert(bool condition, const QString &message, std::source_location where) {
    if (condition) return true;
    QXLogError(qx::log::Format(message, where));
    return false;
}
