// An exact quantity as the back-end sends it: an integer and the number of decimal places it
// carries (125 with offset 2 is 1.25; an offset of 0 or less leaves the integer as it is). A small
// value type with the number handler's operations.
#pragma once

#include "core/utilities/ZYNNumberHandler.h"

#include <QString>

#include <cstdint>

class QXDecimal final : public ZYNNumberHandlerProtocol {
public:
    QXDecimal() = default;
    QXDecimal(qint64 value, qint64 offset)
        : m_value(value)
        , m_offset(offset) {}

    qint64 value() const { return m_value; }
    void setValue(qint64 value) { m_value = value; }
    qint64 offset() const { return m_offset; }
    void setOffset(qint64 offset) { m_offset = offset; }

    // In double arithmetic: for drawing and sorting only.
    double decimalsValue() const;
    // The exact quantity; an offset beyond the decimal range gives 0.
    qx::Number originalNumber() const;
    qx::Decimal exactDecimal() const;
    std::optional<qx::Decimal> decimalNumber() const override { return exactDecimal(); }

    // Exactly `scale` fraction digits, no grouping, "." (halves to even).
    QString displayNumberWithScale(std::int16_t scale) const;
    // The same with the locale's grouping separator.
    QString displayDecimalWithScale(std::int16_t scale) const;
    QString displayNumberString() const { return displayNumberWithScale(displayScale()); }
    QString displayDecimalString() const { return displayDecimalWithScale(displayScale()); }
    // Up to `offset` fraction digits (trailing zeros dropped), grouped with "," only while the
    // user's grouping preference is on.
    QString displayGroupString() const;

    // A zero divisor gives no number (NaN) instead of the handler's fallback, so a quantity is
    // never silently divided into its dividend.
    ZYNDecimalNumber dividing(const ZYNOperand &operand) const override;
    ZYNDecimalNumber dividingWithBehaviors(const ZYNOperand &operand,
                                           const qx::DecimalBehaviors &behaviors) const override;

    friend bool operator==(const QXDecimal &a, const QXDecimal &b) {
        return a.m_value == b.m_value && a.m_offset == b.m_offset;
    }

private:
    std::int16_t displayScale() const;

    qint64 m_value = 0;
    qint64 m_offset = 0;
};
