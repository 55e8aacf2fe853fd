// The logging core: masks, arguments, the caller's place, ordering of queued and
// synchronous lines across threads.
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/log_capture.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <atomic>
#include <barrier>
#include <thread>

namespace {

using qx::log::Mask;
using qx::test::ScopedCapture;
using qx::test::ScopedMask;

// Counts how often its text is asked for.
struct Counted {
    std::atomic<int> *calls;
    QString toString() const {
        ++*calls;
        return QStringLiteral("counted");
    }
};

TEST(LogCoreTest, MaskDecidesWhatPassesAndFilteredArgumentsAreNotBuilt) {
    const Mask masks[] = {0, 1, 3, 7, 15, 31, qx::log::level::All};
    for (const Mask m : masks) {
        ScopedCapture capture;
        ScopedMask mask(m);
        std::atomic<int> built{0};
        const Counted counted{&built};
        qx::log::error("e %1", counted);
        qx::log::warning("w %1", counted);
        qx::log::info("i %1", counted);
        qx::log::debug("d %1", counted);
        qx::log::verbose([&] { return QStringLiteral("v ") + counted.toString(); });

        QStringList expected;
        if (m & 1) expected << "e counted";
        if (m & 2) expected << "w counted";
        if (m & 4) expected << "i counted";
        if (m & 8) expected << "d counted";
        if (m & 16) expected << "v counted";
        EXPECT_EQ(capture.messages(), expected) << m;
        EXPECT_EQ(built.load(), expected.size()) << m;
    }
}

TEST(LogCoreTest, RecordCarriesTheCallersPlaceTimeAndLevel) {
    qx::ManualClock clock(1714959001123);
    qx::ScopedClock scoped(clock);
    ScopedCapture capture;
    ScopedMask mask(15);
    const unsigned line = __LINE__ + 1;
    qx::log::debug("here");
    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 1u);
    const qx::log::Record &r = entries[0].record;
    EXPECT_EQ(r.line, line);
    EXPECT_TRUE(QString::fromUtf8(r.file).endsWith("log_core_test.cpp"));
    EXPECT_EQ(r.flag, qx::log::flag::Debug);
    EXPECT_EQ(r.level, 15u);
    EXPECT_EQ(r.timestampMs, 1714959001123);
    EXPECT_TRUE(entries[0].line.startsWith(">> [D] 2024/05/06 09:30:01.1230 log_core_test."))
        << entries[0].line.toStdString();
    EXPECT_TRUE(entries[0].line.endsWith(QStringLiteral("[%1] here").arg(line)))
        << entries[0].line.toStdString();
}

TEST(LogCoreTest, ArgumentsBecomeTextInOnePass) {
    ScopedCapture capture;
    enum class Side { Buy = 1, Sell = 2 };
    const char *raw = "c-str";
    const QString percent = QStringLiteral("%2");
    qx::log::info("%1|%2|%3|%4|%5|%6|%7|%8|%9", 42, 1.25, true, QStringLiteral("q"), std::string("s"), raw,
                  Side::Sell, percent, QStringList{"a", "b"});
    qx::log::info("100% literal, no arguments");
    qx::log::info(QStringLiteral("runtime %1"), qint64(-7));
    EXPECT_EQ(capture.messages(),
              QStringList({"42|1.25|true|q|s|c-str|2|%2|a, b", "100% literal, no arguments", "runtime -7"}));
}

// Every thread queues info lines and then an error; when the error call returns, that
// thread's lines are already written, in call order, and the error after them.
TEST(LogCoreTest, ErrorReturnsAfterTheThreadsQueuedLinesAreWritten) {
    ScopedCapture capture;
    ScopedMask mask(qx::log::level::Info);
    constexpr int kThreads = 4;
    constexpr int kLines = 300;
    std::barrier start(kThreads);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int round = 0; round < 3; ++round) {
                for (int i = 0; i < kLines; ++i)
                    qx::log::info("t%1 r%2 i%3", t, round, i);
                qx::log::error("t%1 r%2 done", t, round);
                // No flush: the error itself must have waited for the writer.
                QStringList mine;
                const QString tag = QStringLiteral("t%1 r%2 ").arg(t).arg(round);
                for (const QString &m : capture.sink->messages())
                    if (m.startsWith(tag)) mine << m;
                bool ok = mine.size() == kLines + 1 && mine.last() == tag + "done";
                for (int i = 0; ok && i < kLines; ++i)
                    ok = mine[i] == tag + QStringLiteral("i%1").arg(i);
                if (!ok) ++failures;
            }
        });
    }
    for (auto &th : threads)
        th.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(capture.messages().size(), kThreads * 3 * (kLines + 1));
}

// A sink that logs while it writes (as a failing file sink might) must not deadlock the
// writer, even with an error; its line follows in a later batch.
class ReentrantSink final : public qx::log::Sink {
public:
    void write(const qx::log::Record &record, const QString &) override {
        if (record.message == QLatin1String("trigger")) qx::log::error("from the sink");
    }
};

TEST(LogCoreTest, SinkThatLogsDoesNotDeadlock) {
    ScopedCapture capture;
    auto reentrant = std::make_shared<ReentrantSink>();
    qx::log::addSink(reentrant);
    qx::log::error("trigger");
    qx::log::flush();
    qx::log::flush(); // the sink's own line was queued by the first batch
    qx::log::removeSink(reentrant);
    EXPECT_EQ(capture.messages(), QStringList({"trigger", "from the sink"}));
}

TEST(LogCoreTest, RemovedSinkIsNotCalledAgain) {
    auto capture = std::make_shared<qx::test::CaptureSink>();
    qx::log::addSink(capture);
    qx::log::addSink(capture); // once only
    qx::log::warning("one");
    qx::log::flush();
    qx::log::removeSink(capture);
    qx::log::warning("two");
    qx::log::flush();
    EXPECT_EQ(capture->messages(), QStringList({"one"}));
}

// Runs in a fresh process: the writer is stopped for good there.
TEST(LogCoreDeathTest, ShutdownDrainsTheQueueAndLaterLinesAreWrittenByTheirCaller) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto sink = std::make_shared<qx::test::CaptureSink>();
            qx::log::addSink(sink);
            for (int i = 0; i < 1000; ++i)
                qx::log::info("queued %1", i);
            qx::log::shutdown();
            const bool drained = sink->messages().size() == 1000;
            qx::log::info("after");
            const bool direct = sink->messages().size() == 1001 && sink->messages().last() == "after";
            std::exit(drained && direct ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
