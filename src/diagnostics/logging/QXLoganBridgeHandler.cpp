#include "diagnostics/logging/QXLoganBridgeHandler.h"

#include "platform/settings.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTime>
#include <QTimeZone>

#include <mbedtls/aes.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>

namespace {

std::recursive_mutex g_loganMutex; // the core, the converted list and the last record time
QStringList g_loganConverted;
qint64 g_loganLastRecordMs = 0;

constexpr qsizetype kLoganBlockPlainSize = 64 * 1024;

struct LoganCoreState {
    bool initialised = false;
    bool debug = false;
    QString outputDirectory;
    qint64 maximumFileSize = 0;
    QByteArray key, iv;
    QFile file;
    qint64 written = 0;
    QByteArray pending; // records of the next block
    qint64 pendingRecords = 0;
    qint64 dropped = 0;
};

LoganCoreState &loganCore() {
    static LoganCoreState state;
    return state;
}

void loganPrint(const QString &text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void loganAppendBigEndian(QByteArray &out, quint32 value) {
    out.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8)).append(char(value));
}

quint32 loganReadBigEndian(const QByteArray &in, qsizetype at) {
    const auto *p = reinterpret_cast<const unsigned char *>(in.constData() + at);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

std::optional<QByteArray> loganCipher(const QByteArray &data, const QByteArray &key, const QByteArray &iv,
                                      bool encrypt) {
    if (key.size() != 16 || iv.size() != 16) return std::nullopt;
    QByteArray input = data;
    if (encrypt) {
        const int pad = 16 - int(input.size() % 16);
        input.append(QByteArray(pad, char(pad)));
    } else if (input.isEmpty() || input.size() % 16 != 0) {
        return std::nullopt;
    }
    QByteArray output(input.size(), Qt::Uninitialized);
    unsigned char vector[16];
    std::memcpy(vector, iv.constData(), 16);
    mbedtls_aes_context aes;
    mbedtls_aes_init(&aes);
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const int keyed = encrypt ? mbedtls_aes_setkey_enc(&aes, k, 128) : mbedtls_aes_setkey_dec(&aes, k, 128);
    const int done = keyed != 0
                         ? keyed
                         : mbedtls_aes_crypt_cbc(&aes, encrypt ? MBEDTLS_AES_ENCRYPT : MBEDTLS_AES_DECRYPT,
                                                 size_t(input.size()), vector,
                                                 reinterpret_cast<const unsigned char *>(input.constData()),
                                                 reinterpret_cast<unsigned char *>(output.data()));
    mbedtls_aes_free(&aes);
    if (done != 0) return std::nullopt;
    if (!encrypt) {
        const int pad = static_cast<unsigned char>(output.back());
        if (pad < 1 || pad > 16) return std::nullopt;
        for (int i = 1; i <= pad; ++i)
            if (static_cast<unsigned char>(output.at(output.size() - i)) != pad) return std::nullopt;
        output.chop(pad);
    }
    return output;
}

std::optional<QByteArray> loganDeflate(const QByteArray &data) {
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                  reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return std::nullopt;
    out.resize(qsizetype(size));
    return out;
}

std::optional<QByteArray> loganInflate(const QByteArray &data) {
    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    QByteArray out;
    char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) break;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

// Seals the pending records into one block, or drops them when the block would pass the cap.
void loganEmitBlock(LoganCoreState &core) {
    if (core.pending.isEmpty() || !core.file.isOpen()) return;
    std::optional<QByteArray> sealed;
    if (const auto packed = loganDeflate(core.pending))
        sealed = loganCipher(*packed, core.key, core.iv, true);
    if (sealed && core.written + 4 + sealed->size() <= core.maximumFileSize) {
        QByteArray block;
        loganAppendBigEndian(block, quint32(sealed->size()));
        block += *sealed;
        core.file.write(block);
        core.written += block.size();
    } else {
        core.dropped += core.pendingRecords;
    }
    core.pending.clear();
    core.pendingRecords = 0;
}

} // namespace

// ---- the core -------------------------------------------------------------------------------

void QXLoganCore::debug(int enabled) {
    std::lock_guard lock(g_loganMutex);
    loganCore().debug = enabled != 0;
}

int QXLoganCore::init(const QString &cacheDirectory, const QString &outputDirectory, qint64 maximumFileSize,
                      const QByteArray &key, const QByteArray &iv) {
    std::lock_guard lock(g_loganMutex);
    LoganCoreState &core = loganCore();
    if (cacheDirectory.isEmpty() || outputDirectory.isEmpty() || maximumFileSize <= 0 || key.size() != 16 ||
        iv.size() != 16)
        return kInitFailBadArguments;
    core.initialised = true;
    core.outputDirectory = outputDirectory;
    core.maximumFileSize = maximumFileSize;
    core.key = key;
    core.iv = iv;
    return kInitSuccessMemory;
}

