// The account core on fakes: contexts and their identity, the once-a-second polling, the
// position, order and asset works with their merges and failures, switching, and the fan-out
// to the requests of the right account only.
#include "QXAccountTestSupport.h"

#include "asset_and_position_snapshot.pb.h"
#include "net/push/MQTTManager.h"
#include "net/push/QXMQTTPublisher.h"
#include "quote.pb.h"
#include "unified_asset_snapshot.pb.h"

#include "core/trading/QXOrderModel.h"
#include "core/trading/QXPortfolioPositionModel.h"
#include "platform/notification_center.h"

namespace qx_accounts_test {

struct Recorder : QXPositionResponseDelegate,
                  QXPendingOrderResponseDelegate,
                  QXCancelledOrdersResponseDelegate,
                  QXCompletedOrdersResponseDelegate,
                  QXAssetsResponse,
                  QXAccountStateDelegate {
    int positionCalls = 0, orderCalls = 0, assetCalls = 0;
    QXPositionList positions;
    QXOrderList orders;
    std::optional<qx::Error> error;
    bool listChanged = false;
    QList<std::optional<qx::Error>> accountChanges;

    void positionOfContext(const std::shared_ptr<QXAccountContext> &, const QXPositionList &p,
                           const std::optional<qx::Error> &e, const std::shared_ptr<QXPositionRequest> &,
                           bool changed) override {
        ++positionCalls, positions = p, error = e, listChanged = changed;
    }
    void pendingOrderOfContext(const std::shared_ptr<QXAccountContext> &, const QXOrderList &o,
                               const std::optional<qx::Error> &e,
                               const std::shared_ptr<QXPendingOrderRequest> &, bool changed) override {
        ++orderCalls, orders = o, error = e, listChanged = changed;
    }
    void cancelledOrdersOfContext(const std::shared_ptr<QXAccountContext> &, const QXOrderList &o,
                                  const std::optional<qx::Error> &e,
                                  const std::shared_ptr<QXCancelledOrderRequest> &, bool changed) override {
        ++orderCalls, orders = o, error = e, listChanged = changed;
    }
    void completedOrdersOfContext(const std::shared_ptr<QXAccountContext> &, const QXOrderList &o,
                                  const std::optional<qx::Error> &e,
                                  const std::shared_ptr<QXCompletedOrderRequest> &, bool changed) override {
        ++orderCalls, orders = o, error = e, listChanged = changed;
    }
    void assetsDidUpdatedOf(const std::shared_ptr<QXAccountContext> &,
                            const std::optional<qx::Error> &e) override {
        ++assetCalls, error = e;
    }
    void accountChanged(const std::shared_ptr<QXAccountCore> &, const std::shared_ptr<QXAccountContext> &,
                        const std::optional<QString> &, const std::optional<QString> &,
                        const std::optional<qx::Error> &e) override {
        accountChanges.append(e);
    }
};

const qx::Error kServerError{QStringLiteral("test"), 500, QStringLiteral("server down"), {}};

TEST(AccountContextTest, AccountIdentifierNamesTypeGroupCustomerAndAccount) {
    struct Case {
        QString type;
        QString account;
        std::optional<qint64> customer;
        bool group;
        QString expected;
    };
    const Case cases[] = {
        {"bs", "2000", 100, false, "bs_0_100_2000"},
        {"bs", "2000", std::nullopt, false, "bs_0__2000"},
        {"", "2000", 100, false, "bs_0_100_2000"},
        {"bs", "2000", 100, true, "bs_1_100_2000"},
        {"virtual", "", std::nullopt, false, "virtual_0__"},
    };
    for (const auto &c : cases) {
        QXAccountContext context;
        context.setupAccountType(c.type, c.account, c.customer, c.group);
        EXPECT_EQ(context.specifyAccountIdentifier(), c.expected);
    }
    QXAccountContext a, b;
    EXPECT_NE(a.contextIdentifier(), b.contextIdentifier());
    EXPECT_TRUE(QXAccountContext().specifyAccountIdentifier().isEmpty());
}

TEST(AccountRequestTest, PositionRequestConcernsItsSegment) {
    auto target = std::make_shared<Recorder>();
    EXPECT_FALSE(QXPositionRequest(target, QStringLiteral("SEC")).containsSegment(QStringLiteral("FUT")));
    EXPECT_TRUE(QXPositionRequest(target, QStringLiteral("ALL")).containsSegment(QStringLiteral("FUT")));
    EXPECT_FALSE(QXPositionRequest(target, QStringLiteral("fut")).containsSegment(QStringLiteral("FUT")));
    EXPECT_FALSE(QXPositionRequest(target, quint64(3)).subType().has_value());
    EXPECT_FALSE(QXPositionRequest(target, QXSecurityList{}).containsSegment(QStringLiteral("SEC")));
    EXPECT_FALSE(QXPositionRequest(target, QStringLiteral("SEC")).containsSegment(std::nullopt));
}

TEST_F(AccountCoreTest, ContextsOfOneAccountShareOneWorkAndOnlyRegisteredOnesArePolled) {
    auto first = core->generateContext();
    auto second = core->generateContext();
    EXPECT_FALSE(core->contextWithIdentifier(first->contextIdentifier()));
    auto work = core->accountWorkForContext(first);
    EXPECT_EQ(core->accountWorkForContext(second), work);
    EXPECT_EQ(core->contextsCache().value(QStringLiteral("bs_cash_0_100_U1")).size(), 2u);
    EXPECT_EQ(core->accountWorkForAccountID(QStringLiteral("U1")), work);
    EXPECT_FALSE(core->accountWorkForAccountID(qx::Value()));

    core->destroyContext(first);
    core->destroyContext(second);
    EXPECT_TRUE(core->contextsCache().isEmpty());
    EXPECT_EQ(core->accountWorkForAccountID(QStringLiteral("U1")), work); // works stay
}

TEST_F(AccountCoreTest, TickPollsEachKindWhenItsIntervalHasPassed) {
    // Views keep their requests; the contexts hold them weakly.
    auto target = std::make_shared<Recorder>();
    auto orders = std::make_shared<QXPendingOrderRequest>(target);
    auto positions = std::make_shared<QXPositionRequest>(target, QStringLiteral("SEC"));
    core->fetchPendingOrdersWithRequest(orders);
    core->fetchPositionWithRequest(positions);
    drainMain();
    delays.advance(1000);
    while (services->answer("orders", QVariantList())) {
    }
    while (services->answer("positions", QVariantMap())) {
    }
    services->calls.clear();

    const double orderMs = application->frequencies()->orderList() * 1000;
    core->timestampUpdatedAction();
    EXPECT_EQ(services->count("orders", "1"), 1);
    EXPECT_EQ(services->count("positions", "SEC"), 1);
    while (services->answer("orders", QVariantList())) {
    }
    while (services->answer("positions", QVariantMap())) {
    }

    serverTime += orderMs - 1;
    core->timestampUpdatedAction();
    EXPECT_EQ(services->count("orders"), 0);
    serverTime += 1;
    core->timestampUpdatedAction();
    EXPECT_EQ(services->count("orders", "1"), 1);
    while (services->answer("orders", QVariantList())) {
    }

    // A server time corrected backwards does not stop polling.
    serverTime -= 60'000;
    core->timestampUpdatedAction();
    EXPECT_EQ(services->count("orders", "1"), 1);

    // Nothing is polled while account requests are off, and polling resumes when they are on.
    while (services->answer("orders", QVariantList())) {
    }
    while (services->answer("positions", QVariantMap())) {
    }
    application->setNeedAccountRelatedRequest(false);
    serverTime += 3'600'000;
    core->timestampUpdatedAction();
    EXPECT_TRUE(services->calls.empty())
        << services->calls.front().kind.toStdString() << services->calls.front().arg.toStdString();
    application->setNeedAccountRelatedRequest(true);
    core->timestampUpdatedAction();
    EXPECT_EQ(services->count("orders", "1"), 1);
}

TEST_F(AccountCoreTest, PositionsMergeIntoHeldObjectsAndFailuresKeepThem) {
    auto target = std::make_shared<Recorder>();
    auto request = std::make_shared<QXPositionRequest>(target, QStringLiteral("SEC"));
    core->fetchPositionWithRequest(request);
    EXPECT_EQ(target->positionCalls, 1); // at once, from the empty cache
    EXPECT_TRUE(target->listChanged);
    ASSERT_TRUE(services->answer(
        "positions",
        QVariantMap{{"positions", QVariantList{positionJson(1, "AAPL", 10), positionJson(2, "TSLA", 3)}}}));
    ASSERT_EQ(target->positions.size(), 2);
    const auto held = target->positions[0];

    core->reloadPositionsOfContext();
    ASSERT_TRUE(services->answer(
        "positions",
        QVariantMap{{"positions", QVariantList{positionJson(1, "AAPL", 20), positionJson(2, "TSLA", 3)}}}));
    ASSERT_EQ(target->positions.size(), 2);
    EXPECT_EQ(target->positions[0], held); // the same object, updated
    EXPECT_EQ(held->position(), std::optional<qint64>(20));

    core->reloadPositionsOfContext();
    ASSERT_TRUE(services->answer("positions", qx::Value(), kServerError));
    EXPECT_EQ(target->error, kServerError);
    EXPECT_EQ(target->positions.size(), 2);
    EXPECT_FALSE(target->listChanged);
    EXPECT_EQ(core->positionsOfMode(1, QXAccountSegmentSEC).size(), 2);
}

TEST_F(AccountCoreTest, AnOlderHttpAnswerNeverOverwritesANewerSnapshot) {
    auto target = std::make_shared<Recorder>();
    auto request = std::make_shared<QXPositionRequest>(target, QStringLiteral("SEC"));
    core->fetchPositionWithRequest(request);
    ASSERT_EQ(services->count("positions", "SEC"), 1);

    com::quarnhold::alpha::asset::AssetAndPositionSnapshot snapshot;
    snapshot.set_segtype("SEC");
    snapshot.set_timestamp(qint64(serverTime));
    auto *p = snapshot.add_positionsnapshot();
    p->set_symbol("MSFT");
    p->set_market("US");
    p->set_sectype("STK");
    QXPositionSnapshots pushed;
    pushed.insert(QStringLiteral("SEC"),
                  std::make_shared<com::quarnhold::alpha::asset::AssetAndPositionSnapshot>(snapshot));
    core->activeWork()->updatePositionsWithSnapshots(pushed);
    ASSERT_EQ(target->positions.size(), 1);
    EXPECT_EQ(target->positions[0]->symbol(), QStringLiteral("MSFT"));

    // The fetch started before the snapshot answers with the old holding: dropped.
    ASSERT_TRUE(
        services->answer("positions", QVariantMap{{"positions", QVariantList{positionJson(1, "AAPL", 10)}}}));
    EXPECT_EQ(core->positionsOfMode(1, QXAccountSegmentSEC)[0]->symbol(), QStringLiteral("MSFT"));
    // ... and the segment may fetch again (no revocable skip: the push client is not connected).
    core->reloadPositionsOfContext();
    EXPECT_EQ(services->count("positions", "SEC"), 1);
}

TEST_F(AccountCoreTest, StaleSnapshotsKeepPositionsAndFetchInstead) {
    auto target = std::make_shared<Recorder>();
    auto request = std::make_shared<QXPositionRequest>(target, QStringLiteral("SEC"));
    core->fetchPositionWithRequest(request);
    ASSERT_TRUE(
        services->answer("positions", QVariantMap{{"positions", QVariantList{positionJson(1, "AAPL", 10)}}}));

    using Snapshot = com::quarnhold::alpha::asset::AssetAndPositionSnapshot;
    auto stale = std::make_shared<Snapshot>();
    stale->set_segtype("SEC");
    stale->set_timestamp(qint64(serverTime) - 2001);
    core->activeWork()->updatePositionsWithSnapshots({{QStringLiteral("SEC"), stale}});
    EXPECT_EQ(core->positionsOfMode(1, QXAccountSegmentSEC).size(), 1);
    EXPECT_EQ(services->count("positions", "SEC"), 1); // the stale segment is fetched at once
}

TEST_F(AccountCoreTest, PendingOrdersKeepTheirObjectsAndPricesAndFailuresKeepTheList) {
    auto target = std::make_shared<Recorder>();
    auto request = std::make_shared<QXPendingOrderRequest>(target);
    core->fetchPendingOrdersWithRequest(request);
    EXPECT_EQ(target->orderCalls, 1);
    ASSERT_TRUE(services->answer("orders", QVariantList{orderJson("11", "AAPL"), orderJson("12", "TSLA")}));
    ASSERT_EQ(target->orders.size(), 2);
    EXPECT_TRUE(target->listChanged);
    const auto held = target->orders[0];
    held->setLatestPrice(qx::Decimal::fromString("123.4"));

    core->activeWork()->fetchPendingOrdersOfContexts({});
    core->activeWork()->fetchPendingOrdersOfContexts({}); // one fetch at a time
    EXPECT_EQ(services->count("orders", "1"), 1);
    ASSERT_TRUE(services->answer(
        "orders", QVariantList{orderJson("11", "AAPL", "PartiallyFilled"), orderJson("12", "TSLA")}));
    EXPECT_TRUE(target->listChanged);
    EXPECT_EQ(target->orders[0], held);
    EXPECT_EQ(held->status(), QStringLiteral("PartiallyFilled"));
    EXPECT_EQ(held->latestPrice(), qx::Decimal::fromString("123.4"));

    core->activeWork()->fetchPendingOrdersOfContexts({});
    ASSERT_TRUE(services->answer("orders", QVariantMap{{"unexpected", true}}));
    ASSERT_TRUE(target->error.has_value()); // not a list: a failure, not an empty success
    EXPECT_EQ(core->pendingOrdersOfContext().size(), 2);
    EXPECT_TRUE(core->isPendingOrderExistsWithSymbol(QStringLiteral("AAPL")));
    EXPECT_FALSE(core->isPendingOrderExistsWithSymbol(QStringLiteral("  ")));
    EXPECT_FALSE(core->isPendingOrderExistsWithSymbol(QStringLiteral("AAPL"),
                                                      [](const QXOrderModel &) { return false; }));
}

TEST_F(AccountCoreTest, AssetFetchesAreThrottledWithTheFlagsOfTheWholeBurst) {
    auto target = std::make_shared<Recorder>();
    auto request = std::make_shared<QXAssetsRequest>(target);
    drainMain();
    delays.advance(1000);
    services->calls.clear();

    // Fresh pushes and a connected client make revocable fetches needless ...
    pushConnected = true;
    auto work = core->activeWork();
    drainMain();
    delays.advance(1000);
    services->answer("assets", QVariantMap{});
    using Snapshot = com::quarnhold::alpha::asset::AssetAndPositionSnapshot;
    auto sec = std::make_shared<Snapshot>();
    sec->set_segtype("SEC");
    sec->set_timestamp(qint64(serverTime));
    sec->mutable_assetsnapshot()->set_netliquidation(1000);
    work->updateAssetsWithSnapshots({{QStringLiteral("SEC"), sec}}, nullptr);
    services->calls.clear();

    // ... but a forced reload followed by a loop tick inside the window still fetches.
    core->reloadAccountAssetsOfContext();
    delays.advance(50);
    work->fetchAssetsWithLoopState(true, true);
    delays.advance(50);
    work->fetchAssetsWithLoopState(true, true);
    EXPECT_EQ(services->count("assets"), 0);
    delays.advance(100);
    EXPECT_EQ(services->count("assets"), 1);

    core->fetchAssetsWithRequest(request);
    ASSERT_TRUE(services->answer("assets", qx::Value(), kServerError));
    EXPECT_EQ(target->error, kServerError);
    ASSERT_TRUE(core->assetOfSegment(QXAccountSegmentSEC)); // the pushed record stays
    pushConnected = false;
    delays.advance(200);
    ASSERT_TRUE(services->answer("assets", QVariantList{}));
    EXPECT_TRUE(target->error.has_value()); // a non-dictionary answer is a failure
}

TEST_F(AccountCoreTest, AnUnfundedAccountIsServedFromItsCacheOnlyOnceAFetchAnswered) {
    user->deposit = false;
    auto target = std::make_shared<Recorder>();
    auto request = std::make_shared<QXAssetsRequest>(target);
    core->fetchAssetsWithRequest(request);
    drainMain();
    delays.advance(200);
    ASSERT_EQ(services->count("assets"), 1);
    ASSERT_TRUE(services->answer("assets", qx::Value(), kServerError));
    EXPECT_EQ(target->error, kServerError);

    core->activeWork()->fetchAssetsWithLoopState(true, true); // not polled
    delays.advance(200);
    EXPECT_EQ(services->count("assets"), 0);
    core->reloadAccountAssetsOfContext(); // the failed first fetch is tried again
    delays.advance(200);
    ASSERT_TRUE(services->answer("assets", QVariantMap{{"sec", QVariantMap{{"netLiquidation", "5"}}}}));
    EXPECT_FALSE(target->error);

    const int reports = target->assetCalls;
    core->reloadAccountAssetsOfContext();
    delays.advance(200);
    EXPECT_EQ(services->count("assets"), 0);
    EXPECT_EQ(target->assetCalls, reports + 1);
    EXPECT_FALSE(target->error);
}

TEST_F(AccountCoreTest, AssetSnapshotsReplaceOnlyTheirOwnSegments) {
    auto work = core->activeWork();
    drainMain();
    delays.advance(1000);
    ASSERT_TRUE(
        services->answer("assets", QVariantMap{{"sec", QVariantMap{{"netLiquidation", "100"}}},
                                               {"digi", QVariantMap{{"netLiquidation", "7"}}},
                                               {"totalAssetSummary", QVariantMap{{"currency", "USD"}}}}));
    EXPECT_EQ(core->displayAssetCurrencyOfContext(), QStringLiteral("USD"));
    using Snapshot = com::quarnhold::alpha::asset::AssetAndPositionSnapshot;
    const auto snapshot = [&](const char *segment, qint64 age, double net) {
        auto s = std::make_shared<Snapshot>();
        s->set_segtype(segment);
        s->set_timestamp(qint64(serverTime) - age);
        s->mutable_assetsnapshot()->set_netliquidation(net);
        return s;
    };
    work->updateAssetsWithSnapshots(
        {{QStringLiteral("SEC"), snapshot("SEC", 0, 200)}, {QStringLiteral("FUT"), snapshot("FUT", 2001, 5)}},
        nullptr);
    EXPECT_EQ(core->assetOfSegment(QXAccountSegmentSEC)->netLiquidation(), qx::Decimal(200));
    EXPECT_FALSE(core->assetOfSegment(QXAccountSegmentFUT)); // stale: not applied
    ASSERT_TRUE(core->assetOfSegment(QXAccountSegmentDIGI)); // not in the push: kept
    EXPECT_EQ(core->assetOfSegment(QXAccountSegmentDIGI)->netLiquidation(), qx::Decimal(7));
    work->updateAssetsWithSnapshots({{QStringLiteral("DIGI"), snapshot("DIGI", 2000, 9)}}, nullptr);
    EXPECT_EQ(core->assetOfSegment(QXAccountSegmentDIGI)->netLiquidation(), qx::Decimal(9));
}

TEST_F(AccountCoreTest, AnswersReachOnlyTheContextsOfTheirAccount) {
    auto mine = std::make_shared<Recorder>();
    auto other = std::make_shared<Recorder>();
    auto otherContext = core->generateContext();
    otherContext->setupAccountType(QStringLiteral("bs_margin"), QStringLiteral("U2"), 100);
    auto mineRequest = std::make_shared<QXPendingOrderRequest>(mine);
    core->fetchPendingOrdersWithRequest(mineRequest);
    auto otherRequest = std::make_shared<QXPendingOrderRequest>(other);
    core->fetchPendingOrdersWithRequest(otherRequest, otherContext);
    EXPECT_EQ(otherRequest->contextID(), otherContext->contextIdentifier());
    ASSERT_EQ(services->count("orders", "1"), 2);
    ASSERT_EQ(services->calls.front().accountId, QStringLiteral("U1"));
    ASSERT_TRUE(services->answer("orders", QVariantList{orderJson("11", "AAPL")}));
    EXPECT_EQ(mine->orders.size(), 1);
    EXPECT_EQ(other->orderCalls, 1); // only its immediate answer
    EXPECT_TRUE(other->orders.isEmpty());
}

TEST_F(AccountCoreTest, SwitchMovesTheContextToTheNewAccountOnce) {
    auto monitor = std::make_shared<Recorder>();
    core->addAccountMonitor(monitor);
    auto target = std::make_shared<Recorder>();
    auto request = std::make_shared<QXPendingOrderRequest>(target);
    core->fetchPendingOrdersWithRequest(request);
    const auto oldWork = core->activeWork();
    services->calls.clear();
    QStringList posted;
    auto token = qx::NotificationCenter::defaultCenter().observe(QString(), [&](const qx::Notification &n) {
        if (n.name.startsWith(QStringLiteral("com.iquarn.notification."))) posted.append(n.name);
    });

    QList<std::optional<qx::Error>> results;
    core->switchAccountWithAccountType(QStringLiteral("bs_margin"), QStringLiteral("U2"), 100, nullptr,
                                       [&](const std::optional<qx::Error> &e) { results.append(e); });
    EXPECT_TRUE(core->isSwitchingAccount());
    // A second switch while the first runs is refused at once, with an error.
    core->switchAccountWithAccountType(QStringLiteral("bs_cash"), QStringLiteral("U1"), 100, nullptr,
                                       [&](const std::optional<qx::Error> &e) { results.append(e); });
    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results[0].has_value());
    results.clear();

