#include "core/utilities/ZYNNumberHandler.h"

#include "core/QXCoreInstall.h"

#include <gtest/gtest.h>

#include <QLocale>

using qx::CalculationError;
using qx::Decimal;
using qx::DecimalOperation;

namespace {

Decimal zynDec(const char *text) {
    return Decimal::fromString(text);
}

} // namespace

// The default handler is process-wide: every test starts without hooks and leaves the program's
// (installCoreHooks()) to the tests that follow.
class ZYNNumberHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { clearHooks(); }
    void TearDown() override {
        clearHooks();
        installCoreHooks();
    }
    static void clearHooks() {
        ZYNNumberHandler &h = ZYNNumberHandler::defaultHandler();
        h.setNumberStringRefactor({});
        h.setExceptionHandlerDurationOperation({});
        h.setEnableDebuging(false);
    }
};

namespace {

// Stands for a model type that adopts the operations with a decimal of its own.
class PriceModel final : public ZYNNumberHandlerProtocol {
public:
    explicit PriceModel(std::optional<Decimal> price)
        : m_price(price) {}
    std::optional<Decimal> decimalNumber() const override { return m_price; }

private:
    std::optional<Decimal> m_price;
};

} // namespace

TEST_F(ZYNNumberHandlerTest, RoundsAndFormatsAsTheHandlerSays) {
    EXPECT_EQ(ZYNDecimalNumber(0.5).roundingWithScale(0), Decimal(1));
    EXPECT_EQ(ZYNDecimalNumber(-0.5).roundingWithScale(0), Decimal(-1));
    EXPECT_EQ(ZYNDecimalNumber(zynDec("2.345")).roundingWithScale(2), zynDec("2.35"));
    EXPECT_EQ(ZYNDecimalNumber(zynDec("1234.5")).roundingWithScale(-2), Decimal(1200));

    struct Case {
        double value;
        const char *text;
    };
    for (const Case &c : {Case{0.125, "0.12"}, Case{0.375, "0.38"}, Case{123.5, "123.50"},
                          Case{12345.5, "12345.50"}, Case{0.5, "0.50"}, Case{-2, "-2.00"}})
        EXPECT_EQ(ZYNDecimalNumber(c.value).numberStringWithFractionDigits(2), QString::fromLatin1(c.text))
            << c.value;
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(ZYNDecimalNumber(12345.5).decimalStringWithFractionDigits(1), QStringLiteral("12,345.5"));
    QLocale::setDefault(saved);
    EXPECT_EQ(ZYNDecimalNumber(zynDec("1.5")).numberStringWithFormatter(nullptr), QStringLiteral("1.5"));
    EXPECT_EQ(PriceModel(std::nullopt).numberStringWithFractionDigits(2), QString());

    ZYNNumberHandler &h = ZYNNumberHandler::defaultHandler();
    const auto f1 = h.formatterWithFractionDigits(3, qx::NumberFormatter::Style::None);
    const auto f2 = h.formatterWithFractionDigits(3, qx::NumberFormatter::Style::None);
    EXPECT_EQ(f1.get(), f2.get());
    EXPECT_NE(f1.get(), h.formatterWithFractionDigits(3, qx::NumberFormatter::Style::Decimal).get());
    ZYNNumberHandler own;
    EXPECT_NE(own.formatterWithFractionDigits(3, qx::NumberFormatter::Style::None).get(),
              own.formatterWithFractionDigits(3, qx::NumberFormatter::Style::None).get());

    // A handler's own mode and scale apply to the result.
    const ZYNNumberHandler down(qx::RoundingMode::Down, 2);
    EXPECT_EQ(ZYNDecimalNumber(10).dividingWithBehaviors(3, down), zynDec("3.33"));
    EXPECT_EQ(ZYNDecimalNumber(-10).dividingWithBehaviors(3, down), zynDec("-3.34"));
    const ZYNNumberHandler bankers(qx::RoundingMode::Bankers, 0);
    EXPECT_EQ(ZYNDecimalNumber(zynDec("2.5")).roundingWithBehaviors(bankers), Decimal(2));
    EXPECT_EQ(ZYNDecimalNumber(zynDec("1.5")).squareWithBehaviors(bankers), Decimal(2));
}

