// The account core's institution side and smaller lists on fakes: institution switches and the
// polling that follows them, availability per account, today's trade summaries, option
// exercise lists, repay conditions and contra assets.
#include "QXAccountTestSupport.h"

#include "platform/notification_center.h"

namespace qx_accounts_test {
namespace {

struct SideCall {
    QString kind; // "repay", "contra", "summaries", "exercise"
    QString accountId;
    QString arg; // segment, "tr"/"user", symbols, list kind
    QXAccountServices::Completion completion;
};

class FakeSideServices : public QXAccountSideServices {
public:
    std::deque<SideCall> calls;
    void fetchRepayCurrencies(const QString &segment, const QString &accountId, Completion c) override {
        calls.push_back({QStringLiteral("repay"), accountId, segment, std::move(c)});
    }
    void fetchContraAssets(const QString &, const QString &accountId, bool tr, Completion c) override {
        calls.push_back({QStringLiteral("contra"), accountId, tr ? QStringLiteral("tr") : QStringLiteral("user"),
                         std::move(c)});
    }
    void fetchTradeSummaries(const qx::ValueList &contracts, const QString &accountId, bool,
                             Completion c) override {
        QStringList symbols;
        for (const QVariant &contract : contracts)
            symbols.append(contract.toMap().value(QStringLiteral("symbol")).toString());
        calls.push_back({QStringLiteral("summaries"), accountId, symbols.join(','), std::move(c)});
    }
    void fetchOptionExerciseList(const QString &listType, const QString &exerciseType, const QString &accountId,
                                 Completion c) override {
        calls.push_back({QStringLiteral("exercise"), accountId,
                         listType == QLatin1String("order") ? listType : exerciseType, std::move(c)});
    }
    int count(const QString &kind) const {
        return int(std::count_if(calls.begin(), calls.end(), [&](const SideCall &c) { return c.kind == kind; }));
    }
    bool answer(const QString &kind, const qx::Value &value, const std::optional<qx::Error> &error = std::nullopt,
                const QString &arg = {}) {
        for (auto it = calls.begin(); it != calls.end(); ++it)
            if (it->kind == kind && (arg.isEmpty() || it->arg == arg)) {
                auto completion = std::move(it->completion);
                calls.erase(it);
                completion(value, error);
                return true;
            }
        return false;
    }
};

struct SideRecorder : QXAccountStateDelegate,
                      QXTradeSummaryResponse,
                      QXOptionExerciseListResponse,
                      QXAssetsResponse {
    QList<std::optional<qx::Error>> accountChanges;
    QStringList summaries, summaryFailures;
    QList<std::optional<QVariantList>> lists;
    QList<std::optional<qx::Error>> listErrors;
    QList<std::optional<qx::Error>> assetReports;

    void accountChanged(const std::shared_ptr<QXAccountCore> &, const std::shared_ptr<QXAccountContext> &,
                        const std::optional<QString> &, const std::optional<QString> &,
                        const std::optional<qx::Error> &error) override {
        accountChanges.append(error);
    }
    void tradeSummaryRequest(const std::shared_ptr<QXTradeSummaryRequest> &, const qx::Value &summary) override {
        summaries.append(summary.toMap().value(QStringLiteral("symbol")).toString());
    }
    void tradeSummaryRequestFailed(const std::shared_ptr<QXTradeSummaryRequest> &request,
                                   const qx::Error &) override {
        summaryFailures.append(request->security()->symbol());
    }
    void positionList(const std::optional<QVariantList> &list, bool, const std::shared_ptr<QXOptionExerciseListRequest> &,
                      const std::optional<qx::Error> &error) override {
        lists.append(list);
        listErrors.append(error);
    }
    void orderList(const std::optional<QVariantList> &list, bool, const std::shared_ptr<QXOptionExerciseListRequest> &,
                   const std::optional<qx::Error> &error) override {
        lists.append(list);
        listErrors.append(error);
    }
    void assetsDidUpdatedOf(const std::shared_ptr<QXAccountContext> &, const std::optional<qx::Error> &error) override {
        assetReports.append(error);
    }
};

class AccountSideTest : public AccountCoreTest {
protected:
    std::shared_ptr<FakeSideServices> side = std::make_shared<FakeSideServices>();
    void SetUp() override {
        AccountCoreTest::SetUp();
        QXAccountSideServices::setShared(side);
    }
    void TearDown() override {
        QXAccountSideServices::setShared(nullptr);
        AccountCoreTest::TearDown();
    }
    // A fresh core, so that its default context reads the user as it is now.
    void renewCore(const QString &uuid) {
        core = QXAccountCore::accountCoreOfUserCore(application->activateUserCoreWithUUID(uuid));
    }
    static std::shared_ptr<QXSecurity> stock(const QString &symbol) {
        return std::make_shared<QXSecurity>(QStringLiteral("US"), symbol, QStringLiteral("STK"));
    }
};

class InstitutionSwitchTest : public AccountSideTest {
protected:
    std::shared_ptr<QXInstitutionRecord> institution = std::make_shared<QXInstitutionRecord>();
    void SetUp() override {
        AccountSideTest::SetUp();
        institution->currentAccountId = QStringLiteral("3000000");
        user->institutionLogin = true;
        user->institutionWork = institution;
        renewCore(QStringLiteral("inst"));
    }
};

} // namespace

TEST_F(InstitutionSwitchTest, SwitchMovesTheContextAndItsPollingToTheInstitutionsAccount) {
    auto monitor = std::make_shared<SideRecorder>();
    core->addAccountMonitor(monitor);
    EXPECT_EQ(core->activeWork()->workID(), QStringLiteral("bs_0_100_3000000"));
    QStringList posted;
    auto token = qx::NotificationCenter::defaultCenter().observe(QString(), [&](const qx::Notification &n) {
        if (n.name.startsWith(QStringLiteral("com.iquarn.notification."))) posted.append(n.name);
    });
    QList<std::optional<qx::Error>> results;
    core->switchInstitutionAccountWithAccountType(
        QStringLiteral("ignored"), 100, QXInstitutionWrapModel{QStringLiteral("8000002"), true, 0, 0}, nullptr,
        [&](const std::optional<qx::Error> &e) { results.append(e); });
    qx::NotificationCenter::defaultCenter().removeObserver(token);

    ASSERT_EQ(results.size(), 1);
    EXPECT_FALSE(results[0].has_value());
    EXPECT_FALSE(core->isSwitchingAccount());
    EXPECT_EQ(core->defaultContext()->specifyAccountIdentifier(), QStringLiteral("bs_1_100_8000002"));
    EXPECT_EQ(core->contextsCache().keys(), QStringList{QStringLiteral("bs_1_100_8000002")});
    EXPECT_TRUE(core->activeWork()->isInstitutionGroup());
    EXPECT_EQ(posted, (QStringList{QXAccountTypeChangedNotification, QXUserCurrentTradeAuthInfoNotification,
                                   QXInstitutionAccountOrSubTypeChangeNotification}));
    ASSERT_EQ(monitor->accountChanges.size(), 1);
    EXPECT_FALSE(monitor->accountChanges[0].has_value());
    delays.advance(200); // the asset throttle of the reload
    bool groupAssets = false;
    for (const auto &call : services->calls)
        groupAssets |= call.kind == QLatin1String("group-assets") && call.accountId == QLatin1String("8000002");
    QStringList seen;
    for (const auto &call : services->calls)
        seen.append(call.kind + QLatin1Char(':') + call.accountId);
    EXPECT_TRUE(groupAssets) << seen.join(' ').toStdString();
}

// Every way a switch can end badly: one answer to the caller and the monitors, the switching
// flag cleared (a later switch goes through), and the polling grouping the context under the
// account it names now, even when the institution moved before the failure.
TEST_F(InstitutionSwitchTest, FailedSwitchesAnswerOnceAndThePollingFollowsTheContext) {
    struct Refusing : QXInstitutionRecord {
        qx::Signal<qx::Value> swithcAccountWithModel(const QXInstitutionWrapModel &) override {
            return qx::Signal<qx::Value>::fail(qx::Error{QStringLiteral("test"), 8, QStringLiteral("refused"), {}});
        }
    };
    struct Silent : QXInstitutionRecord {
        qx::Signal<qx::Value> swithcAccountWithModel(const QXInstitutionWrapModel &) override {
            return qx::Signal<qx::Value>::empty();
        }
    };
    auto late = std::make_shared<QXInstitutionRecord>();
    late->finishSignal = qx::Signal<qx::Value>::fail(qx::Error{QStringLiteral("test"), 7, QStringLiteral("late"), {}});
    struct Case {
        const char *name;
        std::shared_ptr<QXInstitutionRecord> institution;
        QString accountAfter;
    };
    const std::vector<Case> cases{
        {"the finish fails after the switch delivered", late, QStringLiteral("bs_1_100_8000002")},
        {"the switch fails", std::make_shared<Refusing>(), QStringLiteral("bs_0_100_3000000")},
        {"the switch ends without an account", std::make_shared<Silent>(), QStringLiteral("bs_0_100_3000000")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.institution->currentAccountId = QStringLiteral("3000000");
        user->institutionWork = c.institution;
        renewCore(QString::fromLatin1(c.name));
        auto monitor = std::make_shared<SideRecorder>();
        core->addAccountMonitor(monitor);
        core->activeWork();
        QList<std::optional<qx::Error>> results;
        core->switchInstitutionAccountWithAccountType({}, 100, QXInstitutionWrapModel{QStringLiteral("8000002"), true, 0, 0},
                                                      nullptr, [&](const auto &e) { results.append(e); });
        ASSERT_EQ(results.size(), 1);
        EXPECT_TRUE(results[0].has_value());
        ASSERT_EQ(monitor->accountChanges.size(), 1);
        EXPECT_TRUE(monitor->accountChanges[0].has_value());
        EXPECT_FALSE(core->isSwitchingAccount());
        EXPECT_EQ(core->defaultContext()->specifyAccountIdentifier(), c.accountAfter);
        EXPECT_EQ(core->contextsCache().keys(), QStringList{c.accountAfter});

        user->institutionWork = institution; // a plain institution: the next switch goes through
        results.clear();
        core->switchInstitutionAccountWithAccountType({}, 100, QXInstitutionWrapModel{QStringLiteral("3000001"), false, 0, 0},
                                                      nullptr, [&](const auto &e) { results.append(e); });
        ASSERT_EQ(results.size(), 1);
        EXPECT_FALSE(results[0].has_value());
        EXPECT_EQ(core->contextsCache().keys(), QStringList{QStringLiteral("bs_0_100_3000001")});
    }
}

TEST_F(InstitutionSwitchTest, SwitchesThatMoveNothingStillAnswer) {
    // A model without an account completes at once and changes nothing.
    QList<std::optional<qx::Error>> first, second;
    core->switchInstitutionAccountWithAccountType({}, 100, QXInstitutionWrapModel{}, nullptr,
                                                  [&](const auto &e) { first.append(e); });
    ASSERT_EQ(first.size(), 1);
    EXPECT_FALSE(first[0].has_value());
    EXPECT_EQ(core->defaultContext()->specifyAccountIdentifier(), QStringLiteral("bs_0_100_3000000"));
    first.clear();

    // The institution finishes only later: a second switch meanwhile is refused with an error.
    institution->finishSignal = qx::Signal<qx::Value>::never();
    core->switchInstitutionAccountWithAccountType({}, 100, QXInstitutionWrapModel{QStringLiteral("8000002"), true, 0, 0},
                                                  nullptr, [&](const auto &e) { first.append(e); });
    core->switchInstitutionAccountWithAccountType({}, 100, QXInstitutionWrapModel{QStringLiteral("8000001"), true, 0, 0},
                                                  nullptr, [&](const auto &e) { second.append(e); });
    EXPECT_TRUE(first.isEmpty());
    ASSERT_EQ(second.size(), 1);
    EXPECT_TRUE(second[0].has_value());
    EXPECT_TRUE(core->isSwitchingAccount());
}

TEST_F(InstitutionSwitchTest, InstitutionDataArrivingLateIsPolledFromThenOn) {
    application->setNeedAccountRelatedRequest(false); // the institution's data is not there yet
    core->activeWork();
    drainMain();
    delays.advance(200);
    services->calls.clear();
    core->timestampUpdatedAction();
    delays.advance(200);
    EXPECT_TRUE(services->calls.empty());

    application->setNeedAccountRelatedRequest(true);
    serverTime += 1000;
    core->timestampUpdatedAction();
    delays.advance(200);
    EXPECT_GE(services->count("orders"), 1);
    EXPECT_GE(services->count("assets"), 1);
}

TEST_F(AccountSideTest, AvailabilityFollowsTheWorksOwnAccount) {
    // The user's selected account U1 is funded; U2 of another context is not (and vice versa).
    auto other = core->generateContext();
    other->setupAccountType(QStringLiteral("bs_cash"), QStringLiteral("U2"), 100);
    EXPECT_TRUE(core->activeWork()->isAvailableRequest());
    EXPECT_FALSE(core->accountWorkForContext(other)->isAvailableRequest());
    auto paper = core->generateContext();
    paper->setupAccountType(QStringLiteral("virtual"), QStringLiteral("V1"), 100);
    EXPECT_TRUE(core->accountWorkForContext(paper)->isAvailableRequest());
    user->openType = 0;
    EXPECT_FALSE(core->accountWorkForContext(paper)->isAvailableRequest());
}

TEST_F(AccountSideTest, TradeSummariesAnswerTheSecuritiesTheirFetchEnded) {
    auto target = std::make_shared<SideRecorder>();
    auto aapl = std::make_shared<QXTradeSummaryRequest>(target, stock(QStringLiteral("AAPL")));
    auto tsla = std::make_shared<QXTradeSummaryRequest>(target, stock(QStringLiteral("TSLA")));
    core->fetchTradeSummaryWithRequest(aapl);
    core->fetchTradeSummaryWithRequest(tsla);
    ASSERT_EQ(side->count("summaries"), 2);
    ASSERT_TRUE(side->answer("summaries", QVariantList{QVariantMap{{"symbol", "AAPL"}, {"market", "US"}}}));
    EXPECT_EQ(target->summaries, QStringList{QStringLiteral("AAPL")});
    // The poll asks for every filed security in one fetch, skipping those in flight.
    core->timestampUpdatedAction();
    ASSERT_EQ(side->count("summaries"), 2);
    EXPECT_EQ(side->calls.back().arg, QStringLiteral("AAPL"));
    ASSERT_TRUE(side->answer("summaries", {}, kServerErrorOf())); // TSLA's first fetch fails
    EXPECT_EQ(target->summaryFailures, QStringList{QStringLiteral("TSLA")});
    EXPECT_TRUE(core->tradeSummaryOfSecuirty(stock(QStringLiteral("AAPL"))).has_value());
    EXPECT_FALSE(core->tradeSummaryOfSecuirty(nullptr).has_value());

    // A broker-routed account has no summaries: the request is told so and nothing is fetched.
    auto broker = core->generateContext();
    broker->setupAccountType(QStringLiteral("ibcash"), QStringLiteral("IB1"), 100);
    side->calls.clear();
    core->fetchTradeSummaryWithRequest(std::make_shared<QXTradeSummaryRequest>(target, stock(QStringLiteral("MSFT"))),
                                       broker);
    EXPECT_EQ(side->count("summaries"), 0);
    EXPECT_EQ(target->summaryFailures.last(), QStringLiteral("MSFT"));
}

TEST_F(AccountSideTest, ExerciseListsReachTheirKindOfEveryContextWithTheirErrors) {
    auto target = std::make_shared<SideRecorder>();
    auto other = std::make_shared<SideRecorder>();
    const auto request = [](const std::shared_ptr<SideRecorder> &t, const char *list, const char *type = "") {
        return std::make_shared<QXOptionExerciseListRequest>(t, QString::fromLatin1(list), QString::fromLatin1(type));
    };
    auto second = core->generateContext();
    auto lapse = request(target, "position", "lapse");
    auto exercise = request(other, "position", "exercise");
    auto secondLapse = request(other, "position", "lapse");
    core->fetchOptionPositionLapseListWithRequest(lapse);
    core->fetchOptionPositionExerciseListWithRequest(exercise);
    core->fetchOptionPositionLapseListWithRequest(secondLapse, second); // the lapse list is in flight
    ASSERT_EQ(side->count("exercise"), 2);

    const QVariantList items{QVariantMap{{"symbol", "AAPL"}}};
    ASSERT_TRUE(side->answer("exercise", items, std::nullopt, QStringLiteral("lapse")));
    ASSERT_EQ(target->lists.size(), 1);
    EXPECT_EQ(target->lists[0], items);
    ASSERT_EQ(other->lists.size(), 1); // the second context's lapse request, not the exercise one
    EXPECT_EQ(other->lists[0], items);

    ASSERT_TRUE(side->answer("exercise", {}, kServerErrorOf(), QStringLiteral("exercise")));
    ASSERT_EQ(other->lists.size(), 2);
    EXPECT_FALSE(other->lists[1].has_value());
    EXPECT_TRUE(other->listErrors[1].has_value());

    // The poll fetches with the first context's lists only, one fetch per list.
    side->calls.clear();
    core->timestampUpdatedAction();
    EXPECT_EQ(side->count("exercise"), 2);
    EXPECT_EQ(target->lists.size(), 2); // the cached lapse list answered again at once
}

TEST_F(AccountSideTest, RepayConditionsFollowTheLastContextAndContraFailuresAreReported) {
    auto target = std::make_shared<SideRecorder>();
    auto firstRepay = std::make_shared<QXAccountAssetRepayRequest>(target);
    firstRepay->segment = QStringLiteral("FUT");
    auto secondRepay = std::make_shared<QXAccountAssetRepayRequest>(target);
    secondRepay->segment = QStringLiteral("SEC");
    auto second = core->generateContext();
    auto assets = std::make_shared<QXAssetsRequest>(target);
    core->fetchAssetsWithRequest(assets);
    core->fetchRepayCondition(firstRepay);
    core->fetchRepayCondition(secondRepay, second);
    side->calls.clear();
    core->timestampUpdatedAction();
    ASSERT_EQ(side->count("repay"), 1);
    EXPECT_EQ(side->calls.front().arg, QStringLiteral("SEC")); // the last context's requests only
    target->assetReports.clear();
    ASSERT_TRUE(side->answer("repay", QVariantList{QVariantMap{{"currency", "HKD"}, {"balance", 10}}}));
    EXPECT_TRUE(core->allowRepayForMoney(qx::Decimal::fromString("5"), QStringLiteral("hkd"), QXAccountSegmentSEC));
    EXPECT_FALSE(core->allowRepayForMoney(qx::Decimal::fromString("5"), QStringLiteral("USD"), QXAccountSegmentSEC));
    EXPECT_FALSE(core->allowRepayForMoney(qx::Decimal::fromString("0"), QStringLiteral("HKD"), QXAccountSegmentSEC));
    ASSERT_FALSE(target->assetReports.isEmpty());
    EXPECT_FALSE(target->assetReports.last().has_value());

    // Contra assets only for a funded contra account; a failure reaches the asset requests.
    core->reloadContraAssetsOfContext();
    EXPECT_EQ(side->count("contra"), 0);
    user->contraNature = true;
    core->reloadContraAssetsOfContext();
    ASSERT_EQ(side->count("contra"), 1);
    ASSERT_TRUE(side->answer("contra", {}, kServerErrorOf()));
    ASSERT_FALSE(target->assetReports.isEmpty());
    EXPECT_TRUE(target->assetReports.last().has_value());
    EXPECT_EQ(core->contraWrapOfContext(), nullptr);
    core->reloadContraAssetsOfContext();
    ASSERT_TRUE(side->answer("contra", QVariantMap{{"contraAmount", 0}}));
    ASSERT_NE(core->contraWrapOfContext(), nullptr);
}

TEST_F(AccountSideTest, PendingOrderRequestsFollowTheirTaskState) {
    auto request = std::make_shared<QXPendingOrderRequest>();
    int fetched = 0;
    // Answers the fetches sent so far and tells how many there were.
    const auto fetches = [&] {
        while (services->answer("orders", QVariantList{}, std::nullopt, QStringLiteral("1")))
            ++fetched;
        return fetched;
    };
    core->fetchPendingOrdersWithRequest(request);
    const int filed = fetches();
    request->suspendTask();
    EXPECT_EQ(fetches(), filed);
    request->resumeTask();
    EXPECT_EQ(fetches(), filed + 1);
    request->refreshTask();
    EXPECT_EQ(fetches(), filed + 2);
    request->removeTask();
    EXPECT_FALSE(core->defaultContext()->pendingOrderRequests.contains(request));
}

TEST_F(AccountSideTest, SegmentSummaryIsServedOnlyInTheDisplayCurrency) {
    auto target = std::make_shared<SideRecorder>();
    struct Positions : QXPositionResponseDelegate {
        void positionOfContext(const std::shared_ptr<QXAccountContext> &, const QXPositionList &,
                               const std::optional<qx::Error> &, const std::shared_ptr<QXPositionRequest> &,
                               bool) override {}
    };
    auto views = std::make_shared<Positions>();
    auto request = std::make_shared<QXPositionRequest>(views, QStringLiteral("SEC"));
    core->fetchPositionWithRequest(request);
    for (const char *currency : {"HKD", "", "USD"}) {
        SCOPED_TRACE(currency);
        core->reloadPositionsOfContext();
        ASSERT_TRUE(services->answer(
            "positions",
            QVariantMap{{"positions", QVariantList{}},
                        {"segmentSummary", QVariantMap{{"baseCurrency", QString::fromLatin1(currency)}}}},
            std::nullopt, QStringLiteral("SEC")));
        const auto summary = core->segmentSummaryOfSegment(QXAccountSegmentSEC);
        EXPECT_EQ(summary != nullptr, QByteArray(currency) == "USD");
        while (services->answer("positions", QVariantMap{})) {
        }
    }
}

} // namespace qx_accounts_test
