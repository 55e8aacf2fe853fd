#include "core/models/QXBaseModel.h"
#include "core/persistence/QXPersistence.h"
#include "core/persistence/QXPersistenceTestSupport.h"
#include "core/utilities/QXRestartApplication.h"
#include "core/utilities/QXTools.h"
#include "core/utilities/QXUtilitiesTestDefaults.h"
#include "platform/notification_center.h"
#include "platform/settings.h"
#include "support/decimal_text.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrlQuery>

#include <arpa/inet.h>

namespace {

using qx::test::dec;

TEST(QXToolsAlignedValue, SnapsToTheStep) {
    struct Case {
        const char *value;
        const char *step;
        bool rounding;
        const char *expected;
    };
    const Case cases[] = {
        {"1.25", "0.1", false, "1.2"},
        {"1.25", "0.1", true, "1.3"},
        {"0.04", "0.1", false, "0.04"},
        {"0.04", "0.1", true, "0.04"},
        {"1.2", "0.1", false, "1.2"},
        {"1.2", "0.1", true, "1.2"},
        {"-1.25", "0.1", false, "-1.3"},
        {"-1.25", "0.1", true, "-1.3"},
        {"-1.24", "0.1", true, "-1.2"},
        {"7.77", "0.05", false, "7.75"},
        {"7.78", "0.05", true, "7.8"},
        {"123.4567", "0.001", false, "123.456"},
        {"5", "0", false, "5"},
        {"0.00000019", "0.00000001", false, "0.00000019"},
        {"0.000000195", "0.00000001", true, "0.0000002"},
    };
    for (const Case &c : cases) {
        const auto result = QXTools::alignedValue(dec(c.value), dec(c.step), c.rounding);
        ASSERT_TRUE(result) << c.value;
        EXPECT_EQ(result->toString(), QString::fromLatin1(c.expected))
            << c.value << " step " << c.step << " rounding " << c.rounding;
    }
    EXPECT_FALSE(QXTools::alignedValue(std::nullopt, dec("0.1"), false));
    EXPECT_EQ(QXTools::alignedValue(dec("1.25"), std::nullopt, true)->toString(), "1.25");
    EXPECT_EQ(QXTools::alignedValue(dec("1.25"), qx::Decimal::nan(), true)->toString(), "1.25");
}

TEST(QXToolsOptionSymbol, UpperCasesTheRightOfFourPartsPastFifteenCharacters) {
    const std::pair<QString, QString> cases[] = {
        {"AAPL 240119 150.0 call", "AAPL 240119 150.0 CALL"},
        {"TSLA 240119 1000.0 put", "TSLA 240119 1000.0 PUT"},
        {"AB 2401 15.0 call", "AB 2401 15.0 CALL"},               // 17 characters
        {"A 24011 15.0 call", "A 24011 15.0 CALL"},               // 17 characters
        {"A 2401 1.0 call", "A 2401 1.0 call"},                   // 15 characters: unchanged
        {"AAPL 240119 150.0 call x", "AAPL 240119 150.0 call x"}, // five parts
        {"AAPL  240119 150.0 call", "AAPL  240119 150.0 call"},   // an empty part makes five
        {"AAPL240119150.0call", "AAPL240119150.0call"},
        {QString(), QString()},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(QXTools::upperCaseRightForOptionSymbol(input), expected) << input.toStdString();
}

TEST(QXToolsServicePhone, RegionThenLocationThenMainland) {
    qx::Settings &settings = qx::Settings::shared();
    const auto phone = [&](const char *code) {
        return settings.string(QStringLiteral("support.servicePhone.") + QLatin1String(code));
    };
    for (const char *code : {"HKG", "SGP", "CHN", "AUS", "NZL"}) {
        EXPECT_FALSE(phone(code).isEmpty()) << code;
        EXPECT_EQ(QXTools::servicePhone(code, "USA"), phone(code)) << code;
        EXPECT_EQ(QXTools::servicePhone("USA", code), phone(code)) << code;
    }
    EXPECT_NE(phone("HKG"), phone("SGP"));
    EXPECT_EQ(QXTools::servicePhone("HKG", "SGP"), phone("HKG"));
    EXPECT_EQ(QXTools::servicePhone("XYZ", "SGP"), phone("SGP"));
    EXPECT_EQ(QXTools::servicePhone("USA", "GBR"), phone("CHN"));
    EXPECT_EQ(QXTools::servicePhone("hkg", QString()), phone("CHN")); // codes match exactly
}

TEST(QXToolsOrderID, TwentyDigitsLedByTheServerTime) {
    const QRegularExpression twentyDigits(QStringLiteral("^\\d{20}$"));
    {
        const QXHookOverride now = QXServerTimestampHook().override([] { return 1704164645123.9; });
        QSet<QString> seen;
        for (int i = 0; i < 50; ++i) {
            const QString id = QXTools::generateOrderID();
            EXPECT_TRUE(twentyDigits.match(id).hasMatch()) << id.toStdString();
            EXPECT_TRUE(id.startsWith("1704164645123")) << id.toStdString();
            seen.insert(id);
        }
        EXPECT_GT(seen.size(), 45); // seven random digits
    }
    // A server time that was never synchronised is still printed with 13 digits.
    const QXHookOverride early = QXServerTimestampHook().override([] { return 42.0; });
    const QString id = QXTools::generateOrderID();
    EXPECT_TRUE(twentyDigits.match(id).hasMatch());
    EXPECT_TRUE(id.startsWith("0000000000042")) << id.toStdString();
}

TEST(QXToolsInfo, InformationTableAndPanelTemplateVersion) {
    EXPECT_EQ(QXTools::bundleInfoForKey("PanelTemplateVersion").toString(), "1");
    EXPECT_FALSE(QXTools::bundleInfoForKey(QString()).isValid());
    EXPECT_FALSE(QXTools::bundleInfoForKey("NoSuchKey").isValid());
    EXPECT_EQ(QXTools::panelTemplateVersion(), "1");
    EXPECT_EQ(QXTools::panelTemplateVersion(), "1");
}

TEST(QXToolsIdentifiers, PersistGroupPathAndLocalAddress) {
    const QString group = QXTools::bundlePersistGroupPath();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^com\\.iquarn\\.persistence\\.[0-9A-F]{32}\\.groupkey$"))
                    .match(group)
                    .hasMatch())
        << group.toStdString();
    EXPECT_EQ(QXTools::bundlePersistGroupPath(), group);

    // The machine may have no network; when it has, the answer is a numeric non-loopback
    // address.
    const QString address = QXTools::getIPAddress();
    if (!address.isNull()) {
        const QByteArray text = address.section(QLatin1Char('%'), 0, 0).toLatin1();
        in6_addr buffer{};
        EXPECT_TRUE(::inet_pton(AF_INET, text.constData(), &buffer) == 1 ||
                    ::inet_pton(AF_INET6, text.constData(), &buffer) == 1)
            << text.constData();
        EXPECT_NE(address, "127.0.0.1");
        EXPECT_NE(address, "::1");
    }
}

TEST(QXToolsSounds, NamedSoundsReachThePlayer) {
    QStringList calls;
    const QXHookOverride player = QXTools::soundHook().override(
        [&](const QString &name, bool play) { calls << name + (play ? "+" : "-"); });
    QXTools::playDeal();
    QXTools::playPrice();
    QXTools::stopPrice();
    EXPECT_EQ(calls, QStringList({"dealSound+", "priceSound+", "priceSound-"}));
}

// ---- sign-in state and sign-out ----------------------------------------------------------

class QXToolsSignOut : public qx::test::TempLocations {
protected:
    void SetUp() override {
        TempLocations::SetUp();
        QXUtilitiesTestDefaults({QXTools::userLoginSuccessSavedDataKey(), QXTools::userDoLoginInfosKey()});
        m_launch =
            QXRestartApplication::launchHook().override([this](const QString &program, const QStringList &) {
                launched << program;
                return launchSucceeds;
            });
        m_terminate = QXRestartApplication::terminateHook().override([this] { ++terminated; });
        m_hide = QXRestartApplication::hideApplicationHook().override([this] { ++hidden; });
        m_rate = QXTools::forbidRatePromptHook().override([this] { ++rateForbidden; });
    }
    void TearDown() override {
        QXUtilitiesTestDefaults({QXTools::userLoginSuccessSavedDataKey(), QXTools::userDoLoginInfosKey()});
        TempLocations::TearDown();
    }

