// Small text rules of the order inputs that the base controls already need.
#pragma once

#include <QString>

struct QXTradeTool {
    // Drops leading zeros one by one while the text has at least two characters and begins with
    // a zero that starts neither "0." nor "0'" (a fraction); "0012" → "12", "00.5" → "0.5",
    // "0" and "0.5" stay. A text that does not begin with a zero comes back unchanged.
    static QString trimLeadingZeros(const QString &text);
};
