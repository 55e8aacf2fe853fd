#include "core/persistence/QXCloudConfigManager.h"

#include "core/persistence/QXPersistence.h"
#include "core/security/QXSecurity.h"
#include "platform/json.h"
#include "platform/log.h"

#include <QFile>

#include <array>

namespace QXCloudConfigManagerDetail {

using SceneType = QXCloudConfigManager::SceneType;
using PersonalType = QXCloudConfigManager::PersonalType;

constexpr std::array<const char *, 30> kSceneKeys{
    "PcQuoteDetailTab_SOE",
    "PcQuoteDetailTab_WARRANT",
    "PcQuoteDetailTab_OPTIONS",
    "PcQuoteDetailTab_FUT",
    "PcQuoteDetailTab_RATE",
    "PcQuoteDetailTab_BOND",
    "PcQuoteDetailTab_CONCEPT",
    "PcQuoteDetailTab_CC",
    "PcQuoteDetailModule_SOE_PRICES",
    "PcQuoteDetailModule_SOE_ANALTSIS",
    "PcQuoteDetailModule_SOE_FINANCE",
    "PcQuoteDetailModule_WARRANT_PRICES",
    "PcQuoteDetailModule_WARRANT_ANALTSIS",
    "PcQuoteDetailModule_WARRANT_FINANCE",
    "PcQuoteDetailModule_FUT_PRICES",
    "PcQuoteDetailModule_FUT_ANALTSIS",
    "PcQuoteDetailModule_FUT_FINANCE",
    "PcQuoteDetailModule_OPTIONS_PRICES",
    "PcQuoteDetailModule_OPTIONS_ANALTSIS",
    "PcQuoteDetailModule_OPTIONS_FINANCE",
    "PcQuoteDetailModule_RATE_PRICES",
    "PcQuoteDetailModule_RATE_ANALTSIS",
    "PcQuoteDetailModule_RATE_FINANCE",
    "PcQuoteDetailModule_BOND_PRICES",
    "PcQuoteDetailModule_BOND_ANALTSIS",
    "PcQuoteDetailModule_BOND_FINANCE",
    "PcQuoteDetailModule_CONCEPT_PRICES",
    "PcQuoteDetailModule_CONCEPT_ANALTSIS",
    "PcQuoteDetailModule_CONCEPT_FINANCE",
    "PcQuoteDetailModule_CC_PRICES",
};

constexpr std::array<const char *, 18> kPersonalKeys{
    "httpOrMqttQueteDelayGreyRadio",
    "httpOrMqttQueteDelayWhiteUuids",
    "positionCalculationUS-APP",
    "portfolioMode",
    "OverNightRiskAlertPopup",
    "IncludeFeeInPL",
    "PCoption-exercise-and-lapse",
    "Virtual-OpenAccountPush-PC",
    "LoginCheckPassword",
    "AllCesSwitch",
    "PcNpsSwitch",
    "NpsCalendarDayLimit",
    "AuthCheckSecTypesPC",
    "PCUSOptionDelayNotice",
    "AutoFX",
    "rollover_control",
    "hkcashAutoFXpc",
    "PremarketOrderWarnPC",
};

// The module scenes of each tab scene: quotes, analysis, financial (crypto: quotes only).
struct ModuleScenes {
    SceneType tab;
    std::optional<SceneType> quotes, analysis, financial;
};

const std::array<ModuleScenes, 8> &moduleScenes() {
    static const std::array<ModuleScenes, 8> table{{
        {SceneType::quoteSideTab_SOE, SceneType::quoteSideTab_SOE_PRICES,
         SceneType::quoteSideTab_SOE_ANALYSIS, SceneType::quoteSideTab_SOE_FINANCE},
        {SceneType::quoteSideTab_WAR, SceneType::quoteSideTab_WAR_PRICES,
         SceneType::quoteSideTab_WAR_ANALYSIS, SceneType::quoteSideTab_WAR_FINANCE},
        {SceneType::quoteSideTab_OPT, SceneType::quoteSideTab_OPT_PRICES,
         SceneType::quoteSideTab_OPT_ANALYSIS, SceneType::quoteSideTab_OPT_FINANCE},
        {SceneType::quoteSideTab_FUT, SceneType::quoteSideTab_FUT_PRICES,
         SceneType::quoteSideTab_FUT_ANALYSIS, SceneType::quoteSideTab_FUT_FINANCE},
        {SceneType::quoteSideTab_FOREX, SceneType::quoteSideTab_FOREX_PRICES,
         SceneType::quoteSideTab_FOREX_ANALYSIS, SceneType::quoteSideTab_FOREX_FINANCE},
        {SceneType::quoteSideTab_BOND, SceneType::quoteSideTab_BOND_PRICES,
         SceneType::quoteSideTab_BOND_ANALYSIS, SceneType::quoteSideTab_BOND_FINANCE},
        {SceneType::quoteSideTab_INDEX, SceneType::quoteSideTab_INDEX_PRICES,
         SceneType::quoteSideTab_INDEX_ANALYSIS, SceneType::quoteSideTab_INDEX_FINANCE},
        {SceneType::quoteSideTab_CC, SceneType::quoteSideTab_CC_PRICES, std::nullopt, std::nullopt},
    }};
    return table;
}

template <class Enum, std::size_t N>
std::optional<Enum> caseOfKey(const std::array<const char *, N> &keys, const QString &rawValue) {
    for (std::size_t i = 0; i < N; ++i)
        if (rawValue == QLatin1String(keys[i])) return static_cast<Enum>(i);
    return std::nullopt;
}

QByteArray builtInLocalCopy() {
    QFile file(QStringLiteral(":/config/cloud_config_defaults.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qx::log::error("the built-in cloud configuration cannot be read");
        return {};
    }
    return file.readAll();
}

} // namespace QXCloudConfigManagerDetail

// ---- keys -----------------------------------------------------------------------------------

QString QXCloudConfigManager::rawValue(SceneType scene) {
    return QString::fromLatin1(QXCloudConfigManagerDetail::kSceneKeys.at(static_cast<std::size_t>(scene)));
}

QString QXCloudConfigManager::rawValue(PersonalType personal) {
    return QString::fromLatin1(
        QXCloudConfigManagerDetail::kPersonalKeys.at(static_cast<std::size_t>(personal)));
}

std::optional<QXCloudConfigManager::SceneType> QXCloudConfigManager::sceneType(const QString &rawValue) {
    return QXCloudConfigManagerDetail::caseOfKey<SceneType>(QXCloudConfigManagerDetail::kSceneKeys, rawValue);
}

std::optional<QXCloudConfigManager::PersonalType>
QXCloudConfigManager::personalType(const QString &rawValue) {
    return QXCloudConfigManagerDetail::caseOfKey<PersonalType>(QXCloudConfigManagerDetail::kPersonalKeys,
                                                               rawValue);
}

const std::vector<QXCloudConfigManager::SceneType> &QXCloudConfigManager::allSceneTypes() {
    static const std::vector<SceneType> cases = [] {
        std::vector<SceneType> list;
        for (std::size_t i = 0; i < QXCloudConfigManagerDetail::kSceneKeys.size(); ++i)
            list.push_back(static_cast<SceneType>(i));
        return list;
    }();
    return cases;
}

const std::vector<QXCloudConfigManager::PersonalType> &QXCloudConfigManager::allPersonalTypes() {
    static const std::vector<PersonalType> cases = [] {
        std::vector<PersonalType> list;
        for (std::size_t i = 0; i < QXCloudConfigManagerDetail::kPersonalKeys.size(); ++i)
            list.push_back(static_cast<PersonalType>(i));
        return list;
    }();
    return cases;
}

const std::vector<QXCloudConfigManager::SceneType> &QXCloudConfigManager::tabScenes() {
    static const std::vector<SceneType> scenes{SceneType::quoteSideTab_SOE,   SceneType::quoteSideTab_WAR,
                                               SceneType::quoteSideTab_FUT,   SceneType::quoteSideTab_OPT,
                                               SceneType::quoteSideTab_FOREX, SceneType::quoteSideTab_BOND,
                                               SceneType::quoteSideTab_INDEX, SceneType::quoteSideTab_CC};
    return scenes;
}

std::optional<QXCloudConfigManager::SceneType> QXCloudConfigManager::sceneType(const QXSecurity *security) {
    if (!security) return std::nullopt;
    // An index security: its stock model says it is an index.
    if (security->stockModel() && security->stockModel()->isIndexStock())
        return SceneType::quoteSideTab_INDEX;
    switch (security->qx_secType()) {
    case QXSecTypeFUT:
        return SceneType::quoteSideTab_FUT;
    case QXSecTypePLATE:
        return SceneType::quoteSideTab_INDEX;
    case QXSecTypeFOREX:
        return SceneType::quoteSideTab_FOREX;
    case QXSecTypeBOND:
    case QXSecTypeBONDYIELD:
        return SceneType::quoteSideTab_BOND;
    case QXSecTypeOPT:
    case QXSecTypeFOPT:
    case QXSecTypeMLEG:
        return SceneType::quoteSideTab_OPT;
    case QXSecTypeIOPT:
    case QXSecTypeWAR:
        return SceneType::quoteSideTab_WAR;
    case QXSecTypeCC:
        return SceneType::quoteSideTab_CC;
    default:
        return SceneType::quoteSideTab_SOE;
    }
}

std::optional<QXCloudConfigManager::SceneType> QXCloudConfigManager::sceneType(SceneType tabScene,
                                                                               QXQuoteSideTab tab) {
    for (const QXCloudConfigManagerDetail::ModuleScenes &row : QXCloudConfigManagerDetail::moduleScenes()) {
        if (row.tab != tabScene) continue;
        switch (tab) {
        case QXQuoteSideTab::quotes:
            return row.quotes;
        case QXQuoteSideTab::analysis:
            return row.analysis;
        case QXQuoteSideTab::financial:
            return row.financial;
        default:
            return std::nullopt;
        }
    }
    return std::nullopt; // a module scene is no tab scene
}

// ---- the manager ----------------------------------------------------------------------------

QXCloudConfigManager &QXCloudConfigManager::shared() {
    static QXCloudConfigManager *manager = [] {
        auto *made = new QXCloudConfigManager(QXCloudConfigManagerDetail::builtInLocalCopy());
        // The fetched configuration is the signed-in user's: a user switch drops it. The
        // manager lives for the process, so the observer is never removed.
        QXPersistence::sharedPersistence().observeIdentifierChange([made] { made->reset(); });
        return made;
    }();
    return *manager;
}

QXCloudConfigManager::QXCloudConfigManager(QByteArray localCopyJSON)
    : m_localCopyJSON(std::move(localCopyJSON)) {}

QXCloudConfigManager::Lists QXCloudConfigManager::listsFromValue(const qx::Value &answer) {
    Lists lists;
    if (answer.metaType().id() != QMetaType::QVariantMap) return lists;
    const qx::ValueMap map = answer.toMap();
    for (const qx::Value &item : map.value(QStringLiteral("moduleRuleList")).toList())
        if (auto scene = QXCloudConfigSceneModel::fromValue(item)) lists.scenes.insert(scene->scene(), scene);
    for (const qx::Value &item : map.value(QStringLiteral("personalizeRuleList")).toList())
        if (auto personal = QXCloudConfigPersonalModel::fromValue(item))
            lists.personals.insert(personal->configItemDataKey(), personal);
    return lists;
}

void QXCloudConfigManager::ensureLocalCopy() const {
    std::call_once(m_localCopyOnce, [this] {
        if (m_localCopyJSON.isEmpty()) return;
        qx::JsonError error;
        const std::optional<qx::Value> parsed = qx::parseJson(m_localCopyJSON, &error);
        if (!parsed) {
            qx::log::error("the local cloud configuration is not JSON; it is not used");
            return;
        }
        m_localCopy = listsFromValue(*parsed);
    });
}

std::shared_ptr<QXCloudConfigSceneModel> QXCloudConfigManager::sceneConfig(SceneType scene) const {
    const QString key = rawValue(scene);
    {
        std::lock_guard lock(m_mutex);
        if (auto fetched = m_sceneListMap.value(key)) return fetched;
    }
    ensureLocalCopy();
    return m_localCopy.scenes.value(key);
}

std::shared_ptr<QXCloudConfigPersonalModel>
QXCloudConfigManager::personalConfig(PersonalType personal) const {
    return personalConfig(rawValue(personal));
}

std::shared_ptr<QXCloudConfigPersonalModel> QXCloudConfigManager::personalConfig(const QString &key) const {
    {
        std::lock_guard lock(m_mutex);
        if (auto fetched = m_personalListMap.value(key)) return fetched;
    }
    ensureLocalCopy();
    return m_localCopy.personals.value(key);
}

QHash<QString, std::shared_ptr<QXCloudConfigSceneModel>> QXCloudConfigManager::sceneListMap() const {
    std::lock_guard lock(m_mutex);
    return m_sceneListMap;
}

QHash<QString, std::shared_ptr<QXCloudConfigPersonalModel>> QXCloudConfigManager::personalListMap() const {
    std::lock_guard lock(m_mutex);
    return m_personalListMap;
}

QHash<QString, std::shared_ptr<QXCloudConfigSceneModel>> QXCloudConfigManager::localSceneListMap() const {
    ensureLocalCopy();
    return m_localCopy.scenes;
}

QHash<QString, std::shared_ptr<QXCloudConfigPersonalModel>>
QXCloudConfigManager::localPersonalListMap() const {
    ensureLocalCopy();
    return m_localCopy.personals;
}

void QXCloudConfigManager::applyAllConfigs(const qx::Value &answer) {
    Lists lists = listsFromValue(answer);
    std::lock_guard lock(m_mutex);
    m_sceneListMap = std::move(lists.scenes);
    m_personalListMap = std::move(lists.personals);
}

QXHook<void(QXCloudConfigManager::FetchCompletion)> &QXCloudConfigManager::allCloudConfigsFetchHook() {
    static QXHook<void(FetchCompletion)> hook([](const FetchCompletion &completion) {
        if (completion)
            completion({}, qx::Error{QStringLiteral("com.iquarn.customErrorDomain"),
                                     -999,
                                     QStringLiteral("the mobile back-end is not available"),
                                     {}});
    });
    return hook;
}

void QXCloudConfigManager::fetchAllCloudConfigs(std::function<void(bool applied)> done) {
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(m_mutex);
        generation = m_userGeneration;
    }
    allCloudConfigsFetchHook()([this, generation, done = std::move(done)](
                                   const qx::Value &answer, const std::optional<qx::Error> &error) {
        bool applied = false;
        if (error) {
            qx::log::error("the cloud configuration was not fetched (%1 %2); the current one stays",
                           error->code, error->message);
        } else if (answer.metaType().id() != QMetaType::QVariantMap) {
            qx::log::error("the cloud configuration answer is no map; the current one stays");
        } else {
            Lists lists = listsFromValue(answer);
            std::lock_guard lock(m_mutex);
            if (generation == m_userGeneration) {
                m_sceneListMap = std::move(lists.scenes);
                m_personalListMap = std::move(lists.personals);
                applied = true;
            }
        }
        if (done) done(applied);
    });
}

