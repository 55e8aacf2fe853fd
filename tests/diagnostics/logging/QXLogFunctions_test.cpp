// The log functions of the feature code, the level holder, and the fatal-error helper.
#include "diagnostics/logging/QXAssertion.h"
#include "diagnostics/logging/QXLogLevelHolder.h"
#include "platform/log_capture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using qx::test::ScopedCapture;

// Sets the holder's level for one test; the core's mask stays at info.
class QXLogFunctionsTest : public ::testing::Test {
protected:
    void setHolder(qx::log::Mask level) { QXLogLevelHolder::setupWithLogLevel(level); }
    ~QXLogFunctionsTest() override { QXLogLevelHolder::setupWithLogLevel(qx::log::level::Info); }

    ScopedCapture capture;
};

TEST_F(QXLogFunctionsTest, HolderLevelDecidesAndFilteredMessagesAreNotBuilt) {
    setHolder(qx::log::level::Warning);
    int built = 0;
    QXLogInfo([&] {
        ++built;
        return QStringLiteral("info");
    });
    QXLogWarn("warn %1", 2);
    QXLogError([&] {
        ++built;
        return QStringLiteral("error");
    });
    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(entries[0].line.startsWith(">> [W] "));
    EXPECT_TRUE(entries[0].line.endsWith("] warn 2"));
    EXPECT_EQ(entries[0].record.level, qx::log::level::Warning);
    EXPECT_EQ(entries[1].record.message, "error");
}

TEST_F(QXLogFunctionsTest, ExplicitLevelOverridesTheHolder) {
    QXLogDebug("dropped at info");
    QXLogDebug(qx::log::level::Debug, "written %1", "anyway");
    QXLogVerbose(qx::log::level::Verbose, [] { return QStringLiteral("lazy verbose"); });
    EXPECT_EQ(capture.messages(), QStringList({"written anyway", "lazy verbose"}));
}

TEST_F(QXLogFunctionsTest, TheFunctionsTestTheHolderAndNotTheCoresMask) {
    qx::test::ScopedMask mask(0);
    QXLogInfo("holder says info");
    qx::log::info("core says nothing");
    EXPECT_EQ(capture.messages(), QStringList({"holder says info"}));
}

TEST_F(QXLogFunctionsTest, ReplacedHolderIsTheOneRead) {
    auto previous = QXLogLevelHolder::shared();
    auto mine = std::make_shared<QXLogLevelHolder>(qx::log::level::Error);
    QXLogLevelHolder::setShared(mine);
    EXPECT_EQ(QXLogLevelHolder::shared(), mine);
    EXPECT_EQ(QXLogLevelHolder::currentLogLevel(), qx::log::level::Error);
    QXLogWarn("dropped");
    QXLogLevelHolder::setShared(previous);
    QXLogWarn("kept");
    EXPECT_EQ(capture.messages(), QStringList({"kept"}));
}

TEST_F(QXLogFunctionsTest, FatalErrorWritesTheMessageAtTheCallerThenTheStack) {
    const unsigned line = __LINE__ + 1;
    QXFatalError(QStringLiteral("order could not be split"));
    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].record.flag, qx::log::flag::Error);
    EXPECT_EQ(entries[0].record.line, line);
    EXPECT_TRUE(entries[0].line.contains(QStringLiteral("QXLogFunctions_test.")))
        << entries[0].line.toStdString();
    EXPECT_TRUE(entries[0].line.endsWith(QStringLiteral("[%1] order could not be split").arg(line)));
    EXPECT_EQ(entries[1].record.flag, qx::log::flag::Error);
    EXPECT_TRUE(entries[1].line.contains(" QXAssertion.QXFatalError[")) << entries[1].line.toStdString();
    EXPECT_TRUE(entries[1].record.message.startsWith("fatal\n0 ")) << entries[1].record.message.toStdString();
}

TEST_F(QXLogFunctionsTest, FatalErrorWithoutTheErrorBitWritesNothingAndReturns) {
    setHolder(0);
    QXFatalError(QStringLiteral("quiet"));
    QXFatalError(std::runtime_error("quiet too"));
    EXPECT_TRUE(capture.entries().empty());
}

TEST_F(QXLogFunctionsTest, FatalErrorTakesAnExceptionsDescription) {
    QXFatalError(std::runtime_error("bad state"));
    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].record.message, "bad state");
}

TEST_F(QXLogFunctionsTest, AssertLogsOnlyAFalseCondition) {
    EXPECT_TRUE(QXAssert(1 + 1 == 2, QStringLiteral("arithmetic")));
    EXPECT_TRUE(capture.entries().empty());
    const unsigned line = __LINE__ + 1;
    EXPECT_FALSE(QXAssert(false, QStringLiteral("not set up")));
    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].record.line, line);
    EXPECT_EQ(entries[0].record.message, "not set up");
}

} // namespace
