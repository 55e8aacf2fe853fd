// Zip archives (minizip): writing files into an archive's top level.
#pragma once

#include <QString>
#include <QStringList>

namespace qx::zip {

// Writes `files` into a new archive at `archivePath` (replacing it), each under its base name,
// deflated. On failure nothing is left at `archivePath` and `error` says why.
bool zipFiles(const QString &archivePath, const QStringList &files, QString *error = nullptr);

} // namespace qx::zip
