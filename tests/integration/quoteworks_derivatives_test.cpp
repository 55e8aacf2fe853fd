// Futures, crypto and grey-market records registered with the quotes core against the sandbox:
// the first fetch fills each from its own service (futures market prices, crypto details, the
// grey-market detail) and every detail tick of the loop (on a manual clock) asks again and
// writes the new answers into the same records.
#include "core/models/QXBaseStock.h"
#include "core/models/QXHKStockModel.h"
#include "core/models/QXQuoteRecords.h"
#include "core/models/QXUSOptionModel.h"
#include "core/persistence/QXFileManager.h"
#include "core/security/QXSecurityRecords.h"
#include "core/utilities/JSONObjectMappable.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXQuotesWork.h"
#include "data/loop/QXUserCore.h"
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPProviders.h"
#include "net/push/MQTTManager.h"
#include "net/push/QXMQTTTopic.h"
#include "platform/dispatch.h"
#include "platform/settings.h"
#include "quoteworks_test_support.h"
#include "support/push_manager.h"
#include "support/sandbox_fixture.h"
#include "support/wait.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qx_quoteworks_derivatives_test {

using namespace std::chrono_literals;

using qx::test::UpdateCounter;

// The records are filled by the quote engines themselves.
class DerivativeQuoteWorksTest : public qx::test::SandboxUserTest {};

TEST_F(DerivativeQuoteWorksTest, FuturesCryptoAndGreyMarketRecordsUpdateByPolling) {
    const auto quotes = user->quotesCore();
    const auto futures = quotes->securityWithStock(QXStockModel::futStockWithSymbol("ESmain"));
    const auto coin = quotes->securityWithStock(
        QXStockModel::stockWithKeyValues({{"symbol", "BTC"}, {"market", "VA"}, {"secType", "CC"}}));
    const auto grey = quotes->securityWithStock(QXStockModel::stockWithSTKSymbol("00700", "HK"));
    ASSERT_TRUE(futures && coin && grey);
    // A new issue whose grey market is open whatever the clock says.
    auto hk = JSONObject::modelFromJSON<QXHKStockModel>(
        {{"symbol", "00700"}, {"market", "HK"}, {"secType", "STK"}});
    hk->setIpoDetail(QVariantMap{{"listingDate", "20240103"}});
    hk->setGreyMarketDetail(JSONObject::modelFromJSON<QXHKGreyMarketInfoModel>(
        QVariantMap{{"greyOpeningTime", 0}, {"greyClosingTime", 9e15}}));
    grey->setStockModel(hk);
    ASSERT_TRUE(grey->isHKGreyInTradingExtended());

    const QList<std::shared_ptr<QXSecurity>> shown{futures, coin, grey};
    std::vector<std::shared_ptr<UpdateCounter>> counters;
    for (const auto &s : shown) {
        counters.push_back(std::make_shared<UpdateCounter>());
        s->addUpdateMonitor(counters.back());
    }
    const auto view = std::make_shared<QXQuoteDetailRequest>(shown, QXQuoteDetailBehaviorFull);
    quotes->get(view);

    // At once: the futures price and contract, the crypto detail and the grey-market detail.
    ASSERT_TRUE(qx::test::waitUntil([&] {
        return futures->isDetailReady() && futures->future().contractModel() && coin->isDetailReady() &&
               grey->hkStockModel() && grey->hkStockModel()->greyFullDetail();
    }));
    EXPECT_GT(futures->priceItem()->doubleLatestPrice(), 0);
    EXPECT_GT(futures->timestamp(), 0);
    ASSERT_TRUE(coin->stockModel());
    EXPECT_TRUE(coin->stockModel()->latestPrice().has_value());
    EXPECT_TRUE(grey->hkStockModel()->greyFullDetail()->latestPrice().has_value());

    // The package came too: the contract's trading times say whether the loop polls it.
    ASSERT_TRUE(qx::test::waitUntil([&] { return futures->future().contractTradingTime() != nullptr; }));
    // Outside the contract's sessions (its daily break, weekends) the loop leaves it alone.
    const bool futuresPolled = futures->future().contractTradingState() < 2;
    for (int tick = 0; tick < 2; ++tick) {
        SCOPED_TRACE(tick);
        std::vector<int> before;
        for (const auto &c : counters)
            before.push_back(c->updates);
        const auto price = futures->priceItem();
        const auto coinModel = coin->stockModel();
        const auto greyDetail = grey->hkStockModel()->greyFullDetail();
        clock.advance(std::chrono::seconds(qint64(application->frequencies()->marketQuote())));
        ASSERT_TRUE(qx::test::waitUntil([&] {
            for (std::size_t i = futuresPolled ? 0 : 1; i < counters.size(); ++i)
                if (counters[i]->updates <= before[i]) return false;
            return true;
        })) << "a record was not updated by the tick: futures "
            << counters[0]->updates - before[0] << ", crypto " << counters[1]->updates - before[1]
            << ", grey " << counters[2]->updates - before[2];
        // Each record holds a newly fetched answer.
        if (futuresPolled)
            EXPECT_NE(futures->priceItem(), price);
        else
            EXPECT_EQ(futures->priceItem(), price);
        EXPECT_NE(coin->stockModel(), coinModel);
        EXPECT_NE(grey->hkStockModel()->greyFullDetail(), greyDetail);
    }
}

