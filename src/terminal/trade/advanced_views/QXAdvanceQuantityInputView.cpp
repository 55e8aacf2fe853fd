#include "terminal/trade/advanced_views/QXAdvanceQuantityInputView.h"

std::optional<qx::Decimal> QXAdvanceQuantityInputView::numberInText(const QString &text) {
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    if (plain.isEmpty()) return std::nullopt;
    auto number = qx::Decimal::parse(QStringView(plain));
    if (!number || number->isNaN()) return std::nullopt;
    return number;
}

QString QXAdvanceQuantityInputView::boundedText(const Config &config, const QString &text) {
    const auto number = numberInText(text);
    if (!number) return text;
    // Bounds are written as whole numbers.
    if (config.minValue && *number < *config.minValue) return QString::number(config.minValue->toInt64());
    if (config.maxValue && *number > *config.maxValue) return QString::number(config.maxValue->toInt64());
    return text;
}

QString QXAdvanceQuantityInputView::textAfterBoundsChange(const Config &config, const QString &text) {
    if (text.isEmpty()) return text;
    if (!numberInText(text)) return QString();
    return boundedText(config, text);
}

QString QXAdvanceQuantityInputView::steppedText(const Config &config, const QString &text, bool up,
                                                bool zeroInputDisabled, qint64 lotSize) {
    const auto number = numberInText(text);
    if (!number) return text;
    const bool byLot = config.type == ValueFormatter::QuantityType::displayQuantity;
    // A tick or lot of 0 or less would divide by zero and never move: step by one instead.
    qint64 step = byLot ? lotSize : config.minTick;
    if (step <= 0) step = 1;

    qx::Decimal base = *number;
    // Brought down to a multiple of the step first.
    base = base - qx::Decimal(number->toInt64() % step);
    qx::Decimal result;
    if (up) {
        result = base + qx::Decimal(step);
        if (!(result < stepUpLimit())) return text;
    } else {
        result = base - qx::Decimal(step);
    }
    QString stepped;
    if (zeroInputDisabled && result.signum() <= 0)
        stepped = config.emptyPlaceholder;
    else
        stepped = result.signum() < 0 ? QStringLiteral("0") : result.toString();
    return boundedText(config, stepped);
}
