// The set-up of the per-market order-book works: their polls (identifiers, intervals, when a tick
// fetches), their depth requests and their push topics, on a manual loop and a push manager that
// never connects.
#include "core/models/QXBondStockModel.h"
#include "core/models/QXCommonAskBidResponse.h"
#include "core/models/QXHKStockModel.h"
#include "core/models/QXQuoteRecords.h"
#include "data/loop/QXAUAskBidWork.h"
#include "data/loop/QXAskBidWorkFactory.h"
#include "data/loop/QXAuthInfoWork.h"
#include "data/loop/QXCommonAskBidWork.h"
#include "data/loop/QXHKAskBidWork.h"
#include "data/loop/QXOptAskBidWork.h"
#include "data/loop/QXQuotesCore.h"
#include "data/loop/QXSIAskBidWork.h"
#include "net/push/MQTTManager.h"
#include "platform/dispatch.h"
#include "support/wait.h"

#include <gtest/gtest.h>

namespace qx_ask_bid_works_test {

std::shared_ptr<QXSecurity> securityOf(const QVariantMap &keyValues) {
    return QXSecurity::securityWithStock(QXStockModel::stockWithKeyValues(keyValues));
}

class AskBidWorksTest : public ::testing::Test {
protected:
    void SetUp() override {
        QXLoop::setShared(&loop);
        QXQuotesCore::setPushManager(manager);
    }
    void TearDown() override {
        QXQuotesCore::setPushManager(nullptr);
        QXLoop::setShared(nullptr);
    }
    template <class W>
    std::shared_ptr<W> workFor(const std::shared_ptr<QXSecurity> &security, bool deep, quint64 priceType = 0,
                               quint64 lotType = 0) {
        request = std::make_shared<QXAskBidRequest>(security, deep ? QXAskBidRequestTypeDeep
                                                                   : QXAskBidRequestTypeBasic);
        request->setPriceType(priceType);
        request->setLotType(lotType);
        auto work = std::dynamic_pointer_cast<W>(QXAskBidWorkFactory::askBidWorkByRequest(request));
        if (work) work->addRequest(request);
        return work;
    }

    qx::ManualClock clock;
    QXLoop loop{qx::mainExecutor(), clock};
    std::shared_ptr<MQTTManager> manager = MQTTManager::create({});
    std::shared_ptr<QXAskBidRequest> request;
};

TEST_F(AskBidWorksTest, OptionPollsAreNamedAndTimedByMarketAndType) {
    struct Case {
        const char *market;
        const char *secType;
        const char *starts; // nullptr: no engine and no poll
        double interval;
        qsizetype topics; // the topic builder names no depth topic of US futures options
    };
    const Case cases[] = {
        {"HK", "OPT", "__HKmarket_/hkoption/depth/00700_", 15, 1},
        {"HK", "FOPT", "/hkoption/depth/00700_", 15, 1},
        {"US", "OPT", "/option/depth/00700_", 6, 1},
        {"US", "FOPT", "__USmarket_/option/depth/00700_", 6, 0},
        {"JP", "OPT", nullptr, 15, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.market) + " " + c.secType);
        auto work = workFor<QXOptAskBidWork>(securityOf({{"symbol", "00700"},
                                                         {"market", c.market},
                                                         {"secType", c.secType},
                                                         {"expiry", "20270115"},
                                                         {"strike", "300.0"},
                                                         {"right", "CALL"}}),
                                             true);
        ASSERT_TRUE(work);
        EXPECT_EQ(work->mqttTopicSymbol(), "00700_20270115_300.0_CALL");
        const QString id = work->loopIdentifier();
        if (!c.starts) {
            EXPECT_TRUE(id.isEmpty());
            EXPECT_FALSE(work->engine());
            continue;
        }
        EXPECT_TRUE(id.startsWith(c.starts)) << id.toStdString();
        EXPECT_TRUE(id.endsWith("_QXOptAskBidWork_" + QString::number(quintptr(work.get()))))
            << id.toStdString();
        EXPECT_EQ(work->loopInterval(), c.interval);
        EXPECT_TRUE(loop.loopWorkWithIdentifier(id, c.interval));
        EXPECT_EQ(work->subscribedTopics().size(), c.topics);
        // The poll ends with the work.
        std::weak_ptr<QXOptAskBidWork> weak = work;
        work.reset();
        EXPECT_TRUE(weak.expired());
        EXPECT_FALSE(loop.loopWorkWithIdentifier(id, c.interval));
    }
}

