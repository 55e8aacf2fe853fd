#include "net/push/QXMQTTTopicCategory.h"

#include "fake_mqtt_client.h"

#include <gtest/gtest.h>

namespace push_category_test {

using C = QXMQTTTopicCategory;

TEST(QXMQTTTopicCategory, RawValuesAndNotificationNames) {
    EXPECT_FALSE(QXMQTTTopicCategoryFromRaw(27));
    EXPECT_FALSE(QXMQTTTopicCategoryFromRaw(-1));
    EXPECT_EQ(QXMQTTTopicCategoryFromRaw(0), C::unknown);
    EXPECT_EQ(QXMQTTTopicCategoryFromRaw(26), C::oddDeepAskBidSi);
    EXPECT_FALSE(QXMQTTTopicCategoryNotificationText(C::unknown));
    EXPECT_FALSE(QXMQTTTopicCategoryNotificationName(C::unknown));

    const auto &all = QXMQTTTopicCategoryAllCases();
    ASSERT_EQ(all.size(), 27);
    QSet<QString> names;
    for (int raw = 0; raw < all.size(); ++raw) {
        EXPECT_EQ(static_cast<int>(all[raw]), raw);
        if (raw == 0) continue;
        const auto name = QXMQTTTopicCategoryNotificationName(all[raw]);
        ASSERT_TRUE(name) << raw;
        EXPECT_TRUE(name->startsWith("com.iquarn.mqtt.category.")) << raw;
        EXPECT_EQ(name, QXMQTTTopicCategoryNotificationText(all[raw]));
        names.insert(*name);
    }
    EXPECT_EQ(names.size(), 26);
    EXPECT_EQ(QXMQTTTopicCategoryNotificationText(C::fundsTransfer),
              "com.iquarn.mqtt.category.segmentfundstransfer");
    EXPECT_EQ(QXMQTTTopicCategoryNotificationText(C::orderStatus), "com.iquarn.mqtt.category.orderStatus");

    EXPECT_EQ(QXMQTTQoSFromRaw(1), QXMQTTQoS::atLeastOnce);
    EXPECT_FALSE(QXMQTTQoSFromRaw(3));
}

TEST(QXMQTTTopicCategory, Trimming) {
    struct Case {
        const char *topic;
        const char *trimmed; // nullptr: none
    };
    const Case cases[] = {
        {"realtime/quote/AAPL/detail/?lang=zh_CN&format=pb", "quote/AAPL/detail"},
        {"delayed/quote/AAPL/detail/?lang=zh_CN&format=pb", "quote/AAPL/detail"},
        {"quote/AAPL/trade/?lang=en_US&format=pb", "quote/AAPL/trade"},
        {"position/+", "position"},
        {"position/12345", "position/12345"},
        {"orderstatus/#", "orderstatus"},
        {"a/#/", "a/#"},
        {"asset", "asset"},
        {"", nullptr},
        {"+", nullptr},
        {"?", nullptr},
        {"/", nullptr},
        {"delayed/?x", nullptr},
        {"realtime/", nullptr},
    };
    for (const Case &c : cases) {
        const auto trimmed = QXMQTTTrimTopic(QString::fromLatin1(c.topic));
        if (c.trimmed)
            EXPECT_EQ(trimmed, QString::fromLatin1(c.trimmed)) << c.topic;
        else
            EXPECT_FALSE(trimmed) << c.topic;
    }
}

TEST(QXMQTTTopicCategory, ClassifiesTrimmedTopics) {
    struct Case {
        const char *trimmed;
        std::optional<C> category;
    };
    const Case cases[] = {
        {"quote/00700/detail", C::quoteDetail},
        {"quote/AAPL/trade", C::quoteTrade},
        {"quote/ESmain/quote-fut-lv2", C::quoteDeepAskBid},
        {"quote/AAPL250117C00150000/option-depth", C::quoteDeepAskBid},
        {"quote/00700/quote-depth-hk", C::quoteDeepAskBid},
        {"quote/AAPL/quote-cc-lv2", C::quoteDeepAskBid},
        {"quote/AAPL/quote-x-merge", C::quoteDeepAskBid},
        {"quote/D05/quote-odd-depth-si-merge", C::oddDeepAskBidSi},
        {"quote/00700/quote-broker-hk", C::brokerQuoteHk},
        // The depth pattern comes before the grey-market test.
        {"quote/00700/quote-grey-hk", C::quoteDeepAskBid},
        {"quote/AAPL/simple", C::simpleQuote},
        {"quote/AAPL/tick-v2", C::tradeTick},
        {"quote/ESmain/fut-tick", C::tradeTick},
        {"quote/AAPL/option-chain", C::optionChain},
        {"quotes/other", std::nullopt},
        {"api/unify_push/domain", C::pushDomain},
        {"api/auth/preempt_quote_permission", C::masterDeviceChange},
        {"api/quote/quote_permission_change", C::quotePermission},
        {"api/community/pc_push", C::news},
        {"api/eps/push/pc/user", C::ipo},
        {"api/auth/other_device_signin", C::otherDeviceSignin},
        {"assetX", C::asset},
        {"position/U123", C::position},
        {"orderstatus/9", C::orderStatus},
        {"segmentfundstransfer", C::fundsTransfer},
        {"alerts", C::stockAlert},
        {"api/quote/market/ALL/indices", C::stockIndice},
        {"api/app/log/upload/123", C::logUpload},
        {"api/portfolios/push", C::portfolioUnifyPush},
        {"x/api/unify_push/app_config_sync", C::unifyPushAppConfig},
        {"api/unify_push/app_config_delay", C::appConfigBroadCastPush},
        {"api/quote/notify", C::quoteNotify},
        {"position", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXMQTTTopicCategoryWithTrimmedTopic(QString::fromLatin1(c.trimmed)), c.category)
            << c.trimmed;
}

TEST(QXMQTTTopicCategory, OnlyUnmatchedNonQuoteTopicsAreLogged) {
    qx::test::ScopedMQTTLog log(QXMQTTLogLevel::warning);
    EXPECT_FALSE(QXMQTTTopicCategoryWithTrimmedTopic(std::nullopt));
    EXPECT_FALSE(QXMQTTTopicCategoryWithTrimmedTopic(QStringLiteral("quotes/other")));
    EXPECT_TRUE(log.logger->records.isEmpty());
    EXPECT_FALSE(QXMQTTTopicCategoryWithTrimmedTopic(QStringLiteral("position")));
    ASSERT_EQ(log.logger->records.size(), 1);
    const QXMQ::LogInfo &info = log.logger->records.first();
    EXPECT_EQ(info.message, "Received unknown topic: position");
    EXPECT_EQ(info.level, QXMQTTLogLevel::warning);
    EXPECT_FALSE(info.category);
    EXPECT_FALSE(info.clientID);

    // Not built at all when warnings do not pass.
    QXMQ::shared().setLogLevel(QXMQTTLogLevel::error);
    EXPECT_FALSE(QXMQTTTopicCategoryWithTrimmedTopic(QStringLiteral("position")));
    EXPECT_EQ(log.logger->records.size(), 1);
}

} // namespace push_category_test
