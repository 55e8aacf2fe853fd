// Safe image loading and the themed accessors: every accessor draws one of our glyphs (never the
// caution image), a miss logs its exact line, glyphs take the state's tint, and the theme's image
// wins over the default while the identifier stays attached.
#include "ui/appearance/QXImages.h"

#include "platform/log.h"
#include "ui/appearance/QXImagesManifest.h"
#include "ui/appearance/QXThemedProperties.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <mutex>
#include <utility>

namespace qx_images_test {

class CaptureSink : public qx::log::Sink {
public:
    void write(const qx::log::Record &record, const QString &) override {
        std::lock_guard guard(lock);
        if (record.flag == qx::log::flag::Error)
            errors.append(record.message);
    }
    QStringList take() {
        qx::log::flush();
        std::lock_guard guard(lock);
        return std::exchange(errors, {});
    }
    std::mutex lock;
    QStringList errors;
};

// Captures error lines; restores the mask, the manifest and the theme hooks afterwards.
class QXImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_mask = qx::log::mask();
        qx::log::setMask(qx::log::level::Error);
        qx::log::addSink(sink);
    }
    void TearDown() override {
        qx::log::removeSink(sink);
        qx::log::setMask(m_mask);
        QXImagesManifest::setPath({});
        QXImages::setThemeLookup({});
        QXImages::setTintLookup({});
    }
    // A manifest in a temporary folder; `assets` maps asset names to JSON entry texts.
    void useManifest(const QHash<QString, QString> &assets, const QHash<QString, QByteArray> &glyphs) {
        QStringList entries;
        for (auto it = assets.begin(); it != assets.end(); ++it)
            entries << QStringLiteral("\"%1\": %2").arg(it.key(), it.value());
        writeFile("manifest.json", ("{\"assets\": {" + entries.join(", ") + "}}").toUtf8());
        for (auto it = glyphs.begin(); it != glyphs.end(); ++it)
            writeFile(it.key() + ".svg", it.value());
        QXImagesManifest::setPath(dir.filePath("manifest.json"));
    }
    void writeFile(const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray squareSvg() {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
               "<rect x=\"0\" y=\"0\" width=\"16\" height=\"16\" fill=\"#000\"/></svg>";
    }
    static QColor centre(const QImage &image) { return image.pixelColor(image.width() / 2, image.height() / 2); }

    std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
    QTemporaryDir dir;
    qx::log::Mask m_mask = 0;
};

TEST_F(QXImagesTest, EveryAccessorDrawsAnOwnGlyphNeverTheCaution) {
    ASSERT_TRUE(QXImages::cautionImage().isNull() == false) << "the caution glyph ships";
    for (const auto &row : QXImagesTable::rows()) {
        SCOPED_TRACE(row.accessor.toStdString());
        const QImage image = QXImages::imageForAccessor(row.accessor);
        ASSERT_FALSE(image.isNull());
        EXPECT_FALSE(QXImages::isCautionImage(image)) << row.names.asset.toStdString();
        EXPECT_EQ(QXImages::appearanceIdentifier(image), row.names.identifier);
        EXPECT_EQ(image.devicePixelRatio(), 2.0);
        // The light theme's counterpart exists too.
        const QString light = "light_" + row.names.identifier.mid(7).replace('/', '_');
        EXPECT_FALSE(QXImages::imageNamed(light).isNull()) << light.toStdString();
    }
    const QList<QImage> frames = QXImages::quarnLoadingImages();
    ASSERT_EQ(frames.size(), 25);
    for (qsizetype i = 0; i < frames.size(); ++i) {
        EXPECT_FALSE(QXImages::isCautionImage(frames[i])) << i;
        EXPECT_EQ(QXImages::appearanceIdentifier(frames[i]), QStringLiteral("images/animation/loading_quarn_%1").arg(i));
    }
    for (const QImage &image : {QXImages::closeMiniNormalImage(), QXImages::orderTipsWarningImage(),
                                QXImages::indexManagerColorSelectImage(), QXImages::chartAnalysisExpiryLine(),
                                QXImages::addLinkImage(), QXImages::greenCandleIcon(), QXImages::redCandleIcon(),
                                QXImages::pnlLineIcon()}) {
        EXPECT_FALSE(image.isNull());
        EXPECT_FALSE(QXImages::isCautionImage(image));
        EXPECT_TRUE(QXImages::appearanceIdentifier(image).isEmpty()) << "unthemed";
    }
    // The generated functions are the table's rows.
    EXPECT_EQ(QXImages::appearanceIdentifier(QXImages::closeNormalImage()), "images/general/close_n");
    EXPECT_EQ(QXImages::appearanceIdentifier(QXImages::chartSettingDisplay()), "images/chart/setting/display");
    EXPECT_EQ(QXImages::appearanceIdentifier(QXImages::imageForIdentifier("images/Trade/trigger_count_2_hover")),
              "images/Trade/trigger_count_2_hover");
    // Inline references: an identifier through the theme, else an asset name.
    EXPECT_EQ(QXImages::appearanceIdentifier(QXImages::imageForReference("images/general/close_n")),
              "images/general/close_n");
    EXPECT_FALSE(QXImages::isCautionImage(QXImages::imageForReference("closeMini_n")));
    EXPECT_TRUE(sink->take().isEmpty()) << "nothing was missing";
    EXPECT_TRUE(QXImages::isCautionImage(QXImages::imageForReference("images/general/nothing_n")));
}

