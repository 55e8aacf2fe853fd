// Multi-leg combinations on the security record: names composed from the legs, the grouped legs
// and leg records, the reversed combination, and the trading prices of the ticket's trade model.
#include "core/security/QXSecurityTestSupport.h"

#include "core/models/QXMLegOptionModel.h"
#include "core/models/QXMLegStockModel.h"
#include "core/security/QXComboStrategyModel.h"
#include "core/security/QXSecurityMultiLegNames.h"
#include "core/security/QXSecurityTradeModelProtocol.h"
#include "core/utilities/QXXApp.h"

#include <gtest/gtest.h>

#include <QHash>

namespace {

// The year the application started, as the names abbreviate it.
QString startYear() {
    return QString::number(QXXApp::shared().startupDateComponents().year);
}
QString E1() {
    return startYear() + QStringLiteral("0116");
}
QString E2() {
    return startYear() + QStringLiteral("0220");
}
QString e1() {
    return E1().mid(2);
}
QString e2() {
    return E2().mid(2);
}

struct Leg {
    QString secType;
    QString expiry;
    QString strike;
    QString right;
    qint64 trade = 0;
    std::optional<qint64> ratio = 1;
};

Leg opt(const QString &expiry, const QString &strike, const QString &right, qint64 trade, qint64 ratio = 1) {
    return {QStringLiteral("OPT"), expiry, strike, right, trade, ratio};
}
Leg stk(qint64 trade, qint64 ratio = 100) {
    return {QStringLiteral("STK"), {}, {}, {}, trade, ratio};
}

std::shared_ptr<QXStockModel> combination(const QList<Leg> &legs,
                                          const QString &symbol = QStringLiteral("AAPL")) {
    QList<QXMLegStockModelPtr> models;
    for (const Leg &l : legs) {
        auto leg = std::make_shared<QXMLegStockModel>();
        leg->setSymbol(QStringLiteral("AAPL"));
        leg->setMarket(QStringLiteral("US"));
        leg->setSecType(l.secType);
        leg->setTrade(l.trade);
        if (!l.expiry.isEmpty()) leg->setExpiry(l.expiry);
        if (!l.strike.isEmpty()) leg->setStrike(l.strike);
        if (!l.right.isEmpty()) leg->setRight(l.right);
        if (l.ratio) leg->setRatio(qx::Decimal(*l.ratio));
        models.append(leg);
    }
    auto stock = std::make_shared<QXStockModel>();
    stock->setSymbol(symbol);
    stock->setMarket(QStringLiteral("US"));
    stock->setSecType(QStringLiteral("MLEG"));
    if (!symbol.isEmpty()) stock->setStockSymbol(symbol);
    stock->setLegs(models);
    return stock;
}

// The quotes core's registry in small: one record per unique symbol.
class Registry {
public:
    Registry()
        : m_guard(QXSecurityRegistryHook().override([this](const std::shared_ptr<QXStockModel> &stock) {
            QXSecurityPtr &record = m_records[stock->uniqueSymbol()];
            if (!record) record = QXSecurity::securityWithStock(stock);
            return record;
        })) {}
    QXSecurityPtr operator()(const std::shared_ptr<QXStockModel> &stock) {
        return QXSecurityRegistryHook()(stock);
    }
    qsizetype size() const { return m_records.size(); }

private:
    QHash<QString, QXSecurityPtr> m_records;
    QXHookOverride m_guard;
};

QStringList sidesOf(const QList<QXMLegStockModelPtr> &legs) {
    QStringList sides;
    for (const auto &leg : legs)
        sides.append(QString::number(leg->trade()));
    return sides;
}

} // namespace