TEST_F(DerivativeQuoteWorksTest, OptionRecordsUpdateByPolling) {
    const auto quotes = user->quotesCore();
    const auto option = [&](const QString &symbol, const QString &market, const QString &strike) {
        return quotes->securityWithStock(QXStockModel::stockWithKeyValues({{"symbol", symbol},
                                                                           {"market", market},
                                                                           {"secType", "OPT"},
                                                                           {"strike", strike},
                                                                           {"right", "CALL"},
                                                                           {"expiry", "20300118"}}));
    };
    const auto us = option("AAPL", "US", "230.0");
    const auto hk = option("00700", "HK", "400.0");
    ASSERT_TRUE(us && hk);
    const QList<std::shared_ptr<QXSecurity>> shown{us, hk};
    std::vector<std::shared_ptr<UpdateCounter>> counters;
    for (const auto &s : shown) {
        counters.push_back(std::make_shared<UpdateCounter>());
        s->addUpdateMonitor(counters.back());
    }
    // The view holds its request; the work does not.
    const auto view = std::make_shared<QXQuoteDetailRequest>(shown, QXQuoteDetailBehaviorFull);
    quotes->get(view);

    // At once: each option's detail, from the US and the Hong Kong option services, in its own
    // record, with the service's hash key kept for the next looping fetch.
    const auto quoted = [](const std::shared_ptr<QXSecurity> &s) {
        return std::dynamic_pointer_cast<QXUSOptionModel>(s->stockModel()) && s->stockModel()->latestPrice();
    };
    ASSERT_TRUE(qx::test::waitUntil([&] { return quoted(us) && quoted(hk); }));
    EXPECT_GT(us->stockModel()->latestPrice()->toDouble(), 0);
    EXPECT_GT(us->timestamp(), 0);
    const auto detail = quotes->quotesWork()->detailWork();
    ASSERT_TRUE(detail->hashKey());
    EXPECT_FALSE(detail->hashKey()->isEmpty());

    // Each tick of the loop asks again for the options the loop polls now (their market's panel
    // says whether it is open) and writes the new answers into the same records.
    const auto work = quotes->quotesWork();
    const bool polled[] = {work->requestEnableOfSecurity(*us), work->requestEnableOfSecurity(*hk)};
    for (int tick = 0; tick < 2; ++tick) {
        SCOPED_TRACE(tick);
        const QString key = *detail->hashKey();
        const std::shared_ptr<QXBaseStock> before[] = {us->stockModel(), hk->stockModel()};
        const int updates[] = {counters[0]->updates, counters[1]->updates};
        clock.advance(std::chrono::seconds(qint64(application->frequencies()->marketQuote())));
        ASSERT_TRUE(qx::test::waitUntil([&] {
            for (int i = 0; i < 2; ++i)
                if (polled[i] && counters[i]->updates <= updates[i]) return false;
            return true;
        })) << "polled "
            << polled[0] << polled[1] << ", updates " << counters[0]->updates - updates[0] << " "
            << counters[1]->updates - updates[1];
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            if (polled[i])
                EXPECT_NE(shown[i]->stockModel(), before[i]);
            else
                EXPECT_EQ(shown[i]->stockModel(), before[i]);
        }
        if (polled[0] || polled[1]) {
            EXPECT_NE(*detail->hashKey(), key);
        }
    }
    EXPECT_EQ(quotes->securityWithIdentifier(us->identifier()), us);
}

} // namespace qx_quoteworks_derivatives_test
