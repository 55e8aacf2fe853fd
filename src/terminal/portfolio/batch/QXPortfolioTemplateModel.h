// One row of an imported order file, as far as it turns into an advanced-order draft for the
// import's order type; and the time-of-day reading of algorithmic start and end times.
#pragma once

#include "platform/decimal.h"

#include <QString>
#include <QTimeZone>

#include <memory>
#include <optional>

class QXAdvanceOrderModel;
class QXSecurity;
class QXTradeAbility;

// The order types an order file may be imported as.
enum class QXPortfolioImportOrderType {
    MKT,
    LMT,
    STP,
    STP_LMT,
    TRAIL,
    TRAIL_LMT,
    TWAP,
    VWAP,
    AL,
    AM,
    MOC,
    MOO
};

// The draft's order type code of an import type.
qint64 QXPortfolioImportOrderTypeCode(QXPortfolioImportOrderType type);

// The time zone of a security's market; nothing for a market without one.
std::optional<QTimeZone> QXSecurityMarketTimeZone(const QString &market, const QString &secType);

class QXPortfolioTemplateModel {
public:
    std::shared_ptr<QXTradeAbility> tradeAbility;
    std::optional<qx::Decimal> availebleQuantity;
    std::optional<QString> tradeLimitPrice;
    std::optional<qx::Decimal> validStopPrice;
    std::optional<bool> isSpreadTrail; // nothing: kind not known
    std::optional<qx::Decimal> validTrailAmount;
    std::optional<QString> validTrailRatio; // as written, "0.05"
    std::optional<qx::Decimal> limitOffset;
    std::optional<QString> subOrderType;   // algorithmic rows: "LMT" or "MKT"
    std::optional<QString> validStartTime; // "HH:mm:ss"
    std::optional<QString> validEndTime;
    std::optional<qint64> validParticipationRate;
    std::optional<QString> orderTimeInForce; // "DAY" or "GTC"
    std::optional<qint64> orderTimeOfTransaction;
    std::optional<qint64> tradeAction;

    std::shared_ptr<QXSecurity> security() const;

    // The limit offset of a trailing stop limit order, when it may be sent: not negative.
    std::optional<qx::Decimal> validLimitOffset(QXPortfolioImportOrderType type) const;
    // A price as the draft takes it.
    QString priceText(const qx::Decimal &price) const { return price.toString(); }

    // The draft of this row; nothing without a trade ability or a quantity. Reads the row only.
    std::shared_ptr<QXAdvanceOrderModel> draftOrder(QXPortfolioImportOrderType type) const;
    // "HH:mm:ss" on today's date (the device's calendar) in the market's time zone (the device's
    // when there is none), as microseconds since 1970; nothing for an unreadable time.
    std::optional<double> todayTimestamp(const QString &time) const;

    // The trailing percentage text of a ratio text: × 100 with two decimals ("0.05" → "5.00").
    static QString trailingPercentText(const std::optional<QString> &ratio);
};
