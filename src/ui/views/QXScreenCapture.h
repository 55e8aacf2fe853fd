// The main screen's size and scale, and a capture of the screen area under a view.
#pragma once

#include <QImage>
#include <QRect>

class QScreen;
class QWidget;

// The screen of the active window, else the primary screen; null without any screen.
QScreen *qx_mainScreen();
// The main screen's width and height (its full geometry) and device pixel ratio; 0 without one.
qreal qx_mainScreenWidth();
qreal qx_mainScreenHeight();
qreal qx_mainScreenScale();

// The global rectangle captured for a view with these global bounds: the bounds, made taller by
// twice the layer's border width so the bottom border is in the picture.
QRect qx_screenCaptureRect(const QRect &globalBounds, qreal borderWidth);
// What the screen shows under the view (our windows and any above them), at the view's size
// plus twice its layer's border width in height. A null image when the view has no window or
// screen, or when the platform gives no picture of the screen (offscreen, some Wayland
// desktops).
QImage qx_screenCachedImage(QWidget *view);
