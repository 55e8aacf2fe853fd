#include "platform/desktop_notifications.h"

#include "fake_notification_server.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QDBusPendingCall>

#include <memory>
#include <vector>

namespace {

struct DesktopReport {
    QString kind; // "shown", "hidden", "action", "closed"
    QString identifier;
    QString detail;
    bool operator==(const DesktopReport &) const = default;
};

// Everything a client reports, in order.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    explicit DesktopRecorder(qx::DesktopNotifications &n) {
        connect(&n, &qx::DesktopNotifications::shown, this, &DesktopRecorder::onShown);
        connect(&n, &qx::DesktopNotifications::actionInvoked, this, &DesktopRecorder::onAction);
        connect(&n, &qx::DesktopNotifications::closed, this, &DesktopRecorder::onClosed);
    }
    std::vector<DesktopReport> reports;

public slots:
    void onShown(const QString &id, bool shown) {
        reports.push_back({shown ? QStringLiteral("shown") : QStringLiteral("hidden"), id, {}});
    }
    void onAction(const QString &id, const QString &key) {
        reports.push_back({QStringLiteral("action"), id, key});
    }
    void onClosed(const QString &id, uint reason) {
        reports.push_back({QStringLiteral("closed"), id, QString::number(reason)});
    }
};

class DesktopNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus = std::make_unique<qx::test::PrivateSessionBus>();
        if (!bus->ready()) GTEST_SKIP() << "no session bus can start here: " << bus->error().toStdString();
        ASSERT_TRUE(server.start(bus->connect(QStringLiteral("notify-server"))));
        client = std::make_unique<qx::DesktopNotifications>(bus->connect(QStringLiteral("notify-client")));
        recorder = std::make_unique<DesktopRecorder>(*client);
    }

    void TearDown() override {
        recorder.reset();
        client.reset();
        bus.reset();
    }

    bool waitForReports(std::size_t count) {
        return qx::test::waitUntil([&] { return recorder->reports.size() >= count; });
    }

    static qx::DesktopNotification sample(const QString &identifier) {
        qx::DesktopNotification n;
        n.identifier = identifier;
        n.appName = QStringLiteral("QuarnTrade");
        n.summary = QStringLiteral("Order filled");
        n.body = QStringLiteral("100 shares at 12.5");
        n.actions = {QStringLiteral("default"), QString(),
                     QStringLiteral("com.iquarn.notification.replayButton"), QStringLiteral("Show")};
        n.hints = {{QStringLiteral("sound-name"), QStringLiteral("message-new-instant")}};
        n.expireTimeout = 5000;
        return n;
    }

    std::unique_ptr<qx::test::PrivateSessionBus> bus;
    qx::test::FakeNotificationServer server;
    std::unique_ptr<qx::DesktopNotifications> client;
    std::unique_ptr<DesktopRecorder> recorder;
};

} // namespace

TEST_F(DesktopNotificationsTest, SendsTheNotificationAndReportsActionsAndClosingByOurIdentifier) {
    ASSERT_TRUE(client->send(sample(QStringLiteral("A-1"))));
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(recorder->reports[0], (DesktopReport{QStringLiteral("shown"), QStringLiteral("A-1"), {}}));
    ASSERT_EQ(server.sent().size(), 1u);
    const auto sent = server.sent()[0];
    EXPECT_EQ(sent.appName, QStringLiteral("QuarnTrade"));
    EXPECT_EQ(sent.summary, QStringLiteral("Order filled"));
    EXPECT_EQ(sent.body, QStringLiteral("100 shares at 12.5"));
    EXPECT_EQ(sent.actions, sample({}).actions);
    EXPECT_EQ(sent.hints.value(QStringLiteral("sound-name")).toString(),
              QStringLiteral("message-new-instant"));
    EXPECT_EQ(sent.expireTimeout, 5000);
    EXPECT_EQ(client->liveIdentifiers(), QStringList{QStringLiteral("A-1")});

    server.invokeAction(sent.id, QStringLiteral("com.iquarn.notification.replayButton"));
    server.invokeAction(sent.id + 100, QStringLiteral("default")); // not ours: ignored
    server.closeNotification(sent.id, 2);
    ASSERT_TRUE(waitForReports(3));
    EXPECT_EQ(recorder->reports[1], (DesktopReport{QStringLiteral("action"), QStringLiteral("A-1"),
                                                   QStringLiteral("com.iquarn.notification.replayButton")}));
    EXPECT_EQ(recorder->reports[2],
              (DesktopReport{QStringLiteral("closed"), QStringLiteral("A-1"), QStringLiteral("2")}));
    EXPECT_TRUE(client->liveIdentifiers().isEmpty());

    // Once closed, the server's id no longer maps to anything.
    ASSERT_TRUE(client->send(sample(QStringLiteral("A-2"))));
    ASSERT_TRUE(waitForReports(4));
    server.invokeAction(sent.id, QStringLiteral("default"));
    server.invokeAction(server.sent()[1].id, QStringLiteral("default"));
    ASSERT_TRUE(waitForReports(5));
    EXPECT_EQ(recorder->reports[4],
              (DesktopReport{QStringLiteral("action"), QStringLiteral("A-2"), QStringLiteral("default")}));
}

