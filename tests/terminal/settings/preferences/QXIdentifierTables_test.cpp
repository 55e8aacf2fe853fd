// The fixed identifiers other views key their items by (trade-info tabs, order preview columns,
// search box sources), the trade-info page's default tabs per account open type, and the one
// shared component object manager.
#include "data/accounts/QXAccountUserInfo.h"
#include "terminal/app/docking/QXComponentObjectManager.h"
#include "terminal/quote/search/QXElasticArriveFrom.h"
#include "terminal/settings/preferences/QXContentTradeInfoViewController.h"
#include "terminal/trade/elements/QXOrderDetailColumnID.h"

#include <gtest/gtest.h>

#include <QSet>

#include <thread>

namespace identifier_tables_test {

using TradeInfo = QXContentTradeInfoViewController;

TEST(QXIdentifierTablesTest, identifiersAreFixedTextsMadeOnce) {
    const struct {
        const QString &(*identifier)();
        const char *text;
    } rows[] = {
        {&TradeInfo::costMethodIdentifier, "com.iquarn.contentTradeInfo.costMethod.identifier"},
        {&TradeInfo::mostQuantitiesIdentifier, "com.iquarn.contentTradeInfo.mostQuantities.identifier"},
        {&TradeInfo::mostUsedPricesIdentifier, "com.iquarn.contentTradeInfo.mostUsedPrices.identifier"},
        {&QXOrderDetailColumnID::name, "name"},
        {&QXOrderDetailColumnID::dealBefore, "dealBefore"},
        {&QXOrderDetailColumnID::change, "change"},
        {&QXOrderDetailColumnID::dealAfter, "dealAfter"},
        {&QXOrderDetailColumnID::spacing, "spacing"},
        {&QXOrderDetailColumnID::cellView, "cellView"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(row.identifier(), QString::fromLatin1(row.text));
        EXPECT_EQ(&row.identifier(), &row.identifier()) << row.text; // the same object every time
    }

    const struct {
        QXElasticArriveFrom from;
        const char *page;
    } pages[] = {{QXElasticArriveFrom::stockPosition, "个股持仓组件"},
                 {QXElasticArriveFrom::componentPosition, "组件化持仓组件"},
                 {QXElasticArriveFrom::stockOrder, "个股订单"},
                 {QXElasticArriveFrom::componentOrder, "组件化订单"}};
    QSet<QString> distinct;
    for (const auto &row : pages) {
        EXPECT_EQ(pageName(row.from), QString::fromUtf8(row.page));
        distinct << pageName(row.from);
    }
    EXPECT_EQ(distinct.size(), 4);
    EXPECT_EQ(QXElasticArriveFrom{}, QXElasticArriveFrom::stockPosition);
}

TEST(QXIdentifierTablesTest, tradeInfoTabsFollowTheAccountOpenTypeWhenThePageIsMade) {
    const auto previous = QXAccountUserInfo::current();
    auto user = std::make_shared<QXAccountUserRecord>();
    QXAccountUserInfo::setCurrent(user);

    user->openType = 0;
    TradeInfo withoutAccount;
    user->openType = 5;
    TradeInfo withAccount;
    user->openType = 0; // a later change leaves existing pages alone
    QXAccountUserInfo::setCurrent(previous);

    EXPECT_EQ(withoutAccount.tabs(), (QList<TradeInfo::QXTabType>{TradeInfo::QXTabType::mostUsedQuantity,
                                                                  TradeInfo::QXTabType::mostUsedPrices}));
    EXPECT_EQ(withAccount.tabs(), (QList<TradeInfo::QXTabType>{TradeInfo::QXTabType::costAlgorithm,
                                                               TradeInfo::QXTabType::mostUsedQuantity,
                                                               TradeInfo::QXTabType::mostUsedPrices}));
    EXPECT_EQ(withAccount.indexOfTab(TradeInfo::mostQuantitiesIdentifier()), 1);
    EXPECT_EQ(withoutAccount.indexOfTab(TradeInfo::costMethodIdentifier()), -1);
}

TEST(QXIdentifierTablesTest, oneSharedComponentObjectManagerAcrossThreads) {
    QXComponentObjectManager *fromThread = nullptr;
    std::thread other([&] { fromThread = &QXComponentObjectManager::shared(); });
    QXComponentObjectManager *fromMain = &QXComponentObjectManager::shared();
    other.join();
    EXPECT_EQ(fromThread, fromMain);
    EXPECT_TRUE(fromMain->appearedPanels.isEmpty());
    EXPECT_TRUE(fromMain->groupObjects.isEmpty());
    EXPECT_TRUE(fromMain->groupModels.isEmpty());
}

} // namespace identifier_tables_test
