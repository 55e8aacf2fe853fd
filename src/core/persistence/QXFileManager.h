// Where the program keeps its files, and the encrypted content files of the user's folder.
//
// Folders: documents (the application's data folder), caches, "User" inside documents (the
// grouped stores and per-user folders), and the signed-in user's folder inside "User". Every
// folder operation creates the folder when it is missing. The documents and caches folders
// can be pointed elsewhere (tests run in a temporary directory).
//
// Names that come from outside never become paths unchecked: user ids must look like ids
// (isValidUserID), file names are reduced to a safe base name (safeFileName), and relative
// paths may not climb out of their folder (isSafeRelativePath). An unusable name gives an
// empty path, never a path somewhere else.
//
// A content-file block is: a 4-byte field holding the byte length of the version tag as
// ASCII decimal digits followed by zero bytes; the version tag, "ver" and the application
// version; then the data enciphered with the XOR cipher (kind 1) under the file-content key,
// the setting "storage.fileContentKey".
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QXFileManager {
public:
    // ---- base folders --------------------------------------------------------------------

    // Points the documents or caches folder at `path` (created when used); an empty path
    // goes back to the platform's folder (application data, caches).
    static void setDocumentRoot(const QString &path);
    static void setCacheRoot(const QString &path);

    // The documents folder, created when missing.
    static QString documentPath();
    // The caches folder, created when missing.
    static QString cachePath();
    // The folder `name` inside the caches folder, created when missing; empty for a name
    // that is not a safe file name.
    static QString cachePathWithFolderName(const QString &name);
    // Where the request engines put downloads: "QXDownloadCache" in the documents folder.
    static QString downloadCachePath();

    // ---- the users' folders ----------------------------------------------------------------

    // "User" in the documents folder, created when missing: the grouped stores' folder.
    static QString userPath();
    // A folder under userPath() shared by every user of this machine account (e.g.
    // "BrokerSeat"), created when missing; empty for an unsafe relative path.
    static QString userPathWithRelatePath(const QString &relativePath);

    // Who is signed in. The sign-in feature installs the provider at start-up; without one,
    // or while it answers an empty text, nobody is.
    using UserIDProvider = std::function<QString()>;
    static void setCurrentUserIDProvider(UserIDProvider provider);
    // The signed-in user's id when it is a valid id; empty otherwise.
    static QString currentUserID();

    // userPath()/<current user id>, created when missing; empty while nobody is signed in.
    static QString currentUserPath();
    // A folder inside the current user's folder, created when missing; empty while nobody
    // is signed in or for an unsafe relative path.
    static QString currentUserPathWithRelatePath(const QString &relativePath);
    // currentUserPathWithRelatePath("Global").
    static QString globalPath();
    // currentUserPathWithRelatePath("ChartLayout").
    static QString chartLayoutPath();
    // A folder inside chartLayoutPath(), created when missing.
    static QString chartLayoutPathWithRelatePath(const QString &relativePath);

    // The panel caches of the signed-in user: <user>/Panel, <user>/Panel/Panels and
    // <user>/Panel/Images (created when missing); the file paths inside are not created.
    static QString panelCachePath();
    static QString panelCacheFilePath();
    static QString panelCacheWithFileName(const QString &name);
    static QString panelCacheImagePath();
    static QString panelCacheWithImageName(const QString &name);
    // "PanelTemplate" in the documents folder, created when missing.
    static QString panelTemplateCachePath();

    // The cached update feed: "update.xml" in a folder of the documents folder named by the
    // MD5 hex digest of the application's path (the folder is created).
    static QString cacheUpdateXMLPath();
    // "Hotfix" in the documents folder, created when missing.
    static QString hotfixDirectoryPath();

    // Removes the file or folder at `path`; false when nothing is there or removal failed.
    static bool removeFileWithPath(const QString &path);

    // ---- names -----------------------------------------------------------------------------

    // An id that may name a folder: 1 to 128 characters of ASCII letters, digits, "_" and "-".
    static bool isValidUserID(const QString &userID);
    // One path component: not empty, not "." or "..", no "/" or "\", no control characters.
    static bool isSafeFileName(const QString &name);
    // The last component of `name` when it is a safe file name; empty otherwise.
    static QString safeFileName(const QString &name);
    // Relative, no empty, "." or ".." component, no "\" and no control characters.
    static bool isSafeRelativePath(const QString &relativePath);

    // ---- encrypted content files --------------------------------------------------------

    static QString fileContentKey();

    // The block of the data; nothing when the cipher cannot encipher.
    static std::optional<QByteArray> encryptContentWithData(const QByteArray &data);
    // The plain data of a block; nothing when the data is no block (too short for its
    // header, or a length field that is not a decimal length) or the cipher cannot decipher.
    static std::optional<QByteArray> decryptContentWithData(const QByteArray &data);
    // Reads and deciphers a file; nothing (with one log line) when it cannot be read.
    static std::optional<QByteArray> decryptContentAtPath(const QString &path);
};
