// The rules of the alert view (QXAlertView.h) that need no widgets: geometry, the window
// style, message text, state icons, duplicates and placement next to an anchor.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QXAlertViewRules {
public:
    static constexpr qreal defaultWidth = 300;
    static constexpr qreal bubbleWidth = 240;
    static constexpr qreal titleBarHeight = 28;
    static constexpr qreal contentTopGap = 10; // under the title strip
    static constexpr qreal anchorGap = 4;

    // The margin around the content column: 15 for a bubble (type 1), else 20.
    static qreal margin(unsigned type) { return type == 1 ? 15 : 20; }
    // The alert's width: the column's width and both margins.
    static qreal alertWidth(qreal width, unsigned type) { return width + 2 * margin(type); }
    // A bubble's title strip: 15 high (and 15 under the top) with a title, else 0.
    static qreal bubbleTitleHeight(const QString &title) { return title.isEmpty() ? 0 : 15; }

    // The window's style mask: the caller's with the full-size-content bit (0x8000); else
    // titled + full-size (0x8001) without a close button, titled + closable + full-size (0x8003)
    // with one.
    static unsigned windowStyleMask(unsigned styleMask, bool hideCloseButton);

    // A plain message as shown: every backslash followed by n becomes a line break.
    static QString displayedPlainMessage(const QString &message);

    // The state icon: none (the icon is hidden) for 0; the image name for 1 to 4; an empty name
    // (the icon shows without a new image) for any other code.
    static std::optional<QString> iconNameForState(unsigned state);

    // What showing does when a window whose identifier contains ours is open.
    enum class DuplicateAction { show, bringForward, replaceOld };
    static DuplicateAction duplicateAction(const QString &windowIdentifier, bool foundWindow, bool reuseable);

    // The window's origin next to the anchor, bottom-left screen terms: 4 under it, else 4
    // above it, horizontally centred on it and kept in the visible area. None when neither fits
    // or the window has no size.
    static std::optional<QPointF> originNearAnchor(const QSizeF &window, const QRectF &anchor,
                                                   const QRectF &visible);
};
