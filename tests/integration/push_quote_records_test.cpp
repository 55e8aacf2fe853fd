// Grey-market and futures pushes against the sandbox: the quotes core's records of a Hong Kong
// grey-market security and of a futures contract follow the sandbox's pushes on their topics
// (the grey-market message through the program's grey-to-quote conversion), and a futures depth
// push arrives in the form its key-value conversion reads.
#include "core/models/QXHKStockModel.h"
#include "core/models/QXQuoteRecords.h"
#include "core/persistence/QXFileManager.h"
#include "core/security/QXSecurityRecords.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXQuotesCore.h"
#include "data/loop/QXUserCore.h"
#include "futures_depth.pb.h"
#include "net/http/QXDomains.h"
#include "net/push/MQTTManager.h"
#include "net/push/QXMQTTPublisher.h"
#include "net/push/QXMQTTTopic.h"
#include "net/push/QXPushMessageValues.h"
#include "platform/dispatch.h"
#include "platform/settings.h"
#include "quoteworks_test_support.h"
#include "support/push_manager.h"
#include "support/sandbox_fixture.h"
#include "support/sandbox_push.h"
#include "support/wait.h"

#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace push_quote_records_test {

using namespace std::chrono_literals;

using qx::test::QuietReachability;

class PushQuoteRecordsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_sandbox = std::make_unique<qx::test::SandboxProcess>(qx::test::SandboxProcess::Options{true, 42});
        QString error;
        if (!s_sandbox->start(&error)) ADD_FAILURE() << error.toStdString();
    }
    static void TearDownTestSuite() { s_sandbox.reset(); }

    void SetUp() override {
        ASSERT_TRUE(s_sandbox && s_sandbox->isRunning());
        ASSERT_TRUE(qx::Settings::shared().loadOverlay(s_sandbox->info().settingsFile));
        QXFileManager::setCacheRoot(m_dir.path());
        QXDomains::setShared(QXDomains::create());
        ASSERT_TRUE(qx::test::waitUntil([] { return QXDomains::shared()->isDomainsReady(); }));
        QXLoop::setShared(&loop);
        application = QXApplication::create(std::make_unique<QuietReachability>(), power, loop);
        QXApplication::setSharedApplication(application);
        push = qx::test::sharedPushManager();
        QXQuotesCore::setPushManager(push);
        user = application->activateUserCoreWithUUID("10001");
        push->connectWithUuid("10001", "access-token");
        ASSERT_TRUE(qx::test::waitUntil([&] { return push->defaultMQ()->isCurrentClientConnected(); }, 30s));
        ASSERT_TRUE(qx::test::setPushRate(s_sandbox->info().httpPort, 20));
    }
    void TearDown() override {
        qx::test::setPushRate(s_sandbox->info().httpPort, 5);
        if (push) push->defaultMQ()->unsubscribeWithTopics(m_topics);
        if (application) application->signOutUserCore("10001");
        user.reset();
        QXQuotesCore::setPushManager(nullptr);
        QXApplication::setSharedApplication(nullptr);
        application.reset();
        QXLoop::setShared(nullptr);
        QXDomains::setShared(nullptr);
        QXFileManager::setCacheRoot(QString());
        qx::Settings::shared().reset();
    }

    // Subscribes as the quote work does, and waits until the sandbox publishes on the topic.
    void follow(const QString &topic, QXMQTTTopicCategory category) {
        m_topics.append(topic);
        push->defaultMQ()->subscribeWithTopic(topic, category);
        ASSERT_TRUE(qx::test::waitUntil(
            [&] { return qx::test::isPushTopicFollowed(s_sandbox->info().httpPort, topic.toStdString()); },
            10s));
    }

    static std::unique_ptr<qx::test::SandboxProcess> s_sandbox;
    QTemporaryDir m_dir;
    qx::ManualClock clock;
    QXLoop loop{qx::mainExecutor(), clock};
    qx::PowerEvents power;
    std::shared_ptr<QXApplication> application;
    std::shared_ptr<MQTTManager> push;
    std::shared_ptr<QXUserCore> user;
    QStringList m_topics;
};

std::unique_ptr<qx::test::SandboxProcess> PushQuoteRecordsTest::s_sandbox;

