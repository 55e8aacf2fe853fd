#include "core/utilities/QXAssetCategory.h"

#include "core/utilities/QXXTools.h"

QXAssetCategory QXAssetCategoryFromString(const QString &code) {
    if (!QXXIsLegalString(code)) return QXAssetCategoryUnknown;
    if (code == u"SECURITY") return QXAssetCategorySecurity;
    if (code == u"NOTE") return QXAssetCategoryNote;
    if (code == u"BOND") return QXAssetCategoryBond;
    if (code == u"FUND") return QXAssetCategoryFund;
    if (code == u"FUT") return QXAssetCategoryFut;
    if (code == u"VAULT") return QXAssetCategoryVault;
    return QXAssetCategoryUnknown;
}

QString QXAssetCategoryString(QXAssetCategory category) {
    switch (category) {
    case QXAssetCategorySecurity:
        return QStringLiteral("SECURITY");
    case QXAssetCategoryNote:
        return QStringLiteral("NOTE");
    case QXAssetCategoryBond:
        return QStringLiteral("BOND");
    case QXAssetCategoryFund:
        return QStringLiteral("FUND");
    case QXAssetCategoryFut:
        return QStringLiteral("FUT");
    case QXAssetCategoryVault:
        return QStringLiteral("VAULT");
    default:
        return {};
    }
}

quint64 QXPositionCategoryFromString(const QString &code) {
    if (!QXXIsLegalString(code)) return QXPositionCategoryAny;
    if (code == u"VAULT") return QXPositionCategoryVault;
    if (code == u"ETF") return QXPositionCategoryETF;
    return QXPositionCategoryAny;
}

quint64 QXPositionCategoryMaskFromList(const QStringList &codes) {
    quint64 flags = QXPositionCategoryAny;
    for (const QString &code : codes)
        flags |= QXPositionCategoryFromString(code);
    return flags;
}

bool QXPositionCategoryIsVault(quint64 flags) {
    return (flags & QXPositionCategoryVault) != 0;
}

bool QXPositionCategoryIsETF(quint64 flags) {
    return (flags & QXPositionCategoryETF) != 0;
}

QXPeriodType QXPeriodTypeFromString(const QString &code) {
    if (code.isNull()) return QXPeriodTypeUnknown;
    if (code == u"PERIOD_END") return QXPeriodTypePeriodEnd;
    if (code == u"PERIOD_END_MEMORY") return QXPeriodTypePeriodEndMemory;
    if (code == u"DAILY") return QXPeriodTypeDaily;
    if (code == u"DAILY_MEMORY") return QXPeriodTypeDailyMemory;
    return QXPeriodTypeUnknown;
}

QXKnockOutObFreq QXKnockOutObFreqFromString(const QString &code) {
    return code == u"MONTHLY" ? QXKnockOutObFreqMonthly : QXKnockOutObFreqOther;
}