TEST_F(AskBidWorksTest, AustralianQuoteLevelsDecideManualRefreshAndPolling) {
    struct Case {
        qint64 level;
        bool manualRefresh;
        bool polls;
    };
    for (const Case c :
         {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}, Case{7, true, false}}) {
        SCOPED_TRACE(c.level);
        const QXHookOverride level = QXQuotePermissionsHook().override([&] {
            QXQuotePermissions p;
            p.auLevel = c.level;
            return p;
        });
        const auto work = workFor<QXAUAskBidWork>(
            securityOf({{"symbol", "CBA"}, {"market", "AU"}, {"secType", "STK"}}), true);
        ASSERT_TRUE(work);
        const auto params = work->engine()->params().value_or(qx::ValueMap());
        EXPECT_EQ(params.value("manualRefresh").toBool(), c.manualRefresh);
        EXPECT_EQ(work->isLoopEnable(), c.polls);
        EXPECT_TRUE(work->loopIdentifier().startsWith("__AUmarket_CBA_AU_STK_"));
        EXPECT_TRUE(loop.loopWorkWithIdentifier(work->loopIdentifier(), 15));
        // A suspended view stops the poll as well.
        request->setState(2);
        EXPECT_FALSE(work->isLoopEnable());
    }
}

TEST_F(AskBidWorksTest, SingaporeRoutesChooseTheirDepthRequestTopicsAndCategory) {
    const auto d05 = securityOf({{"symbol", "D05"}, {"market", "SI"}, {"secType", "STK"}});
    struct Case {
        bool deep;
        quint64 priceType, lotType, route;
        const char *topic; // nullptr: no depth subscription
        QXMQTTTopicCategory category;
        bool merge, oddLot;
    };
    const Case cases[] = {
        {true, 1, 1, 3, "/quote-odd-depth-si-merge/", QXMQTTTopicCategory::oddDeepAskBidSi, true, true},
        {true, 0, 0, 1, "/quote-depth-si/", QXMQTTTopicCategory::quoteDeepAskBid, false, false},
        {true, 2, 0, 1, "/quote-depth-si/", QXMQTTTopicCategory::quoteDeepAskBid, false, false},
        {false, 0, 1, 2, nullptr, QXMQTTTopicCategory::quoteDeepAskBid, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.route);
        const auto work = workFor<QXSIAskBidWork>(d05, c.deep, c.priceType, c.lotType);
        ASSERT_TRUE(work);
        EXPECT_EQ(work->quoteRoute(), c.route);
        if (!c.topic) {
            EXPECT_TRUE(work->subscribedTopics().isEmpty());
            EXPECT_TRUE(work->basicDetailRequest());
            continue;
        }
        ASSERT_EQ(work->subscribedTopics().size(), 1);
        EXPECT_TRUE(work->subscribedTopics().first().contains(c.topic))
            << work->subscribedTopics().first().toStdString();
        EXPECT_EQ(work->mqttTopicCategory(), c.category);
        const auto query = work->deepAskBidEngine()->query().value_or(qx::ValueMap());
        EXPECT_EQ(query.contains("isMergePrice"), c.merge);
        EXPECT_EQ(query.value("type").toString() == "ODD_LOT", c.oddLot);
        EXPECT_TRUE(
            work->quoteLoopIdentifier().startsWith("__SImarket_D05_com.iquarn.askBidTaskType.deep_SI_D05_"));
        EXPECT_TRUE(loop.loopWorkWithIdentifier(work->quoteLoopIdentifier(), 2));
    }
}

TEST_F(AskBidWorksTest, HongKongDeepBookPollsUnderTheMarketPatternAndSubscribesItsDepth) {
    const auto work = workFor<QXHKAskBidWork>(
        securityOf({{"symbol", "00700"}, {"market", "HK"}, {"secType", "STK"}}), true);
    ASSERT_TRUE(work);
    EXPECT_EQ(work->loopIdentifier(), "__HKmarket_/hkstock/stock_info/ask_bid/00700_00700_STK_HK_" +
                                          QString::number(quintptr(work.get())));
    EXPECT_EQ(work->loopFrequency(), 2);
    EXPECT_TRUE(loop.loopWorkWithIdentifier(work->loopIdentifier(), 2));
    ASSERT_EQ(work->subscribedTopics().size(), 1);
    EXPECT_TRUE(work->subscribedTopics().first().contains("/quote-depth-hk/"));
    // The market pattern suspends the poll.
    EXPECT_TRUE(QXLoop::loopWork_like(work->loopIdentifier(), "__HKmarket_.*"));
}

