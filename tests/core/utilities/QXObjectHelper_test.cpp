#include "core/utilities/QXBlockObservable.h"
#include "core/utilities/QXObjectHelper.h"
#include "platform/number.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <set>
#include <thread>

namespace QXObjectHelperTest {

TEST(QXObjectHelper, NilTolerantEquality) {
    const struct {
        QVariant a;
        QVariant b;
        bool equal;
    } cases[] = {
        {QVariant(), QVariant(), true},
        {QVariant(), QVariant(1), false},
        {QVariant(1), QVariant(), false},
        {QVariant(1), QVariant(1.0), true},
        {QVariant(qint64(2)), QVariant(2u), true},
        {QVariant(quint64(~0ull)), QVariant(qint64(-1)), false},
        {QVariant(QString("a")), QVariant(QString("a")), true},
        {QVariant(QString("a")), QVariant(QString("A")), false},
        {QVariantList{1, "a"}, QVariantList{1.0, "a"}, true},
        {QVariantList{1}, QVariantList{1, 2}, false},
        {QVariantList{}, QVariantList{}, true},
        {QVariantList{QVariantList{1}}, QVariantList{QVariantList{2}}, false},
        {QVariant(QString("1")), QVariant(1), false},
        {QVariant::fromValue(qx::Decimal::fromString("1.50")), QVariant(1.5), true},
        {QVariant::fromValue(qx::Number(2)), QVariant(qint64(2)), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.a.toString().toStdString() + " / " + c.b.toString().toStdString());
        EXPECT_EQ(QXObjectHelper::isObject(c.a, c.b), c.equal);
    }
    EXPECT_TRUE(QXObjectHelper::isObject(std::shared_ptr<int>(), std::shared_ptr<int>()));
    EXPECT_TRUE(QXObjectHelper::isObject(std::make_shared<int>(3), std::make_shared<int>(3)));
    EXPECT_FALSE(QXObjectHelper::isObject(std::make_shared<int>(3), std::shared_ptr<int>()));

    EXPECT_TRUE(QXObjectHelper::isEqualToAny(QString("SZ"), QStringList{"SH", "SZ"}));
    EXPECT_FALSE(QXObjectHelper::isEqualToAny(QString("SZ"), QStringList{}));
    EXPECT_TRUE(QXObjectHelper::isValidObject<QString>(QVariant(QString("x"))));
    EXPECT_FALSE(QXObjectHelper::isValidObject<QString>(QVariant(1)));
    QTimer timer;
    EXPECT_TRUE(QXObjectHelper::isValidObject<QTimer>(&timer));
    EXPECT_FALSE(QXObjectHelper::isValidObject<QTimer>(static_cast<QObject *>(nullptr)));
}

TEST(QXObjectHelper, IdentifiersAreMadeOnceAndKept) {
    QObject a;
    QObject b;
    const QString id = QXObjectHelper::objectIdentifier(&a);
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(QXObjectHelper::objectIdentifier(&a), id);
    EXPECT_NE(QXObjectHelper::objectIdentifier(&b), id);
    QXObjectHelper::setObjectIdentifier(&b, "com.iquarn.window");
    EXPECT_EQ(QXObjectHelper::objectIdentifier(&b), "com.iquarn.window");
    EXPECT_TRUE(QXObjectHelper::objectIdentifier(nullptr).isNull());

    // First reads racing on several threads agree on one identifier.
    struct Work : QXIdentifiedObject {};
    Work work;
    std::vector<QString> seen(8);
    std::vector<std::thread> threads;
    for (auto &s : seen)
        threads.emplace_back([&work, &s] { s = work.objectIdentifier(); });
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(std::set<QString>(seen.begin(), seen.end()).size(), 1u);
    work.setObjectIdentifier("w");
    EXPECT_EQ(work.objectIdentifier(), "w");
}

TEST(QXObjectHelper, WeakObjectsGoWithTheirObject) {
    QObject receiver;
    auto *shell = new QObject;
    QXObjectHelper::setWeakObject(&receiver, shell, "com.iquarn.shellAssociationKey");
    EXPECT_EQ(QXObjectHelper::weakObjectWithKey(&receiver, "com.iquarn.shellAssociationKey"), shell);
    EXPECT_EQ(QXObjectHelper::weakObjectWithKey(&receiver, "other"), nullptr);
    delete shell;
    EXPECT_EQ(QXObjectHelper::weakObjectWithKey(&receiver, "com.iquarn.shellAssociationKey"), nullptr);

    QObject other;
    QXObjectHelper::setWeakObject(&receiver, &other, "k");
    QXObjectHelper::setWeakObject(&receiver, nullptr, "k");
    EXPECT_EQ(QXObjectHelper::weakObjectWithKey(&receiver, "k"), nullptr);
}

// A model whose setter reports its changes.
class PriceModel : public QXBlockObservable {
public:
    void setPrice(const qx::Value &price) {
        const qx::Value old = m_price;
        m_price = price;
        didChangeValueForKey("price", old, price);
    }

private:
    qx::Value m_price;
};

struct Call {
    QString who;
    QVariant oldValue;
    QVariant newValue;
};

TEST(QXBlockObservable, ObserversSeeOldAndNewLatestFirstWhileAlive) {
    PriceModel model;
    std::vector<Call> calls;
    auto record = [&calls](const char *who) {
        return
            [&calls, who](QXBlockObservable &, const QString &key, const qx::Value &o, const qx::Value &n) {
                EXPECT_EQ(key, "price");
                calls.push_back({who, o, n});
            };
    };
    auto first = std::make_shared<int>(1);
    auto second = std::make_shared<int>(2);
    model.addObserver(first, "price", record("first"));
    model.addObserver(second, "price", record("second"));
    model.addObserver(second, "volume", record("volume"));
    model.addObserver(std::shared_ptr<int>(), "price", record("nobody")); // ignored
    model.addObserver(first, "", record("no key"));                       // ignored

    model.setPrice(1);
    model.setPrice(2);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].who, "second");
    EXPECT_EQ(calls[3].who, "first");
    EXPECT_EQ(calls[3].oldValue, QVariant(1));
    EXPECT_EQ(calls[3].newValue, QVariant(2));

    second.reset(); // gone: dropped at the next change
    calls.clear();
    model.setPrice(3);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].who, "first");
    EXPECT_EQ(model.observerCountForKey("price"), 1);
}

TEST(QXBlockObservable, QObjectObserversAndRegistrationDuringACall) {
    PriceModel model;
    int calls = 0;
    auto *observer = new QObject;
    model.addObserver(observer, "price",
                      [&](QXBlockObservable &object, const QString &, const qx::Value &, const qx::Value &) {
                          ++calls;
                          // Blocks run outside the lock: registering from inside one must not deadlock.
                          if (calls == 1)
                              object.addObserver(observer, "price",
                                                 [&](auto &, auto &, auto &, auto &) { ++calls; });
                      });
    model.setPrice(1);
    EXPECT_EQ(calls, 1);
    model.setPrice(2);
    EXPECT_EQ(calls, 3); // both registrations now
    delete observer;
    model.setPrice(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(model.observerCountForKey("price"), 0);
}

} // namespace QXObjectHelperTest
