// The month calendar of the terminal: one day, no frame, speaking the interface language
// rather than the desktop's.
#pragma once

#include "core/utilities/QXLanguageType.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QLocale>

#include <functional>

class QXCalendarPicker : public QCalendarWidget {
    Q_OBJECT
public:
    explicit QXCalendarPicker(QWidget *parent = nullptr);
    static QXCalendarPicker *calendarPicker(QWidget *parent = nullptr) {
        return new QXCalendarPicker(parent);
    }

    // The locale of an interface language: zh-Hans, zh-Hant or English; the system locale for
    // any other value.
    static QLocale calendarLocal(QXLanguageType type);
    static QLocale calendarLocal();

    // The picked day at the time of day last set (a picked day keeps that time).
    QDateTime dateValue() const;
    void setDateValue(const QDateTime &date);
    // Limits of the days offered; the picked day is kept inside them.
    void setMinDate(const QDateTime &date);
    void setMaxDate(const QDateTime &date);

    // Runs when the user picks a day (not when the owner sets one).
    void setPickAction(std::function<void()> action) { m_pickAction = std::move(action); }

private:
    QDateTime m_dateValue;
    bool m_settingDate = false;
    std::function<void()> m_pickAction;
};
