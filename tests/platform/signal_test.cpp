#include "platform/dispatch.h"
#include "platform/notification_signal.h"
#include "platform/signal.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

template <class T> struct Recorder {
    std::vector<T> values;
    std::optional<qx::Error> error;
    int completions = 0;

    qx::Disposable subscribe(const qx::Signal<T> &s) {
        return s.subscribe([this](const T &v) { values.push_back(v); },
                           [this](const qx::Error &e) { error = e; }, [this] { ++completions; });
    }
    bool ended() const { return completions > 0 || error.has_value(); }
};

qx::Error failure(qint64 code) {
    return qx::Error{QStringLiteral("test"), code, QStringLiteral("failed"), {}};
}

qx::Signal<int> range(int from, int to, int *produced = nullptr) {
    return qx::Signal<int>::create([from, to, produced](const qx::Observer<int> &o) {
        for (int i = from; i <= to && !o.isDisposed(); ++i) {
            if (produced) ++*produced;
            o.sendNext(i);
        }
        o.sendCompleted();
    });
}

TEST(SignalTest, IsColdAndEndsOnce) {
    int runs = 0;
    int cleanups = 0;
    auto s = qx::Signal<int>::create([&](const qx::Observer<int> &o) {
        ++runs;
        o.onDispose([&] { ++cleanups; });
        o.sendNext(1);
        o.sendCompleted();
        o.sendNext(2); // after the end: dropped
        o.sendError(failure(1));
        o.sendCompleted();
    });
    EXPECT_EQ(runs, 0);
    Recorder<int> a, b;
    a.subscribe(s);
    b.subscribe(s);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(a.values, std::vector<int>{1});
    EXPECT_EQ(a.completions, 1);
    EXPECT_FALSE(a.error);
    EXPECT_EQ(cleanups, 2); // the end disposes what the producer set up
}

TEST(SignalTest, DisposingMidStreamStopsTheProducer) {
    int produced = 0;
    std::vector<int> seen;
    qx::Disposable outer = qx::Disposable::create();
    range(1, 1000, &produced)
        .subscribeInto(outer,
                       [&](const int &v) {
                           seen.push_back(v);
                           if (v == 3) outer.dispose();
                       },
                       {}, {});
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(produced, 3);
}

struct ChainCase {
    const char *name;
    std::function<qx::Signal<int>(qx::Signal<int>)> chain;
    std::vector<int> input;
    std::vector<int> expected;
    int expectedProduced; // how many input values the source had to produce (-1: all)
};

void PrintTo(const ChainCase &c, std::ostream *os) {
    *os << c.name;
}

class SignalChainTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(SignalChainTest, ProducesTheExpectedValuesAndCompletes) {
    const ChainCase &c = GetParam();
    int produced = 0;
    auto source = qx::Signal<int>::create([&](const qx::Observer<int> &o) {
        for (int v : c.input) {
            if (o.isDisposed()) return;
            ++produced;
            o.sendNext(v);
        }
        o.sendCompleted();
    });
    Recorder<int> r;
    r.subscribe(c.chain(source));
    EXPECT_EQ(r.values, c.expected);
    EXPECT_EQ(r.completions, 1);
    EXPECT_EQ(produced, c.expectedProduced < 0 ? static_cast<int>(c.input.size()) : c.expectedProduced);
}

const ChainCase kChainCases[] = {
    {"Map", [](auto s) { return s.map([](int v) { return v * 10; }); }, {1, 2, 3}, {10, 20, 30}, -1},
    {"Filter",
     [](auto s) { return s.filter([](int v) { return v % 2 == 1; }); },
     {1, 2, 3, 4, 5},
     {1, 3, 5},
     -1},
    {"TakeStopsTheSource", [](auto s) { return s.take(2); }, {7, 8, 9, 10}, {7, 8}, 2},
    {"TakeZero", [](auto s) { return s.take(0); }, {1, 2}, {}, 0},
    {"TakeMoreThanThere", [](auto s) { return s.take(5); }, {1, 2}, {1, 2}, -1},
    {"DistinctUntilChanged",
     [](auto s) { return s.distinctUntilChanged(); },
     {1, 1, 2, 2, 1, 3, 3},
     {1, 2, 1, 3},
     -1},
    {"StartWith", [](auto s) { return s.startWith(0); }, {1, 2}, {0, 1, 2}, -1},
    {"ChainInOrder",
     [](auto s) { return s.map([](int v) { return v + 1; }).filter([](int v) { return v > 2; }).take(2); },
     {1, 2, 3, 4, 5},
     {3, 4},
     3},
    {"FlatMapOfSynchronousSignals",
     [](auto s) { return s.flatMap([](int v) {
                      return qx::Signal<int>::fromList({v, v});
                  }); },
     {1, 2},
     {1, 1, 2, 2},
     -1},
    {"ConcatWith", [](auto s) { return s.concatWith(qx::Signal<int>::just(99)); }, {1}, {1, 99}, -1},
};

