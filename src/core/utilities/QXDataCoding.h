// Byte-level routines of local storage: the content-file form of data, gzip (RFC 1952, one
// member) and the reading of property-list and JSON files that may be stored enciphered.
//
// Failures give nothing (with a filled error where the call takes one); nothing throws and
// no partial result is kept.
#pragma once

#include "platform/error.h"
#include "platform/value.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QXDataCoding {
public:
    // The content-file block of the data (QXFileManager); the data itself when it cannot be made.
    static QByteArray encrypt(const QByteArray &data);
    // The plain data of a content-file block; the data itself when it is no block.
    static QByteArray decrypt(const QByteArray &data);

    // Deflate with a gzip header and trailer. Empty data gives empty data. `level` is zlib's
    // (-1 default, 0 to 9).
    static std::optional<QByteArray> gzip(const QByteArray &data) { return gzipWithLevel(data, -1, nullptr); }
    static std::optional<QByteArray> gzipWithLevel(const QByteArray &data, int level, qx::Error *error);
    // The data of the first gzip member (bytes after it are ignored). Anything that is not
    // complete gzip data (a zlib stream, a truncated member) gives nothing.
    static std::optional<QByteArray> ungzip(const QByteArray &data) {
        return unGZippWithError(data, nullptr);
    }
    static std::optional<QByteArray> unGZippWithError(const QByteArray &data, qx::Error *error);

    // The text of a zlib result code, as used in the error messages.
    static QString zlibErrorText(int code);
    // The domain of gzip errors.
    static const QString &errorDomain();
};

class QXCryptoDictionary {
public:
    // The property list of a content file; when the file is no content block or does not
    // parse, the file read as a plain property list, if its top is a dictionary. Nothing when
    // both fail. Property lists are read in XML form.
    static std::optional<qx::Value> dictionaryWithCryptoPlistFile(const QString &path);
    // The JSON of a content file, else of the plain file; whatever its top level is.
    static std::optional<qx::Value> dictionaryWithCryptoJsonFile(const QString &path);
};
