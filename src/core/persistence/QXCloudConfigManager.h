// The user's cloud configuration: scene records (which tabs and modules the quote side panel
// shows for a kind of security) and personal records (single typed switches, limits and
// lists), kept by the mobile back-end service. The manager holds the maps fetched from the
// service and a built-in local copy of both (resources/config/cloud_config_defaults.json,
// read on first use); a lookup asks the service's map first, then the local copy.
//
// fetchAllCloudConfigs() asks the mobile back-end (through allCloudConfigsFetchHook(),
// installed with the service engines) and hands a map answer to applyAllConfigs(): fetched
// records override the built-in copy. A failed fetch, an answer of another form, or an answer
// that comes after the user switched changes nothing. Other engine answers go to
// applyAllConfigs() / mergeConfigs(). The answer's form, like the local copy's, is
//   {"moduleRuleList": [scene...], "personalizeRuleList": [personal...]}
// (see QXCloudConfigModels.h); entries that are not records are skipped.
//
// The fetched maps belong to the signed-in user: they are dropped whenever the shared
// store switches users. The switches hold no state: each read asks the current maps.
// Any thread may call the manager; records are shared objects edited on the main thread.
#pragma once

#include "core/persistence/QXCloudConfigModels.h"
#include "core/persistence/QXQuoteSideTab.h"
#include "core/utilities/QXHook.h"
#include "platform/error.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QXSecurity;

class QXCloudConfigManager {
public:
    // Scenes: the first eight are the tab scenes, the others the module scenes. The
    // service's keys spell analysis "ANALTSIS".
    enum class SceneType : std::uint8_t {
        quoteSideTab_SOE,
        quoteSideTab_WAR,
        quoteSideTab_OPT,
        quoteSideTab_FUT,
        quoteSideTab_FOREX,
        quoteSideTab_BOND,
        quoteSideTab_INDEX,
        quoteSideTab_CC,
        quoteSideTab_SOE_PRICES,
        quoteSideTab_SOE_ANALYSIS,
        quoteSideTab_SOE_FINANCE,
        quoteSideTab_WAR_PRICES,
        quoteSideTab_WAR_ANALYSIS,
        quoteSideTab_WAR_FINANCE,
        quoteSideTab_FUT_PRICES,
        quoteSideTab_FUT_ANALYSIS,
        quoteSideTab_FUT_FINANCE,
        quoteSideTab_OPT_PRICES,
        quoteSideTab_OPT_ANALYSIS,
        quoteSideTab_OPT_FINANCE,
        quoteSideTab_FOREX_PRICES,
        quoteSideTab_FOREX_ANALYSIS,
        quoteSideTab_FOREX_FINANCE,
        quoteSideTab_BOND_PRICES,
        quoteSideTab_BOND_ANALYSIS,
        quoteSideTab_BOND_FINANCE,
        quoteSideTab_INDEX_PRICES,
        quoteSideTab_INDEX_ANALYSIS,
        quoteSideTab_INDEX_FINANCE,
        quoteSideTab_CC_PRICES,
    };

    enum class PersonalType : std::uint8_t {
        quoteDelayGreyRatio,
        quoteDelayWhiteUUIDs,
        positionCalculation,
        portfolioMode,
        overNightRiskAlertPopup,
        includeFeeInPL,
        pcOptionExerciseOrLapse,
        virtualOpenAccountPushPC,
        loginCheckPassword,
        allCesSwitch,
        pcNpsSwitch,
        npsCalendarDayLimit,
        checkAMSAuthrity,
        usOptionDelayNotice,
        autoFX,
        hkOptionRollOver,
        hkCashAutoFX,
        premarketOrderWarnPC,
    };

    // ---- scene and personal keys ---------------------------------------------------------

    // The service's key of a case ("PcQuoteDetailTab_SOE", "LoginCheckPassword", ...).
    static QString rawValue(SceneType scene);
    static QString rawValue(PersonalType personal);
    // The case of a key (exact); nothing for any other text.
    static std::optional<SceneType> sceneType(const QString &rawValue);
    static std::optional<PersonalType> personalType(const QString &rawValue);
    // Every case in declaration order.
    static const std::vector<SceneType> &allSceneTypes();
    static const std::vector<PersonalType> &allPersonalTypes();
    // The eight tab scenes: SOE, WAR, FUT, OPT, FOREX, BOND, INDEX, CC.
    static const std::vector<SceneType> &tabScenes();

