// Animation groups of the tab strips: 0.3 s, ease-out unless the changes pick another curve.
//
// The changes callback receives the group's context and asks it to move or resize widgets;
// each request becomes a geometry animation of the group, which starts when the callback
// returns. Requests for widgets that are not visible apply at once (there is nothing to see),
// and a group without animations completes before addAnimation returns. The completion runs
// once when the group ends, also when it is finished early with finishAll().
#pragma once

#include <QEasingCurve>
#include <QPointF>
#include <QPointer>
#include <QRect>

#include <functional>

class QParallelAnimationGroup;
class QWidget;

class QXAnimationContext {
public:
    static constexpr int defaultDurationMs = 300;

    using Changes = std::function<void(QXAnimationContext &)>;
    using Completion = std::function<void()>;

    // Runs one group; returns it while it runs (null when it completed at once).
    static QParallelAnimationGroup *addAnimation(const Changes &changes, Completion completion = {});

    void setDuration(int ms) { m_durationMs = ms; }
    int duration() const { return m_durationMs; }
    void setTimingCurve(const QEasingCurve &curve) { m_curve = curve; }
    QEasingCurve timingCurve() const { return m_curve; }

    void setFrame(QWidget *widget, const QRect &frame);
    void setOrigin(QWidget *widget, const QPointF &origin);

    // Brings every running group to its end at once (their completions run). For owners that
    // must settle before they go on, and for tests, which never wait for an animation.
    static void finishAll();
    static int runningCount();

private:
    explicit QXAnimationContext(QParallelAnimationGroup *group)
        : m_group(group) {}

    QParallelAnimationGroup *m_group;
    int m_durationMs = defaultDurationMs;
    QEasingCurve m_curve{QEasingCurve::OutQuad};
    struct Pending {
        QPointer<QWidget> widget;
        QRect frame;
    };
    QList<Pending> m_pending;
};
