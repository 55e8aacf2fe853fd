// Decimal arithmetic for prices, quantities and amounts: one process-wide handler that decides
// rounding and what a failed operation yields, and chainable operations offered alike by decimals,
// numbers and numeric texts:
//
//     qx::Decimal total = ZYNDecimalNumber(price).multiplying(quantity).add(fee).roundingWithScale(2);
//
// Operands are anything ZYNOperand takes: a qx::Decimal, a qx::Number, a plain number, a numeric
// text (QString), a value of the value tree, or an object adopting ZYNNumberHandlerProtocol.
#pragma once

#include "platform/decimal.h"
#include "platform/number.h"
#include "platform/value.h"

#include <QMap>
#include <QString>

#include <concepts>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

class ZYNDecimalNumber;
class ZYNNumberHandlerProtocol;

// The handler's own error code next to the decimal type's: an operand that gives no decimal number.
inline constexpr qx::CalculationError ZYNCalculationByNil = static_cast<qx::CalculationError>(100);

// What the numeric-text hook makes of a text: nothing, another text to parse, or a number.
using ZYNRefactoredNumber = std::variant<std::monostate, QString, qx::Decimal>;

// An operand of the chainable operations, already turned into its decimal number.
class ZYNOperand {
public:
    ZYNOperand() noexcept = default; // nothing
    ZYNOperand(std::nullptr_t) noexcept {}
    ZYNOperand(std::nullopt_t) noexcept {}
    ZYNOperand(const qx::Decimal &value)
        : m_value(value)
        , m_adopts(true) {}
    ZYNOperand(const std::optional<qx::Decimal> &value)
        : m_value(value)
        , m_adopts(value.has_value()) {}
    ZYNOperand(const qx::Number &number)
        : m_value(number.toDecimal())
        , m_adopts(true) {}
    template <typename T>
    requires std::integral<T> || std::floating_point<T> ZYNOperand(T value)
        : ZYNOperand(qx::Number(value)) {}
    // A numeric text: the default handler's text hook first, then lenient parsing ("12abc" is 12,
    // "abc" is NaN).
    ZYNOperand(const QString &text);
    ZYNOperand(const char *text);
    // Texts and numbers of the value tree; null, containers and other values adopt nothing.
    ZYNOperand(const qx::Value &value);
    ZYNOperand(const ZYNDecimalNumber &number);
    ZYNOperand(const ZYNNumberHandlerProtocol &object);
    ZYNOperand(const std::shared_ptr<const ZYNNumberHandlerProtocol> &object);

    // Whether the operand is of a kind that offers the operations (a null value or a container
    // does not; such elements are skipped by sums and products).
    bool adoptsProtocol() const { return m_adopts; }
    const std::optional<qx::Decimal> &decimalNumber() const { return m_value; }

private:
    std::optional<qx::Decimal> m_value;
    bool m_adopts = false;
};

// Rounding and error policy of decimal operations, with the hooks the application installs.
class ZYNNumberHandler final : public qx::DecimalBehaviors {
public:
    using ExceptionHandler = std::function<std::optional<qx::Decimal>(
        qx::DecimalOperation operation, qx::CalculationError error, const qx::Decimal &left,
        const std::optional<qx::Decimal> &right)>;
    using NumberStringRefactor = std::function<ZYNRefactoredNumber(const QString &text)>;

    // Rounding mode plain, no fixed scale.
    ZYNNumberHandler();
    // initHandlerWithRoundingMode:scale: — no hooks of its own.
    ZYNNumberHandler(qx::RoundingMode roundingMode, std::int16_t scale);
    ZYNNumberHandler(const ZYNNumberHandler &) = delete;
    ZYNNumberHandler &operator=(const ZYNNumberHandler &) = delete;

    // The shared handler, made on first use; every operation without behaviours uses it.
    static ZYNNumberHandler &defaultHandler();
    static std::shared_ptr<ZYNNumberHandler> instanceWithExceptionHandler(ExceptionHandler handler);

    qx::RoundingMode zyn_roundingMode() const { return m_roundingMode; }
    std::int16_t zyn_scale() const { return m_scale; }
    qx::RoundingMode roundingMode() const override { return m_roundingMode; }
    int scale() const override { return m_scale; }

    bool enableDebuging() const;
    void setEnableDebuging(bool enable);
    NumberStringRefactor numberStringRefactor() const;
    void setNumberStringRefactor(NumberStringRefactor refactor);
    ExceptionHandler exceptionHandlerDurationOperation() const;
    void setExceptionHandlerDurationOperation(ExceptionHandler handler);

    // The error policy: this handler's hook (else the default handler's) answers first; without an
    // answer, loss of precision gives the right operand, underflow 0, overflow the largest number,
    // division by zero and a missing operand the left operand, any other code 1.
    qx::Decimal exceptionDuringOperation(qx::DecimalOperation operation, qx::CalculationError error,
                                         const qx::Decimal &left,
                                         const std::optional<qx::Decimal> &right) const;
    // The same policy when the decimal type reports an error: here loss of precision keeps the
    // rounded result and overflow the largest number of the result's sign.
    std::optional<qx::Decimal> exceptionDuringOperation(qx::DecimalOperation operation,
                                                        qx::CalculationError error, const qx::Decimal &left,
                                                        const std::optional<qx::Decimal> &right,
                                                        const qx::Decimal &result) const override;

