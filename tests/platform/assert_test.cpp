// QX_ASSERT: a broken condition writes one error line (condition, file, line) and takes the
// caller's action; a kept one does neither. It never aborts, on any thread.
#include "platform/assert.h"
#include "platform/log_capture.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace platform_assert_test {

using qx::test::ScopedCapture;

int firstPositive(const std::vector<int> &values) {
    QX_ASSERT(!values.empty(), return -1);
    for (int v : values)
        if (v > 0) return v;
    return 0;
}

// Sums the values up to the first negative one, skipping zeros, each with a broken contract.
int sumUntilNegative(const std::vector<int> &values) {
    int sum = 0;
    for (int v : values) {
        QX_ASSERT(v != 0, continue);
        QX_ASSERT(v > 0, break);
        sum += v;
    }
    return sum;
}

TEST(QXAssert, BrokenConditionLogsItsPlaceAndTakesTheAction) {
    ScopedCapture capture;
    int line = 0;
    const int result = [&line] {
        line = __LINE__ + 1;
        QX_ASSERT(1 + 1 == 3, return 7);
        return 0;
    }();
    EXPECT_EQ(result, 7);

    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 1u);
    const qx::log::Record &record = entries.front().record;
    EXPECT_EQ(record.flag, qx::log::flag::Error);
    EXPECT_EQ(record.line, unsigned(line));
    EXPECT_TRUE(QString::fromUtf8(record.file).endsWith(QStringLiteral("assert_test.cpp")));
    EXPECT_EQ(record.message, QStringLiteral("Assertion failed: 1 + 1 == 3 (assert_test.cpp:%1)").arg(line));
    EXPECT_TRUE(entries.front().line.startsWith(QStringLiteral(">> [E] ")))
        << qPrintable(entries.front().line);
}

TEST(QXAssert, ActionsReachTheCallersScope) {
    ScopedCapture capture;
    struct Case {
        std::vector<int> values;
        int sum;
        int brokenLines;
    };
    const Case cases[] = {
        {{1, 2, 3}, 6, 0},     // nothing broken: no line, no action
        {{1, 0, 2}, 3, 1},     // continue skips the zero, the loop goes on
        {{1, -1, 5}, 1, 1},    // break leaves the loop
        {{0, 4, -2, 9}, 4, 2}, // both
    };
    int expectedLines = 0;
    for (const Case &c : cases) {
        EXPECT_EQ(sumUntilNegative(c.values), c.sum);
        expectedLines += c.brokenLines;
    }
    EXPECT_EQ(firstPositive({}), -1);
    EXPECT_EQ(firstPositive({0, 3}), 3);
    ++expectedLines;
    EXPECT_EQ(capture.messages().size(), expectedLines) << qPrintable(capture.messages().join('\n'));
}

TEST(QXAssert, LogOnlyFormAndAnyThread) {
    ScopedCapture capture;
    int after = 0;
    std::thread worker([&] {
        QX_ASSERT(after > 0);
        after = 1; // no action: the code after the check runs
    });
    worker.join();
    EXPECT_EQ(after, 1);
    const QStringList messages = capture.messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().startsWith(QStringLiteral("Assertion failed: after > 0 ")))
        << qPrintable(messages.front());
}

} // namespace platform_assert_test
