#include "ui/appearance/APPAppearanceManager.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <QPixmap>

namespace {

QVariantMap themeWith(const QString &c001, const QVariantMap &extra = {}) {
    QVariantMap theme{{QStringLiteral("colors"),
                       QVariantMap{{QStringLiteral("C0"),
                                    QVariantMap{{QStringLiteral("C001"), c001},
                                                {QStringLiteral("C002"), QStringLiteral("random")}}}}},
                      {QStringLiteral("size"), 10}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        theme.insert(it.key(), it.value());
    return theme;
}

const QString kC001 = QStringLiteral("colors/C0/C001");

// Records what each apply received, as "key=value" texts.
struct Recorder {
    QStringList calls;
    APPAppearanceUnit::Apply apply(const QString &name) {
        return [this, name](QObject *, const QVariantList &params) {
            QStringList values;
            for (const QVariant &p : params)
                values << (p.metaType() == QMetaType::fromType<QColor>() ? p.value<QColor>().name()
                                                                         : p.toString());
            calls << name + QLatin1Char('=') + values.join(QLatin1Char(','));
        };
    }
};

TEST(APPAppearanceManager, ColoursResolveByIdentifierAndTagKeepsTheFallback) {
    APPAppearanceManager engine;
    EXPECT_FALSE(engine.colorWithIdentifier(kC001)); // no theme yet
    engine.changeThemeWithSourcePath(QString(), themeWith(QStringLiteral("FF0000")));
    EXPECT_EQ(engine.colorWithIdentifier(kC001)->name(), "#ff0000");
    EXPECT_FALSE(engine.colorWithIdentifier(QStringLiteral("size"))); // not a text
    EXPECT_FALSE(engine.colorWithIdentifier(QString()));

    const APPColor missing =
        engine.objectWithAppearanceIdentifier(QStringLiteral("colors/C0/C999"), Qt::blue);
    EXPECT_EQ(missing.appearanceIdentifier, "colors/C0/C999");
    EXPECT_EQ(missing.color, QColor(Qt::blue));

    // "random" keeps its first colour until the next switch, even a switch to the same data.
    const QColor first = *engine.colorWithIdentifier(QStringLiteral("colors/C0/C002"));
    EXPECT_EQ(*engine.colorWithIdentifier(QStringLiteral("colors/C0/C002")), first);
    QColor changed = first;
    for (int i = 0; i < 5 && changed == first; ++i) {
        engine.changeThemeWithSourcePath(QString(), engine.appearanceInfo());
        changed = *engine.colorWithIdentifier(QStringLiteral("colors/C0/C002"));
    }
    EXPECT_NE(changed, first);
}

// A lookup that began before a switch hands back what it read but never caches it.
TEST(APPAppearanceManager, ALookupOverlappingASwitchCachesNothing) {
    APPAppearanceManager engine;
    engine.changeThemeWithSourcePath(QString(), themeWith(QStringLiteral("FF0000")));
    bool switched = false;
    engine.setBeforeCacheStoreHook([&] {
        if (switched) return;
        switched = true;
        engine.changeThemeWithSourcePath(QString(), themeWith(QStringLiteral("00FF00")));
    });
    EXPECT_EQ(engine.colorWithIdentifier(kC001)->name(), "#ff0000");
    EXPECT_FALSE(engine.cachedObjectForKey(kC001));
    EXPECT_EQ(engine.colorWithIdentifier(kC001)->name(), "#00ff00");
    EXPECT_EQ(engine.cachedObjectForKey(kC001)->name(), "#00ff00");
}

TEST(APPAppearanceManager, ReplayCategoriesReplacementAndRemoval) {
    APPAppearanceManager engine;
    engine.changeThemeWithSourcePath(QString(), themeWith(QStringLiteral("FF0000")));
    QObject view;
    Recorder recorder;
    const QVariant themed = QVariant::fromValue(APPColor(kC001, Qt::black));

    engine.cacheParams(&view, {themed}, QStringLiteral("__setBackgroundColor:"), recorder.apply("bg"));
    engine.cacheParams(&view, {QVariant::fromValue(APPColor(Qt::green))},
                       QStringLiteral("__setBackgroundColor:"),
                       recorder.apply("bg2")); // replaces: same method, same category
    engine.cacheAppearanceSelector(&view, QStringLiteral("updateSkin"), recorder.apply("skin"));
    for (const char *range : {"(0-2)", "(3-4)"}) {
        APPAppearanceUnit unit = APPAppearanceUnit::unitWithParams(
            {themed, QString::fromLatin1(range)}, QStringLiteral("__setTextColor:range:"),
            recorder.apply(QString::fromLatin1(range)));
        unit.category = QString::fromLatin1(range);
        engine.cacheAppearanceUnit(&view, unit);
    }
    EXPECT_EQ(recorder.calls, (QStringList{"bg=#ff0000", "bg2=#00ff00", "skin=", "(0-2)=#ff0000,(0-2)",
                                           "(3-4)=#ff0000,(3-4)"}));
    EXPECT_EQ(engine.cachedAppearanceCount(&view), 4);

    // One switch replays each record once, in the order they were first recorded, re-resolved.
    recorder.calls.clear();
    engine.changeThemeWithSourcePath(QString(), themeWith(QStringLiteral("0000FF")));
    EXPECT_EQ(recorder.calls,
              (QStringList{"bg2=#00ff00", "skin=", "(0-2)=#0000ff,(0-2)", "(3-4)=#0000ff,(3-4)"}));

    // Removing by method alone takes only the default category.
    engine.removeCachedAppearanceWithSelector(&view, QStringLiteral("__setTextColor:range:"));
    EXPECT_EQ(engine.cachedAppearanceCount(&view), 4);
    engine.removeCachedAppearanceWithSelector(&view, QStringLiteral("__setTextColor:range:"),
                                              QStringLiteral("(0-2)"));
    engine.removeCachedAppearanceWithSelector(&view, QStringLiteral("__setBackgroundColor:"));
    recorder.calls.clear();
    engine.changeThemeWithSourcePath(QString(), themeWith(QStringLiteral("0000FF")));
    EXPECT_EQ(recorder.calls, (QStringList{"skin=", "(3-4)=#0000ff,(3-4)"}));
}

TEST(APPAppearanceManager, ChameleonDisabledBeforeOrAfterTheFirstRecord) {
    APPAppearanceManager engine;
    engine.changeThemeWithSourcePath(QString(), themeWith(QStringLiteral("FF0000")));
    const QVariantList params{QVariant::fromValue(APPColor(kC001, Qt::black)),
                              QVariant::fromValue(APPCustomAppearanceModel{QStringLiteral("size")})};
    Recorder recorder;

    QObject before;
    engine.setChameleonDisabled(&before, true);
    engine.cacheParams(&before, params, QStringLiteral("set"), recorder.apply("before"));
    EXPECT_FALSE(engine.hadRegisterNotification(&before));

    QObject after;
    engine.cacheParams(&after, params, QStringLiteral("set"), recorder.apply("after"));
    engine.setChameleonDisabled(&after, true);
    EXPECT_TRUE(engine.hadRegisterNotification(&after));

    // Disabled objects apply the colour as recorded (the stored default), not the theme's.
    EXPECT_EQ(recorder.calls, (QStringList{"before=#000000,10", "after=#ff0000,10"}));
    recorder.calls.clear();
    engine.changeThemeWithSourcePath(QString(),
                                     themeWith(QStringLiteral("0000FF"), {{QStringLiteral("size"), 12}}));
    // Only the later-disabled object replays: its colour unchanged, its custom value re-read.
    EXPECT_EQ(recorder.calls, (QStringList{"after=#000000,12"}));
}

TEST(APPAppearanceManager, ObjectsDeletedBeforeOrDuringASwitchAreDropped) {
    APPAppearanceManager engine;
    Recorder recorder;
    QObject first;
    auto *second = new QObject;
    auto *third = new QObject;
    QObject *const secondAddress = second;
    bool armed = false;
    // The first object's replay deletes the second, which would replay next.
    engine.cacheAppearanceSelector(&first, QStringLiteral("refresh"), [&](QObject *, const QVariantList &) {
        recorder.calls << "first";
        if (armed) delete second;
    });
    engine.cacheAppearanceSelector(second, QStringLiteral("refresh"), recorder.apply("second"));
    engine.cacheAppearanceSelector(third, QStringLiteral("refresh"), recorder.apply("third"));
    delete third;
    EXPECT_EQ(engine.cachedAppearanceCount(third), 0);

    recorder.calls.clear();
    armed = true;
    engine.changeThemeWithSourcePath(QString(), {});
    EXPECT_EQ(recorder.calls, (QStringList{"first"}));
    EXPECT_EQ(engine.cachedAppearanceCount(secondAddress), 0);

    armed = false;
    recorder.calls.clear();
    engine.changeThemeWithSourcePath(QString(), {});
    EXPECT_EQ(recorder.calls, (QStringList{"first"}));
}

TEST(APPAppearanceManager, ImagesByIdentifier) {
    APPAppearanceManager engine;
    engine.setNamedImageProvider([](const QString &name) {
        QPixmap pixmap(4, 4);
        pixmap.fill(name == QLatin1String("close") ? Qt::red : Qt::green);
        return QIcon(pixmap);
    });
    const QVariantMap images{
        {QStringLiteral("general"),
         QVariantMap{
             {QStringLiteral("close_n"), QStringLiteral("close")},
             {QStringLiteral("dict"), QVariantMap{{QStringLiteral("name"), QStringLiteral("other")}}},
             {QStringLiteral("colour"), QVariantMap{{QStringLiteral("color"), QStringLiteral("FF0000")}}},
             {QStringLiteral("escape"), QStringLiteral("file://../../etc/passwd")},
             {QStringLiteral("number"), 3}}}};
    engine.changeThemeWithSourcePath(QStringLiteral("/tmp"), {{QStringLiteral("images"), images}});
    EXPECT_FALSE(engine.app_imageWithIdentifier(QStringLiteral("images/general/close_n")).isNull());
    EXPECT_FALSE(engine.app_imageWithIdentifier(QStringLiteral("images/general/dict")).isNull());
    EXPECT_TRUE(engine.app_imageWithIdentifier(QStringLiteral("images/general/colour")).isNull());
    EXPECT_TRUE(engine.app_imageWithIdentifier(QStringLiteral("images/general/number")).isNull());
    EXPECT_TRUE(engine.app_imageWithIdentifier(QStringLiteral("images/general/missing")).isNull());
    // A file entry stays inside the theme folder.
    EXPECT_TRUE(engine.app_imageWithIdentifier(QStringLiteral("images/general/escape")).isNull());
}

} // namespace
