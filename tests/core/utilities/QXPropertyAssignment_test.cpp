#include "QXMappingTestModels.h"

#include "core/utilities/QXPropertyAssignment.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace qx_property_assignment_test {

using namespace qx_mapping_test;

struct VetoOrder : Order, QXPropertyAssignmentProtocol {
    bool needAssignProperty(const QString &property, const JSONObject::Mappable &) const override {
        return property != u"symbol";
    }
};

// The same names as Leg with other field types.
struct TextLeg : JSONObject::Mappable {
    QString symbol;
    QString ratio;
    void mapFields(Mapper &mapper) override {
        mapField(symbol, mapper[QStringLiteral("symbol")]);
        mapField(ratio, mapper[QStringLiteral("ratio")]);
    }
};

Order sampleOrder() {
    Order order;
    order.symbol = QStringLiteral("AAPL");
    order.quantity = qx::Decimal(100);
    order.side = Side::sell;
    order.kind = Kind::market;
    order.price = qx::Decimal::fromString("1.5");
    order.mainLeg = std::make_shared<Leg>();
    order.mainLeg->symbol = QStringLiteral("M");
    order.legs = {std::make_shared<Leg>()};
    return order;
}

TEST(QXPropertyAssignmentTest, TheModelCacheListsTheRoutinesFields) {
    FilledOrder order;
    const auto cache = QXObjectModelCacheManager::sharedManager().modelCacheOfClass(order);
    EXPECT_TRUE(cache->name().endsWith(u"FilledOrder"));
    QStringList names;
    for (const QXObjectPropertyCache &property : cache->propertiesCache())
        names.append(property.property());
    EXPECT_EQ(names.first(), u"symbol");
    EXPECT_TRUE(names.contains(u"quote.price"));
    EXPECT_TRUE(names.contains(u"venue")); // a renamed key by its output name
    EXPECT_TRUE(names.contains(u"account"));
    EXPECT_EQ(names.last(), u"remaining");
    ASSERT_TRUE(cache->property("remaining"));
    EXPECT_TRUE(cache->property("remaining")->isReadonly());
    EXPECT_FALSE(cache->property("filled")->isReadonly());
    EXPECT_EQ(QXObjectModelCacheManager::sharedManager().modelCacheOfClass(FilledOrder()), cache);
}

TEST(QXPropertyAssignmentTest, CopiesWritablePropertiesAndSharesReferences) {
    const Order source = sampleOrder();
    Order receiver;
    receiver.venue = QStringLiteral("kept"); // the source holds nothing there
    receiver.account = QStringLiteral("also kept");
    QXPropertyAssignment::assignPropertiesFrom(receiver, &source);
    EXPECT_EQ(receiver.symbol, u"AAPL");
    EXPECT_EQ(receiver.quantity, qx::Decimal(100));
    EXPECT_EQ(receiver.side, Side::sell);
    EXPECT_EQ(receiver.kind, Kind::market);
    EXPECT_EQ(receiver.price, qx::Decimal::fromString("1.5"));
    EXPECT_EQ(receiver.venue, u"kept");
    EXPECT_EQ(receiver.account, u"also kept");   // a null text is nothing
    EXPECT_EQ(receiver.mainLeg, source.mainLeg); // the same object, not a copy
    EXPECT_EQ(receiver.legs, source.legs);

    Order untouched;
    untouched.symbol = QStringLiteral("X");
    QXPropertyAssignment::assignPropertiesFrom(untouched, nullptr);
    EXPECT_EQ(untouched.symbol, u"X");
}

TEST(QXPropertyAssignmentTest, ReadOnlyVetoedAndFilteredPropertiesKeepTheirValues) {
    FilledOrder source;
    static_cast<Order &>(source) = sampleOrder();
    source.filled = qx::Decimal(40);
    source.remaining = qx::Decimal(60);

    FilledOrder receiver;
    receiver.remaining = qx::Decimal(1);
    QXPropertyAssignment::assignPropertiesFrom(receiver, &source);
    EXPECT_EQ(receiver.filled, qx::Decimal(40));
    EXPECT_EQ(receiver.remaining, qx::Decimal(1));

    VetoOrder vetoing;
    vetoing.symbol = QStringLiteral("MINE");
    QXPropertyAssignment::assignPropertiesFrom(vetoing, &source); // a subclass into a base's sibling
    EXPECT_EQ(vetoing.symbol, u"MINE");
    EXPECT_EQ(vetoing.quantity, qx::Decimal(100));

    Order filtered;
    QXPropertyAssignment::assignPropertiesFrom(filtered, &source, true, false,
                                               [](const QString &name) { return name == u"quantity"; });
    EXPECT_EQ(filtered.quantity, qx::Decimal(100));
    EXPECT_TRUE(filtered.symbol.isEmpty());

    const std::shared_ptr<Order> made = QXPropertyAssignment::assignPropertiesFrom<Order>(&source);
    EXPECT_EQ(made->symbol, u"AAPL");
}

TEST(QXPropertyAssignmentTest, DifferentFieldTypesConvertAsInAMapping) {
    TextLeg text;
    text.symbol = QStringLiteral("A");
    text.ratio = QStringLiteral("12");
    Leg leg;
    QXPropertyAssignment::assignPropertiesFrom(leg, &text);
    EXPECT_EQ(leg.symbol, u"A");
    EXPECT_EQ(leg.ratio, 12);

    text.ratio = QStringLiteral("many");
    leg.ratio = 3;
    QXPropertyAssignment::assignPropertiesFrom(leg, &text);
    EXPECT_EQ(leg.ratio, 3); // unconvertible: left as it was

    TextLeg back;
    QXPropertyAssignment::assignPropertiesFrom(back, &leg);
    EXPECT_EQ(back.ratio, u"3");
}

TEST(QXPropertyAssignmentTest, DictionariesSetPropertiesByNameOrReplacedKey) {
    Order order;
    order.side = Side::sell;
    order.quantity = qx::Decimal(1);
    QXPropertyAssignment::assignPropertiesFromDictionary(order,
                                                         {{"id", QStringLiteral("AAPL")},
                                                          {"quantity", QStringLiteral("12")},
                                                          {"action", qx::nullValue()},
                                                          {"outsideRth", QVariantList{}},
                                                          {"unknown", qint64(1)}},
                                                         {{"id", "symbol"}});
    EXPECT_EQ(order.symbol, u"AAPL");
    EXPECT_EQ(order.quantity, qx::Decimal(12));
    EXPECT_EQ(order.side, Side::sell);
    EXPECT_FALSE(order.outsideRth);

    FilledOrder filled;
    QXPropertyAssignment::assignPropertiesFromDictionary(filled,
                                                         {{"remaining", qint64(5)}, {"filled", qint64(2)}});
    EXPECT_EQ(filled.remaining, qx::Decimal(0));
    EXPECT_EQ(filled.filled, qx::Decimal(2));
}

TEST(QXPropertyAssignmentTest, CachesAreSafeToBuildFromSeveralThreads) {
    struct Fresh : Leg {};
    std::vector<std::thread> threads;
    std::vector<std::shared_ptr<const QXObjectModelCache>> caches(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&caches, t] {
            Fresh model;
            caches[t] = QXObjectModelCacheManager::sharedManager().modelCacheOfClass(model);
        });
    for (auto &thread : threads)
        thread.join();
    for (const auto &cache : caches)
        EXPECT_EQ(cache, caches.front());
}

} // namespace qx_property_assignment_test