INSTANTIATE_TEST_SUITE_P(Table, SignalChainTest, ::testing::ValuesIn(kChainCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SignalTest, ErrorsPassThroughOperatorsAndEndTheStream) {
    auto failing = qx::Signal<int>::create([](const qx::Observer<int> &o) {
        o.sendNext(1);
        o.sendError(failure(42));
    });
    Recorder<int> r;
    r.subscribe(failing.map([](int v) { return v * 2; })
                    .filter([](int) { return true; })
                    .concatWith(qx::Signal<int>::just(5)));
    EXPECT_EQ(r.values, std::vector<int>{2});
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->code, 42);
    EXPECT_EQ(r.completions, 0);

    Recorder<int> recovered;
    recovered.subscribe(
        failing.catchError([](const qx::Error &e) { return qx::Signal<int>::just(int(e.code)); }));
    EXPECT_EQ(recovered.values, (std::vector<int>{1, 42}));
    EXPECT_EQ(recovered.completions, 1);
}

TEST(SignalTest, ConcatSubscribesToTheNextOnlyAfterTheFormerCompletes) {
    qx::Subject<int> first, second;
    Recorder<int> r;
    r.subscribe(qx::Signal<int>::concat({first.signal(), second.signal()}));
    EXPECT_EQ(second.observerCount(), 0u);
    first.sendNext(1);
    second.sendNext(100); // nobody listens to it yet
    first.sendCompleted();
    EXPECT_EQ(second.observerCount(), 1u);
    second.sendNext(2);
    second.sendCompleted();
    EXPECT_EQ(r.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(r.completions, 1);
}

TEST(SignalTest, ConcatOfManySynchronousSignalsDoesNotNest) {
    std::vector<qx::Signal<int>> many(20000, qx::Signal<int>::just(1));
    int sum = 0;
    bool done = false;
    qx::Signal<int>::concat(many).subscribe([&](const int &v) { sum += v; }, {}, [&] { done = true; });
    EXPECT_EQ(sum, 20000);
    EXPECT_TRUE(done);
}

TEST(SignalTest, MergeInterleavesAndEndsWithTheLastSourceOrTheFirstError) {
    qx::Subject<int> a, b;
    Recorder<int> r;
    r.subscribe(a.signal().mergeWith(b.signal()));
    a.sendNext(1);
    b.sendNext(2);
    a.sendCompleted();
    b.sendNext(3);
    EXPECT_EQ(r.completions, 0);
    b.sendCompleted();
    EXPECT_EQ(r.values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r.completions, 1);

    qx::Subject<int> c, d;
    Recorder<int> failed;
    failed.subscribe(qx::Signal<int>::merge({c.signal(), d.signal()}));
    c.sendError(failure(7));
    EXPECT_TRUE(failed.error);
    EXPECT_EQ(d.observerCount(), 0u); // the other source was disposed
}

TEST(SignalTest, FlatMapCompletesAfterOuterAndAllInner) {
    qx::Subject<int> outer;
    std::vector<qx::Subject<int>> inners(2);
    Recorder<int> r;
    r.subscribe(outer.signal().flatMap([&](int i) { return inners[i].signal(); }));
    outer.sendNext(0);
    outer.sendNext(1);
    inners[1].sendNext(10);
    inners[0].sendNext(20);
    outer.sendCompleted();
    inners[0].sendCompleted();
    EXPECT_EQ(r.completions, 0);
    inners[1].sendCompleted();
    EXPECT_EQ(r.values, (std::vector<int>{10, 20}));
    EXPECT_EQ(r.completions, 1);
}

TEST(SignalTest, FlatMapLatestDropsThePreviousInner) {
    qx::Subject<int> outer;
    std::vector<qx::Subject<int>> inners(2);
    Recorder<int> r;
    r.subscribe(outer.signal().flatMapLatest([&](int i) { return inners[i].signal(); }));
    outer.sendNext(0);
    inners[0].sendNext(1);
    outer.sendNext(1);
    EXPECT_EQ(inners[0].observerCount(), 0u);
    inners[0].sendNext(2); // ignored
    inners[1].sendNext(3);
    outer.sendCompleted();
    EXPECT_EQ(r.completions, 0); // the latest inner still runs
    inners[1].sendCompleted();
    EXPECT_EQ(r.values, (std::vector<int>{1, 3}));
    EXPECT_EQ(r.completions, 1);
}

TEST(SignalTest, CombineLatestWaitsForAllThenSendsEveryChange) {
    qx::Subject<int> a;
    qx::Subject<QString> b;
    std::vector<std::tuple<int, QString>> seen;
    bool done = false;
    qx::combineLatest(a.signal(), b.signal())
        .subscribe([&](const std::tuple<int, QString> &t) { seen.push_back(t); }, {}, [&] { done = true; });
    a.sendNext(1);
    a.sendNext(2);
    EXPECT_TRUE(seen.empty());
    b.sendNext(QStringLiteral("x"));
    a.sendNext(3);
    a.sendCompleted();
    EXPECT_FALSE(done);
    b.sendNext(QStringLiteral("y"));
    b.sendCompleted();
    EXPECT_TRUE(done);
    const std::vector<std::tuple<int, QString>> expected{
        {2, QStringLiteral("x")}, {3, QStringLiteral("x")}, {3, QStringLiteral("y")}};
    EXPECT_EQ(seen, expected);

    // A source that ends without a value ends the combination: nothing could ever be sent.
    qx::Subject<int> c, d;
    Recorder<std::vector<int>> list;
    list.subscribe(qx::combineLatest(std::vector<qx::Signal<int>>{c.signal(), d.signal()}));
    c.sendNext(1);
    d.sendCompleted();
    EXPECT_EQ(list.completions, 1);
    EXPECT_EQ(c.observerCount(), 0u);

    Recorder<std::vector<int>> none;
    none.subscribe(qx::combineLatest(std::vector<qx::Signal<int>>{}));
    EXPECT_EQ(none.completions, 1);
}

TEST(SignalTest, ZipPairsByPositionAndEndsWithTheShorterSource) {
    qx::Subject<int> a, b;
    std::vector<std::tuple<int, int>> seen;
    bool done = false;
    qx::zipSignals(a.signal(), b.signal())
        .subscribe([&](const std::tuple<int, int> &t) { seen.push_back(t); }, {}, [&] { done = true; });
    a.sendNext(1);
    a.sendNext(2);
    a.sendNext(3);
    a.sendCompleted();
    b.sendNext(10);
    EXPECT_FALSE(done);
    b.sendNext(20);
    b.sendNext(30); // pairs the last queued value of `a`: zip ends
    EXPECT_TRUE(done);
    EXPECT_EQ(seen, (std::vector<std::tuple<int, int>>{{1, 10}, {2, 20}, {3, 30}}));
}

TEST(SubjectTest, PublishBehaviourAndReplay) {
    qx::Subject<int> publish;
    publish.sendNext(1);
    Recorder<int> p;
    p.subscribe(publish.signal());
    publish.sendNext(2);
    publish.sendCompleted();
    EXPECT_EQ(p.values, std::vector<int>{2});
    Recorder<int> late;
    late.subscribe(publish.signal());
    EXPECT_TRUE(late.values.empty());
    EXPECT_EQ(late.completions, 1);

    qx::BehaviorSubject<int> behaviour(5);
    Recorder<int> b1;
    b1.subscribe(behaviour.signal());
    behaviour.sendNext(6);
    Recorder<int> b2;
    b2.subscribe(behaviour.signal());
    EXPECT_EQ(b1.values, (std::vector<int>{5, 6}));
    EXPECT_EQ(b2.values, std::vector<int>{6});
    EXPECT_EQ(behaviour.value(), 6);

    qx::ReplaySubject<int> replay;
    Recorder<int> r0;
    r0.subscribe(replay.signal());
    EXPECT_TRUE(r0.values.empty()); // nothing to replay yet
    replay.sendNext(1);
    replay.sendNext(2);
    replay.sendError(failure(3));
    Recorder<int> r1;
    r1.subscribe(replay.signal());
    EXPECT_EQ(r1.values, std::vector<int>{2});
    ASSERT_TRUE(r1.error);
    EXPECT_EQ(r1.error->code, 3);
}

TEST(SubjectTest, ReentrantSendsAndDisposalInsideAHandler) {
    qx::Subject<int> subject;
    std::vector<int> first, second;
    qx::Disposable firstSub = qx::Disposable::create();
    subject.signal().subscribeInto(firstSub,
                                   [&](const int &v) {
                                       first.push_back(v);
                                       if (v == 1) subject.sendNext(2); // re-entrant send from a handler
                                       if (v == 3) firstSub.dispose();  // ends itself while being called
                                   },
                                   {}, {});
    subject.signal().subscribe([&](const int &v) { second.push_back(v); });
    subject.sendNext(1);
    subject.sendNext(3);
    subject.sendNext(4);
    EXPECT_EQ(first, (std::vector<int>{1, 2, 3}));
    // The nested send reaches the second subscriber before the value that caused it.
    EXPECT_EQ(second, (std::vector<int>{2, 1, 3, 4}));
    EXPECT_EQ(subject.observerCount(), 1u);

    // take(1) whose handler feeds the source again completes exactly once.
    qx::Subject<int> loop;
    Recorder<int> once;
    once.subscribe(loop.signal().take(1).doNext([&](int v) { loop.sendNext(v + 1); }));
    loop.sendNext(1);
    EXPECT_EQ(once.values, std::vector<int>{1});
    EXPECT_EQ(once.completions, 1);
    EXPECT_EQ(loop.observerCount(), 0u);
}

TEST(SignalTimeTest, DebounceSendsTheLastValueOfABurst) {
    qx::ManualClock clock;
    qx::ManualExecutor exec;
    qx::Subject<int> s;
    Recorder<int> r;
    r.subscribe(s.signal().debounce(300ms, exec, clock));
    s.sendNext(1);
    clock.advanceMs(100);
    s.sendNext(2);
    clock.advanceMs(100);
    s.sendNext(3);
    clock.advanceMs(299);
    exec.runUntilIdle();
    EXPECT_TRUE(r.values.empty());
    clock.advanceMs(1);
    exec.runUntilIdle();
    EXPECT_EQ(r.values, std::vector<int>{3});
    s.sendNext(4);
    s.sendCompleted(); // a waiting value goes out before the end
    EXPECT_EQ(r.values, (std::vector<int>{3, 4}));
    EXPECT_EQ(r.completions, 1);
    clock.advanceMs(1000);
    EXPECT_EQ(exec.runUntilIdle(), 0u);
}

TEST(SignalTimeTest, ThrottleLetsTheFirstThroughAndTheLatestAtTheWindowEnd) {
    qx::ManualClock clock;
    qx::ManualExecutor exec;
    qx::Subject<int> s;
    Recorder<int> latest, firstOnly;
    latest.subscribe(s.signal().throttle(1s, true, exec, clock));
    firstOnly.subscribe(s.signal().throttle(1s, false, exec, clock));
    s.sendNext(1); // out at once
    clock.advanceMs(100);
    s.sendNext(2);
    s.sendNext(3);
    EXPECT_EQ(latest.values, std::vector<int>{1});
    clock.advanceMs(900);
    exec.runUntilIdle();
    EXPECT_EQ(latest.values, (std::vector<int>{1, 3}));
    EXPECT_EQ(firstOnly.values, std::vector<int>{1});
    clock.advanceMs(1000); // the window opened by 3 closes empty
    exec.runUntilIdle();
    s.sendNext(4);
    EXPECT_EQ(latest.values, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(firstOnly.values, (std::vector<int>{1, 4}));
}

TEST(SignalTimeTest, TimeoutFailsASignalThatDoesNotEndInTime) {
    qx::ManualClock clock;
    qx::ManualExecutor exec;
    qx::Subject<int> slow, fast;
    Recorder<int> a, b;
    a.subscribe(slow.signal().take(1).timeout(3s, exec, clock));
    b.subscribe(fast.signal().take(1).timeout(3s, exec, clock));
    fast.sendNext(9);
    clock.advanceMs(3000);
    exec.runUntilIdle();
    ASSERT_TRUE(a.error);
    EXPECT_TRUE(a.error->isTimeout());
    EXPECT_EQ(slow.observerCount(), 0u);
    EXPECT_EQ(b.values, std::vector<int>{9});
    EXPECT_EQ(b.completions, 1);
    EXPECT_FALSE(b.error);
}

TEST(SignalTimeTest, DeliverOnPostsEveryEventInOrderAndDropsThemAfterDisposal) {
    qx::ManualExecutor exec;
    Recorder<int> r;
    r.subscribe(range(1, 3).deliverOn(exec));
    EXPECT_TRUE(r.values.empty());
    exec.runUntilIdle();
    EXPECT_EQ(r.values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r.completions, 1);

    Recorder<int> gone;
    auto sub = gone.subscribe(range(1, 3).deliverOn(exec));
    sub.dispose();
    exec.runUntilIdle();
    EXPECT_TRUE(gone.values.empty());
    EXPECT_EQ(gone.completions, 0);
}

TEST(SignalTimeTest, DeliverOnMainFromAWorker) {
    qx::Subject<int> s;
    std::vector<int> values;
    bool allOnMain = true;
    s.signal().deliverOnMain().subscribe([&](const int &v) {
        allOnMain = allOnMain && qx::dispatch::isMainThread();
        values.push_back(v);
    });
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i)
            s.sendNext(i);
    });
    worker.join();
    ASSERT_TRUE(qx::test::waitUntil([&] { return values.size() == 50; }));
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(values[i], i);
    EXPECT_TRUE(allOnMain);
}

