#include "data/loop/QXApplication.h"
#include "data/loop/QXQuotesCore.h"
#include "data/loop/QXSecurityQuotePushApplier.h"

#include "net/push/MQTTManager.h"
#include "net/push/QXMQTTTopicCategory.h"
#include "platform/dispatch.h"
#include "platform/notification_center.h"
#include "support/wait.h"

#include "hk_grey.pb.h"
#include "net/push/QXMQTTPublisher.h"
#include "quote.pb.h"

#include <gtest/gtest.h>

#include <thread>

namespace qx_quotes_core_test {

void drainMain() {
    bool done = false;
    qx::dispatch::postToMain([&] { done = true; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return done; }));
}

struct ChartWork : QXCoreWork, QXQuotesChartRelay {
    QList<QXQuotePushMap> updates;
    QList<quint64> networkCodes;
    QList<QString> removed;
    void quotesDetailUpdate(const QXQuotePushMap &quotes) override { updates.append(quotes); }
    void applicationNetworkStatusChanged(QXApplication &, quint64 status) override { networkCodes.append(status); }
    void remove(const std::shared_ptr<QXCoreRequestModel> &model, const QVariantMap &userInfo) override {
        removed.append(userInfo.value("hint").toString());
        QXCoreWork::remove(model, userInfo);
    }
};

// Messages are maps {"price": …, "timestamp": …}; grey ones carry "grey": true.
struct Applier : QXQuotePushApplier {
    QHash<QXSecurity *, QVariant> written;
    std::optional<double> assignQuote(QXSecurity &security, const QVariant &message) override {
        written.insert(&security, message);
        return message.toMap().value("timestamp").toDouble();
    }
    bool isGreyQuote(const QVariant &message) const override { return message.toMap().value("grey").toBool(); }
    std::optional<double> assignGreyQuote(QXSecurity &security, const QVariant &message) override {
        return assignQuote(security, message);
    }
    QVariant convertToQuoteMessage(const QVariant &greyMessage) const override {
        QVariantMap quote = greyMessage.toMap();
        quote.remove("grey");
        return quote;
    }
    void updateTimeStamp(QXSecurity &, double) override {}
};

// A market subclass of the stock model (an option, a market's own stock model…).
struct DerivedStock : QXStockModel {
    using QXStockModel::QXStockModel;
};

struct DetailRequest : QXCoreRequestModel {};
struct ChartRequest : QXCoreRequestModel {};
struct OtherRequest : QXCoreRequestModel {};

class QuotesCoreTest : public ::testing::Test {
protected:
    std::shared_ptr<QXQuotesCore> core = std::make_shared<QXQuotesCore>();
    std::shared_ptr<Applier> applier = std::make_shared<Applier>();

    void SetUp() override {
        for (const auto kind : {QXQuotesWorkKind::trendChartWork, QXQuotesWorkKind::kchartWork,
                                QXQuotesWorkKind::marketRankingWork, QXQuotesWorkKind::marketIndustryWork,
                                QXQuotesWorkKind::quotesWork, QXQuotesWorkKind::delayQuotesWork})
            QXQuotesCore::registerWorkFactory(kind, [](const std::shared_ptr<QXQuotesCore> &c) {
                return QXCoreWork::workWithCore<ChartWork>(c);
            });
        QXQuotesCore::setQuotePushApplier(applier);
    }
    void TearDown() override {
        for (int kind = 0; kind <= int(QXQuotesWorkKind::marketIndustryWork); ++kind)
            QXQuotesCore::unregisterWorkFactory(QXQuotesWorkKind(kind));
        QXQuotesCore::clearRemovalRoutes();
        QXQuotesCore::setQuotePushApplier(nullptr);
    }
    std::shared_ptr<ChartWork> chart(QXQuotesWorkKind kind) { return core->workAs<ChartWork>(kind); }
};

