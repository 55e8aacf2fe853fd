#include "ui/views/QXCachedListMerge.h"

#include <gtest/gtest.h>

namespace {

struct MergeModel : QXUpdateCacheProtocol {
    MergeModel(QString key, int value)
        : key(std::move(key))
        , value(value) {}
    QString uniqueCacheId() const override { return key; }
    QString key;
    int value;
};
using MergePtr = std::shared_ptr<MergeModel>;
using MergeList = QList<MergePtr>;

MergeList mergeList(const QString &keys, int value) {
    MergeList list;
    for (const QChar key : keys)
        list.append(std::make_shared<MergeModel>(QString(key), value));
    return list;
}

QString mergeKeys(const MergeList &list) {
    QString keys;
    for (const MergePtr &model : list)
        keys += model->key;
    return keys;
}

TEST(QXCachedListMergeTest, MergesByKeyKeepingCachedObjects) {
    const struct {
        const char *cached, *fresh, *result;
        bool changed;
        int updates;
    } cases[] = {
        {"ABC", "ABC", "ABC", false, 3}, {"AB", "BA", "BA", true, 2},
        {"AB", "A", "A", true, 1}, // shrinking at the end is a change
        {"A", "AD", "AD", true, 1},      {"ABC", "", "", true, 0},
        {"ABB", "B", "B", true, 1}, // the later duplicate is the cached one, at index 2
    };
    for (const auto &c : cases) {
        const MergeList cached = mergeList(QString::fromLatin1(c.cached), 1);
        const MergeList fresh = mergeList(QString::fromLatin1(c.fresh), 2);
        int updates = 0;
        bool changed = false;
        const auto merged = QXUpdateContainer::updateCaches<MergeModel>(
            cached, fresh,
            [&updates](const MergePtr &old, const MergePtr &now) {
                ++updates;
                old->value = now->value;
            },
            &changed);
        ASSERT_TRUE(merged);
        EXPECT_EQ(mergeKeys(*merged), QString::fromLatin1(c.result)) << c.cached << "→" << c.fresh;
        EXPECT_EQ(changed, c.changed) << c.cached << "→" << c.fresh;
        EXPECT_EQ(updates, c.updates) << c.cached << "→" << c.fresh;
        for (const MergePtr &model : *merged) {
            const bool wasCached =
                std::any_of(cached.begin(), cached.end(), [&](const MergePtr &m) { return m == model; });
            EXPECT_EQ(wasCached, QString::fromLatin1(c.cached).contains(model->key))
                << model->key.toStdString();
            EXPECT_EQ(model->value, 2); // updated in place, or fresh
        }
    }
}

TEST(QXCachedListMergeTest, AbsentListsAndModelsWithoutKeys) {
    const MergeList fresh = mergeList(QStringLiteral("AB"), 2);
    bool changed = false;
    auto merged = QXUpdateContainer::updateCaches<MergeModel>(MergeList(), fresh, {}, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(merged->first(), fresh.first()); // the fresh list itself

    changed = false;
    EXPECT_FALSE(QXUpdateContainer::updateCaches<MergeModel>(std::nullopt, std::nullopt, {}, &changed));
    EXPECT_TRUE(changed);

    changed = false;
    const MergeList cached = mergeList(QStringLiteral("AB"), 1);
    merged = QXUpdateContainer::updateCaches<MergeModel>(cached, std::nullopt, {}, &changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(merged->first(), cached.first());

    // A model without a key is never matched, even against another without one.
    const MergeList keyless{std::make_shared<MergeModel>(QString(), 1)};
    merged = QXUpdateContainer::updateCaches<MergeModel>(
        keyless, MergeList{std::make_shared<MergeModel>(QString(), 2)}, {}, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(merged->first()->value, 2);
}

} // namespace
