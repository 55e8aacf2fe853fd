#include "ui/views/QXViewController.h"
#include "ui/views/QXWindow.h"

#include "platform/notification_center.h"
#include "support/wait.h"
#include "ui/appearance/QXAppearanceManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>

namespace QXWindowTest {

namespace {

// A session the code under test fails to end is ended with this response, so the test fails
// instead of waiting for ever.
constexpr int hungSessionResponse = 424242;

struct HungSessionGuard {
    QTimer timer;
    HungSessionGuard() {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [] { qx_stopModal(hungSessionResponse); });
        timer.start(5000);
    }
};

} // namespace

TEST(QXWindow, EscapeClosesOnlyAnEnabledNonModalWindowWhileNoModalIsOpen) {
    const struct {
        const char *name;
        bool escEnabled;
        bool selfModal;
        bool otherModal;
        bool closes;
    } cases[] = {
        {"plain", true, false, false, true},
        {"turned off", false, false, false, false},
        {"itself modal", true, true, false, false},
        {"another modal open", true, false, true, false},
    };
    for (const auto &c : cases) {
        QPointer<QXWindow> window = new QXWindow(QRect(0, 0, 200, 100));
        window->setIsEscEnabled(c.escEnabled);
        if (c.selfModal) window->setWindowModality(Qt::ApplicationModal);
        std::unique_ptr<QWidget> modal;
        if (c.otherModal) {
            modal = std::make_unique<QWidget>();
            modal->setWindowModality(Qt::ApplicationModal);
            modal->show();
        }
        window->show();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window, &escape);
        EXPECT_EQ(!window->isVisible(), c.closes) << c.name;
        modal.reset();
        if (window) {
            window->setAttribute(Qt::WA_DeleteOnClose, false);
            delete window;
        }
    }
}

TEST(QXWindow, ClosingClosesTheChildWindowsThatHaveAController) {
    auto *parent = new QXWindow(QRect(0, 0, 300, 200));
    auto *withController =
        new QXWindow(new QXViewController(QRectF(0, 0, 100, 100)), QXWindowStyleMaskTitled);
    auto *without = new QXWindow(QRect(0, 0, 100, 100));
    std::unique_ptr<QXWindow> keepWithout(without);
    without->setAttribute(Qt::WA_DeleteOnClose, false);
    QPointer<QXWindow> watched(withController);
    for (QXWindow *w : {parent, withController, without})
        w->show();
    parent->addChildWindow(withController);
    parent->addChildWindow(without);
    ASSERT_EQ(parent->childWindows().size(), 2);

    QPointer<QXWindow> parentGuard(parent);
    parent->close();
    EXPECT_TRUE(!watched || !watched->isVisible());
    EXPECT_TRUE(without->isVisible());
    // Released when closed.
    EXPECT_TRUE(qx::test::waitUntil([&] { return !parentGuard && !watched; }));
}

TEST(QXWindow, WindowsAreFoundByAPartOfTheirIdentifier) {
    std::unique_ptr<QWidget> trade(new QWidget), other(new QWidget);
    qx_setWindowIdentifier(other.get(), QStringLiteral("com.iquarn.settings.window"));
    qx_setWindowIdentifier(trade.get(), QStringLiteral("com.iquarn.trade.floatingWindow"));
    const struct {
        QString text;
        QWidget *found;
    } cases[] = {
        {QStringLiteral("trade"), trade.get()},
        {QStringLiteral("Trade"), nullptr},
        {QStringLiteral("com.iquarn."), other.get()}, // the first given
        {QString(), nullptr},
        {QStringLiteral("nothing"), nullptr},
    };
    for (const auto &c : cases)
        EXPECT_EQ(qx_windowWithIdentifier(c.text), c.found) << c.text.toStdString();

    // A base window that closed (released on close) no longer counts, even before it is gone.
    auto *base = new QXWindow(QRect(0, 0, 100, 100));
    qx_setWindowIdentifier(base, QStringLiteral("com.iquarn.quote.level"));
    base->show();
    EXPECT_TRUE(qx_containsWindowWithIdentifier(QStringLiteral("quote")));
    base->close();
    EXPECT_FALSE(qx_containsWindowWithIdentifier(QStringLiteral("quote")));
    trade.reset();
    EXPECT_EQ(qx_windowWithIdentifier(QStringLiteral("trade")), nullptr);
}

TEST(QXWindow, ModalSessionsStartLaterAndEndWithTheirResponse) {
    QWidget window;
    window.resize(100, 100);

    // The deferred run returns before the window shows; it then runs modally.
    qx_saftyRunModalForWindow(&window);
    qx_saftyRunModalForWindow(nullptr);
    EXPECT_FALSE(window.isVisible());
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        wasModal = qx_isInModalSession() && qx_isModalPanel(&window) && QXWindow::isHaveModalWindow();
        qx_stopModalWithResponse(&window, 7);
    });
    ASSERT_TRUE(qx::test::waitUntil([&] { return wasModal; }));
    EXPECT_FALSE(qx_isInModalSession());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowModality(), Qt::NonModal);

    const struct {
        const char *name;
        std::function<void(QWidget &)> end;
        int response;
    } cases[] = {
        {"stop", [](QWidget &) { qx_stopModal(); }, QXWindow::modalResponseStop},
        {"stop with response", [](QWidget &w) { qx_stopModalWithResponse(&w, 1000); }, 1000},
        // Closing the modal window ends its session instead of leaving the loop waiting.
        {"closed", [](QWidget &w) { w.close(); }, QXWindow::modalResponseStop},
    };
    for (const auto &c : cases) {
        QTimer::singleShot(0, [&] { c.end(window); });
        HungSessionGuard guard;
        EXPECT_EQ(qx_runModal(&window), c.response) << c.name;
        EXPECT_FALSE(qx_isInModalSession());
    }
}

