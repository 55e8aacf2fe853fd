#include "core/utilities/QXEventCenter.h"

#include "core/security/QXSecurity.h"
#include "platform/dispatch.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace QXEventCenterTest {

void drainMain() {
    bool done = false;
    qx::dispatch::postToMain([&] { done = true; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return done; }));
}

QXEventObjectPtr event(quint64 type, std::shared_ptr<QXSecurity> security = nullptr) {
    return std::make_shared<const QXEventObject>(static_cast<ZEVevadaEventType>(type), std::move(security));
}

TEST(QXEventCenter, MaskDecidesWhichEventsAreDelivered) {
    struct Case {
        quint64 mask;
        quint64 type;
        bool delivered;
    };
    const Case cases[] = {
        {7, 1, true},  {7, 2, true},  {7, 4, true},  {7, 3, true}, {2, 2, true},
        {2, 1, false}, {2, 4, false}, {2, 3, false}, {2, 0, true}, {0, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " type " << c.type);
        QXEventCenter centre;
        int calls = 0;
        centre.observe(static_cast<ZEVevadaEventType>(c.mask), [&](const QXEventObjectPtr &) { ++calls; });
        centre.send(event(c.type)); // from main: delivered before send returns
        EXPECT_EQ(calls, c.delivered ? 1 : 0);
    }
}

TEST(QXEventCenter, DeliversTheSharedSecurityOnTheMainThread) {
    QXEventCenter centre;
    auto security =
        std::make_shared<QXSecurity>(QStringLiteral("US"), QStringLiteral("AAPL"), QStringLiteral("STK"));
    std::vector<QXEventObjectPtr> received;
    std::vector<bool> onMain;
    centre.observe(ZEVevadaEventTypeOpenQuote | ZEVevadaEventTypeSelect | ZEVevadaEventTypeContextMenu,
                   [&](const QXEventObjectPtr &e) {
                       received.push_back(e);
                       onMain.push_back(qx::dispatch::isMainThread());
                   });

    std::thread([&] { centre.send(ZEVevadaEventTypeSelect, security); }).join();
    EXPECT_TRUE(received.empty()); // queued for the main thread
    ASSERT_TRUE(qx::test::waitUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0]->security(), security);
    EXPECT_EQ(received[0]->eventType(), ZEVevadaEventTypeSelect);
    EXPECT_FALSE(received[0]->original().isValid());
    EXPECT_EQ(onMain, std::vector<bool>{true});
}

TEST(QXEventCenter, OnceRegistrationDeliversOneEventAndIsGone) {
    QXEventCenter centre;
    int calls = 0;
    const QUuid id = centre.observeOnce(ZEVevadaEventTypeSelect, [&](const QXEventObjectPtr &) {
        ++calls;
        centre.send(event(2)); // a nested send does not run it again
    });
    EXPECT_TRUE(centre.contains(id));
    centre.send(event(1)); // outside the mask: not consumed
    centre.send(event(2));
    centre.send(event(2));
    drainMain();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(centre.contains(id));
}

TEST(QXEventCenter, RemoveAndRemoveAll) {
    QXEventCenter centre;
    int a = 0, b = 0;
    const QUuid first = centre.observe(ZEVevadaEventTypeSelect, [&](const QXEventObjectPtr &) { ++a; });
    centre.observe(ZEVevadaEventTypeSelect, [&](const QXEventObjectPtr &) { ++b; });
    centre.remove(first);
    centre.remove(first); // already removed: ignored
    centre.send(event(2));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);

    centre.removeAll();
    EXPECT_EQ(centre.observerCount(), 0u);
    centre.send(event(2));
    centre.remove(first);
    EXPECT_EQ(b, 1);
}

TEST(QXEventCenter, EventsSentFromAWorkerAfterRemovalAreNotDelivered) {
    QXEventCenter centre;
    int calls = 0;
    const QUuid id = centre.observe(ZEVevadaEventTypeSelect, [&](const QXEventObjectPtr &) { ++calls; });
    std::thread([&] { centre.send(event(2)); }).join();
    centre.remove(id); // the queued delivery finds the registration gone
    drainMain();
    EXPECT_EQ(calls, 0);
}

struct Panel {
    int calls = 0;
    void securityChanged(const QXEventObjectPtr &) { ++calls; }
};

TEST(QXEventCenter, ReleasedTargetRunsNothingAndStaysRegistered) {
    QXEventCenter centre;
    auto panel = std::make_shared<Panel>();
    const QUuid id = centre.observe(ZEVevadaEventTypeSelect, panel, &Panel::securityChanged);
    centre.send(event(2));
    EXPECT_EQ(panel->calls, 1);
    panel.reset();
    centre.send(event(2));
    EXPECT_TRUE(centre.contains(id));
}

TEST(QXEventCenter, ConditionRegistrationAsksTheCondition) {
    struct OnlyWithSecurity final : QXEventActiveCondition {
        bool isActive(const QXEventObject &e) const override { return e.security() != nullptr; }
    };
    QXEventCenter centre;
    int calls = 0;
    centre.observe(std::make_shared<OnlyWithSecurity>(), [&](const QXEventObjectPtr &) { ++calls; });
    centre.send(event(1));
    centre.send(event(64, std::make_shared<QXSecurity>()));
    EXPECT_EQ(calls, 1);
}

} // namespace QXEventCenterTest