int QXLoganCore::open(const QString &fileName) {
    std::lock_guard lock(g_loganMutex);
    LoganCoreState &core = loganCore();
    if (!core.initialised) return kOpenFailNotInitialised;
    if (core.file.isOpen()) core.file.close();
    core.file.setFileName(QDir(core.outputDirectory).filePath(fileName));
    if (!core.file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return kOpenFailIO;
    const QByteArray header =
        QJsonDocument(QJsonObject{{QStringLiteral("version"), 1},
                                  {QStringLiteral("cipher"), QStringLiteral("aes-128-cbc")},
                                  {QStringLiteral("compression"), QStringLiteral("zlib")},
                                  {QStringLiteral("records"), QStringLiteral("json-lines")}})
            .toJson(QJsonDocument::Compact);
    QByteArray start(kMagic);
    loganAppendBigEndian(start, quint32(header.size()));
    start += header;
    core.file.write(start);
    core.written = start.size();
    core.pending.clear();
    core.pendingRecords = 0;
    core.dropped = 0;
    return kOpenSuccess;
}

void QXLoganCore::write(int type, const QByteArray &text, qint64 timeMs, const QByteArray &threadName,
                        qint64 threadId, bool isMain) {
    std::lock_guard lock(g_loganMutex);
    LoganCoreState &core = loganCore();
    if (!core.initialised || !core.file.isOpen()) return;
    const QJsonObject record{{QStringLiteral("c"), QString::fromUtf8(text)},
                             {QStringLiteral("f"), type},
                             {QStringLiteral("l"), timeMs},
                             {QStringLiteral("n"), QString::fromUtf8(threadName)},
                             {QStringLiteral("i"), threadId},
                             {QStringLiteral("m"), isMain}};
    core.pending += QJsonDocument(record).toJson(QJsonDocument::Compact);
    core.pending += '\n';
    ++core.pendingRecords;
    if (core.pending.size() >= kLoganBlockPlainSize) loganEmitBlock(core);
}

void QXLoganCore::flush() {
    std::lock_guard lock(g_loganMutex);
    LoganCoreState &core = loganCore();
    loganEmitBlock(core);
    if (core.file.isOpen()) core.file.flush();
}

void QXLoganCore::close() {
    std::lock_guard lock(g_loganMutex);
    LoganCoreState &core = loganCore();
    if (core.file.isOpen()) core.file.close();
    core.pending.clear();
    core.pendingRecords = 0;
    core.initialised = false;
}

qint64 QXLoganCore::droppedRecords() {
    std::lock_guard lock(g_loganMutex);
    return loganCore().dropped;
}

std::optional<QByteArray> QXLoganCore::decodeRecords(const QByteArray &file, const QByteArray &key,
                                                     const QByteArray &iv) {
    const qsizetype magic = qsizetype(std::strlen(kMagic));
    if (!file.startsWith(kMagic) || file.size() < magic + 4) return std::nullopt;
    qsizetype at = magic;
    const quint32 headerLength = loganReadBigEndian(file, at);
    at += 4;
    if (headerLength > quint32(file.size() - at) ||
        !QJsonDocument::fromJson(file.mid(at, headerLength)).isObject())
        return std::nullopt;
    at += headerLength;
    QByteArray records;
    while (at < file.size()) {
        if (file.size() - at < 4) return std::nullopt;
        const quint32 length = loganReadBigEndian(file, at);
        at += 4;
        if (length > quint32(file.size() - at)) return std::nullopt;
        const auto plain = loganCipher(file.mid(at, length), key, iv, false);
        const auto inflated = plain ? loganInflate(*plain) : std::nullopt;
        if (!inflated) return std::nullopt;
        records += *inflated;
        at += length;
    }
    return records;
}

// ---- the converter --------------------------------------------------------------------------

int QXLoganBridgeHandler::logType(const QString &text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok && value >= 1 && value <= 7 ? value : 2;
}

qint64 QXLoganBridgeHandler::recordTimeOfLine(const QByteArray &line, qint64 lastRecordMs) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, fraction = 0;
    int fractionStart = 0, fractionEnd = 0;
    const int fields = std::sscanf(line.constData(), ">> [%*c] %d/%d/%d %d:%d:%d.%n%d%n", &year, &month, &day,
                                   &hour, &minute, &second, &fractionStart, &fraction, &fractionEnd);
    // A line without a whole head continues the message before it.
    if (fields < 7 || fractionEnd <= fractionStart) return lastRecordMs;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid()) return lastRecordMs;
    // The fraction has as many digits as the head's pattern gives it ("SSSS": ten-thousandths).
    qint64 scale = 1;
    for (int digits = fractionEnd - fractionStart; digits > 0 && scale < 1'000'000'000; --digits)
        scale *= 10;
    const qint64 milliseconds = qint64(fraction) * 1000 / scale;
    const qint64 seconds = QDateTime(date, time, QTimeZone("Asia/Shanghai")).toMSecsSinceEpoch() / 1000;
    qint64 result = 0;
    if (__builtin_mul_overflow(seconds, qint64(1000), &result) ||
        __builtin_add_overflow(result, milliseconds, &result) || result == 0)
        return lastRecordMs;
    return result;
}

