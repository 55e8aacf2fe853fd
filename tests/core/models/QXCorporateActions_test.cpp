#include "core/models/QXCorporateActions.h"
#include "core/models/QXUSStockModel.h"

#include <gtest/gtest.h>

TEST(QXCorporateActionsTest, DetailQuoteCarriesRightsAndSymbolChangeAsSent) {
    const QVariantMap detail = {
        {"symbol", "BABA"},
        {"market", "US"},
        {"secType", "STK"},
        {"rights", QVariantMap{{"rightsSymbol", "BABA.RT"},
                               {"symbol", "BABA"},
                               {"firstDealingDate", "2024-01-02"},
                               {"lastDealingDate", "20240131"}}},
        // The change's new symbol is read from "newSymbol" only.
        {"symbolChange", QVariantMap{{"newSymbol", "BABA1"}, {"symbolNew", "WRONG"}, {"executeDate", "2024/02/01"}}},
    };
    const auto stock = JSONObject::modelFromJSON<QXUSStockModel>(detail);
    ASSERT_TRUE(stock);
    ASSERT_TRUE(stock->rights());
    EXPECT_EQ(stock->rights()->rightsSymbol, "BABA.RT");
    EXPECT_EQ(stock->rights()->symbol, "BABA");
    EXPECT_EQ(stock->rights()->firstDealingDate, "2024-01-02"); // dates stay texts as sent
    EXPECT_EQ(stock->rights()->lastDealingDate, "20240131");
    ASSERT_TRUE(stock->symbolChange());
    EXPECT_EQ(stock->symbolChange()->symbolNew, "BABA1");
    EXPECT_EQ(stock->symbolChange()->executeDate, "2024/02/01");

    // Exported under the same keys, so the record survives a round trip.
    const auto exported = stock->symbolChange()->toJSON().value_or(QVariantMap());
    EXPECT_EQ(exported.value("newSymbol"), "BABA1");
    EXPECT_FALSE(exported.contains("symbolNew"));
}

TEST(QXCorporateActionsTest, MissingOrMalformedActionsLeaveTheFieldsEmpty) {
    const struct {
        const char *name;
        QVariant rights;
    } cases[] = {
        {"absent", QVariant()},
        {"null", QVariant::fromValue(nullptr)},
        {"not a dictionary", QVariant(QStringLiteral("BABA.RT"))},
    };
    for (const auto &c : cases) {
        QVariantMap detail = {{"symbol", "BABA"}, {"market", "US"}, {"secType", "STK"}};
        if (c.rights.isValid()) detail.insert("rights", c.rights);
        const auto stock = JSONObject::modelFromJSON<QXUSStockModel>(detail);
        ASSERT_TRUE(stock) << c.name;
        EXPECT_TRUE(!stock->rights() || stock->rights()->rightsSymbol.isEmpty()) << c.name;
    }
    const auto partial = JSONObject::modelFromJSON<QXStockSymbolChangeModel>(QVariantMap{{"executeDate", 20240201}});
    ASSERT_TRUE(partial);
    EXPECT_TRUE(partial->symbolNew.isEmpty());
}
