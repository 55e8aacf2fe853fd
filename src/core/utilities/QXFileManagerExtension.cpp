#include "core/utilities/QXFileManagerExtension.h"

#include "core/utilities/QXStringUtil.h"
#include "platform/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Whether `path` (resolved) lies strictly inside one of the folders, and is not one of them.
bool qxIsClearableFolder(const QString &path, const QStringList &folders) {
    bool inside = false;
    for (const QString &folder : folders) {
        if (folder.isEmpty()) continue;
        const QString root = QFileInfo(folder).canonicalFilePath();
        if (root.isEmpty()) continue;
        if (path == root) return false;
        const QString prefix = root.endsWith(u'/') ? root : root + u'/';
        if (path.startsWith(prefix)) inside = true;
    }
    return inside;
}

} // namespace

QXHook<QStringList()> &QXFileManagerExtension::userFolders() {
    static QXHook<QStringList()> hook([] {
        return QStringList{QDir::homePath(),
                           QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                           QStandardPaths::writableLocation(QStandardPaths::CacheLocation),
                           QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)};
    });
    return hook;
}

void QXFileManagerExtension::removeItemsOfPath(const QVariant &path) {
    if (!QXIsNonEmptyString(path)) return;
    removeItemsOfPath(path.toString());
}

void QXFileManagerExtension::removeItemsOfPath(const QString &path) {
    if (!QXIsNonEmptyString(path)) return;
    const QFileInfo info(path);
    if (!info.exists() || !info.isDir()) return;
    const QString directory = info.canonicalFilePath();
    if (directory.isEmpty()) return;
    if (!qxIsClearableFolder(directory, userFolders()())) {
        qx::log::warning("Not clearing %1: not a folder inside the user's own folders", directory);
        return;
    }
    const QFileInfoList entries =
        QDir(directory).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QString entryPath = QDir(directory).filePath(entry.fileName());
        // A link goes itself; what it points to is not ours to remove.
        if (entry.isSymLink() || !entry.isDir())
            QFile::remove(entryPath);
        else
            QDir(entryPath).removeRecursively();
    }
}