TEST_F(QuotesCoreTest, OneSharedRecordPerUniqueSymbolHoldingAPlainCopy) {
    auto first = std::make_shared<DerivedStock>("US", "AAPL", "STK");
    auto second = std::make_shared<QXStockModel>("US", "AAPL", "STK");
    const auto security = core->securityWithStock(first);
    ASSERT_TRUE(security);
    EXPECT_EQ(core->securityWithStock(second), security);
    EXPECT_EQ(security->market(), "US");
    EXPECT_EQ(security->symbol(), "AAPL");
    EXPECT_NE(security->stock(), first); // a detached copy, never the given object
    EXPECT_NE(security->stock(), second);

    // A record without a stock takes a plain given stock itself, a derived one's plain copy.
    security->setStock(nullptr);
    EXPECT_EQ(core->securityWithStock(second)->stock(), second);
    security->setStock(nullptr);
    EXPECT_NE(core->securityWithStock(first)->stock(), first);
    EXPECT_EQ(typeid(*security->stock()), typeid(QXStockModel));
    EXPECT_EQ(core->securityWithIdentifier("AAPL"), security);
    EXPECT_FALSE(core->securityWithIdentifier("MSFT")); // never made by a look-up
    EXPECT_FALSE(core->securityWithStock(std::make_shared<QXStockModel>()));
    EXPECT_EQ(core->securitiesWithIdentifiers({"MSFT", "AAPL"}), QList<std::shared_ptr<QXSecurity>>{security});
    EXPECT_FALSE(core->securityWithStockParams(std::nullopt));

    // Many threads asking for one new key get one record.
    std::vector<std::thread> threads;
    std::vector<std::shared_ptr<QXSecurity>> got(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { got[i] = core->securityWithStock(std::make_shared<QXStockModel>("HK", "00700", "STK")); });
    for (auto &thread : threads)
        thread.join();
    for (const auto &record : got)
        EXPECT_EQ(record, got[0]);
}

TEST_F(QuotesCoreTest, PushesUpdateRegisteredRecordsOnlyAndReachEachChartOnce) {
    const auto aapl = core->securityWithStock(std::make_shared<QXStockModel>("US", "AAPL", "STK"));
    const QXQuotePushMap push{{"AAPL", QVariantMap{{"price", 190}, {"timestamp", 1.0}}},
                              {"TSLA", QVariantMap{{"price", 250}, {"timestamp", 2.0}}}};
    core->transmitSimpleQuotesToWorks(push);
    EXPECT_EQ(applier->written.size(), 1);
    EXPECT_TRUE(applier->written.contains(aapl.get()));
    EXPECT_FALSE(core->securityWithIdentifier("TSLA"));
    EXPECT_EQ(chart(QXQuotesWorkKind::trendChartWork)->updates, QList<QXQuotePushMap>{push});
    EXPECT_EQ(chart(QXQuotesWorkKind::kchartWork)->updates, QList<QXQuotePushMap>{push});

    // Grey-market values that are not grey messages update nothing; the charts get an empty map.
    core->updateWithGreyQuotesResponse(push);
    EXPECT_EQ(chart(QXQuotesWorkKind::kchartWork)->updates.last(), QXQuotePushMap());
    core->updateWithGreyQuotesResponse(QXQuotePushMap{{"AAPL", QVariantMap{{"grey", true}, {"price", 191}}}});
    EXPECT_EQ(chart(QXQuotesWorkKind::trendChartWork)->updates.last(),
              (QXQuotePushMap{{"AAPL", QVariantMap{{"price", 191}}}}));
    core->updateWithMQTTQuotesResponse(std::nullopt);
    EXPECT_EQ(chart(QXQuotesWorkKind::kchartWork)->updates.size(), 3);
}

TEST_F(QuotesCoreTest, ThePushManagersCategoryNotificationsReachTheCore) {
    auto made = QXBaseCore::coreWithParent<QXQuotesCore>(nullptr);
    const auto aapl = made->securityWithStock(std::make_shared<QXStockModel>("US", "AAPL", "STK"));
    MQTTManager::shared().postNotificationOf(QXMQTTTopicCategory::quoteDetail,
                                             QVariantMap{{"AAPL", QVariantMap{{"price", 1}}}});
    MQTTManager::shared().postNotificationOf(QXMQTTTopicCategory::simpleQuote, QStringLiteral("not a dictionary"));
    drainMain();
    EXPECT_EQ(applier->written.value(aapl.get()), QVariant(QVariantMap{{"price", 1}}));
}

