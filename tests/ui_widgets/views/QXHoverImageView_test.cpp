#include "ui/views/QXCursors.h"
#include "ui/views/QXHoverImageView.h"

#include "ui/appearance/QXImages.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QPixmap>

namespace {

QImage hoverSolid(const QColor &color) {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

TEST(QXHoverImageViewTest, HoverSwapsImagesAndResetShowsTheNormalOne) {
    const QImage normal = hoverSolid(Qt::red), hover = hoverSolid(Qt::blue);
    QXHoverImageView view(normal, hover);
    EXPECT_EQ(view.shownImage(), normal);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&view, &enter);
    EXPECT_EQ(view.shownImage(), hover);
    view.resetImage(); // still over it: normal until the next entry
    EXPECT_EQ(view.shownImage(), normal);
    QApplication::sendEvent(&view, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
    EXPECT_EQ(view.shownImage(), normal);

    // A replacement shows at the next change; no hover image leaves the view empty.
    view.setHoverImage(QImage());
    QApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(view.shownImage().isNull());
    EXPECT_TRUE(view.pixmap().isNull());
}

TEST(QXCursorTest, CursorsAreMadeOnceFromOurGlyphsAndCanBeReplaced) {
    const QCursor first = QXCursor::resizeAngle45Cursor();
    EXPECT_EQ(first.hotSpot(), QPoint(6, 6));
    EXPECT_EQ(first.pixmap().cacheKey(), QXCursor::resizeAngle45Cursor().pixmap().cacheKey());
    EXPECT_FALSE(QXImages::isCautionImage(QXImages::safeImageNamed(QStringLiteral("resizeAngle45Cursor"))));
    EXPECT_FALSE(QXImages::isCautionImage(QXImages::safeImageNamed(QStringLiteral("resizeAngle135Cursor"))));
    EXPECT_EQ(QSizeF(first.pixmap().size()) / first.pixmap().devicePixelRatio(), QSizeF(12, 12));

    const QCursor replacement(Qt::CrossCursor);
    QXCursor::setResizeAngle135Cursor(replacement); // before its first read: never made
    EXPECT_EQ(QXCursor::resizeAngle135Cursor().shape(), Qt::CrossCursor);
    QXCursor::setResizeAngle45Cursor(replacement);
    EXPECT_EQ(QXCursor::resizeAngle45Cursor().shape(), Qt::CrossCursor);
}

} // namespace
