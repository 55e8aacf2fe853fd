#include "core/utilities/ZYNNumberHandler.h"

#include <QtGlobal>

#include <ostream>

namespace zyn_number_detail {

const char *operationName(qx::DecimalOperation operation, qx::CalculationError error) {
    if (error == ZYNCalculationByNil) {
        switch (operation) {
        case qx::DecimalOperation::Add:
            return "addWithBehaviors";
        case qx::DecimalOperation::Subtract:
            return "subtractingWithBehaviors";
        case qx::DecimalOperation::Multiply:
            return "multiplyingWithBehaviors";
        case qx::DecimalOperation::Divide:
            return "dividingWithBehaviors";
        default:
            break;
        }
    }
    return qx::decimalOperationName(operation);
}

// An assertion failure when the default handler asks for them; a log line, never an abort.
void reportDebugFailure(const QString &description) {
    qCritical("%s", qUtf8Printable(description));
}

} // namespace zyn_number_detail

// ZYNOperand

ZYNOperand::ZYNOperand(const QString &text)
    : m_value(ZYNDecimalNumberFromString(text))
    , m_adopts(true) {}

ZYNOperand::ZYNOperand(const char *text) {
    if (text) {
        m_value = ZYNDecimalNumberFromString(QString::fromUtf8(text));
        m_adopts = true;
    }
}

ZYNOperand::ZYNOperand(const qx::Value &value) {
    if (value.typeId() == QMetaType::QString) {
        *this = ZYNOperand(value.toString());
    } else if (const std::optional<qx::Number> number = qx::Number::fromValue(value)) {
        *this = ZYNOperand(*number);
    }
}

ZYNOperand::ZYNOperand(const ZYNDecimalNumber &number)
    : m_value(number.value())
    , m_adopts(true) {}

ZYNOperand::ZYNOperand(const ZYNNumberHandlerProtocol &object)
    : m_value(object.decimalNumber())
    , m_adopts(true) {}

ZYNOperand::ZYNOperand(const std::shared_ptr<const ZYNNumberHandlerProtocol> &object) {
    if (object) {
        m_value = object->decimalNumber();
        m_adopts = true;
    }
}

// ZYNNumberHandler

ZYNNumberHandler::ZYNNumberHandler() = default;

ZYNNumberHandler::ZYNNumberHandler(qx::RoundingMode roundingMode, std::int16_t scale)
    : m_roundingMode(roundingMode)
    , m_scale(scale) {}

ZYNNumberHandler &ZYNNumberHandler::defaultHandler() {
    static ZYNNumberHandler *const handler = [] {
        auto *h = new ZYNNumberHandler(); // lives for the whole process
        h->m_isDefault = true;
        return h;
    }();
    return *handler;
}

std::shared_ptr<ZYNNumberHandler> ZYNNumberHandler::instanceWithExceptionHandler(ExceptionHandler handler) {
    auto h = std::make_shared<ZYNNumberHandler>();
    h->m_exceptionHandler = std::move(handler);
    return h;
}

bool ZYNNumberHandler::enableDebuging() const {
    std::lock_guard lock(m_hookMutex);
    return m_enableDebuging;
}

void ZYNNumberHandler::setEnableDebuging(bool enable) {
    std::lock_guard lock(m_hookMutex);
    m_enableDebuging = enable;
}

ZYNNumberHandler::NumberStringRefactor ZYNNumberHandler::numberStringRefactor() const {
    std::lock_guard lock(m_hookMutex);
    return m_numberStringRefactor;
}

void ZYNNumberHandler::setNumberStringRefactor(NumberStringRefactor refactor) {
    std::lock_guard lock(m_hookMutex);
    m_numberStringRefactor = std::move(refactor);
}

ZYNNumberHandler::ExceptionHandler ZYNNumberHandler::exceptionHandlerDurationOperation() const {
    std::lock_guard lock(m_hookMutex);
    return m_exceptionHandler;
}

