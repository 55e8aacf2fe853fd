#include "ui/appearance/QXAppearanceManager.h"

#include "ui/appearance/APPAppearanceManager.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// A manager over a private engine whose every outside effect lands in `events`.
struct ManagerFixture {
    APPAppearanceManager engine;
    QStringList events;
    QString stored;
    QObject view;
    QXAppearanceManager manager{makeEnvironment()};

    QXAppearanceManager::Environment makeEnvironment() {
        QXAppearanceManager::Environment environment;
        environment.engine = &engine;
        environment.storedThemeID = [this] { return stored; };
        environment.storeThemeID = [this](const QString &id) {
            stored = id;
            events << QStringLiteral("store:") + id;
        };
        environment.postThemeChanged = [this] { events << QStringLiteral("post"); };
        environment.trackSkin = [this](const QString &name) { events << QStringLiteral("PCSkin:") + name; };
        environment.applyPalette = [this](const QPalette &palette) {
            events << QStringLiteral("palette:") + palette.color(QPalette::Window).name();
        };
        return environment;
    }

    ManagerFixture() {
        engine.cacheAppearanceSelector(
            &view, QStringLiteral("updateSkin"), [this](QObject *, const QVariantList &) {
                const auto window = engine.colorWithIdentifier(QStringLiteral("colors/C0/C001"));
                events << QStringLiteral("replay:") + (window ? window->name() : QStringLiteral("none"));
            });
        events.clear();
    }
};

TEST(QXAppearanceManager, FirstLaunchAppliesTheDarkThemeInOrder) {
    ManagerFixture f;
    f.manager.initializeTheme();
    EXPECT_EQ(f.manager.themeID(), "default");
    EXPECT_TRUE(f.manager.isDarkAppearance());
    ASSERT_EQ(f.manager.themeList().size(), 2);
    EXPECT_EQ(f.manager.themeList().at(0).sourceName, "appearance_dark");
    const QString name = f.manager.themeModel()->themeName;
    EXPECT_FALSE(name.isEmpty());
    EXPECT_EQ(f.events,
              (QStringList{"replay:#0f1217", "palette:#0f1217", "store:default", "post", "PCSkin:" + name}));
}

TEST(QXAppearanceManager, SwitchesStoreAnnounceAndRepeat) {
    ManagerFixture f;
    f.manager.initializeTheme();
    f.events.clear();
    ASSERT_TRUE(f.manager.switchThemeWithThemeID(QStringLiteral("light")));
    EXPECT_EQ(f.stored, "light");
    EXPECT_FALSE(f.manager.isDarkAppearance());
    EXPECT_EQ(f.events.filter(QStringLiteral("post")).size(), 1);
    EXPECT_EQ(f.events.first(), "replay:#e8ebf0");

    // The same theme again repeats every step.
    f.events.clear();
    ASSERT_TRUE(f.manager.switchThemeWithThemeID(QStringLiteral("light")));
    EXPECT_EQ(f.events.size(), 5);

    // Unknown ids change nothing.
    f.events.clear();
    for (const QString &id : {QString(), QStringLiteral(""), QStringLiteral("blue")})
        EXPECT_FALSE(f.manager.switchThemeWithThemeID(id));
    EXPECT_TRUE(f.events.isEmpty());
    EXPECT_EQ(f.manager.themeID(), "light");
}

TEST(QXAppearanceManager, StoredChoiceIsReadAtLaunchAndAnUndeclaredOneFallsBack) {
    struct Case {
        const char *stored;
        const char *expected;
    } cases[] = {{"light", "light"}, {"", "default"}, {"ocean", "default"}};
    for (const auto &c : cases) {
        ManagerFixture f;
        f.stored = QString::fromLatin1(c.stored);
        f.manager.initializeTheme();
        EXPECT_EQ(f.manager.themeID(), c.expected) << c.stored;
        EXPECT_EQ(f.stored, c.expected) << c.stored;
        EXPECT_FALSE(f.engine.appearanceInfo().isEmpty()) << c.stored;
    }
}

TEST(QXAppearanceManager, ApplicationPaletteComesFromTheTheme) {
    APPAppearanceManager engine;
    const QPalette none = QXAppearanceManager::applicationPalette(engine); // defaults without data
    EXPECT_EQ(none.color(QPalette::Window).name(), "#0f1217");
    engine.changeThemeWithSourcePath(
        QString(), QXThemeModel::themeModelWithID("light", "", "appearance_light").themeInfo());
    const QPalette light = QXAppearanceManager::applicationPalette(engine);
    EXPECT_GT(light.color(QPalette::Window).lightness(), 200);
    EXPECT_LT(light.color(QPalette::Text).lightness(), 60);
}

} // namespace
