#include "ui/popups/QXAlertView.h"
#include "ui/popups/QXAlertViewRules.h"

#include "core/utilities/QXLanguageUtil.h"
#include "support/wait.h"
#include "ui/controls/QXStatefulButton.h"
#include "ui/popups/QXPopoverController.h"
#include "ui/views/QXWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace QXAlertViewTest {

namespace {

// The alert windows shown now.
QList<QXWindow *> alertWindows() {
    QList<QXWindow *> result;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<QXWindow *>(widget);
            window && window->isVisible() && qobject_cast<QXAlertView *>(window->contentView()))
            result.append(window);
    return result;
}

QXAlertView *alertIn(QWidget *window) {
    auto *base = qobject_cast<QXWindow *>(window);
    return base ? qobject_cast<QXAlertView *>(base->contentView()) : nullptr;
}

// Shows the alert and waits for its window.
QWidget *shown(QXAlertView *alert) {
    QPointer<QXAlertView> guarded(alert);
    alert->show();
    qx::test::waitUntil(
        [&] { return guarded && guarded->alertWindow() && guarded->alertWindow()->isVisible(); });
    return guarded ? guarded->alertWindow() : nullptr;
}

class QXAlertViewWidgets : public testing::Test {
protected:
    void TearDown() override {
        for (QXWindow *window : alertWindows())
            window->close();
        qx::test::waitUntil([] { return alertWindows().isEmpty(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

// ---- rules ----

TEST(QXAlertViewRules, GeometryStyleMasksTextsAndIcons) {
    EXPECT_EQ(QXAlertViewRules::alertWidth(300, 0), 340);
    EXPECT_EQ(QXAlertViewRules::alertWidth(350, 0), 390);
    EXPECT_EQ(QXAlertViewRules::alertWidth(240, 1), 270);
    EXPECT_EQ(QXAlertViewRules::bubbleTitleHeight(QStringLiteral("T")), 15);
    EXPECT_EQ(QXAlertViewRules::bubbleTitleHeight(QString()), 0);

    EXPECT_EQ(QXAlertViewRules::windowStyleMask(0, false), 0x8003u);
    EXPECT_EQ(QXAlertViewRules::windowStyleMask(0, true), 0x8001u);
    EXPECT_EQ(QXAlertViewRules::windowStyleMask(0x3, true), 0x8003u); // the caller's mask wins
    EXPECT_EQ(QXAlertViewRules::windowStyleMask(0x1, false), 0x8001u);

    EXPECT_EQ(QXAlertViewRules::displayedPlainMessage(QStringLiteral("a\\nb\\n")), QStringLiteral("a\nb\n"));
    EXPECT_EQ(QXAlertViewRules::displayedPlainMessage(QStringLiteral("a\\tb")), QStringLiteral("a\\tb"));

    const struct {
        unsigned state;
        std::optional<QString> icon;
    } icons[] = {
        {0, std::nullopt},
        {1, QStringLiteral("payment_successed_icon")},
        {2, QStringLiteral("payment_processing_icon")},
        {3, QStringLiteral("payment_warning_icon")},
        {4, QStringLiteral("payment_failed_icon")},
        {5, QString()}, // shown, no new image
    };
    for (const auto &c : icons)
        EXPECT_EQ(QXAlertViewRules::iconNameForState(c.state), c.icon) << c.state;
}

TEST(QXAlertViewRules, Duplicates) {
    using Action = QXAlertViewRules::DuplicateAction;
    const QString id = QStringLiteral("com.iquarn.alert");
    EXPECT_EQ(QXAlertViewRules::duplicateAction(id, false, true), Action::show);
    EXPECT_EQ(QXAlertViewRules::duplicateAction(id, true, true), Action::bringForward);
    EXPECT_EQ(QXAlertViewRules::duplicateAction(id, true, false), Action::replaceOld);
    EXPECT_EQ(QXAlertViewRules::duplicateAction(QString(), true, true), Action::show);
    EXPECT_EQ(QXAlertViewRules::duplicateAction(QStringLiteral(""), true, false), Action::show);
}

TEST(QXAlertViewRules, PlacedUnderTheAnchorElseAboveElseNowhere) {
    // Bottom-left terms; the visible area 0…1280 × 40…800.
    const QRectF visible(0, 40, 1280, 760);
    const QSizeF window(340, 200);
    const struct {
        const char *name;
        QRectF anchor;
        QSizeF window;
        std::optional<QPointF> origin;
    } cases[] = {
        {"below", {500, 400, 100, 20}, window, QPointF(380, 196)},                 // 400 − 4 − 200
        {"above near the bottom", {500, 100, 100, 20}, window, QPointF(380, 124)}, // 120 + 4
        {"neither fits", {500, 100, 100, 600}, window, std::nullopt},
        {"kept inside on the left", {0, 400, 20, 20}, window, QPointF(0, 196)},
        {"kept inside on the right", {1270, 400, 10, 20}, window, QPointF(940, 196)},
        {"a window without size", {500, 400, 100, 20}, QSizeF(0, 200), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QXAlertViewRules::originNearAnchor(c.window, c.anchor, visible), c.origin) << c.name;
}

// ---- the alert ----

TEST_F(QXAlertViewWidgets, WidthsOfWindowAndBubble) {
    auto *alert =
        QXAlertView::viewWithTitle(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("OK"), {});
    std::unique_ptr<QXAlertView> owned(alert);
    alert->adjustSize();
    EXPECT_EQ(alert->QWidget::width(), 340);
    alert->setWidth(350);
    alert->adjustSize();
    EXPECT_EQ(alert->QWidget::width(), 390);
    alert->setType(1);
    alert->adjustSize();
    EXPECT_EQ(alert->QWidget::width(), 270);
    EXPECT_EQ(alert->titleView()->height(), 15);
}

TEST_F(QXAlertViewWidgets, MessagesAndStates) {
    std::unique_ptr<QXAlertView> alert(QXAlertView::viewWithTitle(
        QStringLiteral("T"), QStringLiteral("one\\ntwo"), QStringLiteral("OK"), {}));
    EXPECT_EQ(alert->messageLabel()->text(), QStringLiteral("one\ntwo"));
    alert->updateRichMessage(QStringLiteral("<b>one\\ntwo</b>"));
    EXPECT_EQ(alert->messageLabel()->text(), QStringLiteral("<b>one\\ntwo</b>"));
    EXPECT_EQ(alert->messageLabel()->textFormat(), Qt::RichText);
    alert->setState(3);
    EXPECT_FALSE(alert->iconImageView()->isHidden());
    EXPECT_FALSE(alert->iconImageView()->pixmap().isNull());
    alert->setState(0);
    EXPECT_TRUE(alert->iconImageView()->isHidden());
    // Buttons by type; absent titles leave buttons out.
    EXPECT_TRUE(alert->buttonForType(QXAlertButtonTypeConfirm));
    EXPECT_FALSE(alert->buttonForType(QXAlertButtonTypeCancel));
    EXPECT_FALSE(alert->buttonForType(QXAlertButtonTypeCheckBox));
    EXPECT_FALSE(alert->addLeftButtonTitle(QString(), {}));
}

TEST_F(QXAlertViewWidgets, TheAlertClosesBeforeTheHandlerRuns) {
    bool wasOpen = true;
    QWidget *pressed = nullptr;
    auto *alert =
        QXAlertView::viewWithTitle(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("OK"),
                                   [&](QWidget *control, QWidget *view) {
                                       pressed = control;
                                       wasOpen =
                                           qobject_cast<QXAlertView *>(view)->alertWindow()->isVisible();
                                   },
                                   QStringLiteral("Cancel"), {});
    QWidget *window = shown(alert);
    ASSERT_TRUE(window);
    QWidget *confirm = alert->buttonForType(QXAlertButtonTypeConfirm);
    static_cast<QXStatefulButton *>(confirm)->click();
    EXPECT_EQ(pressed, confirm);
    EXPECT_FALSE(wasOpen);
    // The closed window leaves the identifier search and goes.
    QPointer<QWidget> guarded(window);
    EXPECT_TRUE(qx::test::waitUntil([&] { return !guarded; }));
}

TEST_F(QXAlertViewWidgets, ControlsThatDoNotClose) {
    int confirms = 0, checks = 0, links = 0;
    bool allow = false;
    auto *alert = QXAlertView::checkboxWithTitle(
        QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("Do not remind me"), false,
        [&](QWidget *, QWidget *) { ++checks; }, QStringLiteral("OK"),
        [&](QWidget *, QWidget *) { ++confirms; }, QStringLiteral("Cancel"), {});
    alert->setShouldCloseAlert([&] { return allow; });
    QWidget *link = alert->addLeftButtonTitle(QStringLiteral("More"), [&](QWidget *, QWidget *) { ++links; });
    QWidget *window = shown(alert);
    ASSERT_TRUE(window);
    auto *confirm = static_cast<QXStatefulButton *>(alert->buttonForType(QXAlertButtonTypeConfirm));

    confirm->click(); // refused: nothing at all
    EXPECT_EQ(confirms, 0);
    EXPECT_TRUE(window->isVisible());

    alert->checkButton()->click();
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(alert->isChecked());
    alert->handleControlEvent(link);
    EXPECT_EQ(links, 1);
    EXPECT_TRUE(window->isVisible());

    allow = true;
    alert->setButtonCannotClose(true, QXAlertButtonTypeConfirm);
    confirm->click();
    EXPECT_EQ(confirms, 1);
    EXPECT_TRUE(window->isVisible());

    // A disabled control does nothing.
    confirm->setEnabled(false);
    alert->handleControlEvent(confirm);
    EXPECT_EQ(confirms, 1);
}

TEST_F(QXAlertViewWidgets, OneWindowPerIdentifierByContainment) {
    auto *first =
        QXAlertView::viewWithTitle(QStringLiteral("1"), QStringLiteral("M"), QStringLiteral("OK"), {});
    first->setWindowIdentifier(QStringLiteral("com.iquarn.test.alert.order"));
    QWidget *firstWindow = shown(first);
    ASSERT_TRUE(firstWindow);

    // Reused (the default): the open window stays, the new alert never shows and goes.
    bool secondRan = false;
    QPointer<QXAlertView> second =
        QXAlertView::viewWithTitle(QStringLiteral("2"), QStringLiteral("M"), QStringLiteral("OK"),
                                   [&](QWidget *, QWidget *) { secondRan = true; });
    second->setWindowIdentifier(QStringLiteral("com.iquarn.test.alert")); // the start of the open one's
    second->show();
    EXPECT_TRUE(qx::test::waitUntil([&] { return !second; }));
    EXPECT_EQ(alertWindows(), QList<QXWindow *>{qobject_cast<QXWindow *>(firstWindow)});
    EXPECT_FALSE(secondRan);

    // Not reused: the open window closes and the new one shows.
    auto *third =
        QXAlertView::viewWithTitle(QStringLiteral("3"), QStringLiteral("M"), QStringLiteral("OK"), {});
    third->setWindowIdentifier(QStringLiteral("com.iquarn.test.alert.order"));
    third->setReuseable(false);
    QPointer<QWidget> oldWindow(firstWindow);
    QWidget *thirdWindow = shown(third);
    ASSERT_TRUE(thirdWindow);
    EXPECT_TRUE(qx::test::waitUntil([&] { return !oldWindow; }));
    EXPECT_EQ(alertWindows().size(), 1);
    EXPECT_EQ(alertIn(alertWindows().value(0)), third);

    // An empty identifier matches nothing.
    auto *fourth =
        QXAlertView::viewWithTitle(QStringLiteral("4"), QStringLiteral("M"), QStringLiteral("OK"), {});
    ASSERT_TRUE(shown(fourth));
    EXPECT_EQ(alertWindows().size(), 2);
}

TEST_F(QXAlertViewWidgets, RunReturnsAtOnceAndShowsApplicationModal) {
    auto *alert =
        QXAlertView::viewWithTitle(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("OK"), {});
    alert->run();
    EXPECT_FALSE(alert->alertWindow()); // made on a later turn
    ASSERT_TRUE(
        qx::test::waitUntil([&] { return alert->alertWindow() && alert->alertWindow()->isVisible(); }));
    EXPECT_EQ(alert->alertWindow()->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(qx_isInModalSession()); // no nested loop
    QPointer<QWidget> window(alert->alertWindow());
    static_cast<QXStatefulButton *>(alert->buttonForType(QXAlertButtonTypeConfirm))->click();
    EXPECT_FALSE(window->isVisible()); // hidden now, closed on the next turn
    EXPECT_TRUE(qx::test::waitUntil([&] { return !window; }));
}

TEST_F(QXAlertViewWidgets, TheResetQuestion) {
    int confirmed = 0;
    QXAlertView::resetComfirmWithConfirmHandler([&](QWidget *, QWidget *) { ++confirmed; });
    ASSERT_TRUE(qx::test::waitUntil([] { return alertWindows().size() == 1; }));
    QXAlertView *alert = alertIn(alertWindows().first());
    EXPECT_EQ(alert->titleLabel()->text(),
              localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.promptNameKey")));
    EXPECT_EQ(alert->messageLabel()->text(),
              localizedString(QStringLiteral("desktop_comm_common_reset_to_default_settings")));
    auto *confirm = static_cast<QXStatefulButton *>(alert->buttonForType(QXAlertButtonTypeConfirm));
    auto *cancel = static_cast<QXStatefulButton *>(alert->buttonForType(QXAlertButtonTypeCancel));
    EXPECT_EQ(confirm->title(),
              localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.sureNameKey")));
    EXPECT_EQ(cancel->title(),
              localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.cancelNameKey")));
    EXPECT_TRUE(alert->canSelectByTab());
    EXPECT_EQ(alert->alertWindow()->windowModality(), Qt::ApplicationModal);
    cancel->click();
    EXPECT_EQ(confirmed, 0);
}

TEST_F(QXAlertViewWidgets, TheFirstFocusGoesToTheChosenButton) {
    auto *alert = QXAlertView::viewWithTitle(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("OK"),
                                             {}, QStringLiteral("Cancel"), {});
    alert->setCanSelectByTab(true);
    alert->setInitialFirstResponderType(QXAlertButtonTypeCancel);
    QWidget *window = shown(alert);
    ASSERT_TRUE(window);
    window->activateWindow();
    QWidget *cancel = alert->buttonForType(QXAlertButtonTypeCancel);
    EXPECT_TRUE(qx::test::waitUntil([&] { return window->focusWidget() == cancel; }));
    EXPECT_EQ(QXAlertView::keyViewsOf(alert),
              (QList<QWidget *>{cancel, alert->buttonForType(QXAlertButtonTypeConfirm)}));
}

TEST_F(QXAlertViewWidgets, ABubbleIsAPopoverBelowTheView) {
    QWidget host;
    host.setGeometry(300, 200, 300, 200);
    host.show();
    ASSERT_TRUE(qx::test::waitUntil([&] { return host.isVisible(); }));
    auto *anchor = new QWidget(&host);
    anchor->setGeometry(100, 50, 40, 20);
    anchor->show();
    auto *alert =
        QXAlertView::viewWithTitle(QString(), QStringLiteral("Short note"), QStringLiteral("OK"), {});
    QPointer<QXPopover> popover = alert->popoverOfView(anchor);
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isVisible());
    EXPECT_EQ(popover->placement().edge, QXPopoverEdgeBottom);
    EXPECT_EQ(popover->geometry().top(), anchor->mapToGlobal(QPoint(0, anchor->height())).y());
    EXPECT_EQ(alert->QWidget::width(), 270);
    EXPECT_TRUE(alert->titleView()->isHidden()); // no title: a strip of height 0
    static_cast<QXStatefulButton *>(alert->buttonForType(QXAlertButtonTypeConfirm))->click();
    EXPECT_TRUE(qx::test::waitUntil([&] { return !popover; }));

    // Not on screen: no bubble.
    QWidget hidden;
    std::unique_ptr<QXAlertView> other(
        QXAlertView::viewWithTitle(QString(), QStringLiteral("x"), QStringLiteral("OK"), {}));
    EXPECT_FALSE(other->popoverOfView(&hidden));
}

TEST_F(QXAlertViewWidgets, TheCloseButtonUnlessHidden) {
    auto *closable =
        QXAlertView::viewWithTitle(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("OK"), {});
    QWidget *window = shown(closable);
    ASSERT_TRUE(window);
    auto *close = window->findChild<QWidget *>(QStringLiteral("com.iquarn.alert.closeButton"));
    ASSERT_TRUE(close);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), close->mapToGlobal(QPointF(2, 2)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(close, &release);
    EXPECT_FALSE(window->isVisible());

    auto *fixed =
        QXAlertView::viewWithTitle(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("OK"), {});
    fixed->runWithoutCloseButton();
    ASSERT_TRUE(
        qx::test::waitUntil([&] { return fixed->alertWindow() && fixed->alertWindow()->isVisible(); }));
    EXPECT_FALSE(fixed->alertWindow()->findChild<QWidget *>(QStringLiteral("com.iquarn.alert.closeButton")));
}

TEST_F(QXAlertViewWidgets, ASheetIsWindowModalAtItsParentsTop) {
    QXWindow parent(QRect(0, 0, 600, 400));
    parent.move(200, 150);
    parent.show();
    ASSERT_TRUE(qx::test::waitUntil([&] { return parent.isVisible(); }));
    auto *alert =
        QXAlertView::viewWithTitle(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("OK"), {});
    alert->beginSheetForWindow(&parent);
    QWidget *sheet = alert->alertWindow();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    // Still there once the alert has appeared.
    ASSERT_TRUE(qx::test::waitUntil([&] { return alert->isViewHasAppeared() && sheet->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->geometry().top(), parent.geometry().top());
    EXPECT_EQ(sheet->geometry().center().x(), parent.geometry().center().x());
    alert->beginSheetForWindow(nullptr); // nothing
}

TEST_F(QXAlertViewWidgets, AnAnchorPlacesTheWindowUnderIt) {
    auto *alert =
        QXAlertView::viewWithTitle(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("OK"), {});
    // Bottom-left terms on the 800-high screen: the anchor's top-left corner is at (500, 300).
    alert->setAnchorRect(QRectF(500, 480, 100, 20));
    QWidget *window = shown(alert);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->frameGeometry().top(), 300 + 20 + 4);
    EXPECT_EQ(window->frameGeometry().center().x(), 549);
}

} // namespace QXAlertViewTest
