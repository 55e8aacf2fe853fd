#include "core/trading/QXOrderTypes.h"

#include "core/utilities/QXLanguageUtil.h"

bool QXOrderTypeIsAlgorithmic(QXOrderType type) {
    switch (type) {
    case QXOrderTypeTWAP:
    case QXOrderTypeVWAP:
    case QXOrderTypeFAN:
    case QXOrderTypeCOVERT:
    case QXOrderTypeOASIS:
    case QXOrderTypePOV:
        return true;
    default:
        return false;
    }
}

bool QXOrderTypeIsAlgorithmicIncludingIceberg(QXOrderType type) {
    return type == QXOrderTypeICEBERG || QXOrderTypeIsAlgorithmic(type);
}

bool QXOrderTypeIsPriceFree(QXOrderType type) {
    switch (type) {
    case QXOrderTypeMKT:
    case QXOrderTypeSTP:
    case QXOrderTypeTRAIL:
    case QXOrderTypeAM:
    case QXOrderTypeMOC:
    case QXOrderTypeTRAILPercent:
    case QXOrderTypeTRAILSpread:
    case QXOrderTypeMOO:
        return true;
    default:
        return false;
    }
}

bool QXOrderTypeIsMarketStyle(QXOrderType type) {
    return type == QXOrderTypeMKT || type == QXOrderTypeMOC || type == QXOrderTypeMOO;
}

QString QXOrderTypeLocalizedName(QXOrderType type) {
    switch (type) {
    case QXOrderTypeMKT:
        return localizedString(QStringLiteral("desktop_comm_common_advanced_market"), "市价单");
    case QXOrderTypeLMT:
        return localizedString(QStringLiteral("desktop_comm_common_advanced_limit"), "限价单");
    case QXOrderTypeSTP:
        return localizedString(QStringLiteral("desktop_comm_common_advanced_stop_loss"), "止损单");
    case QXOrderTypeSTPLMT:
        return localizedString(QStringLiteral("desktop_comm_common_advanced_stop_limit"), "止损限价单");
    case QXOrderTypeTRAIL:
        return localizedString(QStringLiteral("desktop_comm_common_advanced_trailing_stop"), "跟踪止损单");
    case QXOrderTypeOCA:
        return localizedString(QStringLiteral("desktop_comm_common_takeprofit_stoploss_bracket"),
                               "止盈止损括号单");
    default: {
        const QString name = QXTools::displayOrderTypeWithType(type);
        return name.isEmpty() ? QStringLiteral("--") : name;
    }
    }
}

QXOrderTriggerStatus QXOrderTriggerStatusFromString(const QString &code) {
    if (code == QLatin1String("NEW")) return QXOrderTriggerStatusNew;
    if (code == QLatin1String("TRIGGERED")) return QXOrderTriggerStatusTriggered;
    return QXOrderTriggerStatusNone;
}
