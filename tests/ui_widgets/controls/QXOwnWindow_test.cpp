#include "ui/controls/QXOwnWindow.h"

#include "ui/views/QXViewController.h"
#include "ui/views/QXWindow.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QScreen>

namespace QXOwnWindowTest {

// A controller whose view has the given size and title.
QXViewController *ownWindowController(const QSize &size, const QString &title = {}) {
    auto *view = new QWidget;
    view->resize(size);
    if (!title.isEmpty()) view->setWindowTitle(title);
    return new QXViewController(view);
}

// The window the last showWindow made.
QXXWindow *lastOwnWindow() {
    const QList<QWidget *> windows = qx_shownOwnWindows();
    return windows.isEmpty() ? nullptr : qobject_cast<QXXWindow *>(windows.last());
}

// Closes the window and waits until the registry let it go.
void closeOwnWindow(QWidget *window) {
    QPointer<QWidget> guarded(window);
    window->close();
    ASSERT_TRUE(qx::test::waitUntil([&] { return guarded.isNull(); }));
    EXPECT_FALSE(qx_shownOwnWindows().contains(window));
}

QPoint ownWindowScreenCentre() {
    return QGuiApplication::primaryScreen()->availableGeometry().center();
}

class QXOwnTestWindow : public QXXWindow {
public:
    using QXXWindow::QXXWindow;
};

TEST(QXOwnWindow, DefaultConfigurationShowsTheControllerCentredUntilClosed) {
    QXViewController *controller = ownWindowController({400, 300}, QStringLiteral("Broker queue"));
    showWindow(controller, QXWindowConfiguration());
    QXXWindow *window = lastOwnWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->contentViewController(), controller);
    EXPECT_EQ(window->userStyleMask(), 15u);
    EXPECT_EQ(window->title(), QStringLiteral("Broker queue"));
    // The content keeps its size; the window's own title strip comes on top of it.
    EXPECT_EQ(window->contentView()->size(), QSize(400, 300));
    EXPECT_LE((window->frameGeometry().center() - ownWindowScreenCentre()).manhattanLength(), 2);
    EXPECT_FALSE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    closeOwnWindow(window);
}

TEST(QXOwnWindow, StyleBitsAndLevelGiveTheWindowButtonsAndStacking) {
    struct Case {
        unsigned style;
        std::optional<int> level;
        bool close, minimize, zoom, onTop;
        bool fixedSize;
    } cases[] = {
        {0, std::nullopt, true, true, true, false, false}, // 0 counts as 15
        {3, 0, true, false, false, false, true},           // neither 4 nor 8: no minimise, no zoom
        {7, 3, true, true, false, true, true},             // floating level
        {11, 3, true, false, true, true, false},
        {15, 0, true, true, true, false, false},
    };
    for (const Case &c : cases) {
        QXWindowConfiguration configuration;
        configuration.style = c.style;
        configuration.level = c.level;
        configuration.defaultSize = QSize(320, 466);
        showWindow(ownWindowController({100, 100}), configuration);
        QXXWindow *window = lastOwnWindow();
        ASSERT_NE(window, nullptr);
        const Qt::WindowFlags flags = window->windowFlags();
        EXPECT_EQ(window->userStyleMask(), qx_effectiveWindowStyle(c.style)) << c.style;
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.close) << c.style;
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.minimize) << c.style;
        EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), c.zoom) << c.style;
        EXPECT_EQ(flags.testFlag(Qt::WindowStaysOnTopHint), c.onTop) << c.style;
        EXPECT_EQ(window->size(), QSize(320, 466)) << c.style;
        EXPECT_EQ(window->minimumSize() == window->maximumSize(), c.fixedSize) << c.style;
        closeOwnWindow(window);
    }
    EXPECT_TRUE(qx_ownWindowFlags(Qt::Window, 15, -1).testFlag(Qt::WindowStaysOnBottomHint));
}

