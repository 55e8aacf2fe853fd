#include "diagnostics/patch/QXPatchArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "diagnostics/patch/QXPatchPackageFormat.h"

#include <unzip.h>
#include <zlib.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

bool patchArchiveFail(QString *error, const QString &reason) {
    if (error) *error = reason;
    return false;
}

struct PatchArchiveCloser {
    void operator()(void *file) const {
        if (file) unzClose(file);
    }
};

struct PatchArchiveEntry {
    QString name;
    bool directory = false;
    unz_file_info64 info = {};
};

// The entry's bytes from its raw (still encrypted and compressed) data: decrypted with the
// password when the entry is encrypted, inflated, and checked against the recorded size and
// CRC. None on any failure (a wrong password shows as a bad check byte, data or CRC).
std::optional<QByteArray> patchArchiveDecode(const QByteArray &raw, const unz_file_info64 &info,
                                             const QByteArray &password) {
    QByteArray data = raw;
    if (info.flag & 1) {
        if (password.isEmpty() || data.size() < 12) return std::nullopt;
        qx_patch_format::ZipCrypto cipher(password.toStdString());
        for (char &c : data)
            c = static_cast<char>(cipher.decrypt(static_cast<unsigned char>(c)));
        // The header's last byte is the CRC's high byte (or the time's, with a data descriptor).
        const auto check = static_cast<unsigned char>(data.at(11));
        const auto expected = static_cast<unsigned char>((info.flag & 8) ? (info.dosDate >> 8) : (info.crc >> 24));
        if (check != expected) return std::nullopt;
        data.remove(0, 12);
    }
    const quint64 size = info.uncompressed_size;
    if (size > 64u * 1024 * 1024) return std::nullopt; // far beyond any script package
    QByteArray out;
    if (info.compression_method == 0) {
        out = data;
    } else if (info.compression_method == Z_DEFLATED) {
        out.resize(static_cast<qsizetype>(size));
        z_stream stream = {};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::nullopt;
        stream.next_in = reinterpret_cast<Bytef *>(data.data());
        stream.avail_in = static_cast<uInt>(data.size());
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        const int status = inflate(&stream, Z_FINISH);
        const bool complete = status == Z_STREAM_END && stream.total_out == size;
        inflateEnd(&stream);
        if (!complete) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (static_cast<quint64>(out.size()) != size) return std::nullopt;
    if (crc32(0L, reinterpret_cast<const Bytef *>(out.constData()), static_cast<uInt>(out.size())) != info.crc)
        return std::nullopt;
    return out;
}

// The path of `name` below the canonical `root`, or empty when it would leave it.
QString patchArchiveTarget(const QString &root, const QString &name) {
    const QString target = QDir::cleanPath(root + QLatin1Char('/') + name);
    if (!target.startsWith(root + QLatin1Char('/'))) return {};
    return target;
}

// The folder `folder` (below `root`) made, and still below `root` once links are resolved.
bool patchArchiveMakeFolder(const QString &root, const QString &folder) {
    if (!QDir().mkpath(folder)) return false;
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical == root || canonical.startsWith(root + QLatin1Char('/'));
}

} // namespace

bool QXPatchArchive::isSafeEntryName(const QString &name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')))
        return false;
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control) return false;
    QString trimmed = name;
    if (trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
    const QStringList parts = trimmed.split(QLatin1Char('/'));
    for (const QString &part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return false;
    return true;
}

bool QXPatchArchive::unzip(const QString &archivePath, const QString &folder, const QString &password,
                           QString *error) {
    if (!QDir().mkpath(folder)) return patchArchiveFail(error, QStringLiteral("cannot make the hot-fix folder"));
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty()) return patchArchiveFail(error, QStringLiteral("cannot make the hot-fix folder"));
    const QByteArray path = QFile::encodeName(archivePath);
    const std::unique_ptr<void, PatchArchiveCloser> zip(unzOpen64(path.constData()));
    if (!zip) return patchArchiveFail(error, QStringLiteral("the package is no zip archive"));

    // First every name: one unsafe entry refuses the archive before anything is written.
    std::vector<PatchArchiveEntry> entries;
    for (int status = unzGoToFirstFile(zip.get()); status != UNZ_END_OF_LIST_OF_FILE;
         status = unzGoToNextFile(zip.get())) {
        if (status != UNZ_OK) return patchArchiveFail(error, QStringLiteral("the package is damaged"));
        unz_file_info64 info = {};
        char name[1024] = {};
        if (unzGetCurrentFileInfo64(zip.get(), &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.size_filename >= sizeof name - 1)
            return patchArchiveFail(error, QStringLiteral("the package is damaged"));
        const QString entryName = QString::fromUtf8(name, static_cast<qsizetype>(info.size_filename));
        if (!isSafeEntryName(entryName) || patchArchiveTarget(root, entryName).isEmpty())
            return patchArchiveFail(error, QStringLiteral("unsafe entry in the package: %1").arg(entryName));
        entries.push_back({entryName, entryName.endsWith(QLatin1Char('/')), info});
    }

    const QByteArray secret = password.toUtf8();
    std::size_t index = 0;
    for (int status = unzGoToFirstFile(zip.get()); status == UNZ_OK && index < entries.size();
         status = unzGoToNextFile(zip.get()), ++index) {
        const PatchArchiveEntry &entry = entries[index];
        const QString target = patchArchiveTarget(root, entry.name);
        if (entry.directory) {
            if (!patchArchiveMakeFolder(root, target))
                return patchArchiveFail(error, QStringLiteral("cannot make the folder %1").arg(entry.name));
            continue;
        }
        if (!patchArchiveMakeFolder(root, QFileInfo(target).absolutePath()))
            return patchArchiveFail(error, QStringLiteral("cannot make the folder of %1").arg(entry.name));
        // Raw: the system's minizip cannot decrypt, so the entry is decoded here.
        int method = 0;
        int level = 0;
        if (unzOpenCurrentFile2(zip.get(), &method, &level, 1) != UNZ_OK)
            return patchArchiveFail(error, QStringLiteral("cannot open %1").arg(entry.name));
        QByteArray raw;
        char buffer[16384];
        int read = 0;
        while ((read = unzReadCurrentFile(zip.get(), buffer, sizeof buffer)) > 0 &&
               static_cast<quint64>(raw.size()) <= entry.info.compressed_size)
            raw.append(buffer, read);
        const bool closed = unzCloseCurrentFile(zip.get()) == UNZ_OK;
        const auto data = read < 0 || !closed ? std::nullopt : patchArchiveDecode(raw, entry.info, secret);
        if (!data)
            return patchArchiveFail(error, QStringLiteral("cannot unpack %1 (wrong password or damaged)").arg(entry.name));
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(*data) != data->size()) {
            out.cancelWriting();
            return patchArchiveFail(error, QStringLiteral("cannot write %1").arg(entry.name));
        }
        if (!out.commit()) return patchArchiveFail(error, QStringLiteral("cannot write %1").arg(entry.name));
    }
    if (error) error->clear();
    return true;
}
