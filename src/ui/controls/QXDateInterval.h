// What the date-range pickers select and check: a range of whole calendar days, the answer of
// an owner's validator, and the quick options of the picker's menu.
//
// Days are taken in the user's local zone at the moment of the call; "now" comes from
// qx::Clock::current(), so tests pin it with a manual clock.
#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

enum class QXCalendarComponent { day, week, month, year };

// Both ends are the start (00:00 local, or the first valid moment on a day whose midnight a
// daylight-saving change skips) of their day, and both days belong to the range. Nothing orders
// start before end.
class QXDateInterval {
public:
    QXDateInterval() = default;
    // Each date moved to the start of its local day; the two are not reordered.
    QXDateInterval(const QDateTime &start, const QDateTime &end);
    // From `value` units of `component` before now to today. A date the calendar cannot give
    // falls back to now.
    static QXDateInterval withComponent(QXCalendarComponent component, int value);

    const QDateTime &start() const { return m_start; }
    const QDateTime &end() const { return m_end; }
    // Calendar days from start to end: 0 for a one-day range; 0 when either end is invalid.
    qint64 dayCount() const;

    friend bool operator==(const QXDateInterval &a, const QXDateInterval &b) {
        return a.m_start == b.m_start && a.m_end == b.m_end;
    }

    // The start of the local day of `date` (invalid for an invalid date).
    static QDateTime startOfLocalDay(const QDateTime &date);

private:
    QDateTime m_start;
    QDateTime m_end;
};

class QXDateRangeValidation {
public:
    static QXDateRangeValidation valid() { return QXDateRangeValidation(true, {}); }
    static QXDateRangeValidation invalid(const QString &message) {
        return QXDateRangeValidation(false, message);
    }

    bool isValid() const { return m_valid; }
    // The text shown to the user for an invalid range; empty for a valid one.
    const QString &message() const { return m_message; }

    friend bool operator==(const QXDateRangeValidation &a, const QXDateRangeValidation &b) {
        return a.m_valid == b.m_valid && (a.m_valid || a.m_message == b.m_message);
    }

private:
    QXDateRangeValidation(bool valid, QString message)
        : m_valid(valid)
        , m_message(std::move(message)) {}
    bool m_valid = true;
    QString m_message;
};

// One entry of the picker's option menu. Options are shared, immutable values.
class QXDateRangePickerOption {
public:
    virtual ~QXDateRangePickerOption() = default;
    virtual QString title() const = 0;
    // The option whose range the user picks in the calendars.
    virtual bool isCustom() const = 0;
    // The range as of now; none for the custom option.
    virtual std::optional<QXDateInterval> interval() const = 0;
    // Same title and custom flag by default; a type may compare its own identity instead.
    virtual bool isEqual(const QXDateRangePickerOption &other) const {
        return title() == other.title() && isCustom() == other.isCustom();
    }
};
using QXDateRangePickerOptionPtr = std::shared_ptr<const QXDateRangePickerOption>;