TEST(QXOwnWindow, PreparationKeepsItsSettingsButNotItsPosition) {
    QXWindowConfiguration configuration;
    configuration.uniqueIdentifier = QStringLiteral("com.iquarn.ownWindow.test");
    configuration.minSize = QSize(200, 150);
    configuration.windowClass = [](QXViewController *controller, unsigned style) -> QXXWindow * {
        return new QXOwnTestWindow(controller, style);
    };
    QXXWindow *prepared = nullptr;
    showWindow(ownWindowController({400, 300}), configuration, [&prepared](QXXWindow *window) {
        prepared = window;
        EXPECT_FALSE(window->isVisible());
        window->move(0, 0);
        window->setMaximumSize(800, 600);
        window->setTitle(QStringLiteral("Prepared"));
    });
    QXXWindow *window = lastOwnWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(prepared, window);
    EXPECT_NE(dynamic_cast<QXOwnTestWindow *>(window), nullptr);
    EXPECT_LE((window->frameGeometry().center() - ownWindowScreenCentre()).manhattanLength(), 2);
    EXPECT_EQ(window->minimumSize(), QSize(200, 150));
    EXPECT_EQ(window->maximumSize(), QSize(800, 600));
    EXPECT_EQ(window->title(), QStringLiteral("Prepared"));
    EXPECT_EQ(qx_windowIdentifier(window), QStringLiteral("com.iquarn.ownWindow.test"));

    // A second call makes a second window with the same identifier.
    showWindow(ownWindowController({400, 300}), configuration);
    QXXWindow *second = lastOwnWindow();
    ASSERT_NE(second, window);
    EXPECT_EQ(qx_windowIdentifier(second), qx_windowIdentifier(window));
    closeOwnWindow(second);
    closeOwnWindow(window);
}

TEST(QXOwnWindow, ModalWindowIsShownCentredWithoutWaitingForIt) {
    // No title given and none on the controller: the window's own (empty) title stays.
    showWindow(ownWindowController({300, 200}), std::nullopt, 7, QSize(320, 466), QSize(320, 466),
               std::nullopt, std::nullopt, 3, true);
    QXXWindow *window = lastOwnWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(qx_isInModalSession());
    EXPECT_TRUE(window->title().isEmpty());
    EXPECT_LE((window->frameGeometry().center() - ownWindowScreenCentre()).manhattanLength(), 2);
    closeOwnWindow(window);
}

TEST(QXOwnWindow, ConfigurableControllerShowsWithItsOwnValues) {
    struct Configurable : QXWindowConfigurable {
        std::optional<QString> title() const override { return QStringLiteral("Settings"); }
        std::optional<QSize> defaultSize() const override { return QSize(500, 360); }
    } configurable;
    EXPECT_EQ(configurable.windowConfiguration().style, 15u);
    showWindow(ownWindowController({100, 100}), configurable);
    QXXWindow *window = lastOwnWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), QStringLiteral("Settings"));
    EXPECT_EQ(window->size(), QSize(500, 360));
    closeOwnWindow(window);
    showWindow(nullptr, QXWindowConfiguration()); // ignored
}

// The window goes after closing; a controller the caller owns keeps its view and shows again.
TEST(QXOwnWindow, OwnedControllerKeepsItsViewAcrossWindows) {
    QObject owner;
    QXViewController *controller = ownWindowController({300, 200});
    controller->setParent(&owner);
    QPointer<QWidget> view = controller->view();
    showWindow(controller, QXWindowConfiguration());
    closeOwnWindow(lastOwnWindow());
    ASSERT_FALSE(view.isNull());
    EXPECT_EQ(controller->view(), view.data());
    showWindow(controller, QXWindowConfiguration());
    QXXWindow *again = lastOwnWindow();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->contentView(), view.data());
    EXPECT_TRUE(view->isVisible());
    closeOwnWindow(again);
}

} // namespace QXOwnWindowTest
