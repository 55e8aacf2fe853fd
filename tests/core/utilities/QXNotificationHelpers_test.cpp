#include "core/utilities/QXNotificationHelpers.h"

#include "core/utilities/QXWeakAssociationObject.h"
#include "platform/decimal.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

namespace QXNotificationHelpersTest {

struct HelperRecord {
    int id = 0;
};

TEST(QXNotificationCenterExtension, ShortcutsPostToTheDefaultCentreAtOnce) {
    const QString name = QStringLiteral("com.iquarn.notification.test.shortcuts");
    std::vector<qx::Notification> seen;
    const auto sub = QXNotificationCenterExtension::signalAddObserver(name).subscribe(
        [&](const qx::Notification &n) { seen.push_back(n); });
    const qx::ValueMap info{{QStringLiteral("k"), 1}};
    QXNotificationCenterExtension::postNotificationName(name);
    QXNotificationCenterExtension::postNotificationNameObject(name, QStringLiteral("obj"));
    QXNotificationCenterExtension::postNotificationNameUserInfo(name, info);
    QXNotificationCenterExtension::postNotificationNameObjectUserInfo(name, 7, info);
    QXNotificationCenterExtension::postNotificationName(QStringLiteral("com.iquarn.notification.test.other"));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(qx::isNullValue(seen[0].object));
    EXPECT_TRUE(seen[0].userInfo.isEmpty());
    EXPECT_EQ(seen[1].object, QVariant(QStringLiteral("obj")));
    EXPECT_TRUE(seen[1].userInfo.isEmpty());
    EXPECT_TRUE(qx::isNullValue(seen[2].object));
    EXPECT_EQ(seen[2].userInfo, info);
    EXPECT_EQ(seen[3].object, QVariant(7));
    EXPECT_EQ(seen[3].userInfo, info);

    // Disposing ends the observation.
    sub.dispose();
    QXNotificationCenterExtension::postNotificationName(name);
    EXPECT_EQ(seen.size(), 4u);
}

TEST(QXNotificationCenterExtension, ReceivedHearsEveryObjectOfTheName) {
    const QString name = QStringLiteral("com.iquarn.notification.test.received");
    // The registration lives on after the test: it holds what it writes to.
    const auto objects = std::make_shared<std::vector<qx::Value>>();
    const std::size_t before = qx::NotificationCenter::defaultCenter().observerCount();
    QXNotificationCenterExtension::received(
        [objects](const qx::Notification &n) { objects->push_back(n.object); }, name);
    QXNotificationCenterExtension::postNotificationNameObject(name, 1);
    QXNotificationCenterExtension::postNotificationNameObject(name, QStringLiteral("two"));
    EXPECT_EQ(*objects, (std::vector<qx::Value>{1, QStringLiteral("two")}));
    QXNotificationCenterExtension::received({}, name); // no handler, no registration
    EXPECT_EQ(qx::NotificationCenter::defaultCenter().observerCount(), before + 1);
}

TEST(QXNotificationCenterExtension, ObjectSignalsPassOnlyObjectsOfTheKind) {
    const QString name = QStringLiteral("com.iquarn.notification.test.kinds");
    QObject plain;
    QTimer timer; // a QObject subclass
    const auto record = std::make_shared<HelperRecord>();
    const std::vector<qx::Value> posted{
        qx::Value(),
        QStringLiteral("text"),
        qint64(5),
        2.5,
        true,
        qx::decimalValue(qx::Decimal::fromParts(125, -2)),
        QVariant::fromValue(record),
        QVariant::fromValue(static_cast<QObject *>(&plain)),
        QVariant::fromValue(static_cast<QObject *>(&timer)),
    };
    const struct {
        const char *name;
        qx::Signal<qx::Value> signal;
        std::vector<std::size_t> passing; // indexes into `posted`
    } cases[] = {
        {"any", QXNotificationCenterExtension::signalReceivedObject({}, name), {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"string", QXNotificationCenterExtension::signalReceivedStringValue(name), {1}},
        {"number", QXNotificationCenterExtension::signalReceivedNumberValue(name), {2, 3, 4, 5}},
        {"record",
         QXNotificationCenterExtension::signalReceivedObject(
             QXNotificationObjectKind::of<std::shared_ptr<HelperRecord>>(), name),
         {6}},
        {"QObject",
         QXNotificationCenterExtension::signalReceivedObject(QXNotificationObjectKind::qobject<QObject>(),
                                                             name),
         {7, 8}},
        {"subclass",
         QXNotificationCenterExtension::signalReceivedObject(QXNotificationObjectKind::qobject<QTimer>(),
                                                             name),
         {8}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<qx::Value> got;
        const auto sub = c.signal.subscribe([&](const qx::Value &v) { got.push_back(v); });
        for (const qx::Value &object : posted)
            QXNotificationCenterExtension::postNotificationNameObject(name, object);
        sub.dispose();
        ASSERT_EQ(got.size(), c.passing.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i].metaType(), posted[c.passing[i]].metaType());
    }
}

TEST(QXNotificationCenterExtension, CustomUserInfoIsTheCustomEntryOrNothing) {
    qx::Notification n;
    EXPECT_TRUE(qx::isNullValue(QXNotificationCustomUserInfo(n)));
    n.userInfo.insert(QStringLiteral("other"), 1);
    EXPECT_TRUE(qx::isNullValue(QXNotificationCustomUserInfo(n)));
    n.userInfo.insert(QXNotificationCustomUserInfoKey, QStringLiteral("payload"));
    EXPECT_EQ(QXNotificationCustomUserInfo(n), QVariant(QStringLiteral("payload")));
}

// The handler used below: the accumulated list grows by "i:value" or "i:!message".
qx::Value assemblyAppend(const qx::Value &acc, const qx::Value &value, const std::optional<qx::Error> &error,
                         std::size_t index) {
    QStringList list = acc.toStringList();
    list << QString::number(index) + u':' + (error ? u'!' + error->message : value.toString());
    return list;
}

TEST(QXSignalExtension, AssemblyTurnsErrorsAndCompletionsIntoValuesAndNeverEnds) {
    qx::Subject<qx::Value> first;
    qx::Subject<qx::Value> second;
    std::vector<QStringList> got;
    bool ended = false;
    const auto sub = QXSignalExtension::assembly(
                         {first.signal(), second.signal(), qx::Signal<qx::Value>::just(QStringLiteral("j"))},
                         assemblyAppend)
                         .subscribe([&](const qx::Value &v) { got.push_back(v.toStringList()); },
                                    [&](const qx::Error &) { ended = true; }, [&] { ended = true; });
    // The third source sent one value and completed while subscribing: two values.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], QStringList{QStringLiteral("2:j")});
    EXPECT_EQ(got[1], QStringList{QStringLiteral("2:j")});

    first.sendNext(QStringLiteral("a"));
    second.sendError(qx::Error{QStringLiteral("test"), 1, QStringLiteral("boom"), {}});
    first.sendNext(QStringLiteral("b"));
    first.sendCompleted();
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[3], (QStringList{QStringLiteral("2:j"), QStringLiteral("0:a"), QStringLiteral("1:!boom")}));
    EXPECT_EQ(got[4], (QStringList{QStringLiteral("2:j"), QStringLiteral("0:a"), QStringLiteral("1:!boom"),
                                   QStringLiteral("0:b")}));
    EXPECT_EQ(got[5], got[4]);
    EXPECT_FALSE(ended);

    // Each subscription has its own accumulated value; disposing ends every source.
    qx::Subject<qx::Value> third;
    std::vector<QStringList> other;
    const auto sub2 =
        QXSignalExtension::assembly({third.signal()}, assemblyAppend).subscribe([&](const qx::Value &v) {
            other.push_back(v.toStringList());
        });
    third.sendNext(QStringLiteral("x"));
    EXPECT_EQ(other.back(), QStringList{QStringLiteral("0:x")});
    EXPECT_EQ(third.observerCount(), 1u);
    sub2.dispose();
    EXPECT_EQ(third.observerCount(), 0u);
    sub.dispose();
}

TEST(QXSignalExtension, AcceptFirstNilObjectLetsOnlyTheFirstNullThroughAcrossSubscriptions) {
    qx::Subject<qx::Value> source;
    const auto filtered = QXSignalExtension::acceptFirstNilObject(source.signal());
    std::vector<qx::Value> got;
    const auto sub = filtered.subscribe([&](const qx::Value &v) { got.push_back(v); });
    for (const qx::Value &v : {qx::Value(), qx::nullValue(), qx::Value(1), qx::Value(), qx::Value(2)})
        source.sendNext(v);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(qx::isNullValue(got[0]));
    EXPECT_EQ(got[1], qx::Value(1));
    EXPECT_EQ(got[2], qx::Value(2));
    sub.dispose();

    // The flag belongs to the filtered signal: a later subscription's first null is dropped.
    std::vector<qx::Value> later;
    const auto sub2 = filtered.subscribe([&](const qx::Value &v) { later.push_back(v); });
    source.sendNext(qx::Value());
    source.sendNext(QStringLiteral(""));
    EXPECT_EQ(later, std::vector<qx::Value>{QStringLiteral("")});
}

TEST(QXWeakAssociationObject, HoldsItsObjectWeakly) {
    auto record = std::make_shared<HelperRecord>();
    const auto association = QXWeakAssociationObject<HelperRecord>::associationWithObject(record);
    EXPECT_EQ(association->object.lock(), record);
    record.reset();
    EXPECT_TRUE(association->object.expired());
}

} // namespace QXNotificationHelpersTest
