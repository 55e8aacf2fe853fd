#include "core/utilities/QXDateUtil.h"

#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXLanguageUtil.h"

#include <cmath>

QString QXDateUtil::zoneNameOfMarket(const QString &market) {
    using P = QXCodePredicates;
    if (P::isUSMarketType(market)) return QStringLiteral("America/New_York");
    if (P::isUKMarketType(market)) return QStringLiteral("Europe/London");
    if (P::isAUMarketType(market)) return QStringLiteral("Australia/Sydney");
    if (P::isNZMarketType(market)) return QStringLiteral("Pacific/Auckland");
    return QStringLiteral("Asia/Shanghai");
}

QString QXDateUtil::zoneNameOfMarketSecType(const QString &market, const QString &secType) {
    using P = QXCodePredicates;
    if (P::isBONDSecType(secType) || P::isBONDYIELDSecType(secType) || P::isForexSecType(secType))
        return QStringLiteral("America/New_York");
    return zoneNameOfMarket(market);
}

QXMarketTimeZoneType QXDateUtil::zoneTypeOfMarket(const QString &market) {
    using P = QXCodePredicates;
    if (P::isUSMarketType(market)) return QXMarketTimeZoneTypeUS;
    if (P::isUKMarketType(market)) return QXMarketTimeZoneTypeUK;
    if (P::isSingaporeMarketType(market)) return QXMarketTimeZoneTypeSingapore;
    if (P::isAUMarketType(market)) return QXMarketTimeZoneTypeAustralia;
    if (P::isNZMarketType(market)) return QXMarketTimeZoneTypeNewZealand;
    return QXMarketTimeZoneTypeChina;
}

QString QXDateUtil::zoneNameOfAbbreviation(const QString &abbreviation) {
    if (abbreviation == QLatin1String("EDT"))
        return localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.americaEastStandardDayLightNameKey"),
            "美东夏令时间");
    if (abbreviation == QLatin1String("EST"))
        return localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.americaEastStandardNameKey"),
            "美东标准时间");
    if (abbreviation == QLatin1String("GMT"))
        return localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.GreenwichMeanTimeNameKey"),
            "格林尼治标准时间");
    if (abbreviation == QLatin1String("BST"))
        return localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.britichSummerTimeNameKey"),
            "英国夏令时间");
    if (abbreviation == QLatin1String("SGT"))
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.SingaporeTimeNameKey"),
                               "新加坡时间");
    if (abbreviation == QLatin1String("AEST"))
        return localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.AustralianEastTimeNameKey"),
            "澳洲东部标准时间");
    if (abbreviation == QLatin1String("AEDT"))
        return localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.AustralianEastDayLightTimeNameKey"),
            "澳洲东部夏令时间");
    if (abbreviation == QLatin1String("NZST") || abbreviation == QLatin1String("NZDT"))
        return localizedString(QStringLiteral("desktop_comm_common_newzealand_time"), "新西兰时间") +
               QLatin1Char(' ') + abbreviation;
    return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.beijingTimeNameKey"),
                           "北京时间");
}

QString QXDateUtil::restOfTimestamp(double milliseconds) {
    if (!(milliseconds >= 0) || milliseconds >= 9.2e18) return QString();
    const auto ms = static_cast<qint64>(milliseconds);
    const qint64 hours = ms / 3600000;
    const qint64 secondsInHour = (ms / 1000) % 3600;
    const qint64 minutes = secondsInHour / 60;
    const qint64 seconds = secondsInHour % 60;
    const auto two = [](qint64 value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); };
    return two(hours) + QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(seconds);
}
