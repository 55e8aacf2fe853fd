// The request engine of the upgrade service ("upgrade"; the class name is historical): the
// ordinary, stable and hot upgrade checks and the web pages' update check. Its inspector
// passes a 2xx answer on and turns any other status into a failure carrying the body's
// "status", "message" and "code".
//
// QXUpgradePackageEngine fetches an installer package or its detached signature from the
// address an upgrade record names, through the same transport, into a file.
#pragma once

#include "net/http/QXBaseRequestEngine.h"

#include <memory>

class QXPlayAnalyticsEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXPlayAnalyticsEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXPlayAnalyticsEngine>(); }

    QString className() const override { return QStringLiteral("QXPlayAnalyticsEngine"); }
    QString businessName() const override { return QStringLiteral("upgrade"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override;

    // GET "/app/upgrade/stable" for status 1, "/app/upgrade" for any other status, with
    // "platform", "os", "target" (the route host target) and "uuid" (each left out when absent).
    static Ptr queryUpgradeWithStatus(quint64 status, Maker maker = &QXPlayAnalyticsEngine::make);
    // GET "/app/upgrade/hot" with "platform", "os" and "uuid".
    static Ptr queryAppHotfixInfo(Maker maker = &QXPlayAnalyticsEngine::make);
    // GET "/app/upgrade" for the embedded web pages of `version`: the public parameters with
    // "osVer", "platform" = "desktopWeb", "os" and "appVer" replacing theirs.
    static Ptr queryH5HotfixInfoWithVersion(const QString &version,
                                            Maker maker = &QXPlayAnalyticsEngine::make);
};

class QXUpgradePackageEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXUpgradePackageEngine>;

    QString className() const override { return QStringLiteral("QXUpgradePackageEngine"); }
    const QXInspectorProxy *defaultInspectorProxy() const override;

    // A download of `url` (https, or http to a loopback host only) into `destination`; the
    // answer is the file's path. An unusable address fails at once with the parameter error.
    static Ptr downloadWithURLString(const QString &url, const QString &destination);
    // Whether `url` may carry an installer: https, or http to a loopback host (the sandbox).
    static bool isAcceptedPackageURL(const QString &url);
};
