#include "ui/views/QXViewController.h"
#include "ui/views/QXBaseViewController.h"
#include "ui/views/QXWindowController.h"

#include "support/wait.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXControlHelpers.h"
#include "ui/views/QXView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <memory>
#include <vector>

namespace {

class LoadCounting : public QXViewController {
public:
    using QXViewController::QXViewController;
    int loads = 0;
    QWidget *viewAtLoad = nullptr;

protected:
    void viewDidLoad() override {
        ++loads;
        viewAtLoad = view();
    }
};

TEST(QXViewControllerTest, LoadsItsViewOnceOnFirstUseWithTheDarkBackground) {
    struct Case {
        const char *name;
        std::function<std::unique_ptr<LoadCounting>(QWidget *given)> make;
        bool givesView;
        QRect geometry;
    };
    const std::vector<Case> cases = {
        {"plain", [](QWidget *) { return std::make_unique<LoadCounting>(); }, false, QRect(0, 0, 300, 300)},
        {"zero frame", [](QWidget *) { return std::make_unique<LoadCounting>(QRectF()); }, false,
         QRect(0, 0, 300, 300)},
        {"frame", [](QWidget *) { return std::make_unique<LoadCounting>(QRectF(10, 20, 120, 80)); }, false,
         QRect(10, 20, 120, 80)},
        {"sizeless frame away from the origin",
         [](QWidget *) { return std::make_unique<LoadCounting>(QRectF(10, 20, 0, 0)); }, false,
         QRect(10, 20, 0, 0)},
        {"given view", [](QWidget *given) { return std::make_unique<LoadCounting>(given); }, true,
         QRect(0, 0, 40, 30)},
        {"null view",
         [](QWidget *) { return std::make_unique<LoadCounting>(static_cast<QWidget *>(nullptr)); }, false,
         QRect(0, 0, 300, 300)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *given = new QWidget();
        given->resize(40, 30);
        auto controller = c.make(given);
        EXPECT_FALSE(controller->isViewLoaded());
        QWidget *view = controller->view();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(controller->view(), view);
        EXPECT_EQ(controller->loads, 1);
        EXPECT_EQ(controller->viewAtLoad, view);
        EXPECT_EQ(view == given, c.givesView);
        EXPECT_EQ(qobject_cast<QXView *>(view) != nullptr, !c.givesView);
        EXPECT_EQ(view->geometry(), c.geometry);
        EXPECT_EQ(app_backgroundColor(view), QXPalette::C001().correctParam());
        if (!c.givesView) delete given;
    }
}

TEST(QXViewControllerTest, AppearStepsRunInOrderAndTheFlagSpansWillAppearToDidDisappear) {
    QXViewController controller;
    std::vector<std::pair<std::string, bool>> steps;
    auto record = [&](const char *name) {
        return [&, name] { steps.emplace_back(name, controller.isViewHadAppeared()); };
    };
    controller.setViewWillAppearAction(record("willAppear"));
    controller.setViewDidAppearAction(record("didAppear"));
    controller.setViewWillDisAppearAction(record("willDisappear"));
    controller.setViewDidDisAppearAction(record("didDisappear"));

    controller.view()->show();
    ASSERT_EQ(steps.size(), 1u); // did-appear comes on the next turn
    ASSERT_TRUE(qx::test::waitUntil([&] { return steps.size() == 2; }));
    controller.view()->hide();
    const std::vector<std::pair<std::string, bool>> expected = {
        {"willAppear", true}, {"didAppear", true}, {"willDisappear", true}, {"didDisappear", false}};
    EXPECT_EQ(steps, expected);

    // Hidden again before the posted did-appear runs: it never runs.
    steps.clear();
    controller.view()->show();
    controller.view()->hide();
    bool turned = false;
    QMetaObject::invokeMethod(
        qApp, [&] { turned = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(qx::test::waitUntil([&] { return turned; }));
    const std::vector<std::pair<std::string, bool>> cancelled = {
        {"willAppear", true}, {"willDisappear", true}, {"didDisappear", false}};
    EXPECT_EQ(steps, cancelled);
}

class ColorPanelTest : public testing::Test {
protected:
    void TearDown() override {
        if (QColorDialog *panel = QXViewController::sharedColorPanel()) panel->hide();
    }
};

TEST_F(ColorPanelTest, OnlyThePanelsTargetHearsItsColoursAndItsClosing) {
    auto first = std::make_unique<QXViewController>();
    auto second = std::make_unique<QXViewController>();
    std::vector<QColor> firstHeard, secondHeard;
    first->setColorPickResult([&](const QColor &c) { firstHeard.push_back(c); });
    QColorDialog *panel = second->pickColorWithResult([&](const QColor &c) { secondHeard.push_back(c); });
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(QXViewController::colorPanelTarget(), second.get());

    panel->setCurrentColor(QColor(10, 20, 30));
    ASSERT_EQ(secondHeard.size(), 1u);
    EXPECT_EQ(secondHeard.back(), QColor(10, 20, 30));

    // An ordinary window closing tells nobody.
    QWidget other;
    other.show();
    other.close();
    EXPECT_EQ(secondHeard.size(), 1u);

    panel->close();
    ASSERT_EQ(secondHeard.size(), 2u);
    EXPECT_EQ(secondHeard.back(), QColor(10, 20, 30));
    EXPECT_TRUE(firstHeard.empty());
}

TEST_F(ColorPanelTest, ReleasingTheTargetClosesThePanelAndOthersLeaveItOpen) {
    auto target = std::make_unique<QXViewController>();
    auto bystander = std::make_unique<QXViewController>();
    int heard = 0;
    QColorDialog *panel = target->pickColorWithResult([&](const QColor &) { ++heard; });
    bystander.reset();
    EXPECT_TRUE(panel->isVisible());
    target.reset();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(QXViewController::colorPanelTarget(), nullptr);
    EXPECT_EQ(heard, 0);
}

class PressProbe : public QObject {
public:
    int presses = 0;
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonPress) ++presses;
        return false;
    }
};

void sendPress(QWidget *view) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &press);
}

