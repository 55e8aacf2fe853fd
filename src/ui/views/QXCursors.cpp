#include "ui/views/QXCursors.h"

#include "ui/appearance/QXImages.h"

#include <QPainter>
#include <QPixmap>

#include <mutex>
#include <optional>

namespace {

struct CursorSlot {
    std::once_flag made;
    std::mutex lock;
    std::optional<QCursor> cursor;
};

CursorSlot &cursor135Slot() {
    static CursorSlot slot;
    return slot;
}

CursorSlot &cursor45Slot() {
    static CursorSlot slot;
    return slot;
}

QCursor cursorRead(CursorSlot &slot, const char *imageName) {
    std::call_once(slot.made, [&slot, imageName] {
        {
            std::lock_guard guard(slot.lock);
            if (slot.cursor) return; // set before the first read
        }
        const QCursor made(QPixmap::fromImage(QXCursor::cursorImage(QString::fromLatin1(imageName))),
                           QXCursor::kHotSpot, QXCursor::kHotSpot);
        std::lock_guard guard(slot.lock);
        if (!slot.cursor) slot.cursor = made;
    });
    std::lock_guard guard(slot.lock);
    return *slot.cursor;
}

void cursorWrite(CursorSlot &slot, const QCursor &cursor) {
    std::lock_guard guard(slot.lock);
    slot.cursor = cursor;
}

} // namespace

QImage QXCursor::cursorImage(const QString &imageName) {
    const QImage glyph = QXImages::safeImageNamed(imageName);
    if (glyph.isNull()) return glyph;
    const qreal ratio = glyph.devicePixelRatio();
    // A dark copy and a light one from the glyph's shape.
    auto tinted = [&glyph](const QColor &color) {
        QImage copy = glyph.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&copy);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(copy.rect(), color);
        painter.end();
        copy.setDevicePixelRatio(1); // drawn pixel for pixel below
        return copy;
    };
    const QImage dark = tinted(Qt::black);
    const QImage light = tinted(Qt::white);
    QImage out(glyph.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    {
        QPainter painter(&out);
        const int step = int(ratio);
        for (int dx = -step; dx <= step; dx += step)
            for (int dy = -step; dy <= step; dy += step)
                if (dx || dy) painter.drawImage(QPoint(dx, dy), light);
        painter.drawImage(QPoint(0, 0), dark);
    }
    out.setDevicePixelRatio(ratio);
    return out;
}

QCursor QXCursor::resizeAngle135Cursor() {
    return cursorRead(cursor135Slot(), "resizeAngle135Cursor");
}

void QXCursor::setResizeAngle135Cursor(const QCursor &cursor) {
    cursorWrite(cursor135Slot(), cursor);
}

QCursor QXCursor::resizeAngle45Cursor() {
    return cursorRead(cursor45Slot(), "resizeAngle45Cursor");
}

void QXCursor::setResizeAngle45Cursor(const QCursor &cursor) {
    cursorWrite(cursor45Slot(), cursor);
}
