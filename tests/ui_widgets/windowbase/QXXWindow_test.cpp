// The window base with its own title strip: the style bits' title view, buttons and insets, the
// input gate and hook, closing, modal sessions that each stop once, and the title strip.
#include "ui/views/QXWindow.h"

#include "support/wait.h"
#include "ui/popups/QXWindowTitleView.h"
#include "ui/views/QXViewController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace xwindow_test {

namespace {

using Button = QXXWindowTitleRules::WindowButton;

// A session the code under test fails to end is ended with this response after a while, so the
// test fails instead of waiting for ever.
constexpr int xwindowHungResponse = 424242;

struct XWindowHungGuard {
    QTimer timer;
    XWindowHungGuard() {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [] { qx_stopModal(xwindowHungResponse); });
        timer.start(5000);
    }
};

// A window that is not released on close, so the test can look at it afterwards.
std::unique_ptr<QXXWindow> xwindowMake(unsigned style, QSize content = {300, 200}) {
    auto *view = new QWidget;
    view->resize(content);
    std::unique_ptr<QXXWindow> window(QXXWindow::windowWithContentView(view, style));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    return window;
}

// An input event as the windowing system hands it to the window.
void xwindowSendMouse(QXXWindow &window, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), window.mapToGlobal(QPointF(at)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(window.windowHandle(), &event);
}

void xwindowClick(QXXWindow &window, QPoint at) {
    xwindowSendMouse(window, QEvent::MouseButtonPress, at);
    xwindowSendMouse(window, QEvent::MouseButtonRelease, at);
}

void xwindowType(QXXWindow &window, const QString &text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, text);
    QApplication::sendEvent(window.windowHandle(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, text);
    QApplication::sendEvent(window.windowHandle(), &release);
}

} // namespace

