#include "ui/appearance/QXThemedProperties.h"

#include "ui/views/QXLayer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

namespace {

QVariantMap themeWith(const char *c001) {
    return {{QStringLiteral("colors"),
             QVariantMap{
                 {QStringLiteral("C0"), QVariantMap{{QStringLiteral("C001"), QString::fromLatin1(c001)}}}}},
            {QStringLiteral("images"),
             QVariantMap{{QStringLiteral("general"),
                          QVariantMap{{QStringLiteral("sort"), QStringLiteral("sort")}}}}}};
}

const APPColor kThemed(QStringLiteral("colors/C0/C001"), Qt::black);

class QXThemedPropertiesTest : public testing::Test {
protected:
    APPAppearanceManager &engine = APPAppearanceManager::sharedManager();
    void SetUp() override {
        engine.setNamedImageProvider([](const QString &) {
            QPixmap pixmap(2, 2);
            pixmap.fill(Qt::red);
            return QIcon(pixmap);
        });
        engine.changeThemeWithSourcePath(QString(), themeWith("FF0000"));
    }
    void TearDown() override {
        engine.setNamedImageProvider({});
        engine.changeThemeWithSourcePath(QString(), {});
    }
    void switchTo(const char *c001) { engine.changeThemeWithSourcePath(QString(), themeWith(c001)); }
};

TEST_F(QXThemedPropertiesTest, ThemedValuesFollowSwitchesAndPlainValuesReplaceThem) {
    QLineEdit field;
    setApp_textColor(&field, kThemed);
    setApp_backgroundColor(&field, kThemed);
    EXPECT_EQ(app_textColor(&field).name(), "#ff0000");
    switchTo("00FF00");
    EXPECT_EQ(app_textColor(&field).name(), "#00ff00");
    EXPECT_EQ(field.palette().color(QPalette::Base).name(), "#00ff00");

    setApp_textColor(&field, QColor(Qt::blue));
    switchTo("0000FF");
    EXPECT_EQ(app_textColor(&field), QColor(Qt::blue));
    EXPECT_EQ(app_backgroundColor(&field).name(), "#0000ff");

    // A plain widget gets its own background, as a layer would give it.
    QWidget plain;
    setApp_backgroundColor(&plain, kThemed);
    EXPECT_TRUE(plain.autoFillBackground());
    EXPECT_EQ(app_backgroundColor(&plain).name(), "#0000ff");
    // None removes the record.
    setApp_backgroundColor(&plain, APPColor());
    EXPECT_FALSE(engine.hasCachedAppearance(&plain, QStringLiteral("__setBackgroundColor:")));
    // The view extension ignores none.
    setQx_backgroundColor(&plain, kThemed);
    setQx_backgroundColor(&plain, APPColor());
    EXPECT_TRUE(engine.hasCachedAppearance(&plain, QStringLiteral("__setBackgroundColor:")));
}

TEST_F(QXThemedPropertiesTest, LayerHostsTakeBackgroundAndBorderOnTheirLayer) {
    struct LayerView : QWidget, QXLayerHost {
        QXLayer layer;
        QXLayer &qxLayer() override { return layer; }
        QWidget *qxLayerWidget() override { return this; }
    } view;
    view.layer.borderWidth = 2;
    setApp_backgroundColor(&view, kThemed);
    setApp_borderColor(&view, QColor(Qt::white));
    switchTo("00FF00");
    EXPECT_EQ(view.layer.backgroundColor.name(), "#00ff00");
    EXPECT_EQ(app_borderColor(&view), QColor(Qt::white));

    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.layer.paint(painter, QRectF(0, 0, 10, 10));
    painter.end();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(0, 255, 0)); // fill
    EXPECT_EQ(image.pixelColor(0, 5), QColor(Qt::white)); // border inside the bounds
}

TEST_F(QXThemedPropertiesTest, RangesAndColumnsKeepOneRecordEach) {
    QTextEdit text;
    text.setPlainText(QStringLiteral("abcdefghij"));
    app_setTextColor(&text, kThemed, 0, 2);
    app_setTextColor(&text, kThemed, 3, 4);
    app_setTextColor(&text, QColor(Qt::blue), 3, 4); // same range: replaces (removes) the themed one
    EXPECT_TRUE(
        engine.hasCachedAppearance(&text, QStringLiteral("__setTextColor:range:"), QStringLiteral("(0-2)")));
    EXPECT_FALSE(
        engine.hasCachedAppearance(&text, QStringLiteral("__setTextColor:range:"), QStringLiteral("(3-4)")));
    switchTo("00FF00");
    QTextCursor cursor(text.document());
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().foreground().color().name(), "#00ff00");
    cursor.setPosition(5);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(Qt::blue));
    // A range past the end is ignored.
    app_setTextColor(&text, kThemed, 50, 3);

    QWidget table;
    const APPImage sort(QStringLiteral("images/general/sort"), QIcon());
    app_setIndicatorImage(&table, sort, QStringLiteral("price"));
    app_setIndicatorImage(&table, sort, QStringLiteral("name"));
    EXPECT_FALSE(app_indicatorImage(&table, QStringLiteral("price")).isNull());
    app_setIndicatorImage(&table, APPImage(), QStringLiteral("price"));
    EXPECT_TRUE(app_indicatorImage(&table, QStringLiteral("price")).isNull());
    EXPECT_FALSE(engine.hasCachedAppearance(&table, QStringLiteral("__setIndicatorImage:inTableColumn:"),
                                            QStringLiteral("price")));
    EXPECT_TRUE(engine.hasCachedAppearance(&table, QStringLiteral("__setIndicatorImage:inTableColumn:"),
                                           QStringLiteral("name")));
}

TEST_F(QXThemedPropertiesTest, DisabledBeforeTheFirstValueIsAppliedOnce) {
    QToolButton button;
    engine.setChameleonDisabled(&button, true);
    setApp_textColor(&button, kThemed);
    EXPECT_EQ(app_textColor(&button), QColor(Qt::black)); // the value as given
    switchTo("00FF00");
    EXPECT_EQ(app_textColor(&button), QColor(Qt::black));

    setApp_image(&button, APPImage(QStringLiteral("images/general/sort"), QIcon()));
    EXPECT_TRUE(app_image(&button).isNull()); // as given: disabled objects take no theme image
}

} // namespace
