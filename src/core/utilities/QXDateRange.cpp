#include "core/utilities/QXDateRange.h"

#include "core/utilities/QXDateExtension.h"
#include "platform/clock.h"
#include "platform/log.h"

#include <algorithm>
#include <cmath>

namespace qx_date_range_detail {

// Whole milliseconds as an unsigned count; negative and non-finite values count as 0.
std::uint64_t wholeMilliseconds(double value) {
    if (!(value > 0)) return 0;
    if (value >= 1.8e19) return QXIntervalRange::NotFound - 1;
    return static_cast<std::uint64_t>(value);
}

} // namespace qx_date_range_detail

double QXDateRange::secondsInterval(const QDateTime &date) {
    if (!date.isValid()) return 0;
    return static_cast<double>(date.toMSecsSinceEpoch() / 1000) * 1000.0;
}

QXIntervalRange QXDateRange::rangeOfIntervals(double fromInterval, double endInterval) {
    const std::uint64_t location = qx_date_range_detail::wholeMilliseconds(fromInterval);
    const std::uint64_t end = qx_date_range_detail::wholeMilliseconds(endInterval);
    return {location, end > location ? end - location : 0};
}

void QXDateRange::setDates(const QDateTime &fromDate, const QDateTime &endDate) {
    m_fromDate = fromDate;
    m_endDate = endDate;
    m_fromInterval = secondsInterval(fromDate);
    m_endInterval = secondsInterval(endDate);
    m_intervalRange = rangeOfIntervals(m_fromInterval, m_endInterval);
}

void QXDateRange::setIntervals(double fromInterval, double endInterval) {
    m_fromInterval = std::trunc(fromInterval);
    m_endInterval = std::trunc(endInterval);
    m_fromDate = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(m_fromInterval), QTimeZone::utc());
    m_endDate = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(m_endInterval), QTimeZone::utc());
    m_intervalRange = rangeOfIntervals(m_fromInterval, m_endInterval);
}

std::shared_ptr<QXDateRange> QXDateRange::copy() const {
    std::shared_ptr<QXDateRange> range = newInstance();
    if (isDynamicRange()) {
        if (const auto *dynamic = dynamic_cast<const QXDynamicDateRange *>(this)) {
            auto *target = dynamic_cast<QXDynamicDateRange *>(range.get());
            if (!target) return QXDynamicDateRange::rangeWithLatestTimeRange(dynamic->latestTimeRange());
            target->setLatestTimeRange(dynamic->latestTimeRange());
            target->setIsDynamicRange(true);
            return range;
        }
    }
    range->setDates(fromDate(), endDate());
    return range;
}

QXIntervalRange QXDateRange::intervalRange() const {
    if (m_intervalRange.location == QXIntervalRange::NotFound)
        m_intervalRange = rangeOfIntervals(m_fromInterval, m_endInterval);
    return m_intervalRange;
}

bool QXDateRange::isIntersectionWith(const QXDateRange &other) const {
    const QXIntervalRange a = intervalRange();
    const QXIntervalRange b = other.intervalRange();
    return a.location <= b.location + b.length && b.location <= a.location + a.length;
}

bool QXDateRange::isPartOf(const QXDateRange &other) const {
    const QXIntervalRange a = intervalRange();
    const QXIntervalRange b = other.intervalRange();
    return b.location <= a.location && a.location + a.length <= b.location + b.length;
}

bool QXDateRange::refusesChange(const char *what) const {
    if (!isDynamicRange()) return false;
    qx::log::error("调用方法错误 (%1 on a dynamic range)", QString::fromLatin1(what));
    return true;
}

void QXDateRange::unionWith(const QXDateRange &other) {
    if (refusesChange("unionWith")) return;
    const QDateTime otherFrom = other.fromDate();
    const QDateTime otherEnd = other.endDate();
    if (otherFrom.isValid() && (!m_fromDate.isValid() || otherFrom < m_fromDate)) {
        m_fromDate = otherFrom;
        m_fromInterval = other.fromInterval();
    }
    if (otherEnd.isValid() && (!m_endDate.isValid() || otherEnd > m_endDate)) {
        m_endDate = otherEnd;
        m_endInterval = other.endInterval();
    }
    m_intervalRange = rangeOfIntervals(m_fromInterval, m_endInterval);
}

void QXDateRange::updateFromDate(const QDateTime &date) {
    if (refusesChange("updateFromDate")) return;
    if (!date.isValid() || !m_endDate.isValid() || !(date < m_endDate)) return;
    m_fromDate = date;
    m_fromInterval = secondsInterval(date);
    updateDateRange();
}

void QXDateRange::updateEndDate(const QDateTime &date) {
    if (refusesChange("updateEndDate")) return;
    if (!date.isValid() || !m_fromDate.isValid() || !(date > m_fromDate)) return;
    m_endDate = date;
    m_endInterval = secondsInterval(date);
    updateDateRange();
}

void QXDateRange::updateDateRange() {
    if (m_fromInterval < m_endInterval) m_intervalRange = rangeOfIntervals(m_fromInterval, m_endInterval);
}

void QXDateRange::mergeDateRange(QList<std::shared_ptr<QXDateRange>> &list,
                                 const std::shared_ptr<QXDateRange> &range) {
    if (!range) return;
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        const std::shared_ptr<QXDateRange> &element = list[i];
        if (element && range->isIntersectionWith(*element)) {
            range->unionWith(*element);
            list.removeAt(i);
        }
    }
    list.append(range);
}

// --- Dynamic ranges ---

namespace qx_date_range_detail {

QDateTime now() {
    return qx::Clock::current().wallTime();
}

} // namespace qx_date_range_detail

QDateTime QXDynamicDateRange::fromDate() const {
    if (!isDynamicRange()) return QXDateRange::fromDate();
    const QDateTime reachedBack =
        qx_date_range_detail::now().addMSecs(-static_cast<qint64>(std::llround(m_latestTimeRange)));
    return QXDateExtension::localDayBegining(reachedBack);
}

QDateTime QXDynamicDateRange::endDate() const {
    if (!isDynamicRange()) return QXDateRange::endDate();
    return qx_date_range_detail::now();
}

double QXDynamicDateRange::fromInterval() const {
    if (!isDynamicRange()) return QXDateRange::fromInterval();
    return endInterval() - m_latestTimeRange;
}

double QXDynamicDateRange::endInterval() const {
    if (!isDynamicRange()) return QXDateRange::endInterval();
    return secondsInterval(qx_date_range_detail::now());
}

QXIntervalRange QXDynamicDateRange::intervalRange() const {
    if (!isDynamicRange()) return QXDateRange::intervalRange();
    const double end = endInterval();
    return rangeOfIntervals(end - m_latestTimeRange, end);
}
