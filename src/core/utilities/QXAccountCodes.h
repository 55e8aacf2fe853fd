// Account codes: the back-end's code strings of financing-account records, institution groups
// and their allocation, wealth products, account natures and categories, and the user's
// profit-and-loss preferences; their enumerations and display names.
//
// Codes are compared exactly (case-sensitive) unless a function says otherwise; an unusable
// (null or blank) or unknown code reads as 0. A value without a code gives a null text, and so
// does a value without a display name.
#pragma once

#include <QString>

// Side of a financing-account record.
enum QXFinancingSide : qint64 {
    QXFinancingSideUnknown = 0,
    QXFinancingSideBuy = 1,       // "BUY"
    QXFinancingSideSell = 2,      // "SELL"
    QXFinancingSideCashRepay = 3, // "CASH_REPAY"
};

// How a settled financing contract was offset.
enum QXContraOffsetType : qint64 {
    QXContraOffsetTypeUnknown = 0,
    QXContraOffsetTypeGain = 1,           // "GAIN"
    QXContraOffsetTypeCashOffset = 2,     // "CASH_OFFSET"
    QXContraOffsetTypeLossCashOffset = 3, // "LOSS_CASH_OFFSET"
    QXContraOffsetTypePositionOffset = 4, // "POSITION_OFFSET"
    QXContraOffsetTypeCdpSettled = 5,     // "CDP_SETTLED"
};

// Kind of an outstanding financing contract.
enum QXOutStandContractType : qint64 {
    QXOutStandContractTypeUnknown = 0,
    QXOutStandContractTypeContract = 1, // "CONTRACT"
    QXOutStandContractTypeContra = 2,   // "CONTRA"
    QXOutStandContractTypeCDP = 3,      // "CDP"
};

// Order filter of the central depository list.
enum QXCdpOrderType : qint64 {
    QXCdpOrderTypeUnknown = 0,
    QXCdpOrderTypePendingAndUnsettled = 1, // "PENDING_AND_UNSETTLED"
    QXCdpOrderTypeSettled = 2,             // "SETTLED"
    QXCdpOrderTypeInactive = 3,            // "INACTIVE"
    QXCdpOrderTypeAll = 4,                 // "ALL"
};

// Kind of a wealth product.
enum QXProductKind : qint64 {
    QXProductKindUnknown = 0,
    QXProductKindFCN = 1,      // "fcn"
    QXProductKindFund = 2,     // "fund"
    QXProductKindTreasury = 3, // "treasury"
};

// How a group order's quantity is split (display names only).
enum QXAllocationQuantityMode : qint64 {
    QXAllocationQuantityModePercentage = 1,
    QXAllocationQuantityModeRatio = 2,
    QXAllocationQuantityModeEqualQuantity = 3,
};

// Allocation method of an institution group order.
enum QXAllocationMethod : qint64 {
    QXAllocationMethodNone = 0,
    QXAllocationMethodNetLiquidationValuePercentage = 1, // "NET_LIQUIDATION_VALUE_PERCENTAGE"
    QXAllocationMethodAvailableFund = 2,                 // "AVAILABLE_FUND"
    QXAllocationMethodPosition = 3,                      // "POSITION"
    QXAllocationMethodTargetPercentage = 4,              // "TARGET_PERCENTAGE"
    QXAllocationMethodEqualDivision = 5,                 // "EQUAL_DIVISION"
    QXAllocationMethodPercentage = 6,                    // "PERCENTAGE"
    QXAllocationMethodAbsoluteShare = 7,                 // "ABSOLUTE_SHARE"
    QXAllocationMethodProportion = 8,                    // "PROPORTION"
    QXAllocationMethodUnderlyingHolding = 9,             // "UNDERLYING_HOLDING"
    QXAllocationMethodCoverUnderlyingHolding = 10,       // "COVER_UNDERLYING_HOLDING"
    QXAllocationMethodAddUnderlyingHolding = 11,         // "ADD_UNDERLYING_HOLDING"
};

// What happens to an institution group order when one account fails its pre-trade checks.
enum QXPreTradeStrategy : qint64 {
    QXPreTradeStrategyUnknown = 0,
    QXPreTradeStrategyOneRejectAll = 1, // "ONE_REJECT_ALL": the whole group order is rejected
    QXPreTradeStrategyOneRejectOne = 2, // "ONE_REJECT_ONE": only that account's share is
};

// Price strategy of an institution group.
enum QXPriceStrategy : qint64 {
    QXPriceStrategyUnknown = 0,
    QXPriceStrategyAveragePrice = 1,   // "AVERAGE_PRICE"
    QXPriceStrategyExecutivePrice = 2, // "EXECUTIVE_PRICE"
};

