#include "ui/views/QXScreenCapture.h"

#include "ui/views/QXLayer.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

QScreen *qx_mainScreen() {
    if (QWindow *active = QGuiApplication::focusWindow())
        if (QScreen *screen = active->screen()) return screen;
    return QGuiApplication::primaryScreen();
}

qreal qx_mainScreenWidth() {
    QScreen *screen = qx_mainScreen();
    return screen ? screen->geometry().width() : 0;
}

qreal qx_mainScreenHeight() {
    QScreen *screen = qx_mainScreen();
    return screen ? screen->geometry().height() : 0;
}

qreal qx_mainScreenScale() {
    QScreen *screen = qx_mainScreen();
    return screen ? screen->devicePixelRatio() : 0;
}

QRect qx_screenCaptureRect(const QRect &globalBounds, qreal borderWidth) {
    const int extra = static_cast<int>(std::lround(2 * std::max<qreal>(borderWidth, 0)));
    return QRect(globalBounds.topLeft(), QSize(globalBounds.width(), globalBounds.height() + extra));
}

QImage qx_screenCachedImage(QWidget *view) {
    if (!view || !view->window()) return {};
    QWidget *top = view->window();
    QScreen *screen = top->windowHandle() ? top->windowHandle()->screen() : top->screen();
    if (!screen) return {};
    qreal border = 0;
    if (auto *host = dynamic_cast<QXLayerHost *>(view)) border = host->qxLayer().borderWidth;
    const QRect global(view->mapToGlobal(QPoint(0, 0)), view->size());
    const QRect rect = qx_screenCaptureRect(global, border);
    // grabWindow(0) reads the whole desktop; its coordinates are relative to the screen.
    const QPoint origin = screen->geometry().topLeft();
    const QPixmap picture =
        screen->grabWindow(0, rect.x() - origin.x(), rect.y() - origin.y(), rect.width(), rect.height());
    return picture.isNull() ? QImage() : picture.toImage();
}
