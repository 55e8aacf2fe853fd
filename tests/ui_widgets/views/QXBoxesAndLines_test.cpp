#include "ui/views/QXBox.h"
#include "ui/views/QXDividerLine.h"
#include "ui/views/QXDot.h"
#include "ui/views/QXFocusFrame.h"

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/appearance/QXPalette.h"
#include "ui/controls/QXKeyView.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QImage>

#include <vector>

namespace {

struct BoxTheme {
    const char *name;
    QColor c001, c015, c101, c516, c201;
};

const std::vector<BoxTheme> kBoxThemes = {
    {"dark", QColor(0x10, 0x12, 0x17), QColor(0x00, 0x00, 0x00), QColor(0xEE, 0xEE, 0xEE),
     QColor(0xFF, 0xFF, 0xFF), QColor(0x30, 0x60, 0x90)},
    {"light", QColor(0xF5, 0xF5, 0xF5), QColor(0xE0, 0xE0, 0xE0), QColor(0x22, 0x22, 0x22),
     QColor(0x11, 0x11, 0x11), QColor(0x90, 0x60, 0x30)},
};

QVariantMap boxThemeMap(const BoxTheme &t) {
    auto hex = [](const QColor &c) { return c.name().mid(1).toUpper(); };
    return {{QStringLiteral("colors"),
             QVariantMap{{QStringLiteral("C0"), QVariantMap{{QStringLiteral("C001"), hex(t.c001)},
                                                            {QStringLiteral("C015"), hex(t.c015)}}},
                         {QStringLiteral("C1"), QVariantMap{{QStringLiteral("C101"), hex(t.c101)}}},
                         {QStringLiteral("C2"), QVariantMap{{QStringLiteral("C201"), hex(t.c201)}}},
                         {QStringLiteral("C5"), QVariantMap{{QStringLiteral("C516"), hex(t.c516)}}}}}};
}

QImage render(QWidget *widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class BoxesAndLinesTest : public testing::Test {
protected:
    APPAppearanceManager &engine = APPAppearanceManager::sharedManager();
    void apply(const BoxTheme &theme) { engine.changeThemeWithSourcePath(QString(), boxThemeMap(theme)); }
    void TearDown() override { engine.changeThemeWithSourcePath(QString(), QVariantMap()); }
};

TEST_F(BoxesAndLinesTest, BoxesDotsAndFramesTakeTheirColoursInEachTheme) {
    QXBox box(QRect(0, 0, 20, 20));
    QXCustomBox customBox(QRect(0, 0, 20, 20));
    QXDot dot;
    QXFocusView frame(QRect(0, 0, 20, 20));
    for (const BoxTheme &theme : kBoxThemes) {
        SCOPED_TRACE(theme.name);
        apply(theme);
        EXPECT_EQ(render(&box).pixelColor(10, 10), theme.c015);
        EXPECT_EQ(render(&box).pixelColor(0, 0), theme.c015); // no border, no rounding
        EXPECT_EQ(render(&customBox).pixelColor(0, 0), theme.c001);
        EXPECT_EQ(render(&dot).pixelColor(3, 3), theme.c101);
        const QImage framed = render(&frame);
        EXPECT_EQ(framed.pixelColor(10, 10), theme.c001);
        EXPECT_EQ(framed.pixelColor(10, 0), theme.c516);
        EXPECT_EQ(framed.pixelColor(0, 10), theme.c516);
    }
}

TEST_F(BoxesAndLinesTest, ADotIsTwiceItsRadiusRoundAndKeepsItsSizeInALayout) {
    struct Case {
        qreal radius;
        QSize size;
    };
    for (const Case &c : {Case{3, QSize(6, 6)}, Case{4, QSize(8, 8)}}) {
        QWidget row;
        auto *layout = new QHBoxLayout(&row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *dot = new QXDot(QXPalette::C101(), c.radius);
        layout->addWidget(dot, 1);
        row.resize(200, 40);
        layout->activate();
        EXPECT_EQ(dot->size(), c.size);
        EXPECT_EQ(dot->layer().cornerRadius, c.radius);
        EXPECT_EQ(dot->layer().backgroundColor, QXPalette::C101().correctParam());
    }
    QXDot dot;
    EXPECT_EQ(dot.size(), QSize(6, 6));
    const QImage image = render(&dot);
    EXPECT_NE(image.pixelColor(0, 0), image.pixelColor(3, 3)); // the corner lies outside the circle
}

TEST_F(BoxesAndLinesTest, TheDividerFillsItsBoundsLessTheInsetsOnTheirOwnSides) {
    struct Case {
        const char *name;
        QSizeF size;
        QMarginsF insets; // left, top, right, bottom
        QRectF filled;
    };
    const std::vector<Case> cases = {
        {"none", QSizeF(200, 1), QMarginsF(), QRectF(0, 0, 200, 1)},
        {"sides", QSizeF(200, 1), QMarginsF(16, 0, 16, 0), QRectF(16, 0, 168, 1)},
        {"top stays at the top", QSizeF(10, 20), QMarginsF(0, 5, 0, 2), QRectF(0, 5, 10, 13)},
        {"insets wider than the line", QSizeF(10, 1), QMarginsF(8, 0, 8, 0), QRectF(8, 0, -6, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QXXDividerLine::fillRect(c.size, c.insets), c.filled);
    }

    // A partial repaint still fills the whole line, not the repainted part's size.
    apply(kBoxThemes[0]);
    QWidget host;
    host.resize(200, 10);
    auto *line = QXXDividerLine::dividerLineWithColor(QXPalette::C201(), QMarginsF(16, 0, 16, 0), &host);
    line->setGeometry(0, 0, 200, 10);
    QImage image(200, 10, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    line->render(&image, QPoint(150, 0), QRegion(150, 0, 10, 10), QWidget::RenderFlags());
    EXPECT_EQ(image.pixelColor(155, 5), kBoxThemes[0].c201);
    image.fill(Qt::magenta);
    line->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(image.pixelColor(15, 5), QColor(Qt::magenta));
    EXPECT_EQ(image.pixelColor(16, 5), kBoxThemes[0].c201);
    EXPECT_EQ(image.pixelColor(183, 5), kBoxThemes[0].c201);
    EXPECT_EQ(image.pixelColor(184, 5), QColor(Qt::magenta));
}

TEST_F(BoxesAndLinesTest, TheDividerFollowsTheThemeUnlessGivenAPlainColour) {
    const APPColor madeWith = QXPalette::C201();
    QXXDividerLine themed(madeWith);
    themed.resize(20, 2);
    QXXDividerLine plain(QXPalette::C201());
    plain.resize(20, 2);
    plain.setFillColor(QColor(1, 2, 3));
    EXPECT_EQ(plain.fillColor(), QColor(1, 2, 3));
    EXPECT_FALSE(plain.color().isThemed());
    for (const BoxTheme &theme : kBoxThemes) {
        SCOPED_TRACE(theme.name);
        apply(theme);
        EXPECT_EQ(render(&themed).pixelColor(10, 1), theme.c201);
        EXPECT_EQ(render(&plain).pixelColor(10, 1), QColor(1, 2, 3));
    }
    // The record keeps its default colour; only drawing resolves it.
    EXPECT_EQ(themed.fillColor(), madeWith.color);
}

TEST_F(BoxesAndLinesTest, KeyViewsGetAFocusViewTwoPointsLargerBehindThem) {
    installFocusView();
    QWidget parent;
    auto *field = new QWidget(&parent);
    field->setGeometry(10, 10, 50, 20);
    becomeKeyView(field);
    auto *frame = qobject_cast<QXFocusView *>(focusView(field));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), &parent);
    EXPECT_EQ(frame->geometry(), QRect(8, 8, 54, 24));
    EXPECT_EQ(frame->layer().cornerRadius, 3);
    EXPECT_EQ(frame->layer().borderWidth, 1);
    EXPECT_LT(parent.children().indexOf(frame), parent.children().indexOf(field));
    setFocusViewFactory({});
}

} // namespace
