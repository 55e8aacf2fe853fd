// Order codes: the back-end's code strings for order types, directions, trading sessions,
// statuses, urgency and trigger and reference prices, their enumerations, and display names.
//
// Codes are compared exactly (case-sensitive) unless a function says otherwise. An unusable code
// (null, or blank after trimming spaces and tabs) reads as the enumeration's neutral value.
#pragma once

#include <QString>

#include <memory>

class QXSecurity;
class QXStockModel;

enum QXOrderType : qint64 {
    QXOrderTypeUnknown = 0,
    QXOrderTypeMKT = 1,
    QXOrderTypeLMT = 2,
    QXOrderTypeSTP = 3,
    QXOrderTypeSTPLMT = 4,
    QXOrderTypeTRAIL = 5,
    QXOrderTypeTWAP = 6,
    QXOrderTypeVWAP = 7,
    QXOrderTypeOCA = 8, // take-profit and stop-loss bracket
    QXOrderTypeAL = 9,  // auction limit
    QXOrderTypeAM = 10, // auction market
    QXOrderTypeMOC = 11,
    QXOrderTypeTRAILLMT = 12,
    QXOrderTypeICEBERG = 13,
    QXOrderTypeFAN = 14,
    QXOrderTypeCOVERT = 15,
    QXOrderTypeOASIS = 16,
    QXOrderTypePOV = 17,
    // Trailing stops by percentage and by price spread: kinds of 5 inside the terminal, sent as
    // "TRAIL", which always reads back as 5.
    QXOrderTypeTRAILPercent = 18,
    QXOrderTypeTRAILSpread = 19,
    QXOrderTypeMOO = 20,
};

enum QXOrderComboType : qint64 {
    QXOrderComboTypeUnknown = 0,
    QXOrderComboTypeCustom = 1,
    QXOrderComboTypeCovered = 2,
    QXOrderComboTypeProtective = 3,
    QXOrderComboTypeVertical = 4,
    QXOrderComboTypeStraddle = 5,
    QXOrderComboTypeStrangle = 6,
    QXOrderComboTypeCalendar = 7,
    QXOrderComboTypeDiagonal = 8,
    QXOrderComboTypeSynthetic = 9,
};

enum QXTradeAction : qint64 {
    QXTradeActionBuy = 0,
    QXTradeActionSell = 1,
    QXTradeActionNone = 2,
};

// The trading sessions an order may work in.
enum QXOrderTimeOfTransaction : qint64 {
    QXOrderTimeOfTransactionRTH = 1,
    QXOrderTimeOfTransactionPreRTHPost = 2,
    QXOrderTimeOfTransactionOvernight = 3,
    QXOrderTimeOfTransactionFull = 4,
    QXOrderTimeOfTransactionHKAUC = 5,
    QXOrderTimeOfTransactionHKCTS = 6,
    QXOrderTimeOfTransactionHKAUCCTS = 7,
    QXOrderTimeOfTransactionPreRTH = 8,
    QXOrderTimeOfTransactionRTHPost = 9,
};

enum QXOrderStatus : qint64 {
    QXOrderStatusPendingNew = -1,
    QXOrderStatusNone = 0,
    QXOrderStatusInitial = 1,
    QXOrderStatusPendingSubmit = 2,
    QXOrderStatusPendingCancel = 3,
    QXOrderStatusCanceled = 4,
    QXOrderStatusNew = 5,
    QXOrderStatusFilled = 6,
    QXOrderStatusRejected = 7, // rejected or expired
    QXOrderStatusPendingChange = 8,
    QXOrderStatusUnknown = 9,
};

// Activation of an omnibus allocation order.
enum QXActivationStatus : qint64 {
    QXActivationStatusUnknown = 0,
    QXActivationStatusActive = 1,
    QXActivationStatusInactive = 2,
    QXActivationStatusFilled = 3,
};

// The price that triggers a condition order.
enum QXPriceType : qint64 {
    QXPriceTypeUnknown = 0,
    QXPriceTypeLast = 1, // "PRICE"
    QXPriceTypeBid = 2,
    QXPriceTypeAsk = 3,
};

