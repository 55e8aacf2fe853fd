// The two diagonal resize cursors Qt lacks on some desktops, drawn from our own glyphs
// ("resizeAngle135Cursor": top-left to bottom-right, "resizeAngle45Cursor": bottom-left to
// top-right), with the hot spot at (6, 6), the glyph's centre. Each is made exactly once per
// process, on its first read (a guarded one-time step, so two first reads never make two); a
// replacement holds for every later read. Cursors are pictures: read them on the main thread.
#pragma once

#include <QCursor>
#include <QImage>

class QXCursor {
public:
    static QCursor resizeAngle135Cursor();
    static void setResizeAngle135Cursor(const QCursor &cursor);
    static QCursor resizeAngle45Cursor();
    static void setResizeAngle45Cursor(const QCursor &cursor);

    // The cursor's picture: the named image (safeImageNamed, so a missing one logs and gives
    // the caution image) as a dark glyph with a light outline, readable on any background.
    static QImage cursorImage(const QString &imageName);
    static constexpr int kHotSpot = 6;
};
