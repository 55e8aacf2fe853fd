// In which zone a market's times are written and shown, the display names of zone
// abbreviations, and remaining times as hours, minutes and seconds.
#pragma once

#include <QString>

enum QXMarketTimeZoneType : quint64 {
    QXMarketTimeZoneTypeChina = 0,
    QXMarketTimeZoneTypeUS = 1,
    QXMarketTimeZoneTypeSingapore = 2,
    QXMarketTimeZoneTypeUK = 3,
    QXMarketTimeZoneTypeAustralia = 4,
    QXMarketTimeZoneTypeNewZealand = 5,
};

class QXDateUtil {
public:
    // "America/New_York" for US, "Europe/London" for UK, "Australia/Sydney" for AU,
    // "Pacific/Auckland" for NZ; "Asia/Shanghai" for every other market (Singapore shares its
    // offset) and for no market.
    static QString zoneNameOfMarket(const QString &market);
    // Bonds, bond yields and forex are shown in New York time whatever the market.
    static QString zoneNameOfMarketSecType(const QString &market, const QString &secType);
    static QXMarketTimeZoneType zoneTypeOfMarket(const QString &market);
    // The localised name of an abbreviation ("EDT", "GMT", "AEST" …); New Zealand names keep
    // their abbreviation ("New Zealand Time NZDT"); anything else is Beijing time.
    static QString zoneNameOfAbbreviation(const QString &abbreviation);
    // Milliseconds as "HH:mm:ss" with hours not reduced to a day (25 hours print as 25); null
    // for a negative or non-finite duration.
    static QString restOfTimestamp(double milliseconds);
};
