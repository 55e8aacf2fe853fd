// The one text form of values the push module sends: connect and gateway user properties and
// portfolio topic parameters.
#include "net/push/QXMQTTTopic.h"
#include "net/push/QXMQTTValueText.h"
#include "platform/decimal.h"

#include <gtest/gtest.h>

#include <limits>

namespace push_value_text_test {

TEST(QXMQTTValueText, OneRuleForPropertiesAndTopicParameters) {
    const struct {
        QVariant value;
        const char *text;
    } cases[] = {
        {QStringLiteral("text"), "text"},
        {true, "true"},
        {false, "false"},
        {5, "5"},
        {qint64(1) << 40, "1099511627776"},
        {quint64(18446744073709551615ull), "18446744073709551615"},
        {2.5, "2.5"},
        {0.1, "0.1"},
        {3.0, "3"}, // a whole double reads as the integer it is
        {-0.0, "0"},
        {-42.0, "-42"},
        {1704164645000.0, "1704164645000"}, // a server time in ms
        {1e15, "1000000000000000"},         // still digits, not "1e+15"
        {9999999999999998.0, "9999999999999998"},
        {1e16, "1e+16"}, // beyond 16 significant digits: exponent form
        {1.5e300, "1.5e+300"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {QVariant::fromValue(float(4)), "4"},
        {QVariant::fromValue(qx::Decimal::fromParts(125, -1)), "12.5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QXMQTTValueText(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(QXMQTTValueText, PortfolioTopicWritesAnAccountIdTheSameWhateverItsNumberType) {
    const QString expected = QStringLiteral("api/portfolios/push/?lang=en_US&format=pb&accountId=1000001");
    for (const QVariant &id :
         {QVariant(qint64(1000001)), QVariant(1000001.0), QVariant(QStringLiteral("1000001"))})
        EXPECT_EQ(QXMQTTTopic::portfolioUnifyPushTopicWithLanguage(
                      QXMQTTLanguage::english, QXMQTTDataType::pb, {{QStringLiteral("accountId"), id}}),
                  expected);
}

} // namespace push_value_text_test
