// Asset categories, position categories and the knock-out codes of fixed coupon notes.
// Codes are compared exactly.
#pragma once

#include <QString>
#include <QStringList>

enum QXAssetCategory : quint64 {
    QXAssetCategoryUnknown = 0,
    QXAssetCategorySecurity = 1, // "SECURITY"
    QXAssetCategoryNote = 2,     // "NOTE"
    QXAssetCategoryBond = 3,     // "BOND"
    QXAssetCategoryFund = 4,     // "FUND"
    QXAssetCategoryFut = 5,      // "FUT"
    QXAssetCategoryVault = 6,    // "VAULT"
};

// Bits of a position's category set; "any" is always set.
enum QXPositionCategory : quint64 {
    QXPositionCategoryAny = 1,
    QXPositionCategoryVault = 2, // "VAULT"
    QXPositionCategoryETF = 4,   // "ETF"
};

// Knock-out type of a fixed coupon note.
enum QXPeriodType : quint64 {
    QXPeriodTypeUnknown = 0,
    QXPeriodTypePeriodEnd = 1,       // "PERIOD_END"
    QXPeriodTypePeriodEndMemory = 2, // "PERIOD_END_MEMORY"
    QXPeriodTypeDaily = 3,           // "DAILY"
    QXPeriodTypeDailyMemory = 4,     // "DAILY_MEMORY"
};

// Knock-out observation frequency of a fixed coupon note.
enum QXKnockOutObFreq : quint64 {
    QXKnockOutObFreqOther = 0,
    QXKnockOutObFreqMonthly = 1, // "MONTHLY"
};

QXAssetCategory QXAssetCategoryFromString(const QString &code);
// The code of 1 ... 6; a null QString for anything else.
QString QXAssetCategoryString(QXAssetCategory category);

// 2 for "VAULT", 4 for "ETF", 1 for anything else (also an unusable code).
quint64 QXPositionCategoryFromString(const QString &code);
// 1 combined with the flag of every code of the list.
quint64 QXPositionCategoryMaskFromList(const QStringList &codes);
bool QXPositionCategoryIsVault(quint64 flags);
bool QXPositionCategoryIsETF(quint64 flags);

QXPeriodType QXPeriodTypeFromString(const QString &code);
QXKnockOutObFreq QXKnockOutObFreqFromString(const QString &code);
