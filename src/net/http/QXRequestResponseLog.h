// The diagnostic text of a request and its answer, written to the error log when the
// request failed.
#pragma once

#include "net/http/QXURLResponse.h"
#include "platform/error.h"
#include "platform/value.h"

#include <QString>

#include <optional>

class QXBaseRequestEngine;

class QXRequestResponseLog {
public:
    // Built only when there is no engine or its debugLogDescriptionEnable is true; logged at
    // error level only with an error. Returns the text (empty when none was built).
    static QString debugLogForURLResponse(const QXURLResponsePtr &response, const QXBaseRequestEngine *engine,
                                          const qx::Value &responseObject, const std::optional<qx::Error> &error,
                                          double duration);
    // The engine's part of that text; never logged.
    static QString debugLogForEngine(const QXBaseRequestEngine *engine);
};
