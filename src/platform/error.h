// The failure value that travels through signals and completions: a domain, a code, a
// readable message and whatever record the failing layer wants to attach.
#pragma once

#include "platform/value.h"

#include <QString>

namespace qx {

struct Error {
    QString domain;
    qint64 code = 0;
    QString message;
    Value info; // e.g. the failure record of a request

    static inline const QString kSignalDomain = QStringLiteral("qx.signal");
    enum SignalCode : qint64 { TimedOut = 1 };

    static Error timedOut() { return Error{kSignalDomain, TimedOut, QStringLiteral("timed out"), {}}; }
    bool isTimeout() const { return domain == kSignalDomain && code == TimedOut; }

    friend bool operator==(const Error &a, const Error &b) {
        return a.domain == b.domain && a.code == b.code && a.message == b.message && a.info == b.info;
    }
};

} // namespace qx
