// The upgrade record: one answer of the upgrade service (ordinary, stable or hot check),
// and what follows from it: whether an upgrade is offered, whether the automatic prompt is
// due, the prompt's title, and the appcast document the updater reads.
//
// The prompt and the up-to-date notice are windows of the terminal: this layer decides and
// hands them over through the hooks below (a null view means an automatic check).
#pragma once

#include "core/utilities/QXHook.h"
#include "platform/error.h"
#include "platform/value.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QXPersistence;
class QXSettingUpgradeModel;
using QXSettingUpgradeModelPtr = std::shared_ptr<QXSettingUpgradeModel>;

class QXSettingUpgradeModel {
public:
    // Keys of the stored check state.
    static const QString &lastCheckingVersionKey();        // the user's store, default group
    static const QString &lastCheckingTimeKey();           // the user's store, default group
    static const QString &alreadyAlertUpgradeVersionKey(); // shared store, the bundle's group

    // A record from the answer's top-level object; null when the answer is no object.
    static QXSettingUpgradeModelPtr modelWithKeyValues(const qx::Value &keyValues);
    // The record of a hot-check answer that names a full installer: `upgrade` set, a version,
    // and an address ending "dmg"; a JSON changelog gives "des" and "block". Null otherwise
    // (a "zip" address is a script patch, left to the hot-patch layer).
    static QXSettingUpgradeModelPtr hotFixModelFromKeyValues(const qx::Value &keyValues);

    // Numeric comparison: runs of digits compare as numbers (1.10.0 > 1.9.9). <0, 0, >0.
    static int compareVersions(const QString &a, const QString &b);
    // The running application's version (QXXApp::appVersion); tests may replace it.
    static QString runningVersion();
    static void setRunningVersionForTesting(const QString &version);

    // The answer of the ordinary and stable checks: an error shows the up-to-date notice next
    // to a given view (nothing for an automatic check); an answer goes through the prompt
    // decision.
    static void updateWithInfo(const qx::Value &info, const std::optional<qx::Error> &error, QObject *view);

    // ---- fields ----------------------------------------------------------------------------
    bool upgrade = false;
    bool isHotFix = false;   // forced: no postponing, modal
    bool needBlock = false;  // hot-check records: sign-in waits for the update
    qint32 updatePeriod = 0; // days an automatic prompt for the same version stays quiet
    qint32 versionCode = 0;
    QString version;
    QString changelog;
    QString downloadUrl;
    QString serverTime;
    qx::Value ret;

    // `upgrade` is set and `version` is newer than the running version.
    bool canUpgrade() const;
    // canUpgrade(), and the version told at the last quit (if any) is older than `version`.
    bool canShowUpgrade() const;
    // Stores `version` as told (the shared store, the bundle's group) and writes it.
    void saveCurrentVersion() const;
    // "9.3.2" -> "90302"; null unless the version has exactly three parts. Cached.
    QString buildVersionStr() const;
    // The appcast of this record; null unless `upgrade` and an address, a version and a build
    // number are present.
    QString updateXMLString() const;
    QString description() const;
    // The namespace of the "sparkle:" elements of the appcast (our own updater reads them).
    static const QString &appcastNamespace();

    // The prompt title: `string` after the first clause of the localised question.
    static QString findNewVersionWithString(const QString &string);
    static QString findNewVersionWithString(const QString &localized, const QString &string);

    enum class Decision { none, prompt, upToDateNotice };
    // Decides (a view: the user asked; none: automatic), stores the version and the server
    // time of this check in `userStore`. A version that is not newer never prompts, whatever
    // the stored state or the forced flag say.
    Decision decidePrompt(bool userAsked, QXPersistence &userStore, double nowMs) const;
    // decidePrompt() on the signed-in user's store and the server time, then the hooks.
    void compileUpgradeWithView(QObject *view) const;

    // The prompt's buttons: analytics, then (confirm) the prepared silent update is dropped and
    // the installer download opens.
    void confirmUpgrade() const;
    void postponeUpgrade() const;

    // ---- hooks (the terminal's windows) ----------------------------------------------------
    // The upgrade prompt for the record; the view the user used, or null.
    static QXHook<void(const QXSettingUpgradeModelPtr &, QObject *)> &showUpgradePromptHook();
    // The "already the newest version" notice next to the view (null: a free-standing alert).
    static QXHook<void(QObject *)> &showUpToDateNoticeHook();
    // The installer download window: address, version, closable.
    static QXHook<void(const QString &, const QString &, bool)> &openPackageDownloadHook();

private:
    mutable QString m_buildVersionStr;
};