TEST_F(QXImagesTest, AMissLogsItsExactLineAndGivesTheCaution) {
    // An asset whose drawing has no width.
    useManifest({{"flat", R"({"glyph": "square", "size": [0, 16]})"}, {"ok", R"({"glyph": "square"})"}},
                {{"square", squareSvg()}});

    EXPECT_TRUE(QXImages::isCautionImage(QXImages::safeImageNamed("dark_nothing")));
    EXPECT_TRUE(QXImages::isCautionImage(QXImages::safeImageNamed("flat")));
    EXPECT_FALSE(QXImages::isCautionImage(QXImages::safeImageNamed("ok")));
    EXPECT_EQ(sink->take(), (QStringList{"Error：图片加载失败: dark_nothing 无效，请检查图片名称和资源文件",
                                         "Error：图片加载失败: flat 尺寸无效，请检查图片名称和资源文件"}));

    // Without the error bit: the same image, no line.
    qx::log::setMask(qx::log::flag::Warning);
    EXPECT_TRUE(QXImages::isCautionImage(QXImages::safeImageNamed("dark_nothing")));
    EXPECT_TRUE(sink->take().isEmpty());

    // The raw lookup and the legend icons give nothing and log nothing.
    qx::log::setMask(qx::log::level::Error);
    EXPECT_TRUE(QXImages::imageNamed("dark_nothing").isNull());
    EXPECT_TRUE(QXImages::greenCandleIcon().isNull());
    EXPECT_TRUE(sink->take().isEmpty());
}

TEST_F(QXImagesTest, GlyphsTakeTheTintOfTheirStateAndTone) {
    useManifest({{"n", R"({"glyph": "square"})"},
                 {"h", R"({"glyph": "square", "state": "hover"})"},
                 {"ln", R"({"glyph": "square", "tone": "light"})"}},
                {{"square", squareSvg()}});
    const QImage normal = QXImages::imageNamed("n");
    ASSERT_EQ(normal.size(), QSize(32, 32)) << "16 points at device pixel ratio 2";
    EXPECT_EQ(centre(normal), QXImages::tintColor("dark", "normal"));
    EXPECT_EQ(centre(QXImages::imageNamed("h")), QXImages::tintColor("dark", "hover"));
    EXPECT_EQ(centre(QXImages::imageNamed("ln")), QXImages::tintColor("light", "normal"));
    EXPECT_NE(QXImages::tintColor("dark", "normal"), QXImages::tintColor("dark", "hover"));
    EXPECT_NE(QXImages::tintColor("dark", "normal"), QXImages::tintColor("light", "normal"));
    EXPECT_EQ(QXImages::tintColor("dark", "normal"), QColor(0xA4, 0xAA, 0xC7)) << "the dark theme's C103";
    EXPECT_EQ(normal.pixelColor(0, 0).alpha(), 255) << "a filled glyph stays opaque";

    // A theme's palette replaces the built-in colours.
    QXImages::setTintLookup([](const QString &, const QString &state) {
        return state == "hover" ? QColor(10, 200, 30) : QColor();
    });
    EXPECT_EQ(centre(QXImages::imageNamed("h")), QColor(10, 200, 30));
    EXPECT_EQ(centre(QXImages::imageNamed("n")), QXImages::tintColor("dark", "normal")) << "invalid = built-in";
}