TEST(SignalTest, TakeUntilEndsOnTheTrigger) {
    qx::Subject<int> s;
    qx::Subject<qx::Unit> stop;
    Recorder<int> r;
    r.subscribe(s.signal().takeUntil(stop.signal()));
    s.sendNext(1);
    stop.sendNext({});
    s.sendNext(2);
    EXPECT_EQ(r.values, std::vector<int>{1});
    EXPECT_EQ(r.completions, 1);
    EXPECT_EQ(s.observerCount(), 0u);
    EXPECT_EQ(stop.observerCount(), 0u);
}

TEST(SignalTest, DisposeBagEndsSubscriptionsWithItsOwner) {
    qx::Subject<int> s;
    int seen = 0;
    {
        qx::DisposeBag bag;
        bag += s.signal().subscribe([&](const int &) { ++seen; });
        bag += s.signal().map([](int v) { return v; }).subscribe([&](const int &) { ++seen; });
        s.sendNext(1);
        EXPECT_EQ(s.observerCount(), 2u);
    }
    s.sendNext(2);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(s.observerCount(), 0u);
}

TEST(SignalTest, NotificationsAsASignal) {
    qx::NotificationCenter center;
    const QString name = QStringLiteral("com.iquarn.notification.signalTest");
    std::vector<QString> objects;
    auto sub = qx::notificationSignal(name, center)
                   .map([](const qx::Notification &n) { return n.object.toString(); })
                   .subscribe([&](const QString &o) { objects.push_back(o); });
    center.post(name, QStringLiteral("a"));
    center.post(QStringLiteral("other"), QStringLiteral("x"));
    center.post(name, QStringLiteral("b"));
    EXPECT_EQ(objects, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(center.observerCount(), 1u);
    sub.dispose();
    EXPECT_EQ(center.observerCount(), 0u);
}

TEST(SignalTest, FinishedInnerSubscriptionsEndWhileTheOuterOneLives) {
    qx::Subject<int> outer;
    int cleanups = 0;
    auto inner = qx::Signal<int>::create([&](const qx::Observer<int> &o) {
        o.onDispose([&] { ++cleanups; });
        o.sendNext(1);
        o.sendCompleted();
    });
    int values = 0;
    auto sub = outer.signal().flatMap([&](int) { return inner; }).subscribe([&](const int &) { ++values; });
    for (int i = 0; i < 100; ++i)
        outer.sendNext(i);
    EXPECT_EQ(values, 100);
    EXPECT_EQ(cleanups, 100);
    EXPECT_FALSE(sub.isDisposed());
    sub.dispose();
    EXPECT_EQ(outer.observerCount(), 0u);
}

} // namespace
