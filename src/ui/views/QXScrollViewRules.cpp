#include "ui/views/QXScrollViewRules.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace QXScrollViewRules {

QPointF wheelPointDelta(QPointF pixelDelta, QPointF angleDelta) {
    if (!pixelDelta.isNull()) return pixelDelta;
    return angleDelta / 8.0;
}

QPointF wheelPointDelta(const QWheelEvent *event) {
    if (!event) return {};
    return wheelPointDelta(QPointF(event->pixelDelta()), QPointF(event->angleDelta()));
}

bool isClassicWheel(const QWheelEvent *event) {
    return event && event->phase() == Qt::NoScrollPhase;
}

QPointF predominantAxis(QPointF delta) {
    if (std::abs(delta.x()) > std::abs(delta.y())) return {delta.x(), 0};
    return {0, delta.y()};
}

bool scrollAreaBy(QAbstractScrollArea *area, QPointF delta) {
    if (!area) return false;
    // Fine wheels report fractions of a point: the part a bar cannot take waits for the next
    // event instead of being lost.
    static const char *const remainderKey = "qxWheelRemainder";
    const QPointF total = delta + area->property(remainderKey).toPointF();
    const QPointF whole(std::trunc(total.x()), std::trunc(total.y()));
    area->setProperty(remainderKey, total - whole);
    bool moved = false;
    const auto move = [&moved](QScrollBar *bar, qreal d) {
        if (!bar || d == 0) return;
        const int before = bar->value();
        bar->setValue(before - int(d));
        moved = moved || bar->value() != before;
    };
    move(area->horizontalScrollBar(), whole.x());
    move(area->verticalScrollBar(), whole.y());
    return moved;
}

namespace {

struct ScrollTrack {
    qreal start;
    qreal length;
};

ScrollTrack scrollTrackOf(const QRectF &bounds, bool horizontal) {
    return horizontal ? ScrollTrack{bounds.x(), bounds.width()} : ScrollTrack{bounds.y(), bounds.height()};
}

qreal scrollKnobLength(qreal track, int minimum, int maximum, int pageStep) {
    const qreal range = qreal(maximum) - minimum;
    const qreal page = std::max(1, pageStep);
    const qreal length = track * page / (range + page);
    return std::min(track, std::max(kKnobMinLength, length));
}

} // namespace

QRectF knobRect(const QRectF &bounds, bool horizontal, int minimum, int maximum, int pageStep, int value) {
    if (maximum <= minimum || bounds.isEmpty()) return {};
    const ScrollTrack track = scrollTrackOf(bounds, horizontal);
    const qreal length = scrollKnobLength(track.length, minimum, maximum, pageStep);
    const qreal fraction = std::clamp(qreal(value - minimum) / qreal(maximum - minimum), 0.0, 1.0);
    const qreal start = track.start + fraction * (track.length - length);
    if (horizontal) return {start, bounds.y(), length, bounds.height()};
    return {bounds.x(), start, bounds.width(), length};
}

int valueForKnobStart(const QRectF &bounds, bool horizontal, int minimum, int maximum, int pageStep,
                      qreal knobStart) {
    if (maximum <= minimum) return minimum;
    const ScrollTrack track = scrollTrackOf(bounds, horizontal);
    const qreal travel = track.length - scrollKnobLength(track.length, minimum, maximum, pageStep);
    if (travel <= 0) return minimum;
    const qreal fraction = std::clamp((knobStart - track.start) / travel, 0.0, 1.0);
    return minimum + int(std::lround(fraction * (maximum - minimum)));
}

std::optional<QRectF> knobDrawRect(const QRectF &knob, const QRectF &bounds, bool horizontal) {
    QRectF rect = knob;
    if (horizontal) {
        rect.setY(rect.y() + kKnobCrossInset); // keeps the bottom: 3 points thinner
    } else {
        rect.setX(rect.x() + kKnobCrossInset);
    }
    rect = rect.intersected(bounds);
    if (rect.width() <= 0 || rect.height() <= 0) return std::nullopt;
    return rect;
}

qreal knobRadius(const QRectF &knob) {
    return std::min(std::min(knob.width(), knob.height()) / 2.0, kKnobMaxRadius);
}

QRectF cornerFillRect(const QRectF &h, const QRectF &v, CornerStyle style) {
    const qreal above = style == CornerStyle::Table ? 6 : 3;
    const qreal extra = style == CornerStyle::Table ? 9 : 3;
    return {h.x() + h.width() - 3, h.y() - above, v.width() + 3, h.height() + extra};
}

bool shouldLoadMore(qreal visibleY, qreal visibleHeight, qreal documentHeight, qreal loadMoreOffset) {
    return visibleY + visibleHeight >= documentHeight - loadMoreOffset;
}

InnerScrollRoute innerScrollRoute(bool startsGestureOrClassic, QPointF delta, bool currentHorizontal) {
    const bool horizontal =
        startsGestureOrClassic ? std::abs(delta.x()) > std::abs(delta.y()) : currentHorizontal;
    return {horizontal, horizontal};
}

bool isAtScrollEnd(qreal y, qreal documentHeight, qreal clipHeight, qreal dy) {
    return (y <= 0 && dy > 0) || (y >= documentHeight - clipHeight && dy < 0);
}

QPointF boundedPoint(QPointF requested, QSizeF document, QSizeF clip, bool isBounded) {
    if (!isBounded) return requested;
    QPointF point = requested;
    if (document.height() > clip.height())
        point.setY(std::clamp(requested.y(), 0.0, document.height() - clip.height()));
    if (document.width() <= clip.width()) point.setX(0);
    return point;
}

} // namespace QXScrollViewRules
