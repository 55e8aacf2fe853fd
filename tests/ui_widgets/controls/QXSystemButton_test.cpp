#include "ui/controls/QXSystemButton.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/controls/QXKeyView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

namespace {

QIcon systemIcon(Qt::GlobalColor color) {
    QPixmap pixmap(8, 8);
    pixmap.fill(color);
    return QIcon(pixmap);
}

void systemEnter(QWidget *w, QPoint at = QPoint(3, 3)) {
    const QPointF local(at);
    QEnterEvent event(local, local, w->mapToGlobal(local));
    QApplication::sendEvent(w, &event);
}

void systemLeave(QWidget *w) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(w, &event);
}

void systemMove(QWidget *w, QPoint at) {
    const QPointF local(at);
    QMouseEvent event(QEvent::MouseMove, local, w->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A button with both hover looks: a white exit image and C103 title, a black enter image and
// C101 title.
std::unique_ptr<QXSystemButton> hoverButton(int *clicks = nullptr) {
    std::unique_ptr<QXSystemButton> button(QXSystemButton::initWithTitle(
        QStringLiteral("Details"), QXPalette::C101(), QXPalette::C103(), nullptr, [clicks] {
            if (clicks) ++*clicks;
        }));
    const QIcon enter = systemIcon(Qt::black), exit = systemIcon(Qt::white);
    button->setupEnterImage(enter, exit);
    button->setIcon(exit);
    button->resize(80, 24);
    return button;
}

bool showsEntered(const QXSystemButton &button) {
    const bool image = button.displayedImage().cacheKey() == button.enterImage().cacheKey();
    const bool color = button.titleColor() == QXPalette::C101().correctParam();
    EXPECT_EQ(image, color) << "image and title colour change together";
    return image && color;
}

TEST(QXSystemButton, ThePointerSwapsTheImageAndTitleColour) {
    auto button = hoverButton();
    EXPECT_FALSE(showsEntered(*button));
    EXPECT_FALSE(button->bordered());

    struct Step {
        const char *what;
        std::function<void(QXSystemButton *)> act;
        bool entered;
    };
    const Step steps[] = {
        {"enter", [](QXSystemButton *b) { systemEnter(b); }, true},
        {"move inside", [](QXSystemButton *b) { systemMove(b, QPoint(40, 10)); }, true},
        // A press dragged off the button moves outside its bounds.
        {"move outside", [](QXSystemButton *b) { systemMove(b, QPoint(120, 10)); }, false},
        {"back inside", [](QXSystemButton *b) { systemMove(b, QPoint(10, 10)); }, true},
        {"leave", [](QXSystemButton *b) { systemLeave(b); }, false},
        {"clear after entering",
         [](QXSystemButton *b) {
             systemEnter(b);
             b->clear();
         },
         false},
    };
    for (const Step &step : steps) {
        step.act(button.get());
        EXPECT_EQ(showsEntered(*button), step.entered) << step.what;
    }
}

TEST(QXSystemButton, SelectedWithHighlightedKeepsTheEnteredLook) {
    auto button = hoverButton();
    systemEnter(button.get());
    button->setSelectedWithHighlighted(true);
    systemLeave(button.get());
    EXPECT_TRUE(showsEntered(*button));
    button->clear();
    EXPECT_TRUE(showsEntered(*button));
    // Switched off it shows the exit look at once, pointer or not.
    button->setSelectedWithHighlighted(false);
    EXPECT_FALSE(showsEntered(*button));
    // Switched on it shows the entered look at once too.
    button->setSelectedWithHighlighted(true);
    EXPECT_TRUE(showsEntered(*button));
}

TEST(QXSystemButton, DisablingGreysTheColoursAndEnablingRestoresThem) {
    const QColor c504 = QXPalette::C504().correctParam(), c306 = QXPalette::C306().correctParam();
    const QColor title = QXPalette::C101().correctParam(), background = QXPalette::C010().correctParam();
    struct Case {
        const char *name;
        bool withBackground;
        QColor disabledBackground; // invalid: the background is not touched
    };
    const Case cases[] = {
        {"title and background", true, c504},
        {"title only", false, QColor()},
    };
    for (const Case &c : cases) {
        QXSystemButton button;
        if (c.withBackground) button.setBackgroundColor(QXPalette::C010());
        button.setTitleColor(QXPalette::C101());
        button.setEnabled(false);
        EXPECT_EQ(button.titleColor(), c306) << c.name;
        if (c.withBackground) {
            EXPECT_EQ(button.qxLayer().backgroundColor, c.disabledBackground) << c.name;
        }
        EXPECT_EQ(button.cursor().shape(), Qt::ArrowCursor) << c.name;

        button.setEnabled(true);
        EXPECT_EQ(button.titleColor(), title) << c.name;
        if (c.withBackground) {
            EXPECT_EQ(button.qxLayer().backgroundColor, background) << c.name;
        }
        EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor) << c.name;
    }

    // A colour set while disabled shows, but enabling brings back the one set before.
    QXSystemButton button;
    button.setTitleColor(QXPalette::C101());
    button.setEnabled(false);
    button.setTitleColor(QXPalette::C002());
    EXPECT_EQ(button.titleColor(), QXPalette::C002().correctParam());
    button.setEnabled(true);
    EXPECT_EQ(button.titleColor(), title);

    // A button in a view that Qt disabled is disabled too; its own flag and the view's together
    // swap the colours once.
    QWidget panel;
    auto *inPanel = new QXSystemButton(&panel);
    inPanel->setBackgroundColor(QXPalette::C010());
    inPanel->setTitleColor(QXPalette::C101());
    panel.setEnabled(false);
    EXPECT_EQ(inPanel->qxLayer().backgroundColor, c504);
    EXPECT_EQ(inPanel->titleColor(), c306);
    inPanel->setEnabled(false);
    panel.setEnabled(true);
    EXPECT_EQ(inPanel->titleColor(), c306);
    inPanel->setEnabled(true);
    EXPECT_EQ(inPanel->titleColor(), title);
    EXPECT_EQ(inPanel->qxLayer().backgroundColor, background);

    // A button without a title colour goes back to none: black text.
    QXSystemButton plain;
    plain.setEnabled(false);
    plain.setEnabled(true);
    EXPECT_EQ(plain.displayedTitleColor(), QColor(Qt::black));
}

TEST(QXSystemButton, ADisabledButtonIgnoresThePointerAndReturn) {
    int clicks = 0;
    auto button = hoverButton(&clicks);
    setCanBeKeyView(button.get(), true);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(button.get(), &enter);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(enter.isAccepted());

    button->setEnabled(false);
    button->mouseMoving(QPoint(5, 5));
    EXPECT_FALSE(showsEntered(*button));
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::sendEvent(button.get(), &again);
    EXPECT_EQ(clicks, 1);

    // Not a key view: Return does nothing either.
    button->setEnabled(true);
    setCanBeKeyView(button.get(), false);
    QKeyEvent third(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(button.get(), &third);
    EXPECT_EQ(clicks, 1);
}

TEST(QXSystemButton, ScrollingTheButtonFromUnderThePointerEndsItsHover) {
    QScrollArea list;
    list.resize(200, 100);
    auto *document = new QWidget;
    document->resize(200, 1000);
    auto button = hoverButton();
    QXSystemButton *row = button.release();
    row->setParent(document);
    row->setGeometry(0, 0, 200, 30);
    list.setWidget(document);
    list.move(100, 100);
    list.show();

    QCursor::setPos(row->mapToGlobal(QPoint(20, 15)));
    systemEnter(row, QPoint(20, 15));
    ASSERT_TRUE(showsEntered(*row));
    list.verticalScrollBar()->setValue(60);
    EXPECT_FALSE(showsEntered(*row));
}

TEST(QXSystemButton, TitlesAreElidedAndStandLeftOfTheirImage) {
    std::unique_ptr<QXSystemButton> button(
        QXSystemButton::initWithTitle(QStringLiteral("Export all orders"), systemIcon(Qt::red), nullptr, {}));
    EXPECT_TRUE(button->imageTrailing());
    EXPECT_FALSE(button->icon().isNull());
    const QString full = button->displayedTitle(1000);
    EXPECT_EQ(full, QStringLiteral("Export all orders"));
    const QString elided = button->displayedTitle(40);
    EXPECT_TRUE(elided.endsWith(QChar(0x2026))) << elided.toStdString();
    EXPECT_TRUE(QStringLiteral("Export all orders").startsWith(elided.chopped(1)));

    // Drawn: the title's pixels lie left of the image's.
    button->setTitleColor(QColor(Qt::green));
    button->resize(160, 24);
    const QImage drawn = button->grab().toImage();
    int firstGreen = -1, firstRed = -1;
    for (int x = 0; x < drawn.width(); ++x)
        for (int y = 0; y < drawn.height(); ++y) {
            const QColor pixel = drawn.pixelColor(x, y);
            if (firstGreen < 0 && pixel.green() > 200 && pixel.red() < 80) firstGreen = x;
            if (firstRed < 0 && pixel.red() > 200 && pixel.green() < 80) firstRed = x;
        }
    ASSERT_GE(firstGreen, 0);
    ASSERT_GE(firstRed, 0);
    EXPECT_LT(firstGreen, firstRed);
}

TEST(QXSystemButton, TitleAndBackgroundColourTogetherMakeTheRoundedStyle) {
    QXSystemButton button;
    button.setTitleColor(QXPalette::C106(), QXPalette::C002());
    EXPECT_EQ(button.qxLayer().cornerRadius, 3);
    EXPECT_FALSE(button.bordered());
    EXPECT_EQ(button.font(), QXDigitFont(12));
    EXPECT_EQ(button.cachedBackgroundColor(), std::optional<APPColor>(QXPalette::C002()));
    EXPECT_EQ(button.cachedTitleColor(), std::optional<APPColor>(QXPalette::C106()));
}

} // namespace
