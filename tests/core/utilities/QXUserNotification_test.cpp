#include "core/utilities/QXUserNotification.h"

#include "../../platform/fake_notification_server.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXStringTable.h"
#include "platform/clock.h"
#include "platform/desktop_notifications.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace QXUserNotificationTest {

// Both kinds carry a fresh identifier, fixed at its first read, in their user information.
template <class Kind> void expectStableIdentifiers() {
    const auto a = Kind::notification();
    const auto b = Kind::notification();
    EXPECT_NE(a->notificationID(), b->notificationID());
    EXPECT_EQ(a->notificationID(), a->notificationID());
    ASSERT_TRUE(a->userInfo().has_value());
    EXPECT_EQ(*a->userInfo(), (qx::ValueMap{{QXUserNotificationIDKey, a->notificationID()}}));
    EXPECT_EQ(a->soundName(), QXUserNotificationDefaultSoundName);
}

TEST(QXUserNotification, EachNotificationHasItsOwnStableIdentifierInItsUserInfo) {
    expectStableIdentifiers<QXUserNotification>();
    expectStableIdentifiers<QXUserNotificationContent>();
}

TEST(QXUserNotification, OlderKindBuildersButtonAndBlocks) {
    qx::ManualClock clock;
    const qx::ScopedClock scoped(clock);
    const auto n =
        QXUserNotification::notificationWithTitleInformativeText(QString(), QStringLiteral("Filled"));
    EXPECT_TRUE(n->title().isNull());
    EXPECT_TRUE(n->subtitle().isNull());
    EXPECT_EQ(n->informativeText(), QStringLiteral("Filled"));
    EXPECT_EQ(n->deliveryDate(), clock.wallTime().addMSecs(200));
    EXPECT_FALSE(n->actionable());

    const auto full = QXUserNotification::notificationWithTitleSubTitleInformativeText(
        QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("I"));
    EXPECT_EQ(full->title(), QStringLiteral("T"));
    EXPECT_EQ(full->subtitle(), QStringLiteral("S"));

    int clicks = 0;
    n->setupActionButtonTitleClickAction(QStringLiteral("Show"), [&] { ++clicks; });
    EXPECT_TRUE(n->hasActionButton());
    EXPECT_EQ(n->actionButtonTitle(), QStringLiteral("Show"));
    ASSERT_TRUE(n->actionButtonClickAction());
    n->actionButtonClickAction()();
    EXPECT_EQ(clicks, 1);
    n->setupActionButtonTitle(QString());
    EXPECT_FALSE(n->hasActionButton());

    // Only a delivered block is enough to be actionable; an empty block stores nothing.
    const auto delivered = QXUserNotification::notification();
    delivered->setupDidDelieverAction({});
    EXPECT_FALSE(delivered->actionable());
    delivered->setupDidDelieverAction([] {});
    EXPECT_TRUE(delivered->actionable());
    EXPECT_FALSE(delivered->actionButtonClickAction());
}

TEST(QXUserNotification, AddUserInfoMergesIntoExistingUserInfoOnly) {
    const auto n = QXUserNotification::notification();
    const QString id = n->notificationID();
    n->addUserInfo({{QStringLiteral("symbol"), QStringLiteral("00700")},
                    {QXUserNotificationIDKey, QStringLiteral("x")}});
    EXPECT_EQ(*n->userInfo(), (qx::ValueMap{{QStringLiteral("symbol"), QStringLiteral("00700")},
                                            {QXUserNotificationIDKey, QStringLiteral("x")}}));
    n->setUserInfo(std::nullopt);
    n->addUserInfo({{QStringLiteral("symbol"), QStringLiteral("00700")}});
    EXPECT_FALSE(n->userInfo().has_value());
    EXPECT_EQ(n->notificationID(), id);
}

