// The product's names: as shown, and as the requests name it.
#pragma once

#include <QString>

class QXMultTarget {
public:
    // The product's name, not localised.
    static QString displayAPPName();
    // The product's name in the current interface language.
    static QString displayLocalizedAppName();
    // The "User-Agent" of every request: "QuarnTrade-Desktop/MAC".
    static QString HTTPUserAgent();
    // The "appName" of the public request parameters: "QuarnTrade".
    static QString requestAPPName();
};
