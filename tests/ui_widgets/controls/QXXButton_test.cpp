#include "ui/controls/QXKeyView.h"
#include "ui/controls/QXXButton.h"

#include "ui/appearance/APPAppearanceManager.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

using S = QXXButtonState;

const QString kButtonC001 = QStringLiteral("colors/C0/C001");

QVariantMap buttonTestTheme(const QString &c001) {
    return {{QStringLiteral("colors"),
             QVariantMap{{QStringLiteral("C0"), QVariantMap{{QStringLiteral("C001"), c001}}}}}};
}

// Switches the shared engine's theme for one test and puts the old one back.
struct ScopedButtonTheme {
    QVariantMap saved = APPAppearanceManager::sharedManager().appearanceInfo();
    QString savedPath = APPAppearanceManager::sharedManager().currentThemePath();
    void use(const QString &c001) {
        APPAppearanceManager::sharedManager().changeThemeWithSourcePath(QString(), buttonTestTheme(c001));
    }
    ~ScopedButtonTheme() {
        APPAppearanceManager::sharedManager().changeThemeWithSourcePath(savedPath, saved);
    }
};

void buttonEnter(QWidget *widget) {
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(widget, &event);
}

void buttonLeave(QWidget *widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

TEST(QXXButton, NewButtonShowsTheNormalLook) {
    QXXButton button;
    EXPECT_EQ(button.buttonState(), S::normal);
    EXPECT_EQ(button.displayedTitleColor(), QColor(Qt::black));
    EXPECT_EQ(button.privateBackgroundColor(), QColor(Qt::transparent));
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    button.setEnabled(false);
    EXPECT_EQ(button.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(button.buttonState(), S::disabled);
}

TEST(QXXButton, HoverSelectedAndDisabledLooks) {
    QXXButton button;
    button.setCheckable(true);
    button.setBackgroundColor(QColor(Qt::red), S::normal);
    button.setBackgroundColor(QColor(Qt::blue), S::hover);
    button.setTitleColor(QColor(Qt::yellow), S::normal);
    button.setBackgroundColor(QColor(Qt::gray), S::disabled);

    buttonEnter(&button);
    EXPECT_EQ(button.buttonState(), S::hover);
    EXPECT_EQ(button.privateBackgroundColor(), QColor(Qt::blue));
    buttonLeave(&button);
    EXPECT_EQ(button.privateBackgroundColor(), QColor(Qt::red));

    // A click on a toggle button inside it shows selected (falling back to normal's values)…
    int actions = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] {
        ++actions;
        EXPECT_EQ(button.buttonState(), S::selected); // the look changed before the action
    });
    buttonEnter(&button);
    button.click();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(button.buttonState(), S::selected);
    EXPECT_EQ(button.privateBackgroundColor(), QColor(Qt::red));
    EXPECT_EQ(button.displayedTitleColor(), QColor(Qt::yellow));
    // …and the hover look only on the next entry.
    buttonLeave(&button);
    buttonEnter(&button);
    EXPECT_EQ(button.buttonState(), S::hover);

    button.setEnabled(false);
    EXPECT_EQ(button.privateBackgroundColor(), QColor(Qt::gray));
    button.setEnabled(true);
    EXPECT_EQ(button.buttonState(), S::selected);

    // A colour set to none gives a black title.
    button.setTitleColor(QColor(), S::selected);
    EXPECT_EQ(button.displayedTitleColor(), QColor(Qt::black));
    EXPECT_EQ(button.titleColorForState(S::hover), std::nullopt);
}

TEST(QXXButton, TitlesAndAttributedTitles) {
    QXXButton button;
    button.setCheckable(true);
    button.setTitle(QStringLiteral("Buy"), S::normal);
    button.setTitle(QStringLiteral("Bought"), S::selected);
    EXPECT_EQ(button.displayedTitle(), "Buy");
    button.setSelectedState();
    EXPECT_EQ(button.displayedTitle(), "Bought");
    EXPECT_TRUE(button.isChecked());

    QXTextAttributes red;
    red.foregroundColor = QXColorRef::fixed(0xFF0000);
    button.setAttributedTitle(QXAttributedText(QStringLiteral("Sold"), red), S::selected);
    EXPECT_EQ(button.displayedTitle(), "Sold");
    // Drawn in the button's title colour, not the attributed text's.
    EXPECT_EQ(button.displayedTitleColor(), QColor(Qt::black));
    EXPECT_EQ(button.titleForState(S::hover), QString());
    EXPECT_TRUE(button.titleForState(S::hover).isNull());
}