void ZYNNumberHandler::setExceptionHandlerDurationOperation(ExceptionHandler handler) {
    std::lock_guard lock(m_hookMutex);
    m_exceptionHandler = std::move(handler);
}

std::optional<qx::Decimal> ZYNNumberHandler::policy(qx::DecimalOperation operation,
                                                    qx::CalculationError error, const qx::Decimal &left,
                                                    const std::optional<qx::Decimal> &right,
                                                    const qx::Decimal *result) const {
    ZYNNumberHandler &fallbackHandler = defaultHandler();
    if (fallbackHandler.enableDebuging()) {
        zyn_number_detail::reportDebugFailure(
            QStringLiteral("\nException Operation:%1\nError:%2\nLeft Operand:%3\nRight Operand:%4")
                .arg(QLatin1String(zyn_number_detail::operationName(operation, error)),
                     nameOfCalculateError(error), left.toString(),
                     right ? right->toString() : QStringLiteral("(null)")));
    }
    ExceptionHandler hook = exceptionHandlerDurationOperation();
    if (!hook && this != &fallbackHandler) hook = fallbackHandler.exceptionHandlerDurationOperation();
    if (hook) {
        if (std::optional<qx::Decimal> answer = hook(operation, error, left, right)) return answer;
    }
    switch (error) {
    case qx::CalculationError::LossOfPrecision:
        // The rounded result, not the right operand alone (a product beyond 38 digits is still
        // the product).
        if (result) return *result;
        return right ? *right : left;
    case qx::CalculationError::Underflow:
        // Too small to represent is 0, not the most negative number.
        return qx::Decimal();
    case qx::CalculationError::Overflow:
        if (result) return *result;
        return qx::Decimal::maximum();
    case qx::CalculationError::DivideByZero:
        return left;
    default:
        if (error == ZYNCalculationByNil) return left;
        return qx::Decimal(1);
    }
}

qx::Decimal ZYNNumberHandler::exceptionDuringOperation(qx::DecimalOperation operation,
                                                       qx::CalculationError error, const qx::Decimal &left,
                                                       const std::optional<qx::Decimal> &right) const {
    return *policy(operation, error, left, right, nullptr);
}

std::optional<qx::Decimal> ZYNNumberHandler::exceptionDuringOperation(qx::DecimalOperation operation,
                                                                      qx::CalculationError error,
                                                                      const qx::Decimal &left,
                                                                      const std::optional<qx::Decimal> &right,
                                                                      const qx::Decimal &result) const {
    return policy(operation, error, left, right, &result);
}

QString ZYNNumberHandler::nameOfCalculateError(qx::CalculationError error) {
    switch (error) {
    case qx::CalculationError::LossOfPrecision:
        return QStringLiteral("NSCalculationLossOfPrecision");
    case qx::CalculationError::Underflow:
        return QStringLiteral("NSCalculationUnderflow");
    case qx::CalculationError::Overflow:
        return QStringLiteral("NSCalculationOverflow");
    case qx::CalculationError::DivideByZero:
        return QStringLiteral("NSCalculationDivideByZero");
    default:
        break;
    }
    if (error == ZYNCalculationByNil) return QStringLiteral("NSCalculationByNil");
    return QString();
}

std::shared_ptr<const qx::NumberFormatter>
ZYNNumberHandler::formatterWithFractionDigits(std::int16_t digits, qx::NumberFormatter::Style style) {
    const auto make = [&] {
        auto f = std::make_shared<qx::NumberFormatter>(style);
        f->setMaximumFractionDigits(digits);
        f->setMinimumFractionDigits(digits);
        f->setMinimumIntegerDigits(1);
        f->setDecimalSeparator(QStringLiteral("."));
        return std::shared_ptr<const qx::NumberFormatter>(std::move(f));
    };
    if (!m_isDefault) return make();
    const QString key = QStringLiteral("%1-%2").arg(digits).arg(static_cast<qulonglong>(style));
    std::lock_guard lock(m_formatterMutex);
    auto it = m_cachedFormatters.find(key);
    if (it == m_cachedFormatters.end()) it = m_cachedFormatters.insert(key, make());
    return it.value();
}

