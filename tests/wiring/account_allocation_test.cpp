// The account core's analytic and allocation data against the sandbox, with the feature works
// the program registers at start-up: after an institution signs in, the sub-orders of an
// allocation order placed through the engine fill and follow its cancellation on the 5-second
// poll, the allocation group's assets fill, and the account's analytic assets and trade
// history answer.
#include "core/persistence/QXFileManager.h"
#include "data/accounts/QXAccountCore.h"
#include "data/accounts/QXAccountFeatureWorks.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "data/loop/QXApplication.h"
#include "integration/http_test_support.h"
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPProviders.h"
#include "net/services/QXOminibusTradeEngine.h"
#include "net/services/QXServiceProviders.h"
#include "platform/settings.h"
#include "support/sandbox_fixture.h"
#include "support/wait.h"
#include "terminal/account/QXAccountFeatureWorksInstall.h"

#include <httplib.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace account_allocation_test {

using namespace std::chrono_literals;

class AllocationNoReachability : public QXReachabilitySource {
public:
    void start(std::function<void(qint64)> changed) override { changed(2); }
    qint64 currentStatus() const override { return 2; }
};

struct FeatureViews : QXAccountFeatureResponse {
    struct Answer {
        qx::Value data;
        std::optional<qx::Error> error;
        int count = 0;
    };
    QHash<const QXAccountFeatureRequest *, Answer> answers;
    void accountFeatureRequest(const std::shared_ptr<QXAccountFeatureRequest> &request, const qx::Value &data,
                               const std::optional<qx::Error> &error) override {
        Answer &answer = answers[request.get()];
        answer.data = data;
        answer.error = error;
        ++answer.count;
    }
    bool answered(const std::shared_ptr<QXAccountFeatureRequest> &request) const {
        return answers.contains(request.get());
    }
    const Answer &of(const std::shared_ptr<QXAccountFeatureRequest> &request) const {
        return *answers.find(request.get());
    }
};

class AccountAllocationTest : public qx::test::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        ASSERT_TRUE(qx::Settings::shared().loadOverlay(sandbox().info().settingsFile));
        QXFileManager::setCacheRoot(m_dir.path());
        QXDomains::setShared(QXDomains::create());
        ASSERT_TRUE(qx::test::waitUntil([] { return QXDomains::shared()->isDomainsReady(); }));
        QXHTTPProviders::setApplication(std::make_shared<qx::test::SignedInApplication>());
        m_accountIdHook =
            QXServiceProviders::currentAccountID().override([] { return QStringLiteral("3000000"); });
        m_institutionHook = QXServiceProviders::institution().override([] {
            return std::optional<QXServiceInstitution>(
                QXServiceInstitution{QStringLiteral("8000002"), QStringLiteral("3000000")});
        });
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        ASSERT_TRUE(client.Post("/_sandbox/trade/reset", "", "application/json"));
        ASSERT_TRUE(client.Post("/_sandbox/accounts/reset", "", "application/json"));
        ASSERT_TRUE(client.Post("/_sandbox/institution/reset", "", "application/json"));

        auto institution = std::make_shared<QXInstitutionRecord>();
        institution->currentAccountId = QStringLiteral("3000000");
        m_user->openType = 1;
        m_user->deposit = true;
        m_user->tradeAccount = QStringLiteral("bs_cash");
        m_user->accountId = QStringLiteral("3000000");
        m_user->customerId = 100;
        m_user->institutionLogin = true;
        m_user->institutionWork = institution;
        QXAccountUserInfo::setCurrent(m_user);
        m_pushConnectedHook = QXAccountHooks::pushConnected().override([] { return false; });
        m_displayCurrencyHook =
            QXAccountHooks::displayCurrency().override([] { return QStringLiteral("USD"); });
        m_serverTimeHook = QXAccountHooks::serverTime().override([this] { return m_serverTime; });

        installAccountFeatureWorks();
        QXAccountCore::setEnvironment(QXAccountCore::Environment{[] { return nullptr; }, {}});
        m_application = QXApplication::create(std::make_unique<AllocationNoReachability>());
        QXApplication::setSharedApplication(m_application);
        m_application->setNeedAccountRelatedRequest(true);
        m_core = QXAccountCore::accountCoreOfUserCore(
            m_application->activateUserCoreWithUUID(QStringLiteral("20001")));
        ASSERT_TRUE(m_core);
    }

    void TearDown() override {
        m_core.reset();
        QXApplication::setSharedApplication(nullptr);
        m_application.reset();
        QXAccountCore::setEnvironment(std::nullopt);
        QXAccountFeatureWorks::reset();
        m_serverTimeHook.release();
        m_displayCurrencyHook.release();
        m_pushConnectedHook.release();
        QXAccountUserInfo::setCurrent(nullptr);
        m_institutionHook.release();
        m_accountIdHook.release();
        QXHTTPProviders::setApplication(nullptr);
        QXDomains::setShared(nullptr);
        QXFileManager::setCacheRoot(QString());
        SandboxTest::TearDown();
    }

    // The answer of an engine that must succeed.
    static qx::Value succeed(const std::shared_ptr<QXBaseRequestEngine> &engine) {
        std::optional<qx::Value> result;
        engine->execute([&](const qx::Value &answer, const std::optional<qx::Error> &error) {
            EXPECT_FALSE(error) << (error ? error->message.toStdString() : "");
            result = answer;
        });
        EXPECT_TRUE(qx::test::waitUntil([&] { return result.has_value(); }, 15s));
        return result.value_or(qx::Value());
    }

    // Runs the core's tick every (pretended) five seconds until the condition holds.
    bool pollUntil(const std::function<bool()> &condition) {
        return qx::test::waitUntil(
            [&] {
                if (condition()) return true;
                m_serverTime += 5'000;
                m_core->timestampUpdatedAction();
                return false;
            },
            20s);
    }

    QTemporaryDir m_dir;
    std::shared_ptr<QXAccountUserRecord> m_user = std::make_shared<QXAccountUserRecord>();
    std::shared_ptr<QXApplication> m_application;
    std::shared_ptr<QXAccountCore> m_core;
    std::shared_ptr<FeatureViews> m_views = std::make_shared<FeatureViews>();
    double m_serverTime = 1'700'000'000'000.0;
    QXHookOverride m_accountIdHook, m_institutionHook, m_pushConnectedHook, m_displayCurrencyHook,
        m_serverTimeHook;
};