// The price an order refers to.
enum QXRefPriceType : qint64 {
    QXRefPriceTypeUnknown = 0,
    QXRefPriceTypeLimitPrice = 1,
    QXRefPriceTypeAskPrice = 2,
    QXRefPriceTypeBidPrice = 3,
    QXRefPriceTypeLatestPrice = 4,
};

// Urgency of an algorithmic order.
enum QXOrderUrgencyType : qint64 {
    QXOrderUrgencyTypeUnknown = 0,
    QXOrderUrgencyTypeAggressive = 1,
    QXOrderUrgencyTypeNeutral = 2,
    QXOrderUrgencyTypePassive = 3,
};

// Session of a futures intraday chart.
enum QXFutTradingSession : qint64 {
    QXFutTradingSessionNight = 0,
    QXFutTradingSessionDay = 1,
    QXFutTradingSessionNone = 2,
};

// 0 for an unknown code; "TRAIL" reads as 5.
QXOrderType QXOrderTypeFromString(const QString &code);
// The code of 1 … 20 (18 and 19 are "TRAIL"); null otherwise.
QString QXOrderTypeString(QXOrderType type);
QXOrderComboType QXOrderComboTypeFromString(const QString &code);
QString QXOrderComboTypeString(QXOrderComboType type);

// "BUY" 0, "SELL" 1, anything else 2.
QXTradeAction QXOrderActionFromString(const QString &code);
QString QXOrderActionString(QXTradeAction action);
// The localised direction; "--" for none.
QString QXOrderActionLocalizedName(QXTradeAction action);
// Subscribe / redeem for fund orders; null for none.
QString QXFundActionLocalizedName(QXTradeAction action);
// Debit when true (a combination order that buys), credit otherwise.
QString QXCreditDebitLocalizedName(bool debit);

QString QXTradingSessionString(QXOrderTimeOfTransaction session);
// Regular hours (1) for every code that is not one of the nine.
QXOrderTimeOfTransaction QXTradingSessionFromString(const QString &code);
bool QXIsTradingSessionString(const QString &code);
// The session's display name; US options (market 1, type 2) name the regular and extended
// sessions their own way. Null outside 1 … 9. A null security is not a US option.
QString QXTradingSessionDisplayName(QXOrderTimeOfTransaction session, const QXSecurity *security);
QString QXTradingSessionDisplayName(QXOrderTimeOfTransaction session, const QXStockModel *stock);
inline QString QXTradingSessionDisplayName(QXOrderTimeOfTransaction session,
                                           const std::shared_ptr<QXSecurity> &security) {
    return QXTradingSessionDisplayName(session, security.get());
}
inline QString QXTradingSessionDisplayName(QXOrderTimeOfTransaction session,
                                           const std::shared_ptr<QXStockModel> &stock) {
    return QXTradingSessionDisplayName(session, stock.get());
}

// "PendingNew" -1, "Canceled" 4, "New" 5, "Filled" 6, "Rejected" and "Expired" 7; anything else 9.
QXOrderStatus QXOrderStatusFromString(const QString &code);
// Unknown-status text for every value outside -1 … 8.
QString QXOrderStatusLocalizedName(QXOrderStatus status);

// "ACTIVE", "INACTIVE", "FILLED" ignoring case and width.
QXActivationStatus QXActivationStatusFromString(const QString &code);
QString QXActivationStatusString(QXActivationStatus status);
QXPriceType QXPriceTypeFromString(const QString &code);
QXRefPriceType QXRefPriceTypeFromString(const QString &code);
QString QXRefPriceTypeString(QXRefPriceType type);
QXOrderUrgencyType QXUrgencyFromString(const QString &code);
QString QXUrgencyString(QXOrderUrgencyType urgency);
QString QXUrgencyLocalizedName(QXOrderUrgencyType urgency);
// "day" 1, "night" 0 (exactly); anything else 2.
QXFutTradingSession QXFutTradingSessionFromString(const QString &code);
