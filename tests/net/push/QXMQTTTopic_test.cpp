#include "net/push/QXMQTTTopic.h"
#include "net/push/QXMQTTTopics.h"

#include "fake_mqtt_client.h"

#include <gtest/gtest.h>

namespace push_topic_test {

using L = QXMQTTLanguage;
using D = QXMQTTDataType;
using T = QXMQTTTopic;

struct TextCase {
    const char *name;
    QString actual;
    const char *expected;
};

TEST(QXMQTTTopicTexts, EveryKindOfTopic) {
    const TextCase cases[] = {
        {"detail", T::quoteDetailTopicWithSymbol("AAPL", L::english),
         "quote/AAPL/detail/?lang=en_US&format=pb"},
        {"detail json", T::quoteDetailTopicWithSymbol("AAPL", L::english, D::json),
         "quote/AAPL/detail/?lang=en_US&format=json"},
        {"ask/bid", T::askBidTopicWithSymbol("00700", L::traditionalChinese),
         "quote/00700/trade/?lang=zh_TW&format=pb"},
        {"simple", T::simpleQuoteTopicWithSymbol("00700", L::simplifiedChinese, D::json),
         "quote/00700/simple/?format=json&lang=zh_CN"},
        {"option chain", T::optionChainTopicWithSymbol("AAPL", L::english),
         "quote/AAPL/option-chain/?format=pb&lang=en_US"},
        {"tick FUT", T::tradeTickTopicWithSymbol("ESmain", "FUT", L::english),
         "quote/ESmain/fut-tick/?format=pb&lang=en_US"},
        {"tick STK", T::tradeTickTopicWithSymbol("AAPL", "STK", L::english),
         "quote/AAPL/tick-v2/?format=pb&lang=en_US"},
        {"tick empty secType", T::tradeTickTopicWithSymbol("AAPL", "", L::english),
         "quote/AAPL/tick-v2/?format=pb&lang=en_US"},
        {"grey", T::greyQuoteDetailTopicWithSymbol("00700", L::english),
         "quote/00700/quote-grey-hk/?lang=en_US&format=pb"},
        {"broker queue", T::brokerQuoteHkTopicWithSymbol("00700", L::simplifiedChinese),
         "quote/00700/quote-broker-hk/?lang=zh_CN&format=pb"},
        {"odd lot merge", T::oddDeepAskBidSiTopicWithSymbol("D05", true, L::english),
         "quote/D05/quote-odd-depth-si-merge/?lang=en_US&format=pb"},
        {"odd lot", T::oddDeepAskBidSiTopicWithSymbol("D05", false, L::english),
         "quote/D05/quote-odd-depth-si/?lang=en_US&format=pb"},
        {"indices", T::stockIndicesTopicWithLanguage(L::traditionalChinese),
         "api/quote/market/ALL/indices/?format=json&lang=zh_TW"},
        {"push domain", T::pushDomainTopicWithLanguage(L::english),
         "api/unify_push/domain/?lang=en_US&format=pb"},
        {"permission", T::quotePermissionTopicWithUuid("U1", L::english),
         "api/quote/quote_permission_change/?format=pb&uuid=U1&lang=en_US"},
        {"other device", T::otherDeviceSignTopicWithUuid("U1"),
         "api/auth/other_device_signin/?format=pb&uuid=U1"},
        {"master device", T::masterDeviceChangedTopicWithUuid("U1"),
         "api/auth/preempt_quote_permission/?format=pb&uuid=U1"},
        {"news", T::newsTopicWithUuid("U1", "std", L::english),
         "api/community/pc_push/?format=pb&lang=en_US&uuid=U1&edition=std"},
        {"ipo", T::ipoTopicWithUuid("U1", L::english), "api/eps/push/pc/user/?format=pb&lang=en_US&uuid=U1"},
        {"log upload", T::logUploadTopicWithUuid("123", L::english),
         "api/app/log/upload/123/?format=json&lang=en_US"},
        {"app config", T::appConfigTopicWithUuid("U1", L::english),
         "api/unify_push/app_config_sync/?format=json&lang=en_US&uuid=U1"},
        {"broadcast", T::appBroadCastTopicWithUuid("U1", L::english),
         "api/unify_push/app_config_delay/?format=json&lang=en_US"},
        {"broadcast other uuid", T::appBroadCastTopicWithUuid("U2", L::english),
         "api/unify_push/app_config_delay/?format=json&lang=en_US"},
        {"quote notify", T::quoteNotifyTopicWithUuid("U1", L::english),
         "api/quote/notify/?format=json&lang=en_US&uuid=U1"},
        {"asset", T::assetTopic(), "asset"},
        {"positions", T::positionAllTopic(), "position/+"},
        {"order status", T::orderStatusTopic(), "orderstatus/+"},
        {"funds transfer", T::fundsTransferTopic(), "segmentfundstransfer"},
        {"alert", T::stockAlertTopic(), "alert"},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(c.actual, QString::fromLatin1(c.expected)) << c.name;
}

TEST(QXMQTTTopicTexts, DeepAskBidByMarketAndType) {
    struct Case {
        std::optional<QString> type;
        const char *market;
        const char *secType;
        bool isMerge;
        const char *expected; // nullptr: no topic
    };
    const Case cases[] = {
        {std::nullopt, "JP", "CC", false, "quote/S/quote-cc-lv2/?lang=en_US&format=pb"},
        {std::nullopt, "FUT", "FUT", false, "quote/S/quote-fut-lv2/?lang=en_US&format=pb"},
        {std::nullopt, "US", "OPT", false, "quote/S/option-depth/?lang=en_US&format=pb"},
        {QStringLiteral("nasdaq"), "US", "STK", false, "quote/S/quote-nasdaq-merge/?lang=en_US&format=pb"},
        {std::nullopt, "US", "STK", false, nullptr},
        {std::nullopt, "HK", "OPT", false, "quote/S/option-depth-hk/?lang=en_US&format=pb"},
        {std::nullopt, "HK", "FOPT", false, "quote/S/option-depth-hk/?lang=en_US&format=pb"},
        {QStringLiteral("x"), "HK", "STK", false, "quote/S/quote-depth-hk/?lang=en_US&format=pb"},
        {std::nullopt, "AU", "STK", true, "quote/S/quote-depth-au/?lang=en_US&format=pb"},
        {std::nullopt, "SI", "STK", true, "quote/S/quote-depth-si-merge/?lang=en_US&format=pb"},
        {std::nullopt, "SI", "STK", false, "quote/S/quote-depth-si/?lang=en_US&format=pb"},
        {std::nullopt, "JP", "STK", false, nullptr},
        {std::nullopt, "hk", "STK", false, nullptr}, // exact, case-sensitive
    };
    for (const Case &c : cases) {
        const auto text = T::deepAskBidTopicWithType(c.type, c.market, "S", c.secType, c.isMerge, L::english);
        if (c.expected)
            EXPECT_EQ(text, QString::fromLatin1(c.expected)) << c.market << " " << c.secType;
        else
            EXPECT_FALSE(text) << c.market << " " << c.secType;
    }
}

TEST(QXMQTTTopicTexts, ListFormsKeepOrder) {
    EXPECT_TRUE(T::quoteDetailTopicsWithSymbols({}, L::english).isEmpty());
    EXPECT_EQ(T::askBidTopicsWithSymbols({"A", "B"}, L::english),
              QStringList({"quote/A/trade/?lang=en_US&format=pb", "quote/B/trade/?lang=en_US&format=pb"}));
    EXPECT_EQ(T::simpleQuoteTopicsWithSymbols({"A", "B"}, L::english, D::json).first(),
              "quote/A/simple/?format=json&lang=en_US");
    EXPECT_EQ(T::greyQuoteDetailTopicsWithSymbols({"A"}, L::english).size(), 1);
}

TEST(QXMQTTTopicTexts, PortfolioSortsParametersByKey) {
    EXPECT_EQ(T::portfolioUnifyPushTopicWithLanguage(L::simplifiedChinese, D::pb, {}),
              "api/portfolios/push/?lang=zh_CN&format=pb");
    const QVariantMap params{{"b", true},           {"a", 5},       {"baseCurrency", "USD"},
                             {"analysePnl", false}, {"ratio", 1.5}, {"whole", 2.0}};
    EXPECT_EQ(
        T::portfolioUnifyPushTopicWithLanguage(L::english, D::pb, params),
        "api/portfolios/push/?lang=en_US&format=pb&a=5&analysePnl=false&b=true&baseCurrency=USD&ratio=1.5&"
        "whole=2");
}

TEST(QXMQTTTopicTexts, PartsThatWouldChangeTheFilterAreRefusedAndLogged) {
    qx::test::ScopedMQTTLog log(QXMQTTLogLevel::warning);
    EXPECT_EQ(T::quoteDetailTopicWithSymbol("A+B", L::english), QString());
    EXPECT_EQ(T::askBidTopicWithSymbol("#", L::english), QString());
    EXPECT_EQ(T::ipoTopicWithUuid("u/1", L::english), QString());
    EXPECT_EQ(T::newsTopicWithUuid("U1", "e#", L::english), QString());
    EXPECT_FALSE(T::deepAskBidTopicWithType(QStringLiteral("a+"), "US", "S", "STK", false, L::english));
    EXPECT_FALSE(T::deepAskBidTopicWithType(std::nullopt, "HK", "0/7", "STK", false, L::english));
    EXPECT_EQ(T::portfolioUnifyPushTopicWithLanguage(L::english, D::pb, {{"accountId", "1/2"}}), QString());
    // A list keeps its valid symbols.
    EXPECT_EQ(T::quoteDetailTopicsWithSymbols({"A", "B/C", "D"}, L::english),
              QStringList({"quote/A/detail/?lang=en_US&format=pb", "quote/D/detail/?lang=en_US&format=pb"}));
    EXPECT_EQ(log.logger->messagesStartingWith("Refused topic part").size(), 8);
}

// ---- topic sets ------------------------------------------------------------------------------

QStringList textsOf(const QList<QXMQTTTopicPtr> &topics) {
    QStringList texts;
    for (const auto &t : topics)
        texts.append(t->topic());
    return texts;
}

TEST(QXMQTTTopicSets, CreatorsStampTheirCategoryAndQoS) {
    const auto set = QXMQTTTopics::quoteDetailWithSymbols({"AAPL", "00700"});
    EXPECT_EQ(set->category(), QXMQTTTopicCategory::quoteDetail);
    const auto topics = set->topics(L::english);
    ASSERT_EQ(topics.size(), 2);
    EXPECT_EQ(textsOf(topics), QStringList({"quote/AAPL/detail/?lang=en_US&format=pb",
                                            "quote/00700/detail/?lang=en_US&format=pb"}));
    for (const auto &t : topics) {
        EXPECT_EQ(t->category(), QXMQTTTopicCategory::quoteDetail);
        EXPECT_EQ(t->qos(), QXMQTTQoS::atLeastOnce);
    }
    // New records each time, same texts.
    const auto again = set->topics(L::english);
    EXPECT_NE(again.first().get(), topics.first().get());
    EXPECT_EQ(textsOf(again), textsOf(topics));
    // The data type can be switched in one expression.
    EXPECT_EQ(textsOf(QXMQTTTopics::quoteDetailWithSymbols({"AAPL"})->dataType(D::json)->topics(L::english)),
              QStringList({"quote/AAPL/detail/?lang=en_US&format=json"}));
}

TEST(QXMQTTTopicSets, FactoryTable) {
    struct Case {
        QXMQTTTopicsPtr set;
        QXMQTTTopicCategory category;
        D dataType;
        const char *firstText; // nullptr: no topics
    };
    const Case cases[] = {
        {QXMQTTTopics::askBidWithSymbols({"A"}), QXMQTTTopicCategory::quoteTrade, D::pb,
         "quote/A/trade/?lang=en_US&format=pb"},
        {QXMQTTTopics::deepAskBidWithType(std::nullopt, "US", "A", "STK"),
         QXMQTTTopicCategory::quoteDeepAskBid, D::pb, nullptr},
        {QXMQTTTopics::deepAskBidWithType(std::nullopt, "SI", "A", "STK", true),
         QXMQTTTopicCategory::quoteDeepAskBid, D::pb, "quote/A/quote-depth-si-merge/?lang=en_US&format=pb"},
        {QXMQTTTopics::stockIndics(), QXMQTTTopicCategory::stockIndice, D::json,
         "api/quote/market/ALL/indices/?format=json&lang=en_US"},
        {QXMQTTTopics::quotePermissionWithUuid("U"), QXMQTTTopicCategory::quotePermission, D::pb,
         "api/quote/quote_permission_change/?format=pb&uuid=U&lang=en_US"},
        {QXMQTTTopics::simpleQuoteWithSymbols({"A"}), QXMQTTTopicCategory::simpleQuote, D::pb,
         "quote/A/simple/?format=pb&lang=en_US"},
        {QXMQTTTopics::tradeTickWithSymbol("A", "FUT"), QXMQTTTopicCategory::tradeTick, D::pb,
         "quote/A/fut-tick/?format=pb&lang=en_US"},
        {QXMQTTTopics::optionChainWithSymbols({"A"}), QXMQTTTopicCategory::optionChain, D::pb,
         "quote/A/option-chain/?format=pb&lang=en_US"},
        {QXMQTTTopics::newsWithUuid("U", "e"), QXMQTTTopicCategory::news, D::pb,
         "api/community/pc_push/?format=pb&lang=en_US&uuid=U&edition=e"},
        {QXMQTTTopics::ipoWithUuid("U"), QXMQTTTopicCategory::ipo, D::pb,
         "api/eps/push/pc/user/?format=pb&lang=en_US&uuid=U"},
        {QXMQTTTopics::otherDeviceSignWithUuid("U"), QXMQTTTopicCategory::otherDeviceSignin, D::pb,
         "api/auth/other_device_signin/?format=pb&uuid=U"},
        {QXMQTTTopics::masterDeviceChangedWithUuid("U"), QXMQTTTopicCategory::masterDeviceChange, D::pb,
         "api/auth/preempt_quote_permission/?format=pb&uuid=U"},
        {QXMQTTTopics::pushDomain(), QXMQTTTopicCategory::pushDomain, D::pb,
         "api/unify_push/domain/?lang=en_US&format=pb"},
        {QXMQTTTopics::logUploadWithUuid("U"), QXMQTTTopicCategory::logUpload, D::json,
         "api/app/log/upload/U/?format=json&lang=en_US"},
        {QXMQTTTopics::greyQuoteDetailWithSymbols({"A"}), QXMQTTTopicCategory::greyQuoteDetail, D::pb,
         "quote/A/quote-grey-hk/?lang=en_US&format=pb"},
        {QXMQTTTopics::appConfigWithUuid("U"), QXMQTTTopicCategory::unifyPushAppConfig, D::pb,
         "api/unify_push/app_config_sync/?format=pb&lang=en_US&uuid=U"},
        {QXMQTTTopics::appConfigBroadCastWithUuid("U"), QXMQTTTopicCategory::appConfigBroadCastPush, D::pb,
         "api/unify_push/app_config_delay/?format=pb&lang=en_US"},
        {QXMQTTTopics::brokerQuoteHkWithSymbol("A"), QXMQTTTopicCategory::brokerQuoteHk, D::pb,
         "quote/A/quote-broker-hk/?lang=en_US&format=pb"},
        {QXMQTTTopics::quoteNotifyWithUuid("U"), QXMQTTTopicCategory::quoteNotify, D::json,
         "api/quote/notify/?format=json&lang=en_US&uuid=U"},
        {QXMQTTTopics::oddDeepAskBidSiWithSymbol("A"), QXMQTTTopicCategory::oddDeepAskBidSi, D::pb,
         "quote/A/quote-odd-depth-si/?lang=en_US&format=pb"},
    };
    for (const Case &c : cases) {
        const QString label = c.firstText ? QString::fromLatin1(c.firstText) : QStringLiteral("(none)");
        EXPECT_EQ(c.set->category(), c.category) << qPrintable(label);
        EXPECT_EQ(c.set->currentDataType(), c.dataType) << qPrintable(label);
        const auto topics = c.set->topics(L::english);
        if (!c.firstText) {
            EXPECT_TRUE(topics.isEmpty());
            continue;
        }
        ASSERT_EQ(topics.size(), 1) << qPrintable(label);
        EXPECT_EQ(topics.first()->topic(), label);
        EXPECT_EQ(topics.first()->category(), c.category) << qPrintable(label);
    }
    // Language-free topics are the same in every language.
    EXPECT_EQ(textsOf(QXMQTTTopics::otherDeviceSignWithUuid("U")->topics(L::simplifiedChinese)),
              textsOf(QXMQTTTopics::otherDeviceSignWithUuid("U")->topics(L::english)));
}

TEST(QXMQTTTopicSets, ReadyMadeTopicsAndAccountSets) {
    const QXMQTTTopics empty(QStringList{}, QXMQTTTopicCategory::asset);
    EXPECT_TRUE(empty.topics(L::english).isEmpty());
    EXPECT_TRUE(empty.cachedTopics().has_value());

    const auto asset = QXMQTTTopics::asset();
    EXPECT_EQ(QXMQTTTopics::asset(), asset);
    EXPECT_EQ(textsOf(asset->topics(L::english)), QStringList({"asset"}));
    EXPECT_EQ(asset->category(), QXMQTTTopicCategory::asset);
    EXPECT_EQ(textsOf(QXMQTTTopics::positionAll()->topics(L::english)), QStringList({"position/+"}));
    EXPECT_EQ(QXMQTTTopics::orderStatus()->category(), QXMQTTTopicCategory::orderStatus);
    EXPECT_EQ(QXMQTTTopics::fundsTransfer()->category(), QXMQTTTopicCategory::fundsTransfer);
    EXPECT_EQ(textsOf(QXMQTTTopics::stockAlert()->topics(L::english)), QStringList({"alert"}));

    const auto replacement =
        std::make_shared<QXMQTTTopics>(QStringLiteral("asset/v2"), QXMQTTTopicCategory::asset);
    QXMQTTTopics::setAsset(replacement);
    EXPECT_EQ(QXMQTTTopics::asset(), replacement);
    QXMQTTTopics::setAsset(asset);
}

} // namespace push_topic_test
