#include "core/models/QXMLegStockModel.h"
#include "core/models/QXStockModel.h"

#include <gtest/gtest.h>

namespace {

QXMLegStockModelPtr leg(const char *secType, const char *symbol, qint64 trade, const char *count,
                        const char *expiry = nullptr, const char *strike = nullptr,
                        const char *right = nullptr) {
    auto l = std::make_shared<QXMLegStockModel>();
    l->setSymbol(symbol);
    l->setMarket("US");
    l->setSecType(secType);
    l->setTrade(trade);
    if (count) l->setCount(qx::Decimal::fromString(count));
    if (expiry) l->setExpiry(expiry);
    if (strike) l->setStrike(strike);
    if (right) l->setRight(right);
    return l;
}

QStringList ratios(const QList<QXMLegStockModelPtr> &legs) {
    QStringList out;
    for (const auto &l : legs)
        out.append(l->ratio() ? l->ratio()->toString() : QStringLiteral("-"));
    return out;
}

} // namespace

TEST(QXMultiLegTest, CombinedSymbolsBuildParseAndSortCanonically) {
    const QString combined =
        "AAPL|AAPL 20240119 10 PUT S 1|AAPL 20240119 9 CALL B 1|AAPL 20240112 10 CALL B 1";
    const auto stock = QXStockModel::mlegStockWithCombinedSymbol(combined, "US");
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->stockSymbol(), "AAPL");
    EXPECT_EQ(stock->symbol(),
              "AAPL|AAPL 20240112 10 CALL B 1|AAPL 20240119 9 CALL B 1|AAPL 20240119 10 PUT S 1");
    EXPECT_EQ(stock->uniqueSymbol(), stock->symbol());
    EXPECT_EQ(stock->watchlistSymbol(),
              "AAPL 20240112 10 C B 1|AAPL 20240119 9 C B 1|AAPL 20240119 10 P S 1");
    EXPECT_EQ(stock->customOptionComboType(), 1u);
    EXPECT_EQ(stock->legsFromSecType("OPT")->size(), 3);
    EXPECT_GT(stock->legs().first()->expiryInterval(), 0);

    EXPECT_FALSE(QXStockModel::mlegStockWithCombinedSymbol("AAPL", "US"));
    EXPECT_FALSE(QXStockModel::mlegStockWithCombinedSymbol(combined, QString()));
    const QString withStock = "AAPL|AAPL B 100|AAPL 20240119 150 CALL S 1";
    const auto covered = QXStockModel::mlegStockWithCombinedSymbol(withStock, "US", qx::Number(100));
    EXPECT_EQ(covered->customOptionComboType(), 2u);
    EXPECT_EQ(covered->symbol(), withStock);
    EXPECT_FALSE(covered->isContainsStockSymbol("AAPL 20240119 150 CALL S 1|X"));
    EXPECT_TRUE(covered->isContainsStockSymbol(withStock));
    EXPECT_EQ(covered->getCombinedSymbolWith("AAPL 20240119 150 C S 1", "AAPL"),
              "AAPL|AAPL 20240119 150 CALL S 1");
    EXPECT_EQ(QXStockModel("US", "AAPL", "STK").customOptionComboType(), 0u);
}

TEST(QXMultiLegTest, LegRatiosReduceToTheSmallestWholeNumbers) {
    struct Case {
        QList<QXMLegStockModelPtr> legs;
        std::optional<qx::Number> shares;
        QStringList expected;
    };
    const QList<Case> cases{
        {{leg("OPT", "A", 0, "3", "20240119", "1", "CALL"), leg("OPT", "A", 1, "6", "20240119", "2", "CALL")},
         std::nullopt,
         {"1", "2"}},
        {{leg("OPT", "A", 0, "5", "20240119", "1", "CALL")}, std::nullopt, {"5"}},
        {{leg("STK", "A", 0, "100"), leg("OPT", "A", 1, "1", "20240119", "1", "CALL")},
         qx::Number(100),
         {"100", "1"}},
        {{leg("STK", "A", 0, "200"), leg("OPT", "A", 1, "4", "20240119", "1", "CALL")},
         qx::Number(100),
         {"100", "2"}},
        {{leg("STK", "A", 0, "100"), leg("OPT", "A", 1, "2", "20240119", "1", "CALL")},
         std::nullopt,
         {"100", "2"}},
        // Every count zero: no division by a zero divisor.
        {{leg("OPT", "A", 0, "0", "20240119", "1", "CALL"), leg("OPT", "A", 1, "0", "20240119", "2", "CALL")},
         std::nullopt,
         {"0", "0"}},
        {{leg("STK", "A", 0, "50"), leg("OPT", "A", 1, "0", "20240119", "1", "CALL")},
         qx::Number(100),
         {"0", "0"}},
        // A leg without a count stops the reduction.
        {{leg("OPT", "A", 0, nullptr, "20240119", "1", "CALL"),
          leg("OPT", "A", 1, "6", "20240119", "2", "CALL")},
         std::nullopt,
         {"-", "-"}},
    };
    for (const Case &c : cases) {
        QXStockModel::updateLegRatiosWithLegs(c.legs, c.shares);
        EXPECT_EQ(ratios(c.legs), c.expected) << c.expected.join(',').toStdString();
    }
    // Once a leg has a ratio, nothing changes.
    const QList<QXMLegStockModelPtr> set{leg("OPT", "A", 0, "4", "20240119", "1", "CALL"),
                                         leg("OPT", "A", 0, "8", "20240119", "2", "CALL")};
    set[0]->setRatio(qx::Decimal(7));
    QXStockModel::updateLegRatiosWithLegs(set, std::nullopt);
    EXPECT_EQ(ratios(set), QStringList({"7", "-"}));
}

