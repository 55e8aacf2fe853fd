// Fakes of the account works' surroundings: the back-end calls (answered by the test), the
// signed-in user, the server time, delays run by the test, and an application core whose
// user core owns the account core under test.
#pragma once

#include "core/security/QXSecurity.h"
#include "data/accounts/QXAccountCore.h"
#include "data/accounts/QXAccountServices.h"
#include "data/accounts/QXAccountSideServices.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "data/loop/QXApplication.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace qx_accounts_test {

struct Call {
    QString kind; // "orders", "positions", "assets", "switch", "status"
    QString accountId;
    QString arg; // order status, segment or currency
    QXAccountServices::Completion completion;
    QStringList identifiers; // of a contract batch
};

class FakeServices : public QXAccountServices {
public:
    std::deque<Call> calls;

    void fetchUserOrders(const QString &accountId, qint64 status, Completion c) override {
        calls.push_back({QStringLiteral("orders"), accountId, QString::number(status), std::move(c), {}});
    }
    void fetchAllModePositions(const QString &seg, const QString &accountId, bool, Completion c) override {
        calls.push_back({QStringLiteral("positions"), accountId, seg, std::move(c), {}});
    }
    void fetchProtfolioAssets(const QString &accountId, const QString &currency, Completion c) override {
        calls.push_back({QStringLiteral("assets"), accountId, currency, std::move(c), {}});
    }
    void switchTradeAccount(const QString &type, const QString &accountId, const std::optional<qint64> &,
                            Completion c) override {
        calls.push_back({QStringLiteral("switch"), accountId, type, std::move(c), {}});
    }
    void fetchUserAccountStatusInfo(Completion c) override {
        calls.push_back({QStringLiteral("status"), {}, {}, std::move(c), {}});
    }
    void fetchContractInfoWithSecurities(const QList<std::shared_ptr<QXSecurity>> &securities,
                                         const QString &accountId, bool, Completion c) override {
        QStringList ids;
        for (const auto &s : securities)
            ids.append(s->identifier());
        calls.push_back(
            {QStringLiteral("contracts"), accountId, QString::number(securities.size()), std::move(c), ids});
    }

    // An allocation group's assets ("group-assets", its id) and its pending orders ("group-orders",
    // the group id, the master account as arg).
    void fetchAllocationGroupAssets(const QStringList &groupIds, const QString &, Completion c) override {
        calls.push_back({QStringLiteral("group-assets"), groupIds.join(','), {}, std::move(c), groupIds});
    }
    void fetchAllocationOrders(const QString &groupId, const QString &accountId, qint64,
                               Completion c) override {
        calls.push_back({QStringLiteral("group-orders"), groupId, accountId, std::move(c), {}});
    }