TEST(QXWindow, AMarkedWindowEndsTheSessionItClosesIn) {
    QWidget modal;
    auto *marked = new QXWindow(QRect(0, 0, 100, 100));
    qx_setNeedStopModalWhenClosed(marked, true);
    EXPECT_TRUE(qx_needStopModalWhenClosed(marked));
    QTimer::singleShot(0, [&] {
        marked->show();
        marked->close();
    });
    HungSessionGuard guard;
    EXPECT_EQ(qx_runModal(&modal), QXWindow::modalResponseStop);
    modal.hide();

    // Outside a session closing it does nothing more.
    auto *outside = new QXWindow(QRect(0, 0, 100, 100));
    qx_setNeedStopModalWhenClosed(outside, true);
    outside->show();
    outside->close();
    EXPECT_FALSE(qx_isInModalSession());
}

class FloatingTradeWindow : public QXWindow {
public:
    using QXWindow::QXWindow;
    int closes = 0;
    void closeTradeViewControllerWithBridgeMessageParams(const QVariantMap &) override { ++closes; }
};

TEST(QXWindow, AQuotePageClosesEveryWindowsFloatingTicket) {
    std::unique_ptr<FloatingTradeWindow> floating(new FloatingTradeWindow(QRect(0, 0, 100, 100)));
    std::unique_ptr<QXWindow> a(new QXWindow(QRect(0, 0, 100, 100)));
    std::unique_ptr<QXWindow> b(new QXWindow(QRect(0, 0, 100, 100)));
    a->setFloatingTradeWindow(floating.get());
    qx::NotificationCenter::defaultCenter().post(QXWindow::closeOrderPanelNotification());
    // Once through `a`, once as a base window itself.
    EXPECT_EQ(floating->closes, 2);
    b.reset();
    qx::NotificationCenter::defaultCenter().post(QXWindow::closeOrderPanelNotification());
    EXPECT_EQ(floating->closes, 4);
}

TEST(QXWindow, WindowsFollowTheThemeOnlyAfterTheLoginWindowClosed) {
    QXWindow::setLaunchedLoginWindowHasClosed(false);
    std::unique_ptr<QXWindow> early(new QXWindow(QRect(0, 0, 100, 100)));
    qx::NotificationCenter::defaultCenter().post(QXAppearanceManager::themeChangedNotification());
    EXPECT_EQ(early->appearance(), QXWindowAppearance::inherited);

    QXWindow::setLaunchedLoginWindowHasClosed(true);
    const QXWindowAppearance expected = QXAppearanceManager::sharedManager().isDarkAppearance()
                                            ? QXWindowAppearance::dark
                                            : QXWindowAppearance::light;
    std::unique_ptr<QXWindow> late(new QXWindow(QRect(0, 0, 100, 100)));
    EXPECT_EQ(late->appearance(), expected);
    EXPECT_EQ(early->appearance(), QXWindowAppearance::inherited);
    qx::NotificationCenter::defaultCenter().post(QXAppearanceManager::themeChangedNotification());
    EXPECT_EQ(early->appearance(), expected);
    QXWindow::setLaunchedLoginWindowHasClosed(false);
}

TEST(QXWindow, AShownWindowKeepsItsKeeperUntilItCloses) {
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QObject> keeper = new QObject;
    QPointer<QWidget> guard(window);
    qx_showWindow(window, keeper);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(keeper);
    window->close();
    EXPECT_TRUE(qx::test::waitUntil([&] { return !keeper && !guard; }));
}

TEST(QXWindow, AShakenWindowComesBackToWhereItWas) {
    QWidget window;
    window.setGeometry(100, 100, 400, 300);
    window.show();
    const QPoint origin = window.pos();
    qx_beginShakeAnimation(&window);
    qx_beginShakeAnimation(&window); // replaces the first, keeps its origin
    EXPECT_EQ(window.findChildren<QVariantAnimation *>().size(), 1);
    EXPECT_TRUE(qx::test::waitUntil([&] { return window.findChildren<QVariantAnimation *>().isEmpty(); }));
    EXPECT_EQ(window.pos(), origin);
}

TEST(QXXWindow, TheCustomTitleViewAndTheCloseBlock) {
    const struct {
        unsigned style;
        bool titled;
    } cases[] = {
        {QXWindowStyleMaskTitled | QXWindowStyleMaskClosable, true}, // its own strip shows the title
        {QXWindowStyleMaskBorderless, false},
    };
    for (const auto &c : cases) {
        auto *window =
            QXXWindow::windowWithContentViewController(new QXViewController(QRectF(0, 0, 200, 120)), c.style);
        EXPECT_EQ(window->userStyleMask(), c.style);
        EXPECT_TRUE(window->styleMask() & QXWindowStyleMaskFullSizeContentView);
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(window->titleView()->parentWidget() == window, c.titled);
        window->setTitle(QStringLiteral("Level 2"));
        EXPECT_EQ(window->title(), c.titled ? QStringLiteral("Level 2") : QString());
        auto *label = window->titleView()->findChild<QLabel *>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), c.titled ? QStringLiteral("Level 2") : QString());

        // Closing ends the session the window was marked to end, and runs the block.
        qx_setNeedStopModalWhenClosed(window, true);
        QWidget modal;
        bool blockRan = false;
        window->setWindowCloseBlock([&] { blockRan = true; });
        QTimer::singleShot(0, [&] {
            window->show();
            window->close();
        });
        HungSessionGuard guard;
        EXPECT_EQ(qx_runModal(&modal), QXWindow::modalResponseStop);
        EXPECT_TRUE(blockRan);
    }
}

} // namespace QXWindowTest
