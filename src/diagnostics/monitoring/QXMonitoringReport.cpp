#include "diagnostics/monitoring/QXMonitoringReport.h"

#include <zlib.h>

#include <limits>

QByteArray QXMonitoringReport::gzip(const QByteArray &data) {
    if (data.isEmpty()) return {};
    z_stream stream{};
    // 15 window bits + 16: a gzip header and trailer around the deflate stream.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out;
    out.resize(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))) + 32);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    const auto written = static_cast<qsizetype>(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) return {};
    out.truncate(written);
    return out;
}

std::optional<QByteArray> QXMonitoringReport::gunzip(const QByteArray &data) {
    if (data.isEmpty()) return std::nullopt;
    z_stream stream{};
    if (inflateInit2(&stream, 31) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    QByteArray out;
    char buffer[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - stream.avail_out));
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

QXMntReportEngine::Ptr QXMonitoringReport::reportRequestWithLines(const QStringList &lines) {
    const QByteArray body = gzip(lines.join(QLatin1Char('\n')).toUtf8());
    if (body.isEmpty()) return nullptr;
    return QXMntReportEngine::uploadStatistics(body);
}

bool QXMonitoringReport::uploadLines(const QStringList &lines) {
    const auto engine = reportRequestWithLines(lines);
    if (!engine) return false;
    engine->execute([](const qx::Value &, const std::optional<qx::Error> &) {});
    return true;
}
