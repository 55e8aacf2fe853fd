// Turning, mirroring and tinting icons: sizes, directions and pixels.
#include "ui/utilities/QXImageTransforms.h"

#include <gtest/gtest.h>

namespace qx_image_transforms_test {

// 20 × 10 points: left column red, the rest blue, one green pixel top right.
QImage transformsFixture(double ratio = 1) {
    QImage image(int(20 * ratio), int(10 * ratio), QImage::Format_ARGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < image.height(); ++y)
        image.setPixelColor(0, y, Qt::red);
    image.setPixelColor(image.width() - 1, 0, Qt::green);
    image.setDevicePixelRatio(ratio);
    return image;
}

TEST(QXImageTransforms, TurnsClockwiseOnTheBoundingBox) {
    const QImage source = transformsFixture();
    const QImage quarter = QXImageTransforms::rotateWithAngle(source, 90);
    ASSERT_EQ(quarter.size(), QSize(10, 20));
    for (int x = 0; x < quarter.width(); ++x)
        EXPECT_EQ(quarter.pixelColor(x, 0), QColor(Qt::red)) << "the left edge is now the top edge, x=" << x;
    EXPECT_EQ(quarter.pixelColor(9, 19), QColor(Qt::green)) << "top right goes to bottom right";

    EXPECT_EQ(QXImageTransforms::rotateWithAngle(source, 360).convertToFormat(QImage::Format_ARGB32), source);
    EXPECT_EQ(QXImageTransforms::rotateWithAngle(source, -270).size(), QSize(10, 20));

    const QImage eighth = QXImageTransforms::rotateWithAngle(source, 45);
    EXPECT_NEAR(eighth.width(), 21.2, 1.0);
    EXPECT_EQ(eighth.width(), eighth.height());
    EXPECT_EQ(eighth.pixelColor(0, 0).alpha(), 0) << "corners are transparent";
    EXPECT_GT(eighth.pixelColor(eighth.width() / 2, eighth.height() / 2).alpha(), 250);

    // Points, not pixels: a 2x image keeps its ratio and turns the same way.
    const QImage sharp = QXImageTransforms::rotateWithAngle(transformsFixture(2), 90);
    EXPECT_EQ(sharp.size(), QSize(20, 40));
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
}

TEST(QXImageTransforms, MirrorsAndRefusesEmptyImages) {
    const QImage source = transformsFixture();
    const QImage flippedX = QXImageTransforms::mirrorRotateInXAsix(source);
    EXPECT_EQ(flippedX.pixelColor(19, 5), QColor(Qt::red));
    EXPECT_EQ(flippedX.pixelColor(0, 0), QColor(Qt::green));
    const QImage flippedY = QXImageTransforms::mirrorRotateInYAxis(source);
    EXPECT_EQ(flippedY.pixelColor(19, 9), QColor(Qt::green));
    EXPECT_EQ(QXImageTransforms::mirrorRotateInXAsix(flippedX), source);
    EXPECT_EQ(QXImageTransforms::mirrorRotateInYAxis(flippedY), source);
    EXPECT_TRUE(QXImageTransforms::mirrorRotateInXAsix(QImage(0, 5, QImage::Format_ARGB32)).isNull());
    EXPECT_TRUE(QXImageTransforms::mirrorRotateInYAxis(QImage()).isNull());
}

TEST(QXImageTransforms, TintKeepsLightAndAlphaInTheColoursHue) {
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixelColor(0, 0, QColor(128, 128, 128));
    image.setPixelColor(1, 0, QColor(0, 0, 0, 0));
    image.setPixelColor(2, 0, QColor(255, 255, 255, 128));
    QImage &same = QXImageTransforms::imageWithTintColor(image, QColor(255, 0, 0));
    EXPECT_EQ(&same, &image) << "the receiver is changed and returned";
    const QColor grey = image.pixelColor(0, 0);
    EXPECT_EQ(grey.alpha(), 255);
    EXPECT_GT(grey.red(), grey.green() + 60) << "takes the red hue";
    EXPECT_EQ(grey.green(), grey.blue());
    EXPECT_NEAR(0.3 * grey.redF() + 0.59 * grey.greenF() + 0.11 * grey.blueF(), 128 / 255.0, 0.02) << "keeps its light";
    EXPECT_EQ(image.pixelColor(1, 0).alpha(), 0) << "transparent stays transparent";
    EXPECT_NEAR(image.pixelColor(2, 0).alpha(), 128, 1);
}

} // namespace qx_image_transforms_test
