#include "ui/appearance/QXAppearanceManager.h"

#include "core/utilities/QXLanguageUtil.h"
#include "diagnostics/analytics/QXTracking.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/notification_center.h"
#include "platform/user_defaults.h"
#include "ui/appearance/APPAppearanceManager.h"
#include "ui/appearance/QXPalette.h"

#include <QApplication>
#include <QFile>

QXThemeModel QXThemeModel::themeModelWithID(const QString &themeId, const QString &themeName,
                                            const QString &sourceName) {
    QXThemeModel model;
    model.themeId = themeId;
    model.themeName = themeName;
    model.sourceName = sourceName;
    return model;
}

QVariantMap QXThemeModel::themeInfo() const {
    if (sourceName.isEmpty()) return {};
    QFile file(QStringLiteral(":/themes/") + sourceName + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    qx::JsonError error;
    const auto value = qx::parseJson(file.readAll(), &error);
    if (!value || value->typeId() != QMetaType::QVariantMap) {
        qx::log::error("theme data %1 is unreadable", sourceName);
        return {};
    }
    return value->toMap();
}

QXAppearanceManager &QXAppearanceManager::sharedManager() {
    static QXAppearanceManager *manager = new QXAppearanceManager; // lives to the end of the process
    return *manager;
}

const QString &QXAppearanceManager::themeKey() {
    static const QString key = QStringLiteral("com.iquarn.userDefaults.appThemeKey");
    return key;
}
const QString &QXAppearanceManager::themeChangedNotification() {
    static const QString name = QStringLiteral("com.iquarn.notification.themeChangedNotificaiton");
    return name;
}
const QString &QXAppearanceManager::defaultThemeID() {
    static const QString id = QStringLiteral("default");
    return id;
}
const QString &QXAppearanceManager::lightThemeID() {
    static const QString id = QStringLiteral("light");
    return id;
}

QXAppearanceManager::QXAppearanceManager()
    : QXAppearanceManager(Environment()) {}

QXAppearanceManager::QXAppearanceManager(Environment environment)
    : m_environment(std::move(environment)) {
    if (!m_environment.storedThemeID)
        m_environment.storedThemeID = [] {
            return qx::UserDefaults::standard().value(themeKey()).toString();
        };
    if (!m_environment.storeThemeID)
        m_environment.storeThemeID = [](const QString &id) {
            auto &defaults = qx::UserDefaults::standard();
            defaults.setValue(themeKey(), id);
            defaults.synchronize();
        };
    if (!m_environment.postThemeChanged)
        m_environment.postThemeChanged = [] {
            qx::NotificationCenter::defaultCenter().post(themeChangedNotification());
        };
    if (!m_environment.trackSkin)
        m_environment.trackSkin = [](const QString &name) {
            QXTracking::set(QStringLiteral("PCSkin"), name);
        };
    if (!m_environment.applyPalette)
        m_environment.applyPalette = [](const QPalette &palette) {
            if (qobject_cast<QApplication *>(QCoreApplication::instance())) QApplication::setPalette(palette);
        };
}

APPAppearanceManager &QXAppearanceManager::engine() const {
    return m_environment.engine ? *m_environment.engine : APPAppearanceManager::sharedManager();
}

void QXAppearanceManager::initializeTheme() {
    // The themed setters are explicit functions: there is nothing to intercept first.
    loadAllThemes();
    switchThemeWithThemeID(themeID());
}

void QXAppearanceManager::loadAllThemes() {
    const auto name = [](const char *key) { return localizedString(QString::fromLatin1(key)); };
    QList<QXThemeModel> list;
    list.append(QXThemeModel::themeModelWithID(
        defaultThemeID(), name("desktop_mac_common_com.iquarn.localized.main.classicBlackNameKey"),
        QStringLiteral("appearance_dark")));
    list.append(QXThemeModel::themeModelWithID(
        lightThemeID(), name("desktop_mac_common_com.iquarn.localized.main.fashionableWhiteNameKey"),
        QStringLiteral("appearance_light")));
    m_themeList = list;
}

bool QXAppearanceManager::switchThemeWithThemeID(const QString &themeID) {
    const QXThemeModel *model = themeForID(themeID);
    if (!model) return false;
    const QXThemeModel chosen = *model;
    engine().changeThemeWithSourcePath(QString(), chosen.themeInfo());
    m_environment.applyPalette(applicationPalette(engine()));
    m_themeID = chosen.themeId;
    m_environment.storeThemeID(chosen.themeId);
    m_environment.postThemeChanged();
    if (!chosen.themeName.isEmpty()) m_environment.trackSkin(chosen.themeName);
    return true;
}

QString QXAppearanceManager::themeID() {
    if (m_themeID.isEmpty()) {
        const QString stored = m_environment.storedThemeID();
        // An id that is no longer declared would leave the program without theme data.
        const bool declared = m_themeList.isEmpty() ? (stored == defaultThemeID() || stored == lightThemeID())
                                                    : themeForID(stored) != nullptr;
        m_themeID = declared ? stored : defaultThemeID();
    }
    return m_themeID;
}

void QXAppearanceManager::setThemeID(const QString &themeID) {
    m_themeID = themeID;
}

const QXThemeModel *QXAppearanceManager::themeForID(const QString &themeID) const {
    if (themeID.isEmpty()) return nullptr;
    for (const QXThemeModel &model : m_themeList)
        if (model.themeId == themeID) return &model;
    return nullptr;
}

const QXThemeModel *QXAppearanceManager::themeModel() {
    return themeForID(themeID());
}

bool QXAppearanceManager::isDarkAppearance() {
    return themeID() == defaultThemeID();
}

void QXAppearanceManager::addThemeHooks(std::function<QString()> &currentThemeID,
                                        std::function<void(const QString &)> &switchTheme) {
    currentThemeID = [] { return sharedManager().themeID(); };
    switchTheme = [](const QString &themeID) { sharedManager().switchThemeWithThemeID(themeID); };
}

QPalette QXAppearanceManager::applicationPalette(APPAppearanceManager &engine) {
    const auto color = [&engine](const char *code) {
        const QString c = QString::fromLatin1(code);
        return engine.colorWithIdentifier(QXPalette::identifierForCode(c))
            .value_or(*QXPalette::defaultColor(c));
    };
    QPalette palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, color("C001"));
        palette.setColor(group, QPalette::WindowText, color("C101"));
        palette.setColor(group, QPalette::Base, color("C004"));
        palette.setColor(group, QPalette::AlternateBase, color("C022"));
        palette.setColor(group, QPalette::Text, color("C101"));
        palette.setColor(group, QPalette::PlaceholderText, color("C119"));
        palette.setColor(group, QPalette::Button, color("C003"));
        palette.setColor(group, QPalette::ButtonText, color("C101"));
        palette.setColor(group, QPalette::BrightText, color("C105"));
        palette.setColor(group, QPalette::Highlight, color("C104"));
        palette.setColor(group, QPalette::HighlightedText, color("C105"));
        palette.setColor(group, QPalette::ToolTipBase, color("C021"));
        palette.setColor(group, QPalette::ToolTipText, color("C101"));
        palette.setColor(group, QPalette::Link, color("C104"));
        palette.setColor(group, QPalette::Light, color("C037"));
        palette.setColor(group, QPalette::Midlight, color("C030"));
        palette.setColor(group, QPalette::Mid, color("C013"));
        palette.setColor(group, QPalette::Dark, color("C023"));
        palette.setColor(group, QPalette::Shadow, color("C015"));
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, color("C001"));
    palette.setColor(QPalette::Disabled, QPalette::Base, color("C004"));
    palette.setColor(QPalette::Disabled, QPalette::Button, color("C003"));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, color("C107"));
    return palette;
}
