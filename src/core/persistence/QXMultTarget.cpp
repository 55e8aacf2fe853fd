#include "core/persistence/QXMultTarget.h"

QString QXMultTarget::displayAPPName() {
    return QStringLiteral("Quarn Trade");
}

QString QXMultTarget::displayLocalizedAppName() {
    // The product keeps its Latin name in every interface language.
    return QStringLiteral("Quarn Trade");
}

QString QXMultTarget::HTTPUserAgent() {
    return QStringLiteral("QuarnTrade-Desktop/MAC");
}

QString QXMultTarget::requestAPPName() {
    return QStringLiteral("QuarnTrade");
}
