// The user defaults of the utilities' tests: the process's standard store moved to a file
// in a temporary folder that lives as long as the test process, so no test touches the
// user's own defaults. Each call clears the keys a test is about to use.
#pragma once

#include "platform/user_defaults.h"

#include <QStringList>
#include <QTemporaryDir>

inline qx::UserDefaults &QXUtilitiesTestDefaults(const QStringList &keysToClear) {
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("UserDefaults.plist"));
    // Another suite of the same process may have moved the store elsewhere.
    if (qx::UserDefaults::standard().filePath() != path) qx::UserDefaults::setStandardFilePath(path);
    qx::UserDefaults &defaults = qx::UserDefaults::standard();
    for (const QString &key : keysToClear)
        defaults.remove(key);
    return defaults;
}