TEST(QXXButton, InsetGrowsTheSizeAndShrinksTheContent) {
    QXXButton button;
    button.setText(QStringLiteral("Inset"));
    const QSize plain = button.sizeHint();
    button.setInset({2, 8, 2, 8});
    EXPECT_EQ(button.sizeHint(), plain + QSize(16, 4));
    EXPECT_EQ(button.rectWithInset(QRect(0, 0, 100, 30)), QRect(8, 2, 84, 26));
}

TEST(QXXButton, ThemedColoursFollowTheThemeUnlessChameleonDisabled) {
    ScopedButtonTheme theme;
    theme.use(QStringLiteral("FF0000"));
    const APPColor c001 = APPColor::appearanceWithIdentifier(kButtonC001, Qt::white);

    QXXButton themed;
    themed.setTitleColor(c001, S::normal);
    QXXButton fixed;
    APPAppearanceManager::sharedManager().setChameleonDisabled(&fixed, true);
    fixed.setTitleColor(c001, S::normal);
    EXPECT_EQ(themed.displayedTitleColor(), QColor(Qt::red));

    theme.use(QStringLiteral("00FF00"));
    EXPECT_EQ(themed.displayedTitleColor(), QColor(Qt::green)); // resolved when drawn
    EXPECT_EQ(themed.titleColorForState(S::normal), QColor(Qt::green));
    // The disabled button stored the colour without its identifier.
    EXPECT_EQ(fixed.titleColorForState(S::normal), QColor(Qt::white));
}

TEST(QXXButton, ReturnAndEnterClickAFocusableEnabledButtonOnce) {
    QWidget window;
    auto *button = new QXXButton(&window);
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    const auto press = [&](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    };

    press(Qt::Key_Return); // not a key view
    EXPECT_EQ(clicks, 0);

    setCanBeKeyView(button, true);
    EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus);
    press(Qt::Key_Return);
    press(Qt::Key_Enter);
    press(Qt::Key_Space - 1); // any other key
    EXPECT_EQ(clicks, 2);

    button->setEnabled(false);
    press(Qt::Key_Return);
    EXPECT_EQ(clicks, 2);
}

TEST(QXXButton, FocusFrameSitsBehindTheKeyViewTwoPointsLarger) {
    QWidget window;
    auto *button = new QXXButton(&window);
    button->setGeometry(10, 10, 60, 20);
    setCanBeKeyView(button, true);
    becomeKeyView(button);
    QWidget *frame = focusView(button);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame, focusView(button)); // kept with the view
    EXPECT_EQ(frame->parentWidget(), &window);
    EXPECT_EQ(frame->geometry(), QRect(8, 8, 64, 24));
    EXPECT_FALSE(frame->isHidden());
    resignKeyView(button);
    EXPECT_TRUE(frame->isHidden());

    QWidget plain;
    EXPECT_FALSE(canBeKeyView(&plain));
}

} // namespace

namespace {

TEST(QXXButton, PaintsItsLookAndShowsTheFocusFrameWhileFocused) {
    QWidget window;
    window.resize(200, 100);
    auto *button = new QXXButton(&window);
    button->setGeometry(20, 20, 80, 30);
    button->setTitle(QStringLiteral("Go"), S::normal);
    button->setBackgroundColor(QColor(Qt::red), S::normal);
    button->setBackgroundColor(QColor(Qt::blue), S::hover);
    EXPECT_EQ(button->grab().toImage().pixelColor(2, 2), QColor(Qt::red));
    buttonEnter(button);
    EXPECT_EQ(button->grab().toImage().pixelColor(2, 2), QColor(Qt::blue));

    auto *other = new QXXButton(&window);
    setCanBeKeyView(other, true);
    other->setGeometry(120, 20, 40, 20);
    setCanBeKeyView(button, true);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(qx::test::waitUntil([&] { return window.isActiveWindow(); }));
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    QWidget *frame = focusView(button);
    EXPECT_TRUE(frame->isVisible());
    other->setFocus();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(focusView(other)->isVisible());
}

} // namespace
