#include "ui/views/QXStockNamePriceView.h"

#include "core/models/QXBaseStock.h"
#include "core/models/QXQuotesUtil.h"
#include "core/models/QXStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityPropertyCache.h"
#include "core/security/QXSecurityRecords.h"
#include "core/utilities/QXLanguageUtil.h"
#include "data/loop/QXQuoteDetailRequest.h"
#include "ui/controls/QXXLabel.h"

#include "support/decimal_text.h"

#include <gtest/gtest.h>

namespace {

struct NamePriceFakeQuotes : QXStockNamePriceQuotes {
    QList<std::shared_ptr<QXQuoteDetailRequest>> gets, removes;
    void getQuotesDetailWithRequest(const std::shared_ptr<QXQuoteDetailRequest> &r) override {
        gets.append(r);
    }
    void remove(const std::shared_ptr<QXQuoteDetailRequest> &r) override { removes.append(r); }
};

class StockNamePriceFixture : public ::testing::Test {
protected:
    void SetUp() override { QXStockNamePriceQuotes::install(quotes); }
    void TearDown() override { QXStockNamePriceQuotes::install(nullptr); }

    static QXSecurityPtr security(const char *market, const char *symbol, const char *secType,
                                  const char *name, const char *lastPrice) {
        auto stock = std::make_shared<QXStockModel>(market, symbol, secType);
        auto record = QXSecurity::securityWithStock(stock);
        if (const auto &model = record->stockModel()) {
            model->setNameCN(QString::fromUtf8(name));
            if (lastPrice) model->setLatestPrice(qx::test::dec(lastPrice));
        }
        return record;
    }
    // A price item with a last price (futures name themselves only from it).
    static void makeDetailReady(const QXSecurityPtr &s, const char *lastPrice = "1") {
        auto item = std::make_shared<QXMarketFullPriceItemModel>();
        item->setQuotesLastPrice(qx::test::dec(lastPrice));
        s->setPriceItem(item);
    }
    static QString brackets(const QString &symbol) {
        return localizedString(QStringLiteral("desktop_comm_common_brackets"),
                               QVariantMap{{QStringLiteral("something"), symbol}});
    }

    std::shared_ptr<NamePriceFakeQuotes> quotes = std::make_shared<NamePriceFakeQuotes>();
    // Rises in green: the price texts carry the convention's colours.
    const QXHookOverride quoteColor = QXQuoteColorPreferenceHook().override([] { return qint64(2); });
};

TEST_F(StockNamePriceFixture, NamesByKindAfterAPriceIsKnown) {
    const auto stock = security("US", "AAPL", "STK", "Apple", "190.5");
    const auto option = security("US", "AAPL 240621 190.0 C", "OPT", "", "2.5");
    const auto mleg = security("US", "AAPL", "MLEG", "Call spread", "1.5");
    const auto future = security("FUT", "CL2403", "FUT", "", nullptr);
    makeDetailReady(future);
    struct Case {
        QXSecurityPtr security;
        QString name;
    } cases[] = {
        {stock, QStringLiteral("Apple") + brackets(stock->stock()->displaySymbol())},
        // An option shows its combined symbol alone, a multi-leg security its name alone.
        {option, QXQuotesUtil::combineOptionSymbol(option->symbol(), option->strike(), option->expiry(),
                                                   option->right())},
        {mleg, QStringLiteral("Call spread")},
        // A future's name comes from its contract; without one it shows dashes.
        {future, QStringLiteral("--") + brackets(future->stock()->displaySymbol())},
    };
    for (const Case &c : cases) {
        QXStockNamePriceView view;
        view.setSecurity(c.security);
        EXPECT_EQ(view.nameLabel()->text(), c.name) << c.security->identifier().toStdString();
        EXPECT_EQ(view.nameLabel()->toolTip(), c.name);
    }
}

TEST_F(StockNamePriceFixture, WithoutPriceTheNameWaitsAndThePriceShowsDashes) {
    const auto stock = security("US", "MSFT", "STK", "Microsoft", nullptr);
    QXStockNamePriceView view;
    int readies = 0;
    view.setSecurity(stock, [&] { ++readies; });
    EXPECT_TRUE(view.nameLabel()->text().isEmpty());
    EXPECT_EQ(view.priceLabel()->text(), QStringLiteral("--  --"));
    EXPECT_EQ(readies, 0);
    ASSERT_EQ(quotes->gets.size(), 1);
    EXPECT_EQ(quotes->gets.first()->behavior(), quint64(QXQuoteDetailBehaviorFull));
    EXPECT_EQ(quotes->gets.first()->securities(), QList<QXSecurityPtr>{stock});

    // Detail arrives: name written once, then only the price moves.
    stock->stockModel()->setLatestPrice(qx::test::dec("410.2"));
    stock->stockModel()->setPreClose(qx::test::dec("400"));
    makeDetailReady(stock);
    view.propertyUpdatedOfSecurity(*stock);
    EXPECT_TRUE(view.isNameHasSet());
    EXPECT_TRUE(view.nameLabel()->text().startsWith(QStringLiteral("Microsoft")));
    EXPECT_EQ(readies, 1);
    // Price, two blanks, change rate; on screen in the record's rise/fall colour.
    EXPECT_TRUE(view.priceLabel()->toolTip().startsWith(QStringLiteral("410.20  ")));
    EXPECT_TRUE(view.priceLabel()->text().contains(QStringLiteral("color:")));
    const QString firstPrice = view.priceLabel()->toolTip();

    stock->stockModel()->setNameCN(QStringLiteral("Renamed"));
    stock->stockModel()->setLatestPrice(qx::test::dec("420.7"));
    view.propertyUpdatedOfSecurity(*stock);
    EXPECT_TRUE(view.nameLabel()->text().startsWith(QStringLiteral("Microsoft")));
    EXPECT_NE(view.priceLabel()->toolTip(), firstPrice);
    EXPECT_EQ(readies, 1);
}

TEST_F(StockNamePriceFixture, SameSecurityKeepsItsRequestAndNoneWithdrawsIt) {
    const auto stock = security("HK", "00700", "STK", "Tencent", "300");
    QXStockNamePriceView view;
    int firstReady = 0, secondReady = 0;
    view.setSecurity(stock, [&] { ++firstReady; });
    const auto request = view.detailRequest();
    view.setSecurity(security("HK", "00700", "STK", "Tencent", "300"), [&] { ++secondReady; });
    EXPECT_EQ(quotes->gets.size(), 1);
    EXPECT_EQ(view.detailRequest(), request);
    view.propertyUpdatedOfSecurity(*stock);
    EXPECT_EQ(secondReady, 0); // the first callback stays

    const QString name = view.nameLabel()->text();
    const QString price = view.priceLabel()->text();
    view.setSecurity(nullptr);
    EXPECT_EQ(quotes->removes, QList<std::shared_ptr<QXQuoteDetailRequest>>{request});
    EXPECT_FALSE(view.detailRequest());
    EXPECT_EQ(view.nameLabel()->text(), name);
    EXPECT_EQ(view.priceLabel()->text(), price);

    // A view that goes away withdraws its request too.
    {
        QXStockNamePriceView other;
        other.setSecurity(stock);
    }
    EXPECT_EQ(quotes->removes.size(), 2);
}

} // namespace