ZYNRefactoredNumber ZYNNumberHandler::safeNumberStringRefactor(const QString &text) {
    const NumberStringRefactor refactor = defaultHandler().numberStringRefactor();
    if (!refactor) return text;
    return refactor(text);
}

void ZYNNumberHandler::installApplicationHooks() {
    ZYNNumberHandler &handler = defaultHandler();
    handler.setNumberStringRefactor([](const QString &text) -> ZYNRefactoredNumber {
        QString plain = text;
        plain.remove(QLatin1Char(','));
        return plain;
    });
    handler.setExceptionHandlerDurationOperation(
        [](qx::DecimalOperation operation, qx::CalculationError error, const qx::Decimal &left,
           const std::optional<qx::Decimal> &right) -> std::optional<qx::Decimal> {
            if (operation != qx::DecimalOperation::Multiply ||
                error != qx::CalculationError::LossOfPrecision || !right)
                return std::nullopt;
            // Multiplied directly, not through a handler: a product that still needs more than 38
            // digits must not come back here.
            qx::Decimal product;
            qx::Decimal::multiply(product, left.rounded(10), right->rounded(10), qx::RoundingMode::Plain);
            return product;
        });
}

// ZYNNumberHandlerProtocol: convert the receiver, then the decimal number's operation.

ZYNDecimalNumber ZYNNumberHandlerProtocol::receiver() const {
    return ZYNDecimalNumber(decimalNumber().value_or(qx::Decimal::nan()));
}

ZYNDecimalNumber ZYNNumberHandlerProtocol::add(const ZYNOperand &operand) const {
    return receiver().add(operand);
}

ZYNDecimalNumber ZYNNumberHandlerProtocol::subtracting(const ZYNOperand &operand) const {
    return receiver().subtracting(operand);
}

ZYNDecimalNumber ZYNNumberHandlerProtocol::multiplying(const ZYNOperand &operand) const {
    return receiver().multiplying(operand);
}

ZYNDecimalNumber ZYNNumberHandlerProtocol::dividing(const ZYNOperand &operand) const {
    return receiver().dividing(operand);
}

ZYNDecimalNumber ZYNNumberHandlerProtocol::addWithBehaviors(const ZYNOperand &operand,
                                                            const qx::DecimalBehaviors &behaviors) const {
    return receiver().addWithBehaviors(operand, behaviors);
}

ZYNDecimalNumber
ZYNNumberHandlerProtocol::subtractingWithBehaviors(const ZYNOperand &operand,
                                                   const qx::DecimalBehaviors &behaviors) const {
    return receiver().subtractingWithBehaviors(operand, behaviors);
}

ZYNDecimalNumber
ZYNNumberHandlerProtocol::multiplyingWithBehaviors(const ZYNOperand &operand,
                                                   const qx::DecimalBehaviors &behaviors) const {
    return receiver().multiplyingWithBehaviors(operand, behaviors);
}

ZYNDecimalNumber
ZYNNumberHandlerProtocol::dividingWithBehaviors(const ZYNOperand &operand,
                                                const qx::DecimalBehaviors &behaviors) const {
    return receiver().dividingWithBehaviors(operand, behaviors);
}

ZYNDecimalNumber ZYNNumberHandlerProtocol::raisingToPower(std::uint64_t power) const {
    return receiver().raisingToPower(power);
}

ZYNDecimalNumber
ZYNNumberHandlerProtocol::raisingToPowerWithBehaviors(std::uint64_t power,
                                                      const qx::DecimalBehaviors &behaviors) const {
    return receiver().raisingToPowerWithBehaviors(power, behaviors);
}