TEST(QXCollectionViewItemTest, DisablingClicksLoadsTheViewAndEatsPressesUntilEnabled) {
    QXCollectionViewItem item;
    EXPECT_FALSE(item.isViewLoaded());
    item.setDisableClick(false);
    ASSERT_TRUE(item.isViewLoaded());
    PressProbe probe;
    item.view()->installEventFilter(&probe);
    sendPress(item.view());
    EXPECT_EQ(probe.presses, 1);
    item.setDisableClick(true);
    item.setDisableClick(true);
    sendPress(item.view());
    EXPECT_EQ(probe.presses, 1);
    auto *clickable = qobject_cast<QXClickableView *>(item.view());
    ASSERT_NE(clickable, nullptr);
    EXPECT_TRUE(clickable->disableClick());
    int clicks = 0;
    QObject::connect(clickable, &QXClickableView::clicked, [&] { ++clicks; });
    auto sendRelease = [&] {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(clickable, &release);
    };
    sendRelease();
    EXPECT_EQ(clicks, 0);
    item.setDisableClick(false);
    sendPress(item.view());
    EXPECT_EQ(probe.presses, 2);
    sendRelease();
    EXPECT_EQ(clicks, 1);
}

TEST(QXCollectionViewItemTest, EveryReuseSendsOneUnitToEverySubscriber) {
    QXCollectionViewItem item;
    int a = 0, b = 0;
    auto da = item.rac_prepareForReuseSignal().subscribe([&](qx::Unit) { ++a; });
    auto db = item.rac_prepareForReuseSignal().subscribe([&](qx::Unit) { ++b; });
    item.prepareForReuse();
    item.prepareForReuse();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
}

TEST(QXWindowControllerTest, AWindowFromAControllerTakesItsViewsSizeAndIsCentred) {
    auto *content = new QXViewController(QRectF(0, 0, 320, 200));
    QXWindowController controller(content, QXWindowStyleMaskTitled | QXWindowStyleMaskClosable);
    ASSERT_NE(controller.window(), nullptr);
    EXPECT_EQ(controller.contentView(), content->view());
    EXPECT_EQ(controller.contentViewController(), content);
    controller.showWindow();
    EXPECT_EQ(controller.window()->contentView()->size(), QSize(320, 200));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QRect centred(QPoint(), controller.window()->size());
    centred.moveCenter(screen.center());
    EXPECT_EQ(controller.window()->pos(), centred.topLeft());
    EXPECT_EQ(app_backgroundColor(controller.window()), QXPalette::C001().correctParam());
}

} // namespace

TEST(QXViewControllerTest, AControllerOwnedByItsOwnViewGoesWithItOnce) {
    // The view is a top-level widget that owns its controller: deleting the view deletes the
    // controller, which must not delete the view a second time.
    auto *controller = new QXViewController(QRectF(0, 0, 120, 80));
    QPointer<QWidget> view = controller->view();
    QPointer<QXViewController> guard = controller;
    controller->setParent(view);
    delete view.data();
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(view.isNull());
}

TEST(QXViewControllerTest, ABasePageStartsAsAHundredPointViewOnThePageBackground) {
    QXBaseViewController controller;
    QWidget *view = controller.view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 100, 100));
    EXPECT_EQ(app_backgroundColor(view), QXPalette::C001().correctParam());
}