TEST_F(ZYNNumberHandlerTest, ChainsOverDecimalsNumbersAndTexts) {
    const Decimal total = ZYNDecimalNumber(QStringLiteral("19.99"))
                              .multiplying(3)
                              .add(qx::Number(zynDec("0.03")))
                              .roundingWithScale(1);
    EXPECT_EQ(total, Decimal(60));
    EXPECT_EQ(ZYNDecimalNumber(zynDec("0.1")).add(0.2), zynDec("0.3"));
    EXPECT_EQ(ZYNDecimalNumber(2).raisingToPower(10), Decimal(1024));
    EXPECT_EQ(ZYNDecimalNumber(3).cube(), Decimal(27));
    EXPECT_EQ(ZYNDecimalNumber(zynDec("1.5")).multiplyingByPowerOf10(-2), zynDec("0.015"));
    EXPECT_EQ(ZYNDecimalNumber(zynDec("-0.01")).abs(), zynDec("0.01"));
    EXPECT_EQ(ZYNDecimalNumber(0).abs(), Decimal());

    const PriceModel model(zynDec("2.5"));
    EXPECT_EQ(model.multiplying(QStringLiteral("4")), Decimal(10));
    EXPECT_EQ(model.square(), zynDec("6.25"));
    EXPECT_EQ(ZYNDecimalNumber(1).add(model), zynDec("3.5"));
    EXPECT_TRUE(PriceModel(std::nullopt).add(1).isNaN());

    // Texts: lenient parsing, and the start-up hook's commas.
    EXPECT_EQ(*ZYNOperand(QStringLiteral("12abc")).decimalNumber(), Decimal(12));
    EXPECT_TRUE(ZYNOperand("abc").decimalNumber()->isNaN());
    EXPECT_EQ(*ZYNOperand("1,234.5").decimalNumber(), Decimal(1));
    ZYNNumberHandler::installApplicationHooks();
    EXPECT_EQ(*ZYNOperand("1,234.5").decimalNumber(), zynDec("1234.5"));
    EXPECT_EQ(*ZYNDecimalNumberFromString(QStringLiteral("-1,000,000")), Decimal(-1000000));
    ZYNNumberHandler::defaultHandler().setNumberStringRefactor(
        [](const QString &) -> ZYNRefactoredNumber { return std::monostate(); });
    EXPECT_FALSE(ZYNDecimalNumberFromString(QStringLiteral("5")));
    EXPECT_TRUE(ZYNDecimalNumber(QStringLiteral("5")).isNaN());

    qx::NumberFormatter grouped(qx::NumberFormatter::Style::Decimal, QLocale::c());
    EXPECT_EQ(ZYNDecimalNumberWithFormatter(QStringLiteral("1,234.5"), grouped), zynDec("1234.5"));
    EXPECT_FALSE(ZYNDecimalNumberWithFormatter(QStringLiteral("x"), grouped));
}

TEST_F(ZYNNumberHandlerTest, MissingOperandAndDivisionByZeroKeepTheReceiver) {
    EXPECT_EQ(ZYNDecimalNumber(7).dividing(0), Decimal(7));
    EXPECT_EQ(ZYNDecimalNumber(7).add(nullptr), Decimal(7));
    EXPECT_EQ(ZYNDecimalNumber(7).multiplying(qx::nullValue()), Decimal(7));
    EXPECT_EQ(ZYNDecimalNumber(7).subtracting(std::shared_ptr<const ZYNNumberHandlerProtocol>()), Decimal(7));
    EXPECT_EQ(ZYNDecimalNumber(7).add(PriceModel(std::nullopt)), Decimal(7));
    // NaN goes through without an error.
    EXPECT_TRUE(ZYNDecimalNumber(7).add("abc").isNaN());

    EXPECT_EQ(ZYNDecimalNumber::safeNumberWithNumberObject(nullptr), Decimal(1));
    EXPECT_EQ(QXSafeDecimalNumber(qx::Value(qx::ValueMap{})), Decimal(1));
    EXPECT_EQ(QXSafeDecimalNumber(QStringLiteral("2.5")), zynDec("2.5"));
}

