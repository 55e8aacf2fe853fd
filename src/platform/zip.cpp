#include "platform/zip.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

namespace qx::zip {

namespace {

bool zipFail(QString *error, const QString &why) {
    if (error) *error = why;
    return false;
}

} // namespace

bool zipFiles(const QString &archivePath, const QStringList &files, QString *error) {
    // Built beside the target and renamed into place, so a failure never leaves a torn archive.
    const QString partial = archivePath + QStringLiteral(".partial");
    QFile::remove(partial);
    zipFile zf = zipOpen64(QFile::encodeName(partial).constData(), APPEND_STATUS_CREATE);
    if (!zf) return zipFail(error, QStringLiteral("cannot create %1").arg(partial));

    bool ok = true;
    QString why;
    for (const QString &path : files) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            ok = false;
            why = QStringLiteral("cannot read %1: %2").arg(path, in.errorString());
            break;
        }
        zip_fileinfo info{};
        const QDateTime modified = QFileInfo(path).lastModified();
        info.tmz_date.tm_sec = static_cast<uInt>(modified.time().second());
        info.tmz_date.tm_min = static_cast<uInt>(modified.time().minute());
        info.tmz_date.tm_hour = static_cast<uInt>(modified.time().hour());
        info.tmz_date.tm_mday = static_cast<uInt>(modified.date().day());
        info.tmz_date.tm_mon = static_cast<uInt>(modified.date().month() - 1);
        info.tmz_date.tm_year = static_cast<uInt>(modified.date().year());
        const QByteArray name = QFileInfo(path).fileName().toUtf8();
        // Flag bit 11: the entry name is UTF-8.
        if (zipOpenNewFileInZip4_64(zf, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                    nullptr, 0, 0, 1 << 11, 1) != ZIP_OK) {
            ok = false;
            why = QStringLiteral("cannot add %1 to the archive").arg(path);
            break;
        }
        while (ok && !in.atEnd()) {
            const QByteArray chunk = in.read(1 << 16);
            if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
                ok = false;
                why = QStringLiteral("cannot read %1: %2").arg(path, in.errorString());
            } else if (zipWriteInFileInZip(zf, chunk.constData(), static_cast<unsigned>(chunk.size())) != ZIP_OK) {
                ok = false;
                why = QStringLiteral("cannot write %1 into the archive").arg(path);
            }
        }
        if (zipCloseFileInZip(zf) != ZIP_OK && ok) {
            ok = false;
            why = QStringLiteral("cannot finish %1 in the archive").arg(path);
        }
        if (!ok) break;
    }
    if (zipClose(zf, nullptr) != ZIP_OK && ok) {
        ok = false;
        why = QStringLiteral("cannot finish the archive %1").arg(partial);
    }
    if (ok) {
        QFile::remove(archivePath);
        ok = QFile::rename(partial, archivePath);
        if (!ok) why = QStringLiteral("cannot move the archive to %1").arg(archivePath);
    }
    if (!ok) {
        QFile::remove(partial);
        return zipFail(error, why);
    }
    return true;
}

} // namespace qx::zip
