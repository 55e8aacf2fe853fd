// QXSaftyObjCArray and the containers QXArray, QXDictionary and QXHashTable.
#include "core/utilities/QXLockedContainers.h"
#include "core/utilities/QXSaftyObjCArray.h"

#include <gtest/gtest.h>

#include <QString>

#include <thread>
#include <vector>

namespace qx_locked_containers_test {

struct Request {
    int id = 0;
};

TEST(QXSaftyObjCArrayTest, StrongListKeepsOrderAndDuplicates) {
    QXSaftyObjCArray<Request> list(QXSaftyObjCArrayStrategyStrong);
    auto a = std::make_shared<Request>(Request{1});
    auto b = std::make_shared<Request>(Request{2});
    list.addObject(nullptr);
    list.addObject(a);
    list.addObject(b);
    list.addObject(a);
    EXPECT_EQ(list.count(), 3);
    EXPECT_FALSE(list.containsObject(nullptr));
    EXPECT_EQ(list.objectAtIndex(1), b);
    EXPECT_EQ(list.objectAtIndex(3), nullptr);
    EXPECT_EQ(list.objectAtIndex(-1), nullptr);
    list.removeObject(a); // every entry
    EXPECT_EQ(list.allObjects(), QList<std::shared_ptr<Request>>{b});
    list.removeObject(nullptr);
    EXPECT_EQ(list.count(), 1);
}

TEST(QXSaftyObjCArrayTest, WeakSetForgetsFreedObjects) {
    QXSaftyObjCArray<Request> set(QXSaftyObjCArrayStrategyWeak);
    auto kept = std::make_shared<Request>(Request{1});
    {
        auto freed = std::make_shared<Request>(Request{2});
        set.addObject(kept);
        set.addObject(kept);
        set.addObject(freed);
        EXPECT_EQ(set.count(), 2);
    }
    EXPECT_EQ(set.count(), 1);
    EXPECT_EQ(set.allObjects(), QList<std::shared_ptr<Request>>{kept});
    int walked = 0;
    set.enumerateObjectsUsingBlock([&](const std::shared_ptr<Request> &, qsizetype, bool &) { ++walked; });
    EXPECT_EQ(walked, 1);
}

TEST(QXSaftyObjCArrayTest, UnknownStrategiesDoNothing) {
    QXSaftyObjCArray<Request> list(7);
    auto a = std::make_shared<Request>();
    list.addObject(a);
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(list.containsObject(a));
    EXPECT_TRUE(list.allObjects().isEmpty());
    EXPECT_EQ(list.objectAtIndex(0), nullptr);
}

TEST(QXSaftyObjCArrayTest, BlocksMayChangeTheListTheyWalk) {
    QXSaftyObjCArray<Request> list(QXSaftyObjCArrayStrategyStrong);
    list.addObject(std::make_shared<Request>(Request{1}));
    list.addObject(std::make_shared<Request>(Request{2}));
    QList<int> seen;
    list.enumerateObjectsUsingBlock([&](const std::shared_ptr<Request> &r, qsizetype index, bool &stop) {
        seen.append(r->id);
        list.addObject(std::make_shared<Request>(Request{10 + int(index)})); // no deadlock
        stop = index == 0;
    });
    EXPECT_EQ(seen, QList<int>{1}); // the walk neither sees additions nor goes past stop
    EXPECT_EQ(list.count(), 3);
}

TEST(QXSaftyObjCArrayTest, ConcurrentAddsAreAllKept) {
    QXSaftyObjCArray<Request> list(QXSaftyObjCArrayStrategyStrong);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                list.addObject(std::make_shared<Request>(Request{i}));
                list.count();
            }
        });
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(list.count(), 2000);
}

TEST(QXArrayTest, InsertAccessAndEnumerate) {
    QXArray<QString> array({"a", "b"});
    array.insert("c", 2); // count appends
    array.insert("x", 4);
    array.insert("y", -1);
    EXPECT_EQ(array.objects(), (QList<QString>{"a", "b", "c"}));
    EXPECT_EQ(array.element(-1), std::nullopt);
    EXPECT_EQ(array.element(3), std::nullopt);
    EXPECT_EQ(array.element(1), u"b");

    QList<qsizetype> visited;
    array.enumerate([&](const QString &, qsizetype index, bool &stop) {
        visited.append(index);
        stop = index == 1;
    });
    EXPECT_EQ(visited, (QList<qsizetype>{0, 1}));

    array.append("a");
    array.remove("a"); // the first only
    EXPECT_EQ(array.objects(), (QList<QString>{"b", "c", "a"}));
    EXPECT_TRUE(array.contains("c"));
    array.remove("zzz");
    EXPECT_EQ(array.count(), 3);
}

TEST(QXDictionaryTest, NothingRemovesOrIsIgnoredByStrategy) {
    using Dict = QXDictionary<QString, int>;
    Dict removing({{"a", 1}}, Dict::SetStrategy::nilForRemove);
    removing.setValue("a", std::nullopt);
    EXPECT_EQ(removing.count(), 0);

    Dict ignoring({{"a", 1}}, Dict::SetStrategy::ignoreNil);
    ignoring.setValue("a", std::nullopt);
    EXPECT_EQ(ignoring.value("a"), 1);
    ignoring.modifyValue("a", [](std::optional<int> &v) { *v += 1; });
    ignoring.modifyValue("b", [](std::optional<int> &v) { v = 5; });
    EXPECT_EQ(ignoring.value("a"), 2);
    EXPECT_EQ(ignoring.removeValue("b"), 5);
    EXPECT_EQ(ignoring.removeValue("b"), std::nullopt);
    EXPECT_EQ(ignoring.keys(), QList<QString>{"a"});
    EXPECT_EQ(ignoring.values(), QList<int>{2});

    int walked = 0;
    Dict three({{"a", 1}, {"b", 2}, {"c", 3}});
    three.enumerate([&](const QString &, const int &, bool &stop) {
        ++walked;
        stop = true;
    });
    EXPECT_EQ(walked, 1);
}

TEST(QXHashTableTest, FreedObjectsLeaveTheTable) {
    auto kept = std::make_shared<Request>(Request{1});
    auto freed = std::make_shared<Request>(Request{2});
    QXHashTable<Request> table({kept, freed});
    EXPECT_EQ(table.count(), 2);
    freed.reset();
    EXPECT_EQ(table.count(), 1);
    EXPECT_TRUE(table.contains(kept));
    EXPECT_FALSE(table.contains(nullptr));
    int walked = 0;
    table.enumerate([&](const std::shared_ptr<Request> &object, bool &) { walked += object->id; });
    EXPECT_EQ(walked, 1);
    table.remove(kept);
    EXPECT_EQ(table.allObjects().size(), 0);
}

} // namespace qx_locked_containers_test
