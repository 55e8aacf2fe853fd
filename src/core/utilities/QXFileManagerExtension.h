// Removing everything inside a directory (the exception-log upload clears its folder with it).
#pragma once

#include "core/utilities/QXHook.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class QXFileManagerExtension {
public:
    // Removes every entry inside the directory; the directory itself stays. Nothing happens
    // unless the path is a usable text naming an existing directory. The directory, with its
    // symbolic links resolved, must lie inside one of userFolders() and be none of them:
    // anything else is refused with a warning and nothing is removed. Links inside are
    // removed, never followed. Entries that cannot be removed stay; nothing is reported.
    static void removeItemsOfPath(const QString &path);
    // The same for a value; anything but a text (a null value included) does nothing.
    static void removeItemsOfPath(const QVariant &path);

    // The user's own folders: the home folder and the application's data, cache and
    // configuration folders. Tests put their temporary folder here.
    static QXHook<QStringList()> &userFolders();
};
