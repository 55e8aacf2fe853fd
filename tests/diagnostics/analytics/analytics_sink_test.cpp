// The analytics sink on a manual clock with a recording sender: records wait for the flush
// interval or a full batch, a failed batch keeps its place and survives a restart in the store
// file, identity and super properties are stamped on each record, and the off setting keeps
// nothing.
#include "diagnostics/analytics/analytics_sink.h"
#include "platform/dispatch.h"
#include "platform/settings.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <mutex>

namespace analytics_sink_test {

struct Batches {
    std::mutex mutex;
    QList<qx::ValueList> sent;
    bool accept = true;
    int size() {
        std::lock_guard lock(mutex);
        return static_cast<int>(sent.size());
    }
    qx::ValueList at(int i) {
        std::lock_guard lock(mutex);
        return sent.at(i);
    }
};

class SinkTest : public ::testing::Test {
protected:
    void TearDown() override { qx::Settings::shared().set(QStringLiteral("analytics.enabled"), true); }

    std::unique_ptr<qx::AnalyticsSink> makeSink(int batchSize = 50) {
        qx::AnalyticsSink::Options options;
        options.flushInterval = std::chrono::seconds(15);
        options.batchSize = batchSize;
        options.storeFile = store();
        options.clock = &clock;
        options.sender = [this](const QString &, const qx::ValueList &items, std::function<void(bool)> done) {
            bool accept = false;
            {
                std::lock_guard lock(batches.mutex);
                accept = batches.accept;
                if (accept) batches.sent.append(items);
            }
            done(accept);
        };
        return std::make_unique<qx::AnalyticsSink>(options);
    }
    QString store() const { return dir.filePath(QStringLiteral("Analytics/pending.json")); }
    static QStringList events(const qx::ValueList &items) {
        QStringList names;
        for (const qx::Value &item : items)
            names.append(item.toMap().value(QStringLiteral("event")).toString());
        return names;
    }

    qx::ManualClock clock;
    QTemporaryDir dir;
    Batches batches;
};

TEST_F(SinkTest, RecordsWaitForTheFlushIntervalAndCarryIdentityAndSuperProperties) {
    auto sink = makeSink();
    const qint64 recordedAt = clock.wallMs();
    sink->start(QStringLiteral("http://analytics.example"));
    sink->registerSuperProperties({{QStringLiteral("pcChannel"), QStringLiteral("iquarn")}});
    sink->track(QStringLiteral("a"), {{QStringLiteral("k"), 1}});
    sink->login(QStringLiteral("10001"));
    sink->track(QStringLiteral("b"), {{QStringLiteral("pcChannel"), QStringLiteral("own")}});
    sink->set(QStringLiteral("pcLanguage"), QStringLiteral("英文"));

    // A tick before the interval would have sent a first batch without the later records.
    clock.advanceMs(14999);
    sink->set(QStringLiteral("late"), true);
    clock.advanceMs(1);
    ASSERT_TRUE(qx::test::waitUntil([&] { return batches.size() == 1; }));
    const qx::ValueList items = batches.at(0);
    ASSERT_EQ(items.size(), 5);
    const qx::ValueMap first = items[0].toMap();
    const qx::ValueMap login = items[1].toMap();
    const qx::ValueMap second = items[2].toMap();
    EXPECT_EQ(first.value(QStringLiteral("type")), QStringLiteral("track"));
    EXPECT_EQ(
        first.value(QStringLiteral("properties")).toMap(),
        (qx::ValueMap{{QStringLiteral("k"), 1}, {QStringLiteral("pcChannel"), QStringLiteral("iquarn")}}));
    EXPECT_EQ(first.value(QStringLiteral("time")).toLongLong(), recordedAt);
    EXPECT_EQ(first.value(QStringLiteral("login")), false);
    EXPECT_NE(first.value(QStringLiteral("distinct_id")), QStringLiteral("10001"));
    EXPECT_EQ(login.value(QStringLiteral("type")), QStringLiteral("login"));
    EXPECT_EQ(second.value(QStringLiteral("distinct_id")), QStringLiteral("10001"));
    EXPECT_EQ(second.value(QStringLiteral("properties")).toMap().value(QStringLiteral("pcChannel")),
              QStringLiteral("own"));
    EXPECT_EQ(items[3].toMap().value(QStringLiteral("type")), QStringLiteral("profile_set"));
    EXPECT_EQ(sink->pendingCount(), 0);
    EXPECT_FALSE(QFile::exists(store()));

    sink->logout();
    EXPECT_NE(sink->distinctID(), QStringLiteral("10001"));
}

TEST_F(SinkTest, AFullBatchGoesAtOnce) {
    auto sink = makeSink(2);
    sink->track(QStringLiteral("a"), {{QStringLiteral("k"), 1}});
    sink->track(QStringLiteral("b"), {{QStringLiteral("k"), 1}});
    EXPECT_EQ(batches.size(), 0); // nothing before start
    sink->start(QString());
    sink->track(QStringLiteral("c"), {{QStringLiteral("k"), 1}});
    ASSERT_EQ(batches.size(), 1);
    EXPECT_EQ(events(batches.at(0)), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(sink->pendingCount(), 1);
}

// Round trip through the store file: what a failed send left is sent first by the next run.
TEST_F(SinkTest, AFailedBatchKeepsItsPlaceAndTheNextRunSendsIt) {
    {
        auto sink = makeSink(2);
        sink->start(QString());
        batches.accept = false;
        for (const char *name : {"a", "b", "c"})
            sink->track(QString::fromLatin1(name), {{QStringLiteral("k"), 1}});
        EXPECT_EQ(sink->pendingCount(), 3);
        ASSERT_TRUE(QFile::exists(store()));
    }
    batches.accept = true;
    auto next = makeSink(2);
    next->track(QStringLiteral("d"), {{QStringLiteral("k"), 1}});
    next->start(QString());
    EXPECT_EQ(next->pendingCount(), 4);
    next->flush();
    ASSERT_TRUE(qx::test::waitUntil([&] { return batches.size() == 2; }));
    EXPECT_EQ(
        events(batches.at(0)) + events(batches.at(1)),
        (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_FALSE(QFile::exists(store()));

    // A store file that is not a list of records is dropped, not fatal.
    QFile broken(store());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{oops");
    broken.close();
    auto third = makeSink(2);
    third->start(QString());
    EXPECT_EQ(third->pendingCount(), 0);
}

TEST_F(SinkTest, TheOffSettingKeepsAndSendsNothing) {
    auto sink = makeSink(1);
    sink->start(QString());
    batches.accept = false;
    sink->track(QStringLiteral("kept"), {{QStringLiteral("k"), 1}});
    ASSERT_TRUE(QFile::exists(store()));
    qx::Settings::shared().set(QStringLiteral("analytics.enabled"), false);
    batches.accept = true;
    sink->track(QStringLiteral("x"), {{QStringLiteral("k"), 1}});
    sink->set(QStringLiteral("p"), 1);
    sink->flush();
    EXPECT_EQ(batches.size(), 0);
    EXPECT_EQ(sink->pendingCount(), 0);
    EXPECT_FALSE(QFile::exists(store()));
}

} // namespace analytics_sink_test
