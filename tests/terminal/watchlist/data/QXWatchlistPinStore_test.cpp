#include "terminal/watchlist/data/QXWatchlistPinStore.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace QXWatchlistPinStoreTest {

TEST(QXWatchlistPinStore, GroupsKeepTheirPinsInOrderAndAnswerMembership) {
    QXWatchlistPinStore store;
    EXPECT_TRUE(store.pinnedSymbolsOfGroup(QStringLiteral("g1")).isEmpty());
    EXPECT_FALSE(store.isPinned(QStringLiteral("AAPL"), QStringLiteral("g1")));

    store.store({QStringLiteral("TSLA"), QStringLiteral("AAPL")}, QStringLiteral("g1"));
    EXPECT_EQ(store.pinnedSymbolsOfGroup(QStringLiteral("g1")), (QStringList{"TSLA", "AAPL"}));
    EXPECT_TRUE(store.isPinned(QStringLiteral("AAPL"), QStringLiteral("g1")));
    EXPECT_FALSE(store.isPinned(QStringLiteral("AAPL"), QStringLiteral("g2")));
    // A new list replaces the list and the set together.
    store.store({QStringLiteral("NVDA")}, QStringLiteral("g1"));
    EXPECT_FALSE(store.isPinned(QStringLiteral("AAPL"), QStringLiteral("g1")));
    EXPECT_TRUE(store.isPinned(QStringLiteral("NVDA"), QStringLiteral("g1")));

    store.store({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, QStringLiteral("g2"));
    const struct {
        QStringList symbols;
        bool pinned;
        QStringList expected;
    } cases[] = {
        {{"C"}, true, {"C", "A", "B"}},
        {{"D", "B"}, true, {"D", "B", "A", "C"}},
        {{"B"}, false, {"A", "C"}},
        {{"X"}, false, {"A", "B", "C"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(store.makePinnedSymbolsByApplying(c.symbols, c.pinned, QStringLiteral("g2")), c.expected)
            << c.symbols.join(',').toStdString();
    EXPECT_EQ(store.pinnedSymbolsOfGroup(QStringLiteral("g2")),
              (QStringList{"A", "B", "C"})); // nothing stored

    store.removeAll();
    EXPECT_TRUE(store.pinnedSymbolsOfGroup(QStringLiteral("g2")).isEmpty());
    EXPECT_FALSE(store.isPinned(QStringLiteral("NVDA"), QStringLiteral("g1")));
}

TEST(QXWatchlistPinStore, ReadersNeverSeeAListWithoutItsSet) {
    QXWatchlistPinStore store;
    const QStringList a{"A1", "A2"}, b{"B1"};
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i)
            store.store(i % 2 ? a : b, QStringLiteral("g"));
    });
    int mismatches = 0;
    for (int i = 0; i < 2000; ++i) {
        const QStringList list = store.pinnedSymbolsOfGroup(QStringLiteral("g"));
        for (const QString &symbol : list)
            if (!store.isPinned(symbol, QStringLiteral("g")) &&
                store.pinnedSymbolsOfGroup(QStringLiteral("g")) == list)
                ++mismatches;
    }
    writer.join();
    EXPECT_EQ(mismatches, 0);
}

} // namespace QXWatchlistPinStoreTest