enum QXAccountNature : qint64 {
    QXAccountNatureOrdinary = 1,
    QXAccountNatureContra = 2, // "contra_account"
};

// Account category of the signed-in institution user.
enum QXAccountCategory : qint64 {
    QXAccountCategoryUnknown = 0,
    QXAccountCategorySTL = 1,
    QXAccountCategoryFA = 2,
    QXAccountCategoryFFA = 3,
    QXAccountCategoryTRS = 4,
    QXAccountCategoryMultiOmnibus = 5, // "MULTI_OMNIBUS"
};

enum QXAccountAbility : quint64 {
    QXAccountAbilityUnknown = 0,
    QXAccountAbilityMargin = 1,
    QXAccountAbilityCash = 2,
};

// Its cases (1 with pre-market and after-hours prices, 2 with overnight ones too) sit with the
// positions' price model in core/models/QXStockBriefModel.h.
enum QXPositionPnlCalculateMode : quint64;

// Whether cost profit and loss includes fees.
enum QXPnlCalcFeeMode : quint64 {
    QXPnlCalcFeeModeUnknown = 0,
    QXPnlCalcFeeModeInclude = 1, // "WITH_FEE"
    QXPnlCalcFeeModeExclude = 2, // "WITHOUT_FEE"
};

QString QXFinancingSideString(QXFinancingSide side);
QXFinancingSide QXFinancingSideFromString(const QString &code);
QString QXFinancingSideLocalizedName(QXFinancingSide side);

QString QXContraOffsetTypeString(QXContraOffsetType type);
QXContraOffsetType QXContraOffsetTypeFromString(const QString &code);
QString QXLocalizedContraOffsetType(QXContraOffsetType type);

QString QXOutStandContractTypeString(QXOutStandContractType type);
QXOutStandContractType QXOutStandContractTypeFromString(const QString &code);
QString QXOutStandContractTypeLocalizedName(QXOutStandContractType type);
// The type whose display name is exactly `name` (the filter menus hold display names); 0 for
// any other text.
QXOutStandContractType QXOutStandContractTypeFromLocalizedName(const QString &name);

QString QXCdpOrderTypeString(QXCdpOrderType type);
QXCdpOrderType QXCdpOrderTypeFromString(const QString &code);
QString QXCdpOrderTypeLocalizedName(QXCdpOrderType type);
QXCdpOrderType QXCdpOrderTypeFromLocalizedName(const QString &name);

QString QXProductKindString(QXProductKind kind);
QXProductKind QXProductKindFromString(const QString &code);

// Null outside 1 … 3.
QString QXAllocationQuantityModeLocalizedName(QXAllocationQuantityMode mode);

// The code of 1 … 11.
QString QXAllocationMethodString(QXAllocationMethod method);
QXAllocationMethod QXAllocationMethodFromString(const QString &code);
// "--" for 0, null above 11. `faceValue` matters for 3 only: the face-value name instead of
// the holdings name (bonds). The long names of 6, 7 and 8 say that the user specified them.
QString QXAllocationMethodLocalizedName(QXAllocationMethod method, bool faceValue);
QString QXAllocationMethodShortLocalizedName(QXAllocationMethod method, bool faceValue);

QString QXPreTradeStrategyString(QXPreTradeStrategy strategy);
QXPreTradeStrategy QXPreTradeStrategyFromString(const QString &code);

QString QXPriceStrategyString(QXPriceStrategy strategy);
QXPriceStrategy QXPriceStrategyFromString(const QString &code);

// Contra only for "contra_account" exactly; ordinary for anything else, null included.
QXAccountNature QXAccountNatureFromString(const QString &code);
// "contra_account" for contra, null otherwise.
QString QXAccountNatureString(QXAccountNature nature);

// Ignoring case and character width.
QXAccountCategory QXAccountCategoryFromString(const QString &code);

// Margin or cash by the security-account type; unknown for anything else.
QXAccountAbility QXSecurityAccountTypeFromAccount(const QString &securityAccountType);

// The position profit-and-loss calculation mode: "PreandPost" 1, "Overnight" 2.
QString QXTradingSessionTypeString(QXPositionPnlCalculateMode mode);
QXPositionPnlCalculateMode QXTradingSessionTypeFromString(const QString &code);
QString QXPnlCalcFeeModeString(QXPnlCalcFeeMode mode);
QXPnlCalcFeeMode QXPnlCalcFeeModeFromString(const QString &code);