TEST_F(QXImagesTest, TheThemesImageWinsAndKeepsTheIdentifier) {
    useManifest({{"dark_close_n", R"({"glyph": "square"})"},
                 {"light_close", R"({"glyph": "square", "tone": "light"})"},
                 {"light_edit", R"({"glyph": "square", "tone": "light"})"},
                 {"light_frame", R"({"glyph": "square", "tone": "light"})"}},
                {{"square", squareSvg()}});
    QHash<QString, QString> theme;
    QXImages::setThemeLookup([&theme](const QString &identifier) { return theme.value(identifier); });
    const QColor dark = QXImages::tintColor("dark", "normal");
    const QColor light = QXImages::tintColor("light", "normal");

    QImage close = QXImages::closeNormalImage();
    EXPECT_EQ(centre(close), dark) << "no theme entry: the default asset";
    EXPECT_EQ(QXImages::appearanceIdentifier(close), "images/general/close_n");

    theme.insert("images/general/close_n", "light_close");
    close = QXImages::closeNormalImage();
    EXPECT_EQ(centre(close), light) << "asked again after the switch";
    EXPECT_EQ(QXImages::appearanceIdentifier(close), "images/general/close_n");
    EXPECT_EQ(centre(QXImages::imageForIdentifier("images/general/close_n")), light) << "replay by identifier";

    // A theme entry naming a missing asset falls back to the default.
    theme.insert("images/general/close_n", "light_missing");
    EXPECT_EQ(centre(QXImages::closeNormalImage()), dark);
    sink->take();

    // A missing default: the theme's image when it has one, else the tagged caution image.
    theme.insert("images/general/edit_n", "light_edit");
    EXPECT_EQ(centre(QXImages::editNormalImage()), light);
    const QImage hover = QXImages::closeHoverImage();
    EXPECT_TRUE(QXImages::isCautionImage(hover));
    EXPECT_EQ(QXImages::appearanceIdentifier(hover), "images/general/close_h");

    // textEditNormalImage without its default gives nothing, whatever the theme says.
    theme.insert("images/setting/textEdit_n", "light_edit");
    EXPECT_TRUE(QXImages::textEditNormalImage().isNull());

    // Loading frames: missing ones are the caution image unless the theme supplies them.
    theme.insert("images/animation/loading_quarn_7", "light_frame");
    const QList<QImage> frames = QXImages::quarnLoadingImages();
    ASSERT_EQ(frames.size(), 25);
    EXPECT_TRUE(QXImages::isCautionImage(frames[3]));
    EXPECT_EQ(centre(frames[7]), light);
    EXPECT_EQ(QXImages::appearanceIdentifier(frames[3]), "images/animation/loading_quarn_3");
}

// The shipped theme files through the shared engine: a button's themed image follows switches.
TEST_F(QXImagesTest, ThemedSettersSwapTheImageOnASwitch) {
    auto &engine = APPAppearanceManager::sharedManager();
    const QVariantMap before = engine.appearanceInfo();
    const QString beforePath = engine.currentThemePath();
    const auto theme = [](const char *name) {
        QFile f(QStringLiteral(":/themes/%1").arg(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return QJsonDocument::fromJson(f.readAll()).toVariant().toMap();
    };
    engine.changeThemeWithSourcePath(QString(), theme("appearance_dark.json"));

    QPushButton button;
    setApp_image(&button, QXImages::appImage(QXImages::closeNormalImage()));
    const auto shown = [&button] { return centre(button.icon().pixmap(QSize(16, 16), 2.0).toImage()); };
    EXPECT_EQ(shown(), QXImages::tintColor("dark", "normal"));

    engine.changeThemeWithSourcePath(QString(), theme("appearance_light.json"));
    EXPECT_EQ(shown(), QXImages::tintColor("light", "normal"));
    EXPECT_EQ(centre(QXImages::closeNormalImage()), QXImages::tintColor("light", "normal")) << "accessors follow too";
    // Every themed identifier has its light image.
    for (const auto &row : QXImagesTable::rows())
        EXPECT_FALSE(engine.app_imageWithIdentifier(row.names.identifier).isNull()) << row.accessor.toStdString();

    engine.changeThemeWithSourcePath(QString(), theme("appearance_dark.json"));
    EXPECT_EQ(shown(), QXImages::tintColor("dark", "normal"));
    EXPECT_TRUE(sink->take().isEmpty());
    engine.changeThemeWithSourcePath(beforePath, before);
}

TEST_F(QXImagesTest, ManifestGlyphsStayInsideTheirFolder) {
    useManifest({{"escape", R"({"glyph": "../outside"})"}, {"fine", R"({"glyph": "square"})"}},
                {{"square", squareSvg()}});
    EXPECT_EQ(QXImagesManifest::current().entry("escape"), nullptr);
    EXPECT_NE(QXImagesManifest::current().entry("fine"), nullptr);
}

} // namespace qx_images_test
