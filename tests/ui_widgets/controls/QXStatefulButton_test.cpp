#include "ui/controls/QXStatefulButton.h"

#include "core/persistence/QXPreferencesChanges.h"
#include "ui/appearance/APPAppearanceManager.h"
#include "ui/appearance/QXPalette.h"
#include "ui/controls/QXKeyView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

using SCat = QXStatefulTrackingCategory;
using SCS = QXStatefulControlState;

void statefulEnter(QWidget *w) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(w, &event);
}

void statefulLeave(QWidget *w) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(w, &event);
}

void statefulMouse(QWidget *w, QEvent::Type type, QPoint at = QPoint(5, 5)) {
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void statefulClick(QWidget *w, QPoint at = QPoint(5, 5)) {
    statefulMouse(w, QEvent::MouseButtonPress, at);
    statefulMouse(w, QEvent::MouseButtonRelease, at);
}

void statefulKey(QWidget *w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Switches the shared engine's theme for one test and puts the old one back.
struct ScopedStatefulTheme {
    QVariantMap saved = APPAppearanceManager::sharedManager().appearanceInfo();
    QString savedPath = APPAppearanceManager::sharedManager().currentThemePath();
    void useC101(const QString &value) {
        APPAppearanceManager::sharedManager().changeThemeWithSourcePath(
            QString(), {{QStringLiteral("colors"),
                         QVariantMap{{QStringLiteral("C1"), QVariantMap{{QStringLiteral("C101"), value}}}}}});
    }
    ~ScopedStatefulTheme() {
        APPAppearanceManager::sharedManager().changeThemeWithSourcePath(savedPath, saved);
    }
};

TEST(QXStatefulButton, InitialisersSetFramesTitlesAndStyles) {
    QXStatefulButton text(QStringLiteral("Buy"), nullptr, nullptr);
    EXPECT_EQ(text.size(), QSize(100, 30));
    EXPECT_EQ(text.title(), QStringLiteral("Buy"));
    EXPECT_EQ(text.font().pixelSize(), 14);
    EXPECT_EQ(text.systemState(), std::nullopt);

    std::unique_ptr<QXStatefulButton> radio(
        QXStatefulButton::initWithRadioButtonWithTitle(QStringLiteral("A"), nullptr, nullptr));
    EXPECT_EQ(radio->title(), QStringLiteral(" A"));
    EXPECT_EQ(radio->systemState(), QXStatefulSystemState::radio);
    EXPECT_EQ(radio->colorsCache().size(), 4);

    std::unique_ptr<QXStatefulButton> checkOnly(QXStatefulButton::initWithCheckboxOnly(nullptr, nullptr));
    EXPECT_EQ(checkOnly->size(), QSize(20, 16));
    EXPECT_EQ(checkOnly->title(), QString(""));
    EXPECT_FALSE(checkOnly->title().isNull());
    EXPECT_EQ(checkOnly->colorsCache().size(), 4); // stored although no title is drawn
    EXPECT_EQ(checkOnly->sizeHint(), QSize(16, 16));
    EXPECT_FALSE(checkOnly->shownImage().isNull());

    QXStatefulButton image(APPImage(QIcon()), nullptr, nullptr);
    EXPECT_TRUE(image.imagesCache().isEmpty()); // a null image stores nothing
    // initWithFrame: neither a title nor a refresh.
    QXStatefulButton framed(QRect(1, 2, 30, 40));
    EXPECT_EQ(framed.geometry(), QRect(1, 2, 30, 40));
    EXPECT_EQ(framed.titleColor(), std::nullopt);
}

// A disabled button shows its disable look, takes no press, click, Return or Space and never sends
// its action; Qt's own flag stays on so hover and tool tips still reach it.
TEST(QXStatefulButton, DisabledButtonNeverSendsItsAction) {
    int actions = 0;
    QXStatefulButton button(QStringLiteral("OK"), nullptr, [&](QXStatefulButton *) { ++actions; });
    setCanBeKeyView(&button, true);
    button.setColor(QColor(Qt::gray), {SCat::unselectedDisable});
    button.setColor(QColor(Qt::white), {SCat::unselectedNormal});
    button.setColor(QColor(Qt::yellow), {SCat::unselectedHover});
    button.setToolTip(QStringLiteral("why not"));
    button.setEnabled(false);
    EXPECT_FALSE(button.isEnabled());
    EXPECT_TRUE(static_cast<QWidget &>(button).isEnabled());
    EXPECT_EQ(button.titleColor(), QColor(Qt::gray));

    statefulEnter(&button);
    EXPECT_EQ(button.lastControlState(), SCS::disable);
    statefulClick(&button);
    button.click();
    statefulKey(&button, Qt::Key_Return);
    statefulKey(&button, Qt::Key_Space);
    EXPECT_FALSE(button.sendAction());
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(button.titleColor(), QColor(Qt::gray));
    EXPECT_EQ(button.toolTip(), QStringLiteral("why not"));

    // Enabled again, each route sends once; a click leaves the hover look under the pointer.
    button.setEnabled(true);
    EXPECT_EQ(button.titleColor(), QColor(Qt::white));
    statefulClick(&button);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(button.titleColor(), QColor(Qt::yellow));
    statefulKey(&button, Qt::Key_Return);
    statefulKey(&button, Qt::Key_Space);
    EXPECT_EQ(actions, 3);
    // A parent that Qt disables shows the button disabled.
    QWidget parent;
    button.setParent(&parent);
    parent.setEnabled(false);
    EXPECT_EQ(button.titleColor(), QColor(Qt::gray));
    parent.setEnabled(true);
    EXPECT_EQ(button.titleColor(), QColor(Qt::white));
    button.setParent(nullptr);
    // Disabled in the middle of a press: the release sends nothing.
    statefulMouse(&button, QEvent::MouseButtonPress);
    button.setEnabled(false);
    statefulMouse(&button, QEvent::MouseButtonRelease);
    EXPECT_EQ(actions, 3);
}

TEST(QXStatefulButton, MouseLooksAndOneActionPerDoubleClick) {
    int actions = 0;
    QXStatefulButton button(QStringLiteral("OK"), nullptr, [&](QXStatefulButton *) { ++actions; });
    button.setBackgroundColor(QColor(Qt::red), {SCat::unselectedClick});
    button.setBackgroundColor(QColor(Qt::blue), {SCat::unselectedHover});
    button.setBackgroundColor(QColor(Qt::black), {SCat::unselectedNormal});
    button.updateAppearance(SCS::normal);

    statefulEnter(&button);
    EXPECT_EQ(button.qxLayer().backgroundColor, QColor(Qt::blue));
    statefulMouse(&button, QEvent::MouseButtonPress);
    EXPECT_EQ(button.qxLayer().backgroundColor, QColor(Qt::red));
    // Released outside: no action, back to normal.
    statefulMouse(&button, QEvent::MouseButtonRelease, QPoint(500, 500));
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(button.qxLayer().backgroundColor, QColor(Qt::black));

    statefulClick(&button);
    statefulMouse(&button, QEvent::MouseButtonDblClick);
    statefulMouse(&button, QEvent::MouseButtonRelease);
    EXPECT_EQ(actions, 1);
    statefulLeave(&button);
    EXPECT_EQ(button.qxLayer().backgroundColor, QColor(Qt::black));
}

TEST(QXStatefulButton, SettersOnlyStoreAndTheChainContinuesWhenAValueIsRemoved) {
    QXStatefulButton button(QStringLiteral("T"), nullptr, nullptr);
    button.setColor(QColor(Qt::blue), {SCat::unselectedNormal});
    EXPECT_EQ(button.titleColor(), std::nullopt); // stored, not shown
    button.updateAppearance(SCS::normal);
    EXPECT_EQ(button.titleColor(), QColor(Qt::blue));
    button.setColor(QColor(Qt::red), {SCat::unselectedHover, SCat::selectedHover});
    button.updateAppearance(SCS::hover);
    EXPECT_EQ(button.titleColor(), QColor(Qt::red));
    button.setColor(APPColor(), {SCat::unselectedHover});
    button.updateAppearance(SCS::hover);
    EXPECT_EQ(button.titleColor(), QColor(Qt::blue));
    // The single-category entry points ignore raw values outside 0…11.
    button.objc_setWithColor(QColor(Qt::green), 12);
    button.objc_setWithColor(QColor(Qt::green), -1);
    EXPECT_EQ(button.colorsCache().size(), 2);
    button.objc_setWithColor(QColor(Qt::green), 6);
    button.updateAppearanceFor(2);
    EXPECT_EQ(button.titleColor(), QColor(Qt::green));
    button.updateAppearanceFor(7); // ignored
    EXPECT_EQ(button.titleColor(), QColor(Qt::green));

    // Content insets are stored only; they widen the size and shrink the content rectangle.
    const QSize before = button.sizeHint();
    button.setContentInsets({2, 8, 2, 8});
    EXPECT_EQ(button.sizeHint(), before + QSize(16, 4));
    EXPECT_EQ(button.contentRect(), QRectF(8, 2, 84, 26));
}

TEST(QXStatefulButton, StatesCustomizedStateAndMixed) {
    QXStatefulButton button(QStringLiteral("T"), nullptr, nullptr);
    button.setColor(QColor(Qt::white), {SCat::unselectedNormal});
    button.setColor(QColor(Qt::yellow), {SCat::selectedNormal});
    button.setColor(QColor(Qt::cyan), {SCat::mixedNormal});
    button.setState(1);
    EXPECT_EQ(button.titleColor(), QColor(Qt::yellow));
    // Mixed is on unless allowed.
    button.setState(-1);
    EXPECT_EQ(button.state(), 1);
    button.setAllowsMixedState(true);
    button.setState(-1);
    EXPECT_EQ(button.titleColor(), QColor(Qt::cyan));

    // A customised off state keeps the off look whatever the state, and setState does not refresh.
    button.setCustomizedState(0);
    EXPECT_EQ(button.titleColor(), QColor(Qt::white));
    button.setColor(QColor(Qt::magenta), {SCat::unselectedNormal});
    button.setState(1);
    EXPECT_EQ(button.state(), 1);
    EXPECT_EQ(button.titleColor(), QColor(Qt::white));
    EXPECT_EQ(button.trackingCategory(SCS::hover), SCat::unselectedHover);

    // Clicks leave the state to the owner unless the button toggles.
    QXStatefulButton toggle(QStringLiteral("T"), nullptr, nullptr);
    toggle.click();
    EXPECT_EQ(toggle.state(), 0);
    toggle.setTogglesOnClick(true);
    toggle.click();
    EXPECT_EQ(toggle.state(), 1);
    toggle.click();
    EXPECT_EQ(toggle.state(), 0);
}

TEST(QXStatefulButton, BorderOnlyWhereABorderColourIsFound) {
    QXStatefulButton button(QStringLiteral("T"), nullptr, nullptr);
    button.setBorderColor(QColor(Qt::red), {SCat::selectedNormal});
    button.updateAppearance(SCS::normal);
    EXPECT_EQ(button.qxLayer().borderWidth, 0);
    EXPECT_EQ(button.qxLayer().borderColor, QColor(Qt::transparent));
    button.setState(1);
    EXPECT_EQ(button.qxLayer().borderWidth, 1);
    EXPECT_EQ(button.qxLayer().borderColor, QColor(Qt::red));
    button.updateAppearance(SCS::click); // selectedClick → selectedHover → selectedNormal
    EXPECT_EQ(button.qxLayer().borderWidth, 1);
}

TEST(QXStatefulButton, PositiveTurnsGreyWithObjcSetIsEnabledWhileStayingEnabled) {
    int actions = 0;
    std::unique_ptr<QXStatefulButton> button(QXStatefulButton::initWithPositiveButtonWithTitle(
        QStringLiteral("Confirm"), nullptr, [&](QXStatefulButton *) { ++actions; }));
    EXPECT_EQ(button->qxLayer().cornerRadius, 2);
    EXPECT_EQ(button->qxLayer().backgroundColor, QXPalette::C521().color);
    EXPECT_EQ(button->titleColor(), QXPalette::C106().color);
    button->objc_setIsEnabled(false);
    EXPECT_EQ(button->systemState(), QXStatefulSystemState::negative);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->qxLayer().backgroundColor, QXPalette::C525().color);
    EXPECT_EQ(button->titleColor(), QXPalette::C105().color);
    button->click();
    EXPECT_EQ(actions, 1);
    button->setEnabled(false);
    EXPECT_EQ(button->qxLayer().backgroundColor, QXPalette::C526().color);
}

TEST(QXStatefulButton, ActionNeedsALiveTargetAndReachesSubclassWrappers) {
    struct Counting : QXStatefulButton {
        using QXStatefulButton::QXStatefulButton;
        int wrapped = 0;
        bool sendAction() override {
            ++wrapped;
            return QXStatefulButton::sendAction();
        }
    };
    int actions = 0;
    auto target = std::make_unique<QObject>();
    Counting button(QStringLiteral("T"), target.get(), [&](QXStatefulButton *sender) {
        EXPECT_NE(sender, nullptr);
        ++actions;
    });
    button.click();
    EXPECT_EQ(button.wrapped, 1);
    EXPECT_EQ(actions, 1);
    target.reset();
    EXPECT_FALSE(button.sendAction());
    EXPECT_EQ(actions, 1);
    int signalled = 0;
    QObject::connect(&button, &QXStatefulButton::actionSent, [&] { ++signalled; });
    EXPECT_TRUE(button.sendAction());
    EXPECT_EQ(signalled, 1);
}

TEST(QXStatefulButton, ReturnClicksOnlyAKeyView) {
    int actions = 0;
    QXStatefulButton button(QStringLiteral("T"), nullptr, [&](QXStatefulButton *) { ++actions; });
    statefulKey(&button, Qt::Key_Return);
    EXPECT_EQ(actions, 0);
    setCanBeKeyView(&button, true);
    statefulKey(&button, Qt::Key_Enter);
    EXPECT_EQ(actions, 1);
}

TEST(QXStatefulButton, ThemedColourFollowsTheThemeAndThePreference) {
    ScopedStatefulTheme theme;
    theme.useC101(QStringLiteral("FF0000"));
    QXStatefulButton button(QStringLiteral("T"), nullptr, nullptr);
    button.setColor(QXPalette::C101(), {SCat::unselectedNormal});
    button.updateAppearance(SCS::normal);
    EXPECT_EQ(button.titleColor(), QColor(Qt::red));
    theme.useC101(QStringLiteral("00FF00"));
    EXPECT_EQ(button.titleColor(), QColor(Qt::green));

    // The theme preference alone refreshes too.
    button.setColor(QColor(Qt::blue), {SCat::unselectedNormal});
    QXPreferencesChanges::post(QXPreferencesChanges::theme());
    EXPECT_EQ(button.titleColor(), QColor(Qt::blue));
}

} // namespace
