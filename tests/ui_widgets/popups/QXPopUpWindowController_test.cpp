#include "ui/popups/QXPopUpWindowController.h"

#include "ui/views/QXWindow.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QTimer>

namespace QXPopUpWindowControllerTest {

QXViewController *popUpTestController(const QSize &size, const QString &title = {}) {
    auto *view = new QWidget;
    view->resize(size);
    if (!title.isEmpty()) view->setWindowTitle(title);
    return new QXViewController(view);
}

void popUpCloseAndWait(QWidget *window) {
    QPointer<QWidget> guarded(window);
    if (window) window->close();
    EXPECT_TRUE(qx::test::waitUntil([&] { return guarded.isNull(); }));
}

// Stand-ins for the docking classes, found by class name.
class QXComponentShell : public QWidget {
    Q_OBJECT
};
class QXComponentPanel : public QWidget {
    Q_OBJECT
};

TEST(QXPopUpWindowController, ContentStartsBelowATitleStripThatShowsTheTitle) {
    for (const QString &title : {QStringLiteral("Broker queue"), QString()}) {
        QXViewController *controller = popUpTestController({400, 300}, title);
        std::unique_ptr<_QXPopUpWindowController> windowController(
            QXPopupHelper::popupWindowControllerWithTitleBarColor(controller, APPColor(QColor(Qt::red))));
        QXWindow *window = windowController->window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(windowController->cacheViewController(), controller);
        EXPECT_EQ(window->styleMask(), _QXPopUpWindowController::defaultStyleMask);
        window->layout()->activate();
        EXPECT_EQ(window->size(), QSize(400, 328));
        EXPECT_EQ(windowController->titleStrip()->geometry(), QRect(0, 0, 400, 28));
        EXPECT_EQ(controller->view()->geometry(), QRect(0, 28, 400, 300));
        EXPECT_EQ(windowController->titleStrip()->stringValue(), title);
        EXPECT_EQ(window->windowTitle(), title);
        EXPECT_EQ(windowController->titleStrip()->qxLayer().backgroundColor, QColor(Qt::red));
    }
}

TEST(QXPopUpWindowController, ViewLoses22PointsThenGainsTheTitleBarWithAnIdentifier) {
    QXViewController *plain = popUpTestController({400, 300});
    std::unique_ptr<QXPopUpWindowController> made(
        new QXPopUpWindowController(plain, QXWindowStyleMaskTitled | QXWindowStyleMaskClosable));
    EXPECT_EQ(plain->view()->size(), QSize(400, 278));
    EXPECT_FALSE(made->window()->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

    QXViewController *identified = popUpTestController({400, 300});
    const QString identifier = QStringLiteral("com.iquarn.popUpTestWindowIdentifier");
    std::unique_ptr<QXPopUpWindowController> shown(
        QXPopUpWindowController::showWindowWithViewController(identified, identifier));
    EXPECT_EQ(identified->view()->size(), QSize(400, 306));
    EXPECT_EQ(shown->window()->size(), QSize(400, 306));
    EXPECT_EQ(shown->window()->styleMask(), QXPopUpWindowController::identifiedStyleMask);
    EXPECT_FALSE(shown->window()->isVisible());
    EXPECT_EQ(qx_windowIdentifier(shown->window()), identifier);
    EXPECT_EQ(qx_windowWithIdentifier(QStringLiteral("popUpTestWindow")), shown->window());
}

TEST(QXPopUpWindowController, PopUpShowsKeyUnderTheExactIdentifierAndLivesUntilClosed) {
    QXViewController *controller = popUpTestController({300, 200}, QStringLiteral("Note"));
    const QString identifier = QStringLiteral("com.iquarn.popUpTestNote");
    QXPopupHelper::popUpWithIdentifier(controller, identifier);
    QPointer<QWidget> window = qx_windowWithIdentifier(QStringLiteral("popUpTestNote"));
    ASSERT_TRUE(window);
    EXPECT_EQ(qx_windowIdentifier(window), identifier);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(QXPopupHelper::qx_window(controller), window.data());
    QXPopupHelper::qx_closeWindow(controller);
    EXPECT_TRUE(qx::test::waitUntil([&] { return window.isNull(); }));
    EXPECT_EQ(qx_windowWithIdentifier(QStringLiteral("popUpTestNote")), nullptr);
}

TEST(QXPopUpWindowController, ModalRunsAnswerTheControllersResponseOrStopWhenClosed) {
    const struct {
        const char *name;
        std::function<void(QWidget *)> end;
        int response;
    } cases[] = {
        {"stopped with a response", [](QWidget *window) { qx_stopModalWithResponse(window, 7); }, 7},
        {"closed by the user", [](QWidget *window) { window->close(); }, QXWindow::modalResponseStop},
        {"response, then closed again",
         [](QWidget *window) {
             qx_stopModalWithResponse(window, 3);
             window->close();
         },
         3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QXViewController *controller = popUpTestController({300, 200});
        bool prepared = false;
        QTimer::singleShot(0, [&] {
            QWidget *window = QXPopupHelper::qx_window(controller);
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(qx_isModalPanel(window));
            c.end(window);
        });
        const int response = QXPopupHelper::popUpByModalWithWindow(
            controller, [&](QXWindow *window) { prepared = window != nullptr; });
        EXPECT_TRUE(prepared);
        EXPECT_EQ(response, c.response);
        EXPECT_FALSE(qx_isInModalSession());
    }
}

TEST(QXPopUpWindowController, PresentByModelReturnsAtOnceAndItsWindowEndsTheSessionWhenClosed) {
    QXViewController *controller = popUpTestController({300, 200});
    QPointer<QXViewController> guarded(controller);
    bool sawSession = false;
    QXPopupHelper::presentByModel(controller);
    EXPECT_FALSE(qx_isInModalSession()); // returned before the session starts
    QTimer::singleShot(0, [&] {
        sawSession = qx_isInModalSession();
        if (QWidget *window = QXPopupHelper::qx_window(controller)) window->close();
    });
    EXPECT_TRUE(qx::test::waitUntil([&] { return sawSession && !qx_isInModalSession(); }));
    // Closed, the window and its controller are let go.
    EXPECT_TRUE(qx::test::waitUntil([&] { return guarded.isNull(); }));
}

TEST(QXPopUpWindowController, ChildOfTheMainWindowOnlyWhenThereIsOne) {
    const QString identifier = QStringLiteral("com.iquarn.popUpTestChild");
    qx_setMainWindow(nullptr);
    QXViewController *orphan = popUpTestController({200, 100});
    QXPopupHelper::showWindowWithViewController(orphan, identifier);
    EXPECT_EQ(qx_windowWithIdentifier(identifier), nullptr);
    delete orphan;

    auto *main = new QXWindow(QRect(0, 0, 600, 400));
    main->show();
    qx_setMainWindow(main);
    QXViewController *controller = popUpTestController({200, 100});
    QXPopupHelper::showWindowWithViewController(controller, identifier);
    QPointer<QWidget> child = qx_windowWithIdentifier(identifier);
    ASSERT_TRUE(child);
    EXPECT_TRUE(child->isVisible());
    EXPECT_TRUE(main->childWindows().contains(child.data()));
    EXPECT_EQ(child->size(), QSize(200, 100 - 22 + 28));
    popUpCloseAndWait(child);
    qx_setMainWindow(nullptr);
    popUpCloseAndWait(main);
}

TEST(QXPopUpWindowController, LookUpsWalkUpTheViewsParentsAndForgetAGoneShell) {
    QXViewController *controller = popUpTestController({100, 100});
    EXPECT_EQ(QXPopupHelper::componentShell(controller), nullptr);
    EXPECT_EQ(QXPopupHelper::relatedComponentViewController(controller), nullptr); // in no window

    auto *panel = new QXComponentPanel;
    auto *shell = new QXComponentShell;
    shell->setParent(panel);
    controller->view()->setParent(shell);
    EXPECT_EQ(QXPopupHelper::componentShell(controller), shell);
    EXPECT_EQ(QXPopupHelper::componentPanel(controller), panel); // the shell has no panel property
    shell->setProperty("panel", QVariant::fromValue<QObject *>(panel));
    EXPECT_EQ(QXPopupHelper::componentPanel(controller), panel);

    // The shell goes: the next look-up walks afresh.
    auto *otherShell = new QXComponentShell;
    otherShell->setParent(panel);
    controller->view()->setParent(otherShell);
    delete shell;
    EXPECT_EQ(QXPopupHelper::componentShell(controller), otherShell);
    delete controller;
    delete panel;
}

TEST(QXPopUpWindowController, BasePageHasItsTitleStripAboveItsContent) {
    QXPopUpBaseViewController page(QRectF(0, 0, 400, 300));
    page.setTitle(QStringLiteral("Release notes"));
    QWidget *root = page.view();
    root->resize(400, 300);
    root->layout()->activate();
    EXPECT_EQ(page.title(), QStringLiteral("Release notes"));
    EXPECT_EQ(page.topView()->geometry(), QRect(0, 0, 400, 28));
    EXPECT_EQ(page.backgroundView()->geometry(), QRect(0, 28, 400, 272));
}

} // namespace QXPopUpWindowControllerTest

#include "QXPopUpWindowController_test.moc"
