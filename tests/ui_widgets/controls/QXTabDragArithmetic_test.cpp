#include "ui/controls/QXTabDragArithmetic.h"
#include "ui/controls/QXTabsStripGeometry.h"

#include <gtest/gtest.h>

namespace {

using G = QXTabsStripGeometry;

QList<QRectF> tabRow(const QList<qreal> &xs, qreal width = 100, qreal height = 30) {
    QList<QRectF> frames;
    for (qreal x : xs)
        frames.append(QRectF(x, 0, width, height));
    return frames;
}

// A pressed tab: the press recorded its slot, frame and the strip's last tab.
QXTabDragState pressedAt(const QRectF &frame, const QRectF &last, const QPointF &pointer) {
    QXTabDragState state;
    state.mouseDowned = true;
    state.mouseDownPoint = pointer;
    state.dragedPreviewPoint = frame.topLeft();
    state.draggingUpFrame = frame;
    state.lastItemRect = last;
    return state;
}

TEST(QXTabDragArithmetic, SideLinesAndContentOfATab) {
    const QXTabItemLayout parts = QXTabDragArithmetic::layout(QSizeF(100, 30));
    EXPECT_EQ(parts.leftLine, QRectF(0, 0, 0.75, 30));
    EXPECT_EQ(parts.content, QRectF(0.75, 0, 98.5, 30));
    EXPECT_EQ(parts.rightLine, QRectF(99.25, 0, 0.75, 30));
    // On whole pixels the three parts still touch and fill the tab.
    const QRect left = QXTabDragArithmetic::alignedRect(parts.leftLine);
    const QRect content = QXTabDragArithmetic::alignedRect(parts.content);
    const QRect right = QXTabDragArithmetic::alignedRect(parts.rightLine);
    EXPECT_EQ(left.x() + left.width(), content.x());
    EXPECT_EQ(content.x() + content.width(), right.x());
    EXPECT_EQ(right.x() + right.width(), 100);
}

TEST(QXTabDragArithmetic, ViewAtPointTakesTheFirstFrameAndLeavesMaximumEdgesOut) {
    const QList<QRectF> touching = tabRow({0, 100});
    const QList<QRectF> overlapping = {QRectF(50, 0, 100, 30), QRectF(0, 0, 100, 30)};
    struct Case {
        QList<QRectF> frames;
        QPointF point;
        std::optional<int> expected;
    } cases[] = {
        {touching, {100, 0}, 1}, // the shared edge belongs to the right tab
        {touching, {99.5, 29}, 0},  {touching, {200, 0}, std::nullopt}, {touching, {50, 30}, std::nullopt},
        {overlapping, {60, 10}, 0}, {{}, {0, 0}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXTabDragArithmetic::viewAtPoint(c.frames, c.point), c.expected)
            << c.point.x() << "," << c.point.y();
}

TEST(QXTabDragArithmetic, DragOutNeedsAVerticalPullWhileTheStripLetsTabsOut) {
    struct Case {
        bool canDragOut;
        qreal x, y, net;
        bool expected;
    } cases[] = {
        {true, 40, 0, 0, false},   // purely horizontal
        {true, 5, 11, 11, true},   // vertical at once
        {true, 10, 20, 20, false}, // once 10 sideways, only a net pull over 30 counts
        {true, 15, 31, 31, true},  {true, 15, 31, -31, true}, // either direction
        {true, 15, 40, 0, false},                             // up and down again
        {false, 0, 50, 50, false},
    };
    for (const Case &c : cases) {
        QXTabDragState state;
        state.xDragPadding = c.x;
        state.yDragPadding = c.y;
        state.yDragRealPadding = c.net;
        EXPECT_EQ(QXTabDragArithmetic::shouldBeginDragOut(c.canDragOut, state), c.expected)
            << c.x << " " << c.y << " " << c.net;
    }
}

TEST(QXTabDragArithmetic, SlotMovesDropTheFraction) {
    // The dragged tab (raised, so last in child order) left slot 0; three neighbours follow.
    QList<QRectF> frames = tabRow({100, 200, 300, 0});
    QXTabDragState state = pressedAt(frames.at(3), frames.at(2), {50, 15});

    EXPECT_EQ(QXTabDragArithmetic::moveSlots(frames, 3, state, 99, false), 0);
    EXPECT_EQ(state.dragedPreviewPoint, QPointF(0, 0));

    EXPECT_EQ(QXTabDragArithmetic::moveSlots(frames, 3, state, 250, false), 2);
    EXPECT_EQ(frames.at(0).x(), 0);
    EXPECT_EQ(frames.at(1).x(), 100);
    EXPECT_EQ(frames.at(2).x(), 300);
    EXPECT_EQ(state.dragedPreviewPoint, QPointF(200, 0));
    EXPECT_EQ(state.draggingUpFrame, QRectF(200, 0, 100, 30)); // the last tab that jumped, before it jumped

    // Back to the left over a slot with no tab: nothing jumps and the frame is cleared.
    QList<QRectF> lone = tabRow({0});
    QXTabDragState alone = pressedAt(lone.at(0), lone.at(0), {50, 15});
    EXPECT_EQ(QXTabDragArithmetic::moveSlots(lone, 0, alone, 100, true), 1);
    EXPECT_EQ(alone.dragedPreviewPoint, QPointF(-100, 0));
    EXPECT_EQ(alone.draggingUpFrame, QRectF());
}

TEST(QXTabDragArithmetic, DraggingOverMoreThanHalfANeighbourMovesItIntoTheSlot) {
    QList<QRectF> frames = tabRow({100, 200, 0});
    QXTabDragState state = pressedAt(frames.at(2), frames.at(1), {50, 15});

    // 40 to the right covers 40 of the neighbour: nothing jumps.
    QXTabDragStep step = QXTabDragArithmetic::dragStep(frames, 2, state, {90, 15}, 300, true);
    EXPECT_EQ(step.origin, QPointF(40, 0));
    EXPECT_EQ(step.slotsMoved, 0);
    EXPECT_EQ(frames.at(0).x(), 100);

    // 20 more: 60 of it, past half.
    step = QXTabDragArithmetic::dragStep(frames, 2, state, {110, 15}, 300, true);
    EXPECT_EQ(step.origin, QPointF(60, 0));
    EXPECT_EQ(step.slotsMoved, 1);
    EXPECT_EQ(frames.at(0).x(), 0);
    EXPECT_EQ(state.dragedPreviewPoint, QPointF(100, 0));
    EXPECT_FALSE(step.dragOutFrame);
}

TEST(QXTabDragArithmetic, TheTabStaysInsideTheStrip) {
    QList<QRectF> frames = tabRow({100, 0});
    QXTabDragState state = pressedAt(frames.at(1), frames.at(0), {50, 15});
    EXPECT_EQ(QXTabDragArithmetic::dragStep(frames, 1, state, {-80, 15}, 200, true).origin, QPointF(0, 0));
    // Without a scroll view the press point stays where it was while the tab is held at an edge.
    EXPECT_EQ(state.mouseDownPoint, QPointF(50, 15));
    EXPECT_EQ(QXTabDragArithmetic::dragStep(frames, 1, state, {400, 15}, 200, true).origin, QPointF(100, 0));
}

TEST(QXTabDragArithmetic, AVerticalPullHandsTheFrameMovedByTheNetPull) {
    QList<QRectF> frames = tabRow({100, 0});
    QXTabDragState state = pressedAt(frames.at(1), frames.at(0), {50, 15});
    const QXTabDragStep step = QXTabDragArithmetic::dragStep(frames, 1, state, {52, 27}, 200, true);
    ASSERT_TRUE(step.dragOutFrame);
    EXPECT_EQ(*step.dragOutFrame, QRectF(0, 12, 100, 30));

    // A strip that keeps its tabs: the same pull only moves the tab sideways.
    QList<QRectF> kept = tabRow({100, 0});
    QXTabDragState held = pressedAt(kept.at(1), kept.at(0), {50, 15});
    const QXTabDragStep none = QXTabDragArithmetic::dragStep(kept, 1, held, {52, 80}, 200, false);
    EXPECT_FALSE(none.dragOutFrame);
    EXPECT_EQ(none.origin, QPointF(2, 0));

    // No press, no step.
    QXTabDragState idle;
    EXPECT_FALSE(QXTabDragArithmetic::dragStep(kept, 1, idle, {90, 15}, 200, true).moved);
}

// ---- strip rules -------------------------------------------------------------------------------

TEST(QXTabsStripGeometry, SlotsTouchAndAZeroWidthReadsAsTheDefault) {
    EXPECT_EQ(G::slotFrame(0, 0, 30), QRectF(0, 0, 140, 30));
    EXPECT_EQ(G::slotFrame(1, 0, 30), QRectF(140, 0, 140, 30));
    EXPECT_EQ(G::slotFrame(2, 0, 30), QRectF(280, 0, 140, 30));
    EXPECT_EQ(G::slotFrame(2, 90, 24), QRectF(180, 0, 90, 24));
    EXPECT_EQ(G::arrangedOrder({280, 0, 140, 0}), (QList<int>{1, 3, 2, 0}));
}

TEST(QXTabsStripGeometry, SelectionRules) {
    EXPECT_EQ(G::selectedIndex({}), G::notFound);
    EXPECT_EQ(G::selectedIndex({false, false}), 0);
    EXPECT_EQ(G::selectedIndex({false, true, true}), 1);

    struct Case {
        qint64 requested, count, current;
        std::optional<qint64> expected;
    } cases[] = {
        {5, 3, 1, 0},                      // beyond the tabs: the first
        {-1, 3, 1, 0},                     // an unsigned -1 is beyond them too
        {2, 3, 2, std::nullopt},           // already selected
        {0, 3, 0, 0},                      // 0 is asked again (all unselected reads 0)
        {0, 0, G::notFound, std::nullopt}, // no tabs
    };
    for (const Case &c : cases)
        EXPECT_EQ(G::indexToSelect(c.requested, c.count, c.current), c.expected) << c.requested;

    EXPECT_EQ(G::indexAfterRemoval(2, 2), 1); // the last of three closed
    EXPECT_EQ(G::indexAfterRemoval(0, 2), 0);
    EXPECT_EQ(G::indexAfterRemoval(0, 0), std::nullopt);
    EXPECT_EQ(G::nextIndexAfterDrag(2, 2), 1);
    EXPECT_EQ(G::nextIndexAfterDrag(0, 2), 0);
}

TEST(QXTabsStripGeometry, ClosingTheGap) {
    // The first of three left from 0: the others slide one slot left.
    EXPECT_EQ(G::originsAfterRemoval({{140, 0}, {280, 0}}, 0, {0, 0}), (QList<QPointF>{{0, 0}, {140, 0}}));
    // The last left: nothing moves.
    EXPECT_EQ(G::originsAfterRemoval({{0, 0}, {140, 0}}, 2, {280, 0}), (QList<QPointF>{{0, 0}, {140, 0}}));
}

TEST(QXTabsStripGeometry, TheBandReachesOneStripHeightAboveAndBelow) {
    const qreal h = 30;
    EXPECT_FALSE(G::isOutOfBand({0, -30, 140, 30}, h));
    EXPECT_TRUE(G::isOutOfBand({0, -31, 140, 30}, h));
    EXPECT_FALSE(G::isOutOfBand({0, 30, 140, 30}, h));
    EXPECT_TRUE(G::isOutOfBand({0, 31, 140, 30}, h));
    EXPECT_EQ(G::probeRect({200, 10}, {-70, -15, 140, 30}), QRectF(130, -5, 140, 30));

    EXPECT_TRUE(G::removalAllowed(false, false, 1));
    EXPECT_FALSE(G::removalAllowed(false, true, 1)); // a detached window keeps its only tab
    EXPECT_TRUE(G::removalAllowed(false, true, 2));
    EXPECT_TRUE(G::removalAllowed(true, true, 1)); // another strip may take it
}

TEST(QXTabsStripGeometry, WidestOverlapAndDragPictures) {
    qreal width = -1;
    const QList<QRectF> frames = tabRow({0, 140, 280}, 140);
    EXPECT_EQ(G::widestOverlap(frames, {70, 0, 140, 30}, &width), 0); // equal overlaps: the first
    EXPECT_EQ(width, 70);
    EXPECT_EQ(G::widestOverlap(frames, {100, 0, 140, 30}), 1);
    EXPECT_EQ(G::widestOverlap(frames, {500, 0, 140, 30}, &width), std::nullopt);
    EXPECT_EQ(width, 0);

    EXPECT_EQ(G::insideDragImageFrame({100, 50}, {140, 30}), QRectF(30, 35, 140, 30));
    EXPECT_EQ(G::outsideDragImageFrame({100, 50}, {400, 300}), QRectF(50, 0, 100, 75));
    EXPECT_EQ(G::outsideDragImageFrame({100, 50}, {0, 0}).height(), 0);
}

TEST(QXTabsStripGeometry, ScrollingOnlyTowardsATabBeyondTheRightEdge) {
    const QRectF visible(0, 0, 300, 30);
    EXPECT_EQ(G::scrollTargetX({420, 0, 140, 30}, visible), 560);
    EXPECT_EQ(G::scrollTargetX({140, 0, 140, 30}, visible), std::nullopt);
    EXPECT_EQ(G::scrollTargetX({300, 0, 140, 30}, visible), std::nullopt); // begins at the edge
}

} // namespace