TEST(QXUserNotification, NewerKindCategoriesAreProcessWideAndTextsAreLocalised) {
    const auto plain = QXUserNotificationContent::notification();
    EXPECT_EQ(plain->categoryIdentifier(), QXUserNotificationReplayButtonCategory);
    EXPECT_FALSE(plain->actionable());

    QXUserNotificationCenter::current().setNotificationCategories(
        {{QStringLiteral("older"), {}, {}, 0}, {QStringLiteral("other"), {}, {}, 0}});
    int clicks = 0;
    const auto withButton = QXUserNotificationContent::notification();
    withButton->setupActionButtonTitleClickAction(QStringLiteral("Open"), [&] { ++clicks; });
    EXPECT_TRUE(withButton->actionable());
    const QXUserNotificationCategory expected{
        QXUserNotificationReplayButtonCategory,
        {{QXUserNotificationReplayButtonAction, QStringLiteral("Open"), 0}},
        {},
        0};
    EXPECT_EQ(QXUserNotificationCenter::current().notificationCategories(),
              QList<QXUserNotificationCategory>{expected});

    // The last title registered wins for the whole category.
    QXUserNotificationContent::notification()->setupActionButtonTitle(QStringLiteral("View"));
    EXPECT_EQ(QXUserNotificationCenter::current()
                  .category(QXUserNotificationReplayButtonCategory)
                  ->actions[0]
                  .title,
              QStringLiteral("View"));

    const auto noButton = QXUserNotificationContent::notification();
    noButton->setupActionButtonTitle(QString());
    EXPECT_EQ(noButton->categoryIdentifier(), QXUserNotificationEmptyCategory);
    EXPECT_EQ(QXUserNotificationCenter::current().notificationCategories().size(), 1);

    const QString key = QStringLiteral("desktop_comm_common_24h_trading");
    const QString tableText = QXStringTable::shared().text(key, QXLanguageUtil::currentAPPLanguageType());
    ASSERT_FALSE(tableText.isEmpty());
    const auto localised =
        QXUserNotificationContent::notificationWithTitleInformativeText(key, QStringLiteral("no such key"));
    EXPECT_EQ(localised->title(), tableText);
    EXPECT_TRUE(localised->subtitle().isNull());
    EXPECT_EQ(localised->body(), QStringLiteral("no such key"));
    QXUserNotificationCenter::current().setNotificationCategories({});
}

TEST(QXUserNotification, InfoWithDataGivesUserInfoAndActivationByKind) {
    const auto content = QXUserNotificationContent::notification();
    const auto old = QXUserNotification::notification();
    old->setActivationType(QXUserNotificationActivationTypeAdditionalActionClicked);
    const struct {
        const char *name;
        QXUserNotificationInfo::Data data;
        QString action;
        std::optional<qx::ValueMap> userInfo;
        qint64 activation;
    } cases[] = {
        {"content, button", content, QXUserNotificationReplayButtonAction, content->userInfo(), 2},
        {"content, body", content, QStringLiteral("default"), content->userInfo(), 1},
        {"content, other action", content, QStringLiteral("com.iquarn.other"), content->userInfo(), 1},
        {"older kind keeps its own type", old, QXUserNotificationReplayButtonAction, old->userInfo(), 4},
        {"nothing", std::monostate{}, QXUserNotificationReplayButtonAction, std::nullopt, 0},
        {"empty content", QXUserNotificationContent::Ptr(), QXUserNotificationReplayButtonAction,
         std::nullopt, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QXUserNotificationInfo info = QXUserNotificationInfo::infoWithData(c.data, c.action);
        EXPECT_EQ(info.data, c.data);
        EXPECT_EQ(info.userInfo, c.userInfo);
        EXPECT_EQ(info.activationType, c.activation);
    }
}

// Delivery through the desktop notifications client on a private bus.
class QXUserNotificationSenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        bus = std::make_unique<qx::test::PrivateSessionBus>();
        if (!bus->ready()) GTEST_SKIP() << "no session bus can start here: " << bus->error().toStdString();
        ASSERT_TRUE(server.start(bus->connect(QStringLiteral("sender-server"))));
        desktop = std::make_unique<qx::DesktopNotifications>(bus->connect(QStringLiteral("sender-client")));
        sender = std::make_unique<QXUserNotificationSender>(*desktop);
        sender->setActivationHandler([this](const QXUserNotificationInfo &info) { answers.push_back(info); });
    }
    void TearDown() override {
        QXUserNotificationCenter::current().setNotificationCategories({});
        sender.reset();
        desktop.reset();
        bus.reset();
    }

    bool waitForSent(std::size_t count) {
        return qx::test::waitUntil([&] { return server.sent().size() >= count; });
    }

    std::unique_ptr<qx::test::PrivateSessionBus> bus;
    qx::test::FakeNotificationServer server;
    std::unique_ptr<qx::DesktopNotifications> desktop;
    std::unique_ptr<QXUserNotificationSender> sender;
    std::vector<QXUserNotificationInfo> answers;
};