TEST_F(AccountAllocationTest, SubOrdersOfAnAllocationOrderFillAndFollowItsCancellation) {
    const qx::ValueMap placed = succeed(QXOminibusTradeEngine::placeAllocationOrdersWithParams(
                                            {{QStringLiteral("symbol"), QStringLiteral("AAPL")},
                                             {QStringLiteral("action"), QStringLiteral("BUY")},
                                             {QStringLiteral("order_type"), QStringLiteral("LMT")},
                                             {QStringLiteral("limit_price"), QStringLiteral("1.25")},
                                             {QStringLiteral("total_quantity"), 31},
                                             {QStringLiteral("group_id"), QStringLiteral("8000002")}}))
                                    .toMap();
    const QString superId = placed.value(QStringLiteral("id")).toString();
    ASSERT_FALSE(superId.isEmpty());

    auto subOrders = std::make_shared<QXAllocationSubOrdersRequest>(m_views);
    subOrders->allocationOrderID = superId;
    m_core->fetchAllocationSubOrdersWithRequest(subOrders);
    ASSERT_TRUE(qx::test::waitUntil([&] { return m_views->answered(subOrders); }, 15s));
    ASSERT_FALSE(m_views->of(subOrders).error) << m_views->of(subOrders).error->message.toStdString();
    EXPECT_EQ(m_views->of(subOrders).data.toList().size(), 3);
    const auto working = [&] { return m_core->getAllocationSubOrdersOfAllocationOrderID(superId, 1); };
    ASSERT_TRUE(working());
    EXPECT_EQ(working()->toList().size(), 3);

    // Cancelled through the engine: the 5-second poll brings the sub-orders' new state.
    succeed(QXOminibusTradeEngine::cancelAllocationOrdersWithId(superId));
    ASSERT_TRUE(pollUntil([&] { return working() && working()->toList().isEmpty(); }));
    EXPECT_EQ(m_core->getAllocationSubOrdersOfAllocationOrderID(superId, 2)->toList().size(), 3);
    EXPECT_GT(m_views->of(subOrders).count, 1);

    // Withdrawn: the poll leaves it alone.
    m_core->remove(subOrders, QVariantMap{});
    const int answers = m_views->of(subOrders).count;
    m_serverTime += 5'000;
    m_core->timestampUpdatedAction();
    m_serverTime += 5'000;
    m_core->timestampUpdatedAction();
    EXPECT_EQ(m_views->of(subOrders).count, answers);
}

TEST_F(AccountAllocationTest, GroupAssetsAnalyticAssetsAndTradeHistoryAnswer) {
    auto assets = std::make_shared<QXAllocationAssetRequest>(m_views);
    assets->groupIds = {QStringLiteral("8000001")};
    assets->currency = QStringLiteral("USD");
    auto analytic = std::make_shared<QXAnalyticAssetRequest>(m_views);
    analytic->currency = QStringLiteral("USD");
    auto history = std::make_shared<QXTradeHistoryRequest>(m_views);
    m_core->fetchAllocationAssetWithRequest(assets);
    m_core->fetchAnalyticAssetWithRequest(analytic);
    m_core->fetchTradeHistoryWithRequest(history);
    ASSERT_TRUE(qx::test::waitUntil(
        [&] {
            return m_views->answered(assets) && m_views->answered(analytic) && m_views->answered(history);
        },
        15s));
    for (const auto &request : {std::static_pointer_cast<QXAccountFeatureRequest>(assets),
                                std::static_pointer_cast<QXAccountFeatureRequest>(analytic),
                                std::static_pointer_cast<QXAccountFeatureRequest>(history)})
        EXPECT_FALSE(m_views->of(request).error) << m_views->of(request).error->message.toStdString();

    const qx::ValueList groups = m_views->of(assets).data.toList();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.front().toMap().value(QStringLiteral("groupId")).toString(), QStringLiteral("8000001"));
    ASSERT_TRUE(m_core->getAllocationAssetWith(assets));
    EXPECT_FALSE(m_views->of(analytic).data.toMap().value(QStringLiteral("items")).toList().isEmpty());
    EXPECT_EQ(m_views->of(history).data.typeId(), QMetaType::QVariantList);

    // The first tick polls each of them again.
    m_core->timestampUpdatedAction();
    ASSERT_TRUE(qx::test::waitUntil(
        [&] {
            return m_views->of(assets).count == 2 && m_views->of(analytic).count == 2 &&
                   m_views->of(history).count == 2;
        },
        15s));
}

} // namespace account_allocation_test
