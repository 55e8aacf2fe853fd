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

// The user is not signed in: the pushes need only the broker's connection.
class PushQuoteRecordsTest : public qx::test::SandboxUserTest {
protected:
    bool signsIn() const override { return false; }

    void SetUp() override {
        SandboxUserTest::SetUp();
        if (HasFatalFailure()) return;
        push->connectWithUuid("10001", "access-token");
        ASSERT_TRUE(qx::test::waitUntil([&] { return push->defaultMQ()->isCurrentClientConnected(); }, 30s));
        ASSERT_TRUE(qx::test::setPushRate(s_sandbox->info().httpPort, 20));
    }
    void TearDown() override {
        qx::test::setPushRate(s_sandbox->info().httpPort, 5);
        if (push) push->defaultMQ()->unsubscribeWithTopics(m_topics);
        SandboxUserTest::TearDown();
    }

    // Subscribes as the quote work does, and waits until the sandbox publishes on the topic.
    void follow(const QString &topic, QXMQTTTopicCategory category) {
        m_topics.append(topic);
        push->defaultMQ()->subscribeWithTopic(topic, category);
        ASSERT_TRUE(qx::test::waitUntil(
            [&] { return qx::test::isPushTopicFollowed(s_sandbox->info().httpPort, topic.toStdString()); },
            10s));
    }

    QStringList m_topics;
};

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
