// The application's themes: "default" (dark) and "light". Remembers the choice in the user
// defaults under "com.iquarn.userDefaults.appThemeKey" and switches the theme engine.
//
// A switch, in this order: the engine replays every themed record (and the Fusion palette of
// stock widgets is rebuilt from the theme), the id is stored, then
// "com.iquarn.notification.themeChangedNotificaiton" is posted on the default notification
// centre, then the analytics property "PCSkin" is set to the theme's display name. An unknown
// id changes nothing. A stored id that is no longer declared reads as "default".
#pragma once

#include <QList>
#include <QPalette>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class APPAppearanceManager;

// One theme: id, display name, and the name of its data asset (":/themes/<sourceName>.json").
class QXThemeModel {
public:
    static QXThemeModel themeModelWithID(const QString &themeId, const QString &themeName,
                                         const QString &sourceName);

    QString themeId;
    QString themeName;
    QString sourceName;
    // The theme dictionary, read at every call; empty when the asset is missing or unreadable.
    QVariantMap themeInfo() const;
};

class QXAppearanceManager {
public:
    // What a switch reaches outside the manager (tests replace it).
    struct Environment {
        APPAppearanceManager *engine = nullptr;                    // default: the shared engine
        std::function<QString()> storedThemeID;                    // default: the user defaults
        std::function<void(const QString &themeID)> storeThemeID;  // default: the user defaults
        std::function<void()> postThemeChanged;                    // default: the default centre
        std::function<void(const QString &themeName)> trackSkin;   // default: analytics "PCSkin"
        std::function<void(const QPalette &palette)> applyPalette; // default: the application's
    };

    static QXAppearanceManager &sharedManager();
    QXAppearanceManager();
    explicit QXAppearanceManager(Environment environment);

    static const QString &themeKey();                 // "com.iquarn.userDefaults.appThemeKey"
    static const QString &themeChangedNotification(); // "com.iquarn.notification.themeChangedNotificaiton"
    static const QString &defaultThemeID();           // "default"
    static const QString &lightThemeID();             // "light"

    // At launch, once: declares the themes and switches to the stored one.
    void initializeTheme();
    void loadAllThemes();
    // Switches and announces (see above); false for an id that is not declared.
    bool switchThemeWithThemeID(const QString &themeID);

    QString themeID();
    void setThemeID(const QString &themeID);
    const QXThemeModel *themeForID(const QString &themeID) const;
    const QXThemeModel *themeModel();
    bool isDarkAppearance();
    const QList<QXThemeModel> &themeList() const { return m_themeList; }

    // Fills the preferences' theme entries (the current id, switching) with this manager.
    static void addThemeHooks(std::function<QString()> &currentThemeID,
                              std::function<void(const QString &)> &switchTheme);

    // The Fusion palette of stock widgets for the current theme of the engine.
    static QPalette applicationPalette(APPAppearanceManager &engine);

private:
    APPAppearanceManager &engine() const;

    Environment m_environment;
    QList<QXThemeModel> m_themeList;
    QString m_themeID;
};
