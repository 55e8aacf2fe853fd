#include "ui/views/QXViewAnimations.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <cmath>

namespace QXViewAnimations {

const QList<qreal> &shakeKeyFrames() {
    static const QList<qreal> frames{1, 0, -1, 0, 1, 0, -1, 0, 1};
    return frames;
}

const QList<qreal> &zoomKeyFrames() {
    static const QList<qreal> frames{0.95, 1.05, 0.95, 1.0};
    return frames;
}

QRect scaledAboutCentre(const QRect &frame, qreal scale) {
    const QSize size(int(std::lround(frame.width() * scale)), int(std::lround(frame.height() * scale)));
    return QRect(frame.x() + (frame.width() - size.width()) / 2,
                 frame.y() + (frame.height() - size.height()) / 2, size.width(), size.height());
}

} // namespace QXViewAnimations

namespace {

const char *const kViewAnimationName = "qx.viewAnimation";

// Ends a running animation of ours on the view and puts the view back to its own frame.
void animStopRunning(QWidget *view) {
    auto *running =
        view->findChild<QVariantAnimation *>(QLatin1String(kViewAnimationName), Qt::FindDirectChildrenOnly);
    if (!running) return;
    const QRect home = running->property("qxHomeFrame").toRect();
    running->stop();
    delete running;
    view->setGeometry(home);
}

QVariantAnimation *animStart(QWidget *view, int durationMs, int loops,
                             const std::function<QRect(const QRect &home, qreal progress)> &frameAt) {
    animStopRunning(view);
    const QRect home = view->geometry();
    auto *animation = new QVariantAnimation(view);
    animation->setObjectName(QLatin1String(kViewAnimationName));
    animation->setProperty("qxHomeFrame", home);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(std::max(1, durationMs));
    animation->setLoopCount(std::max(1, loops));
    QPointer<QWidget> target(view);
    QObject::connect(animation, &QVariantAnimation::valueChanged, view,
                     [target, home, frameAt](const QVariant &v) {
                         if (target) target->setGeometry(frameAt(home, v.toReal()));
                     });
    QObject::connect(animation, &QVariantAnimation::finished, view, [target, home, animation] {
        if (target) target->setGeometry(home);
        animation->deleteLater();
    });
    animation->start();
    return animation;
}

// Linear between equally spaced key frames.
qreal animKeyFrameValue(const QList<qreal> &frames, qreal progress) {
    if (frames.isEmpty()) return 0;
    const qreal position = std::clamp(progress, 0.0, 1.0) * (frames.size() - 1);
    const int index = std::min(int(position), int(frames.size()) - 2);
    if (index < 0) return frames.front();
    const qreal t = position - index;
    return frames[index] + (frames[index + 1] - frames[index]) * t;
}

} // namespace

void qx_shakeWithRepeatCount(QWidget *view, float repeatCount) {
    if (!view) return;
    const int loops = std::max(1, int(std::ceil(repeatCount)));
    animStart(view, QXViewAnimations::kShakeDurationMs, loops, [](const QRect &home, qreal progress) {
        const qreal offset = QXViewAnimations::kShakeAmplitude *
                             animKeyFrameValue(QXViewAnimations::shakeKeyFrames(), progress);
        return home.translated(int(std::lround(offset)), 0);
    });
}

void qx_addZoomAnimationWithTime(QWidget *view, double seconds) {
    if (!view) return;
    animStart(view, int(std::lround(seconds * 1000)), 1, [](const QRect &home, qreal progress) {
        return QXViewAnimations::scaledAboutCentre(
            home, animKeyFrameValue(QXViewAnimations::zoomKeyFrames(), progress));
    });
}

void qx_setNoAnimatedFrame(QWidget *view, const QRect &frame) {
    if (!view) return;
    animStopRunning(view);
    view->setGeometry(frame);
}
