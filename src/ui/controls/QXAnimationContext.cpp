#include "ui/controls/QXAnimationContext.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QWidget>

namespace {

QList<QPointer<QParallelAnimationGroup>> &runningTabAnimationGroups() {
    static QList<QPointer<QParallelAnimationGroup>> groups;
    return groups;
}

} // namespace

QParallelAnimationGroup *QXAnimationContext::addAnimation(const Changes &changes, Completion completion) {
    auto *group = new QParallelAnimationGroup;
    QXAnimationContext context(group);
    if (changes) changes(context);

    for (const Pending &pending : std::as_const(context.m_pending)) {
        if (!pending.widget) continue;
        if (!pending.widget->isVisible() || context.m_durationMs <= 0) {
            pending.widget->setGeometry(pending.frame);
            continue;
        }
        auto *animation = new QPropertyAnimation(pending.widget, "geometry", group);
        animation->setDuration(context.m_durationMs);
        animation->setEasingCurve(context.m_curve);
        animation->setStartValue(pending.widget->geometry());
        animation->setEndValue(pending.frame);
    }

    if (group->animationCount() == 0) {
        delete group;
        if (completion) completion();
        return nullptr;
    }
    QObject::connect(group, &QAbstractAnimation::finished, group,
                     [group, completion = std::move(completion)]() {
                         runningTabAnimationGroups().removeAll(QPointer<QParallelAnimationGroup>(group));
                         if (completion) completion();
                         group->deleteLater();
                     });
    runningTabAnimationGroups().append(group);
    group->start();
    return group;
}

void QXAnimationContext::setFrame(QWidget *widget, const QRect &frame) {
    if (!widget) return;
    m_pending.append({widget, frame});
}

void QXAnimationContext::setOrigin(QWidget *widget, const QPointF &origin) {
    if (!widget) return;
    // A later request for the same widget in this group builds on the earlier one.
    QSize size = widget->size();
    for (const Pending &pending : std::as_const(m_pending))
        if (pending.widget == widget) size = pending.frame.size();
    m_pending.append({widget, QRect(origin.toPoint(), size)});
}

void QXAnimationContext::finishAll() {
    // A completion may start another group: settle until none runs.
    for (int round = 0; round < 16 && !runningTabAnimationGroups().isEmpty(); ++round) {
        const auto groups = runningTabAnimationGroups();
        for (const auto &group : groups)
            if (group && group->state() == QAbstractAnimation::Running)
                group->setCurrentTime(group->totalDuration());
        runningTabAnimationGroups().removeIf([](const QPointer<QParallelAnimationGroup> &g) {
            return !g || g->state() != QAbstractAnimation::Running;
        });
    }
}

int QXAnimationContext::runningCount() {
    int count = 0;
    for (const auto &group : runningTabAnimationGroups())
        if (group && group->state() == QAbstractAnimation::Running) ++count;
    return count;
}
