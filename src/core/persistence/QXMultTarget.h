// The product's display names.
#pragma once

#include <QString>

class QXMultTarget {
public:
    // The product's name, not localised.
    static QString displayAPPName();
    // The product's name in the current interface language.
    static QString displayLocalizedAppName();
};