    // "NSCalculationLossOfPrecision", ... "NSCalculationByNil"; empty for other codes.
    static QString nameOfCalculateError(qx::CalculationError error);

    // The formatter for (digits, style), made once and shared (default handler); other handlers
    // make a fresh one each time.
    std::shared_ptr<const qx::NumberFormatter> formatterWithFractionDigits(std::int16_t digits,
                                                                           qx::NumberFormatter::Style style);
    // The default handler's text hook applied to `text`, or `text` itself without a hook.
    static ZYNRefactoredNumber safeNumberStringRefactor(const QString &text);

    // The hooks the application installs once at start-up: numeric texts lose every ",", and a
    // multiplication that loses precision answers the product of both operands each rounded
    // (plain) to 10 decimals.
    static void installApplicationHooks();

private:
    std::optional<qx::Decimal> policy(qx::DecimalOperation operation, qx::CalculationError error,
                                      const qx::Decimal &left, const std::optional<qx::Decimal> &right,
                                      const qx::Decimal *result) const;

    qx::RoundingMode m_roundingMode = qx::RoundingMode::Plain;
    std::int16_t m_scale = qx::Decimal::kNoScale;
    bool m_isDefault = false;

    mutable std::mutex m_hookMutex; // hooks are set at start-up but may be read from any thread
    bool m_enableDebuging = false;
    NumberStringRefactor m_numberStringRefactor;
    ExceptionHandler m_exceptionHandler;

    std::mutex m_formatterMutex; // the formatter cache's semaphore
    QMap<QString, std::shared_ptr<const qx::NumberFormatter>> m_cachedFormatters;
};

// The operations that decimals, numbers and numeric texts offer alike. An adopter gives its
// decimalNumber(); every operation converts the receiver with it and works on that decimal (a
// receiver without one counts as NaN). Operations without behaviours use the default handler.
class ZYNNumberHandlerProtocol {
public:
    virtual ~ZYNNumberHandlerProtocol() = default;

    virtual std::optional<qx::Decimal> decimalNumber() const = 0;

    virtual ZYNDecimalNumber add(const ZYNOperand &operand) const;
    virtual ZYNDecimalNumber subtracting(const ZYNOperand &operand) const;
    virtual ZYNDecimalNumber multiplying(const ZYNOperand &operand) const;
    virtual ZYNDecimalNumber dividing(const ZYNOperand &operand) const;
    virtual ZYNDecimalNumber addWithBehaviors(const ZYNOperand &operand,
                                              const qx::DecimalBehaviors &behaviors) const;
    virtual ZYNDecimalNumber subtractingWithBehaviors(const ZYNOperand &operand,
                                                      const qx::DecimalBehaviors &behaviors) const;
    virtual ZYNDecimalNumber multiplyingWithBehaviors(const ZYNOperand &operand,
                                                      const qx::DecimalBehaviors &behaviors) const;
    virtual ZYNDecimalNumber dividingWithBehaviors(const ZYNOperand &operand,
                                                   const qx::DecimalBehaviors &behaviors) const;
    virtual ZYNDecimalNumber raisingToPower(std::uint64_t power) const;
    virtual ZYNDecimalNumber raisingToPowerWithBehaviors(std::uint64_t power,
                                                         const qx::DecimalBehaviors &behaviors) const;
    virtual ZYNDecimalNumber multiplyingByPowerOf10(std::int16_t power) const;
    virtual ZYNDecimalNumber multiplyingByPowerOf10WithBehaviors(std::int16_t power,
                                                                 const qx::DecimalBehaviors &behaviors) const;
    virtual ZYNDecimalNumber square() const;
    virtual ZYNDecimalNumber cube() const;
    virtual ZYNDecimalNumber abs() const;
    virtual ZYNDecimalNumber squareWithBehaviors(const qx::DecimalBehaviors &behaviors) const;
    virtual ZYNDecimalNumber cubeWithBehaviors(const qx::DecimalBehaviors &behaviors) const;
    // Rounded plain (halves away from zero) to `scale` decimals.
    virtual ZYNDecimalNumber roundingWithScale(std::int16_t scale) const;
    virtual ZYNDecimalNumber roundingWithBehaviors(const qx::DecimalBehaviors &behaviors) const;

    // Texts through the default handler's cached formatters (these round halves to even):
    // no grouping, and grouped with the user's locale's separator, respectively.
    virtual QString numberStringWithFractionDigits(std::int16_t digits) const;
    virtual QString decimalStringWithFractionDigits(std::int16_t digits) const;
    // The formatter's text; without a formatter the plain positional text. An empty text when
    // the receiver gives no decimal number.
    virtual QString numberStringWithFormatter(const qx::NumberFormatter *formatter) const;
    virtual QString numberStringWith(std::int16_t digits, qx::NumberFormatter::Style style) const;

protected:
    ZYNDecimalNumber receiver() const;
};

