// The advanced-order draft, as far as an imported order row fills it: order type, prices,
// trailing and algorithmic parameters, quantity, validity, session and side. Texts hold the
// decimal text of their value.
#pragma once

#include "core/utilities/QXOrderCodes.h"

#include <QString>

#include <memory>
#include <optional>

class QXTradeAbility;

class QXAdvanceOrderModel {
public:
    struct WapParams {
        std::optional<double> startTime; // ms since 1970
        std::optional<double> endTime;   // ms since 1970
        std::optional<QString> participationRate;
    };

    std::shared_ptr<QXTradeAbility> tradeAbility;
    qint64 orderType = QXOrderTypeUnknown;
    std::optional<QString> limitPrice;
    std::optional<QString> stopPrice;
    std::optional<bool> trackingTypeIsPercent;
    std::optional<QString> trailSpreadPrice;
    std::optional<QString> trailingPercent;
    std::optional<QString> trailLimitOffset;
    std::optional<qint64> wapDelegationType; // 1 market, 2 limit
    std::optional<WapParams> wapParams;
    std::optional<QString> totalQuantity;
    std::optional<QString> timeInForce; // "DAY" or "GTC"
    std::optional<qint64> timeOfTransaction;
    std::optional<qint64> action;

    // Gives the draft its algorithmic parameters, keeping any it has.
    void prepareWapParams() {
        if (!wapParams) wapParams = WapParams{};
    }
};
