// Order-book requests, the choice of their works, the main work that shares one work per book,
// and the compilation of the order-book responses of every market.
#include "core/models/QXAUAskBidResponse.h"
#include "core/models/QXCommonAskBidResponse.h"
#include "core/models/QXHKAskBidResponse.h"
#include "core/models/QXOptDeepAskBidResponse.h"
#include "core/models/QXSIAskBidResponse.h"
#include "core/models/QXUSOPTAskBidResponse.h"
#include "data/loop/QXAskBidMainWork.h"
#include "data/loop/QXAskBidWorkFactory.h"
#include "data/loop/QXSIAskBidWork.h"
#include "platform/dispatch.h"
#include "support/wait.h"

#include <gtest/gtest.h>

namespace qx_ask_bid_test {

std::shared_ptr<QXSecurity> securityOf(const QVariantMap &keyValues) {
    return QXSecurity::securityWithStock(QXStockModel::stockWithKeyValues(keyValues));
}
std::shared_ptr<QXSecurity> stock(const QString &symbol, const QString &market,
                                  const QString &secType = "STK") {
    return securityOf({{"symbol", symbol}, {"market", market}, {"secType", secType}});
}
std::shared_ptr<QXSecurity> option(const QString &market, const QString &secType = "OPT") {
    return securityOf({{"symbol", "AAPL"},
                       {"market", market},
                       {"secType", secType},
                       {"expiry", "20270115"},
                       {"strike", "150.0"},
                       {"right", "CALL"}});
}

std::shared_ptr<QXAskBidRequest> request(std::shared_ptr<QXSecurity> security, bool deep,
                                         quint64 priceType = 0, quint64 lotType = 0, const QString &type = {},
                                         const QString &props = {}) {
    auto r = std::make_shared<QXAskBidRequest>(std::move(security),
                                               deep ? QXAskBidRequestTypeDeep : QXAskBidRequestTypeBasic);
    r->setPriceType(priceType);
    r->setLotType(lotType);
    r->setType(type);
    r->setProps(props);
    return r;
}

TEST(AskBidRequest, KeysNameTheBookOfTheSecurity) {
    struct Case {
        std::shared_ptr<QXAskBidRequest> request;
        QString key;
    };
    const Case cases[] = {
        {request(stock("00700", "HK"), true), "com.iquarn.askBidTaskType.deep_HK_00700_STK___0_0"},
        {request(stock("00700", "HK"), false), "com.iquarn.askBidTaskType.basic_HK_00700_STK___0_0"},
        {request(stock("D05", "SI"), true, 1, 1), "com.iquarn.askBidTaskType.deep_SI_D05_STK___1_1"},
        {request(stock("AAPL", "US"), true, 0, 0, "nls", "all"),
         "com.iquarn.askBidTaskType.deep_US_AAPL_STK_nls_all_0_0"},
        // Options are keyed by their push symbol.
        {request(option("US"), true), "com.iquarn.askBidTaskType.deep_US_AAPL_20270115_150.0_CALL_OPT___0_0"},
        {request(nullptr, true), "com.iquarn.askBidTaskType.deep______0_0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.request->currentReqIdentifier().toStdString(), c.key.toStdString());
}

TEST(AskBidRequest, ValidityRefusesWhatNoBookServes) {
    struct Case {
        const char *name;
        std::shared_ptr<QXAskBidRequest> request;
        bool valid;
    };
    const Case cases[] = {
        {"no security", request(nullptr, false), false},
        {"an index",
         request(securityOf({{"symbol", ".DJI"}, {"market", "US"}, {"secType", "STK"}, {"index", true}}),
                 false),
         false},
        {"HK deep", request(stock("00700", "HK"), true), true},
        {"US basic stock", request(stock("AAPL", "US"), false), true},
        {"US deep stock without type and props", request(stock("AAPL", "US"), true), false},
        {"US deep stock with type only", request(stock("AAPL", "US"), true, 0, 0, "nls"), false},
        {"US deep stock with both", request(stock("AAPL", "US"), true, 0, 0, "nls", "all"), true},
        {"US deep warrant without props", request(stock("W1", "US", "WAR"), true, 0, 0, "nls"), false},
        {"US deep option", request(option("US"), true), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.request->isRequestValid(), c.valid) << c.name;
}

TEST(AskBidWorkFactory, ChoosesByTypeThenMarket) {
    using K = QXAskBidWorkFactory::Kind;
    struct Case {
        std::shared_ptr<QXSecurity> security;
        K kind;
    };
    const Case cases[] = {
        {option("US"), K::option},
        {option("HK", "FOPT"), K::option},
        {stock("ES2412", "FUT", "FUT"), K::futures},
        {stock("912828", "US", "BOND"), K::common},
        {stock("00700", "HK"), K::hk},
        {stock("12345", "HK", "WAR"), K::hk},
        {stock("67890", "HK", "IOPT"), K::hk},
        {stock("D05", "SI"), K::si},
        {stock("CBA", "AU"), K::au},
        {stock("VOD", "UK"), K::common},
        {stock("600519", "SH"), K::aShare},
        {stock("AAPL", "US"), K::us},
        {stock("AIR", "NZ"), K::nz},
        {stock("BTC.USD", "VA", "CC"), K::crypto},
        {stock("EUR.USD", "FOREX", "FOREX"), K::none},
        {stock("ABC", "JP"), K::none},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXAskBidWorkFactory::kindOfRequest(*request(c.security, false)), c.kind)
            << c.security->identifier().toStdString();
    for (const K served : {K::option, K::common, K::hk, K::si, K::au})
        EXPECT_TRUE(QXAskBidWorkFactory::isServed(served));
    for (const K unbuilt : {K::none, K::multiLeg, K::futures, K::aShare, K::us, K::nz, K::crypto}) {
        EXPECT_FALSE(QXAskBidWorkFactory::isServed(unbuilt));
    }
    EXPECT_FALSE(QXAskBidWorkFactory::askBidWorkByRequest(request(stock("AAPL", "US"), false)));
    EXPECT_FALSE(QXAskBidWorkFactory::askBidWorkByRequest(request(nullptr, false)));
}

TEST(AskBidResponses, CompilePadsEachMarketToItsDepthAndTagsTheLevels) {
    const QVariantList two{QVariantMap{{"price", "1.5"}, {"volume", 100}},
                           QVariantMap{{"price", "1.6"}, {"volume", 200}}};
    const QVariantMap flat{{"ret", 0}, {"serverTime", 1}, {"ask", two}, {"bid", two}};
    const QVariantMap depth{{"ret", 0}, {"askBidDepth", QVariantMap{{"ask", two}, {"bid", two}}}};
    const QVariantMap optData{{"ret", 0},
                              {"data", QVariantMap{{"ask", two}, {"bid", two}, {"timestamp", 5}}}};
    struct Case {
        const char *name;
        std::shared_ptr<QXAskBidBaseResponse> response;
        qsizetype levels;
    };
    const Case cases[] = {
        {"HK", JSONObject::modelFromJSON<QXHKAskBidResponse>(flat), 10},
        {"SI", JSONObject::modelFromJSON<QXSIAskBidResponse>(depth), 20},
        {"AU", JSONObject::modelFromJSON<QXAUAskBidResponse>(depth), 50},
        {"option depth", JSONObject::modelFromJSON<QXOptDeepAskBidResponse>(optData), 10},
        {"option quote", JSONObject::modelFromJSON<QXUSOPTAskBidResponse>(flat), 2},
        {"common", JSONObject::modelFromJSON<QXCommonAskBidResponse>({{"askPrice", "1.5"}, {"askSize", 3}}),
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.response);
        c.response->compileAskBid();
        ASSERT_EQ(c.response->ask().size(), c.levels);
        ASSERT_EQ(c.response->bid().size(), c.levels);
        EXPECT_EQ(c.response->ask().first()->price(), qx::Decimal::parse("1.5"));
        for (qsizetype i = 0; i < c.levels; ++i) {
            EXPECT_TRUE(c.response->ask()[i]->isAsk());
            EXPECT_FALSE(c.response->bid()[i]->isAsk());
            EXPECT_EQ(c.response->bid()[i]->index(), i);
            EXPECT_EQ(c.response->ask()[i]->rootNode(), c.response);
        }
        if (c.levels > 2) {
            EXPECT_FALSE(c.response->ask().last()->price()) << "padding levels are empty";
        }
    }

    // Longer lists stay whole.
    QVariantList twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append(QVariantMap{{"price", i + 1}});
    const auto longer = JSONObject::modelFromJSON<QXHKAskBidResponse>({{"ask", twelve}});
    longer->compileAskBid();
    EXPECT_EQ(longer->ask().size(), 12);
    EXPECT_EQ(longer->bid().size(), 10);

    // A level's quantity falls back to its size.
    const auto sized = QXAskBidBaseModel::modelWithKeyValues({{"size", 7}});
    EXPECT_EQ(sized->volume(), qx::Decimal(7));
}

TEST(AskBidResponses, EmbeddedPagesGetTheLevelsOfTheDepthObject) {
    const QVariantList asks{QVariantMap{{"price", 2}}};
    const auto au = JSONObject::modelFromJSON<QXAUAskBidResponse>(
        {{"ret", 0}, {"askBidDepth", QVariantMap{{"ask", asks}, {"bid", QVariantList{}}}}});
    const auto web = au->dataForWeb();
    ASSERT_TRUE(web);
    EXPECT_EQ(web->value("ask").toList(), asks);
    EXPECT_TRUE(web->contains("askBidDepth"));
}

TEST(AskBidBaseWork, CryptoVolumesKeepFiveDigitsRoundedDown) {
    EXPECT_EQ(
        QXAskBidBaseWork::volumeFormatterForSecType("CC").stringFromDecimal(*qx::Decimal::parse("0.1234567")),
        "0.12345");
    EXPECT_EQ(
        QXAskBidBaseWork::volumeFormatterForSecType("STK").stringFromDecimal(*qx::Decimal::parse("1234.6")),
        "1,235");
}

TEST(SIAskBidWork, PushesMatchOnlyTheirPriceType) {
    struct Case {
        quint64 priceType;
        std::optional<QString> type;
        bool matches;
    };
    const Case cases[] = {
        {1, QString("quote-depth-si-merge"), true},
        {1, QString("quote-depth-si"), false},
        {0, QString("quote-depth-si"), true},
        {0, QString("merge"), false},
        {0, std::nullopt, false},
        {2, QString("quote-depth-si"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXSIAskBidWork::isSamePriceTypeFrom(c.priceType, c.type), c.matches)
            << c.priceType << " " << c.type.value_or("<none>").toStdString();
}

// ---- the main work, with works that count what they are asked --------------------------------

struct View : QXAskBidResponse {
    QList<std::shared_ptr<QXAskBidBaseResponse>> books;
    QList<std::optional<qx::Error>> errors;
    void askBidResponse(const std::shared_ptr<QXAskBidBaseResponse> &response,
                        const std::optional<qx::Error> &error) override {
        books.append(response);
        errors.append(error);
    }
};

struct CountingWork : QXAskBidBaseWork {
    int executes = 0;
    void execute() override { ++executes; }
};

class AskBidMainWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        main->setFactory(
            [this](const std::shared_ptr<QXAskBidRequest> &r, const std::shared_ptr<QXQuotesCore> &core) {
                if (!QXAskBidWorkFactory::isServed(QXAskBidWorkFactory::kindOfRequest(*r)))
                    return std::shared_ptr<QXAskBidBaseWork>();
                ++made;
                return std::static_pointer_cast<QXAskBidBaseWork>(
                    QXAskBidBaseWork::workWithRequest<CountingWork>(r, core));
            });
    }
    std::shared_ptr<QXAskBidRequest> attach(const std::shared_ptr<QXAskBidRequest> &r) {
        r->setAskBidTarget(view);
        main->getAskBidWithRequest(r);
        return r;
    }
    CountingWork *workOf(const std::shared_ptr<QXAskBidRequest> &r) {
        return static_cast<CountingWork *>(main->askBidWorkMap().value(r->currentReqIdentifier()).get());
    }

    std::shared_ptr<QXAskBidMainWork> main = std::make_shared<QXAskBidMainWork>();
    std::shared_ptr<View> view = std::make_shared<View>();
    std::shared_ptr<QXSecurity> tencent = stock("00700", "HK");
    int made = 0;
};

TEST_F(AskBidMainWorkTest, ViewsOfOneBookShareOneWorkAndEachAttachServesAtOnce) {
    const auto a = attach(request(tencent, true));
    const auto b = attach(request(tencent, true));
    const auto basic = attach(request(tencent, false));
    const auto oddLot = attach(request(tencent, true, 0, 1));
    EXPECT_EQ(made, 3);
    EXPECT_EQ(main->askBidWorkMap().size(), 3);
    EXPECT_EQ(workOf(a), workOf(b));
    EXPECT_EQ(workOf(a)->executes, 2);
    EXPECT_EQ(workOf(a)->requests().size(), 2);
    EXPECT_NE(workOf(a), workOf(oddLot));
    EXPECT_EQ(main->modelForIdentifier(a->identifier()), a);
}

TEST_F(AskBidMainWorkTest, AWorkEndsWithItsLastRequest) {
    const auto a = attach(request(tencent, true));
    auto b = attach(request(tencent, true));
    std::weak_ptr<QXAskBidBaseWork> work = main->askBidWorkMap().value(a->currentReqIdentifier());
    main->remove(a, {});
    EXPECT_FALSE(work.expired()) << "b still shows it";
    main->remove(b, {});
    EXPECT_TRUE(work.expired());

    // Released without removal: swept at the next attach of any book; the same key then makes a
    // fresh work.
    auto c = attach(request(tencent, true));
    work = main->askBidWorkMap().value(c->currentReqIdentifier());
    c.reset();
    EXPECT_FALSE(work.expired());
    attach(request(stock("00005", "HK"), true));
    EXPECT_TRUE(work.expired());
    const int before = made;
    attach(request(tencent, true));
    EXPECT_EQ(made, before + 1);
}

TEST_F(AskBidMainWorkTest, RequestsNoWorkServesAreRefusedOrAnsweredWithAnError) {
    attach(request(nullptr, true));
    attach(request(securityOf({{"symbol", ".DJI"}, {"market", "US"}, {"secType", "STK"}, {"index", true}}),
                   false));
    EXPECT_TRUE(view->books.isEmpty()) << "invalid requests are ignored";
    EXPECT_EQ(made, 0);

    attach(request(stock("AAPL", "US"), false));
    ASSERT_EQ(view->errors.size(), 1);
    EXPECT_FALSE(view->books.first()) << "never a made-up book";
    ASSERT_TRUE(view->errors.first());
    EXPECT_EQ(view->errors.first()->domain, QXAskBidMainWork::kErrorDomain);
    EXPECT_TRUE(main->askBidWorkMap().isEmpty());
}

TEST_F(AskBidMainWorkTest, SuspendedRequestsGetOnlyImmediateDeliveries) {
    const auto active = attach(request(tencent, true));
    auto otherView = std::make_shared<View>();
    const auto suspended = request(tencent, true);
    suspended->setAskBidTarget(otherView);
    main->getAskBidWithRequest(suspended);
    suspended->setState(2);
    CountingWork *work = workOf(active);

    const auto book = std::make_shared<QXHKAskBidResponse>();
    work->response(book);
    bool drained = false;
    qx::dispatch::postToMain([&] { drained = true; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return drained; }));
    EXPECT_EQ(view->books.size(), 1);
    EXPECT_TRUE(otherView->books.isEmpty());

    work->response(nullptr, qx::Error{"test", 1, "failed", {}});
    EXPECT_EQ(view->errors.size(), 2);
    EXPECT_EQ(otherView->errors.size(), 1);

    // Only suspended requests left: the work neither delivers nor counts as valid.
    active->setState(2);
    EXPECT_TRUE(work->isRequestsInvalid());
    work->response(nullptr, qx::Error{"test", 1, "failed", {}});
    EXPECT_EQ(otherView->errors.size(), 1);
}

} // namespace qx_ask_bid_test
