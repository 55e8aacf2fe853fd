// The warrant statistics unit: a new unit holds no request, and two units hold their own maps
// and their own locks.
#include "terminal/market/warrants/QXWARStatUnitWork.h"

#include <gtest/gtest.h>

namespace war_stat_unit_work_test {

TEST(QXWARStatUnitWorkTest, unitsStartEmptyWithMapsAndLocksOfTheirOwn) {
    QXWARStatUnitWork first;
    QXWARStatUnitWork second;
    int visited = 0;
    first.forEachRequest([&](const auto &) { ++visited; });
    EXPECT_EQ(visited, 0);

    auto request = std::make_shared<QXWARStatRequest>();
    request->setStatType(3);
    first.addRequest(request);
    first.addRequest(request);
    EXPECT_EQ(first.requests(), QList<std::shared_ptr<QXWARStatRequest>>{request});
    EXPECT_TRUE(second.requests().isEmpty());

    // Holding one unit's lock leaves the other's free; the held one is not re-entrant.
    first.lock().lock();
    const auto now = QXSemaphoreLock::deadlineAfter(qx::Clock::Duration::zero());
    EXPECT_TRUE(second.lock().lockWithTimeout(now));
    second.lock().unlock();
    EXPECT_FALSE(first.lock().lockWithTimeout(now));
    first.lock().unlock();

    // A walker may change the unit it walks: it runs after the lock is given back.
    first.forEachRequest([&](const auto &each) { first.removeRequest(each); });
    EXPECT_TRUE(first.requests().isEmpty());
}

} // namespace war_stat_unit_work_test