ZYNDecimalNumber ZYNNumberHandlerProtocol::multiplyingByPowerOf10(std::int16_t power) const {
    return receiver().multiplyingByPowerOf10(power);
}

ZYNDecimalNumber
ZYNNumberHandlerProtocol::multiplyingByPowerOf10WithBehaviors(std::int16_t power,
                                                              const qx::DecimalBehaviors &behaviors) const {
    return receiver().multiplyingByPowerOf10WithBehaviors(power, behaviors);
}

ZYNDecimalNumber ZYNNumberHandlerProtocol::square() const {
    return raisingToPower(2);
}

ZYNDecimalNumber ZYNNumberHandlerProtocol::cube() const {
    return raisingToPower(3);
}

ZYNDecimalNumber ZYNNumberHandlerProtocol::abs() const {
    return receiver().abs();
}

ZYNDecimalNumber ZYNNumberHandlerProtocol::squareWithBehaviors(const qx::DecimalBehaviors &behaviors) const {
    return raisingToPowerWithBehaviors(2, behaviors);
}

ZYNDecimalNumber ZYNNumberHandlerProtocol::cubeWithBehaviors(const qx::DecimalBehaviors &behaviors) const {
    return raisingToPowerWithBehaviors(3, behaviors);
}

ZYNDecimalNumber ZYNNumberHandlerProtocol::roundingWithScale(std::int16_t scale) const {
    return receiver().roundingWithScale(scale);
}

ZYNDecimalNumber
ZYNNumberHandlerProtocol::roundingWithBehaviors(const qx::DecimalBehaviors &behaviors) const {
    return receiver().roundingWithBehaviors(behaviors);
}

QString ZYNNumberHandlerProtocol::numberStringWithFractionDigits(std::int16_t digits) const {
    return numberStringWith(digits, qx::NumberFormatter::Style::None);
}

QString ZYNNumberHandlerProtocol::decimalStringWithFractionDigits(std::int16_t digits) const {
    return numberStringWith(digits, qx::NumberFormatter::Style::Decimal);
}

QString ZYNNumberHandlerProtocol::numberStringWithFormatter(const qx::NumberFormatter *formatter) const {
    const std::optional<qx::Decimal> d = decimalNumber();
    if (!d) return QString();
    return ZYNDecimalNumber(*d).numberStringWithFormatter(formatter);
}

QString ZYNNumberHandlerProtocol::numberStringWith(std::int16_t digits,
                                                   qx::NumberFormatter::Style style) const {
    const std::shared_ptr<const qx::NumberFormatter> formatter =
        ZYNNumberHandler::defaultHandler().formatterWithFractionDigits(digits, style);
    return numberStringWithFormatter(formatter.get());
}

// ZYNDecimalNumber: where the arithmetic is done.

ZYNDecimalNumber ZYNDecimalNumber::safeNumberWithNumberObject(const ZYNOperand &operand) {
    if (operand.adoptsProtocol() && operand.decimalNumber())
        return ZYNDecimalNumber(*operand.decimalNumber());
    if (ZYNNumberHandler::defaultHandler().enableDebuging())
        zyn_number_detail::reportDebugFailure(QStringLiteral("非法的操作数"));
    return ZYNDecimalNumber(qx::Decimal(1));
}

ZYNDecimalNumber ZYNDecimalNumber::binary(qx::DecimalOperation operation, const ZYNOperand &operand,
                                          const qx::DecimalBehaviors &behaviors) const {
    const std::optional<qx::Decimal> &right = operand.decimalNumber();
    if (!right) {
        // The behaviours answer for a missing operand; without an answer the receiver stays.
        return behaviors
            .exceptionDuringOperation(operation, ZYNCalculationByNil, value(), std::nullopt, value())
            .value_or(value());
    }
    switch (operation) {
    case qx::DecimalOperation::Add:
        return value().adding(*right, behaviors);
    case qx::DecimalOperation::Subtract:
        return value().subtracting(*right, behaviors);
    case qx::DecimalOperation::Multiply:
        return value().multiplying(*right, behaviors);
    case qx::DecimalOperation::Divide:
        return value().dividing(*right, behaviors);
    default:
        return value();
    }
}

