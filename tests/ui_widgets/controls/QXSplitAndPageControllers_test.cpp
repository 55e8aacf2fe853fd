#include "ui/controls/QXPageController.h"
#include "ui/controls/QXSplitViewController.h"
#include "ui/views/QXSplitView.h"

#include "platform/log_capture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QWheelEvent>

#include <memory>

namespace QXSplitAndPageControllersTest {

class QXZeroDividerSplitController : public QXSplitViewController {
    Q_OBJECT
public:
    using QXSplitViewController::QXSplitViewController;
    bool zeroDivider() const override { return true; }
};

// A shown split controller with three panes of 200 points each.
std::unique_ptr<QXSplitViewController> threePaneController() {
    auto controller = std::make_unique<QXSplitViewController>();
    QXSplitView *split = controller->splitView();
    for (int i = 0; i < 3; ++i)
        split->addWidget(new QWidget);
    split->resize(604, 300);
    split->setSizes({200, 200, 200});
    split->show();
    return controller;
}

// Presses the divider and drags it 40 points along the split.
void dragDivider(QSplitterHandle *handle) {
    const QPointF from(0, 10);
    const QPointF to = from + QPointF(40, 0);
    QMouseEvent press(QEvent::MouseButtonPress, from, handle->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
}

TEST(QXSplitViewController, DividersAreThinOrZeroAndPanesSideBySide) {
    QXSplitViewController plain;
    QXZeroDividerSplitController zero;
    EXPECT_EQ(plain.splitView()->orientation(), Qt::Horizontal);
    EXPECT_EQ(plain.splitView()->handleWidth(), 2);
    EXPECT_EQ(zero.splitView()->handleWidth(), 0);
    EXPECT_EQ(plain.view(), plain.splitView());
}

// Qt widens a thin handle into the panes to make it easier to grab: only the divider's own
// thickness is drawn, so a zero divider draws nothing over its panes.
TEST(QXSplitViewController, OnlyTheDividersOwnThicknessIsDrawn) {
    QXSplitViewController plain;
    QXZeroDividerSplitController zero;
    for (QXSplitViewController *controller :
         {static_cast<QXSplitViewController *>(&plain), static_cast<QXSplitViewController *>(&zero)}) {
        QXSplitView *split = controller->splitView();
        split->setDividerColorCreator([] { return QColor(Qt::red); });
        for (int i = 0; i < 2; ++i) {
            auto *pane = new QWidget;
            pane->setAutoFillBackground(true);
            QPalette palette = pane->palette();
            palette.setColor(QPalette::Window, Qt::white);
            pane->setPalette(palette);
            split->addWidget(pane);
        }
        const int thickness = split->handleWidth();
        split->resize(100 + thickness, 20);
        split->setSizes({50, 50});
        split->show();
        const QImage image = split->grab().toImage();
        int red = 0;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, 10) == QColor(Qt::red)) ++red;
        EXPECT_EQ(red, thickness);
    }
}

TEST(QXSplitViewController, ChosenOrAllDividersTakeNoMouseButPanesResizeInCode) {
    struct Case {
        const char *name;
        bool disableAll;
        QList<int> indexes;
    } cases[] = {
        {"all draggable", false, {}},
        {"divider 1 inert", false, {1}},
        {"all inert, whatever the list", true, {1}},
    };
    for (const Case &c : cases) {
        std::unique_ptr<QXSplitViewController> controller = threePaneController();
        controller->setDisableDividerCursor(c.disableAll);
        controller->setNeedDisableCursorIndex(c.indexes);
        QXSplitView *split = controller->splitView();
        for (int divider = 0; divider < 2; ++divider) {
            const bool inert = c.disableAll || c.indexes.contains(divider);
            const QList<int> before = split->sizes();
            dragDivider(split->handle(divider + 1));
            const QList<int> after = split->sizes();
            // A drag moves the divider to the right: the pane before it grows.
            EXPECT_EQ(after[divider] > before[divider], !inert) << c.name << " divider " << divider;
            if (inert) {
                EXPECT_EQ(after, before) << c.name;
            }
            EXPECT_EQ(split->handle(divider + 1)->cursor().shape(),
                      inert ? Qt::ArrowCursor : Qt::SplitHCursor)
                << c.name << " divider " << divider;
            EXPECT_EQ(controller->effectiveRectForDrawnRect({10, 0, 2, 300}, divider).isEmpty(), inert)
                << c.name;
        }
        split->setSizes({100, 300, 200});
        EXPECT_EQ(split->sizes(), QList<int>({100, 300, 200})) << c.name;
    }
}

TEST(QXSplitViewController, OnlyDividersBeyondThePanesAreHidden) {
    std::unique_ptr<QXSplitViewController> controller = threePaneController();
    const std::pair<int, bool> cases[] = {{-1, true}, {0, false}, {1, false}, {2, true}, {5, true}};
    for (const auto &[index, hidden] : cases)
        EXPECT_EQ(controller->shouldHideDividerAtIndex(index), hidden) << index;
}