// A new issue's grey market: while it trades (state 3) a 3 s grey poll and the grey topics serve
// the book in place of the deep poll; once closed today (4) the poll ends; after that (5) the grey
// work is cleaned up.
TEST_F(AskBidWorksTest, HongKongGreyMarketBookFollowsTheGreyMarketState) {
    const double open = 1704160800000.0; // 2024-01-02 10:00 in Hong Kong
    auto hk = JSONObject::modelFromJSON<QXHKStockModel>(
        {{"symbol", "09999"}, {"market", "HK"}, {"secType", "STK"}});
    hk->setIpoDetail(QVariantMap{{"listingDate", "20240103"}});
    hk->setGreyMarketDetail(JSONObject::modelFromJSON<QXHKGreyMarketInfoModel>(
        QVariantMap{{"greyOpeningTime", open}, {"greyClosingTime", open + 3600000}}));
    const auto grey = securityOf({{"symbol", "09999"}, {"market", "HK"}, {"secType", "STK"}});
    grey->setStockModel(hk);
    const auto model = grey->hkStockModel();
    ASSERT_TRUE(model);
    model->updateGreyMarketState(open + 1800000);
    ASSERT_EQ(model->greyMarketState(), 3);

    const auto work = workFor<QXHKAskBidWork>(grey, true);
    ASSERT_TRUE(work);
    EXPECT_TRUE(work->needRequestGreyQuotes());
    EXPECT_EQ(work->greyIdentifier(), "com.iquarn.hk.greyMarketAskBid-09999-HK-STK");
    EXPECT_TRUE(loop.loopWorkWithIdentifier(work->greyIdentifier(), 3));
    EXPECT_FALSE(work->greyTopics().isEmpty());
    EXPECT_TRUE(loop.loopWorkWithIdentifier(work->loopIdentifier(), 2)) << "the deep poll stays, idle";

    model->updateGreyMarketState(open + 7200000);
    ASSERT_EQ(model->greyMarketState(), 4);
    grey->informMonitorGreyMarketStateChanged();
    EXPECT_TRUE(work->greyIdentifier().isEmpty());
    EXPECT_FALSE(loop.loopWorkWithIdentifier("com.iquarn.hk.greyMarketAskBid-09999-HK-STK", 3));
    EXPECT_TRUE(work->greyEngine()) << "one more grey fetch, no poll";

    model->updateGreyMarketState(open + 3 * 86400000.0);
    ASSERT_EQ(model->greyMarketState(), 5);
    grey->informMonitorGreyMarketStateChanged();
    EXPECT_FALSE(work->greyEngine());
    EXPECT_TRUE(work->greyTopics().isEmpty());
}

struct LastBook : QXAskBidResponse {
    std::shared_ptr<QXAskBidBaseResponse> book;
    int deliveries = 0;
    void askBidResponse(const std::shared_ptr<QXAskBidBaseResponse> &response,
                        const std::optional<qx::Error> &) override {
        book = response;
        ++deliveries;
    }
};

// Bonds show their yields beside prices and sizes; a United Kingdom stock prices and sizes only,
// without participant codes; a change of the user's quote levels re-delivers at once.
TEST_F(AskBidWorksTest, CommonBooksComeFromTheQuoteRecord) {
    const QXHookOverride ukLevel1 = QXQuotePermissionsHook().override([] {
        QXQuotePermissions p;
        p.ukLevel = 1;
        return p;
    });
    const auto bond = securityOf({{"symbol", "US91282CJZ59"}, {"market", "US"}, {"secType", "BOND"}});
    const auto vod = securityOf({{"symbol", "VOD"}, {"market", "UK"}, {"secType", "STK"}});
    ASSERT_TRUE(bond->bondStockModel());
    bond->bondStockModel()->setAskPrice(qx::Decimal::parse("99.5"));
    bond->bondStockModel()->setAskYield(qx::Decimal::parse("4.25"));
    bond->bondStockModel()->setBidYield(qx::Decimal::parse("4.3"));
    ASSERT_TRUE(vod->stockModel());
    vod->stockModel()->setAskPrice(qx::Decimal(3));
    vod->stockModel()->setAskSize(qx::Decimal(500));
    vod->stockModel()->setAskPartCode("LSE");
    struct Case {
        std::shared_ptr<QXSecurity> security;
        std::optional<qx::Decimal> askYield;
    };
    for (const Case &c : {Case{bond, qx::Decimal::parse("4.25")}, Case{vod, std::nullopt}}) {
        SCOPED_TRACE(c.security->symbol().toStdString());
        auto view = std::make_shared<LastBook>();
        const auto work = workFor<QXCommonAskBidWork>(c.security, false);
        ASSERT_TRUE(work);
        request->setAskBidTarget(view);
        qx::NotificationCenter::defaultCenter().post(kQXUserQuotesLevelChangedNotification);
        ASSERT_TRUE(qx::test::waitUntil([&] { return view->deliveries > 0; }));
        const auto book = std::dynamic_pointer_cast<QXCommonAskBidResponse>(view->book);
        ASSERT_TRUE(book);
        ASSERT_EQ(book->ask().size(), 1);
        EXPECT_EQ(book->ask().first()->price(), c.security->stockModel()->askPrice());
        EXPECT_EQ(book->ask().first()->yield(), c.askYield);
        EXPECT_TRUE(book->ask().first()->partCode().isEmpty());
    }
}

} // namespace qx_ask_bid_works_test