    QStringList launched;
    bool launchSucceeds = true;
    int terminated = 0;
    int hidden = 0;
    int rateForbidden = 0;

private:
    QXHookOverride m_launch, m_terminate, m_hide, m_rate;
};

TEST_F(QXToolsSignOut, CancelAutoLoginFlagOnlyTouchesASavedDictionary) {
    qx::UserDefaults &defaults = qx::UserDefaults::standard();
    QXTools::cancelAutoLoginFlag();
    EXPECT_FALSE(defaults.contains(QXTools::userLoginSuccessSavedDataKey()));

    defaults.setValue(QXTools::userLoginSuccessSavedDataKey(), QStringLiteral("not a dictionary"));
    QXTools::cancelAutoLoginFlag();
    EXPECT_EQ(defaults.string(QXTools::userLoginSuccessSavedDataKey()), "not a dictionary");

    defaults.setValue(QXTools::userLoginSuccessSavedDataKey(),
                      qx::ValueMap{{QXTools::autoLoginKey(), true}, {"account", "10001"}});
    QXTools::cancelAutoLoginFlag();
    const qx::ValueMap saved = defaults.map(QXTools::userLoginSuccessSavedDataKey());
    EXPECT_EQ(saved.value(QXTools::autoLoginKey()), QVariant(false));
    EXPECT_EQ(saved.value("account").toString(), "10001");
}

TEST_F(QXToolsSignOut, LogoutForgetsTheSignInAnnouncesItAndRestarts) {
    qx::UserDefaults &defaults = qx::UserDefaults::standard();
    defaults.setValue(QXTools::userDoLoginInfosKey(), qx::ValueMap{{"userId", "10001"}});
    defaults.setValue(QXTools::userLoginSuccessSavedDataKey(), qx::ValueMap{{QXTools::autoLoginKey(), true}});

    // The announcement comes after the sign-in information is gone, before the restart.
    bool infoGoneWhenAnnounced = false;
    int announced = 0;
    auto &center = qx::NotificationCenter::defaultCenter();
    const auto token = center.observe(QXTools::appWillLogOutNotification(), [&](const qx::Notification &) {
        ++announced;
        infoGoneWhenAnnounced = !qx::UserDefaults::standard().contains(QXTools::userDoLoginInfosKey());
        EXPECT_TRUE(launched.isEmpty());
    });

    QXTools::logout();
    center.removeObserver(token);
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(infoGoneWhenAnnounced);
    EXPECT_EQ(rateForbidden, 1);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(launched, QStringList{QCoreApplication::applicationFilePath()});
    EXPECT_EQ(terminated, 1);
    // A plain sign-out keeps the automatic sign-in of the next start.
    EXPECT_EQ(defaults.map(QXTools::userLoginSuccessSavedDataKey()).value(QXTools::autoLoginKey()),
              QVariant(true));

    // logoutByUser turns it off as well; an updater that relaunches by itself means no
    // restart of our own; a launch that fails still quits.
    {
        const QXHookOverride updater = QXTools::tryUpdateAndRelaunchHook().override(
            [](const std::function<void(bool)> &response) { response(true); });
        QXTools::logoutByUser();
    }
    EXPECT_EQ(defaults.map(QXTools::userLoginSuccessSavedDataKey()).value(QXTools::autoLoginKey()),
              QVariant(false));
    EXPECT_EQ(launched.size(), 1);
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(rateForbidden, 2);

    launchSucceeds = false;
    QXTools::logout();
    EXPECT_EQ(launched.size(), 2);
    EXPECT_EQ(terminated, 2);
}

TEST_F(QXToolsSignOut, FirstLoginWhileTheUsagePreferencesAreEmptyOrUnreadable) {
    QXPersistence::setupDefaultPersistencePath(path("Documents/User"));
    QXPersistence &store = QXPersistence::sharedPersistence();
    store.unregisterUser();
    EXPECT_TRUE(QXTools::isFirstLogin()); // nobody signed in: nothing can be read

    // (The preferences, once made, settle two entries of the group at every switch of user:
    // the group is emptied here so the test does not depend on whether they exist.)
    store.registerWithUserIdentifier("7101");
    store.removeAllObjectsInGroup(QXTools::userUsagePreferenceGroup());
    EXPECT_TRUE(QXTools::isFirstLogin());
    store.setObjectForKeyInGroup(true, "seenGuide", QXTools::userUsagePreferenceGroup());
    EXPECT_FALSE(QXTools::isFirstLogin());
    store.registerWithUserIdentifier("7102");
    store.removeAllObjectsInGroup(QXTools::userUsagePreferenceGroup());
    EXPECT_TRUE(QXTools::isFirstLogin());
    store.registerWithUserIdentifier("7101");
    EXPECT_FALSE(QXTools::isFirstLogin());

    store.unregisterUser();
    QXPersistence::waitForPendingWrites();
    QXPersistence::clearDefaultPersistencePath();
}

// ---- feedback ----------------------------------------------------------------------------

TEST(QXToolsFeedback, RaisesAnOpenWindowOrOpensThePage) {
    QStringList raised;
    bool windowOpen = false;
    QList<QXTools::WebPopUp> shown;
    bool popUpsWork = true;
    QStringList tracked;
    QUrl pageURL("https://help.example.test/feedback?lang=en#old=1");
    const QXHookOverride raise = QXTools::raiseWindowHook().override([&](const QString &identifier) {
        raised << identifier;
        return windowOpen;
    });
    const QXHookOverride page = QXTools::feedbackPanelURLHook().override([&] { return pageURL; });
    const QXHookOverride show = QXTools::showWebPopUpHook().override([&](const QXTools::WebPopUp &popUp) {
        shown << popUp;
        return popUpsWork;
    });
    const QXHookOverride track = QXTools::trackingBehaviorHook().override(
        [&](const QString &model, const QString &type, const QString &name) {
            tracked << model + "|" + type + "|" + name;
        });

    QXTools::feedbackAction();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(raised, QStringList{"feedback"});
    EXPECT_EQ(shown[0].url, pageURL);
    EXPECT_EQ(shown[0].windowIdentifier, "feedback");
    EXPECT_EQ(shown[0].size, QSizeF(600, 626));
    EXPECT_EQ(shown[0].minimumSize, QSizeF(350, 250));
    EXPECT_FALSE(shown[0].title.isEmpty());
    EXPECT_EQ(tracked, QStringList{"其他|反馈|反馈_点击"});

    // Page parameters replace the fragment's; the query stays.
    QXTools::feedbackAction(qx::ValueMap{{"from", "trade"}, {"id", 7}});
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].url.query(), "lang=en");
    const QUrlQuery fragment(shown[1].url.fragment());
    EXPECT_EQ(fragment.queryItemValue("from"), "trade");
    EXPECT_EQ(fragment.queryItemValue("id"), "7");
    EXPECT_FALSE(fragment.hasQueryItem("old"));

    // An open feedback window comes to the front; nothing else happens.
    windowOpen = true;
    QXTools::feedbackAction();
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(tracked.size(), 2);

    // Without an address, or when no web window can be shown, nothing is recorded.
    windowOpen = false;
    pageURL = QUrl();
    QXTools::feedbackAction();
    EXPECT_EQ(shown.size(), 2);
    pageURL = QUrl("https://help.example.test/feedback");
    popUpsWork = false;
    QXTools::feedbackAction();
    EXPECT_EQ(shown.size(), 3);
    EXPECT_EQ(tracked.size(), 2);
}

} // namespace
