// Opening a URL with the desktop's default application for it.
//
// Only web and mail links go out (http, https, mailto), and file URLs that name an existing
// folder (opening the log folder and the like). Every other URL is refused with a warning: a
// file the desktop opens may be a script or a launcher that it would run.
#pragma once

#include "core/utilities/QXHook.h"

#include <QString>
#include <QUrl>

class QXWorkspace {
public:
    // Makes a URL of the text and opens it; a text that forms no URL opens nothing.
    static bool qx_openURLString(const QString &text);
    // True when the URL was allowed and the desktop took it.
    static bool qx_openURL(const QUrl &url);

    // Whether qx_openURL would hand the URL on.
    static bool isOpenable(const QUrl &url);

    // What hands an allowed URL to the desktop (QDesktopServices by default; tests record).
    static QXHook<bool(const QUrl &)> &opener();
};
