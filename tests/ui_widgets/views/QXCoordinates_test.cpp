#include "ui/views/QXCoordinates.h"

#include <gtest/gtest.h>

namespace QXCoordinatesTest {

TEST(QXCoordinates, RectanglesKeepTheirSizeAndTurnEitherWay) {
    const struct {
        QRectF in;
        qreal height;
        QRectF out;
    } cases[] = {
        {{0, 0, 10, 10}, 100, {0, 90, 10, 10}},    // top edge → bottom edge
        {{5, 90, 20, 10}, 100, {5, 0, 20, 10}},    // and back
        {{0, 0, 50, 100}, 100, {0, 0, 50, 100}},   // fills the container
        {{0, 10, 10, -10}, 100, {0, 90, 10, 10}},  // negative height normalised first
        {{0, 120, 10, 10}, 100, {0, -30, 10, 10}}, // outside the container
    };
    for (const auto &c : cases) {
        EXPECT_EQ(QXCoordinates::flippedRect(c.in, c.height), c.out) << c.in.y();
        EXPECT_EQ(QXCoordinates::flippedRect(QXCoordinates::flippedRect(c.out, c.height), c.height), c.out);
    }
    EXPECT_EQ(QXCoordinates::flippedPoint({3, 25}, 100), QPointF(3, 75));
    EXPECT_EQ(QXCoordinates::flippedY(QXCoordinates::flippedY(12.5, 40), 40), 12.5);
}

TEST(QXCoordinates, ScreenFramesCountFromTheFirstScreensBottomLeftCorner) {
    const struct {
        QRectF primary;
        QRectF topLeft;
        QRectF bottomLeft;
    } cases[] = {
        {{0, 0, 1280, 800}, {100, 0, 400, 300}, {100, 500, 400, 300}},
        {{0, 0, 1280, 800}, {0, 500, 400, 300}, {0, 0, 400, 300}},
        // A second screen above the first: negative top-left y, above 800 bottom-left.
        {{0, 0, 1280, 800}, {0, -600, 400, 300}, {0, 1100, 400, 300}},
        // A first screen whose Qt origin is not (0, 0).
        {{1920, 200, 1280, 800}, {2020, 200, 400, 300}, {100, 500, 400, 300}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(QXCoordinates::toBottomLeftScreenRect(c.topLeft, c.primary), c.bottomLeft) << c.topLeft.y();
        EXPECT_EQ(QXCoordinates::fromBottomLeftScreenRect(c.bottomLeft, c.primary), c.topLeft);
    }
}

} // namespace QXCoordinatesTest
