// The log file converter: rewrites one finished plain-text log file, line by line, into the
// compressed and encrypted block format of the log upload service, through the block-file
// core (QXLoganCore), and deletes on request every file it produced.
//
// Block format (the upload service decodes the same):
//   "QXLOGAN1"                                 magic, 8 bytes
//   u32 big-endian length, JSON header         {"version":1,"cipher":"aes-128-cbc",...}
//   per block: u32 big-endian length, bytes    AES-128-CBC(key, iv, PKCS#7(zlib(records)))
// A record is one compact JSON object per line: {"c": text, "f": log type, "l": ms since
// 1970, "n": thread name, "i": thread id, "m": main thread}.
//
// The line head ">> [L] yyyy/MM/dd HH:mm:ss.SSSS" is Shanghai time with a fraction of as many
// digits as it has; a line without a whole head (a continuation of a message) takes the time
// of the record before it. All calls are serialised on one mutex.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// The block-file core: process-global, one file at a time, driven in the order debug, init,
// open, write…, flush, close. Records past the maximum file size are dropped and counted.
class QXLoganCore {
public:
    static constexpr int kInitSuccessMmap = -1010;
    static constexpr int kInitSuccessMemory = -1020;
    static constexpr int kInitFailBadArguments = -1030;
    static constexpr int kOpenSuccess = -2010;
    static constexpr int kOpenFailNotInitialised = -2020;
    static constexpr int kOpenFailIO = -2030;

    static void debug(int enabled);
    static int init(const QString &cacheDirectory, const QString &outputDirectory, qint64 maximumFileSize,
                    const QByteArray &key, const QByteArray &iv);
    static int open(const QString &fileName);
    static void write(int type, const QByteArray &text, qint64 timeMs, const QByteArray &threadName,
                      qint64 threadId, bool isMain);
    static void flush();
    // Back to the uninitialised state; the file is closed.
    static void close();
    // Records dropped since the last open for the size limit.
    static qint64 droppedRecords();

    static constexpr const char *kMagic = "QXLOGAN1";
    // The pieces of the format, also for readers of the files (tests, the upload service).
    // Null when the bytes are not a whole file of this format or cannot be deciphered.
    static std::optional<QByteArray> decodeRecords(const QByteArray &file, const QByteArray &key,
                                                   const QByteArray &iv);
};

class QXLoganBridgeHandler {
public:
    // The path of the converted file in `destDirectory`; empty when the conversion failed,
    // none when it broke off unexpectedly.
    static std::optional<QString> convertLoganFile(const QString &path, const QString &destDirectory);
    // Deletes every converted file of this process.
    static void clear();

    // The record time of one line: the Shanghai time of its head, or `lastRecordMs` when the
    // line has no whole head.
    static qint64 recordTimeOfLine(const QByteArray &line, qint64 lastRecordMs);
    // The decimal log type 1..7 of the text; 2 otherwise.
    static int logType(const QString &text);
};

// Converts `srcFile` into `outputDirectory`; the result's path or empty text.
QString loganConvert(const QString &srcFile, const QString &outputDirectory, const QString &logType);