TEST_F(ZYNNumberHandlerTest, ErrorPolicyFallbacks) {
    const ZYNNumberHandler h;
    const Decimal left(7), right(3);
    struct Case {
        CalculationError error;
        Decimal expected;
        const char *name;
    };
    const Case cases[] = {
        {CalculationError::LossOfPrecision, right, "NSCalculationLossOfPrecision"},
        {CalculationError::Underflow, Decimal(), "NSCalculationUnderflow"},
        {CalculationError::Overflow, Decimal::maximum(), "NSCalculationOverflow"},
        {CalculationError::DivideByZero, left, "NSCalculationDivideByZero"},
        {ZYNCalculationByNil, left, "NSCalculationByNil"},
        {static_cast<CalculationError>(7), Decimal(1), ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(h.exceptionDuringOperation(DecimalOperation::Add, c.error, left, right), c.expected)
            << c.name;
        EXPECT_EQ(ZYNNumberHandler::nameOfCalculateError(c.error), QString::fromLatin1(c.name));
    }
}

// Loss of precision keeps the rounded result and underflow gives 0, instead of the right operand
// and the most negative number.
TEST_F(ZYNNumberHandlerTest, FailedOperationsKeepSoundResults) {
    const Decimal big = zynDec("12345678901234567890.123456789");
    EXPECT_EQ(ZYNDecimalNumber(big).multiplying(big), zynDec("1.5241578753238836750495351562536198788e38"));
    EXPECT_EQ(ZYNDecimalNumber(zynDec("1e-100")).multiplying(zynDec("-1e-100")), Decimal());
    EXPECT_EQ(ZYNDecimalNumber(zynDec("1e100")).multiplying(zynDec("1e100")), Decimal::maximum());
    EXPECT_EQ(ZYNDecimalNumber(zynDec("-1e100")).multiplying(zynDec("1e100")), Decimal::minimum());
    EXPECT_EQ(ZYNDecimalNumber(Decimal::maximum()).add(Decimal::maximum()), Decimal::maximum());
    // Sums beyond 38 digits round; they are not the addend alone.
    EXPECT_EQ(ZYNDecimalNumber(zynDec("99999999999999999999999999999999999999")).add(zynDec("0.5")),
              zynDec("100000000000000000000000000000000000000"));
}

TEST_F(ZYNNumberHandlerTest, HooksAnswerFirstInOrder) {
    std::vector<std::pair<DecimalOperation, CalculationError>> seen;
    ZYNNumberHandler::defaultHandler().setExceptionHandlerDurationOperation(
        [&](DecimalOperation op, CalculationError error, const Decimal &, const std::optional<Decimal> &) {
            seen.emplace_back(op, error);
            return error == CalculationError::DivideByZero ? std::optional<Decimal>(Decimal(-1))
                                                           : std::nullopt;
        });
    EXPECT_EQ(ZYNDecimalNumber(7).dividing(0), Decimal(-1));
    EXPECT_EQ(ZYNDecimalNumber(7).add(nullptr), Decimal(7)); // no answer: the fallback
    // A handler of its own without a hook falls back to the default handler's.
    const ZYNNumberHandler plain(qx::RoundingMode::Plain, 2);
    EXPECT_EQ(ZYNDecimalNumber(5).dividingWithBehaviors(0, plain), Decimal(-1));
    // Its own hook comes first.
    const auto own = ZYNNumberHandler::instanceWithExceptionHandler(
        [](DecimalOperation, CalculationError, const Decimal &, const std::optional<Decimal> &) {
            return std::optional<Decimal>(Decimal(42));
        });
    EXPECT_EQ(ZYNDecimalNumber(5).dividingWithBehaviors(0, *own), Decimal(42));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(DecimalOperation::Divide, CalculationError::DivideByZero));
    EXPECT_EQ(seen[1], std::make_pair(DecimalOperation::Add, ZYNCalculationByNil));

    // With debugging on, failures are reported and the answer stays the same.
    static QStringList reports;
    reports.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { reports << text; });
    ZYNNumberHandler::defaultHandler().setEnableDebuging(true);
    EXPECT_EQ(ZYNDecimalNumber(7).dividing(0), Decimal(-1));
    EXPECT_EQ(QXSafeDecimalNumber(nullptr), Decimal(1));
    qInstallMessageHandler(previous);
    EXPECT_EQ(reports,
              (QStringList{QStringLiteral("\nException Operation:divide\nError:NSCalculationDivideByZero\n"
                                          "Left Operand:7\nRight Operand:0"),
                           QStringLiteral("非法的操作数")}));
}

TEST_F(ZYNNumberHandlerTest, StartupHookRetriesLostPrecisionInProducts) {
    ZYNNumberHandler::installApplicationHooks();
    const Decimal a = zynDec("1.23456789012345678901234");
    // Each operand rounded to 10 decimals, then multiplied.
    EXPECT_EQ(ZYNDecimalNumber(a).multiplying(a), zynDec("1.52415787526596567801"));
    // Operands that still need more than 38 digits after rounding do not loop.
    const Decimal wide = zynDec("123456789012345678901234567.123456789");
    EXPECT_EQ(ZYNDecimalNumber(wide).multiplying(wide), wide.rounded(10) * wide.rounded(10));
    // Other errors keep their fallbacks.
    EXPECT_EQ(ZYNDecimalNumber(7).dividing(0), Decimal(7));
}

TEST_F(ZYNNumberHandlerTest, SumsProductsAndExtremes) {
    EXPECT_EQ(ZYNArraySum(qx::ValueList{QStringLiteral("1"), 2, qx::nullValue()}), Decimal(3));
    EXPECT_FALSE(ZYNArraySum(qx::ValueList{}));
    EXPECT_FALSE(ZYNArraySum(qx::ValueList{qx::nullValue(), qx::ValueMap{}, QDateTime()}));
    EXPECT_EQ(ZYNArrayProduct(qx::ValueList{qx::decimalValue(zynDec("0.5")), QStringLiteral("x"), 4})
                  .value()
                  .isNaN(),
              true);
    EXPECT_EQ(ZYNArrayProduct(qx::ValueList{qx::decimalValue(zynDec("0.5")), true, 4.0}), Decimal(2));
    EXPECT_EQ(ZYNArraySum(std::vector<ZYNOperand>{zynDec("0.1"), nullptr, zynDec("0.2")}), zynDec("0.3"));

    EXPECT_EQ(QXPowerOfTen(3), Decimal(1000));
    EXPECT_EQ(QXPowerOfTen(-2), zynDec("0.01"));

    EXPECT_EQ(*QXNumberMax(QStringLiteral("2"), 10).decimalNumber(), Decimal(10));
    EXPECT_EQ(*QXNumberMin(QStringLiteral("2"), 10).decimalNumber(), Decimal(2));
    EXPECT_FALSE(QXNumberMax(nullptr, 1).adoptsProtocol());
    EXPECT_FALSE(QXNumberMin(1, qx::nullValue()).adoptsProtocol());
}