TEST(QXSplitViewController, DeallocLineNamesTheClassAtInfoLevelOnly) {
    const QString expected = QStringLiteral("dealloc ") + QChar(0x10) +
                             QString::fromLatin1(QXZeroDividerSplitController::staticMetaObject.className());
    {
        qx::test::ScopedMask mask(qx::log::level::Info);
        qx::test::ScopedCapture capture;
        auto controller = std::make_unique<QXZeroDividerSplitController>();
        controller->view();
        controller.reset();
        EXPECT_TRUE(capture.messages().contains(expected));
    }
    {
        qx::test::ScopedMask mask(qx::log::level::Warning);
        qx::test::ScopedCapture capture;
        auto controller = std::make_unique<QXZeroDividerSplitController>();
        controller->view();
        controller.reset();
        EXPECT_FALSE(capture.messages().contains(expected));
    }
}

// ---- page controller ----------------------------------------------------------------------

TEST(QXPageSwipeTracker, OneTurnPerGestureAndPerSidewaysNotch) {
    using Phase = QXPageSwipeTracker::Phase;
    struct Step {
        Phase phase;
        QPointF pixel, angle;
        int turn;
    };
    struct Case {
        const char *name;
        QList<Step> steps;
    } cases[] = {
        {"gesture to the left turns forward once",
         {{Phase::begin, {-10, 0}, {}, 0},
          {Phase::update, {-35, 2}, {}, 1},
          {Phase::update, {-60, 0}, {}, 0},
          {Phase::end, {0, 0}, {}, 0}}},
        {"gesture to the right turns back",
         {{Phase::begin, {20, 0}, {}, 0}, {Phase::update, {25, 0}, {}, -1}, {Phase::end, {}, {}, 0}}},
        {"mostly vertical gesture turns nothing",
         {{Phase::begin, {-30, -40}, {}, 0}, {Phase::update, {-20, -40}, {}, 0}, {Phase::end, {}, {}, 0}}},
        {"a new gesture may turn again",
         {{Phase::begin, {-50, 0}, {}, 1}, {Phase::end, {}, {}, 0}, {Phase::begin, {-50, 0}, {}, 1}}},
        {"classic wheel notches",
         {{Phase::none, {}, {-120, 0}, 1},
          {Phase::none, {}, {120, 0}, -1},
          {Phase::none, {}, {0, -120}, 0},
          {Phase::none, {}, {-60, 0}, 0}}},
    };
    for (const Case &c : cases) {
        QXPageSwipeTracker tracker;
        int i = 0;
        for (const Step &step : c.steps)
            EXPECT_EQ(tracker.feed(step.phase, step.pixel, step.angle), step.turn)
                << c.name << " step " << i++;
    }
}

void sendWheel(QWidget *target, const QPoint &pixel, const QPoint &angle,
               Qt::ScrollPhase phase = Qt::NoScrollPhase) {
    const QPointF at(10, 10);
    QWheelEvent wheel(at, target->mapToGlobal(at), pixel, angle, Qt::NoButton, Qt::NoModifier, phase, false);
    QApplication::sendEvent(target, &wheel);
}

TEST(QXPageController, SwipesTurnPagesUnlessSwipingIsOff) {
    QXPageController controller;
    QStringList transitions;
    QObject::connect(&controller, &QXPageController::willStartLiveTransition, [&] { transitions << "will"; });
    QObject::connect(&controller, &QXPageController::didTransitionToIndex,
                     [&](int index) { transitions << QString::number(index); });
    QObject::connect(&controller, &QXPageController::didEndLiveTransition, [&] { transitions << "end"; });
    auto *scroll = new QScrollArea;
    auto *tall = new QWidget;
    tall->setFixedSize(200, 2000);
    scroll->setWidget(tall);
    controller.addPage(scroll);
    controller.addPage(new QWidget);
    controller.addPage(new QWidget);
    QWidget *view = controller.view();
    view->resize(300, 300);
    view->show();
    ASSERT_EQ(controller.selectedIndex(), 0);

    sendWheel(view, {}, {-120, 0});
    EXPECT_EQ(controller.selectedIndex(), 1);
    EXPECT_EQ(transitions, QStringList({"will", "1", "end"}));
    sendWheel(view, {}, {-120, 0});
    sendWheel(view, {}, {-120, 0}); // no page after the last
    EXPECT_EQ(controller.selectedIndex(), 2);
    sendWheel(view, {-50, 0}, {}, Qt::ScrollBegin);
    sendWheel(view, {}, {}, Qt::ScrollEnd);
    EXPECT_EQ(controller.selectedIndex(), 2);
    sendWheel(view, {60, 0}, {}, Qt::ScrollBegin);
    EXPECT_EQ(controller.selectedIndex(), 1);

    controller.setDisableSwipe(true);
    controller.setSelectedIndex(0);
    transitions.clear();
    sendWheel(view, {}, {-120, 0});
    sendWheel(view, {-80, 0}, {}, Qt::ScrollBegin);
    EXPECT_EQ(controller.selectedIndex(), 0);
    EXPECT_TRUE(transitions.isEmpty());
    // The page's own scroll view still scrolls.
    sendWheel(scroll->viewport(), {}, {0, -120});
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);

    controller.setSelectedIndex(7); // ignored
    EXPECT_EQ(controller.selectedIndex(), 0);
}

} // namespace QXSplitAndPageControllersTest

#include "QXSplitAndPageControllers_test.moc"
