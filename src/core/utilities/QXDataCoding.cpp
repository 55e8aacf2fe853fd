#include "core/utilities/QXDataCoding.h"

#include "core/persistence/QXFileManager.h"
#include "platform/json.h"
#include "platform/plist.h"

#include <QFile>

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace QXDataCodingDetail {

constexpr int kGzipWindowBits = 31; // 32 KiB window, gzip header and trailer
constexpr int kMemLevel = 9;
constexpr qsizetype kInflateBlock = 4096;
// zlib counts in 32-bit units; larger inputs are fed in slices.
constexpr qsizetype kMaxSlice = std::numeric_limits<uInt>::max() / 2;

void fill(qx::Error *error, const char *what, int code) {
    if (!error) return;
    *error = qx::Error{QXDataCoding::errorDomain(),
                       0,
                       QStringLiteral("%1: %2").arg(QLatin1String(what), QXDataCoding::zlibErrorText(code)),
                       {}};
}

void clear(qx::Error *error) {
    if (error) *error = qx::Error{};
}

// A non-null empty array, the answer for empty input.
QByteArray emptyData() {
    return QByteArray("", 0);
}

} // namespace QXDataCodingDetail

QByteArray QXDataCoding::encrypt(const QByteArray &data) {
    return QXFileManager::encryptContentWithData(data).value_or(data);
}

QByteArray QXDataCoding::decrypt(const QByteArray &data) {
    return QXFileManager::decryptContentWithData(data).value_or(data);
}

const QString &QXDataCoding::errorDomain() {
    static const QString domain = QStringLiteral("QByteArray");
    return domain;
}

QString QXDataCoding::zlibErrorText(int code) {
    switch (code) {
    case Z_STREAM_END:
        return QStringLiteral("End of stream");
    case Z_NEED_DICT:
        return QStringLiteral("NEED_DICT");
    case Z_ERRNO:
        return QStringLiteral("errno: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    case Z_STREAM_ERROR:
        return QStringLiteral("Invalid stream state");
    case Z_DATA_ERROR:
        return QStringLiteral("Invalid data");
    case Z_MEM_ERROR:
        return QStringLiteral("Insufficient memory");
    case Z_BUF_ERROR:
        return QStringLiteral("Output buffer too small");
    case Z_VERSION_ERROR:
        return QStringLiteral("Incorrect zlib version");
    default:
        return QStringLiteral("Unknown error: %1").arg(code);
    }
}

std::optional<QByteArray> QXDataCoding::gzipWithLevel(const QByteArray &data, int level, qx::Error *error) {
    using namespace QXDataCodingDetail;
    if (data.isEmpty()) {
        clear(error);
        return emptyData();
    }
    z_stream stream{};
    int result = deflateInit2(&stream, level, Z_DEFLATED, kGzipWindowBits, kMemLevel, Z_DEFAULT_STRATEGY);
    if (result != Z_OK) {
        fill(error, "deflateInit2", result);
        return std::nullopt;
    }
    // One allocation for ordinary inputs; grown only for data that does not compress.
    QByteArray out(static_cast<qsizetype>(static_cast<double>(data.size()) * 1.02 + 50), Qt::Uninitialized);
    qsizetype produced = 0;
    qsizetype consumed = 0;
    do {
        if (produced == out.size()) out.resize(out.size() + out.size() / 2 + kInflateBlock);
        if (stream.avail_in == 0 && consumed < data.size()) {
            const qsizetype slice = std::min(kMaxSlice, data.size() - consumed);
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData() + consumed));
            stream.avail_in = static_cast<uInt>(slice);
            consumed += slice;
        }
        const qsizetype room = std::min(kMaxSlice, out.size() - produced);
        stream.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
        stream.avail_out = static_cast<uInt>(room);
        result = deflate(&stream, consumed == data.size() ? Z_FINISH : Z_NO_FLUSH);
        produced += room - static_cast<qsizetype>(stream.avail_out);
    } while (result == Z_OK || (result == Z_BUF_ERROR && produced == out.size()));
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        fill(error, "deflate", result);
        return std::nullopt;
    }
    out.truncate(produced);
    clear(error);
    return out;
}

std::optional<QByteArray> QXDataCoding::unGZippWithError(const QByteArray &data, qx::Error *error) {
    using namespace QXDataCodingDetail;
    if (data.isEmpty()) {
        clear(error);
        return emptyData();
    }
    z_stream stream{};
    int result = inflateInit2(&stream, kGzipWindowBits);
    if (result != Z_OK) {
        fill(error, "inflateInit2", result);
        return std::nullopt;
    }
    QByteArray out;
    out.reserve(std::min<qsizetype>(data.size(), kMaxSlice) * 2);
    qsizetype consumed = 0;
    char block[kInflateBlock];
    for (;;) {
        if (stream.avail_in == 0 && consumed < data.size()) {
            const qsizetype slice = std::min(kMaxSlice, data.size() - consumed);
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData() + consumed));
            stream.avail_in = static_cast<uInt>(slice);
            consumed += slice;
        }
        stream.next_out = reinterpret_cast<Bytef *>(block);
        stream.avail_out = static_cast<uInt>(kInflateBlock);
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(block, kInflateBlock - static_cast<qsizetype>(stream.avail_out));
        if (result == Z_STREAM_END) break;
        if (result != Z_OK) {
            // Input that ends inside the member gives Z_BUF_ERROR: no progress is possible.
            inflateEnd(&stream);
            fill(error, "inflate", result);
            return std::nullopt;
        }
    }
    inflateEnd(&stream);
    clear(error);
    return out;
}

std::optional<qx::Value> QXCryptoDictionary::dictionaryWithCryptoPlistFile(const QString &path) {
    if (const auto plain = QXFileManager::decryptContentAtPath(path)) {
        qx::Value value;
        if (qx::plist::fromXml(*plain, &value, nullptr)) return value;
    }
    qx::Value value;
    if (qx::plist::readFile(path, &value, nullptr) && value.metaType() == QMetaType::fromType<qx::ValueMap>())
        return value;
    return std::nullopt;
}

std::optional<qx::Value> QXCryptoDictionary::dictionaryWithCryptoJsonFile(const QString &path) {
    if (const auto plain = QXFileManager::decryptContentAtPath(path))
        if (auto value = qx::parseJson(*plain)) return value;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return qx::parseJson(file.readAll());
}
