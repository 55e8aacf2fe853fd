// Order vocabulary used by the order models: members of the order-type enumeration, settlement
// modes, trigger states, and the attribute, attach and trail texts the back-end sends.
//
// The codes themselves (order types, actions, sessions, statuses, reference prices) are the
// utilities' order codes; this file only adds what the order models need on top of them.
#pragma once

#include "core/utilities/QXOrderCodes.h"
#include "core/utilities/QXTools.h"

#include <QString>

// TWAP, VWAP, FAN, COVERT, OASIS and POV.
bool QXOrderTypeIsAlgorithmic(QXOrderType type);
// The algorithmic types and ICEBERG; false for every other value, 18 and above included.
bool QXOrderTypeIsAlgorithmicIncludingIceberg(QXOrderType type);
// Types without a price of their own: MKT, STP, TRAIL, AM, MOC, the trailing kinds 18 and 19, MOO.
bool QXOrderTypeIsPriceFree(QXOrderType type);
// The market-style types that carry no limit price: MKT, MOC, MOO.
bool QXOrderTypeIsMarketStyle(QXOrderType type);
// The ticket's name of the type; the full display name for types without a ticket name, "--"
// when there is none.
QString QXOrderTypeLocalizedName(QXOrderType type);

enum QXSettlementModeType : qint64 {
    QXSettlementModeTypeCash = 1,
    QXSettlementModeTypeCDP = 2, // depository settlement
};

// State of a conditional order's trigger.
enum QXOrderTriggerStatus : qint64 {
    QXOrderTriggerStatusNone = 0,
    QXOrderTriggerStatusNew = 1, // waiting for its trigger
    QXOrderTriggerStatusTriggered = 2,
};
// "NEW" 1, "TRIGGERED" 2 (exactly); anything else 0.
QXOrderTriggerStatus QXOrderTriggerStatusFromString(const QString &code);

// Debit/credit kind of a multi-leg option order.
enum QXMlegOptionOrderType : qint64 {
    QXMlegOptionOrderTypeDebit = 0,
    QXMlegOptionOrderTypeCredit = 1,
    QXMlegOptionOrderTypeNone = 2,
};

// Where an order was made; sent with the order.
enum QXOrderSource : quint64 {
    QXOrderSourceUnset = 0,
    QXOrderSourceTicket = 1, // ordinary ticket and odd-lot editor
    QXOrderSourcePortfolioDraft = 2,
    QXOrderSourceQuickTrade = 4,
    QXOrderSourcePairTrade = 6,
};

// Attribute texts of an order's attribute list.
namespace QXOrderAttr {
inline const QString superOrder = QStringLiteral("SUPER_ORDER"); // allocation parent order
inline const QString subOrder = QStringLiteral("SUB_ORDER");
inline const QString rollover = QStringLiteral("ROLLOVER");
inline const QString autoForex = QStringLiteral("AUTO_FOREX");
inline const QString monetary = QStringLiteral("MONETARY"); // given as an amount
inline const QString oca = QStringLiteral("OCA");
inline const QString autoSweep = QStringLiteral("AUTO_SWEEP");
inline const QString regularSavingsPlan = QStringLiteral("REGULAR_SAVINGS_PLAN");
inline const QString thirdPartyPayment = QStringLiteral("THIRD_PARTY_PAYMENT");
inline const QString cdp = QStringLiteral("CDP");
} // namespace QXOrderAttr

namespace QXOrderAttachType {
inline const QString main = QStringLiteral("MAIN");
inline const QString profit = QStringLiteral("PROFIT");
inline const QString loss = QStringLiteral("LOSS");
} // namespace QXOrderAttachType

namespace QXOrderTrailType {
inline const QString amount = QStringLiteral("AMOUNT");
inline const QString percent = QStringLiteral("PERCENT");
} // namespace QXOrderTrailType

// The odd-lot trade model of the unit-share market.
inline const QString QXOddTradeModelSGXUSM = QStringLiteral("SGXUSM");