    // The tab scene of a security; nothing without one.
    static std::optional<SceneType> sceneType(const QXSecurity *security);
    // The module scene of a tab of a tab scene: quotes, analysis and financial of every tab
    // scene but crypto, which has only quotes; nothing otherwise.
    static std::optional<SceneType> sceneType(SceneType tabScene, QXQuoteSideTab tab);

    // ---- the manager ---------------------------------------------------------------------

    static QXCloudConfigManager &shared();
    // A manager whose local copy is read from `localCopyJSON` (tests); the shared one reads
    // the built-in file.
    explicit QXCloudConfigManager(QByteArray localCopyJSON);
    QXCloudConfigManager(const QXCloudConfigManager &) = delete;
    QXCloudConfigManager &operator=(const QXCloudConfigManager &) = delete;

    // The record under the case's key: the service's first, then the local copy's; null
    // when neither has one.
    std::shared_ptr<QXCloudConfigSceneModel> sceneConfig(SceneType scene) const;
    std::shared_ptr<QXCloudConfigPersonalModel> personalConfig(PersonalType personal) const;
    std::shared_ptr<QXCloudConfigPersonalModel> personalConfig(const QString &key) const;

    // The fetched maps (copies of the maps; the records are shared).
    QHash<QString, std::shared_ptr<QXCloudConfigSceneModel>> sceneListMap() const;
    QHash<QString, std::shared_ptr<QXCloudConfigPersonalModel>> personalListMap() const;
    // The local copy, read on first use.
    QHash<QString, std::shared_ptr<QXCloudConfigSceneModel>> localSceneListMap() const;
    QHash<QString, std::shared_ptr<QXCloudConfigPersonalModel>> localPersonalListMap() const;

    using FetchCompletion =
        std::function<void(const qx::Value &answer, const std::optional<qx::Error> &error)>;
    // GET "/personalization/v3/configs/all" of the mobile back-end.
    static QXHook<void(FetchCompletion)> &allCloudConfigsFetchHook();
    // Fetches the user's whole configuration (see above); `done`, when given, learns whether
    // the answer was applied. The manager must outlive the answer (the shared one lives for
    // the process).
    void fetchAllCloudConfigs(std::function<void(bool applied)> done = {});

    // Replaces both fetched maps by the answer's records (an answer that is no map empties
    // them); merges the records of a partial answer into them.
    void applyAllConfigs(const qx::Value &answer);
    void mergeConfigs(const qx::Value &answer);
    // Drops the fetched maps (sign-out; done on every user switch of the shared store).
    void reset();
    // Drops the fetched personal record of the key; a null key does nothing.
    void removePersonalizeRuleList(const QString &key);

    // ---- switches --------------------------------------------------------------------------

    // "LoginCheckPassword": its Boolean; false without a record.
    bool needLoginCheckPassword() const;
    // "AuthCheckSecTypesPC": its text split at every ",", each part trimmed; nothing without
    // a record or text.
    std::optional<QStringList> needCheckRemoteAuthritySecTypes() const;
    // False when "AllCesSwitch" exists and is false; otherwise "PcNpsSwitch" when it exists;
    // otherwise true.
    bool needShowNPSPopover() const;
    // "NpsCalendarDayLimit": its integer; 30 without a record.
    qint64 npsCalendarDayLimit() const;
    // "PremarketOrderWarnPC": its Boolean; false without a record.
    bool needPremarketOrderWarnPC() const;

    // The two maps of an answer (or of the local copy's text).
    struct Lists {
        QHash<QString, std::shared_ptr<QXCloudConfigSceneModel>> scenes;
        QHash<QString, std::shared_ptr<QXCloudConfigPersonalModel>> personals;
    };
    static Lists listsFromValue(const qx::Value &answer);

private:
    void ensureLocalCopy() const;

    mutable std::mutex m_mutex;
    QHash<QString, std::shared_ptr<QXCloudConfigSceneModel>> m_sceneListMap;
    QHash<QString, std::shared_ptr<QXCloudConfigPersonalModel>> m_personalListMap;
    std::uint64_t m_userGeneration = 0; // moves on at every reset(): answers of an earlier user are dropped
    QByteArray m_localCopyJSON;
    mutable std::once_flag m_localCopyOnce;
    mutable Lists m_localCopy;
};