    int count(const QString &kind, const QString &arg = {}) const {
        int n = 0;
        for (const auto &c : calls)
            n += c.kind == kind && (arg.isEmpty() || c.arg == arg);
        return n;
    }
    // Answers (and forgets) the oldest call of that kind.
    bool answer(const QString &kind, const qx::Value &value,
                const std::optional<qx::Error> &error = std::nullopt, const QString &arg = {}) {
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

// Delays that run when the test moves time on.
class ManualDelays {
public:
    qx::CancelToken schedule(qint64 ms, std::function<void()> task) {
        auto token = qx::CancelToken::create();
        m_entries.push_back({m_now + ms, std::move(task), token});
        return token;
    }
    void advance(qint64 ms) {
        m_now += ms;
        for (bool ran = true; ran;) {
            ran = false;
            for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
                if (it->due <= m_now) {
                    auto entry = std::move(*it);
                    m_entries.erase(it);
                    if (!entry.token.isCancelled()) entry.task();
                    ran = true;
                    break;
                }
        }
    }
    std::size_t pending() const {
        std::size_t n = 0;
        for (const auto &e : m_entries)
            n += !e.token.isCancelled();
        return n;
    }

private:
    struct Entry {
        qint64 due;
        std::function<void()> task;
        qx::CancelToken token;
    };
    qint64 m_now = 0;
    std::vector<Entry> m_entries;
};

class NoReachability : public QXReachabilitySource {
public:
    void start(std::function<void(qint64)> changed) override { changed(2); }
    qint64 currentStatus() const override { return 2; }
};

inline qx::Value orderJson(const QString &id, const QString &symbol,
                           const QString &status = QStringLiteral("Submitted"),
                           const QString &secType = QStringLiteral("STK")) {
    return QVariantMap{{"id", id.toLongLong()}, {"orderId", id},      {"symbol", symbol},
                       {"market", "US"},        {"secType", secType}, {"status", status},
                       {"action", "BUY"},       {"orderType", "LMT"}, {"limitPrice", "10"},
                       {"totalQuantity", 5},    {"accountId", "U1"}};
}

inline qx::Value positionJson(qint64 contractId, const QString &symbol, qint64 quantity) {
    return QVariantMap{{"contractId", contractId}, {"symbol", symbol},   {"uniqueSymbol", symbol},
                       {"market", "US"},           {"secType", "STK"},   {"position", quantity},
                       {"averageCost", "10"},      {"latestPrice", "11"}};
}

inline qx::Error kServerErrorOf() {
    return qx::Error{QStringLiteral("test"), 503, QStringLiteral("unavailable"), {}};
}

class AccountCoreTest : public ::testing::Test {
protected:
    qx::ManualClock clock;
    qx::ScopedClock scoped{clock};
    QXLoop loop{qx::mainExecutor(), clock};
    qx::PowerEvents power;
    std::shared_ptr<QXApplication> application;
    std::shared_ptr<FakeServices> services = std::make_shared<FakeServices>();
    std::shared_ptr<QXAccountUserRecord> user = std::make_shared<QXAccountUserRecord>();
    ManualDelays delays;
    double serverTime = 1'700'000'000'000.0;
    bool pushConnected = false;
    std::vector<QXHookOverride> hookOverrides; // ended in TearDown
    std::shared_ptr<QXAccountCore> core;

    void SetUp() override {
        QXLoop::setShared(&loop);
        application = QXApplication::create(std::make_unique<NoReachability>(), power, loop);
        QXApplication::setSharedApplication(application);
        application->setNeedAccountRelatedRequest(true);
        user->openType = 1;
        user->deposit = true;
        user->tradeAccount = QStringLiteral("bs_cash");
        user->accountId = QStringLiteral("U1");
        user->customerId = 100;
        QXAccountUserInfo::setCurrent(user);
        QXAccountServices::setShared(services);
        hookOverrides.push_back(QXAccountHooks::serverTime().override([this] { return serverTime; }));
        hookOverrides.push_back(QXAccountHooks::pushConnected().override([this] { return pushConnected; }));
        hookOverrides.push_back(
            QXAccountHooks::displayCurrency().override([] { return QStringLiteral("USD"); }));
        hookOverrides.push_back(QXAccountHooks::runAfter().override(
            [this](qint64 ms, std::function<void()> task) { return delays.schedule(ms, std::move(task)); }));
        QXAccountCore::setEnvironment(QXAccountCore::Environment{[this] { return pushManager(); }, {}});
        core =
            QXAccountCore::accountCoreOfUserCore(application->activateUserCoreWithUUID(QStringLiteral("u1")));
    }

    void TearDown() override {
        core.reset();
        QXAccountCore::setEnvironment(std::nullopt);
        hookOverrides.clear();
        QXAccountServices::setShared(nullptr);
        QXAccountUserInfo::setCurrent(nullptr);
        QXApplication::setSharedApplication(nullptr);
        application.reset();
        QXLoop::setShared(nullptr);
    }

    virtual MQTTManager *pushManager() { return nullptr; }

    // Runs what was posted to the main thread so far (the first asset fetch of a new work).
    static void drainMain() {
        bool done = false;
        qx::dispatch::postToMain([&] { done = true; });
        ASSERT_TRUE(qx::test::waitUntil([&] { return done; }));
    }
};

} // namespace qx_accounts_test