// A decimal number that offers the chainable operations; every operation answers one. It is a
// qx::Decimal, so it compares, converts and prints like one.
class ZYNDecimalNumber final : public qx::Decimal, public ZYNNumberHandlerProtocol {
public:
    ZYNDecimalNumber() = default;
    ZYNDecimalNumber(const qx::Decimal &value)
        : qx::Decimal(value) {}
    template <typename T>
    requires std::integral<T> || std::floating_point<T>
    explicit ZYNDecimalNumber(T value)
        : ZYNDecimalNumber(ZYNOperand(value)) {}
    // The operand's decimal number (a text through the text hook); NaN when it has none.
    explicit ZYNDecimalNumber(const ZYNOperand &operand)
        : qx::Decimal(operand.decimalNumber().value_or(qx::Decimal::nan())) {}

    const qx::Decimal &value() const { return *this; }

    // The operand's decimal number when it has one; otherwise 1.
    static ZYNDecimalNumber safeNumberWithNumberObject(const ZYNOperand &operand);

    std::optional<qx::Decimal> decimalNumber() const override { return value(); }

    ZYNDecimalNumber add(const ZYNOperand &operand) const override;
    ZYNDecimalNumber subtracting(const ZYNOperand &operand) const override;
    ZYNDecimalNumber multiplying(const ZYNOperand &operand) const override;
    ZYNDecimalNumber dividing(const ZYNOperand &operand) const override;
    ZYNDecimalNumber addWithBehaviors(const ZYNOperand &operand,
                                      const qx::DecimalBehaviors &behaviors) const override;
    ZYNDecimalNumber subtractingWithBehaviors(const ZYNOperand &operand,
                                              const qx::DecimalBehaviors &behaviors) const override;
    ZYNDecimalNumber multiplyingWithBehaviors(const ZYNOperand &operand,
                                              const qx::DecimalBehaviors &behaviors) const override;
    ZYNDecimalNumber dividingWithBehaviors(const ZYNOperand &operand,
                                           const qx::DecimalBehaviors &behaviors) const override;
    ZYNDecimalNumber raisingToPower(std::uint64_t power) const override;
    ZYNDecimalNumber raisingToPowerWithBehaviors(std::uint64_t power,
                                                 const qx::DecimalBehaviors &behaviors) const override;
    ZYNDecimalNumber multiplyingByPowerOf10(std::int16_t power) const override;
    ZYNDecimalNumber
    multiplyingByPowerOf10WithBehaviors(std::int16_t power,
                                        const qx::DecimalBehaviors &behaviors) const override;
    ZYNDecimalNumber square() const override;
    ZYNDecimalNumber cube() const override;
    ZYNDecimalNumber abs() const override;
    ZYNDecimalNumber squareWithBehaviors(const qx::DecimalBehaviors &behaviors) const override;
    ZYNDecimalNumber cubeWithBehaviors(const qx::DecimalBehaviors &behaviors) const override;
    ZYNDecimalNumber roundingWithScale(std::int16_t scale) const override;
    ZYNDecimalNumber roundingWithBehaviors(const qx::DecimalBehaviors &behaviors) const override;
    QString numberStringWithFormatter(const qx::NumberFormatter *formatter) const override;

private:
    ZYNDecimalNumber binary(qx::DecimalOperation operation, const ZYNOperand &operand,
                            const qx::DecimalBehaviors &behaviors) const;
};

std::ostream &operator<<(std::ostream &out, const ZYNDecimalNumber &number);

// A numeric text as a decimal number: the text hook, then lenient parsing; nothing only when the
// hook makes nothing of it.
std::optional<qx::Decimal> ZYNDecimalNumberFromString(const QString &text);
// The number `formatter` reads from the whole text (no hook); nothing when it reads none.
std::optional<qx::Decimal> ZYNDecimalNumberWithFormatter(const QString &text,
                                                         const qx::NumberFormatter &formatter);

// 10 to the power (taken as 16-bit).
ZYNDecimalNumber QXPowerOfTen(std::int32_t power);
// The greater (smaller) of two operands by decimal value: the first when it compares greater
// (smaller), else the second; nothing when either is nothing.
ZYNOperand QXNumberMax(const ZYNOperand &a, const ZYNOperand &b);
ZYNOperand QXNumberMin(const ZYNOperand &a, const ZYNOperand &b);
ZYNDecimalNumber QXSafeDecimalNumber(const ZYNOperand &operand);

// Decimal sum (product) of the elements that adopt the protocol, in order; others are skipped.
// Nothing when no element counts.
std::optional<qx::Decimal> ZYNArraySum(const qx::ValueList &elements);
std::optional<qx::Decimal> ZYNArrayProduct(const qx::ValueList &elements);
std::optional<qx::Decimal> ZYNArraySum(const std::vector<ZYNOperand> &elements);
std::optional<qx::Decimal> ZYNArrayProduct(const std::vector<ZYNOperand> &elements);
