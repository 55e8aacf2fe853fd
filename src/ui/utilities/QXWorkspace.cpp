#include "ui/utilities/QXWorkspace.h"

#include "platform/log.h"

#include <QDesktopServices>
#include <QFileInfo>

QXHook<bool(const QUrl &)> &QXWorkspace::opener() {
    static QXHook<bool(const QUrl &)> hook([](const QUrl &url) { return QDesktopServices::openUrl(url); });
    return hook;
}

namespace {

// The local path of a file URL on this machine (no host, or "localhost"); empty otherwise.
QString qxWorkspaceLocalPath(const QUrl &url) {
    if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) return {};
    const QString host = url.host();
    if (host.isEmpty()) return url.toLocalFile();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return url.path();
    return {};
}

} // namespace

bool QXWorkspace::isOpenable(const QUrl &url) {
    if (!url.isValid() || url.isRelative()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto")) return !url.path().isEmpty();
    if (scheme == QLatin1String("file")) {
        const QString path = qxWorkspaceLocalPath(url);
        return !path.isEmpty() && QFileInfo(path).isDir();
    }
    return false;
}

bool QXWorkspace::qx_openURLString(const QString &text) {
    if (text.isEmpty()) return false;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) return false;
    return qx_openURL(url);
}

bool QXWorkspace::qx_openURL(const QUrl &url) {
    if (!isOpenable(url)) {
        qx::log::warning(
            "Not opening %1: only web and mail links and existing folders are opened",
            url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment));
        return false;
    }
    // A folder goes on in its plain local form.
    const QString path = qxWorkspaceLocalPath(url);
    return opener()(path.isEmpty() ? url : QUrl::fromLocalFile(path));
}