TEST(QXSecurityLegsTest, StockNamesComposeFromTheLegs) {
    enum Op { Core, ComboType, WithoutStrategy, RelativeFull, WithTrade };
    struct Case {
        const char *what;
        Op op;
        QList<Leg> legs;
        QString strategy; // for ComboType: the combo type's number
        QString expected; // null: no name
    };
    const QList<Case> cases{
        {"vertical",
         Core,
         {opt(E1(), "150", "CALL", 0), opt(E1(), "160", "CALL", 1)},
         "VERTICAL",
         "AAPL VERTICAL " + e1() + " 150C/160C"},
        {"calendar: one strike, two expiries",
         Core,
         {opt(E1(), "150", "CALL", 1), opt(E2(), "150", "CALL", 0)},
         "CALENDAR",
         "AAPL CALENDAR " + e1() + "/" + e2() + " 150C"},
        {"equal contracts show once",
         Core,
         {opt(E1(), "150", "CALL", 0), opt(E1(), "150", "CALL", 1)},
         "CUSTOM",
         "AAPL CUSTOM " + e1() + " 150C"},
        {"trailing .0 trimmed, put letter",
         Core,
         {opt(E1(), "150.0", "CALL", 0), opt(E1(), "97.5", "PUT", 1)},
         "CUSTOM",
         "AAPL CUSTOM " + e1() + " 97.5P/150C"},
        {"a stock leg alone leaves two empty parts", Core, {stk(0)}, "COVERED", "AAPL COVERED  "},
        {"an expiry of another length shows whole",
         Core,
         {opt("2026-01-16", "150", "CALL", 0)},
         "CUSTOM",
         "AAPL CUSTOM 2026-01-16 150C"},
        {"an option leg without strike is skipped",
         Core,
         {opt(E1(), "", "CALL", 0), opt(E1(), "160", "CALL", 1)},
         "CUSTOM",
         "AAPL CUSTOM " + e1() + " 160C"},
        {"combo type 4",
         ComboType,
         {opt(E1(), "150", "CALL", 0), opt(E1(), "160", "CALL", 1)},
         "4",
         "AAPL VERTICAL " + e1() + " 150C/160C"},
        {"combo type 0", ComboType, {opt(E1(), "150", "CALL", 0)}, "0", QString()},
        {"combo type 10", ComboType, {opt(E1(), "150", "CALL", 0)}, "10", QString()},
        {"covered call", WithoutStrategy, {stk(0), opt(E1(), "150", "CALL", 1)}, {}, e1() + " STK/150C"},
        {"stock leg alone", WithoutStrategy, {stk(0)}, {}, " STK"},
        {"straddle",
         RelativeFull,
         {opt(E1(), "150", "CALL", 0), opt(E1(), "150", "PUT", 0)},
         "STRADDLE",
         "AAPL STRADDLE " + e1() + " CALL 150/PUT 150"},
        {"an expiry of the start year loses the century",
         RelativeFull,
         {opt(startYear() + "-01-16", "150", "CALL", 0)},
         "CUSTOM",
         "AAPL CUSTOM " + e1().left(2) + "-01-16 CALL 150"},
        {"vertical with sides",
         WithTrade,
         {opt(E1(), "150", "CALL", 0), opt(E1(), "160", "CALL", 1)},
         {},
         e1() + " 150C/160C 1/-1"},
        {"equal strikes are not collapsed",
         WithTrade,
         {opt(E1(), "150", "CALL", 1, 2), opt(E2(), "150", "CALL", 0)},
         {},
         e1() + "/" + e2() + " 150C/150C -2/1"},
        {"unknown side reads as sell", WithTrade, {opt(E1(), "150", "CALL", 2)}, {}, e1() + " 150C -1"},
        {"no ratio counts 1",
         WithTrade,
         {{"OPT", E1(), "150", "PUT", 0, std::nullopt}},
         {},
         e1() + " 150P 1"},
        {"stock legs only", WithTrade, {stk(0)}, {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto stock = combination(c.legs);
        QString name;
        switch (c.op) {
        case Core:
            name = QXStockModelMLEGNames::displayMLEGNameWithStrategy(*stock, c.strategy);
            break;
        case ComboType:
            name = QXStockModelMLEGNames::displayMLEGNameWithComboType(*stock, c.strategy.toLongLong());
            break;
        case WithoutStrategy:
            name = QXStockModelMLEGNames::displayMLEGNameWithOutStrategy(*stock);
            break;
        case RelativeFull:
            name = QXStockModelMLEGNames::displayRelativeFullMLEGNameWithStrategy(*stock, c.strategy);
            break;
        case WithTrade:
            name = QXStockModelMLEGNames::displayMLEGSymbolWithTrade(*stock);
            break;
        }
        EXPECT_EQ(name, c.expected);
        EXPECT_EQ(name.isNull(), c.expected.isNull());
    }
}

TEST(QXSecurityLegsTest, NoNameWithoutACombinationOrItsParts) {
    const QXStockModel single("US", "AAPL", "STK");
    auto noLegs = std::make_shared<QXStockModel>("US", "AAPL", "MLEG");
    const auto noUnderlying = combination({opt(E1(), "150", "CALL", 0)}, QString());
    for (const QXStockModel *stock : std::initializer_list<const QXStockModel *>{&single, noLegs.get()}) {
        EXPECT_TRUE(QXStockModelMLEGNames::displayMLEGName(*stock, "VERTICAL").isNull());
        EXPECT_TRUE(QXStockModelMLEGNames::displayMLEGNameWithOutStrategy(*stock).isNull());
        EXPECT_TRUE(
            QXStockModelMLEGNames::displayRelativeFullMLEGNameWithStrategy(*stock, "CUSTOM").isNull());
        EXPECT_TRUE(QXStockModelMLEGNames::displayMLEGSymbolWithTrade(*stock).isNull());
    }
    EXPECT_TRUE(
        QXStockModelMLEGNames::displayRelativeFullMLEGNameWithStrategy(*noUnderlying, "CUSTOM").isNull());
    // A given name, even an empty one, stands for symbol and strategy.
    const auto vertical = combination({opt(E1(), "150", "CALL", 0), opt(E1(), "160", "CALL", 1)});
    EXPECT_EQ(QXStockModelMLEGNames::displayMLEGName(*vertical, "VERTICAL", QStringLiteral("")),
              " " + e1() + " 150C/160C");
}

TEST(QXSecurityLegsTest, RecordNamesUseItsSharedRecordAndAdaptorName) {
    Registry registry;
    const auto stock = combination({opt(E1(), "150", "CALL", 0), opt(E1(), "160", "CALL", 1)});
    const auto record = registry(stock);

    // Before the quote brings the Chinese name there is no one-line name, and none is kept.
    EXPECT_TRUE(record->displayMLEGName().isNull());
    EXPECT_TRUE(record->mlegCustomizedName().isNull());
    record->updateNameCN(QStringLiteral("苹果 垂直价差"));
    record->updateName(QStringLiteral("AAPL Vertical"));
    EXPECT_EQ(record->displayMLEGName(), "苹果 垂直价差 AAPL Vertical");
    EXPECT_EQ(record->mlegCustomizedName(), "苹果 垂直价差 AAPL Vertical");
    record->updateNameCN(QStringLiteral("改名"));
    EXPECT_EQ(record->mlegCustomizedName(), "苹果 垂直价差 AAPL Vertical");

    // The adaptor's name (here the Chinese name) replaces symbol and strategy.
    EXPECT_EQ(record->displayMLEGNameWithStrategy("VERTICAL"), "改名 " + e1() + " 150C/160C");
    EXPECT_EQ(record->displayMLEGNameWithComboType(4), "改名 " + e1() + " 150C/160C");
    EXPECT_TRUE(record->displayMLEGNameWithComboType(10).isNull());
    EXPECT_TRUE(qx::test::record("US", "AAPL", "STK")->displayMLEGNameWithStrategy("VERTICAL").isNull());
}

TEST(QXSecurityLegsTest, ComboTypeAndMultiplierOfTheRecord) {
    Registry registry;
    auto covered = combination({stk(0), opt(E1(), "150", "CALL", 1)});
    covered->setOptionMultiplier(qx::Number(100));
    auto coveredNoMultiplier = combination({stk(0), opt(E1(), "155", "CALL", 1)});
    auto optionsOnly = combination({opt(E1(), "150", "CALL", 0), opt(E1(), "160", "CALL", 1)});
    optionsOnly->setOptionMultiplier(qx::Number(100));

    const auto withStock = registry(covered);
    EXPECT_EQ(withStock->customOptionComboType(), 2u);
    EXPECT_EQ(withStock->optionMultiplier(), qx::Decimal(100));
    const auto fromContract = registry(coveredNoMultiplier);
    EXPECT_EQ(fromContract->optionMultiplier(), std::nullopt);
    fromContract->mlegOptionModel()->setContractSize(qx::Decimal(10));
    EXPECT_EQ(fromContract->optionMultiplier(), qx::Decimal(10));
    const auto options = registry(optionsOnly);
    EXPECT_EQ(options->customOptionComboType(), 1u);
    EXPECT_EQ(options->optionMultiplier(), std::nullopt);
    EXPECT_EQ(qx::test::record("US", "AAPL", "STK")->customOptionComboType(), 0u);
}

TEST(QXSecurityLegsTest, LegsGroupByTypeInLegOrder) {
    Registry registry;
    const auto record =
        registry(combination({opt(E1(), "150", "CALL", 1), stk(0), opt(E1(), "160", "CALL", 0)}));

    const auto mixed = record->legsFromSecTypes({"OPT", "STK"});
    ASSERT_TRUE(mixed);
    ASSERT_EQ(mixed->size(), 3);
    EXPECT_EQ((*mixed)[0]->strike(), "150");
    EXPECT_EQ((*mixed)[1]->strike(), "160");
    EXPECT_EQ((*mixed)[2]->qx_secType(), QXSecTypeSTK);
    EXPECT_FALSE(record->legsFromSecTypes({"FUT"}));
    EXPECT_FALSE(record->legsFromSecTypes({}));

    EXPECT_FALSE(record->legsFromSecType(""));
    EXPECT_FALSE(record->legsFromSecType(" \t"));
    ASSERT_TRUE(record->legsFromSecType("FUT"));
    EXPECT_TRUE(record->legsFromSecType("FUT")->isEmpty());
    EXPECT_EQ(record->legsFromSecType("OPT")->size(), 2);

    // The leg records are the registry's, one per leg, grouped by their own type.
    const auto &legRecords = record->securityLegs();
    ASSERT_EQ(legRecords.size(), 3);
    for (qsizetype i = 0; i < legRecords.size(); ++i)
        EXPECT_EQ(legRecords[i], registry(record->legs()[i]));
    EXPECT_EQ(record->securityLegsFromSecType("OPT")->size(), 2);
    EXPECT_EQ(record->securityLegsFromSecType("STK")->first()->symbol(), "AAPL");
    EXPECT_TRUE(record->securityLegsFromSecType("FUT")->isEmpty());

    const auto single = registry(QXStockModel::stockWithSTKSymbol("AAPL", "US"));
    EXPECT_FALSE(single->legsFromSecType("OPT"));
    EXPECT_FALSE(single->legsFromSecTypes({"OPT"}));
    EXPECT_FALSE(single->securityLegsFromSecType("OPT"));
    EXPECT_FALSE(single->reversedMLEGSecurity());
    EXPECT_TRUE(single->securityLegs().isEmpty());
}

TEST(QXSecurityLegsTest, ReversedCombinationFlipsEverySide) {
    struct Case {
        const char *what;
        QList<Leg> legs;
        QStringList reversedSides;
        QString reversedWithTrade;
    };
    const QList<Case> cases{
        {"vertical",
         {opt(E1(), "150", "CALL", 0), opt(E1(), "160", "CALL", 1)},
         {"1", "0"},
         e1() + " 150C/160C -1/1"},
        {"covered call", {stk(0), opt(E1(), "150", "CALL", 1)}, {"1", "0"}, e1() + " 150C 1"},
        {"calendar 1:2",
         {opt(E1(), "150", "CALL", 1), opt(E2(), "150", "CALL", 0, 2)},
         {"0", "1"},
         e1() + "/" + e2() + " 150C/150C 1/-2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Registry registry;
        const auto record = registry(combination(c.legs));
        const auto reversed = record->reversedMLEGSecurity();
        ASSERT_TRUE(reversed);
        EXPECT_NE(reversed, record);
        EXPECT_EQ(reversed, registry(record->stock()->reversedMLEGStock()));
        EXPECT_EQ(reversed, record->reversedMLEGSecurity());
        EXPECT_EQ(sidesOf(reversed->legs()), c.reversedSides);
        EXPECT_EQ(QXStockModelMLEGNames::displayMLEGSymbolWithTrade(*reversed->stock()), c.reversedWithTrade);
        // Reversing again names the original combination.
        EXPECT_EQ(reversed->reversedMLEGSecurity(), record);
    }
}

TEST(QXSecurityLegsTest, ComboStrategyWaitsForTheOptionModel) {
    Registry registry;
    const auto record = registry(combination({opt(E1(), "150", "CALL", 0), opt(E1(), "160", "CALL", 1)}));
    EXPECT_FALSE(record->comboStrategy());
    EXPECT_FALSE(record->tradeParams().contains("combo_type"));
    record->mlegOptionModel()->setStrategy(QStringLiteral("VERTICAL"));
    const auto strategy = record->comboStrategy();
    ASSERT_TRUE(strategy);
    EXPECT_EQ(strategy->strategyKey(), "VERTICAL");
    EXPECT_EQ(record->tradeParams().value("combo_type"), "VERTICAL");
    record->mlegOptionModel()->setStrategy(QStringLiteral("CUSTOM"));
    EXPECT_EQ(record->comboStrategy(), strategy);
}

namespace {

// A trade model as the ticket's would be: holds its record weakly.
class FakeTradeModel : public QXSecurityTradeModelProtocol {
public:
    explicit FakeTradeModel(const QXSecurityPtr &security)
        : m_security(security) {}
    QXOptionalDecimal tradeLatestPriceNumber() const override {
        return m_security.lock() ? std::optional(qx::Decimal::fromString("-12.5")) : std::nullopt;
    }
    QString tradeLatestPrice() const override { return QStringLiteral("12.500"); }
    QString askPriceText() const override { return QStringLiteral("12.51"); }
    QString bidPriceText() const override { return QString(); }
    QXOptionalDecimal comboSidePrice(qint64 side) const override { return qx::Decimal(side == 0 ? 3 : -3); }

    std::weak_ptr<QXSecurity> m_security;
};

} // namespace

TEST(QXSecurityLegsTest, TradingPricesForwardToTheTradeModel) {
    Registry registry;
    const auto mleg = registry(combination({opt(E1(), "150", "CALL", 0), opt(E1(), "160", "CALL", 1)}));
    auto stock = qx::test::record("US", "AAPL", "STK");

    // Until the ticket's features install their trade model.
    EXPECT_FALSE(stock->trade());
    EXPECT_EQ(stock->tradeLatestPriceNumber(), std::nullopt);
    EXPECT_EQ(stock->tradeLatestPrice(), "0");
    EXPECT_EQ(stock->qx_askPriceText(), "0");
    EXPECT_EQ(stock->qx_bidPriceText(), "0");
    EXPECT_EQ(mleg->qx_comboSidePrice(0), std::nullopt);

    int made = 0;
    const QXHookOverride factory =
        QXSecurityTradeModelHook().override([&made](const QXSecurityPtr &security) {
            ++made;
            return std::make_shared<FakeTradeModel>(security);
        });
    EXPECT_EQ(stock->tradeLatestPriceNumber(), qx::Decimal::fromString("-12.5"));
    EXPECT_EQ(stock->tradeLatestPrice(), "12.500");
    EXPECT_EQ(stock->qx_askPriceText(), "12.51");
    EXPECT_EQ(stock->qx_bidPriceText(), "0");
    EXPECT_EQ(stock->qx_comboSidePrice(0), std::nullopt);
    EXPECT_EQ(mleg->qx_comboSidePrice(0), qx::Decimal(3));
    EXPECT_EQ(mleg->qx_comboSidePrice(1), qx::Decimal(-3));
    EXPECT_EQ(mleg->qx_comboSidePrice(2), std::nullopt);
    EXPECT_EQ(made, 2);

    // The record keeps its trade model; the model does not keep the record.
    std::weak_ptr<QXSecurity> gone = stock;
    const auto model = std::dynamic_pointer_cast<FakeTradeModel>(stock->trade());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->m_security.lock(), stock);
    stock.reset();
    EXPECT_TRUE(gone.expired());
}
