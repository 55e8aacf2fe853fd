#include "ui/views/QXCalendarPicker.h"

#include "core/utilities/QXLanguageUtil.h"
#include "platform/clock.h"

QXCalendarPicker::QXCalendarPicker(QWidget *parent)
    : QCalendarWidget(parent) {
    setLocale(calendarLocal());
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setGridVisible(false);
    setFocusPolicy(Qt::NoFocus);
    setDateValue(qx::Clock::current().wallTime().toLocalTime());
    connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        if (m_settingDate) return;
        const QTime time = m_dateValue.isValid() ? m_dateValue.time() : QTime(0, 0);
        m_dateValue = QDateTime(selectedDate(), time);
        if (m_pickAction) m_pickAction();
    });
}

QLocale QXCalendarPicker::calendarLocal(QXLanguageType type) {
    switch (type) {
    case QXLanguageTypeSimplifiedChinese:
        return QLocale(QStringLiteral("zh_Hans_CN"));
    case QXLanguageTypeTraditionalChinese:
        return QLocale(QStringLiteral("zh_Hant_TW"));
    case QXLanguageTypeEnglish:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    default:
        return QLocale::system();
    }
}

QLocale QXCalendarPicker::calendarLocal() {
    return calendarLocal(QXLanguageUtil::currentAPPLanguageType());
}

QDateTime QXCalendarPicker::dateValue() const {
    return m_dateValue;
}

void QXCalendarPicker::setDateValue(const QDateTime &date) {
    if (!date.isValid()) return;
    const QDateTime local = date.toLocalTime();
    m_settingDate = true;
    setSelectedDate(local.date());
    m_settingDate = false;
    // The calendar clamps a day outside its limits; keep the time of the given value.
    m_dateValue = QDateTime(selectedDate(), local.time());
}

void QXCalendarPicker::setMinDate(const QDateTime &date) {
    if (!date.isValid()) return;
    m_settingDate = true;
    setMinimumDate(date.toLocalTime().date());
    m_settingDate = false;
    if (m_dateValue.isValid()) m_dateValue = QDateTime(selectedDate(), m_dateValue.time());
}

void QXCalendarPicker::setMaxDate(const QDateTime &date) {
    if (!date.isValid()) return;
    m_settingDate = true;
    setMaximumDate(date.toLocalTime().date());
    m_settingDate = false;
    if (m_dateValue.isValid()) m_dateValue = QDateTime(selectedDate(), m_dateValue.time());
}
