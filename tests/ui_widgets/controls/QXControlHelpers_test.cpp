#include "ui/controls/QXControlHelpers.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

namespace {

// A double click on the button: press, release, double-click press, release.
void systemButtonDoubleClick(QWidget *button) {
    const QPointF at(2, 2);
    const auto send = [&](QEvent::Type type) {
        QMouseEvent event(type, at, button->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
}

TEST(QXControlHelpers, ConfirmAndCancelButtonsIgnoreDoubleClicks) {
    std::unique_ptr<QXSystemButton> buttons[] = {
        std::unique_ptr<QXSystemButton>(baseConfirmButton()),
        std::unique_ptr<QXSystemButton>(baseConfirmButtonTitle(QStringLiteral("OK"), nullptr, [] {})),
        std::unique_ptr<QXSystemButton>(baseCancelutton()),
        std::unique_ptr<QXSystemButton>(baseCancelButtonTitle(QStringLiteral("Cancel"), nullptr, [] {})),
    };
    for (auto &button : buttons) {
        button->resize(60, 24);
        int clicks = 0;
        QObject::connect(button.get(), &QAbstractButton::clicked, [&clicks] { ++clicks; });
        systemButtonDoubleClick(button.get());
        EXPECT_EQ(clicks, 1) << button->text().toStdString();
        EXPECT_TRUE(button->ignoresMultiClick());
        EXPECT_EQ(button->qxLayer().cornerRadius, 3);
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    }
    // A plain system button clicks twice.
    QXSystemButton plain;
    plain.resize(60, 24);
    int clicks = 0;
    QObject::connect(&plain, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    systemButtonDoubleClick(&plain);
    EXPECT_EQ(clicks, 2);

    // Their colours: confirm C002 on C106, cancel C105 on C514.
    EXPECT_EQ(buttons[0]->qxLayer().backgroundColor, QXPalette::C002().correctParam());
    EXPECT_EQ(buttons[0]->titleColor(), QXPalette::C106().correctParam());
    EXPECT_EQ(buttons[2]->qxLayer().backgroundColor, QXPalette::C514().correctParam());
    EXPECT_EQ(buttons[2]->titleColor(), QXPalette::C105().correctParam());
    EXPECT_EQ(buttons[1]->text(), "OK");
}

TEST(QXControlHelpers, SwitchAndImageButtons) {
    int actions = 0;
    std::unique_ptr<QXSystemButton> toggle(qx_switchButtonWithTarget(nullptr, [&] { ++actions; }));
    EXPECT_TRUE(toggle->isCheckable());
    EXPECT_TRUE(toggle->noHighlights());
    EXPECT_TRUE(toggle->imageOnly());
    EXPECT_FALSE(toggle->alternateImage().isNull());
    EXPECT_EQ(toggle->displayedImage().cacheKey(), toggle->icon().cacheKey()); // "btn-off"
    toggle->click();
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(toggle->displayedImage().cacheKey(), toggle->alternateImage().cacheKey()); // "btn-on"
    toggle->click();
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(actions, 2);

    QPixmap pixmap(4, 4);
    pixmap.fill(Qt::red);
    std::unique_ptr<QXSystemButton> momentary(initSystemButtonImage(QIcon(pixmap), QIcon(), nullptr, {}));
    EXPECT_FALSE(momentary->isCheckable());
    EXPECT_TRUE(momentary->noHighlights());
    std::unique_ptr<QXSystemButton> twoImages(
        initSystemButtonImage(QIcon(pixmap), QIcon(pixmap), nullptr, {}));
    EXPECT_TRUE(twoImages->isCheckable());

    // The hover image shows while the pointer is over the button.
    QPixmap hover(4, 4);
    hover.fill(Qt::blue);
    std::unique_ptr<QXSystemButton> hovering(
        QXSystemButton::initWithMouseEnterImage(QIcon(hover), QIcon(pixmap), nullptr, {}));
    const qint64 exitKey = hovering->displayedImage().cacheKey();
    QEnterEvent in(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(hovering.get(), &in);
    EXPECT_NE(hovering->displayedImage().cacheKey(), exitKey);
    QEvent out(QEvent::Leave);
    QApplication::sendEvent(hovering.get(), &out);
    EXPECT_EQ(hovering->displayedImage().cacheKey(), exitKey);
}

TEST(QXControlHelpers, MenusTakeTheMenuFont) {
    std::unique_ptr<QMenu> large(qxmenuWithFontSize(14));
    EXPECT_EQ(large->font(), QXDigitFont(14));
    std::unique_ptr<QMenu> plain(qxmenu());
    EXPECT_EQ(plain->font(), QXDigitFont(12));
    EXPECT_EQ(defaultTitleFont(), QXDigitFont(12));
    std::unique_ptr<QMenu> titled(qxmenuWithTitle(QStringLiteral("File")));
    EXPECT_EQ(titled->title(), "File");
    large->setFont(QFont());
    updateTitleFont(large.get());
    EXPECT_EQ(large->font(), QXDigitFont(12));

    QAction *one = itemWithTitle(QStringLiteral("One"), {}, large.get());
    QAction *two = itemWithTitle(QStringLiteral("Two"), {}, QStringLiteral("Ctrl+T"), large.get());
    EXPECT_TRUE(one->shortcut().isEmpty());
    EXPECT_EQ(two->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    qx_setItems(large.get(), {one, two});
    EXPECT_EQ(qx_items(large.get()), (QList<QAction *>{one, two}));
    qx_setItems(large.get(), {});
    EXPECT_TRUE(qx_items(large.get()).isEmpty());
}

TEST(QXControlHelpers, PreferenceItemIsFoundOnlyInTheApplicationMenu) {
    QMenuBar bar;
    EXPECT_EQ(preferenceMenuItem(&bar), nullptr);
    QMenu *application = bar.addMenu(QStringLiteral("App"));
    QMenu *other = bar.addMenu(QStringLiteral("Edit"));
    other->addAction(QStringLiteral("Preferences"))->setObjectName(kQXPreferenceMenuItemName);
    EXPECT_EQ(preferenceMenuItem(&bar), nullptr);
    application->addAction(QStringLiteral("About"));
    QAction *preferences = application->addAction(QStringLiteral("Preferences"));
    preferences->setObjectName(QStringLiteral("com.iquarn.preferenceMenuItem"));
    EXPECT_EQ(preferenceMenuItem(&bar), preferences);
}

TEST(QXControlHelpers, AlertValuesEnterKeyAndClickableView) {
    QWidget control;
    EXPECT_FALSE(cannotClose(&control));
    EXPECT_FALSE(actionHandler(&control));
    setCannotClose(&control, true);
    QWidget *seen = nullptr;
    setActionHandler(&control, [&](QWidget *used, QWidget *) { seen = used; });
    EXPECT_TRUE(cannotClose(&control));
    actionHandler (&control)(&control, nullptr);
    EXPECT_EQ(seen, &control);

    const struct {
        int key;
        bool enter;
    } keys[] = {{Qt::Key_Return, true}, {Qt::Key_Enter, true}, {Qt::Key_Space, false}};
    for (const auto &k : keys) {
        QKeyEvent event(QEvent::KeyPress, k.key, Qt::NoModifier);
        EXPECT_EQ(isEnterKey(&event), k.enter) << k.key;
    }
    EXPECT_FALSE(isEnterKey(nullptr));

    QXClickableView view;
    EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
    view.setDisableClick(true);
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
}

} // namespace

namespace {

// Records the order of the view's own handling and the observer.
class ObservedView : public QWidget {
public:
    QStringList *log = nullptr;

protected:
    void mousePressEvent(QMouseEvent *event) override {
        *log << QStringLiteral("view");
        event->accept();
    }
};

TEST(QXControlHelpers, EventObserverRunsAfterTheViewHandledTheEvent) {
    QStringList log;
    ObservedView view;
    view.log = &log;
    QEvent *seen = nullptr;
    eventObserver(
        &view, [&](QEvent *) { log << QStringLiteral("first"); }, QEvent::MouseButtonPress);
    eventObserver(
        &view,
        [&](QEvent *event) {
            seen = event;
            log << QStringLiteral("observer");
        },
        QEvent::MouseButtonPress);                      // replaces the first
    eventObserver(&view, {}, QEvent::MouseButtonPress); // ignored

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    EXPECT_EQ(log, (QStringList{"view", "observer"}));
    EXPECT_EQ(seen, &press);
    EXPECT_TRUE(press.isAccepted());

    QLineEdit code;
    changeTextInputSourceToABC(&code);
    EXPECT_FALSE(code.testAttribute(Qt::WA_InputMethodEnabled));
}

} // namespace
