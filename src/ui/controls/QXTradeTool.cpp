#include "ui/controls/QXTradeTool.h"

QString QXTradeTool::trimLeadingZeros(const QString &text) {
    QString result = text;
    while (result.size() >= 2 && result.startsWith(QLatin1Char('0')) &&
           !result.startsWith(QLatin1String("0.")) && !result.startsWith(QLatin1String("0'")))
        result.remove(0, 1);
    return result;
}
