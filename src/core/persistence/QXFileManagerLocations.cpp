// The folder half of QXFileManager; the content files are in QXFileManager.cpp.
#include "core/persistence/QXFileManager.h"

#include "platform/log.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <mutex>

namespace {

struct Roots {
    std::mutex mutex;
    QString documents;
    QString caches;
    QXFileManager::UserIDProvider userID;
};

Roots &roots() {
    static Roots instance;
    return instance;
}

// The folder, created when missing; the path is returned even when creation fails (the
// later file operation reports the failure).
QString ensured(const QString &path) {
    if (path.isEmpty()) return path;
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path))
        qx::log::warning("cannot create the folder %1", path);
    return path;
}

QString join(const QString &folder, const QString &relative) {
    if (folder.isEmpty()) return {};
    return QDir::cleanPath(folder + QLatin1Char('/') + relative);
}

bool hasControlCharacter(const QString &text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    return false;
}

QString platformFolder(QStandardPaths::StandardLocation location) {
    return QStandardPaths::writableLocation(location);
}

} // namespace

void QXFileManager::setDocumentRoot(const QString &path) {
    std::lock_guard lock(roots().mutex);
    roots().documents = path.isEmpty() ? QString() : QDir::cleanPath(path);
}

void QXFileManager::setCacheRoot(const QString &path) {
    std::lock_guard lock(roots().mutex);
    roots().caches = path.isEmpty() ? QString() : QDir::cleanPath(path);
}

QString QXFileManager::documentPath() {
    QString path;
    {
        std::lock_guard lock(roots().mutex);
        path = roots().documents;
    }
    if (path.isEmpty()) path = platformFolder(QStandardPaths::AppDataLocation);
    return ensured(path);
}

QString QXFileManager::cachePath() {
    QString path;
    {
        std::lock_guard lock(roots().mutex);
        path = roots().caches;
    }
    if (path.isEmpty()) path = platformFolder(QStandardPaths::CacheLocation);
    return ensured(path);
}

QString QXFileManager::cachePathWithFolderName(const QString &name) {
    if (!isSafeFileName(name)) return {};
    return ensured(join(cachePath(), name));
}

QString QXFileManager::downloadCachePath() {
    return ensured(join(documentPath(), QStringLiteral("QXDownloadCache")));
}

QString QXFileManager::userPath() {
    return ensured(join(documentPath(), QStringLiteral("User")));
}

QString QXFileManager::userPathWithRelatePath(const QString &relativePath) {
    if (!isSafeRelativePath(relativePath)) return {};
    return ensured(join(userPath(), relativePath));
}

void QXFileManager::setCurrentUserIDProvider(UserIDProvider provider) {
    std::lock_guard lock(roots().mutex);
    roots().userID = std::move(provider);
}

QString QXFileManager::currentUserID() {
    UserIDProvider provider;
    {
        std::lock_guard lock(roots().mutex);
        provider = roots().userID;
    }
    if (!provider) return {};
    const QString userID = provider();
    if (userID.isEmpty()) return {};
    if (!isValidUserID(userID)) {
        qx::log::error("the signed-in user's id is no id; no user folder is used");
        return {};
    }
    return userID;
}

QString QXFileManager::currentUserPath() {
    const QString userID = currentUserID();
    if (userID.isEmpty()) return {};
    return ensured(join(userPath(), userID));
}

QString QXFileManager::currentUserPathWithRelatePath(const QString &relativePath) {
    if (!isSafeRelativePath(relativePath)) return {};
    const QString user = currentUserPath();
    if (user.isEmpty()) return {};
    return ensured(join(user, relativePath));
}

QString QXFileManager::globalPath() {
    return currentUserPathWithRelatePath(QStringLiteral("Global"));
}

QString QXFileManager::chartLayoutPath() {
    return currentUserPathWithRelatePath(QStringLiteral("ChartLayout"));
}

QString QXFileManager::chartLayoutPathWithRelatePath(const QString &relativePath) {
    if (!isSafeRelativePath(relativePath)) return {};
    const QString layouts = chartLayoutPath();
    if (layouts.isEmpty()) return {};
    return ensured(join(layouts, relativePath));
}

QString QXFileManager::panelCachePath() {
    return currentUserPathWithRelatePath(QStringLiteral("Panel"));
}

QString QXFileManager::panelCacheFilePath() {
    return currentUserPathWithRelatePath(QStringLiteral("Panel/Panels"));
}

QString QXFileManager::panelCacheWithFileName(const QString &name) {
    const QString safe = safeFileName(name);
    if (safe.isEmpty()) return {};
    return join(panelCacheFilePath(), safe);
}

QString QXFileManager::panelCacheImagePath() {
    return currentUserPathWithRelatePath(QStringLiteral("Panel/Images"));
}

QString QXFileManager::panelCacheWithImageName(const QString &name) {
    const QString safe = safeFileName(name);
    if (safe.isEmpty()) return {};
    return join(panelCacheImagePath(), safe);
}

QString QXFileManager::panelTemplateCachePath() {
    return ensured(join(documentPath(), QStringLiteral("PanelTemplate")));
}

QString QXFileManager::cacheUpdateXMLPath() {
    const QString application =
        QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(application.toUtf8(), QCryptographicHash::Md5).toHex());
    return join(ensured(join(documentPath(), digest)), QStringLiteral("update.xml"));
}

QString QXFileManager::hotfixDirectoryPath() {
    return ensured(join(documentPath(), QStringLiteral("Hotfix")));
}

bool QXFileManager::removeFileWithPath(const QString &path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return false;
    if (info.isDir() && !info.isSymLink()) return QDir(path).removeRecursively();
    return QFile::remove(path);
}

bool QXFileManager::isValidUserID(const QString &userID) {
    if (userID.isEmpty() || userID.size() > 128) return false;
    for (const QChar c : userID) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                        u == u'_' || u == u'-';
        if (!ok) return false;
    }
    return true;
}

bool QXFileManager::isSafeFileName(const QString &name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return false;
    return !hasControlCharacter(name);
}

QString QXFileManager::safeFileName(const QString &name) {
    QString base = name;
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    base = base.section(QLatin1Char('/'), -1);
    return isSafeFileName(base) ? base : QString();
}

bool QXFileManager::isSafeRelativePath(const QString &relativePath) {
    if (relativePath.isEmpty() || relativePath.startsWith(QLatin1Char('/'))) return false;
    const auto parts = relativePath.split(QLatin1Char('/'));
    for (const QString &part : parts)
        if (!isSafeFileName(part)) return false;
    return true;
}