TEST_F(PushQuoteRecordsTest, GreyMarketPushesUpdateTheGreyRecord) {
    const auto security =
        user->quotesCore()->securityWithStock(QXStockModel::stockWithSTKSymbol("09999", "HK"));
    ASSERT_TRUE(security);
    const auto hk = security->hkStockModel();
    ASSERT_TRUE(hk);
    // The grey-market detail as the detail fetch leaves it; a push never creates it.
    auto detail = std::make_shared<QXHKGreyMarketDetailModel>();
    detail->setLatestTime(QStringLiteral("16:00"));
    hk->setGreyFullDetail(detail);

    follow(QXMQTTTopic::greyQuoteDetailTopicWithSymbol(QStringLiteral("09999"), push->getAppLanguage()),
           QXMQTTTopicCategory::greyQuoteDetail);
    ASSERT_TRUE(qx::test::waitUntil([&] { return detail->latestPrice().has_value(); }, 10s));
    EXPECT_EQ(detail->latestTime(), QStringLiteral("16:15"));
    ASSERT_TRUE(detail->timestamp().has_value());
    const qx::Decimal first = *detail->timestamp();
    EXPECT_GT(first, qx::Decimal());
    // Later pushes move it on.
    ASSERT_TRUE(qx::test::waitUntil([&] { return *detail->timestamp() > first; }, 10s));
}

TEST_F(PushQuoteRecordsTest, FuturesPushesUpdateTheContractAndCarryItsDepth) {
    const auto security = user->quotesCore()->securityWithStock(QXStockModel::futStockWithSymbol("CL2312"));
    ASSERT_TRUE(security);
    // A contract's quote lives in its price record.
    ASSERT_TRUE(security->priceItem());
    EXPECT_FALSE(security->priceItem()->quotesLastPrice().has_value());

    std::mutex depthMutex;
    std::optional<qx::ValueMap> depth;
    const auto token = push->observe(
        QXMQTTTopicCategory::quoteDeepAskBid,
        [&](const qx::Notification &notification) {
            const qx::ValueList items = notification.object.typeId() == QMetaType::QVariantList
                                            ? notification.object.toList()
                                            : qx::ValueList{notification.object};
            for (const qx::Value &item : items)
                if (const auto *message = QXMQTTProtoAs<com::quarnhold::quote::FuturesDepth>(item)) {
                    std::lock_guard lock(depthMutex);
                    depth = QXPushMessageValues::keyValues(*message);
                }
        },
        qx::NotificationCenter::Delivery::Main);
    const auto stopObserving = qScopeGuard([&] { push->notificationCenter().removeObserver(token); });

    follow(QXMQTTTopic::quoteDetailTopicWithSymbol(QStringLiteral("CL2312"), push->getAppLanguage()),
           QXMQTTTopicCategory::quoteDetail);
    const std::optional<QString> depthTopic =
        QXMQTTTopic::deepAskBidTopicWithType(std::nullopt, QStringLiteral("FUT"), QStringLiteral("CL2312"),
                                             QStringLiteral("FUT"), false, push->getAppLanguage());
    ASSERT_TRUE(depthTopic);
    follow(*depthTopic, QXMQTTTopicCategory::quoteDeepAskBid);

    ASSERT_TRUE(
        qx::test::waitUntil([&] { return security->priceItem()->quotesLastPrice().has_value(); }, 10s));
    EXPECT_GT(*security->priceItem()->quotesLastPrice(), qx::Decimal());
    ASSERT_TRUE(qx::test::waitUntil(
        [&] {
            std::lock_guard lock(depthMutex);
            return depth.has_value();
        },
        10s));
    std::lock_guard lock(depthMutex);
    EXPECT_EQ(depth->value("symbol").toString(), QStringLiteral("CL2312"));
    EXPECT_EQ(depth->value("offset").toInt(), 2);
    const qx::ValueList bid = depth->value("bidDepth").toList();
    ASSERT_EQ(bid.size(), 2);
    EXPECT_EQ(bid.at(0).toList().size(), 5);
    EXPECT_EQ(bid.at(1).toList().size(), 5);
    EXPECT_TRUE(depth->contains("askDepth"));
}

} // namespace push_quote_records_test
