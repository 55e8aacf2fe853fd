// The monitoring report: the request metrics collector's text lines, joined with "\n",
// encoded as UTF-8, gzip-compressed and sent as the body of the monitoring report request
// (QXMntReportEngine). Nothing is sent for an empty batch; the answer is not read.
#pragma once

#include "net/services/QXMntReportEngine.h"

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <optional>

class QXMonitoringReport {
public:
    // gzip (RFC 1952) of `data`; empty for empty data or when compression fails.
    static QByteArray gzip(const QByteArray &data);
    // The inflated content of a gzip member; nothing when it is not one (tests, the sandbox).
    static std::optional<QByteArray> gunzip(const QByteArray &data);

    // The request for one batch of lines, not yet run; null when the compressed text is empty.
    static QXMntReportEngine::Ptr reportRequestWithLines(const QStringList &lines);
    // Builds and runs it; false when there was nothing to send.
    static bool uploadLines(const QStringList &lines);
};
