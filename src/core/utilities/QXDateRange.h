// Periods of time, fixed or reaching back a span from now (the last N days), with the interval
// algebra the completed-orders cache uses to know which periods it has fetched.
//
// A range built from dates keeps each end in whole seconds (milliseconds = seconds × 1000), so
// two ranges from dates compare at one-second precision; one built from milliseconds keeps whole
// milliseconds. Ranges are owned by one user at a time (no locking) and held by std::shared_ptr;
// subclasses (such as the completed-orders range) override newInstance().
#pragma once

#include <QDateTime>
#include <QList>

#include <cstdint>
#include <limits>
#include <memory>

// Location and length in milliseconds since 1970.
struct QXIntervalRange {
    static constexpr std::uint64_t NotFound =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t location = NotFound; // NotFound: not computed yet
    std::uint64_t length = 0;
    friend bool operator==(const QXIntervalRange &, const QXIntervalRange &) = default;
};

class QXDateRange {
public:
    QXDateRange() = default;
    virtual ~QXDateRange() = default;

    // A new range of class T from two dates, or from two times in milliseconds since 1970. The
    // start is not checked against the end.
    template <class T = QXDateRange>
    static std::shared_ptr<T> rangeWithFromDate(const QDateTime &fromDate, const QDateTime &endDate) {
        auto range = std::make_shared<T>();
        range->setDates(fromDate, endDate);
        return range;
    }
    template <class T = QXDateRange>
    static std::shared_ptr<T> rangeWithFromTimeInterval(double fromInterval, double endInterval) {
        auto range = std::make_shared<T>();
        range->setIntervals(fromInterval, endInterval);
        return range;
    }
    // A copy of another range: a dynamic one stays relative to now; a fixed one becomes a range of
    // class T from its dates. Nothing for nothing.
    template <class T = QXDateRange> static std::shared_ptr<QXDateRange> rangeFrom(const QXDateRange *other);
    // rangeFrom() of this range on its own class.
    std::shared_ptr<QXDateRange> copy() const;

    virtual bool isDynamicRange() const { return m_isDynamicRange; }
    void setIsDynamicRange(bool dynamic) { m_isDynamicRange = dynamic; }
    virtual QDateTime fromDate() const { return m_fromDate; }
    void setFromDate(const QDateTime &date) { m_fromDate = date; }
    virtual QDateTime endDate() const { return m_endDate; }
    void setEndDate(const QDateTime &date) { m_endDate = date; }
    virtual double fromInterval() const { return m_fromInterval; }
    void setFromInterval(double interval) { m_fromInterval = interval; }
    virtual double endInterval() const { return m_endInterval; }
    void setEndInterval(double interval) { m_endInterval = interval; }
    // (start, end − start) in whole milliseconds; computed again when not computed yet.
    virtual QXIntervalRange intervalRange() const;
    void setIntervalRange(QXIntervalRange range) { m_intervalRange = range; }

    // The periods overlap or touch.
    bool isIntersectionWith(const QXDateRange &other) const;
    // This period lies wholly inside the other (equal ranges included).
    bool isPartOf(const QXDateRange &other) const;
    // Widens this fixed range to cover both (and the gap between them). A dynamic range is not
    // changed (logged as a wrong call).
    void unionWith(const QXDateRange &other);
    // Moves the start (end) of a fixed range when the new date is strictly before the end (after
    // the start); other dates are ignored. A dynamic range is not changed (logged).
    void updateFromDate(const QDateTime &date);
    void updateEndDate(const QDateTime &date);
    // intervalRange() from the two intervals, when the start is before the end.
    void updateDateRange();

    // Adds a range to a list, merging it with every element it meets (walking the list once
    // from its end); the merged range goes last. Nothing is added for nothing.
    static void mergeDateRange(QList<std::shared_ptr<QXDateRange>> &list,
                               const std::shared_ptr<QXDateRange> &range);

    void setDates(const QDateTime &fromDate, const QDateTime &endDate);
    void setIntervals(double fromInterval, double endInterval);

protected:
    // An empty range of this range's own class.
    virtual std::shared_ptr<QXDateRange> newInstance() const { return std::make_shared<QXDateRange>(); }
    // Milliseconds of a date in whole seconds.
    static double secondsInterval(const QDateTime &date);
    static QXIntervalRange rangeOfIntervals(double fromInterval, double endInterval);

private:
    bool refusesChange(const char *what) const;

    bool m_isDynamicRange = false;
    QDateTime m_fromDate;
    QDateTime m_endDate;
    double m_fromInterval = 0;
    double m_endInterval = 0;
    mutable QXIntervalRange m_intervalRange;
};

// A range reaching back `latestTimeRange` milliseconds from now. While dynamic, its ends are
// computed at every read: the end is now (in whole seconds), the start interval the end minus
// the span, and the start date midnight (local) of the day the span reaches back to.
class QXDynamicDateRange : public QXDateRange {
public:
    template <class T = QXDynamicDateRange>
    static std::shared_ptr<T> rangeWithLatestTimeRange(double milliseconds) {
        auto range = std::make_shared<T>();
        range->setLatestTimeRange(milliseconds);
        range->setIsDynamicRange(true);
        return range;
    }
    template <class T = QXDynamicDateRange> static std::shared_ptr<T> rangeWithLatestDay(std::int64_t days) {
        return rangeWithLatestTimeRange<T>(static_cast<double>(days) * 86400000.0);
    }

    double latestTimeRange() const { return m_latestTimeRange; }
    void setLatestTimeRange(double milliseconds) { m_latestTimeRange = milliseconds; }

    QDateTime fromDate() const override;
    QDateTime endDate() const override;
    double fromInterval() const override;
    double endInterval() const override;
    QXIntervalRange intervalRange() const override;

protected:
    std::shared_ptr<QXDateRange> newInstance() const override {
        return std::make_shared<QXDynamicDateRange>();
    }

private:
    double m_latestTimeRange = 0;
};

template <class T> std::shared_ptr<QXDateRange> QXDateRange::rangeFrom(const QXDateRange *other) {
    if (!other) return nullptr;
    if (other->isDynamicRange()) {
        if (const auto *dynamic = dynamic_cast<const QXDynamicDateRange *>(other))
            return QXDynamicDateRange::rangeWithLatestTimeRange(dynamic->latestTimeRange());
    }
    return rangeWithFromDate<T>(other->fromDate(), other->endDate());
}
