#include "core/persistence/QXLocalStorage.h"

#include <gtest/gtest.h>

namespace {

// The wrappers over an in-memory store (no default directory is needed for them).
class LocalStorage : public ::testing::Test {
protected:
    QXPersistence store{QStringLiteral("local-storage")};
};

TEST_F(LocalStorage, FirstReadGivesTheDefaultAndCachesIt) {
    QXLocalStorage::Storage<QString> text("p.timeInforce", QString(""), "TradeGroup", &store);
    EXPECT_EQ(text.wrappedValue(), "");
    store.setObjectForKeyInGroup(QStringLiteral("DAY"), "p.timeInforce", "TradeGroup");
    EXPECT_EQ(text.wrappedValue(), ""); // the cache holds

    QXLocalStorage::Storage<QString> fresh("p.timeInforce", QString(""), "TradeGroup", &store);
    EXPECT_EQ(fresh.wrappedValue(), "DAY");
    fresh.setWrappedValue("GTC");
    EXPECT_EQ(store.objectForKeyInGroup("p.timeInforce", "TradeGroup").toString(), "GTC");
    fresh.modifyWrappedValue([](QString &value) { value += "_X"; });
    EXPECT_EQ(store.objectForKeyInGroup("p.timeInforce", "TradeGroup").toString(), "GTC_X");
}

TEST_F(LocalStorage, TypedConversions) {
    store.setObjectForKeyInGroup(2.7, "real", "g");
    store.setObjectForKeyInGroup(QStringLiteral("text"), "text", "g");
    store.setObjectForKeyInGroup(qx::ValueList{"a", "b"}, "list", "g");
    store.setObjectForKeyInGroup(qx::ValueList{"a", 1}, "mixed", "g");

    EXPECT_EQ((QXLocalStorage::Storage<int>("real", 5, "g", &store).wrappedValue()), 2);
    EXPECT_TRUE((QXLocalStorage::Storage<bool>("real", false, "g", &store).wrappedValue()));
    EXPECT_EQ((QXLocalStorage::Storage<double>("text", 1.5, "g", &store).wrappedValue()), 1.5);
    // A stored value of another kind reads as the default and stays as it is.
    EXPECT_EQ((QXLocalStorage::Storage<qx::ValueMap>("list", {{"d", 1}}, "g", &store).wrappedValue()),
              (qx::ValueMap{{"d", 1}}));
    EXPECT_EQ((QXLocalStorage::Storage<QString>("real", QString("dflt"), "g", &store).wrappedValue()),
              "dflt");
    EXPECT_EQ((QXLocalStorage::Storage<QStringList>("list", {}, "g", &store).wrappedValue()),
              (QStringList{"a", "b"}));
    EXPECT_EQ((QXLocalStorage::Storage<QStringList>("mixed", {"z"}, "g", &store).wrappedValue()),
              QStringList{"z"});
    EXPECT_EQ(store.objectForKeyInGroup("list", "g").toList().size(), 2);

    // Written values land in their typed form.
    QXLocalStorage::Storage<quint64> big("big", 0, "g", &store);
    big.setWrappedValue(18446744073709551615ull);
    EXPECT_EQ(store.uintegerForKeyInGroup("big", "g"), 18446744073709551615ull);
    QXLocalStorage::Storage<float> half("half", 0.0f, "g", &store);
    half.setWrappedValue(0.5f);
    EXPECT_EQ(store.objectForKeyInGroup("half", "g").metaType(), QMetaType::fromType<float>());
}

TEST_F(LocalStorage, OptionalStorage) {
    // Numbers always read as a value; other kinds may be absent and stay uncached.
    QXLocalStorage::OptionalStorage<bool> flag("flag", std::nullopt, "g", &store);
    EXPECT_EQ(flag.wrappedValue(), std::optional<bool>(false));
    QXLocalStorage::OptionalStorage<qx::ValueMap> panel("panel", std::nullopt, "PresentPanelGroup", &store);
    EXPECT_FALSE(panel.wrappedValue().has_value());
    store.setObjectForKeyInGroup(qx::ValueMap{{"a", 1}}, "panel", "PresentPanelGroup");
    EXPECT_EQ(panel.wrappedValue(), std::optional<qx::ValueMap>(qx::ValueMap{{"a", 1}}));

    // Assigning no value removes the key, so the store stays writable.
    panel.setWrappedValue(std::nullopt);
    EXPECT_FALSE(store.objectForKeyInGroup("panel", "PresentPanelGroup").isValid());
    EXPECT_FALSE(panel.wrappedValue().has_value());
    EXPECT_TRUE(store.setObjectForKeyInGroup(1, "other", "PresentPanelGroup"));

    QXLocalStorage::OptionalStorage<QString> withDefault("name", QString("dflt"), "g", &store);
    EXPECT_EQ(withDefault.wrappedValue(), std::optional<QString>("dflt"));
    withDefault.modifyWrappedValue([](std::optional<QString> &value) { value.reset(); });
    EXPECT_FALSE(store.objectForKeyInGroup("name", "g").isValid());
}

TEST_F(LocalStorage, WithoutAGroupOnlyTheCacheChanges) {
    QXLocalStorage::Storage<int> ungrouped("k", 1, QString(), &store);
    ungrouped.setWrappedValue(7);
    EXPECT_EQ(ungrouped.wrappedValue(), 7);
    EXPECT_TRUE(store.allObjects().isEmpty());
    EXPECT_EQ(&QXLocalStorage::shared(), &QXLocalStorage::shared());
}

} // namespace
