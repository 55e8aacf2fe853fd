#include "core/models/QXDecimal.h"

#include "core/utilities/QXNumberFormat.h"
#include "platform/number.h"

#include <algorithm>
#include <cmath>

double QXDecimal::decimalsValue() const {
    if (m_offset <= 0) return double(m_value);
    return double(m_value) / std::pow(10.0, double(m_offset));
}

qx::Decimal QXDecimal::exactDecimal() const {
    if (m_offset <= 0) return qx::Decimal(m_value);
    if (m_offset > 400) return qx::Decimal(); // far below the smallest decimal
    qx::Decimal result;
    qx::Decimal::multiplyByPowerOf10(result, qx::Decimal(m_value), -int(m_offset), qx::RoundingMode::Plain);
    return result;
}

qx::Number QXDecimal::originalNumber() const {
    if (m_offset <= 0) return qx::Number(m_value);
    return qx::Number(exactDecimal());
}

std::int16_t QXDecimal::displayScale() const {
    return std::int16_t(std::clamp<qint64>(m_offset, 0, 127));
}

QString QXDecimal::displayNumberWithScale(std::int16_t scale) const {
    const ZYNDecimalNumber number(m_value == 0 ? qx::Decimal() : exactDecimal());
    return number.numberStringWithFractionDigits(scale);
}

QString QXDecimal::displayDecimalWithScale(std::int16_t scale) const {
    if (m_value == 0) return ZYNDecimalNumber(qx::Decimal()).numberStringWithFractionDigits(scale);
    return ZYNDecimalNumber(exactDecimal()).decimalStringWithFractionDigits(scale);
}

QString QXDecimal::displayGroupString() const {
    qx::NumberFormatter formatter;
    formatter.setMinimumFractionDigits(0);
    formatter.setMaximumFractionDigits(displayScale());
    formatter.setGroupingSeparator(QStringLiteral(","));
    formatter.setUsesGroupingSeparator(QXNumberFormat::isGroupingEnabled());
    return formatter.stringFromDecimal(exactDecimal());
}

namespace qx_decimal_detail {
bool isZeroDivisor(const ZYNOperand &operand) {
    return operand.decimalNumber() && operand.decimalNumber()->isZero();
}
} // namespace qx_decimal_detail

ZYNDecimalNumber QXDecimal::dividing(const ZYNOperand &operand) const {
    if (qx_decimal_detail::isZeroDivisor(operand)) return ZYNDecimalNumber(qx::Decimal::nan());
    return ZYNNumberHandlerProtocol::dividing(operand);
}

ZYNDecimalNumber QXDecimal::dividingWithBehaviors(const ZYNOperand &operand,
                                                  const qx::DecimalBehaviors &behaviors) const {
    if (qx_decimal_detail::isZeroDivisor(operand)) return ZYNDecimalNumber(qx::Decimal::nan());
    return ZYNNumberHandlerProtocol::dividingWithBehaviors(operand, behaviors);
}
