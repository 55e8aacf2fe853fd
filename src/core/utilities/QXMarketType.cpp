#include "core/utilities/QXMarketType.h"

#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXXTools.h"

QXMarketType QXMarketTypeFromString(const QString &code) {
    if (!QXXIsLegalString(code)) return QXMarketTypeUnknown;
    using P = QXCodePredicates;
    if (P::isUSMarketType(code)) return QXMarketTypeUS;
    if (P::isHKMarketType(code)) return QXMarketTypeHK;
    if (P::isUKMarketType(code)) return QXMarketTypeUK;
    if (P::isSingaporeMarketType(code)) return QXMarketTypeSI;
    if (P::isAMarketType(code)) return QXMarketTypeCN;
    if (P::isFUTMarketType(code)) return QXMarketTypeFUT;
    if (P::isAUMarketType(code)) return QXMarketTypeAU;
    if (P::isNZMarketType(code)) return QXMarketTypeNZ;
    if (P::isForexMarketType(code)) return QXMarketTypeFOREX;
    if (P::isBondMarketType(code)) return QXMarketTypeBOND;
    if (P::isVAMarketType(code)) return QXMarketTypeVA;
    return QXMarketTypeUnknown;
}

QString QXMarketTypeString(QXMarketType type) {
    switch (type) {
    case QXMarketTypeUS:
        return QStringLiteral("US");
    case QXMarketTypeHK:
        return QStringLiteral("HK");
    case QXMarketTypeSH:
    case QXMarketTypeSZ:
    case QXMarketTypeCN:
        return QStringLiteral("CN");
    case QXMarketTypeFUT:
        return QStringLiteral("FUT");
    case QXMarketTypeUK:
        return QStringLiteral("UK");
    case QXMarketTypeSI:
        return QStringLiteral("SI");
    case QXMarketTypeAU:
        return QStringLiteral("AU");
    case QXMarketTypeFOREX:
        return QStringLiteral("FOREX");
    case QXMarketTypeBOND:
        return QStringLiteral("BOND");
    case QXMarketTypeVA:
        return QStringLiteral("VA");
    case QXMarketTypeNZ:
        // "NZ" reads back as 14, so the conversion goes both ways.
        return QStringLiteral("NZ");
    default:
        return {};
    }
}

QString QXMarketTypeLocalizedName(QXMarketType type) {
    switch (type) {
    case QXMarketTypeUS:
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.stockMarketUS"),
                               "美股");
    case QXMarketTypeHK:
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.stockMarketHK"),
                               "港股");
    case QXMarketTypeSH:
    case QXMarketTypeSZ:
    case QXMarketTypeCN:
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.stock.AStockNameKey"), "A股");
    case QXMarketTypeFUT:
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.stockMarketFUT"),
                               "期货");
    case QXMarketTypeUK:
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.stockMarketUK"),
                               "伦敦");
    case QXMarketTypeSI:
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.stockMarketSI"),
                               "新加坡");
    case QXMarketTypeAU:
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.stockMarketAU"),
                               "澳洲");
    case QXMarketTypeFOREX:
        return localizedString(QStringLiteral("desktop_comm_common_forex"), "汇率");
    case QXMarketTypeBOND:
        return localizedString(QStringLiteral("desktop_comm_common_bond"), "债券");
    case QXMarketTypeVA:
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.stockMarketCC"),
                               "数字货币");
    case QXMarketTypeNZ:
        return localizedString(QStringLiteral("desktop_comm_common_nz"), "新西兰");
    default:
        return {};
    }
}

bool QXMarketTypeIsAShare(QXMarketType type) {
    return type == QXMarketTypeSH || type == QXMarketTypeSZ || type == QXMarketTypeCN;
}