TEST_F(DesktopNotificationsTest, CloseAsksTheServerAndUnknownIdentifiersAreRefused) {
    EXPECT_FALSE(client->close(QStringLiteral("never-sent")));
    ASSERT_TRUE(client->send(sample(QStringLiteral("B-1"))));
    ASSERT_TRUE(waitForReports(1));
    EXPECT_TRUE(client->close(QStringLiteral("B-1")));
    ASSERT_TRUE(waitForReports(2));
    EXPECT_EQ(server.closeCalls(), std::vector<uint>{server.sent()[0].id});
    EXPECT_EQ(recorder->reports[1],
              (DesktopReport{QStringLiteral("closed"), QStringLiteral("B-1"), QStringLiteral("3")}));
}

TEST_F(DesktopNotificationsTest, SignalsFromAClientThatDoesNotOwnTheServiceAreNotHeard) {
    ASSERT_TRUE(client->send(sample(QStringLiteral("C-1"))));
    ASSERT_TRUE(waitForReports(1));
    const uint id = server.sent()[0].id;
    QDBusConnection impostor = bus->connect(QStringLiteral("notify-impostor"));
    impostor.send(QDBusMessage::createSignal(qx::test::FakeNotificationServer::path(),
                                             qx::test::FakeNotificationServer::interfaceName(),
                                             QStringLiteral("ActionInvoked"))
                  << id << QStringLiteral("com.iquarn.notification.replayButton"));
    // The bus passes one client's messages on in order: once its call has been answered, its
    // signal has reached us too.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), qx::test::FakeNotificationServer::path(),
        qx::test::FakeNotificationServer::interfaceName(), QStringLiteral("CloseNotification"));
    call << uint(999);
    const QDBusPendingCall answer = impostor.asyncCall(call);
    ASSERT_TRUE(qx::test::waitUntil([&] { return answer.isFinished(); }));
    server.invokeAction(id, QStringLiteral("default"));
    ASSERT_TRUE(waitForReports(2));
    EXPECT_EQ(recorder->reports.size(), 2u);
    EXPECT_EQ(recorder->reports[1],
              (DesktopReport{QStringLiteral("action"), QStringLiteral("C-1"), QStringLiteral("default")}));
}

TEST_F(DesktopNotificationsTest, AFailedCallIsReportedAsNotShown) {
    server.setFailing(true);
    ASSERT_TRUE(client->send(sample(QStringLiteral("D-1"))));
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(recorder->reports[0], (DesktopReport{QStringLiteral("hidden"), QStringLiteral("D-1"), {}}));
    EXPECT_TRUE(client->liveIdentifiers().isEmpty());
}

TEST(DesktopNotifications, WithoutABusNothingIsSentAndTheNotificationIsReportedAsNotShown) {
    qx::DesktopNotifications offline(QDBusConnection(QStringLiteral("qx-no-such-connection")));
    EXPECT_FALSE(offline.isAvailable());
    DesktopRecorder recorder(offline);
    qx::DesktopNotification n;
    n.identifier = QStringLiteral("E-1");
    EXPECT_FALSE(offline.send(n));
    EXPECT_TRUE(recorder.reports.empty()); // reported later, like an answer from a server
    ASSERT_TRUE(qx::test::waitUntil([&] { return !recorder.reports.empty(); }));
    EXPECT_EQ(recorder.reports,
              (std::vector<DesktopReport>{{QStringLiteral("hidden"), QStringLiteral("E-1"), {}}}));
    EXPECT_FALSE(offline.close(QStringLiteral("E-1")));
}

#include "desktop_notifications_test.moc"