TEST(QXMultiLegTest, ReversedCombinationsInvertEverySide) {
    const auto stock = QXStockModel::mlegStockWithCombinedSymbol(
        "SPY|SPY 20240119 400 CALL B 1|SPY 20240119 400 PUT S 1", "US");
    const auto reversed = stock->reversedMLEGStock();
    ASSERT_TRUE(reversed);
    EXPECT_EQ(reversed->uniqueSymbol(), "SPY|SPY 20240119 400 CALL S 1|SPY 20240119 400 PUT B 1");
    EXPECT_EQ(reversed->symbol(), stock->symbol());
    EXPECT_EQ(stock->legs().first()->trade(), 0); // the original keeps its sides
    EXPECT_FALSE(stock->isStockSameTo(reversed.get()));
    EXPECT_TRUE(stock->isStockSameTo(reversed.get(), true));

    const auto params = stock->mlegOptRequestParam();
    ASSERT_TRUE(params);
    EXPECT_EQ(params->value("legs").toList().size(), 2);
    EXPECT_EQ(params->value("legs").toList()[1].toMap().value("direction"), "sell");
    EXPECT_EQ(params->value("reqId"), stock->uniqueSymbol());
}

TEST(QXMultiLegTest, CombinationsMappedFromDictionariesComplete) {
    const auto stock =
        JSONObject::modelFromJSON<QXStockModel>({{"symbol", "SPY 20240119 400 C B 1|SPY 20240119 410 C S 1"},
                                                 {"market", "US"},
                                                 {"secType", "MLEG"},
                                                 {"stockSymbol", "SPY"}});
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->legs().size(), 2);
    EXPECT_EQ(stock->symbol(), "SPY|SPY 20240119 400 CALL B 1|SPY 20240119 410 CALL S 1");

    // Legs given as dictionaries, with a symbol that does not parse.
    const auto fromLegs =
        JSONObject::modelFromJSON<QXStockModel>({{"symbol", "SPY"},
                                                 {"market", "US"},
                                                 {"secType", "MLEG"},
                                                 {"legs", QVariantList{QVariantMap{{"symbol", "SPY"},
                                                                                   {"market", "US"},
                                                                                   {"secType", "OPT"},
                                                                                   {"expiry", "20240119"},
                                                                                   {"strike", "400"},
                                                                                   {"right", "put"},
                                                                                   {"action", "SELL"},
                                                                                   {"ratio", 2}}}}});
    ASSERT_TRUE(fromLegs);
    ASSERT_EQ(fromLegs->legs().size(), 1);
    EXPECT_EQ(fromLegs->uniqueSymbol(), "SPY|SPY 20240119 400 PUT S 2");
}

TEST(QXMultiLegTest, LegTextsAndTradeParameters) {
    const auto put = leg("OPT", "AAPL", 1, "1", "20240119", "150", "put");
    put->setRatio(qx::Decimal(1));
    EXPECT_EQ(put->legSymbol(), "AAPL 20240119 150 PUT S 1");
    const auto stock = leg("STK", "AAPL", 0, "100");
    stock->setRatio(qx::Decimal(100));
    EXPECT_EQ(stock->legSymbol(), "AAPL B 100");
    EXPECT_TRUE(leg("FUT", "ES", 0, "1")->legSymbol().isNull());
    EXPECT_FALSE(stock->tradeParams().contains("expiry"));

    const auto params = put->tradeParamsWith(3);
    ASSERT_TRUE(params);
    EXPECT_EQ(params->value("contracts[3].action"), "SELL");
    EXPECT_EQ(params->value("contracts[3].strike"), "150");
    EXPECT_EQ(params->size(), 7);

    // An unknown side is never sent as a guess.
    const auto unknown = leg("OPT", "AAPL", 0, "1", "20240119", "150", "CALL");
    unknown->setAction("buy");
    EXPECT_EQ(unknown->trade(), QXTradeActionNone);
    EXPECT_TRUE(unknown->action().isNull());
    EXPECT_FALSE(unknown->tradeParams().contains("action"));
    EXPECT_FALSE(unknown->tradeParamsWith(0));
    EXPECT_FALSE(unknown->multiTradeParams());

    const auto warrant = leg("WAR", "12345.hk", 0, "1", "20240119", "  ", "CALL");
    warrant->setMarket("HK");
    EXPECT_TRUE(warrant->isSymbolContainsMarket());
    EXPECT_FALSE(warrant->tradeParams().contains("strike"));
    EXPECT_TRUE(warrant->tradeParams().contains("right"));
    EXPECT_FALSE(leg("OPT", "A.B.US", 0, "1")->isSymbolContainsMarket());
}