void QXCloudConfigManager::mergeConfigs(const qx::Value &answer) {
    const Lists lists = listsFromValue(answer);
    std::lock_guard lock(m_mutex);
    m_sceneListMap.insert(lists.scenes);
    m_personalListMap.insert(lists.personals);
}

void QXCloudConfigManager::reset() {
    std::lock_guard lock(m_mutex);
    ++m_userGeneration;
    m_sceneListMap.clear();
    m_personalListMap.clear();
}

void QXCloudConfigManager::removePersonalizeRuleList(const QString &key) {
    if (key.isNull()) return;
    std::lock_guard lock(m_mutex);
    m_personalListMap.remove(key);
}

// ---- switches -------------------------------------------------------------------------------

bool QXCloudConfigManager::needLoginCheckPassword() const {
    const auto record = personalConfig(PersonalType::loginCheckPassword);
    return record && record->getBoolValue();
}

std::optional<QStringList> QXCloudConfigManager::needCheckRemoteAuthritySecTypes() const {
    const auto record = personalConfig(PersonalType::checkAMSAuthrity);
    if (!record || record->data().isNull()) return std::nullopt;
    QStringList parts = record->data().split(QLatin1Char(','));
    for (QString &part : parts)
        part = part.trimmed();
    return parts;
}

bool QXCloudConfigManager::needShowNPSPopover() const {
    const auto all = personalConfig(PersonalType::allCesSwitch);
    if (all && !all->getBoolValue()) return false;
    if (const auto pc = personalConfig(PersonalType::pcNpsSwitch)) return pc->getBoolValue();
    return true;
}

qint64 QXCloudConfigManager::npsCalendarDayLimit() const {
    const auto record = personalConfig(PersonalType::npsCalendarDayLimit);
    return record ? record->getIntValue() : 30;
}

bool QXCloudConfigManager::needPremarketOrderWarnPC() const {
    const auto record = personalConfig(PersonalType::premarketOrderWarnPC);
    return record && record->getBoolValue();
}