ZYNDecimalNumber ZYNDecimalNumber::add(const ZYNOperand &operand) const {
    return binary(qx::DecimalOperation::Add, operand, ZYNNumberHandler::defaultHandler());
}

ZYNDecimalNumber ZYNDecimalNumber::subtracting(const ZYNOperand &operand) const {
    return binary(qx::DecimalOperation::Subtract, operand, ZYNNumberHandler::defaultHandler());
}

ZYNDecimalNumber ZYNDecimalNumber::multiplying(const ZYNOperand &operand) const {
    return binary(qx::DecimalOperation::Multiply, operand, ZYNNumberHandler::defaultHandler());
}

ZYNDecimalNumber ZYNDecimalNumber::dividing(const ZYNOperand &operand) const {
    return binary(qx::DecimalOperation::Divide, operand, ZYNNumberHandler::defaultHandler());
}

ZYNDecimalNumber ZYNDecimalNumber::addWithBehaviors(const ZYNOperand &operand,
                                                    const qx::DecimalBehaviors &behaviors) const {
    return binary(qx::DecimalOperation::Add, operand, behaviors);
}

ZYNDecimalNumber ZYNDecimalNumber::subtractingWithBehaviors(const ZYNOperand &operand,
                                                            const qx::DecimalBehaviors &behaviors) const {
    return binary(qx::DecimalOperation::Subtract, operand, behaviors);
}

ZYNDecimalNumber ZYNDecimalNumber::multiplyingWithBehaviors(const ZYNOperand &operand,
                                                            const qx::DecimalBehaviors &behaviors) const {
    return binary(qx::DecimalOperation::Multiply, operand, behaviors);
}

ZYNDecimalNumber ZYNDecimalNumber::dividingWithBehaviors(const ZYNOperand &operand,
                                                         const qx::DecimalBehaviors &behaviors) const {
    return binary(qx::DecimalOperation::Divide, operand, behaviors);
}

ZYNDecimalNumber ZYNDecimalNumber::raisingToPower(std::uint64_t power) const {
    return raisingToPowerWithBehaviors(power, ZYNNumberHandler::defaultHandler());
}

ZYNDecimalNumber ZYNDecimalNumber::raisingToPowerWithBehaviors(std::uint64_t power,
                                                               const qx::DecimalBehaviors &behaviors) const {
    return value().raisingToPower(power, behaviors);
}

ZYNDecimalNumber ZYNDecimalNumber::multiplyingByPowerOf10(std::int16_t power) const {
    return multiplyingByPowerOf10WithBehaviors(power, ZYNNumberHandler::defaultHandler());
}

ZYNDecimalNumber
ZYNDecimalNumber::multiplyingByPowerOf10WithBehaviors(std::int16_t power,
                                                      const qx::DecimalBehaviors &behaviors) const {
    return value().multiplyingByPowerOf10(power, behaviors);
}

ZYNDecimalNumber ZYNDecimalNumber::square() const {
    return raisingToPower(2);
}

ZYNDecimalNumber ZYNDecimalNumber::cube() const {
    return raisingToPower(3);
}

ZYNDecimalNumber ZYNDecimalNumber::abs() const {
    if (value() < qx::Decimal()) return multiplying(qx::Decimal(-1));
    return *this;
}

ZYNDecimalNumber ZYNDecimalNumber::squareWithBehaviors(const qx::DecimalBehaviors &behaviors) const {
    return raisingToPowerWithBehaviors(2, behaviors);
}

