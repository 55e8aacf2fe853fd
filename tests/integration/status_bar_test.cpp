// The status bar's requests against the sandbox: every market's status at once (trading and
// closed markets, the coming phases, three index quotes each), one market's indices with the
// six markets' statuses, and the intraday activities of a package a page at a time.
#include "data/loop/QXPanelStatusRecords.h"
#include "net/http/QXHTTPProviders.h"
#include "net/services/QXStockEngine.h"
#include "http_test_support.h"
#include "support/sandbox_fixture.h"

#include <QDateTime>

namespace {

using qx::test::SignedInApplication;

class StatusBarServicesTest : public qx::test::SandboxHostsTest {
protected:
    void SetUp() override {
        SandboxHostsTest::SetUp();
        QXHTTPProviders::setApplication(std::make_shared<SignedInApplication>());
    }
    void TearDown() override {
        QXHTTPProviders::setApplication(nullptr);
        SandboxHostsTest::TearDown();
    }
};

TEST_F(StatusBarServicesTest, AllMarketsCarryTradingAndClosedStatuses) {
    auto all = run(QXStockEngine::fetchAllStockIndicesWithMarket(QStringLiteral("ALL")));
    ASSERT_FALSE(all->error);
    const qx::ValueMap answer = all->result.toMap();
    const double serverTime = answer.value(QStringLiteral("serverTime")).toDouble();
    EXPECT_GT(serverTime, 0);
    QHash<QString, QXPanelStatusModel> byMarket;
    for (const qx::Value &element : answer.value(QStringLiteral("indices")).toList()) {
        const auto status = QXPanelStatusModel::fromValue(element);
        ASSERT_TRUE(status);
        byMarket.insert(status->market, *status);
    }
    ASSERT_EQ(byMarket.size(), 7);
    EXPECT_EQ(byMarket["US"].tradingStatus, QXMarketTradingStatusTrading);
    EXPECT_EQ(byMarket["HK"].tradingStatus, QXMarketTradingStatusClosed);
    EXPECT_EQ(byMarket["US"].indices.size(), 3);
    EXPECT_EQ(byMarket["US"].indices.at(0).symbol, ".DJI");
    EXPECT_TRUE(byMarket["US"].indices.at(0).preClose && byMarket["US"].indices.at(0).latestPrice);
    // HK opens 30 hours after the server time; AU has no coming phase.
    ASSERT_TRUE(QXNextMarketStatusIsPresent(byMarket["HK"].nextMarketStatus.get()));
    EXPECT_EQ(byMarket["HK"].nextMarketStatus->beginTime()->toDouble() - serverTime, 30 * 3600 * 1000.0);
    EXPECT_FALSE(QXNextMarketStatusIsPresent(byMarket["AU"].nextMarketStatus.get()));
}

TEST_F(StatusBarServicesTest, OneMarketsIndicesWithEveryMarketsStatus) {
    auto hk = run(QXStockEngine::fetchStockMarketIndicesWithString(QStringLiteral("HK")));
    ASSERT_FALSE(hk->error);
    const qx::ValueMap answer = hk->result.toMap();
    EXPECT_EQ(answer.value(QStringLiteral("market")).toString(), "HK");
    EXPECT_EQ(QXPanelStatusIndicesModel::listFromValue(answer.value(QStringLiteral("indices")))->size(), 3);
    EXPECT_EQ(answer.value(QStringLiteral("tradingStatusUS")).toLongLong(), 2);
    EXPECT_EQ(answer.value(QStringLiteral("timeZoneUK")).toString(), "GMT");

    auto unknown = run(QXStockEngine::fetchStockMarketIndicesWithString(QStringLiteral("XX")));
    EXPECT_TRUE(unknown->error);
}

TEST_F(StatusBarServicesTest, PackageActivitiesComeAPageAtATime) {
    auto first = run(QXStockEngine::getActivityStockWithPackage(QStringLiteral("package_HSCCI"), 0, 2));
    ASSERT_FALSE(first->error);
    qx::ValueMap page = first->result.toMap();
    qx::ValueList list = page.value(QStringLiteral("activeResultList")).toList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).toMap().value(QStringLiteral("symbol")).toString(), "00941");
    EXPECT_EQ(list.at(0).toMap().value(QStringLiteral("market")).toString(), "HK");
    EXPECT_EQ(page.value(QStringLiteral("index")).toLongLong(), 2);

    auto last = run(QXStockEngine::getActivityStockWithPackage(QStringLiteral("package_HSCCI"), 4, 2));
    ASSERT_FALSE(last->error);
    EXPECT_EQ(last->result.toMap().value(QStringLiteral("activeResultList")).toList().size(), 1);
    EXPECT_EQ(last->result.toMap().value(QStringLiteral("index")).toLongLong(), 0);

    // The ticker asks without paging: the whole list.
    auto whole = run(QXStockEngine::getActivityStockWithPackage(QStringLiteral("package_china"), -1, -1));
    ASSERT_FALSE(whole->error);
    EXPECT_EQ(whole->result.toMap().value(QStringLiteral("activeResultList")).toList().size(), 5);

    auto none = run(QXStockEngine::getActivityStockWithPackage(QStringLiteral("package_unknown"), 0, 20));
    ASSERT_FALSE(none->error);
    EXPECT_TRUE(none->result.toMap().value(QStringLiteral("activeResultList")).toList().isEmpty());
}

} // namespace
