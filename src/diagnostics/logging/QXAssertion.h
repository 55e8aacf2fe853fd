// States that must not occur: logged with the call stack, and the caller carries on with
// its fallback. Nothing here stops the process.
#pragma once

#include "diagnostics/logging/QXLogLevelHolder.h"

#include <QString>

#include <exception>
#include <source_location>

// Writes two error lines (when the error bit is in the level): the message at the caller's
// place, then "fatal", a line break and the call stack at this helper's place.
void QXFatalError(const QString &message, std::source_location where = std::source_location::current());
// The same with an exception's description as the message.
void QXFatalError(const std::exception &error, std::source_location where = std::source_location::current());

// Returns the condition; when it is false, logs the message as an error at the caller's place.
bool QXAssert(bool condition, const QString &message,
              std::source_location where = std::source_location::current());
