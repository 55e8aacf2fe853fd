// Small animations of views. Widgets cannot turn, so the shake of a view is a sideways wiggle:
// nine key frames (right, centre, left, centre, … right) over 0.5 s per repeat, after which the
// view stands where it stood. The zoom pulse scales the view about its centre through 0.95,
// 1.05, 0.95 and back to 1 over the given time.
#pragma once

#include <QList>
#include <QRect>

class QWidget;

namespace QXViewAnimations {

inline constexpr int kShakeDurationMs = 500;
inline constexpr qreal kShakeAmplitude = 5; // points at the turn's extremes
// The sideways offsets of one wiggle, in units of the amplitude.
const QList<qreal> &shakeKeyFrames();
const QList<qreal> &zoomKeyFrames();
// The frame at a zoom scale about the frame's centre.
QRect scaledAboutCentre(const QRect &frame, qreal scale);

} // namespace QXViewAnimations

// A second shake or zoom replaces a running one; both end at the view's own frame.
void qx_shakeWithRepeatCount(QWidget *view, float repeatCount = 1);
void qx_addZoomAnimationWithTime(QWidget *view, double seconds);
// Sets the frame at once, ending a running shake or zoom of ours first.
void qx_setNoAnimatedFrame(QWidget *view, const QRect &frame);
