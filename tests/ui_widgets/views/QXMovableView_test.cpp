// The movable view's drag steps and the container kept inside its parent.
#include "ui/views/QXMovableView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <vector>

namespace qx_movable_view_test {

TEST(QXMovableDragStep, KeepsTheContainerTwoPointsInside) {
    struct Case {
        QRectF container;
        QSizeF parent;
        QPointF origin;
    };
    const std::vector<Case> cases = {
        {{10, 10, 100, 50}, {400, 300}, {10, 10}},   // already inside
        {{10, 10, 100, 50}, {100, 300}, {-2, 10}},   // parent too small: the upper limit wins
        {{-30, 290, 100, 50}, {400, 300}, {2, 248}}, // pushed back from both sides
        {{350, 0, 100, 50}, {400, 300}, {298, 2}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXMovableDragStep::keptInside(c.container, c.parent), c.origin) << c.container.x();
}

TEST(QXMovableDragStep, HeldAxisKeepsMeasuringFromWhereItLeft) {
    // Container x 100 in a parent leaving maxX 110; the pointer goes 20, 25, 5, -1 from x 0.
    const QSizeF parent(212, 300); // 212 - 100 - 2 = 110
    QRectF container(100, 50, 100, 50);
    QPointF mouseDown(0, 0);
    const std::vector<std::pair<qreal, qreal>> steps = {{20, 110}, {25, 110}, {5, 110}, {-1, 109}};
    for (const auto &[pointerX, expectedX] : steps) {
        const auto step = QXMovableDragStep::follow({pointerX, 0}, mouseDown, container, false, parent, true);
        EXPECT_EQ(step.origin.x(), expectedX) << pointerX;
        container.moveTopLeft(step.origin);
        mouseDown = step.mouseDownPoint;
        EXPECT_EQ(mouseDown.x(), pointerX == -1 ? -1 : 0);
    }

    // Beyond both edges at once: the corner, measured from the pointer again.
    const auto corner = QXMovableDragStep::follow({-500, -500}, {0, 0}, QRectF(50, 50, 100, 50), false,
                                                  QSizeF(400, 300), true);
    EXPECT_EQ(corner.origin, QPointF(2, 2));
    EXPECT_EQ(corner.mouseDownPoint, QPointF(-500, -500));

    // inBorder off (or no parent): the container follows the pointer past every edge.
    const auto free = QXMovableDragStep::follow({-500, 40}, {0, 0}, QRectF(50, 50, 100, 50), false,
                                                QSizeF(400, 300), false);
    EXPECT_EQ(free.origin, QPointF(-450, 90));
    EXPECT_EQ(free.mouseDownPoint, QPointF(-500, 40));

    // A flipped container moves against the window's y.
    const auto flipped =
        QXMovableDragStep::follow({0, 10}, {0, 0}, QRectF(0, 50, 10, 10), true, std::nullopt, false);
    EXPECT_EQ(flipped.origin.y(), 40);
}

class MovableFixture : public testing::Test {
protected:
    QWidget parent;
    QWidget *container = nullptr;
    QXMovableView *handle = nullptr;

    void SetUp() override {
        parent.resize(400, 300);
        container = new QWidget(&parent);
        container->setGeometry(10, 10, 100, 50);
        handle = new QXMovableView(container);
        handle->setGeometry(0, 0, 20, 20);
        parent.show();
    }
    void send(QEvent::Type type, QPoint windowPos, Qt::MouseButtons buttons) {
        const QPointF local = handle->mapFrom(&parent, windowPos);
        QMouseEvent event(type, local, QPointF(windowPos), QPointF(parent.mapToGlobal(windowPos)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    }
};

TEST_F(MovableFixture, DragMovesTheContainerWithThePointer) {
    EXPECT_TRUE(handle->isViewDidAppeared());
    send(QEvent::MouseButtonPress, {15, 15}, Qt::LeftButton);
    send(QEvent::MouseMove, {25, 35}, Qt::LeftButton); // right 10, down 20
    EXPECT_EQ(container->pos(), QPoint(20, 30));
    send(QEvent::MouseMove, {-100, 35}, Qt::LeftButton); // inBorder off: past the edge
    EXPECT_EQ(container->pos(), QPoint(-105, 30));
    send(QEvent::MouseButtonRelease, {-100, 35}, Qt::NoButton);
    send(QEvent::MouseMove, {0, 0}, Qt::NoButton); // no drag after the release
    EXPECT_EQ(container->pos(), QPoint(-105, 30));

    // The next press starts from its own location; inBorder holds the margin.
    container->move(10, 10);
    handle->setInBorder(true);
    send(QEvent::MouseButtonPress, {12, 12}, Qt::LeftButton);
    send(QEvent::MouseMove, {-50, -50}, Qt::LeftButton);
    EXPECT_EQ(container->pos(), QPoint(2, 2));
    send(QEvent::MouseButtonRelease, {-50, -50}, Qt::NoButton);
}

TEST_F(MovableFixture, ParentResizePushesTheContainerBackInside) {
    parent.resize(400, 250);
    EXPECT_EQ(container->pos(), QPoint(10, 10)); // still inside: unchanged
    parent.resize(100, 300);
    EXPECT_EQ(container->pos(), QPoint(-2, 10));

    // A handle shown before it has a parent chain starts watching once it gets one.
    QWidget other;
    other.resize(200, 200);
    auto *box = new QWidget();
    box->setGeometry(150, 150, 80, 80);
    auto *late = new QXMovableView(box);
    late->show();
    box->setParent(&other);
    EXPECT_EQ(box->pos(), QPoint(118, 118));
    other.show();
    other.resize(200, 199);
    EXPECT_EQ(box->pos(), QPoint(118, 117));
}

} // namespace qx_movable_view_test
