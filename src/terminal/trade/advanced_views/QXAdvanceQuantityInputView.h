// The advanced quantity input's configuration and the rules by which the input steps and bounds
// its text (target POV, participation rate, minimum quantity, display size).
#pragma once

#include "platform/decimal.h"

#include <QString>

#include <memory>
#include <optional>

class QXAdvanceOrderModel;

class QXAdvanceQuantityInputView {
public:
    struct ValueFormatter {
        enum class QuantityType { minQty, displayQuantity, targetPov };
    };

    // A value record: copies share the draft, nothing notifies the input.
    struct Config {
        std::shared_ptr<QXAdvanceOrderModel> draftModel;
        QString emptyPlaceholder = QStringLiteral("0");
        ValueFormatter::QuantityType type = ValueFormatter::QuantityType::minQty;
        std::optional<double> space;
        qint64 minTick = 1;
        std::optional<qx::Decimal> minValue;
        std::optional<qx::Decimal> maxValue;

        Config() = default;
        Config(std::shared_ptr<QXAdvanceOrderModel> draftModel, QString emptyPlaceholder,
               ValueFormatter::QuantityType type, std::optional<double> space, qint64 minTick = 1,
               std::optional<qx::Decimal> minValue = std::nullopt,
               std::optional<qx::Decimal> maxValue = std::nullopt)
            : draftModel(std::move(draftModel))
            , emptyPlaceholder(std::move(emptyPlaceholder))
            , type(type)
            , space(space)
            , minTick(minTick)
            , minValue(std::move(minValue))
            , maxValue(std::move(maxValue)) {}
    };

    // An up press stops below this value.
    static qx::Decimal stepUpLimit() { return qx::Decimal(1000000000); }

    // The text after one stepper press; a text that is no number is left as it is. `lotSize`
    // is the draft security's lot, the step of display quantities. The bounds are applied.
    static QString steppedText(const Config &config, const QString &text, bool up, bool zeroInputDisabled,
                               qint64 lotSize = 1);
    // The bounds check after editing ends: a number outside the bounds becomes the bound, as a
    // whole number; anything else is left as it is.
    static QString boundedText(const Config &config, const QString &text);
    // The same check when the bounds are set again: a text that is no number becomes empty.
    static QString textAfterBoundsChange(const Config &config, const QString &text);

    // The number a field holds: grouping commas are ignored; nothing for any other text.
    static std::optional<qx::Decimal> numberInText(const QString &text);
};