    ASSERT_TRUE(services->answer("switch", QVariantMap{}));
    ASSERT_TRUE(
        services->answer("status", QVariantMap{{"currentAccount", QVariantMap{{"accountType", "bs_margin"},
                                                                              {"accountId", "U2"},
                                                                              {"customerId", 100},
                                                                              {"status", "FUNDED"}}}}));
    ASSERT_EQ(results.size(), 1);
    EXPECT_FALSE(results[0].has_value());
    EXPECT_FALSE(core->isSwitchingAccount());
    EXPECT_EQ(core->defaultContext()->specifyAccountIdentifier(), QStringLiteral("bs_margin_0_100_U2"));
    EXPECT_NE(core->activeWork(), oldWork);
    EXPECT_EQ(core->activeWork()->accountID(), QStringLiteral("U2"));
    EXPECT_EQ(posted, (QStringList{QXAccountTypeChangedNotification, QXUserCurrentTradeAuthInfoNotification,
                                   QXUserCurrentTradePermissionNotification}));
    ASSERT_EQ(monitor->accountChanges.size(), 1);
    EXPECT_FALSE(monitor->accountChanges[0].has_value());
    EXPECT_EQ(services->count("orders", "1"), 1); // the new account's orders are reloaded
    EXPECT_EQ(services->calls.front().accountId, QStringLiteral("U2"));
    qx::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(AccountCoreTest, FailedSwitchKeepsTheAccountAndReportsTheError) {
    auto monitor = std::make_shared<Recorder>();
    core->addAccountMonitor(monitor);
    const QString before = core->defaultContext()->specifyAccountIdentifier();
    for (const char *failing : {"switch", "status"}) {
        QList<std::optional<qx::Error>> results;
        core->switchAccountWithAccountType(QStringLiteral("bs_margin"), QStringLiteral("U2"), 100, nullptr,
                                           [&](const std::optional<qx::Error> &e) { results.append(e); });
        if (QString::fromLatin1(failing) == QLatin1String("status")) {
            ASSERT_TRUE(services->answer("switch", QVariantMap{}));
        }
        ASSERT_TRUE(services->answer(failing, qx::Value(), kServerError));
        ASSERT_EQ(results.size(), 1) << failing;
        EXPECT_EQ(results[0], kServerError);
        EXPECT_FALSE(core->isSwitchingAccount());
        EXPECT_EQ(core->defaultContext()->specifyAccountIdentifier(), before);
    }
    EXPECT_EQ(monitor->accountChanges, (QList<std::optional<qx::Error>>{kServerError, kServerError}));

    // A status answer without a current account fails too, and later switches still run.
    QList<std::optional<qx::Error>> results;
    core->switchAccountWithAccountType(QStringLiteral("bs_margin"), QStringLiteral("U2"), 100, nullptr,
                                       [&](const std::optional<qx::Error> &e) { results.append(e); });
    ASSERT_TRUE(services->answer("switch", QVariantMap{}));
    ASSERT_TRUE(services->answer("status", QVariantMap{}));
    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results[0].has_value());
    EXPECT_FALSE(core->isSwitchingAccount());
}

} // namespace qx_accounts_test

