#include "core/persistence/QXPreference.h"

#include "QXPersistenceTestSupport.h"
#include "core/persistence/QXPersistence.h"
#include "core/persistence/QXPreferenceMonitor.h"
#include "core/utilities/QXNumberFormat.h"
#include "platform/plist.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <memory>
#include <thread>

namespace {

// Every change name posted while it lives, in order.
class PostedNames {
public:
    PostedNames() {
        m_token = qx::NotificationCenter::defaultCenter().observe(
            QXPreferencesChanges::notificationName(), [this](const qx::Notification &n) {
                for (const QString &name : QXPreferencesChanges::changedNames(n))
                    m_names << name;
            });
    }
    ~PostedNames() { qx::NotificationCenter::defaultCenter().removeObserver(m_token); }
    QStringList take() { return std::exchange(m_names, {}); }

private:
    qx::NotificationCenter::Token m_token = 0;
    QStringList m_names;
};

class Preferences : public qx::test::TempLocations {
protected:
    void SetUp() override {
        TempLocations::SetUp();
        QXPersistence::setupDefaultPersistencePath(path("Documents/User"));
    }
    void TearDown() override {
        QXPreference::setEnvironment({});
        QXNumberFormat::setGroupingEnabled(true);
        QXPersistence::waitForPendingWrites();
        QXPersistence::clearDefaultPersistencePath();
        TempLocations::TearDown();
    }
    // A user's store whose preference group holds `group`.
    std::unique_ptr<QXPersistence> storeWith(const QString &user, const qx::ValueMap &group) {
        auto store = std::make_unique<QXPersistence>();
        store->registerWithUserIdentifierRelatedPath(user, user);
        if (!group.isEmpty()) store->setObjectsInGroup(group, QXPreference::userPreferenceGroup());
        return store;
    }
    static qx::ValueMap storedGroup(QXPersistence &store) {
        return store.objectsInGroup(QXPreference::userPreferenceGroup());
    }
};

TEST_F(Preferences, DefaultsForANewUser) {
    auto store = storeWith("u1", {});
    QXPreference preference(*store);
    EXPECT_TRUE(preference.needGroupingSeparator());
    EXPECT_EQ(preference.quoteColor(), 2);
    EXPECT_EQ(preference.timeType(), 0u);
    EXPECT_TRUE(preference.refreshAnimation());
    EXPECT_FALSE(preference.symbolFront());
    EXPECT_TRUE(preference.optionShowExtendedHours());
    EXPECT_TRUE(preference.showMktTradingTips());
    EXPECT_FALSE(preference.needPriceWarning());
    EXPECT_TRUE(preference.needClinchDealTips());
    EXPECT_EQ(preference.warningFrequency(), 0u);
    EXPECT_EQ(preference.positionPnlCalculateMode(), 2u);
    EXPECT_EQ(preference.pnlCalcFeeMode(), 0);
    EXPECT_TRUE(preference.dateFormat().isNull());
    EXPECT_TRUE(preference.displayCurrency().isNull());
    EXPECT_EQ(preference.marketQuoteOrder().first(), "Watchlist");
    EXPECT_EQ(preference.marketQuoteOrder().size(), 14);
    EXPECT_EQ(preference.scrollWheelHotKeyStringValue(), "chartZoom");
    // Settled on loading and stored at once: the holdings widget is off for an empty group.
    EXPECT_FALSE(preference.miniHoldingsWidgetShow());
    EXPECT_EQ(storedGroup(*store).value("miniHoldingsWidgetShow"), QVariant(false));
    EXPECT_TRUE(storedGroup(*store).contains("contentLang"));
}

TEST_F(Preferences, OlderKeysAreCarriedOver) {
    auto store = storeWith("u2", {{"stockColor", "redGreen"},
                                  {"showTimeType", "system_time"},
                                  {"quantSwitch", true},
                                  {"RingOfClinchDeal", false},
                                  {"RingOfPrice", true},
                                  {"RingOfPriceOnce", false},
                                  {"contentLang", "xx"}});
    QXPreference preference(*store);
    EXPECT_EQ(preference.quoteColor(), 1);
    EXPECT_EQ(preference.timeType(), 1u);
    EXPECT_TRUE(preference.showQuant());
    EXPECT_FALSE(preference.needClinchDealTips());
    EXPECT_TRUE(preference.needPriceWarning());
    EXPECT_EQ(preference.warningFrequency(), 1u);
    EXPECT_TRUE(preference.miniHoldingsWidgetShow()); // the group held entries
    // A content language not offered is replaced by the default and stored.
    EXPECT_NE(preference.contentLang(), "xx");
    EXPECT_EQ(storedGroup(*store).value("contentLang").toString(), preference.contentLang());

    auto other = storeWith("u3", {{"stockColor", "greenRed"}, {"showTimeType", "exchange_time"}});
    QXPreference second(*other);
    EXPECT_EQ(second.quoteColor(), 2);
    EXPECT_EQ(second.timeType(), 0u);
}

TEST_F(Preferences, SettersSaveThenPostOnlyOnChange) {
    auto store = storeWith("u4", {});
    QXPreference preference(*store);
    PostedNames posted;

    preference.setQuoteColor(2);
    preference.setRefreshAnimation(true);
    EXPECT_TRUE(posted.take().isEmpty());

    preference.setQuoteColor(1);
    preference.setRefreshAnimation(false);
    preference.setWarningFrequency(1);
    preference.setShowBatchOrderConfirmTips(false);
    EXPECT_EQ(posted.take(),
              (QStringList{"com.iquarn.quoteColor", "com.iquarn.refreshAnimation",
                           "com.iquarn.priceWarningFrequency", "com.iquarn.batchOrderConfirmTips"}));
    const qx::ValueMap group = storedGroup(*store);
    EXPECT_EQ(group.value("quoteColor").toLongLong(), 1);
    EXPECT_EQ(group.value("refreshAnimation"), QVariant(false));
    EXPECT_EQ(group.value("showBatchOrderConfirmTips"), QVariant(false));

    // A null text removes the key; the fee mode stays in memory; 0 is no P&L mode.
    preference.setDisplayCurrency("USD");
    preference.setDisplayCurrency(QString());
    EXPECT_FALSE(storedGroup(*store).contains("displayCurrency"));
    preference.setPnlCalcFeeMode(1);
    EXPECT_EQ(preference.pnlCalcFeeMode(), 1);
    EXPECT_FALSE(storedGroup(*store).contains("pnlCalcFeeMode"));
    preference.setPositionPnlCalculateMode(0);
    EXPECT_EQ(preference.positionPnlCalculateMode(), 2u);
    EXPECT_EQ(posted.take(), (QStringList{"com.iquarn.displayCurrency", "com.iquarn.displayCurrency",
                                          "com.iqaurn.pnlCalcFeeMode"}));

    // Model-valued preferences post every time; the style sets its two flags first.
    preference.setCostAlgorithmModel({{"SEC", 1}});
    preference.setCostAlgorithmModel({{"SEC", 1}});
    preference.setWatchListStyleModel({{"isSymbolNameUp", true}, {"optionShowExtendedHours", true}});
    EXPECT_EQ(posted.take(), (QStringList{"com.iquarn.costAlgorithm", "com.iquarn.costAlgorithm",
                                          "com.iquarn.symbolFront", "com.iquarn.watchlistStyle"}));
    EXPECT_TRUE(preference.symbolFront());
    preference.setSymbolFront(false);
    EXPECT_EQ(preference.watchListStyleModel().value("isSymbolNameUp"), QVariant(false));

    // Written through to the user's file.
    QXPersistence::waitForPendingWrites();
    qx::Value root;
    ASSERT_TRUE(qx::plist::readFile(store->persistencePath(), &root));
    EXPECT_EQ(
        root.toMap().value(QXPreference::userPreferenceGroup()).toMap().value("quoteColor").toLongLong(), 1);
}

TEST_F(Preferences, GroupingFlagFollowsThePreference) {
    auto store = storeWith("u5", {{"needGroupingSeparator", false}});
    QXPreference preference(*store);
    EXPECT_FALSE(preference.needGroupingSeparator());
    EXPECT_FALSE(QXNumberFormat::isGroupingEnabled());
    PostedNames posted;
    preference.setNeedGroupingSeparator(true);
    EXPECT_TRUE(QXNumberFormat::isGroupingEnabled());
    EXPECT_EQ(posted.take(), QStringList{"com.iquarn.groupingSeparator"});
}

TEST_F(Preferences, ReloadOnUserSwitch) {
    auto store = storeWith("u6", {{"quoteColor", 1}, {"dateFormat", "dd/MM/yyyy"}});
    QXPreference preference(*store);
    EXPECT_EQ(preference.dateFormat(), "dd/MM/yyyy");
    store->registerWithUserIdentifierRelatedPath("u7", "u7");
    EXPECT_EQ(preference.quoteColor(), 2);
    EXPECT_TRUE(preference.dateFormat().isNull());
    store->registerWithUserIdentifierRelatedPath("u6", "u6");
    EXPECT_EQ(preference.quoteColor(), 1);
}

TEST_F(Preferences, AnswersThatDependOnTheTerminal) {
    auto store = storeWith("u8", {{"positionModeType", 3}, {"showZeroPosition", true}});
    QXPreference preference(*store);
    QString account;
    QString theme = "default";
    QStringList switched;
    QXPreference::setEnvironment({.currentTradeAccountType = [&] { return account; },
                                  .userRegion = {},
                                  .currentThemeID = [&] { return theme; },
                                  .switchTheme = [&](const QString &id) { switched << id; },
                                  .extraBridgeParams =
                                      [] {
                                          return qx::ValueMap{{"hotKeyConfig", "keys"}};
                                      }});
    account = "ib123";
    EXPECT_FALSE(preference.showZeroPosition());
    EXPECT_EQ(preference.positionModeType(), 1u);
    account = "VIRTUAL";
    EXPECT_TRUE(preference.showZeroPosition());
    EXPECT_EQ(preference.positionModeType(), 2u);
    account = "bs-omni";
    EXPECT_EQ(preference.positionModeType(), 3u);

    PostedNames posted;
    QXPreference::setSkin("default");
    EXPECT_TRUE(posted.take().isEmpty());
    QXPreference::setSkin("light");
    EXPECT_EQ(switched, QStringList{"light"});
    EXPECT_EQ(posted.take(), QStringList{"com.iquarn.theme"});

    const qx::ValueMap bridge = preference.bridgeParams();
    EXPECT_EQ(bridge.value("skin").toString(), "default");
    EXPECT_EQ(bridge.value("stockColor").toString(), "greenRed");
    EXPECT_EQ(bridge.value("showTimeType").toString(), "exchange_time");
    EXPECT_EQ(bridge.value("hotKeyConfig").toString(), "keys");
    EXPECT_FALSE(bridge.contains("displayCurrency"));
}

// ---- monitors ---------------------------------------------------------------------------------

class Receiver : public QObject {
public:
    int plain = 0;
    int withNotification = 0;
    void changed() { ++plain; }
    void changedWith(const qx::Notification &) { ++withNotification; }
};

struct SharedReceiver {
    int calls = 0;
    void changed() { ++calls; }
};

TEST(PreferenceMonitor, BlocksAndActionsRunOncePerMatchingPost) {
    auto receiver = std::make_unique<Receiver>();
    int blockCalls = 0;
    QXPreferenceMonitor::monitorPreferencesBlock(receiver.get(),
                                                 {"com.iquarn.theme", "com.iquarn.quoteColor"},
                                                 [&](const qx::Notification &) { ++blockCalls; });
    QXPreferenceMonitor::monitorPreferenceAction(receiver.get(), "com.iquarn.quoteColor", &Receiver::changed);
    QXPreferenceMonitor::monitorPreferenceAction(receiver.get(), "com.iquarn.quoteColor", &Receiver::changed);
    QXPreferenceMonitor::monitorAppearancePreferenceWithAction(receiver.get(), &Receiver::changedWith);
    QXPreferenceMonitor::monitorPreferencesBlock(receiver.get(), {},
                                                 [&](const qx::Notification &) { ++blockCalls; });
    QXPreferenceMonitor::monitorPreferenceBlock(nullptr, "com.iquarn.theme",
                                                [&](const qx::Notification &) {});

    QXPreferencesChanges::post("com.iquarn.quoteColor");
    EXPECT_EQ(blockCalls, 1);
    EXPECT_EQ(receiver->plain, 1); // registered twice, runs once
    EXPECT_EQ(receiver->withNotification, 1);

    QXPreferencesChanges::post("com.iquarn.theme");
    QXPreferencesChanges::post("com.iquarn.refreshAnimation");
    EXPECT_EQ(blockCalls, 2);
    EXPECT_EQ(receiver->plain, 1);
    EXPECT_EQ(receiver->withNotification, 2);

    // Only a non-empty set of names counts.
    auto &center = qx::NotificationCenter::defaultCenter();
    center.post(QXPreferencesChanges::notificationName(), QStringList{"com.iquarn.theme"});
    center.post(QXPreferencesChanges::notificationName(), qx::Value::fromValue(QSet<QString>()));
    center.post(QXPreferencesChanges::notificationName());
    EXPECT_EQ(blockCalls, 2);

    // The registrations end with the receiver.
    const std::size_t before = QXPreferenceMonitor::actionRegistrationCount();
    receiver.reset();
    QXPreferencesChanges::post("com.iquarn.quoteColor");
    EXPECT_EQ(blockCalls, 2);
    EXPECT_EQ(QXPreferenceMonitor::actionRegistrationCount(), before - 2);
}

TEST(PreferenceMonitor, SharedReceiversAndPostsFromOtherThreads) {
    auto receiver = std::make_shared<SharedReceiver>();
    QXPreferenceMonitor::monitorPreferencesAction(receiver, {"com.iquarn.displayCurrency"},
                                                  &SharedReceiver::changed);
    QXPreferenceMonitor::monitorPreferencesAction(receiver, {"com.iquarn.displayCurrency"},
                                                  &SharedReceiver::changed);
    bool onMain = false;
    int blockCalls = 0;
    QXPreferenceMonitor::monitorPreferencesBlock(receiver, {"com.iquarn.displayCurrency"},
                                                 [&](const qx::Notification &) {
                                                     ++blockCalls;
                                                     onMain = QThread::currentThread() == qApp->thread();
                                                 });
    std::thread poster([] { QXPreferencesChanges::post("com.iquarn.displayCurrency"); });
    poster.join();
    EXPECT_TRUE(qx::test::waitUntil([&] { return blockCalls == 1 && receiver->calls == 1; }));
    EXPECT_TRUE(onMain);

    std::weak_ptr<SharedReceiver> weak = receiver;
    receiver.reset();
    QXPreferencesChanges::post("com.iquarn.displayCurrency");
    EXPECT_EQ(blockCalls, 1);
    EXPECT_TRUE(weak.expired());
}

} // namespace