TEST(QXXWindow, StyleBitsGiveTheTitleViewItsPlaceTheButtonsAndTheInsets) {
    const struct {
        unsigned style;
        const char *vertical;
        int insetTop;
        QList<Button> buttons;
        bool titled;
    } cases[] = {
        {11, "V:|-(-28)-[_titleView(28)]", 28, {Button::zoom, Button::close}, true},
        {32779, "V:|-(0)-[_titleView(28)]", 0, {Button::zoom, Button::close}, true},
        {15, "V:|-(-28)-[_titleView(28)]", 28, {Button::miniaturize, Button::zoom, Button::close}, true},
        {1, "V:|-(-28)-[_titleView(28)]", 28, {}, true},
        {2, "V:|-(-28)-[_titleView(28)]", 0, {}, false}, // closable, untitled: no strip at all
        {0, "V:|-(-28)-[_titleView(28)]", 0, {}, false},
    };
    EXPECT_EQ(QXXWindowTitleRules::horizontalFormat(), QStringLiteral("H:|-0-[_titleView]-0-|"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(QXXWindowTitleRules::verticalFormat(c.style), QLatin1String(c.vertical));
        EXPECT_EQ(QXXWindowTitleRules::contentInsets(c.style), QMargins(0, c.insetTop, 0, 0));
        EXPECT_EQ(QXXWindowTitleRules::windowButtons(c.style), c.buttons);

        auto window = xwindowMake(c.style);
        window->show();
        EXPECT_EQ(window->userStyleMask(), c.style);
        EXPECT_TRUE(window->styleMask() & QXWindowStyleMaskFullSizeContentView);
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(window->contentInsets(), QMargins(0, c.insetTop, 0, 0));
        // The content keeps its size; a titled window is a strip higher.
        EXPECT_EQ(window->size(), QSize(300, 200 + (c.titled ? 28 : 0)));
        EXPECT_EQ(window->contentView()->geometry().top(), c.insetTop);
        QXView *strip = window->findChild<QXView *>(QStringLiteral("qxWindowTitleView"));
        EXPECT_EQ(strip != nullptr && strip->isVisible(), c.titled);
        if (strip) {
            EXPECT_EQ(strip->geometry(), QRect(0, 0, window->width(), 28));
        }
        for (Button button : {Button::miniaturize, Button::zoom, Button::close}) {
            QAbstractButton *shown = window->windowButton(button);
            EXPECT_EQ(shown != nullptr, c.buttons.contains(button)) << int(button);
            // At the right end of the strip, close last.
            if (shown) {
                EXPECT_EQ(shown->geometry().top(), 0);
            }
        }
        if (QAbstractButton *close = window->windowButton(Button::close)) {
            EXPECT_EQ(close->geometry().right(), window->width() - 1);
        }

        window->setTitle(QStringLiteral("Level 2"));
        EXPECT_EQ(window->title(), c.titled ? QStringLiteral("Level 2") : QString());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Level 2"));
        window->setTitle(QString());
        EXPECT_TRUE(window->title().isEmpty());
        EXPECT_FALSE(window->title().isNull());
        EXPECT_TRUE(window->windowTitle().isEmpty());
    }
}

TEST(QXXWindow, TheControllerConstructorTakesTheViewsTitleAndTheCloseButtonCloses) {
    auto *controller = new QXViewController(QRectF(0, 0, 240, 120));
    controller->view()->setWindowTitle(QStringLiteral("Positions"));
    auto *window = QXXWindow::windowWithContentViewController(controller);
    QPointer<QXXWindow> guard(window);
    EXPECT_EQ(window->userStyleMask(), 11u);
    EXPECT_EQ(window->title(), QStringLiteral("Positions"));
    EXPECT_EQ(window->size(), QSize(240, 148));
    window->show();
    window->windowButton(Button::close)->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(qx::test::waitUntil([&] { return guard.isNull(); })); // released when closed
}

TEST(QXXWindow, ADisabledWindowDropsInputAndTheHookRunsAfterDispatch) {
    auto window = xwindowMake(11);
    auto *button = new QPushButton(QStringLiteral("OK"), window->contentView());
    button->setGeometry(10, 10, 80, 30);
    button->setFocusPolicy(Qt::NoFocus); // the keys stay with the field
    auto *field = new QLineEdit(window->contentView());
    field->setGeometry(10, 60, 120, 24);
    std::vector<QString> order;
    QObject::connect(button, &QPushButton::clicked, [&] { order.push_back(QStringLiteral("clicked")); });
    window->setWindowDidSendEvent([&](QEvent *event) {
        if (event->type() == QEvent::MouseButtonRelease) order.push_back(QStringLiteral("hook"));
    });
    window->show();
    field->setFocus();
    ASSERT_TRUE(qx::test::waitUntil([&] { return field->hasFocus(); }));
    const QPoint onButton = button->mapTo(window.get(), QPoint(5, 5));

    window->setEnable(false);
    xwindowClick(*window, onButton);
    xwindowType(*window, QStringLiteral("a"));
    // The widgets' own shortcuts are not offered the keys either.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::sendEvent(field, &override));
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(field->text().isEmpty());

    window->setEnable(true);
    xwindowClick(*window, onButton);
    xwindowType(*window, QStringLiteral("a"));
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("clicked"), QStringLiteral("hook")}));
    EXPECT_EQ(field->text(), QStringLiteral("a"));
}

TEST(QXXWindow, ClosingClosesChildrenFirstAndRunsItsOwnBlockOnce) {
    auto parent = xwindowMake(11);
    auto child = xwindowMake(11);
    auto other = xwindowMake(11);
    std::vector<QString> order;
    parent->setWindowCloseBlock([&] { order.push_back(QStringLiteral("parent")); });
    child->setWindowCloseBlock([&] { order.push_back(QStringLiteral("child")); });
    other->setWindowCloseBlock([&] { order.push_back(QStringLiteral("other")); });
    for (QXXWindow *w : {parent.get(), child.get(), other.get()})
        w->show();
    parent->addChildWindow(child.get());

    parent->close();
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("child"), QStringLiteral("parent")}));
    EXPECT_FALSE(child->isVisible());
    EXPECT_TRUE(other->isVisible());
}