namespace qx_accounts_test {

// The push monitor listens to the push manager's category notifications.
class AccountPushTest : public AccountCoreTest {
protected:
    std::shared_ptr<MQTTManager> manager = MQTTManager::create({});
    MQTTManager *pushManager() override { return manager.get(); }
};

TEST_F(AccountPushTest, OrderStatusReloadsTheOrdersSegmentOnceAndThePendingOrders) {
    auto target = std::make_shared<Recorder>();
    auto positions = std::make_shared<QXPositionRequest>(target, QStringLiteral("ALL"));
    auto pending = std::make_shared<QXPendingOrderRequest>(target);
    core->fetchPositionWithRequest(positions);
    core->fetchPendingOrdersWithRequest(pending);
    while (services->answer("positions", QVariantMap())) {
    }
    while (services->answer("orders", QVariantList())) {
    }

    const auto event = [](const char *account, const QString &secType, const qx::Value &omnibus = true,
                          const QString &status = QStringLiteral("Filled"), qint64 filled = 5) {
        QVariantMap order = orderJson("1", "X", status, secType).toMap();
        order.insert(QStringLiteral("filledQuantity"), filled);
        return QVariantMap{{"omnibus", omnibus}, {"accountId", QString::fromLatin1(account)}, {"data", order}};
    };
    struct Case {
        QVariantList payload;
        QString segment; // empty: no position fetch
    };
    const Case cases[] = {
        {{event("U1", "FUT"), event("U1", "STK")}, "FUT"}, // one reload per account
        {{event("U1", "STK")}, "SEC"},
        {{event("U1", "STK", false)}, ""},
        {{event("U1", "STK", true, "Canceled", 0)}, "SEC"},
        // Events that leave the positions as they were: a working order with nothing filled
        // yet, then a rejection.
        {{event("U1", "STK", true, "New", 0), event("U1", "FUT", true, "Rejected", 5)}, ""},
        {{event("U2", "STK")}, ""},
        {{QVariantMap{{"omnibus", true}, {"accountId", 7}, {"data", orderJson("1", "X")}}}, ""},
    };
    for (const auto &c : cases) {
        manager->postNotificationOf(QXMQTTTopicCategory::orderStatus, c.payload);
        EXPECT_EQ(services->count("positions"), c.segment.isEmpty() ? 0 : 1);
        if (!c.segment.isEmpty()) {
            EXPECT_EQ(services->count("positions", c.segment), 1);
        }
        EXPECT_EQ(services->count("orders", "1"), 1); // the default context's pending orders, always
        while (services->answer("positions", QVariantMap())) {
        }
        while (services->answer("orders", QVariantList())) {
        }
    }
}

TEST_F(AccountPushTest, SimpleQuotesUpdateHeldOrdersAndPositionsInPlace) {
    auto target = std::make_shared<Recorder>();
    auto positions = std::make_shared<QXPositionRequest>(target, QStringLiteral("SEC"));
    auto pending = std::make_shared<QXPendingOrderRequest>(target);
    core->fetchPositionWithRequest(positions);
    core->fetchPendingOrdersWithRequest(pending);
    ASSERT_TRUE(
        services->answer("positions", QVariantMap{{"positions", QVariantList{positionJson(1, "AAPL", 10)}}}));
    ASSERT_TRUE(services->answer("orders", QVariantList{orderJson("11", "AAPL")}));
    const auto heldPosition = target->positions.at(0);
    const auto heldOrder = target->orders.at(0);
    const int positionCalls = target->positionCalls, orderCalls = target->orderCalls;

    auto quote = std::make_shared<com::quarnhold::quote::Quote>();
    quote->mutable_latestprice()->set_longval(12345);
    quote->mutable_latestprice()->set_offset(2);
    manager->postNotificationOf(QXMQTTTopicCategory::simpleQuote,
                                QVariantMap{{"AAPL", QVariant::fromValue(QXMQTTProtoMessage(quote))}});
    EXPECT_EQ(heldOrder->latestPrice(), qx::Decimal::fromString("123.45"));
    EXPECT_EQ(heldPosition->latestPrice(), qx::Decimal::fromString("123.45"));
    EXPECT_EQ(target->orderCalls, orderCalls + 1);
    EXPECT_EQ(target->positionCalls, positionCalls + 1);
    EXPECT_FALSE(target->listChanged);
    EXPECT_EQ(target->positions.at(0), heldPosition);

    // The same price again changes nothing and tells nobody.
    manager->postNotificationOf(QXMQTTTopicCategory::simpleQuote,
                                QVariantMap{{"AAPL", QVariant::fromValue(QXMQTTProtoMessage(quote))}});
    EXPECT_EQ(target->orderCalls, orderCalls + 1);
}

TEST_F(AccountPushTest, PortfolioPushesApplyTheNewestSnapshotPerAccountAndSegment) {
    auto target = std::make_shared<Recorder>();
    auto positions = std::make_shared<QXPositionRequest>(target, QStringLiteral("SEC"));
    user->accountId = QStringLiteral("2000");
    core = QXAccountCore::accountCoreOfUserCore(application->activateUserCoreWithUUID(QStringLiteral("u2")));
    core->fetchPositionWithRequest(positions);
    while (services->answer("positions", QVariantMap())) {
    }

    using namespace com::quarnhold::alpha::asset;
    const auto message = [&](qint64 account, const char *segment, qint64 timestamp, const char *symbol) {
        auto m = std::make_shared<UnifiedAssetSnapshot>();
        auto *s = m->add_assetandpositionsnapshot();
        s->set_accountid(account);
        s->set_segtype(segment);
        s->set_timestamp(timestamp);
        auto *p = s->add_positionsnapshot();
        p->set_symbol(symbol);
        p->set_market("US");
        p->set_sectype("STK");
        m->mutable_totalassetsummarysnapshot()->set_currency("USD");
        return QVariant::fromValue(QXMQTTProtoMessage(m));
    };
    const qint64 now = qint64(serverTime);
    manager->postNotificationOf(
        QXMQTTTopicCategory::portfolioUnifyPush,
        QVariantList{message(2000, "SEC", now, "NEW"), message(2000, "SEC", now - 100, "OLD"),
                     message(2000, "OPT", now, "NOPE"), message(3000, "SEC", now, "OTHER")});
    ASSERT_EQ(target->positions.size(), 1);
    EXPECT_EQ(target->positions[0]->symbol(), QStringLiteral("NEW"));
    EXPECT_FALSE(core->accountWorkForAccountID(QStringLiteral("3000"))); // no work is made for a push

    // An institution group of the same number made first is not the account the push means.
    auto group = core->generateContext();
    group->setupAccountType(QStringLiteral("bs"), QStringLiteral("3000"), 100, true);
    auto plain = core->generateContext();
    plain->setupAccountType(QStringLiteral("bs"), QStringLiteral("3000"), 100, false);
    auto groupRequest = std::make_shared<QXPositionRequest>(target, QStringLiteral("SEC"));
    auto plainRequest = std::make_shared<QXPositionRequest>(target, QStringLiteral("SEC"));
    core->fetchPositionWithRequest(groupRequest, group);
    core->fetchPositionWithRequest(plainRequest, plain);
    while (services->answer("positions", QVariantMap())) {
    }
    manager->postNotificationOf(QXMQTTTopicCategory::portfolioUnifyPush,
                                QVariantList{message(3000, "SEC", now, "OTHER")});
    EXPECT_TRUE(core->positionsOfMode(1, QXAccountSegmentSEC, group).isEmpty());
    ASSERT_EQ(core->positionsOfMode(1, QXAccountSegmentSEC, plain).size(), 1);
    EXPECT_EQ(core->positionsOfMode(1, QXAccountSegmentSEC, plain)[0]->symbol(), QStringLiteral("OTHER"));
    EXPECT_EQ(core->aggregatedAssetOfContext(), nullptr); // no asset snapshot in these messages

    // The subscription check collapses a burst into one call a second after the last.
    EXPECT_EQ(core->collectOmnibusAccountIds(), (QList<qint64>{2000, 3000})); // never the group
    core->checkPortfolioUnifyPushSubscribers(false);
    core->checkPortfolioUnifyPushSubscribers(false);
    EXPECT_EQ(delays.pending(), 1u);
    core->checkPortfolioUnifyPushSubscribers(true);
    EXPECT_EQ(delays.pending(), 0u);
    EXPECT_EQ(manager->portfolioUnifyPushTopics().keys(), (QList<qint64>{2000, 3000}));
}

} // namespace qx_accounts_test
