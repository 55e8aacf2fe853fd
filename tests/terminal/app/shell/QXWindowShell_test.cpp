// The shell's window pieces: floating windows stepping down while the application is inactive,
// the main window and its controller, and the pin accessory in a title strip.
#include "terminal/app/shell/QXFloatWindowHelper.h"
#include "terminal/app/shell/QXMainWindowController.h"
#include "terminal/app/shell/QXPinAcccessoryViewController.h"

#include "platform/log.h"
#include "ui/views/QXViewController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMutex>
#include <QPointer>

namespace window_shell_test {

namespace {

class ShellLogCapture : public qx::log::Sink {
public:
    void write(const qx::log::Record &record, const QString &) override {
        QMutexLocker lock(&mutex);
        messages.append(record.message);
    }
    QStringList taken() {
        qx::log::flush();
        QMutexLocker lock(&mutex);
        return messages;
    }
    QMutex mutex;
    QStringList messages;
};

} // namespace

TEST(QXFloatWindowHelper, FloatingWindowsStepDownWhileInactiveAndComeBackOnce) {
    QXFloatWindowHelper &helper = QXFloatWindowHelper::install();
    helper.applicationStateChanged(Qt::ApplicationActive); // start from a clean list
    QWidget onTop, pinned, normal, higher;
    onTop.setWindowFlag(Qt::WindowStaysOnTopHint, true); // floating, no stored level
    QXPinButton::setWindowLevel(&pinned, 3);
    QXPinButton::setWindowLevel(&higher, 5);
    auto *released = new QWidget;
    released->setWindowFlag(Qt::WindowStaysOnTopHint, true);

    helper.applicationStateChanged(Qt::ApplicationInactive);
    const struct {
        const char *name;
        QWidget *window;
        qint64 inactive;
        qint64 active;
    } cases[] = {
        {"stays on top", &onTop, 0, 3},
        {"pinned", &pinned, 0, 3},
        {"normal", &normal, 0, 0},
        {"other level", &higher, 5, 5},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(QXFloatWindowHelper::windowLevel(c.window), c.inactive) << c.name;
        EXPECT_EQ(c.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.inactive != 0) << c.name;
    }
    EXPECT_TRUE(helper.loweredWindows().contains(&onTop));
    EXPECT_TRUE(helper.loweredWindows().contains(&pinned));
    EXPECT_FALSE(helper.loweredWindows().contains(&normal));
    // A second inactive state lowers nothing more.
    helper.applicationStateChanged(Qt::ApplicationHidden);
    delete released; // gone in between: dropped from the list
    EXPECT_EQ(helper.loweredWindows().size(), 2);

    helper.applicationStateChanged(Qt::ApplicationActive);
    for (const auto &c : cases) {
        EXPECT_EQ(QXFloatWindowHelper::windowLevel(c.window), c.active) << c.name;
        EXPECT_EQ(c.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.active != 0) << c.name;
    }
    EXPECT_TRUE(helper.loweredWindows().isEmpty());
}

TEST(QXMainWindowController, MakesTheOneMainWindowThatClosingOnlyHides) {
    auto capture = std::make_shared<ShellLogCapture>();
    qx::log::addSink(capture);
    const qx::log::Mask mask = qx::log::mask();
    qx::log::setMask(qx::log::level::Info);
    auto *controller = new QXMainWindowController;
    qx::log::setMask(mask);
    const QStringList lines = capture->taken();
    qx::log::removeSink(capture);

    QXMainWindow *window = controller->mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(lines.value(0), QStringLiteral("[WindowLifecycle] QXMainWindowController init called"));
    EXPECT_EQ(lines.value(1), QString::asprintf("[WindowLifecycle] QXMainWindowController init success, self: %p, window: %p",
                                                static_cast<const void *>(controller),
                                                static_cast<const void *>(static_cast<QXWindow *>(window))));
    EXPECT_EQ(qx_mainWindow(), window);
    EXPECT_TRUE(qx_isMainWindow(window));
    EXPECT_EQ(window->minimumSize(), QSize(1270, 500));
    EXPECT_FALSE(window->hasAppeared());
    window->markAsAppeared();
    EXPECT_TRUE(window->hasAppeared());

    // The frame's main view becomes the content.
    auto *mainView = new QXViewController(QRectF(0, 0, 1280, 760));
    controller->setContentViewController(mainView);
    EXPECT_EQ(window->contentViewController(), mainView);

    QPointer<QXMainWindow> guard(window);
    controller->showWindow();
    // Escape belongs to the frame: it does not close the main window.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window, &escape);
    EXPECT_TRUE(window->isVisible());
    window->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(guard); // never released
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->isClosed());
    controller->showWindow();
    EXPECT_FALSE(window->isClosed());
    window->close();
    qx_setMainWindow(nullptr);
}

TEST(QXPinAcccessoryViewController, ThePinSitsAtTheRightEndOfTheStripAndToggles) {
    std::vector<qint64> states;
    // The window keeps the accessory.
    auto &accessory = *new QXPinAcccessoryViewController(
        nullptr, [&](QXStatefulButton *sender) { states.push_back(sender->state()); });
    ASSERT_EQ(accessory.view(), accessory.pinButton());
    std::unique_ptr<QXXWindow> window(QXXWindow::windowWithContentRect(QRect(0, 0, 400, 300)));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setContentView(new QWidget);
    window->addTitlebarAccessoryViewController(&accessory);
    window->show();
    // Left of the zoom and close buttons, centred on the 28-point strip.
    EXPECT_EQ(accessory.pinButton()->geometry(), QRect(400 - 2 * 28 - 30, -1, 30, 30));
    accessory.pinButton()->click();
    EXPECT_EQ(states, std::vector<qint64>{1});
    window->close();
}

} // namespace window_shell_test