TEST(QXXWindow, EachModalSessionIsStoppedOnceAndNeverTheOneAroundIt) {
    // Nested: `outer` runs, and inside it `inner`, a marked window with a title strip.
    QWidget outer;
    auto inner = xwindowMake(11);
    qx_setNeedStopModalWhenClosed(inner.get(), true);
    int innerBlocks = 0;
    inner->setWindowCloseBlock([&] { ++innerBlocks; });
    const struct {
        const char *name;
        std::function<void()> endInner;
        int innerResponse;
    } cases[] = {
        // Closing the marked window ends its own session; the outer one goes on.
        {"closed", [&] { inner->close(); }, QXWindow::modalResponseStop},
        // A response, then the close: the close stops nothing more.
        {"stopped with a response", [&] { qx_stopModalWithResponse(inner.get(), 5); }, 5},
        // Two stops before the inner loop returns both aim at it.
        {"stopped twice",
         [&] {
             qx_stopModal(6);
             qx_stopModal(7);
             inner->close();
         },
         6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        innerBlocks = 0;
        int innerResponse = 0;
        bool outerRanOn = false;
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [&] {
                EXPECT_TRUE(qx_isRunningModal(inner.get()));
                c.endInner();
            });
            innerResponse = qx_runModal(inner.get());
            // Still in the outer session: it ends only now.
            outerRanOn = qx_isRunningModal(&outer);
            qx_stopModal(9);
        });
        XWindowHungGuard guard;
        EXPECT_EQ(qx_runModal(&outer), 9);
        EXPECT_EQ(innerResponse, c.innerResponse);
        EXPECT_TRUE(outerRanOn);
        EXPECT_EQ(innerBlocks, 1);
        EXPECT_FALSE(qx_isInModalSession());
    }

    // A marked window that runs no session of its own, closed with a response inside two
    // sessions, ends only the innermost.
    QWidget middle;
    auto sheet = xwindowMake(11);
    qx_setNeedStopModalWhenClosed(sheet.get(), true);
    int middleResponse = 0;
    bool outerRanOn = false;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            sheet->show();
            qx_stopModalWithResponse(sheet.get(), 3);
        });
        middleResponse = qx_runModal(&middle);
        outerRanOn = qx_isRunningModal(&outer);
        qx_stopModal(9);
    });
    XWindowHungGuard guard;
    EXPECT_EQ(qx_runModal(&outer), 9);
    EXPECT_EQ(middleResponse, 3);
    EXPECT_TRUE(outerRanOn);
}

TEST(QXXWindow, EdgesResizeOnlyAResizableWindow) {
    const QSize size(300, 200);
    const struct {
        unsigned style;
        QPoint at;
        bool maximized;
        Qt::Edges edges;
    } cases[] = {
        {11, {0, 100}, false, Qt::LeftEdge},
        {11, {299, 199}, false, Qt::RightEdge | Qt::BottomEdge},
        {11, {3, 3}, false, Qt::LeftEdge | Qt::TopEdge},
        {11, {4, 100}, false, {}},
        {11, {150, 196}, false, Qt::BottomEdge},
        {11, {0, 100}, true, {}},   // maximised
        {3, {0, 100}, false, {}},   // not resizable
        {11, {-1, 100}, false, {}}, // outside
    };
    for (const auto &c : cases)
        EXPECT_EQ(QXXWindowTitleRules::resizeEdges(c.style, size, c.at, c.maximized), c.edges)
            << c.style << " " << c.at.x() << "," << c.at.y();
}

TEST(QXWindowTitleView, TheLabelSitsWhereTheAlignmentAndPaddingPutIt) {
    const QSize strip(200, 28), label(60, 16);
    const struct {
        Qt::Alignment alignment;
        qreal padding;
        QRect frame;
    } cases[] = {
        {Qt::AlignLeft, 0, {0, 6, 60, 16}},
        {Qt::AlignLeft, 12, {12, 6, 60, 16}},
        {Qt::AlignHCenter, 0, {70, 6, 60, 16}},
        {Qt::AlignHCenter, 5, {75, 11, 60, 16}}, // the offset applies on both axes
        {Qt::AlignRight, 8, {132, 6, 60, 16}},
        {Qt::AlignJustify, 0, {140, 6, 60, 16}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QXWindowTitleView::labelFrame(strip, label, c.alignment, c.padding), c.frame)
            << int(c.alignment) << " " << c.padding;
}

TEST(QXWindowTitleView, ADoubleClickZoomsTheWindowAndASingleClickDoesNot) {
    auto window = xwindowMake(11);
    window->show();
    auto *strip = qobject_cast<QXWindowTitleView *>(window->titleView());
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->textField()->font().pixelSize(), 13);
    const QPointF at(100, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, strip->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(strip, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, strip->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(strip, &release);
    EXPECT_FALSE(window->isMaximized());
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, strip->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(strip, &twice);
    EXPECT_TRUE(window->isMaximized());
    QApplication::sendEvent(strip, &twice);
    EXPECT_FALSE(window->isMaximized());
}

} // namespace xwindow_test
