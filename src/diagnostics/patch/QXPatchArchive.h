// Unpacking a hot-patch package (a zip archive, ZipCrypto with the package password) into the
// hot-fix folder, overwriting files that exist.
//
// Every entry is checked before anything is written: a name that is absolute, holds "..",
// a back-slash, a drive colon or a control character, or that would land outside the folder,
// refuses the whole archive, and then nothing is written at all.
#pragma once

#include <QString>

class QXPatchArchive {
public:
    // True when every entry was written below `folder`; otherwise false with the reason in
    // `error` (a wrong password, a damaged archive, an unsafe entry name).
    static bool unzip(const QString &archivePath, const QString &folder, const QString &password,
                      QString *error = nullptr);
    // Whether an entry name may be written below the folder (see above).
    static bool isSafeEntryName(const QString &name);
};
