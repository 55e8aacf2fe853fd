// The date patterns (Unicode date-field syntax) of the user's date style. A stored style that is
// none of the three reads as "yyyy/MM/dd" in a Chinese interface and "MMM dd, yyyy" otherwise.
// Asked at every call, so a change of style shows at the next formatting.
#pragma once

#include <QString>

class QXDateFormatPreference {
public:
    enum Style { YearMonthDay = 0, MonthNameDayYear = 1, DayMonthYear = 2 };

    // The style in force.
    static Style currentStyle();

    static QString YYYYMMDD();   // "yyyy/MM/dd", "MMM dd, yyyy", "dd/MM/yyyy"
    static QString YMDHMS();     // ... with " HH:mm:ss"
    static QString YMDHM();      // ... with " HH:mm"
    static QString YYYYMM();     // "yyyy/MM", "MMM, yyyy", "MM/yyyy"
    static QString MMDD();       // "MM/dd", "MMM dd", "dd/MM"
    static QString MMDDHHMM();   // ... with " HH:mm"
    static QString MMDDHHMMSS(); // ... with " HH:mm:ss"
};
