// The one integer read of decoded answers, as the inspectors (numbers only) and the failure
// record and payment code (numbers or whole-number texts) use it.
#include "net/http/QXHTTPFailedInfoModel.h"
#include "net/http/QXHTTPValueReads.h"
#include "net/http/QXInspectorProxy.h"
#include "platform/decimal.h"
#include "platform/json.h"

#include <gtest/gtest.h>

#include <limits>

namespace http_value_reads_test {

using qx_http_values::IntegerTexts;
using qx_http_values::integerValue;

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

TEST(QXHTTPValueReads, IntegerOfEveryKindOfValue) {
    const std::optional<qint64> none;
    const struct {
        const char *name;
        qx::Value value;
        std::optional<qint64> refused, accepted; // the result without and with texts
    } cases[] = {
        {"int", qx::Value(200), 200, 200},
        {"negative int64", qx::Value(qint64(-998)), -998, -998},
        {"bool", qx::Value(true), 1, 1},
        {"uint64 beyond int64", qx::Value(quint64(18446744073709551615ull)), kMax, kMax},
        {"double truncates toward zero", qx::Value(-12.9), -12, -12},
        {"huge double saturates", qx::Value(1e300), kMax, kMax},
        {"huge negative double", qx::Value(-1e300), kMin, kMin},
        {"NaN is no number", qx::Value(std::numeric_limits<double>::quiet_NaN()), none, none},
        {"decimal", qx::decimalValue(qx::Decimal::fromParts(4035, -1, true)), -403, -403},
        {"NaN decimal", qx::decimalValue(qx::Decimal::nan()), none, none},
        {"whole text", qx::Value(QStringLiteral(" 403 ")), none, 403},
        {"negative text", qx::Value(QStringLiteral("-7")), none, -7},
        {"fraction text", qx::Value(QStringLiteral("12.5")), none, none},
        {"word", qx::Value(QStringLiteral("abc")), none, none},
        {"digits beyond int64", qx::Value(QStringLiteral("99999999999999999999")), none, none},
        {"null", qx::nullValue(), none, none},
        {"absent", qx::Value(), none, none},
        {"list", qx::Value(QVariantList{1}), none, none},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(integerValue(c.value, IntegerTexts::refused), c.refused) << c.name;
        EXPECT_EQ(integerValue(c.value, IntegerTexts::accepted), c.accepted) << c.name;
    }
}

TEST(QXHTTPValueReads, ReadersKeepTheirTextRule) {
    // The failure record mapped from a map reads whole-number texts.
    const auto record = QXHTTPFailedInfoModel::fromKeyValues(
        *qx::parseJson(R"({"error_code":"1001","customErrorCode":7.8})"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->error_code(), 1001);
    EXPECT_EQ(record->customErrorCode(), 7);
    // So does the payment inspector's failure code; a word reads 0.
    EXPECT_EQ(QXPaymentInspectorProxy::failedModelOfResponseObject(*qx::parseJson(R"({"code":"402"})"))
                  .error_code(),
              402);
    EXPECT_EQ(
        QXPaymentInspectorProxy::failedModelOfResponseObject(*qx::parseJson(R"({"code":"x"})")).error_code(),
        0);
}

} // namespace http_value_reads_test
