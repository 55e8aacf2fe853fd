#include "ui/views/QXView.h"
#include "ui/views/QXWindow.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

namespace QXViewTest {

namespace {

void clickWidget(QWidget *widget, QPoint at) {
    const QPointF global = widget->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The application tries shortcuts (after the override) before it delivers a key press.
void pressKey(QWidget *focus, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(focus, &release);
}

} // namespace

class CountingView : public QXView {
public:
    using QXView::QXView;
    int customizedCount = 0;
    int presses = 0;
    QWidget *childMadeInCustomized = nullptr;

protected:
    void customized() override {
        QXView::customized();
        ++customizedCount;
        childMadeInCustomized = new QWidget(this);
    }
    void mousePressEvent(QMouseEvent *event) override {
        ++presses;
        QXView::mousePressEvent(event);
    }
};

// Records presses that reach it (and accepts them, like a control would).
class PressRecorder : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override {
        ++presses;
        event->accept();
    }
};

TEST(QXView, EveryWayOfMakingAViewRunsCustomizedOnce) {
    QObject target;
    std::unique_ptr<CountingView> made(QXView::make<CountingView>());
    std::unique_ptr<CountingView> framed(QXView::instanceWithFrame<CountingView>(QRect(1, 2, 30, 40)));
    std::unique_ptr<CountingView> targeted(QXView::withTarget<CountingView>(&target, [](QObject *) {}));
    for (CountingView *view : {made.get(), framed.get(), targeted.get()}) {
        EXPECT_EQ(view->customizedCount, 1);
        EXPECT_NE(view->childMadeInCustomized, nullptr);
    }
    EXPECT_EQ(framed->geometry(), QRect(1, 2, 30, 40));
    EXPECT_EQ(targeted->target(), &target);
    EXPECT_TRUE(targeted->action());
    EXPECT_TRUE(targeted->geometry().isEmpty());

    // A view made with its public constructor is customised before it is first shown.
    CountingView plain;
    EXPECT_EQ(plain.customizedCount, 0);
    plain.show();
    EXPECT_EQ(plain.customizedCount, 1);
    plain.customizeIfNeeded();
    EXPECT_EQ(plain.customizedCount, 1);
}

TEST(QXView, DisabledMouseDownIsSwallowedBeforeTheParent) {
    PressRecorder parent;
    parent.resize(200, 200);
    auto *view = QXView::make<CountingView>(QRect(0, 0, 100, 100), &parent);
    parent.show();

    clickWidget(view, QPoint(10, 10));
    EXPECT_EQ(view->presses, 1);
    EXPECT_EQ(parent.presses, 1); // the base ignores a press, so it travels on

    view->setDisableMouseDown(true);
    clickWidget(view, QPoint(10, 10));
    EXPECT_EQ(parent.presses, 1);
}

TEST(QXView, BannedClicksReachTheViewAndNoChildEvenOneAddedLater) {
    auto *view = QXView::make<CountingView>(QRect(0, 0, 200, 100));
    std::unique_ptr<QWidget> owner(view);
    auto *button = new QPushButton(QStringLiteral("B"), view);
    button->setGeometry(10, 10, 80, 30);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    view->show();
    ASSERT_TRUE(qx::test::waitUntil([&] { return view->isVisible(); }));

    auto clickAt = [](QWidget *top, QPoint p) {
        QWidget *hit = top->childAt(p);
        QWidget *receiver = hit ? hit : top;
        const QPoint local = receiver->mapFrom(top, p);
        clickWidget(receiver, local);
    };

    clickAt(view, QPoint(20, 20));
    EXPECT_EQ(clicks, 1);

    view->setBannedMouseClick(true);
    clickAt(view, QPoint(20, 20));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(view->presses, 1);

    auto *later = new QPushButton(QStringLiteral("L"), view);
    later->setGeometry(100, 10, 80, 30);
    later->show();
    int laterClicks = 0;
    QObject::connect(later, &QPushButton::clicked, [&] { ++laterClicks; });
    clickAt(view, QPoint(120, 20));
    EXPECT_EQ(laterClicks, 0);
    EXPECT_EQ(view->presses, 2);

    view->setBannedMouseClick(false);
    clickAt(view, QPoint(20, 20));
    EXPECT_EQ(clicks, 2);
}

TEST(QXView, AScrollOverAViewIsToldAndLeftForTheScrollArea) {
    QXView view;
    int told = 0;
    bool acceptedWhenTold = true;
    view.setScrollWheelAction([&](QWheelEvent *event) {
        ++told;
        acceptedWhenTold = event->isAccepted();
    });
    const QPoint at(20, 20);
    QWheelEvent wheel(at, view.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    EXPECT_EQ(told, 1);
    // Ignored, so the application hands it on to the enclosing scroll area.
    EXPECT_FALSE(acceptedWhenTold);
    EXPECT_FALSE(wheel.isAccepted());
}

TEST(QXView, TrackingAndCursorHelpers) {
    QXView view;
    view.setAddCursorRect(true);
    EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
    view.setAddCursorRect(false);
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);

    EXPECT_FALSE(view.hasMouseTracking());
    qx_addTrackingArea(&view);
    qx_addTrackingArea(&view);
    EXPECT_TRUE(view.hasMouseTracking());

    view.setGeometry(10, 20, 30, 40);
    qx_setWidth(&view, 50);
    EXPECT_EQ(view.geometry(), QRect(10, 20, 50, 40));
    qx_setMinX(&view, 0);
    EXPECT_EQ(view.geometry(), QRect(0, 20, 50, 40));
    EXPECT_EQ(qx_maxY(&view), 60);
    EXPECT_EQ(qx_width(nullptr), 0);

    const int before = int(view.children().size());
    qx_addSubviews(&view, {});
    qx_addSubviews(&view, {nullptr});
    EXPECT_EQ(int(view.children().size()), before);
}

TEST(QXView, ToolTipsWakeUpAfterFiftyMilliseconds) {
    QXViewStyle style;
    EXPECT_EQ(style.styleHint(QStyle::SH_ToolTip_WakeUpDelay), 50);
}

// ---- key equivalents ----

TEST(QXView, KeyEquivalentsGoToTheFirstViewThatTakesThem) {
    QXKeyEquivalentDispatcher::install();
    QWidget window;
    window.resize(300, 200);
    auto *edit = new QLineEdit(&window);
    auto *outer = QXView::make<QXView>(QRect(0, 40, 200, 100), &window);
    auto *inner = QXView::make<QXView>(QRect(0, 0, 50, 50), outer);
    auto *sibling = QXView::make<QXView>(QRect(0, 150, 50, 40), &window);
    auto *watcher = new QXBaseView(&window);
    auto *save = new QAction(&window);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    window.addAction(save);
    int saves = 0;
    QObject::connect(save, &QAction::triggered, [&] { ++saves; });
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    ASSERT_TRUE(qx::test::waitUntil([&] { return QApplication::focusWidget() == edit; }));

    QStringList calls;
    watcher->setBlock([&](QKeyEvent *) { calls << "watcher"; });
    // Nobody takes it: the watcher saw it and left it to the shortcut.
    pressKey(edit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(calls, QStringList{"watcher"});
    EXPECT_EQ(saves, 1);

    const struct {
        bool outer, inner, sibling;
        QString taker;
    } cases[] = {
        {true, true, true, "outer"},  // a parent before its children
        {false, true, true, "inner"}, // children before later siblings
        {false, false, true, "sibling"},
    };
    for (const auto &c : cases) {
        calls.clear();
        outer->setKeyEquivalentAction(c.outer ? QXView::KeyAction([&](QKeyEvent *) { calls << "outer"; })
                                              : nullptr);
        inner->setKeyEquivalentAction(c.inner ? QXView::KeyAction([&](QKeyEvent *) { calls << "inner"; })
                                              : nullptr);
        sibling->setKeyEquivalentAction(
            c.sibling ? QXView::KeyAction([&](QKeyEvent *) { calls << "sibling"; }) : nullptr);
        // Consumed: no shortcut runs and the press does not reach the field.
        pressKey(edit, Qt::Key_S, Qt::ControlModifier);
        pressKey(edit, Qt::Key_A, Qt::MetaModifier, QStringLiteral("a"));
        EXPECT_EQ(calls, (QStringList{c.taker, c.taker})) << c.taker.toStdString();
        EXPECT_EQ(saves, 1);
        EXPECT_TRUE(edit->text().isEmpty());
    }

    // Plain typing is no key equivalent; a hidden view is not asked.
    calls.clear();
    pressKey(edit, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(edit->text(), QStringLiteral("a"));
    outer->setKeyEquivalentAction(nullptr);
    inner->setKeyEquivalentAction(nullptr);
    sibling->hide();
    pressKey(edit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(calls, QStringList{"watcher"});
    EXPECT_EQ(saves, 2);
}

} // namespace QXViewTest
