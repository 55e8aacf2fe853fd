// The service names: every case comes back from its raw value, the lookup takes only the exact
// text, and just the push and gateway services pass the push test.
#include "net/http/QXBusinessName.h"

#include <gtest/gtest.h>

#include <QSet>

namespace business_name_test {

TEST(QXBusinessNameTest, everyCaseRoundTripsThroughItsDistinctRawValue) {
    const QList<QXBusinessName> &cases = QXBusinessNameAllCases();
    ASSERT_EQ(cases.size(), 53);
    EXPECT_EQ(cases.first(), QXBusinessName::oauth);
    EXPECT_EQ(cases.last(), QXBusinessName::greyQuote);
    EXPECT_EQ(&cases, &QXBusinessNameAllCases()) << "the list is built once and shared";
    QSet<QString> seen;
    for (const QXBusinessName name : cases) {
        const QString raw = QXBusinessNameRawValue(name);
        EXPECT_FALSE(raw.isEmpty());
        EXPECT_FALSE(seen.contains(raw)) << raw.toStdString();
        seen.insert(raw);
        EXPECT_EQ(QXBusinessNameFromRawValue(raw), name) << raw.toStdString();
    }
}

TEST(QXBusinessNameTest, lookupAndPushTest) {
    const struct {
        const char *text;
        std::optional<QXBusinessName> name;
        bool pushOrGateway;
    } rows[] = {
        {"push", QXBusinessName::live, true},
        {"quote-live-gateway", QXBusinessName::gateway, true},
        {"crypto-push", QXBusinessName::cryptoPush, true},
        {"push2", QXBusinessName::push, false},
        {"apilist", QXBusinessName::trade, false},
        {"trade", QXBusinessName::omnibusTrade, false},
        {"", std::nullopt, false},
        {"Push", std::nullopt, false},
        {" push", std::nullopt, false},
        {"push ", std::nullopt, false},
    };
    for (const auto &row : rows) {
        const auto name = QXBusinessNameFromRawValue(QString::fromLatin1(row.text));
        EXPECT_EQ(name, row.name) << row.text;
        if (name) {
            EXPECT_EQ(QXBusinessNameIsPushOrGateway(*name), row.pushOrGateway) << row.text;
        }
    }
    int pushOrGateway = 0;
    for (const QXBusinessName name : QXBusinessNameAllCases())
        pushOrGateway += QXBusinessNameIsPushOrGateway(name) ? 1 : 0;
    EXPECT_EQ(pushOrGateway, 3);
}

} // namespace business_name_test
