#include "ui/controls/QXDateInterval.h"

#include "platform/clock.h"

QDateTime QXDateInterval::startOfLocalDay(const QDateTime &date) {
    if (!date.isValid()) return {};
    return date.toLocalTime().date().startOfDay();
}

QXDateInterval::QXDateInterval(const QDateTime &start, const QDateTime &end)
    : m_start(startOfLocalDay(start))
    , m_end(startOfLocalDay(end)) {}

QXDateInterval QXDateInterval::withComponent(QXCalendarComponent component, int value) {
    const QDateTime now = qx::Clock::current().wallTime().toLocalTime();
    QDateTime from;
    switch (component) {
    case QXCalendarComponent::day:
        from = now.addDays(-qint64(value));
        break;
    case QXCalendarComponent::week:
        from = now.addDays(-7 * qint64(value));
        break;
    case QXCalendarComponent::month:
        from = now.addMonths(-value);
        break;
    case QXCalendarComponent::year:
        from = now.addYears(-value);
        break;
    }
    if (!from.isValid()) from = now;
    return QXDateInterval(from, now);
}

qint64 QXDateInterval::dayCount() const {
    if (!m_start.isValid() || !m_end.isValid()) return 0;
    return m_start.toLocalTime().date().daysTo(m_end.toLocalTime().date());
}