ZYNDecimalNumber ZYNDecimalNumber::cubeWithBehaviors(const qx::DecimalBehaviors &behaviors) const {
    return raisingToPowerWithBehaviors(3, behaviors);
}

ZYNDecimalNumber ZYNDecimalNumber::roundingWithScale(std::int16_t scale) const {
    const ZYNNumberHandler behaviors(qx::RoundingMode::Plain, scale);
    return roundingWithBehaviors(behaviors);
}

ZYNDecimalNumber ZYNDecimalNumber::roundingWithBehaviors(const qx::DecimalBehaviors &behaviors) const {
    return value().rounding(behaviors);
}

QString ZYNDecimalNumber::numberStringWithFormatter(const qx::NumberFormatter *formatter) const {
    return formatter ? formatter->stringFromDecimal(value()) : value().toString();
}

std::ostream &operator<<(std::ostream &out, const ZYNDecimalNumber &number) {
    return qx::operator<<(out, number.value());
}

// Conversions and free functions.

std::optional<qx::Decimal> ZYNDecimalNumberFromString(const QString &text) {
    const ZYNRefactoredNumber refactored = ZYNNumberHandler::safeNumberStringRefactor(text);
    if (const QString *s = std::get_if<QString>(&refactored)) return qx::Decimal::fromString(QStringView(*s));
    if (const qx::Decimal *d = std::get_if<qx::Decimal>(&refactored)) return *d;
    return std::nullopt;
}

std::optional<qx::Decimal> ZYNDecimalNumberWithFormatter(const QString &text,
                                                         const qx::NumberFormatter &formatter) {
    return formatter.decimalFromString(text);
}

ZYNDecimalNumber QXPowerOfTen(std::int32_t power) {
    return ZYNDecimalNumber(qx::Decimal(1)).multiplyingByPowerOf10(static_cast<std::int16_t>(power));
}

ZYNOperand QXNumberMax(const ZYNOperand &a, const ZYNOperand &b) {
    if (!a.adoptsProtocol() || !b.adoptsProtocol()) return ZYNOperand();
    const auto &x = a.decimalNumber();
    const auto &y = b.decimalNumber();
    return (x && y && *x > *y) ? a : b;
}

ZYNOperand QXNumberMin(const ZYNOperand &a, const ZYNOperand &b) {
    if (!a.adoptsProtocol() || !b.adoptsProtocol()) return ZYNOperand();
    const auto &x = a.decimalNumber();
    const auto &y = b.decimalNumber();
    return (x && y && *x < *y) ? a : b;
}

ZYNDecimalNumber QXSafeDecimalNumber(const ZYNOperand &operand) {
    return ZYNDecimalNumber::safeNumberWithNumberObject(operand);
}

namespace zyn_number_detail {

template <typename Range> std::optional<qx::Decimal> fold(const Range &elements, bool product) {
    std::optional<qx::Decimal> result;
    for (const auto &element : elements) {
        const ZYNOperand operand(element);
        if (!operand.adoptsProtocol()) continue;
        if (!result) {
            // Until the running result is set, a counted element sets it.
            result = operand.decimalNumber();
            continue;
        }
        const ZYNDecimalNumber acc(*result);
        result = product ? acc.multiplying(operand).value() : acc.add(operand).value();
    }
    return result;
}

} // namespace zyn_number_detail

std::optional<qx::Decimal> ZYNArraySum(const qx::ValueList &elements) {
    return zyn_number_detail::fold(elements, false);
}

std::optional<qx::Decimal> ZYNArrayProduct(const qx::ValueList &elements) {
    return zyn_number_detail::fold(elements, true);
}

std::optional<qx::Decimal> ZYNArraySum(const std::vector<ZYNOperand> &elements) {
    return zyn_number_detail::fold(elements, false);
}

std::optional<qx::Decimal> ZYNArrayProduct(const std::vector<ZYNOperand> &elements) {
    return zyn_number_detail::fold(elements, true);
}