QString loganConvert(const QString &srcFile, const QString &outputDirectory, const QString &logType) {
    std::lock_guard lock(g_loganMutex);
    loganPrint(QStringLiteral("Begin process loganConvert.Output folder is:") + outputDirectory);
    if (srcFile.isEmpty()) {
        loganPrint(QStringLiteral("srcFile MUST NOT empty."));
        return QString();
    }
    QString name = srcFile;
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0) name = name.mid(slash + 1);
    const QString out = outputDirectory + QLatin1Char('/');
    const QString copy = out + name + QStringLiteral(".tmp");
    const QString workingName = name + QStringLiteral(".logan") + QStringLiteral(".tmp");
    const QString result = out + name + QStringLiteral(".logan");
    QFile::remove(out + workingName);

    QFile::remove(copy);
    if (!QFile::copy(srcFile, copy)) {
        loganPrint(QStringLiteral("CopyFile failed:") + QStringLiteral("src=") + srcFile +
                   QStringLiteral(":dest=") + copy);
        return QString();
    }
    const int type = QXLoganBridgeHandler::logType(logType);
    // The key pair is a setting shared with the upload service.
    const QByteArray key = qx::Settings::shared().string(QStringLiteral("logan.key")).toLatin1();
    const QByteArray iv = qx::Settings::shared().string(QStringLiteral("logan.iv")).toLatin1();
    QXLoganCore::debug(0);
    const int initCode = QXLoganCore::init(out, out, 10'485'760, key, iv);
    if (initCode != QXLoganCore::kInitSuccessMmap && initCode != QXLoganCore::kInitSuccessMemory) {
        loganPrint(QStringLiteral("loganConvert init failed, code:") + QString::number(initCode));
        QFile::remove(copy);
        return QString();
    }
    const int openCode = QXLoganCore::open(workingName);
    if (openCode != QXLoganCore::kOpenSuccess) {
        loganPrint(QStringLiteral("loganConvert open failed, code:") + QString::number(openCode));
        QXLoganCore::close();
        QFile::remove(copy);
        return QString();
    }
    QFile input(copy);
    if (!input.open(QIODevice::ReadOnly)) {
        loganPrint(QStringLiteral("open copied src file failed."));
        QXLoganCore::close();
        QFile::remove(copy);
        return QString();
    }
    const QByteArray content = input.readAll();
    input.close();
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        if (end < 0) end = content.size();
        const QByteArray line = content.mid(start, end - start);
        start = end + 1;
        if (end == content.size() && line.isEmpty()) break;
        g_loganLastRecordMs = QXLoganBridgeHandler::recordTimeOfLine(line, g_loganLastRecordMs);
        QXLoganCore::write(type, line, g_loganLastRecordMs, QByteArray(), 1, true);
    }
    QXLoganCore::flush();
    const qint64 dropped = QXLoganCore::droppedRecords();
    QXLoganCore::close();
    QFile::remove(copy);
    QFile::remove(result);
    if (!QFile::rename(out + workingName, result)) {
        loganPrint(QStringLiteral("rename converted file failed."));
        // A failed conversion leaves nothing of its own behind.
        QFile::remove(out + workingName);
        return QString();
    }
    // Records past the size cap are missing from the result: say how many.
    if (dropped > 0) loganPrint(QStringLiteral("dropped %1 records over the size limit.").arg(dropped));
    g_loganConverted.append(result);
    loganPrint(QStringLiteral("convert finished."));
    return result;
}

std::optional<QString> QXLoganBridgeHandler::convertLoganFile(const QString &path,
                                                              const QString &destDirectory) {
    try {
        return loganConvert(path, destDirectory, QStringLiteral("2"));
    } catch (const std::exception &exception) {
        loganPrint(QStringLiteral("log core exception: ") + QString::fromUtf8(exception.what()));
    } catch (...) {
        loganPrint(QStringLiteral("log core exception"));
    }
    return std::nullopt;
}

void QXLoganBridgeHandler::clear() {
    std::lock_guard lock(g_loganMutex);
    for (const QString &path : std::as_const(g_loganConverted))
        QFile::remove(path);
    g_loganConverted.clear();
}
