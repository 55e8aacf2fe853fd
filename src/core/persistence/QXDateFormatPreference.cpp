#include "core/persistence/QXDateFormatPreference.h"

#include "core/persistence/QXPreference.h"
#include "core/utilities/QXLanguageUtil.h"

namespace {

QString pick(const char *yearMonthDay, const char *monthNameDayYear, const char *dayMonthYear) {
    switch (QXDateFormatPreference::currentStyle()) {
    case QXDateFormatPreference::MonthNameDayYear:
        return QString::fromLatin1(monthNameDayYear);
    case QXDateFormatPreference::DayMonthYear:
        return QString::fromLatin1(dayMonthYear);
    case QXDateFormatPreference::YearMonthDay:
        break;
    }
    return QString::fromLatin1(yearMonthDay);
}

} // namespace

QXDateFormatPreference::Style QXDateFormatPreference::currentStyle() {
    const QString stored = QXPreference::shared().dateFormat();
    if (stored == QLatin1String("yyyy/MM/dd")) return YearMonthDay;
    if (stored == QLatin1String("MMM dd, yyyy")) return MonthNameDayYear;
    if (stored == QLatin1String("dd/MM/yyyy")) return DayMonthYear;
    const QXLanguageType language = QXLanguageUtil::currentAPPLanguageType();
    const bool chinese =
        language == QXLanguageTypeSimplifiedChinese || language == QXLanguageTypeTraditionalChinese;
    return chinese ? YearMonthDay : MonthNameDayYear;
}

// clang-format off
QString QXDateFormatPreference::YYYYMMDD() { return pick("yyyy/MM/dd", "MMM dd, yyyy", "dd/MM/yyyy"); }
QString QXDateFormatPreference::YMDHMS() { return pick("yyyy/MM/dd HH:mm:ss", "MMM dd, yyyy HH:mm:ss", "dd/MM/yyyy HH:mm:ss"); }
QString QXDateFormatPreference::YMDHM() { return pick("yyyy/MM/dd HH:mm", "MMM dd, yyyy HH:mm", "dd/MM/yyyy HH:mm"); }
QString QXDateFormatPreference::YYYYMM() { return pick("yyyy/MM", "MMM, yyyy", "MM/yyyy"); }
QString QXDateFormatPreference::MMDD() { return pick("MM/dd", "MMM dd", "dd/MM"); }
QString QXDateFormatPreference::MMDDHHMM() { return pick("MM/dd HH:mm", "MMM dd HH:mm", "dd/MM HH:mm"); }
QString QXDateFormatPreference::MMDDHHMMSS() { return pick("MM/dd HH:mm:ss", "MMM dd HH:mm:ss", "dd/MM HH:mm:ss"); }
// clang-format on