TEST_F(QuotesCoreTest, WithdrawalsFollowTheFirstMatchingRoute) {
    QXQuotesCore::addRemovalRoute<DetailRequest>(
        [](QXQuotesCore &c, const std::shared_ptr<DetailRequest> &request, const QVariantMap &userInfo) {
            c.work(QXQuotesWorkKind::quotesWork)->remove(request, userInfo);
            c.work(QXQuotesWorkKind::delayQuotesWork)->remove(request);
        });
    QXQuotesCore::addRemovalRoute<ChartRequest>(
        [](QXQuotesCore &, const std::shared_ptr<ChartRequest> &, const QVariantMap &) {}); // nothing
    core->remove(std::make_shared<DetailRequest>(), {{"hint", "drop"}});
    EXPECT_EQ(chart(QXQuotesWorkKind::quotesWork)->removed, QList<QString>{"drop"});
    EXPECT_EQ(chart(QXQuotesWorkKind::delayQuotesWork)->removed, QList<QString>{""});

    auto chartRequest = std::make_shared<ChartRequest>();
    auto other = std::make_shared<OtherRequest>();
    core->cacheModel(chartRequest);
    core->cacheModel(other);
    core->remove(chartRequest);
    core->remove(other);
    core->remove(nullptr);
    EXPECT_TRUE(core->modelForIdentifier(chartRequest->identifier())); // its route did nothing
    EXPECT_FALSE(core->modelForIdentifier(other->identifier()));       // the base forgot it
}

TEST_F(QuotesCoreTest, NetworkChangesMakeAndTellTheFourWorks) {
    auto application = std::make_shared<QXApplication>();
    EXPECT_FALSE(core->existingWork(QXQuotesWorkKind::trendChartWork));
    core->applicationNetworkStatusChanged(*application, 3);
    for (const auto kind : {QXQuotesWorkKind::marketRankingWork, QXQuotesWorkKind::trendChartWork,
                            QXQuotesWorkKind::kchartWork, QXQuotesWorkKind::marketIndustryWork})
        EXPECT_EQ(chart(kind)->networkCodes, QList<quint64>{3});
    EXPECT_FALSE(core->work(QXQuotesWorkKind::optionRollWork)); // no factory registered
}

TEST(QXSecurityQuotePushApplier, TakesThePushManagersQuoteMessages) {
    auto quote = std::make_shared<com::quarnhold::quote::Quote>();
    quote->set_symbol("AAPL");
    quote->set_timestamp(1'700'000'000'000);
    const QVariant message = QVariant::fromValue(QXMQTTProtoMessage(quote));
    const QVariant grey = QVariant::fromValue(QXMQTTProtoMessage(std::make_shared<com::quarnhold::quote::HkGrey>()));
    QXSecurity security("US", "AAPL", "STK");
    QXSecurityQuotePushApplier applier;
    EXPECT_EQ(applier.assignQuote(security, message), 1'700'000'000'000.0);
    EXPECT_FALSE(applier.assignQuote(security, QVariantMap{{"price", 1}}));
    EXPECT_FALSE(applier.assignQuote(security, grey));
    EXPECT_TRUE(applier.isGreyQuote(grey));
    EXPECT_FALSE(applier.isGreyQuote(message));
    // Without a conversion a grey-market message updates nothing.
    {
        const QXHookOverride none = QXHkGreyToQuoteHook().override([](const QVariant &) { return QVariant(); });
        EXPECT_FALSE(applier.assignGreyQuote(security, grey));
    }
    const QXHookOverride greyToQuote =
        QXHkGreyToQuoteHook().override([message](const QVariant &) { return message; });
    EXPECT_EQ(applier.assignGreyQuote(security, grey), 1'700'000'000'000.0);
}

} // namespace qx_quotes_core_test