TEST_F(QXUserNotificationSenderFixture, TheButtonRunsTheClickBlockOnceAndTheHandlerGetsTheRecord) {
    int clicks = 0;
    const auto content = QXUserNotificationContent::notificationWithTitleSubTitleInformativeText(
        QStringLiteral("Alert"), QStringLiteral("00700"), QStringLiteral("<b>price</b> & volume"));
    content->setupActionButtonTitleClickAction(QStringLiteral("Open"), [&] { ++clicks; });
    sender->deliver(content);
    ASSERT_TRUE(waitForSent(1));
    const auto sent = server.sent()[0];
    EXPECT_EQ(sent.summary, QStringLiteral("Alert"));
    // The desktop reads the body as markup: our texts are shown as written.
    EXPECT_EQ(sent.body, QStringLiteral("00700\n&lt;b&gt;price&lt;/b&gt; &amp; volume"));
    EXPECT_EQ(sent.actions, (QStringList{QStringLiteral("default"), QString(),
                                         QXUserNotificationReplayButtonAction, QStringLiteral("Open")}));
    EXPECT_EQ(sent.hints.value(QStringLiteral("sound-name")).toString(), QXUserNotificationDefaultSoundName);

    server.invokeAction(sent.id, QXUserNotificationReplayButtonAction);
    server.invokeAction(sent.id, QXUserNotificationReplayButtonAction); // answered already
    ASSERT_TRUE(qx::test::waitUntil([&] { return !answers.empty(); }));
    server.closeNotification(sent.id, 2);
    ASSERT_TRUE(qx::test::waitUntil([&] { return desktop->liveIdentifiers().isEmpty(); }));
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].activationType, QXUserNotificationActivationTypeActionButtonClicked);
    EXPECT_EQ(answers[0].userInfo->value(QXUserNotificationIDKey).toString(), content->notificationID());
    EXPECT_EQ(sender->pendingCount(), 0);

    // Without a button only the body answers.
    const auto noButton = QXUserNotificationContent::notification();
    noButton->setupActionButtonTitle(QString());
    sender->deliver(noButton);
    ASSERT_TRUE(waitForSent(2));
    EXPECT_EQ(server.sent()[1].actions, (QStringList{QStringLiteral("default"), QString()}));
}

TEST_F(QXUserNotificationSenderFixture,
       OlderKindWaitsForItsDateRunsTheDeliveredBlockAndABodyClickIsNoButton) {
    qx::ManualClock clock;
    const qx::ScopedClock scoped(clock);
    int delivered = 0;
    int clicks = 0;
    const auto n = QXUserNotification::notificationWithTitleInformativeText(QStringLiteral("Order"),
                                                                            QStringLiteral("Filled"));
    n->setupActionButtonTitleClickAction(QStringLiteral("Show"), [&] { ++clicks; });
    n->setupDidDelieverAction([&] { ++delivered; });
    sender->deliver(n);
    EXPECT_EQ(sender->pendingCount(), 1);
    clock.advanceMs(199);
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.sent().empty());
    clock.advanceMs(1);
    ASSERT_TRUE(waitForSent(1));
    ASSERT_TRUE(qx::test::waitUntil([&] { return delivered == 1; }));
    EXPECT_EQ(server.sent()[0].actions.mid(2),
              (QStringList{QXUserNotificationReplayButtonAction, QStringLiteral("Show")}));

    server.invokeAction(server.sent()[0].id, QStringLiteral("default"));
    ASSERT_TRUE(qx::test::waitUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(answers[0].activationType, QXUserNotificationActivationTypeContentsClicked);
    EXPECT_EQ(n->activationType(), QXUserNotificationActivationTypeContentsClicked);
}

TEST_F(QXUserNotificationSenderFixture, ARefusedNotificationRunsNothingAndIsLetGo) {
    server.setFailing(true);
    int delivered = 0;
    const auto n = QXUserNotification::notification();
    n->setDeliveryDate({});
    n->setupDidDelieverAction([&] { ++delivered; });
    sender->deliver(n);
    ASSERT_TRUE(qx::test::waitUntil([&] { return sender->pendingCount() == 0; }));
    EXPECT_EQ(delivered, 0);
}

TEST(QXUserNotificationSender, WithoutABusTheNotificationIsNotShownAndLetGo) {
    qx::DesktopNotifications offline(QDBusConnection(QStringLiteral("qx-no-such-connection")));
    QXUserNotificationSender sender(offline);
    const auto content = QXUserNotificationContent::notification();
    sender.deliver(content);
    EXPECT_EQ(sender.pendingCount(), 1);
    ASSERT_TRUE(qx::test::waitUntil([&] { return sender.pendingCount() == 0; }));
}

} // namespace QXUserNotificationTest
